// A flood of toall lines and admin messages into the shown toall window, the way the
// session hands them over: many lines in one poll, then the event loop runs. Every
// tenth entry is an admin message of three lines, every 250th a long line without a
// single break point.
//
// Goal: the cost per line of a flood of 100,000 within 2 times that of a flood of 1,000.
// The view keeps 100 lines, so anything that grows with what went before shows here.

#include "QuietSession.h"
#include "WindowBenchMain.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/PlayerEvents.h"
#include "core/PlayerRoster.h"
#include "ui/common/UiServices.h"
#include "ui/messages/PrivateMessageWindow.h"
#include "ui/messages/ToallWindow.h"

#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLinesPerPoll = 500;
constexpr int kSmallFlood = 1'000;
constexpr int kLargeFlood = 100'000;

struct Entry {
    std::string name;
    std::string text;
};

std::vector<Entry> Flood(int lines) {
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) {
        if (i % 250 == 249)
            entries.push_back({"Admin Msg", std::string(20'000, static_cast<char>('a' + i % 26))});
        else if (i % 10 == 9)
            entries.push_back({"Admin Msg", "The server restarts in " + std::to_string(i % 60) +
                                                " minutes.\nSave your work.\nThank you for playing."});
        else
            entries.push_back({"account" + std::to_string(i % 700) + ":Player " + std::to_string(i % 700),
                               "hello everyone, anybody up for a round in the caves near level " +
                                   std::to_string(i % 200) + "?"});
    }
    return entries;
}

// One shown window per flood, as in a session that has just begun.
class FloodWindow {
public:
    FloodWindow() : m_window(m_settings, m_services, m_session, m_players, m_editors) {
        m_window.show();
        QApplication::processEvents();
    }

    void Take(const std::vector<Entry>& entries) {
        int inPoll = 0;
        for (const Entry& entry : entries) {
            m_window.addChatLine(entry.name, entry.text);
            if (++inPoll == kLinesPerPoll) {
                inPoll = 0;
                QApplication::processEvents();
            }
        }
        QApplication::processEvents();
        benchmark::DoNotOptimize(m_window.chatView()->document()->blockCount());
    }

    int Lines() const { return m_window.chatView()->document()->blockCount(); }

private:
    ClientSettings m_settings;
    SystemClock m_clock;
    QtUiServices m_services{m_clock};
    NoSession m_session;
    PlayerRoster m_players{m_settings, m_clock, m_session};
    MessageEditors m_editors{m_settings, m_services, m_session, m_players, QString()};
    ToallWindow m_window;
};

void BM_ToallFlood(benchmark::State& state) {
    const std::vector<Entry> entries = Flood(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<FloodWindow>();
        state.ResumeTiming();
        window->Take(entries);
        state.PauseTiming();
        if (window->Lines() != 100)
            state.SkipWithError("the view does not hold its 100 lines");
        window.reset();
        state.ResumeTiming();
    }
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(entries.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ToallFlood)->Arg(kSmallFlood)->Arg(10'000)->Arg(kLargeFlood)->Unit(benchmark::kMillisecond);

// Both floods in turns within one loop, so that a machine that speeds up or slows down
// meanwhile affects both alike; the counter "ratio" is the large flood's cost per line
// over the small one's.
void BM_ToallFloodGrowth(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::vector<Entry> small = Flood(kSmallFlood);
    const std::vector<Entry> large = Flood(kLargeFlood);
    Clock::duration smallTime{};
    Clock::duration largeTime{};
    for (auto _ : state) {
        auto smallWindow = std::make_unique<FloodWindow>();
        auto largeWindow = std::make_unique<FloodWindow>();
        const auto start = Clock::now();
        smallWindow->Take(small);
        const auto middle = Clock::now();
        largeWindow->Take(large);
        smallTime += middle - start;
        largeTime += Clock::now() - middle;
    }
    const double smallPerLine = std::chrono::duration<double>(smallTime).count() / kSmallFlood;
    const double largePerLine = std::chrono::duration<double>(largeTime).count() / kLargeFlood;
    state.counters["ratio"] = largePerLine / smallPerLine;
}
BENCHMARK(BM_ToallFloodGrowth)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowsWithRatios(argc, argv,
                                {
                                    {"BM_ToallFloodGrowth", "toall per line, 100k / 1k lines", 2.0},
                                });
}
