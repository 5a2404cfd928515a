// The history window opened on an account's history of 300 MB against one of 3 MB, in
// turns within one run: from the call until its 50 newest entries are laid out.
//
// Goal: 300 MB within 1.5 times 3 MB. The window reads from the end of the file only as far
// as the entries it shows, so the size of what lies before them must not count.

#include "RatioReporter.h"
#include "SideBySide.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/MessageHistory.h"
#include "core/Player.h"
#include "protocol/WireCodec.h"
#include "ui/common/UiServices.h"
#include "ui/messages/HistoryViewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr std::int64_t kSmallHistory = 3LL * 1024 * 1024;
constexpr std::int64_t kLargeHistory = 300LL * 1024 * 1024;

// Entries as AppendHistory writes them, a thousand at a time.
void WriteHistory(const QString& path, std::int64_t bytes) {
    std::string block;
    for (int i = 0; i < 1000; ++i)
        block += FormatHistoryEntry(i % 2 == 0 ? "You" : "Opposite", "24.12.2002 18:03:11",
                                    ToCommaList({"hello there, how are you today " + std::to_string(i),
                                                 "anybody up for a round in the caves near level 7?"}));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    while (file.size() < bytes)
        file.write(block.data(), static_cast<qint64>(block.size()));
}

struct Histories {
    Histories() : folder(home.path() + '/') {
        // Where the viewer looks for the histories of the settings' server.
        const QString histories = OpenServerHistoryFolder(folder, ClientSettings().ServerName);
        WriteHistory(HistoryFilePath(histories, "small"), kSmallHistory);
        WriteHistory(HistoryFilePath(histories, "large"), kLargeHistory);
    }
    QTemporaryDir home;
    QString folder;
};

class OpenHistory {
public:
    OpenHistory() : m_viewer(m_settings, m_services, m_histories.folder) {
        m_small.account = "small";
        m_small.nickname = "Small";
        m_large.account = "large";
        m_large.nickname = "Large";
    }

    double Open(bool large) {
        const double start = ThreadCpuSeconds();
        m_viewer.showHistory(large ? m_large : m_small);
        QApplication::processEvents();
        return ThreadCpuSeconds() - start;
    }

    bool ShowsFiftyEntries() const { return m_viewer.historyView()->document()->blockCount() == 150; }

private:
    Histories m_histories;
    ClientSettings m_settings;
    SystemClock m_clock;
    QtUiServices m_services{m_clock};
    HistoryViewer m_viewer;
    Player m_small{1, 0, m_settings};
    Player m_large{2, 0, m_settings};
};

// Made on first use and gone before the application object: it holds a window.
std::unique_ptr<OpenHistory> g_histories;

OpenHistory& TheHistories() {
    if (!g_histories)
        g_histories = std::make_unique<OpenHistory>();
    return *g_histories;
}

void BM_OpenHistory(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(TheHistories().Open(state.range(0) == kLargeHistory));
    if (!TheHistories().ShowsFiftyEntries())
        state.SkipWithError("the window does not show 50 entries");
}
BENCHMARK(BM_OpenHistory)
    ->Arg(kSmallHistory)
    ->Arg(kLargeHistory)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_OpenHistoryLargeOverSmall(benchmark::State& state) {
    MeasureFastestSideBySide(
        state, [] { return TheHistories().Open(true); }, [] { return TheHistories().Open(false); });
    if (!TheHistories().ShowsFiftyEntries())
        state.SkipWithError("the window does not show 50 entries");
}
BENCHMARK(BM_OpenHistoryLargeOverSmall)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int status =
        RunWithRatios(argc, argv,
                      {
                          {"BM_OpenHistoryLargeOverSmall", "history window open, 300 MB / 3 MB history", 1.5},
                      });
    g_histories.reset();
    return status;
}
