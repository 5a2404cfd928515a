// An NPC server that announces all its NPCs at once, renames their levels and then
// drops them again, through the session's own path: each line decoded, applied to the
// NPC roster and shown in the NPC list's model, which is sorted once all have arrived,
// as the window does when it is shown. The NPCs leave in the order they came, so the
// first row goes every time: the case where each departure used to renumber all rows.
//
// Goal: the cost per NPC with 100,000 NPCs within 2 times that with 1,000. Both sides
// run in turns in one loop, the small flood a hundred times, so both handle as many NPCs;
// the ratio compares the fastest turn of each, since another process on the machine can
// only add time, and one such pause in one turn would swing a ratio of single turns.

#include "core/NpcListModel.h"
#include "core/NpcRoster.h"
#include "protocol/FromNpcIds.h"
#include "protocol/NpcMessageDecoders.h"
#include "protocol/WireCodec.h"
#include "RatioReporter.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

constexpr int kSmallFlood = 1'000;
constexpr int kLargeFlood = 100'000;
constexpr int kFirstNumber = 1'000;

struct Flood {
    int npcs = 0;
    std::vector<std::pair<int, std::string>> lines;
};

Flood MakeFlood(int npcs) {
    Flood flood{npcs, {}};
    flood.lines.reserve(static_cast<std::size_t>(npcs) * 3);
    for (int i = 0; i < npcs; ++i) {
        const std::string name = "npc" + std::to_string((i * 7919) % npcs);
        flood.lines.emplace_back(FROM_NPC_SET_NPC, EncodeNum3(kFirstNumber + i) + "R" + EncodeStr1(name) + "S" +
                                                       EncodeStr1("OBJECT") + "T" +
                                                       EncodeStr1("level" + std::to_string(i % 300) + ".nw"));
    }
    for (int i = 0; i < npcs; ++i)
        flood.lines.emplace_back(FROM_NPC_SET_NPC,
                                 EncodeNum3(kFirstNumber + i) + "T" + EncodeStr1("cave" + std::to_string(i % 50)));
    for (int i = 0; i < npcs; ++i)
        flood.lines.emplace_back(FROM_NPC_REMOVE_NPC, EncodeNum3(kFirstNumber + i));
    return flood;
}

const Flood& FloodOf(int npcs) {
    static std::map<int, Flood> floods;
    auto found = floods.find(npcs);
    if (found == floods.end())
        found = floods.emplace(npcs, MakeFlood(npcs)).first;
    return found->second;
}

// What HandleNpcMessage does with the two messages of the flood.
void RunFlood(const Flood& flood) {
    NpcRoster roster;
    NpcListModel model;
    std::size_t handled = 0;
    for (const auto& [id, payload] : flood.lines) {
        const std::optional<FromNpc::Message> message = DecodeNpcMessage(id, payload);
        if (!message)
            continue;
        if (const auto* set = std::get_if<FromNpc::SetNpc>(&*message))
            roster.SetNpc(set->npcId, set->properties, &model);
        else if (const auto* removed = std::get_if<FromNpc::RemoveNpc>(&*message))
            roster.RemoveNpc(removed->npcId, &model);
        if (++handled == static_cast<std::size_t>(flood.npcs)) {
            model.sort(0);
            benchmark::DoNotOptimize(model.rowCount());
        }
    }
    benchmark::DoNotOptimize(roster.size());
}

void BM_NpcFlood(benchmark::State& state) {
    const Flood& flood = FloodOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        RunFlood(flood);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * flood.npcs);
}
BENCHMARK(BM_NpcFlood)->Arg(kSmallFlood)->Arg(kLargeFlood)->Unit(benchmark::kMillisecond);

void BM_LargeOverSmallFloodPerNpc(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Flood& small = FloodOf(kSmallFlood);
    const Flood& large = FloodOf(kLargeFlood);
    const auto seconds = [](auto work) {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    MeasureFastestSideBySide(
        state, [&] { return seconds([&] { RunFlood(large); }); },
        [&] {
            return seconds([&] {
                for (int round = 0; round < kLargeFlood / kSmallFlood; ++round)
                    RunFlood(small);
            });
        });
}
BENCHMARK(BM_LargeOverSmallFloodPerNpc)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {
                             {"BM_LargeOverSmallFloodPerNpc", "NPC flood per NPC, 100,000 / 1,000", 2.0},
                         });
}
