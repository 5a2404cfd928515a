// The busiest moment of a session: 16,383 players arrive in one burst, as when a client
// logs in to a full server, through the whole program (every window, the main window's
// own poll, its count label and tray), over loopback from a server in a thread of its
// own, the player list hidden (offscreen). The last arrival is the server's own pseudo
// player, which the client answers at once by asking where it is; that answer reaching
// the server ends the burst.
//
// Goals: the client's CPU time (its one thread) at most 10 times ApplyAttributes alone on
// the same attribute lists (decoding, the roster, the list's model, the window's updates
// are the overhead); and the wall time from the first byte sent to the answer at most 1.5
// times that CPU time: a client that has bytes waiting must not sit idle between polls.

#include "GamePeer.h"
#include "PlayerBurst.h"
#include "RatioReporter.h"
#include "RealProgram.h"
#include "SideBySide.h"
#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int kPlayers = static_cast<int>(kMaxNum2);

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The arrivals, the last one the server's pseudo player.
const std::vector<Line>& Arrivals() {
    static const std::vector<Line> lines = [] {
        std::vector<Line> arrivals = ArrivalsOf(kPlayers);
        Line& last = arrivals.back();
        const std::string head = EncodeNum2(kPlayers) + EncodeStr1("server");
        last.payload = head + static_cast<char>(32) + EncodeStr1("(Server) bench");
        last.attributesAt = head.size();
        return arrivals;
    }();
    return lines;
}

struct Burst {
    double cpuSeconds;
    double wallSeconds;
};

Burst OneBurst() {
    RealProgram program;
    GamePeer server;
    program.Connect(server.port());
    RealProgram::RunUntil([&] { return server.Count(TO_GAME_LOGIN) == 1; });
    const std::string stream = FramedLines(MessagesOf(Arrivals()));
    const double cpuBefore = ThreadCpuSeconds();
    const auto start = GamePeer::Clock::now();
    server.Send(stream);
    RealProgram::RunUntil([&] { return server.Count(TO_GAME_GET_PLAYER_LOCATION) > 0; });
    const double cpu = ThreadCpuSeconds() - cpuBefore;
    const std::chrono::duration<double> wall = *server.Arrival(TO_GAME_GET_PLAYER_LOCATION) - start;
    if (program.session().players().Count() != static_cast<std::size_t>(kPlayers))
        throw std::runtime_error("the client does not hold every player");
    return {cpu, wall.count()};
}

// Fastest of several turns on each side, as the other player benchmarks do.
struct Turns {
    double cpu = std::numeric_limits<double>::infinity();
    double wall = std::numeric_limits<double>::infinity();
    double floor = std::numeric_limits<double>::infinity();
};

Turns& Measured(benchmark::State& state) {
    static Turns turns;
    static bool done = false;
    if (!done) {
        for (int turn = 0; turn < 3; ++turn) {
            const Burst burst = OneBurst();
            turns.cpu = std::min(turns.cpu, burst.cpuSeconds);
            // Each turn's wall time over its own CPU time: the waiting is what is measured.
            turns.wall = std::min(turns.wall, burst.wallSeconds / burst.cpuSeconds);
            turns.floor = std::min(turns.floor, FloorSeconds(Arrivals()));
        }
        done = true;
    }
    state.counters["client_cpu_ms"] = turns.cpu * 1000;
    state.counters["floor_ms"] = turns.floor * 1000;
    return turns;
}

void BM_BurstClientCpuOverApplyAttributes(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Measured(state));
    state.counters["ratio"] = Measured(state).cpu / Measured(state).floor;
}
BENCHMARK(BM_BurstClientCpuOverApplyAttributes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BurstWallOverClientCpu(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Measured(state));
    state.counters["ratio"] = Measured(state).wall;
}
BENCHMARK(BM_BurstWallOverClientCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunWithRatios(argc, argv,
                         {
                             {"BM_BurstClientCpuOverApplyAttributes",
                              "16,383 arrivals through the main window, client CPU / ApplyAttributes", 10.0},
                             {"BM_BurstWallOverClientCpu",
                              "16,383 arrivals through the main window, wall time / client CPU", 1.5},
                         });
}
