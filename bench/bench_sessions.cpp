// Several game servers at once: the player path of 16 sessions of 1,000 players each
// against one session of 16,000, the same messages in all. Every server sends at the
// same rate, so each 100 ms turn of the event loop brings every session its share of
// lines, block by block; a session re-sorts its marked list after each block, and the
// event loop runs once a turn for all of them. One list is shown: the single session's,
// or the front session's of the sixteen (the others' lists are hidden, as behind tabs).
//
// Goal: the sixteen take at most 1.2 times as long as the one, with the lists hidden and
// with one shown; "ratio" is the sixteen's fastest time over the one's, measured in turns.

#include "RatioReporter.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/Player.h"
#include "core/PlayerListModel.h"
#include "core/PlayerRoster.h"
#include "protocol/FromGameIds.h"
#include "protocol/GameMessageDecoders.h"
#include "protocol/WireCodec.h"
#include "support/PlayerTestSupport.h"

#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr int kSessions = 16;
constexpr int kPlayersEach = 1'000;
constexpr int kLinesPerBlock = 40;
// What one server of the sixteen sends in a turn: 1,000 lines a turn for all of them together.
constexpr int kLinesPerTurn = 1'000;
constexpr int kStatusAttribute = 53;

struct Line {
    int id;
    std::string payload;
};

class FixedClock final : public Clock {
public:
    std::int64_t UtcMillisecondsNow() const override { return 1'700'000'000'000 + m_ticks++; }

private:
    mutable std::int64_t m_ticks = 0;
};

std::string Entry(int index, const Player& player) {
    return static_cast<char>(index + 32) + player.EncodeAttribute(index);
}

// The arrival of every player with its whole attribute list, then one walk of each.
std::vector<Line> Burst(int players) {
    const ClientSettings settings;
    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(players) * 2);
    for (int number = 1; number <= players; ++number) {
        Player player(number, 0, settings);
        player.nickname = (number % 50 == 0 ? "Staff (Tull" : "player") + std::to_string(number) + ")";
        player.level = "world/level" + std::to_string(number % 200) + ".quarv";
        player.x = number % 64;
        player.y = (number / 64) % 64;
        std::string list;
        for (int index = 0; index <= 35; ++index)
            if (index != 14 && index != 33 && index != 34)
                list += Entry(index, player);
        list += static_cast<char>(kStatusAttribute + 32) + EncodeNum1(0);
        lines.push_back({FROM_GAME_ADD_PLAYER,
                         EncodeNum2(number) + EncodeStr1("account" + std::to_string(number)) + list});
    }
    for (int number = 1; number <= players; ++number) {
        Player player(number, 0, settings);
        player.x = (number + 1) % 64;
        player.y = (number * 7 + 1) % 64;
        std::string list = Entry(15, player) + Entry(16, player);
        if (number % 25 == 0)
            list += static_cast<char>(kStatusAttribute + 32) + EncodeNum1(number % 3);
        lines.push_back({FROM_GAME_PLAYER_ATTRIBUTES, EncodeNum2(number) + list});
    }
    return lines;
}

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

    void Take(const Line& line) {
        const std::optional<FromGame::Message> message = DecodeGameMessage(line.id, line.payload);
        if (!message)
            return;
        if (const auto* added = std::get_if<FromGame::AddPlayer>(&*message))
            m_roster.AddOrUpdatePlayer(added->playerId, added->account, added->attributes);
        else if (const auto* changed = std::get_if<FromGame::PlayerAttributes>(&*message))
            m_roster.ApplyPlayerAttributes(changed->playerId, changed->attributes);
    }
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
    static const std::vector<Line> small = Burst(kPlayersEach);
    static const std::vector<Line> large = Burst(kSessions * kPlayersEach);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunWithRatios(argc, argv,
                         {
                             {"BM_SixteenSessionsOverOne<false>",
                              "player path, 16 sessions of 1,000 / one of 16,000, lists hidden", 1.2},
                             {"BM_SixteenSessionsOverOne<true>",
                              "player path, 16 sessions of 1,000 / one of 16,000, front list shown", 1.2},
                         });
}
