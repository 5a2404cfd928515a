// The main window under floods of ordinary server messages, its log on screen: two
// server log lines for every admin message with "§" line breaks, a long line without a
// break point now and then, and every game message identifier in turn with a large
// payload. The cost per message after 100,000 messages is held against that after
// 1,000, measured side by side in one loop: work that grows with what the window
// already holds shows as a ratio above 1.
//
// Goal: at most 2.
//
// And the log's share of it through the real poll: the whole program, the session
// logged in to a loopback server (a thread of the benchmark's) that sends the log lines,
// the admin messages and the long lines of the same flood, then the server's pseudo
// player, whose answer ends the flood; the client's CPU time per message, 100,000 over
// 1,000. Goal: at most 2 as well. (The identifiers in turn stay with the direct calls:
// some of them would send the client to connect to an NPC server of the filler's name.)

#include "core/ClientSettings.h"
#include "protocol/FromGameIds.h"
#include "protocol/WireCodec.h"
#include "GamePeer.h"
#include "RatioReporter.h"
#include "RealProgram.h"
#include "protocol/ToGameIds.h"
#include "support/FakeUiServices.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSmallFlood = 1'000;
constexpr int kLargeFlood = 100'000;
constexpr int kLargestId = 180;
constexpr std::size_t kLargePayload = 4'000;
constexpr std::size_t kUnbrokenLine = 32'000;

struct Message {
    int id;
    std::string payload;
};

std::string Filler(std::size_t size, int seed) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>(33 + (i * 7 + static_cast<std::size_t>(seed)) % 94);
    return text;
}

Message MessageNumber(int number) {
    if (number % 500 == 499)
        return {FROM_GAME_LOG_LINE, Filler(kUnbrokenLine, number)};
    if (number % 10 == 9)
        return {(number / 10) % (kLargestId + 1), Filler(kLargePayload, number)};
    if (number % 3 == 2)
        return {FROM_GAME_ADMIN_MESSAGE, "Restart at " + std::to_string(number) + kSectionSign +
                                             "Save your work" + kSectionSign + "Back in five minutes"};
    return {FROM_GAME_LOG_LINE, "Server: player " + std::to_string(number) + " entered level cave" +
                                    std::to_string(number % 97) + ".quarv"};
}

// One session's window, shown, as the user sees it while the flood comes in.
struct Window {
    Window() : session(1, settings, services.clock(), home.path() + "/"), frame(session, settings, services) {
        frame.show();
    }
    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    GameSession session;
    MainWindow frame;
};

double SecondsPerMessage(const std::vector<Message>& messages, int count) {
    Window window;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const Message& message = messages[static_cast<std::size_t>(i)];
        window.session.HandleGameMessage(message.id, message.payload);
    }
    QApplication::processEvents();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / count;
}

void BM_FloodLargeOverSmall(benchmark::State& state) {
    std::vector<Message> messages;
    messages.reserve(kLargeFlood);
    for (int i = 0; i < kLargeFlood; ++i)
        messages.push_back(MessageNumber(i));
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small += SecondsPerMessage(messages, kSmallFlood);
        large += SecondsPerMessage(messages, kLargeFlood);
    }
    state.counters["us_per_message_1k"] = small / static_cast<double>(state.iterations()) * 1e6;
    state.counters["us_per_message_100k"] = large / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = large / small;
}
BENCHMARK(BM_FloodLargeOverSmall)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The messages of the flood that reach the log, and the pseudo player that ends it.
std::vector<std::pair<int, std::string>> LogFlood(int count) {
    std::vector<std::pair<int, std::string>> lines;
    for (int number = 0; static_cast<int>(lines.size()) < count; ++number) {
        Message message = MessageNumber(number);
        if (message.id == FROM_GAME_LOG_LINE || message.id == FROM_GAME_ADMIN_MESSAGE)
            lines.emplace_back(message.id, std::move(message.payload));
    }
    lines.emplace_back(FROM_GAME_ADD_PLAYER,
                       EncodeNum2(1) + EncodeStr1("server") + static_cast<char>(32) + EncodeStr1("(Server) bench"));
    return lines;
}

double PollSecondsPerMessage(int count) {
    RealProgram program;
    GamePeer server;
    program.Connect(server.port());
    RealProgram::RunUntil([&] { return server.Count(TO_GAME_LOGIN) == 1; });
    const std::string stream = FramedLines(LogFlood(count));
    const double before = ThreadCpuSeconds();
    server.Send(stream);
    RealProgram::RunUntil([&] { return server.Count(TO_GAME_GET_PLAYER_LOCATION) > 0; });
    // The last poll's lines are laid out when the event loop next runs.
    QApplication::processEvents();
    return (ThreadCpuSeconds() - before) / count;
}

void BM_PollFloodLargeOverSmall(benchmark::State& state) {
    double small = std::numeric_limits<double>::infinity();
    double large = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        small = std::min(small, PollSecondsPerMessage(kSmallFlood));
        large = std::min(large, PollSecondsPerMessage(kLargeFlood));
    }
    state.counters["us_per_message_1k"] = small * 1e6;
    state.counters["us_per_message_100k"] = large * 1e6;
    state.counters["ratio"] = large / small;
}
BENCHMARK(BM_PollFloodLargeOverSmall)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunWithRatios(argc, argv,
                         {
                             {"BM_FloodLargeOverSmall", "flood 100k/1k per message", 2.0},
                             {"BM_PollFloodLargeOverSmall",
                              "log flood through the real poll, 100,000 / 1,000 per message", 2.0},
                         });
}
