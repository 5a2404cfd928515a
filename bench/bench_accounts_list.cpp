// The accounts list window shown, offscreen, and a server's answer of N account names
// handed to it: the time until the list is painted for the first time, at 10,000 and at
// 1,000,000 names, in turns within one run.
//
// Goal: the first paint of 1,000,000 names within 2 times that of 10,000. Only a screen
// of names is ever visible, so nothing about the first paint should grow with the list.
//
// And from the server's raw answer: 100,000 names in one message line, in no order,
// decoded (which sorts them without regard to case), handed to the window as the
// dispatch hands them, and painted; beside it the decoder alone on the same line.
// Goal: at most 1.5. Every name must be read and the list sorted; that is the decoder's
// work, and the window must add little to it.

#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "protocol/FromGameIds.h"
#include "protocol/GameMessageDecoders.h"
#include "protocol/WireCodec.h"
#include "QuietSession.h"
#include "SideBySide.h"
#include "RatioReporter.h"
#include "ui/accounts/AccountsListWindow.h"
#include "ui/common/UiServices.h"

#include <QApplication>
#include <QListView>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr int kSmallList = 10'000;
constexpr int kLargeList = 1'000'000;
// As many names as one answer holds: the message line must inflate within one block.
constexpr int kAnswerNames = 100'000;

// Sorted as the decoder hands them over.
std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string number = std::to_string(i);
        names.push_back("account" + std::string(7 - number.size(), '0') + number);
    }
    return names;
}

class ShownList {
public:
    ShownList() : m_window(m_noSession, m_services) {
        m_window.show();
        QApplication::processEvents();
    }

    // From the answer's names to the painted list.
    double SecondsToFirstPaint(std::vector<std::string> names) {
        const auto start = std::chrono::steady_clock::now();
        m_window.showAccountList(std::move(names));
        // The view lays out on its next pass of the event loop; the paint follows it.
        QApplication::processEvents();
        m_window.accountView()->viewport()->repaint();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        return spent.count();
    }
    int Rows() const { return m_window.accountView()->model()->rowCount(); }
    // A name stands at the view's top left: the paint had rows to show.
    bool ShowsNames() const { return m_window.accountView()->indexAt(QPoint(4, 4)).isValid(); }

private:
    ClientSettings m_settings;
    SystemClock m_clock;
    QtUiServices m_services{m_clock};
    NoSession m_noSession;
    AccountsListWindow m_window;
};

double FirstPaint(const std::vector<std::string>& names, benchmark::State& state) {
    state.PauseTiming();
    auto list = std::make_unique<ShownList>();
    std::vector<std::string> copy = names;
    state.ResumeTiming();
    const double seconds = list->SecondsToFirstPaint(std::move(copy));
    state.PauseTiming();
    if (list->Rows() != static_cast<int>(names.size()) || !list->ShowsNames())
        state.SkipWithError("the list does not hold and show the names");
    list.reset();
    state.ResumeTiming();
    return seconds;
}

void BM_AccountsFirstPaint(benchmark::State& state) {
    const std::vector<std::string> names = Names(static_cast<int>(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(FirstPaint(names, state));
}
BENCHMARK(BM_AccountsFirstPaint)->Arg(kSmallList)->Arg(kLargeList)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AccountsFirstPaintLargeOverSmall(benchmark::State& state) {
    const std::vector<std::string> small = Names(kSmallList);
    const std::vector<std::string> large = Names(kLargeList);
    double smallSeconds = 0;
    double largeSeconds = 0;
    for (auto _ : state) {
        smallSeconds += FirstPaint(small, state);
        largeSeconds += FirstPaint(large, state);
    }
    state.counters["ratio"] = largeSeconds / smallSeconds;
}
// The names as the server writes them: each behind its length, in the server's own order.
std::string RawAnswer(int count) {
    std::string payload;
    for (int i = 0; i < count; ++i) {
        const int number = (i * 7919) % count;
        payload += EncodeStr1((number % 3 == 0 ? "Acc" : "acc") + std::to_string(number));
    }
    return payload;
}

std::vector<std::string> Decoded(const std::string& payload) {
    std::optional<FromGame::Message> message = DecodeGameMessage(FROM_GAME_ACCOUNT_LIST, payload);
    return std::get<FromGame::AccountList>(std::move(*message)).names;
}

void BM_AccountsFromTheAnswerOverDecoder(benchmark::State& state) {
    const std::string payload = RawAnswer(kAnswerNames);
    ShownList list;
    MeasureSideBySide(
        state, payload.size(),
        [&] {
            const std::vector<std::string> names = Decoded(payload);
            // The dispatch hands the window the decoded record's names by reference; the
            // window takes its own copy.
            list.SecondsToFirstPaint(names);
        },
        [&] { benchmark::DoNotOptimize(Decoded(payload).size()); });
    if (list.Rows() != kAnswerNames || !list.ShowsNames())
        state.SkipWithError("the list does not hold and show the names");
}
BENCHMARK(BM_AccountsFromTheAnswerOverDecoder)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_AccountsFirstPaintLargeOverSmall)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunWithRatios(argc, argv,
                         {
                             {"BM_AccountsFirstPaintLargeOverSmall",
                              "accounts list first paint, 1,000,000 / 10,000 names", 2.0},
                             {"BM_AccountsFromTheAnswerOverDecoder",
                              "accounts list from the raw answer, 100,000 names / decoder alone", 1.5},
                         });
}
