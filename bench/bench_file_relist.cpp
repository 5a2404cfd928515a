// The file browser re-listing the folder it shows while every file of it is selected, as
// after each upload, rename or delete: the new list replaces the old and the selection is
// put back on the same names. 24,000 files against 2,400, in turns within one run.
//
// Goal: 24,000 within 10 times 2,400. Restoring the selection is one pass over the rows
// with a set of the names and one select of whole ranges; only the sort grows faster.

#include "RatioReporter.h"
#include "SideBySide.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "protocol/FromGameIds.h"
#include "protocol/WireCodec.h"
#include "session/GameSession.h"
#include "ui/common/UiServices.h"
#include "ui/files/FileBrowserWindow.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// The thread's own time: on a loaded machine the wall clock also counts the time other
// processes took meanwhile, which lands in the longer turn more often.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

constexpr int kSmallFolder = 2'400;
constexpr int kLargeFolder = 24'000;
const std::string kFolder = "levels/";

std::vector<FileAttributes> Folder(int files) {
    std::vector<FileAttributes> entries;
    entries.reserve(static_cast<std::size_t>(files));
    for (int i = 0; i < files; ++i) {
        // The server's order is not the shown one: every list is sorted again.
        std::string name = "level";
        name += std::to_string((i * 7919) % files);
        name += ".nw";
        entries.push_back({std::move(name), "rw", 1000 + i, static_cast<std::uint32_t>(1'000'000 + i)});
    }
    return entries;
}

// A shown browser on the folder, everything in it selected.
class SelectedFolder {
public:
    explicit SelectedFolder(int files) : m_files(Folder(files)), m_window(m_session, m_services) {
        m_session.HandleGameMessage(FROM_GAME_FOLDER_RIGHTS, ToCommaList({"rw levels/*"}));
        m_window.showFileList(kFolder, m_files);
        QApplication::processEvents();
    }

    // The seconds the re-list took.
    double Relist() {
        m_window.fileList()->selectAll();
        std::vector<FileAttributes> again = m_files;
        const double start = ThreadSeconds();
        m_window.showFileList(kFolder, std::move(again));
        QApplication::processEvents();
        return ThreadSeconds() - start;
    }

    bool AllSelected() const {
        return m_window.fileList()->selectionModel()->selectedRows().size() ==
               static_cast<qsizetype>(m_files.size());
    }

private:
    std::vector<FileAttributes> m_files;
    SystemClock m_clock;
    QtUiServices m_services{m_clock};
    ClientSettings m_settings;
    GameSession m_session{1, m_settings, m_clock, QString()};
    FileBrowserWindow m_window;
};

void BM_RelistSelectedFolder(benchmark::State& state) {
    SelectedFolder folder(static_cast<int>(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(folder.Relist());
    if (!folder.AllSelected())
        state.SkipWithError("the selection was not restored");
}
BENCHMARK(BM_RelistSelectedFolder)
    ->Arg(kSmallFolder)
    ->Arg(kLargeFolder)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_RelistLargeOverSmall(benchmark::State& state) {
    SelectedFolder small(kSmallFolder);
    SelectedFolder large(kLargeFolder);
    MeasureFastestSideBySide(
        state, [&] { return large.Relist(); }, [&] { return small.Relist(); });
    if (!small.AllSelected() || !large.AllSelected())
        state.SkipWithError("the selection was not restored");
}
BENCHMARK(BM_RelistLargeOverSmall)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunWithRatios(
        argc, argv,
        {
            {"BM_RelistLargeOverSmall", "file re-list all selected, 24,000 / 2,400 files", 10.0},
        });
}
