#pragma once

// What a session tells whoever shows it, written down: the rows of its players and NPCs
// (kept as the list windows keep them, so a test can hold them against the rosters),
// its states, ends, countdowns and log lines. A session under test gets no window.

#include "core/NpcRoster.h"
#include "core/Player.h"
#include "session/GameSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

class SessionRecorder final : public PlayerRows, public NpcRows {
public:
    explicit SessionRecorder(GameSession& session) : m_session(session) {
        session.setPlayerRows(this);
        session.setNpcRows(this);
        QObject::connect(&session, &GameSession::stateChanged, &m_context,
                         [this](SessionState state) { states.push_back(state); });
        QObject::connect(&session, &GameSession::ended, &m_context, [this](SessionEnd how) {
            ends.push_back(how);
            // The rows must already be gone when the end is told.
            rowsAtEnd.push_back(rows.size());
        });
        QObject::connect(&session, &GameSession::reconnectCountdown, &m_context,
                         [this](std::int64_t left, int attempt) { countdowns.emplace_back(left, attempt); });
        QObject::connect(&session, &GameSession::logLinesAdded, &m_context,
                         [this](const QStringList& lines) { log += lines; });
        QObject::connect(&session, &GameSession::reconnected, &m_context, [this] { ++reconnects; });
        QObject::connect(&session, &GameSession::npcSessionOpened, &m_context, [this] { ++npcOpenings; });
        // As the NPC list does: its rows go before the records they point at.
        QObject::connect(&session, &GameSession::npcSessionClosed, &m_context, [this] { npcRows.clear(); });
    }
    ~SessionRecorder() override {
        m_session.setPlayerRows(nullptr);
        m_session.setNpcRows(nullptr);
    }
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    void addRow(Player& player) override {
        EXPECT_EQ(rows.count(&player), 0u) << "a row is made once";
        rows[&player] = player.account;
    }
    // A new record's attributes are refreshed before its row is made.
    void refreshRow(Player& player, int) override {
        if (rows.count(&player) != 0)
            rows[&player] = player.account;
    }
    void removeRow(Player& player) override {
        EXPECT_EQ(rows.erase(&player), 1u) << "a row removed that was never made";
    }
    void clearRows() override { rows.clear(); }
    void sortIfMarked() override {}
    void AddNpcRow(ServerNpc& npc) override { npcRows[&npc] = npc.NpcName; }
    void UpdateNpcRow(const ServerNpc& npc, int) override { EXPECT_EQ(npcRows.count(&npc), 1u); }
    void RemoveNpcRow(const ServerNpc& npc) override { npcRows.erase(&npc); }

    // The rows hold exactly the roster's players, each under its account.
    bool RowsMatchTheRoster() const {
        std::map<const Player*, std::string> roster;
        for (const Player& player : m_session.players())
            roster[&player] = player.account;
        return roster == rows;
    }
    bool LogHas(const QString& line) const { return log.contains(line); }

    std::map<const Player*, std::string> rows;
    std::map<const ServerNpc*, std::string> npcRows;
    std::vector<SessionState> states;
    std::vector<SessionEnd> ends;
    std::vector<std::size_t> rowsAtEnd;
    std::vector<std::pair<std::int64_t, int>> countdowns;
    QStringList log;
    int reconnects = 0;
    int npcOpenings = 0;

private:
    GameSession& m_session;
    QObject m_context;
};

// Runs the event loop until the condition holds; false after the bound, which is
// generous for a loaded machine.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Runs the event loop for a while, for what must not happen.
inline void Spin(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}
