// A busy server's player traffic through the session's own path: N arrivals with
// full attribute lists, then N attribute updates, each line decoded, applied to the
// roster and shown in the player list. The hidden list's model re-sorts after every
// block of lines when it is marked; the shown window re-sorts once at the end of every
// poll's worth of blocks, as the main window does, and then the event loop runs and
// paints it. Beside it, in the same run, the floor: ApplyAttributes alone on the same
// attribute lists.
//
// Goals: with the list window shown (offscreen, painted) the path within 10 times the
// floor, and its cost per message at the most players a session holds (16,383) within
// 2 times that at 1,000; the model alone within 4 times the floor and flat the same way;
// at most 2 KB of memory per player at that many players, records, rows and window together.
//
// A Num2 id names at most 16,384 players, and the roster takes no id that does not come
// back whole from the wire, so a session never holds more than 16,383 players (id 0 is
// the server's); the large burst is that many.

#include "RatioReporter.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/Player.h"
#include "core/PlayerListModel.h"
#include "core/PlayerRoster.h"
#include "protocol/FromGameIds.h"
#include "protocol/GameMessageDecoders.h"
#include "protocol/WireCodec.h"
#include "PlayerBurst.h"
#include "session/GameSession.h"
#include "support/PlayerTestSupport.h"
#include "ui/common/UiServices.h"
#include "ui/players/PlayerListWindow.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <limits>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr int kLinesPerBlock = 40;
// A 100 ms poll of a server that sends 10,000 messages a second.
constexpr int kBlocksPerPoll = 25;
constexpr int kFloorPlayers = 10'000;
constexpr int kPlayerCounts[] = {1'000, 4'000, kMaxNum2};
class FixedClock final : public Clock {
public:
    std::int64_t UtcMillisecondsNow() const override { return 1'700'000'000'000 + m_ticks++; }

private:
    mutable std::int64_t m_ticks = 0;
};

// What HandleGameMessage does with the two messages of the burst.
void Dispatch(PlayerRoster& roster, const Line& line) {
    const std::optional<FromGame::Message> message = DecodeGameMessage(line.id, line.payload);
    if (!message)
        return;
    if (const auto* added = std::get_if<FromGame::AddPlayer>(&*message))
        roster.AddOrUpdatePlayer(added->playerId, added->account, added->attributes);
    else if (const auto* changed = std::get_if<FromGame::PlayerAttributes>(&*message))
        roster.ApplyPlayerAttributes(changed->playerId, changed->attributes);
}

// The session's hand-over of the roster's events to the shown list window.
class WindowEvents final : public PlayerEvents {
public:
    explicit WindowEvents(PlayerListWindow& window) : m_window(window) {}
    void AddPlayer(Player& player) override { m_window.AddPlayer(player); }
    void RefreshPlayer(Player& player, int aspect) override { m_window.RefreshPlayer(player, aspect); }
    void RemovePlayer(Player& player) override { m_window.RemovePlayer(player); }
    void UpdatePlayerCount() override {}
    SendResult SendToGame(int, std::string_view) override { return SendResult::Queued; }

private:
    PlayerListWindow& m_window;
};

// Lines in blocks, blocks in polls, the way the connection hands them over.
template <typename AfterBlock, typename AfterPoll>
void TakeInPolls(PlayerRoster& roster, const std::vector<Line>& lines, AfterBlock afterBlock, AfterPoll afterPoll) {
    int inBlock = 0;
    int inPoll = 0;
    for (const Line& line : lines) {
        Dispatch(roster, line);
        if (++inBlock < kLinesPerBlock)
            continue;
        inBlock = 0;
        afterBlock();
        if (++inPoll == kBlocksPerPoll) {
            inPoll = 0;
            afterPoll();
        }
    }
    afterBlock();
    afterPoll();
}

// The model alone, as the list is while its window is hidden.
class ModelSession final {
public:
    ModelSession() : m_events(m_model), m_roster(m_settings, m_clock, m_events) {}

    void Take(const std::vector<Line>& lines) {
        TakeInPolls(
            m_roster, lines,
            [this] {
                if (m_model.NeedsResort())
                    m_model.SortPlayers();
            },
            [] {});
    }
    int Rows() const { return m_model.rowCount(); }
    // The rows go before the records, as when a session ends.
    ~ModelSession() { m_model.Clear(); }
    ModelSession(const ModelSession&) = delete;
    ModelSession& operator=(const ModelSession&) = delete;

private:
    const ClientSettings m_settings;
    const FixedClock m_clock;
    PlayerListModel m_model;
    ListEvents m_events;
    PlayerRoster m_roster;
};

// The list window shown, as the session drives it: re-sorted at the end of every poll
// while it is visible and marked, then painted when the event loop runs.
class WindowSession final {
public:
    WindowSession()
        : m_windowSession(1, m_settings, m_clock, QString()),
          m_window(m_windowSession, m_settings, m_services), m_events(m_window),
          m_roster(m_settings, m_clock, m_events) {
        m_window.show();
        QApplication::processEvents();
    }

    void Take(const std::vector<Line>& lines) {
        TakeInPolls(m_roster, lines, [] {}, [this] {
            if (m_window.isVisible() && m_window.NeedsResort())
                m_window.SortPlayers();
            QApplication::processEvents();
        });
    }
    int Rows() const { return m_window.model().rowCount(); }
    ~WindowSession() { m_window.clearPlayers(); }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

private:
    ClientSettings m_settings;
    const FixedClock m_clock;
    QtUiServices m_services{m_clock};
    // The window's session, never connected; the measured records live in m_roster below.
    GameSession m_windowSession;
    PlayerListWindow m_window;
    WindowEvents m_events;
    PlayerRoster m_roster;
};

template <typename Session> double SecondsToTake(const std::vector<Line>& lines, benchmark::State& state) {
    auto session = std::make_unique<Session>();
    const auto start = std::chrono::steady_clock::now();
    session->Take(lines);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (session->Rows() != static_cast<int>(lines.size() / 2))
        state.SkipWithError("the list does not hold one row per player");
    return spent.count();
}


benchmark::Counter PerMessage(const std::vector<Line>& lines) {
    return benchmark::Counter(static_cast<double>(lines.size()),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Session> void BM_Path(benchmark::State& state) {
    const std::vector<Line>& lines = BurstOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(SecondsToTake<Session>(lines, state));
    state.counters["per_message"] = PerMessage(lines);
}

void BM_ApplyAttributesFloor(benchmark::State& state) {
    const std::vector<Line>& lines = BurstOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(FloorSeconds(lines));
    state.counters["per_message"] = PerMessage(lines);
}

void PlayerCounts(benchmark::internal::Benchmark* benchmark) {
    for (int players : kPlayerCounts)
        benchmark->Arg(players);
    benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Path<ModelSession>)->Apply(PlayerCounts);
BENCHMARK(BM_Path<WindowSession>)->Apply(PlayerCounts);
BENCHMARK(BM_ApplyAttributesFloor)->Apply(PlayerCounts);

// The path and the floor in turns on the same burst; "ratio" is the path's fastest time
// over the floor's. Another process on the machine can only add time, and the short
// floor would feel one such pause far more than the path does.
template <typename Session> void BM_PathOverFloor(benchmark::State& state) {
    const std::vector<Line>& lines = BurstOf(kFloorPlayers);
    double path = std::numeric_limits<double>::infinity();
    double floor = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        path = std::min(path, SecondsToTake<Session>(lines, state));
        floor = std::min(floor, FloorSeconds(lines));
    }
    state.counters["ratio"] = path / floor;
}

// The large burst and the small one in turns; "ratio" is the cost per message at
// 16,383 players over that at 1,000.
template <typename Session> void BM_LargeOverSmall(benchmark::State& state) {
    const std::vector<Line>& small = BurstOf(kPlayerCounts[0]);
    const std::vector<Line>& large = BurstOf(kPlayerCounts[2]);
    double smallSeconds = 0;
    double largeSeconds = 0;
    for (auto _ : state) {
        for (int round = 0; round < 10; ++round)
            smallSeconds += SecondsToTake<Session>(small, state);
        largeSeconds += SecondsToTake<Session>(large, state);
    }
    state.counters["ratio"] = (largeSeconds / static_cast<double>(large.size())) /
                              (smallSeconds / static_cast<double>(10 * small.size()));
}

BENCHMARK(BM_PathOverFloor<ModelSession>)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathOverFloor<WindowSession>)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeOverSmall<ModelSession>)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeOverSmall<WindowSession>)->Iterations(2)->Unit(benchmark::kMillisecond);

// What the heap holds for 16,383 players after their arrivals and updates, with the
// window shown; "ratio" here is bytes per player.
void BM_MemoryPerPlayer(benchmark::State& state) {
    const std::vector<Line>& lines = BurstOf(kPlayerCounts[2]);
    for (auto _ : state) {
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        auto session = std::make_unique<WindowSession>();
        session->Take(lines);
        const std::size_t after = mallinfo2().uordblks;
        state.counters["ratio"] =
            (static_cast<double>(after) - static_cast<double>(before)) / static_cast<double>(kPlayerCounts[2]);
    }
}
BENCHMARK(BM_MemoryPerPlayer)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunWithRatios(
        argc, argv,
        {
            {"BM_PathOverFloor<ModelSession>", "player path, list hidden / ApplyAttributes", 4.0},
            {"BM_PathOverFloor<WindowSession>", "player path, list shown / ApplyAttributes", 10.0},
            {"BM_LargeOverSmall<ModelSession>", "player path, list hidden, 16,383 / 1,000 players", 2.0},
            {"BM_LargeOverSmall<WindowSession>", "player path, list shown, 16,383 / 1,000 players", 2.0},
            {"BM_MemoryPerPlayer", "memory per player at 16,383 players, list shown (bytes)", 2048.0},
        });
}
