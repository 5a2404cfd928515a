// A connected client with nothing to do: the whole program (every window, the main
// window's own poll), logged in to a loopback server that has announced 16,383 players
// and then stays quiet, with the player list shown or hidden (offscreen). Its CPU time
// over a span is held against that of a bare Qt application whose only work is a timer
// of the poll's 100 ms, run as a process of its own for the same span; the two take
// turns, a few spans each.
//
// Goal: at most 1.5 times the bare loop's CPU time. The poll every 100 ms and the blink
// every 500 ms are the client's; what they cost must not grow with the players online.

#include "GamePeer.h"
#include "PlayerBurst.h"
#include "RatioReporter.h"
#include "RealProgram.h"
#include "protocol/WireCodec.h"
#include "ui/players/PlayerListWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr int kSpanMs = 3000;
constexpr int kPlayers = static_cast<int>(kMaxNum2);
constexpr int kPollMs = 100;
const char* const kFloorFlag = "--bare-loop-span-ms";

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The event loop of this process for a span, and the CPU time it took.
double IdleCpuSeconds(int spanMs) {
    QEventLoop loop;
    QTimer::singleShot(spanMs, &loop, &QEventLoop::quit);
    const double before = ProcessCpuSeconds();
    loop.exec();
    return ProcessCpuSeconds() - before;
}

// The floor, in a process of its own: its start-up is not part of the span.
double BareLoopCpuSeconds(int spanMs) {
    QProcess floor;
    floor.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kFloorFlag), QString::number(spanMs)});
    if (!floor.waitForFinished(spanMs + 60000) || floor.exitCode() != 0)
        throw std::runtime_error("the bare loop did not finish");
    return floor.readAllStandardOutput().trimmed().toDouble();
}

int RunBareLoop(int argc, char** argv, int spanMs) {
    QApplication application(argc, argv);
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, [] {});
    poll.start();
    std::printf("%.9f\n", IdleCpuSeconds(spanMs));
    return 0;
}

template <bool Shown> void BM_IdleClientOverBareLoop(benchmark::State& state) {
    RealProgram program;
    GamePeer server;
    program.Connect(server.port());
    if (Shown)
        program.context.playerListWindow->show();
    server.Send(FramedLines(MessagesOf(ArrivalsOf(kPlayers))));
    RealProgram::RunUntil([&] { return program.session().players().Count() == static_cast<std::size_t>(kPlayers); });
    // An idle client is one the user has left for other work: its windows are not the
    // active ones, so no text field's caret blinks in them.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QApplication::setActiveWindow(&elsewhere);
    // The arrivals' own work (sorts, paints) is done before the spans begin.
    IdleCpuSeconds(1000);
    double ours = 0;
    double floor = 0;
    for (auto _ : state) {
        ours += IdleCpuSeconds(kSpanMs);
        floor += BareLoopCpuSeconds(kSpanMs);
    }
    const double minutes = static_cast<double>(state.iterations()) * kSpanMs / 60000.0;
    state.counters["ours_ms_per_minute"] = ours * 1000 / minutes;
    state.counters["floor_ms_per_minute"] = floor * 1000 / minutes;
    state.counters["ratio"] = ours / floor;
}
BENCHMARK(BM_IdleClientOverBareLoop<false>)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleClientOverBareLoop<true>)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], kFloorFlag) == 0)
        return RunBareLoop(argc, argv, std::atoi(argv[2]));
    QApplication application(argc, argv);
    return RunWithRatios(argc, argv,
                         {
                             {"BM_IdleClientOverBareLoop<false>",
                              "idle client, 16,383 players, list hidden / bare Qt loop", 1.5},
                             {"BM_IdleClientOverBareLoop<true>",
                              "idle client, 16,383 players, list shown / bare Qt loop", 1.5},
                         });
}
