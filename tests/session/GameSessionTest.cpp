// The session without a window, against fake game and NPC servers on loopback ports,
// with a clock the test moves.

#include "session/GameSession.h"

#include "SessionRecorder.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/GameRequests.h"
#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "session/SessionRegistry.h"
#include "support/BytePrinting.h"
#include "support/FakeServerPeer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Lets a failed check print the text itself. GoogleTest finds this function by argument-dependent
// lookup, so it must stand in the namespace of QString, the global one, and not in the unnamed
// namespace below.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Time stands still until a test changes the public field, so delays can be compared exactly and a
// wait of minutes costs none. Waits for network traffic still run in real time.
class HandClock final : public Clock {
public:
    std::int64_t UtcMillisecondsNow() const override { return now; }
    std::int64_t now = 1'700'000'000'000;
};

// Only the port differs from test to test. The account and nickname given here come back in the
// login payloads that the tests expect.
SessionProfile ProfileFor(const std::string& port) {
    SessionProfile profile;
    profile.serverName = "Sandbox";
    profile.host = "127.0.0.1";
    profile.port = port;
    profile.account = "super";
    profile.nickname = "Keeper";
    return profile;
}

// The quote inside makes the login checks cover a password that is not made of plain letters
// alone.
const std::string kPassword = "pa\"ss";

// The session sees later changes to the settings and the clock, so both are declared before it and
// outlive it. The recorder is attached to the session and therefore follows it. Tests that need no
// server call the session's message handlers directly and never open it.
class GameSessionTest : public ::testing::Test {
protected:
    // Logs in to the fake game server and waits until the login is in.
    void StartSession() {
        session.open(ProfileFor(game.port()), kPassword);
        // The own attributes follow the login, so once they are in, the login is in too. A failed
        // ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(WaitFor([&] { return game.Find(TO_GAME_SET_OWN_ATTRIBUTES) != nullptr; }));
    }

    // A word of the server's: the login went through.
    void ServerAnswers() {
        // The text does not matter. Until the server sends something the session stays in
        // LoggingIn, and that decides later whether a lost connection is tried again.
        game.Send({{FROM_GAME_LOG_LINE, "Server: welcome"}});
        ASSERT_TRUE(WaitFor([&] { return session.state() == SessionState::LoggedIn; }));
    }

    // Builds an arrival as the server sends it: the id, the account, one space, then the nickname.
    // Like any word from the server it also counts as an answer to the login. It does not wait, so
    // the test must wait for the player itself.
    void Arrive(int id, const std::string& account, const std::string& nickname) {
        game.Send(
            {{FROM_GAME_ADD_PLAYER, EncodeNum2(id) + EncodeStr1(account) + " " + EncodeStr1(nickname)}});
    }

    QTemporaryDir home;
    ClientSettings settings;
    HandClock clock;
    GameSession session{1, settings, clock, home.path() + "/"};
    SessionRecorder recorder{session};
    FakeServerPeer game;
};

TEST_F(GameSessionTest, LoginAndOwnAttributesTravelInTheFirstBlock) {
    // Set before the session opens, because the first status is part of the attributes sent with
    // the login.
    settings.NoMassMessages = true;
    StartSession();
    const ReceivedLine* login = game.Find(TO_GAME_LOGIN);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(EscapeBytes(login->payload),
              EscapeBytes("QSERV023" + EncodeStr1("super") + EncodeStr1(kPassword)));
    // No player list shows yet: with the away option, the first status is the away one.
    const ReceivedLine* own = game.Find(TO_GAME_SET_OWN_ATTRIBUTES);
    EXPECT_EQ(EscapeBytes(own->payload), EscapeBytes("A! " + EncodeStr1("Keeper") + "U" + EncodeNum1(1)));
    // An equal block number shows that both lines came in one piece and not in two separate sends.
    EXPECT_EQ(login->block, own->block);
    EXPECT_EQ(game.received.front().id, TO_GAME_LOGIN);
    EXPECT_EQ(session.state(), SessionState::LoggingIn);
    ServerAnswers();
    EXPECT_TRUE(session.hasGameConnection());
    EXPECT_FALSE(session.reconnecting());
}

TEST_F(GameSessionTest, RequestsGoOnlyToAConnectedServer) {
    // Refused requests are dropped and not kept for later: the list of ids checked at the end
    // starts with the login and holds the server options request just once.
    EXPECT_EQ(session.SendToGame(TO_GAME_GET_SERVER_OPTIONS, ""), SendResult::NotConnected);
    EXPECT_EQ(session.SendToNpc(TO_NPC_GET_WEAPON_LIST, ""), SendResult::NotConnected);
    EXPECT_EQ(SendUpdateLevels(session, {"a.quarv"}), SendResult::NotConnected);
    StartSession();
    EXPECT_EQ(session.SendToNpc(TO_NPC_GET_WEAPON_LIST, ""), SendResult::NotConnected)
        << "no NPC session yet";
    (void)SendUpdateLevels(session, {});
    (void)SendUpdateLevels(session, {"a.quarv", "cave.quarv"});
    (void)SendPrivateMessage(session, session.players(), session.programFolder(), settings.IgnoredReply,
                             EncodeNum2(1) + EncodeNum2(3) + "\"hi\"", 0);
    // This last request serves as a marker. Lines arrive in the order they were queued, so once it
    // is there, whatever went out before it is there too.
    ASSERT_EQ(session.SendToGame(TO_GAME_GET_SERVER_OPTIONS, ""), SendResult::Queued);
    ASSERT_TRUE(WaitFor([&] { return game.Find(TO_GAME_GET_SERVER_OPTIONS) != nullptr; }));
    std::vector<int> ids;
    for (const ReceivedLine& line : game.received)
        ids.push_back(line.id);
    // Two calls asked for level updates but only one line arrived: the call with an empty list
    // sends nothing.
    EXPECT_EQ(ids, (std::vector<int>{TO_GAME_LOGIN, TO_GAME_SET_OWN_ATTRIBUTES, TO_GAME_UPDATE_LEVELS,
                                     TO_GAME_PRIVATE_MESSAGE, TO_GAME_GET_SERVER_OPTIONS}));
    // The payload starts with the number of names, 2 here, followed by each name.
    EXPECT_EQ(EscapeBytes(game.Find(TO_GAME_UPDATE_LEVELS)->payload),
              EscapeBytes(EncodeNum2(2) + EncodeStr1("a.quarv") + EncodeStr1("cave.quarv")));
}

TEST_F(GameSessionTest, PlayersArriveChangeAndLeaveInTheRosterAndItsRows) {
    StartSession();
    // Two arrivals, then a new account for player 4 and the removal of player 3. One player is
    // left, with the account robert and the nickname Bob that the account change did not touch.
    Arrive(3, "alice", "Alice");
    Arrive(4, "bob", "Bob");
    game.Send({{FROM_GAME_SET_PLAYER_ACCOUNT, EncodeNum2(4) + "robert"},
               {FROM_GAME_REMOVE_PLAYER, EncodeNum2(3)},
               // Unknown ids change nothing.
               {FROM_GAME_REMOVE_PLAYER, EncodeNum2(99)},
               {FROM_GAME_PLAYER_ATTRIBUTES, EncodeNum2(98) + " " + EncodeStr1("ghost")}});
    // The missing id 3 is not enough alone, since it is missing before the first arrival as well,
    // when the count is 0. Both conditions hold together only after alice has come and gone and
    // bob is there.
    ASSERT_TRUE(
        WaitFor([&] { return session.FindPlayerById(3) == nullptr && session.players().Count() == 1; }));
    ASSERT_NE(session.FindPlayerByAccount("robert"), nullptr);
    EXPECT_EQ(session.FindPlayerByAccount("robert")->nickname, "Bob");
    EXPECT_EQ(session.FindPlayerByAccount("Robert"), nullptr) << "exact and case-sensitive";
    EXPECT_TRUE(recorder.RowsMatchTheRoster());
}

TEST_F(GameSessionTest, NpcRecordsAndTheFreeNpcId) {
    // The search starts at 1000 and takes the lowest number not in use. With 1000, 1001 and 1003
    // taken it gives 1002, and after 1000 is removed it gives 1000 again, so gaps are filled
    // before higher numbers are used.
    EXPECT_EQ(session.FindFreeNpcId(), 1000);
    for (int number : {1000, 1001, 1003})
        session.HandleNpcMessage(FROM_NPC_SET_NPC, EncodeNum3(number) + "R" + EncodeStr1("npc"));
    EXPECT_EQ(session.FindFreeNpcId(), 1002);
    // A second message for a known number updates, never duplicates.
    session.HandleNpcMessage(FROM_NPC_SET_NPC, EncodeNum3(1001) + "T" + EncodeStr1("cave.quarv"));
    // The property after R went into the name and the one after T into the level. The second
    // message carried only a level, and the name from the first one stays.
    ASSERT_EQ(session.npcs().size(), 3u);
    EXPECT_EQ(session.FindNpcById(1001)->NpcName, "npc");
    EXPECT_EQ(session.FindNpcById(1001)->NpcLevel, "cave.quarv");

    // One known number, one unknown number and one payload too short to hold a number: only the
    // first removes a record, so two of the three are left.
    session.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(1000));
    session.HandleNpcMessage(FROM_NPC_REMOVE_NPC, EncodeNum3(4242));
    session.HandleNpcMessage(FROM_NPC_REMOVE_NPC, "!");
    EXPECT_EQ(session.FindNpcById(1000), nullptr);
    EXPECT_EQ(session.npcs().size(), 2u);
    EXPECT_EQ(recorder.npcRows.size(), 2u);
    EXPECT_EQ(session.FindFreeNpcId(), 1000);
}

TEST_F(GameSessionTest, NpcMessagesShorterThanTheirNumberChangeNothing) {
    session.HandleNpcMessage(FROM_NPC_SET_NPC, EncodeNum3(1000) + "R" + EncodeStr1("Guard"));
    // Each payload is empty or cut off before the end of the number. The cut ones begin with the
    // bytes of an NPC that exists, so a number read from only a part could hit or damage the wrong
    // record.
    const std::pair<int, std::string> messages[] = {
        {FROM_NPC_SET_NPC, ""},
        {FROM_NPC_SET_NPC, EncodeNum3(1000).substr(0, 2)},
        {FROM_NPC_REMOVE_NPC, ""},
        {FROM_NPC_REMOVE_NPC, EncodeNum3(1000).substr(0, 2)},
    };
    for (const auto& [id, payload] : messages) {
        SCOPED_TRACE(id);
        SCOPED_TRACE(EscapeBytes(payload));
        session.HandleNpcMessage(id, payload);
        // ASSERT and not EXPECT, because front() on an empty list below would be undefined
        // behaviour.
        ASSERT_EQ(session.npcs().size(), 1u);
        EXPECT_EQ(session.npcs().front()->NpcId, 1000);
        EXPECT_EQ(session.npcs().front()->NpcName, "Guard");
    }
    // Exactly the number, no properties: a new NPC with empty texts.
    session.HandleNpcMessage(FROM_NPC_SET_NPC, EncodeNum3(2097151));
    ASSERT_NE(session.FindNpcById(2097151), nullptr);
    EXPECT_EQ(session.FindNpcById(2097151)->NpcName, "");
    EXPECT_EQ(session.npcs().back().get(), session.FindNpcById(2097151)) << "appended at the end";
}

TEST_F(GameSessionTest, ServerTextsGoToTheLogInOneSignalPerPoll) {
    StartSession();
    // The login may have written lines of its own. Clearing them makes the count of two below
    // exact.
    recorder.log.clear();
    game.Send({{FROM_GAME_LOG_LINE, "Server: hello"},
               {FROM_GAME_ADMIN_MESSAGE, std::string("first") + kSectionSign + "second"},
               {57, "ignored"}});
    ASSERT_TRUE(WaitFor([&] { return recorder.log.size() == 2; }));
    // The section sign inside the admin message becomes a line break within a single log entry.
    // The message with id 57 leaves no entry.
    EXPECT_EQ(recorder.log, (QStringList{"Server: hello", "Admin Msg: first\nsecond"}));
    // Outside a poll a line goes out at once.
    session.addLogLine("Server: now");
    EXPECT_EQ(recorder.log.back(), "Server: now");
}

// How a session ends: the server's farewell ends it for good, a silent loss waits to log
// in again. Either way the rows go before the records, and nothing is left.
struct EndCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    // Sent just before the server hangs up, each pair being an id and a payload. An empty list
    // would mean hanging up without a word.
    std::vector<std::pair<int, std::string>> farewell;
    bool reconnects;
    std::string disconnectText;
};

// Joins the fixture with GetParam(), so the same test body runs once for each case against a new
// session and a new fake server.
class SessionEnds : public GameSessionTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SessionEnds, FreeEveryRecordAndReconnectOnlyAfterASilentLoss) {
    StartSession();
    // The arrival is also the server's first word, so the login counts as gone through in each
    // case. Without it a lost connection would end the session instead of starting the wait.
    Arrive(3, "alice", "Alice");
    ASSERT_TRUE(WaitFor([&] { return session.players().Count() == 1; }));
    // The record is handed in directly, which gives the session an NPC to clear away without the
    // need for an NPC server.
    session.HandleNpcMessage(FROM_NPC_SET_NPC, EncodeNum3(1000));
    if (!GetParam().farewell.empty())
        game.Send(GetParam().farewell);
    game.HangUp();
    ASSERT_TRUE(WaitFor([&] { return !session.hasGameConnection(); }));
    EXPECT_EQ(session.players().Count(), 0u);
    EXPECT_TRUE(recorder.rows.empty());
    EXPECT_TRUE(session.npcs().empty());
    EXPECT_EQ(session.reconnecting(), GetParam().reconnects);
    EXPECT_EQ(session.disconnectText(), GetParam().disconnectText);
    if (GetParam().reconnects) {
        EXPECT_EQ(session.state(), SessionState::WaitingToReconnect);
        EXPECT_TRUE(recorder.ends.empty());
        ASSERT_FALSE(recorder.countdowns.empty());
        // A countdown holds the milliseconds left and the number of the attempt: 2000 ms before
        // attempt 1.
        EXPECT_EQ(recorder.countdowns.front(), (std::pair<std::int64_t, int>{2000, 1}));
        EXPECT_TRUE(recorder.LogHas("Connection lost; reconnecting in 2 s"));
    } else {
        EXPECT_EQ(session.state(), SessionState::Ended);
        EXPECT_EQ(recorder.ends, std::vector<SessionEnd>{SessionEnd::ServerSaidWhy});
        // The recorder notes the number of rows at the moment the end is signalled. Zero shows
        // that the rows were gone before listeners heard of the end, not just afterwards.
        EXPECT_EQ(recorder.rowsAtEnd, std::vector<std::size_t>{0});
        // Long after any delay the schedule could give, nothing has tried again.
        clock.now += 120'000;
        // Moving the clock alone runs nothing. The event loop needs real time in which a wrong
        // attempt could show itself.
        Spin(400);
        EXPECT_FALSE(session.hasGameConnection());
    }
}

// The function at the end takes each test's name from its case, so a failure reads
// Ends/SessionEnds with the test and then, for example, TheConnectionIsLost instead of a bare
// index.
INSTANTIATE_TEST_SUITE_P(
    Ends, SessionEnds,
    ::testing::Values(
        EndCase{"TheServerSaysWhy", {{FROM_GAME_DISCONNECT_MESSAGE, "Bye."}}, false, "Bye."},
        EndCase{"AnEmptyFarewellIsTheServersWordToo", {{FROM_GAME_DISCONNECT_MESSAGE, ""}}, false, ""},
        EndCase{"TheConnectionIsLost", {{FROM_GAME_LOG_LINE, "Server: hi"}}, true, ""}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(GameSessionTest, ASessionThatEndsBeforeTheServerSaidAWordIsNotTriedAgain) {
    StartSession();
    game.HangUp();
    ASSERT_TRUE(WaitFor([&] { return !recorder.ends.empty(); }));
    // The server hung up without sending a message, so the session never reached LoggedIn. Such an
    // end is reported at once and leads to no wait.
    EXPECT_EQ(recorder.ends, std::vector<SessionEnd>{SessionEnd::Disconnected});
    EXPECT_FALSE(session.reconnecting());
    // A new session starts without the old text.
    FakeServerPeer second;
    // The same session object can be opened again after an end, here towards another server.
    session.open(ProfileFor(second.port()), kPassword);
    ASSERT_TRUE(WaitFor([&] { return second.Find(TO_GAME_LOGIN) != nullptr; }));
    EXPECT_EQ(session.disconnectText(), "");
}

TEST_F(GameSessionTest, ALostSessionLogsInAgainOnTheScheduleWithTheSameLogin) {
    StartSession();
    ServerAnswers();
    // A copy, because the list is emptied next and the second login is compared with the first
    // line by line.
    const std::vector<ReceivedLine> firstLogin = game.received;
    game.received.clear();
    game.HangUp();
    ASSERT_TRUE(WaitFor([&] { return session.reconnecting(); }));
    EXPECT_EQ(session.reconnectAt(), clock.now + 2000);
    EXPECT_EQ(session.reconnectAttempt(), 1);

    // A millisecond early is still a wait.
    clock.now += 1999;
    // The session is 1 ms short of its time: 2000 minus 1999 leaves 1, which is also the last
    // countdown it gives out, still for attempt 1.
    Spin(400);
    EXPECT_TRUE(game.received.empty());
    EXPECT_EQ(recorder.countdowns.back(), (std::pair<std::int64_t, int>{1, 1}));
    clock.now += 1;
    ASSERT_TRUE(WaitFor([&] { return game.Find(TO_GAME_SET_OWN_ATTRIBUTES) != nullptr; }));
    // Guards the loop below, which reads both lists with the same index. No one calls open again,
    // so equal payloads show that the session kept the profile and the password for the new
    // attempt.
    ASSERT_EQ(game.received.size(), firstLogin.size());
    for (std::size_t i = 0; i < firstLogin.size(); ++i) {
        EXPECT_EQ(game.received[i].id, firstLogin[i].id);
        EXPECT_EQ(EscapeBytes(game.received[i].payload), EscapeBytes(firstLogin[i].payload));
    }
    // A login that has been sent does not yet end the reconnecting. Only the server's first
    // message does, and that also raises the count of reconnects.
    EXPECT_TRUE(session.reconnecting()) << "until the server answers";
    game.Send({{FROM_GAME_LOG_LINE, "Server: hello again"}});
    ASSERT_TRUE(WaitFor([&] { return !session.reconnecting(); }));
    EXPECT_EQ(session.state(), SessionState::LoggedIn);
    EXPECT_EQ(recorder.reconnects, 1);
    EXPECT_TRUE(recorder.LogHas("Connected again to Sandbox"));
    EXPECT_TRUE(recorder.ends.empty());
}

TEST_F(GameSessionTest, AServerThatDropsEachLoginIsTriedLaterEachTimeUntilALoginHolds) {
    StartSession();
    ServerAnswers();
    // Each attempt is logged in and dropped a second later: each counts as a failure.
    struct Round {
        std::int64_t delayMs;
        int attempt;
    };
    // The delay doubles with each failure: 2000, 4000, 8000, then 16000 ms.
    for (const Round round : {Round{2000, 1}, Round{4000, 2}, Round{8000, 3}, Round{16000, 4}}) {
        SCOPED_TRACE(round.attempt);
        // Without this the wait for the login further down would find the one from the round
        // before and pass at once.
        game.received.clear();
        clock.now += 1000;
        game.HangUp();
        // Both conditions are needed, since reconnecting is also true while a new attempt is
        // connected but unanswered. Together they mean that the wait has begun.
        ASSERT_TRUE(WaitFor([&] { return session.reconnecting() && !session.hasGameConnection(); }));
        EXPECT_EQ(session.reconnectAt() - clock.now, round.delayMs);
        EXPECT_EQ(session.reconnectAttempt(), round.attempt);
        EXPECT_TRUE(
            recorder.LogHas(QString("Connection lost; reconnecting in %1 s").arg(round.delayMs / 1000)));
        clock.now += round.delayMs;
        ASSERT_TRUE(WaitFor([&] { return game.Find(TO_GAME_LOGIN) != nullptr; }));
        ServerAnswers();
    }
    // A login that holds a minute: the next loss starts from 2 s again.
    clock.now += 60'000;
    // The last login has now held for 60'000 ms, which is enough to forget the failures. The 1000
    // ms of each round were not, and so the attempts counted up to 4. Without the reset this loss
    // would be attempt 5.
    game.HangUp();
    ASSERT_TRUE(WaitFor([&] { return session.reconnecting() && !session.hasGameConnection(); }));
    EXPECT_EQ(session.reconnectAt() - clock.now, 2000);
    EXPECT_EQ(session.reconnectAttempt(), 1);
}

TEST_F(GameSessionTest, ReconnectNowTriesAtOnceAndCancelEndsTheSessionForGood) {
    StartSession();
    ServerAnswers();
    game.HangUp();
    ASSERT_TRUE(WaitFor([&] { return session.reconnecting() && !session.hasGameConnection(); }));
    game.received.clear();
    // The clock is not moved here, so only this call can have started the attempt.
    session.reconnectNow();
    ASSERT_TRUE(WaitFor([&] { return game.Find(TO_GAME_LOGIN) != nullptr; }))
        << "without waiting for the clock";
    // Hung up before it answered: a failed attempt, and the next one waits longer.
    game.HangUp();
    ASSERT_TRUE(WaitFor([&] { return session.reconnecting() && !session.hasGameConnection(); }));
    // An attempt started by hand counts like one from the schedule: its failure makes the next one
    // number 2, with a delay of 4000 ms.
    EXPECT_EQ(session.reconnectAttempt(), 2);
    EXPECT_EQ(session.reconnectAt() - clock.now, 4000);
    session.cancelReconnect();
    // Cancelling takes effect within the call, so these checks need no wait. The end is reported
    // once, with a reason of its own.
    EXPECT_FALSE(session.reconnecting());
    EXPECT_EQ(session.state(), SessionState::Ended);
    EXPECT_EQ(recorder.ends, std::vector<SessionEnd>{SessionEnd::ReconnectCancelled});
    game.received.clear();
    clock.now += 120'000;
    Spin(400);
    EXPECT_FALSE(session.hasGameConnection());
    EXPECT_TRUE(game.received.empty());
}

TEST_F(GameSessionTest, AnUnreachableGameServerEndsTheSessionAsNeverComeUp) {
    struct Row {
        const char* what;
        std::string port;
    };
    SilentListener silent;
    const Row rows[] = {{"refused", ClosedPort()}, {"bad port", "http"}, {"silent", silent.port()}};
    // The session reads this when it connects, so a change after its construction still counts. A
    // short limit keeps the silent row from holding up the test.
    settings.ConnectTimeoutMs = 400;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // One session serves the three rows, so the list is emptied for each and must then hold
        // exactly one end.
        recorder.ends.clear();
        session.open(ProfileFor(row.port), kPassword);
        ASSERT_TRUE(WaitFor([&] { return !recorder.ends.empty(); }));
        EXPECT_EQ(recorder.ends, std::vector<SessionEnd>{SessionEnd::NeverCameUp});
        EXPECT_FALSE(session.hasGameConnection());
        EXPECT_FALSE(session.reconnecting());
    }
}

TEST_F(GameSessionTest, ALoginThatCannotGoOutEndsTheSessionAtOnce) {
    session.open(ProfileFor(game.port()), "line\nbreak");
    // There is no wait before this check: the refusal is known, and the end reported, before open
    // returns.
    EXPECT_EQ(recorder.ends, std::vector<SessionEnd>{SessionEnd::LoginNotSent});
    EXPECT_EQ(session.refusedLogin(), SendResult::LineBreakInPayload);
    EXPECT_FALSE(session.hasGameConnection());
    // Gives a login that had slipped out time to reach the fake server, so that the check below
    // means something.
    Spin(300);
    EXPECT_EQ(game.Find(TO_GAME_LOGIN), nullptr);
}

TEST_F(GameSessionTest, NpcSessionFollowsTheServerPlayersLocationAndIsAskedForAgain) {
    StartSession();
    FakeServerPeer npc;
    const std::string serverId = EncodeNum2(7);
    // Three locations arrive and only the last may be used. The first belongs to an ordinary
    // player, the second has a host but no port, and the third names the listening NPC server.
    game.Send({{FROM_GAME_ADD_PLAYER, EncodeNum2(3) + EncodeStr1("alice") + " " + EncodeStr1("Alice")},
               {FROM_GAME_ADD_PLAYER, serverId + EncodeStr1("npcserver") + " " + EncodeStr1("NPC (Server)")},
               // Only the server pseudo player's location names the NPC server.
               {FROM_GAME_PLAYER_LOCATION, EncodeNum2(3) + ToCommaList({"127.0.0.1", ClosedPort()})},
               {FROM_GAME_PLAYER_LOCATION, serverId + ToCommaList({"127.0.0.1"})},
               {FROM_GAME_PLAYER_LOCATION, serverId + ToCommaList({"127.0.0.1", npc.port()})}});
    ASSERT_TRUE(WaitFor([&] { return npc.Find(TO_NPC_LOGIN) != nullptr; }));
    // The NPC server gets the same account and password as the game server, after a version text
    // of its own.
    EXPECT_EQ(EscapeBytes(npc.Find(TO_NPC_LOGIN)->payload),
              EscapeBytes("NCL11012" + EncodeStr1("super") + EncodeStr1(kPassword)));
    ASSERT_TRUE(WaitFor([&] { return session.npcSessionOpen(); }));
    // One opening, so the two locations that were passed over did not start a session.
    EXPECT_EQ(recorder.npcOpenings, 1);

    // NPC-server lines outside its own identifiers are handled as game lines.
    npc.Send({{FROM_GAME_LOG_LINE, "NPC-Server: up"},
              {FROM_NPC_SET_NPC, EncodeNum3(1000) + "R" + EncodeStr1("Guard")}});
    ASSERT_TRUE(WaitFor([&] { return session.FindNpcById(1000) != nullptr; }));
    EXPECT_TRUE(recorder.LogHas("NPC-Server: up"));

    // The arrival of the server pseudo player asked once already.
    ASSERT_EQ(game.Count(TO_GAME_GET_PLAYER_LOCATION), 1);
    npc.HangUp();
    ASSERT_TRUE(WaitFor([&] { return game.Count(TO_GAME_GET_PLAYER_LOCATION) == 2; }));
    // The repeated request goes over the game connection and asks for the location of the server
    // pseudo player, id 7.
    EXPECT_EQ(EscapeBytes(game.received.back().payload), EscapeBytes(serverId + "location"));
    EXPECT_FALSE(session.hasNpcConnection());
    EXPECT_FALSE(session.npcSessionOpen());
    // The loss takes the NPC records and their rows with it but leaves the game session standing.
    EXPECT_TRUE(session.npcs().empty());
    EXPECT_TRUE(recorder.npcRows.empty());
    EXPECT_TRUE(session.hasGameConnection());

    // The answer opens the NPC session once more.
    FakeServerPeer again;
    // The new listener has a port of its own, so the session must take the address from this
    // answer and not reuse the earlier one.
    game.Send({{FROM_GAME_PLAYER_LOCATION, serverId + ToCommaList({"127.0.0.1", again.port()})}});
    ASSERT_TRUE(WaitFor([&] { return again.Find(TO_NPC_LOGIN) != nullptr; }));
}

TEST_F(GameSessionTest, AnUnreachableNpcServerIsNotAskedForAgainAndAgain) {
    StartSession();
    const std::string serverId = EncodeNum2(7);
    game.Send({{FROM_GAME_ADD_PLAYER, serverId + EncodeStr1("npcserver") + " " + EncodeStr1("NPC (Server)")},
               {FROM_GAME_PLAYER_LOCATION, serverId + ToCommaList({"127.0.0.1", ClosedPort()})}});
    // A fixed time instead of a wait for a condition, because the test looks for something that
    // must not happen.
    Spin(500);
    EXPECT_FALSE(session.hasNpcConnection());
    // A new request follows only when an NPC session that was open is lost. If a failed connection
    // asked as well, the server's answer would lead to the next failure, round and round.
    EXPECT_EQ(game.Count(TO_GAME_GET_PLAYER_LOCATION), 1) << "only the arrival's own request";
}

// A handler that runs the event loop (as a modal box does) while the game server goes:
// the session ends under it, and its connections are freed only once it has returned.
TEST_F(GameSessionTest, TheSessionEndsWhileAnNpcHandlerRunsTheEventLoop) {
    int boxes = 0;
    QObject::connect(&session, &GameSession::decompressionFailed, &session, [&] {
        ++boxes;
        Spin(400);
    });
    StartSession();
    // The session must be logged in, or the loss of the game server would end it instead of
    // starting the wait checked below.
    ServerAnswers();
    FakeServerPeer npc;
    const std::string serverId = EncodeNum2(7);
    game.Send({{FROM_GAME_ADD_PLAYER, serverId + EncodeStr1("npcserver") + " " + EncodeStr1("NPC (Server)")},
               {FROM_GAME_PLAYER_LOCATION, serverId + ToCommaList({"127.0.0.1", npc.port()})}});
    ASSERT_TRUE(WaitFor([&] { return npc.Find(TO_NPC_LOGIN) != nullptr; }));

    // The length 2 is given because the first byte is zero and would otherwise end the text. The
    // block cannot be decompressed, which sets off the handler above.
    npc.SendRaw(std::string("\x00\x05", 2) + "junk!");
    game.HangUp();
    ASSERT_TRUE(WaitFor([&] { return session.reconnecting(); }));
    ASSERT_TRUE(WaitFor([&] { return !session.hasGameConnection() && !session.hasNpcConnection(); }));
    // Longer than the 400 ms the handler spins, so it has returned and the freeing of the
    // connections after it has had its turn before the checks.
    Spin(500);
    EXPECT_EQ(boxes, 1);
    session.cancelReconnect();
    EXPECT_EQ(recorder.ends, std::vector<SessionEnd>{SessionEnd::ReconnectCancelled});
}

TEST_F(GameSessionTest, TheOwnStatusFollowsTheServersNamesAndTheAwayRule) {
    std::vector<int> told;
    QObject::connect(&session, &GameSession::ownStatusChanged, &session,
                     [&](int index) { told.push_back(index); });
    session.HandleGameMessage(FROM_GAME_STATUS_LIST, "Online,Busy,Away");
    session.setAway(true);
    // Index 2 is Away in the list Online, Busy, Away. The session finds the status by its name in
    // the server's list.
    EXPECT_EQ(session.ownStatus(), 2);
    session.setAway(false);
    EXPECT_EQ(session.ownStatus(), 0);
    session.setOwnStatus(1);
    session.setAway(false);
    EXPECT_EQ(session.ownStatus(), 1) << "coming back keeps a status the user picked";
    // New names keep the shown entry when they still hold it, ignoring case.
    session.HandleGameMessage(FROM_GAME_STATUS_LIST, "Away,BUSY");
    // Busy was entry 1 in the old list and BUSY is entry 1 in the new one. An empty list leaves
    // nothing to show, hence the -1 below.
    EXPECT_EQ(session.statusIndex(), 1);
    session.HandleGameMessage(FROM_GAME_STATUS_LIST, "");
    EXPECT_EQ(session.statusIndex(), -1);
    EXPECT_EQ(session.ownStatus(), 0) << "the server knows no status -1";
    // Seven calls make six signals: 0, 2, 0, then two 1s from the three calls that keep Busy
    // shown, then -1. Listeners can therefore be told an index they already have.
    EXPECT_EQ(told, (std::vector<int>{0, 2, 0, 1, 1, -1}));
}

// Sessions are kept apart: each has its own server, records and fate.
TEST(SessionRegistry, SessionsAreFoundByIdAndLiveApart) {
    QTemporaryDir home;
    ClientSettings settings;
    HandClock clock;
    SessionRegistry registry(settings, clock, home.path() + "/");
    std::vector<int> added;
    std::vector<int> removed;
    QObject::connect(&registry, &SessionRegistry::sessionAdded, &registry,
                     [&](GameSession& session) { added.push_back(session.id()); });
    QObject::connect(&registry, &SessionRegistry::sessionRemoved, &registry,
                     [&](GameSession& session) { removed.push_back(session.id()); });
    // The reference must stay valid when more sessions are added, since first is used after second
    // has been created.
    GameSession& first = registry.add();
    GameSession& second = registry.add();
    EXPECT_NE(first.id(), second.id());
    EXPECT_EQ(registry.find(second.id()), &second);

    FakeServerPeer one;
    FakeServerPeer two;
    first.open(ProfileFor(one.port()), kPassword);
    second.open(ProfileFor(two.port()), kPassword);
    ASSERT_TRUE(WaitFor([&] { return one.Find(TO_GAME_LOGIN) && two.Find(TO_GAME_LOGIN); }));
    // The two servers act differently at the same time: one announces a player, the other says
    // farewell and hangs up. A mix-up between the sessions would show in the player counts or the
    // states.
    one.Send({{FROM_GAME_ADD_PLAYER, EncodeNum2(3) + EncodeStr1("alice") + " " + EncodeStr1("Alice")}});
    two.Send({{FROM_GAME_DISCONNECT_MESSAGE, "Bye."}});
    two.HangUp();
    ASSERT_TRUE(
        WaitFor([&] { return first.players().Count() == 1 && second.state() == SessionState::Ended; }));
    EXPECT_EQ(second.players().Count(), 0u);
    EXPECT_TRUE(first.hasGameConnection()) << "the other session's end is not this one's";

    EXPECT_TRUE(registry.remove(first.id()));
    EXPECT_FALSE(registry.remove(first.id()));
    EXPECT_EQ(registry.find(first.id()), nullptr);
    EXPECT_EQ(registry.count(), 1u);
    // Ids count up from 1 in the order of adding, and each addition is signalled once.
    EXPECT_EQ(added, (std::vector<int>{1, 2}));
    EXPECT_EQ(removed, std::vector<int>{1});
    // A new session never takes an id given before.
    EXPECT_EQ(registry.add().id(), 3);
}

} // namespace
