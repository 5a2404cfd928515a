// The session without a window against the sandbox server: a login, its players, the
// messages a staff member sends, a connection the server drops (SIGUSR1) and the
// schedule that brings the session back, a kick that ends it for good, and a server
// that drops every login at once.

#include "SessionRecorder.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/GameRequests.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "session/GameSession.h"
#include "support/SandboxProcess.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

constexpr int kWaitMs = 15000;

class HandClock final : public Clock {
public:
    std::int64_t UtcMillisecondsNow() const override { return now; }
    std::int64_t now = 1'700'000'000'000;
};

SandboxSettings WithBots() {
    SandboxSettings settings;
    settings.bots = 3;
    return settings;
}

class GameSessionWithSandbox : public ::testing::Test {
protected:
    SessionProfile Profile() const {
        SessionProfile profile;
        profile.listServerHost = "127.0.0.1";
        profile.listServerPort = std::to_string(sandbox.listPort());
        profile.serverName = "Quarv Sandbox";
        profile.host = "127.0.0.1";
        profile.port = std::to_string(sandbox.gamePort());
        profile.account = sandbox.staffAccount();
        profile.nickname = "tester";
        return profile;
    }

    // Logged in, the players announced (ourselves among them) and the NPC session up.
    void LogIn(GameSession& target) {
        target.open(Profile(), sandbox.staffPassword());
        ASSERT_TRUE(WaitFor(
            [&] {
                return target.state() == SessionState::LoggedIn &&
                       target.FindPlayerByAccount(sandbox.staffAccount()) != nullptr &&
                       target.npcSessionOpen();
            },
            kWaitMs));
    }

    int Welcomes() const {
        return static_cast<int>(recorder.log.filter("Server: welcome to the Quarv sandbox").size());
    }

    SandboxProcess sandbox{WithBots()};
    QTemporaryDir home;
    ClientSettings settings;
    HandClock clock;
    GameSession session{1, settings, clock, home.path() + "/"};
    SessionRecorder recorder{session};
};

TEST_F(GameSessionWithSandbox, LogsInTakesThePlayersAndSendsMessagesAndToall) {
    LogIn(session);
    // At least the NPC server's pseudo player and ourselves; bots come and go.
    EXPECT_GE(session.players().Count(), 2u);
    EXPECT_TRUE(recorder.RowsMatchTheRoster());
    EXPECT_TRUE(WaitFor([&] { return Welcomes() == 1; }, kWaitMs));

    // A private message to ourselves comes back as the server relays it.
    // Bots write to staff too: only our own message counts.
    std::string received;
    QObject::connect(&session, &GameSession::privateMessageReceived, &session,
                     [&](const Player& sender, const std::string& text) {
                         if (sender.account == sandbox.staffAccount())
                             received = text;
                     });
    const Player* self = session.FindPlayerByAccount(sandbox.staffAccount());
    ASSERT_NE(self, nullptr);
    ASSERT_EQ(SendPrivateMessage(session, session.players(), session.programFolder(), settings.IgnoredReply,
                                 EncodeNum2(1) + self->EncodeId() + "\"hello me\"", clock.now),
              SendResult::Queued);
    ASSERT_TRUE(WaitFor([&] { return !received.empty(); }, kWaitMs));
    EXPECT_NE(received.find("hello me"), std::string::npos);

    // A toall line reaches every other staff session: a second session of our own.
    GameSession other{2, settings, clock, home.path() + "/"};
    LogIn(other);
    // Bots talk too: the line is looked for among what the other session hears.
    std::vector<std::string> heard;
    QObject::connect(
        &other, &GameSession::toallReceived, &other,
        [&](const std::string& sender, const std::string& text) { heard.push_back(sender + " " + text); });
    ASSERT_EQ(session.SendToGame(TO_GAME_TOALL_MESSAGE, EncodeStr1("hello all")), SendResult::Queued);
    const std::string expected = sandbox.staffAccount() + ":tester hello all";
    ASSERT_TRUE(
        WaitFor([&] { return std::find(heard.begin(), heard.end(), expected) != heard.end(); }, kWaitMs));
    EXPECT_TRUE(session.hasGameConnection()) << "the second session left the first alone";

    // Whatever came and went meanwhile, the rows are the roster.
    Spin(500);
    EXPECT_TRUE(recorder.RowsMatchTheRoster());
}

TEST_F(GameSessionWithSandbox, ADroppedConnectionComesBackOnTheSchedule) {
    LogIn(session);
    ASSERT_TRUE(WaitFor([&] { return Welcomes() == 1; }, kWaitMs));
    sandbox.DropStaffConnections();
    ASSERT_TRUE(WaitFor([&] { return session.state() == SessionState::WaitingToReconnect; }, kWaitMs));
    EXPECT_EQ(session.reconnectAt() - clock.now, 2000);
    EXPECT_EQ(session.reconnectAttempt(), 1);
    EXPECT_EQ(session.players().Count(), 0u);
    EXPECT_TRUE(recorder.rows.empty());
    EXPECT_FALSE(session.npcSessionOpen());
    EXPECT_TRUE(recorder.LogHas("Connection lost; reconnecting in 2 s"));

    clock.now += 1000;
    Spin(500);
    EXPECT_FALSE(session.hasGameConnection()) << "not before its time";
    clock.now += 1000;
    // The second login brings the players and the NPC session back, as a new session does.
    ASSERT_TRUE(WaitFor(
        [&] {
            return session.state() == SessionState::LoggedIn && session.npcSessionOpen() &&
                   session.FindPlayerByAccount(sandbox.staffAccount()) != nullptr;
        },
        kWaitMs));
    ASSERT_TRUE(WaitFor([&] { return Welcomes() == 2; }, kWaitMs));
    EXPECT_TRUE(recorder.LogHas("Connected again to Quarv Sandbox"));
    EXPECT_EQ(recorder.reconnects, 1);
    EXPECT_TRUE(recorder.RowsMatchTheRoster());
    EXPECT_TRUE(recorder.ends.empty());
}

TEST_F(GameSessionWithSandbox, AKickEndsTheSessionAndItStaysAway) {
    LogIn(session);
    const Player* self = session.FindPlayerByAccount(sandbox.staffAccount());
    ASSERT_NE(self, nullptr);
    ASSERT_EQ(session.SendToGame(TO_GAME_DISCONNECT_PLAYER, self->EncodeId()), SendResult::Queued);
    ASSERT_TRUE(WaitFor([&] { return !recorder.ends.empty(); }, kWaitMs));
    EXPECT_EQ(recorder.ends, std::vector<SessionEnd>{SessionEnd::ServerSaidWhy});
    EXPECT_EQ(session.disconnectText(), "You have been disconnected by super.");
    EXPECT_EQ(session.players().Count(), 0u);
    EXPECT_TRUE(recorder.rows.empty());
    clock.now += 120'000;
    Spin(800);
    EXPECT_FALSE(session.hasGameConnection());
    EXPECT_FALSE(session.reconnecting());
}

TEST_F(GameSessionWithSandbox, AServerThatDropsEachLoginAtOnceIsTriedLaterEachTime) {
    LogIn(session);
    for (const int seconds : {2, 4, 8}) {
        SCOPED_TRACE(seconds);
        // Dropped a second after the login went through.
        clock.now += 1000;
        sandbox.DropStaffConnections();
        ASSERT_TRUE(WaitFor([&] { return session.state() == SessionState::WaitingToReconnect; }, kWaitMs));
        EXPECT_EQ(session.reconnectAt() - clock.now, seconds * 1000);
        EXPECT_TRUE(recorder.LogHas(QString("Connection lost; reconnecting in %1 s").arg(seconds)));
        clock.now += seconds * 1000;
        ASSERT_TRUE(WaitFor([&] { return session.state() == SessionState::LoggedIn; }, kWaitMs));
    }
    EXPECT_EQ(recorder.reconnects, 3);
    EXPECT_TRUE(recorder.ends.empty());
}

} // namespace
