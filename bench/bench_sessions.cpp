// Several game servers at once: the player path of 16 sessions of 1,000 players each
// against one session of 16,000, the same messages in all. Every server sends at the
// same rate, so each 100 ms turn of the event loop brings every session its share of
// lines, block by block; a session re-sorts its marked list after each block, and the
// event loop runs once a turn for all of them. One list is shown: the single session's,
// or the front session's of the sixteen (the others' lists are hidden, as behind tabs).
//
// Goal: the sixteen take at most 1.2 times as long as the one, with the lists hidden and
// with one shown; "ratio" is the sixteen's fastest time over the one's, measured in turns.

#include "PlayerBurst.h"
#include "WindowBenchMain.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/PlayerListModel.h"
#include "core/PlayerRoster.h"
#include "support/PlayerTestSupport.h"

#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kSessions = 16;
constexpr int kPlayersEach = 1'000;
constexpr int kLinesPerBlock = 40;
// What one server of the sixteen sends in a turn: 1,000 lines a turn for all of them together.
constexpr int kLinesPerTurn = 1'000;

class FixedClock final : public Clock {
public:
    std::int64_t UtcMillisecondsNow() const override { return 1'700'000'000'000 + m_ticks++; }

private:
    mutable std::int64_t m_ticks = 0;
};

// One session's player path: the lines decoded, applied to its roster and shown in its
// list's model, which a view shows when the session is the one in front.
class PlayerPath final {
public:
    explicit PlayerPath(bool shown) : m_events(m_model), m_roster(m_settings, m_clock, m_events) {
        if (!shown)
            return;
        m_view = std::make_unique<QTableView>();
        m_view->setModel(&m_model);
        m_view->resize(640, 480);
        m_view->show();
    }
    ~PlayerPath() {
        if (m_view)
            m_view->setModel(nullptr);
        m_model.Clear();
    }
    PlayerPath(const PlayerPath&) = delete;
    PlayerPath& operator=(const PlayerPath&) = delete;

    void Take(const Line& line) { DispatchPlayerLine(m_roster, line); }
    void BlockHandled() {
        if (m_model.NeedsResort())
            m_model.SortPlayers();
    }
    int Rows() const { return m_model.rowCount(); }

private:
    const ClientSettings m_settings;
    const FixedClock m_clock;
    PlayerListModel m_model;
    ListEvents m_events;
    PlayerRoster m_roster;
    std::unique_ptr<QTableView> m_view;
};

// The sessions' bursts, line by line in turns: each turn every session takes its share
// in blocks, then the event loop runs once.
double SecondsToTake(int sessions, const std::vector<Line>& lines, bool oneShown, benchmark::State& state) {
    std::vector<std::unique_ptr<PlayerPath>> paths;
    for (int session = 0; session < sessions; ++session)
        paths.push_back(std::make_unique<PlayerPath>(oneShown && session == 0));
    QApplication::processEvents();
    const std::size_t perTurn = static_cast<std::size_t>(kLinesPerTurn / sessions);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t from = 0; from < lines.size(); from += perTurn) {
        const std::size_t to = std::min(lines.size(), from + perTurn);
        for (const auto& path : paths) {
            for (std::size_t i = from; i < to; ++i) {
                path->Take(lines[i]);
                if ((i + 1 - from) % kLinesPerBlock == 0)
                    path->BlockHandled();
            }
            path->BlockHandled();
        }
        QApplication::processEvents();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    for (const auto& path : paths)
        if (path->Rows() != static_cast<int>(lines.size() / 2))
            state.SkipWithError("a list does not hold one row per player");
    return spent.count();
}

// The sixteen and the one in turns, so that another process on the machine weighs on both.
template <bool OneShown> void BM_SixteenSessionsOverOne(benchmark::State& state) {
    const std::vector<Line>& small = BurstOf(kPlayersEach);
    const std::vector<Line>& large = BurstOf(kSessions * kPlayersEach);
    double sixteen = std::numeric_limits<double>::infinity();
    double one = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        sixteen = std::min(sixteen, SecondsToTake(kSessions, small, OneShown, state));
        one = std::min(one, SecondsToTake(1, large, OneShown, state));
    }
    state.counters["ratio"] = sixteen / one;
    state.counters["sixteen_ms"] = sixteen * 1000;
    state.counters["one_ms"] = one * 1000;
}

BENCHMARK(BM_SixteenSessionsOverOne<false>)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixteenSessionsOverOne<true>)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowsWithRatios(
        argc, argv,
        {
            {"BM_SixteenSessionsOverOne<false>",
             "player path, 16 sessions of 1,000 / one of 16,000, lists hidden", 1.2},
            {"BM_SixteenSessionsOverOne<true>",
             "player path, 16 sessions of 1,000 / one of 16,000, front list shown", 1.2},
        });
}
