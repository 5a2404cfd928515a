// A busy server's player traffic through the session's own path: N arrivals with
// full attribute lists, then N attribute updates, each line decoded, applied to the
// roster and shown in the player list, which is sorted by its first column after
// every block of lines, as it is while it is visible. Beside it, in the same run,
// the floor: ApplyAttributes alone on the same attribute lists.
//
// Goals: the cost per message at 100,000 players within 2 times that at 1,000, and
// the whole path within 4 times the floor.
//
// A Num2 id names at most 16,384 players, so past that the wire's ids repeat (the
// encoder clamps them to 16,383) and a burst would only update one record again and
// again. Each line therefore carries the bench's own player number, which the
// dispatch uses instead of the decoded id, so the roster and the list really hold N.

#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/Player.h"
#include "core/PlayerListModel.h"
#include "core/PlayerRoster.h"
#include "protocol/FromGameIds.h"
#include "protocol/GameMessageDecoders.h"
#include "protocol/WireCodec.h"
#include "support/PlayerTestSupport.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr int kLinesPerBlock = 40;
constexpr int kPlayerCounts[] = {1'000, 10'000, 100'000};
constexpr int kStatusAttribute = 53;

struct Line {
    int id;
    int player;
    std::string payload;
    // Where the attribute list starts, for the floor.
    std::size_t attributesAt;
};

class FixedClock final : public Clock {
public:
    std::int64_t UtcMillisecondsNow() const override { return 1'700'000'000'000 + m_ticks++; }

private:
    mutable std::int64_t m_ticks = 0;
};

std::string Entry(int index, const Player& player) {
    return static_cast<char>(index + 32) + player.EncodeAttribute(index);
}

// Every attribute the parser reads, with values that differ from player to player.
std::string FullAttributes(int number, const ClientSettings& settings) {
    Player player(number, 0, settings);
    player.nickname = (number % 50 == 0 ? "Staff (Tull" : "player") + std::to_string(number) + ")";
    player.level = "world/level" + std::to_string(number % 200) + ".quarv";
    player.x = number % 64;
    player.y = (number / 64) % 64;
    player.kills = number % 1000;
    std::string list;
    for (int index = 0; index <= 35; ++index)
        if (index != 14 && index != 33 && index != 34)
            list += Entry(index, player);
    return list + static_cast<char>(kStatusAttribute + 32) + EncodeNum1(0);
}

// What a walking player sends most: its place; now and then a new level or status.
std::string UpdateAttributes(int number, int round, const ClientSettings& settings) {
    Player player(number, 0, settings);
    player.x = (number + round) % 64;
    player.y = (number * 7 + round) % 64;
    std::string list = Entry(15, player) + Entry(16, player);
    if (number % 10 == 0) {
        player.level = "world/level" + std::to_string((number + 1) % 200) + ".quarv";
        list += Entry(20, player);
    }
    if (number % 25 == 0)
        list += static_cast<char>(kStatusAttribute + 32) + EncodeNum1(number % 3);
    return list;
}

std::vector<Line> Burst(int players) {
    const ClientSettings settings;
    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(players) * 2);
    for (int number = 1; number <= players; ++number) {
        const std::string head = EncodeNum2(number) + EncodeStr1("account" + std::to_string(number));
        lines.push_back({FROM_GAME_ADD_PLAYER, number, head + FullAttributes(number, settings), head.size()});
    }
    for (int number = 1; number <= players; ++number) {
        const std::string head = EncodeNum2(number);
        lines.push_back(
            {FROM_GAME_PLAYER_ATTRIBUTES, number, head + UpdateAttributes(number, 1, settings), head.size()});
    }
    return lines;
}

const std::vector<Line>& BurstOf(int players) {
    static std::map<int, std::vector<Line>> bursts;
    auto found = bursts.find(players);
    if (found == bursts.end())
        found = bursts.emplace(players, Burst(players)).first;
    return found->second;
}

// What HandleGameMessage does with the two messages of the burst, with the line's
// own player number in place of the decoded id.
void Dispatch(PlayerRoster& roster, const Line& line) {
    const std::optional<FromGame::Message> message = DecodeGameMessage(line.id, line.payload);
    if (!message)
        return;
    if (const auto* added = std::get_if<FromGame::AddPlayer>(&*message))
        roster.AddOrUpdatePlayer(line.player, added->account, added->attributes);
    else if (const auto* changed = std::get_if<FromGame::PlayerAttributes>(&*message))
        roster.ApplyPlayerAttributes(line.player, changed->attributes);
}

void BM_PlayerPath(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const std::vector<Line>& lines = BurstOf(players);
    const ClientSettings settings;
    const FixedClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<PlayerListModel>();
        auto events = std::make_unique<ListEvents>(*model);
        auto roster = std::make_unique<PlayerRoster>(settings, clock, *events);
        state.ResumeTiming();
        int inBlock = 0;
        for (const Line& line : lines) {
            Dispatch(*roster, line);
            if (++inBlock == kLinesPerBlock) {
                inBlock = 0;
                if (model->NeedsResort())
                    model->SortPlayers();
            }
        }
        if (model->NeedsResort())
            model->SortPlayers();
        state.PauseTiming();
        if (model->rowCount() != players) {
            state.SkipWithError("the list does not hold one row per player");
            state.ResumeTiming();
            break;
        }
        model->Clear();
        roster.reset();
        state.ResumeTiming();
    }
    state.counters["per_message"] =
        benchmark::Counter(static_cast<double>(lines.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

void BM_ApplyAttributesFloor(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const std::vector<Line>& lines = BurstOf(players);
    const ClientSettings settings;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Player>> records;
        records.reserve(static_cast<std::size_t>(players));
        for (int number = 1; number <= players; ++number)
            records.push_back(std::make_unique<Player>(number, 0, settings));
        state.ResumeTiming();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string_view list = std::string_view(lines[i].payload).substr(lines[i].attributesAt);
            records[i % records.size()]->ApplyAttributes(list, nullptr);
        }
        benchmark::DoNotOptimize(records.front()->x);
        state.PauseTiming();
        records.clear();
        state.ResumeTiming();
    }
    state.counters["per_message"] =
        benchmark::Counter(static_cast<double>(lines.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

void PlayerCounts(benchmark::internal::Benchmark* benchmark) {
    for (int players : kPlayerCounts)
        benchmark->Arg(players);
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PlayerPath)->Apply(PlayerCounts);
BENCHMARK(BM_ApplyAttributesFloor)->Apply(PlayerCounts);

// The usual table, then the cost per message of each run and the two ratios.
class PerMessageReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto counter = run.counters.find("per_message");
            if (run.run_type == Run::RT_Iteration && counter != run.counters.end())
                m_seconds[run.benchmark_name()] = counter->second.value;
        }
    }

    void PrintSummary() const {
        const auto of = [this](const char* name, int players) {
            const auto found = m_seconds.find(std::string(name) + "/" + std::to_string(players));
            return found == m_seconds.end() ? 0.0 : found->second;
        };
        std::printf("\n%10s %16s %16s %12s\n", "players", "path us/msg", "floor us/msg", "path/floor");
        for (int players : kPlayerCounts) {
            const double path = of("BM_PlayerPath", players);
            const double floor = of("BM_ApplyAttributesFloor", players);
            std::printf("%10d %16.3f %16.3f %12.2f\n", players, path * 1e6, floor * 1e6,
                        floor > 0 ? path / floor : 0.0);
        }
        const double small = of("BM_PlayerPath", kPlayerCounts[0]);
        const double large = of("BM_PlayerPath", kPlayerCounts[2]);
        std::printf("path 100k/1k: %.2f (goal at most 2)\n", small > 0 ? large / small : 0.0);
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PerMessageReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
