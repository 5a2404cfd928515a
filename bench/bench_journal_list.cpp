// The Journal window opened, offscreen, over a journal of N rows: the time until its
// table is painted for the first time, at 10,000 and at 1,000,000 rows, in turns within
// one run.
//
// Goal: the first paint over 1,000,000 rows within 2 times that over 10,000. Only a
// screen of rows is ever visible, so nothing about the first paint should grow with the
// journal.

#include "RatioReporter.h"
#include "core/Clock.h"
#include "core/SqliteJournalStore.h"
#include "ui/common/UiServices.h"
#include "ui/journal/JournalWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int kSmallJournal = 10'000;
constexpr int kLargeJournal = 1'000'000;

// Rows as the client writes them, in one transaction: a million commits would take an hour.
QString MakeJournal(const QTemporaryDir& folder, int rows) {
    const QString path = folder.path() + QStringLiteral("/journal-%1.sqlite").arg(rows);
    { SqliteJournalStore create(SqliteJournalOptions{path, {}, 1000, std::nullopt, false}); }
    sqlite3* database = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &database);
    sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(
        database,
        "INSERT INTO actions(uid, at_ms, account, nickname, list_server, game_server, kind, target,"
        " summary, before_text, after_text) VALUES(?,?,'staffer','Staff','list','Main World',?,?,?,"
        "'banned: no','banned: yes')",
        -1, &insert, nullptr);
    const char* kinds[] = {"toall", "ban", "rights", "npc-script", "warp"};
    for (int i = 0; i < rows; ++i) {
        char uid[32];
        char target[32];
        char summary[48];
        std::snprintf(uid, sizeof uid, "u%d", i);
        std::snprintf(target, sizeof target, "account%d", i % 5000);
        std::snprintf(summary, sizeof summary, "action number %d", i);
        sqlite3_bind_text(insert, 1, uid, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, 1'700'000'000'000 + i * 1000LL);
        sqlite3_bind_text(insert, 3, kinds[i % 5], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, target, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, summary, -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(database);
    return path;
}

struct Journals {
    Journals() : small(MakeJournal(folder, kSmallJournal)), large(MakeJournal(folder, kLargeJournal)) {}
    QTemporaryDir folder;
    QString small;
    QString large;
};

const Journals& TheJournals() {
    static const Journals journals;
    return journals;
}

// From opening the window to its painted table; false when no row was shown.
double FirstPaint(const QString& path, benchmark::State& state) {
    SystemClock clock;
    QtUiServices services(clock);
    const JournalOpener opener = [path] {
        return std::make_unique<SqliteJournalStore>(
            SqliteJournalOptions{path, {}, 1000, std::nullopt, false});
    };
    const auto start = std::chrono::steady_clock::now();
    auto window = std::make_unique<JournalWindow>(opener, services);
    window->show();
    QElapsedTimer bound;
    bound.start();
    while (window->model().rowCount() == 0 && bound.elapsed() < 30'000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QApplication::processEvents();
    window->table()->viewport()->repaint();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.PauseTiming();
    if (!window->table()->indexAt(QPoint(4, 4)).isValid())
        state.SkipWithError("the table shows no row");
    window.reset();
    state.ResumeTiming();
    return spent.count();
}

void BM_JournalFirstPaint(benchmark::State& state) {
    // Made before the first turn, outside every measured one.
    const QString& path = state.range(0) == kSmallJournal ? TheJournals().small : TheJournals().large;
    for (auto _ : state)
        state.SetIterationTime(FirstPaint(path, state));
}
BENCHMARK(BM_JournalFirstPaint)
    ->Arg(kSmallJournal)
    ->Arg(kLargeJournal)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_JournalFirstPaintLargeOverSmall(benchmark::State& state) {
    TheJournals();
    double smallSeconds = 0;
    double largeSeconds = 0;
    for (auto _ : state) {
        smallSeconds += FirstPaint(TheJournals().small, state);
        largeSeconds += FirstPaint(TheJournals().large, state);
    }
    state.counters["ratio"] = largeSeconds / smallSeconds;
}
BENCHMARK(BM_JournalFirstPaintLargeOverSmall)
    ->Iterations(5)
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
            {"BM_JournalFirstPaintLargeOverSmall", "journal first paint, 1,000,000 / 10,000 rows", 2.0},
        });
}
