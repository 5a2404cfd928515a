/*
 * Checks the roster of players: arrivals, updates, departures, waiting messages and the look-ups
 * by id and account. The fixture joins a roster to a clock that the tests move by hand and to a
 * recorder that keeps notifications as strings, so one vector comparison shows which calls were
 * made and in what order. Several tests clear that record after their setup, so that only the
 * calls of the step under test are compared. The attribute lists passed in are raw byte strings,
 * partly built with the wire encoders.
 */
#include "core/PlayerRoster.h"

#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "protocol/WireCodec.h"
#include "support/PlayerTestSupport.h"

#include <gtest/gtest.h>

namespace {

class SteppedClock final : public Clock {
public:
    std::int64_t UtcMillisecondsNow() const override { return now; }
    // Public and mutable so that a test can move time between two calls and see which of them
    // stamps lastActivity.
    std::int64_t now = 5000;
};

class PlayerRosterTest : public testing::Test {
protected:
    ClientSettings settings;
    SteppedClock clock;
    RecordingEvents events;
    // Declared last because members are built in declaration order and the roster's constructor is
    // handed the other three; on destruction the roster also goes first.
    PlayerRoster players{settings, clock, events};
};

TEST_F(PlayerRosterTest, ArrivalAppendsBeforeApplyingAndAddsTheRowLast) {
    players.AddOrUpdatePlayer(300, "acc", std::string(" ") + EncodeStr1("Npc (Server)"));
    // The nickname triggers the refresh and, through its "(Server)", the location request; count
    // and add follow once the list is applied. The two bytes before "location" are the id in base
    // 128, each digit plus 32: 34 and 76 give 2 * 128 + 44 = 300.
    EXPECT_EQ(events.calls,
              (std::vector<std::string>{"refresh 300 1", "send 94 \"Llocation", "count", "add 300"}));
    const Player* player = players.FindPlayerById(300);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->account, "acc");
    EXPECT_EQ(player->lastActivity, 5000);
    EXPECT_EQ(players.Count(), 1u);
}

TEST_F(PlayerRosterTest, AnArrivalWhoseIdCannotBeWrittenBackIsDropped) {
    // An id is high * 128 + low, each digit sent plus 32. The bytes 0x20 0xC8 read as 168, which
    // can be written again as 33, 72, so that player is kept although the low digit was out of
    // range. The bytes 0xC0 0x20 read as 160 * 128 = 20480, above the 16383 that two digits of at
    // most 127 can hold.
    const struct {
        const char* name;
        std::string digits;
        bool kept;
    } rows[] = {
        {"the largest Num2", EncodeNum2(16383), true},
        {"a low digit above 127", std::string("\x20\xC8", 2), true},
        {"a high digit above 159", std::string("\xC0\x20", 2), false},
        {"both digits at their top", std::string("\xFF\xFF", 2), false},
        {"a digit below 32", std::string("\x1F\x20", 2), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        players.Clear();
        events.calls.clear();
        const int id = DecodeNum2(row.digits);
        players.AddOrUpdatePlayer(id, "acc", "");
        EXPECT_EQ(players.FindPlayerById(id) != nullptr, row.kept);
        EXPECT_EQ(players.Count(), row.kept ? 1u : 0u);
        // Every later request for this player would go to the id EncodeId writes.
        if (row.kept)
            EXPECT_EQ(DecodeNum2(players.FindPlayerById(id)->EncodeId()), id);
        else
            EXPECT_TRUE(events.calls.empty());
    }
}

TEST_F(PlayerRosterTest, KnownIdUpdatesTheRecordWithoutASecondOne) {
    players.AddOrUpdatePlayer(4, "old", "");
    Player* first = players.FindPlayerById(4);
    events.calls.clear();
    // '$' is 36, so attribute 4, the arrows; '(' is 40 and stands for 40 - 32 = 8.
    players.AddOrUpdatePlayer(4, "new", "$(");
    EXPECT_EQ(players.Count(), 1u);
    // The pointer was taken before the second call, so equality shows that the record was changed
    // in place and not replaced.
    EXPECT_EQ(players.FindPlayerById(4), first);
    EXPECT_EQ(first->account, "new");
    EXPECT_EQ(first->arrows, 8);
    // A known id gives a refresh but neither count nor add, since no record was added.
    EXPECT_EQ(events.calls, (std::vector<std::string>{"refresh 4 2"}));
}

TEST_F(PlayerRosterTest, MessagesForUnknownIdsChangeNothing) {
    players.AddOrUpdatePlayer(1, "a", "");
    events.calls.clear();
    players.ApplyPlayerAttributes(2, "$(");
    players.SetPlayerAccount(2, "x");
    players.RemovePlayer(2);
    EXPECT_EQ(players.Count(), 1u);
    EXPECT_EQ(players.FindPlayerById(2), nullptr);
    EXPECT_TRUE(events.calls.empty());
}

TEST_F(PlayerRosterTest, DepartureTellsTheListBeforeTheRecordGoes) {
    players.AddOrUpdatePlayer(1, "a", "");
    players.AddOrUpdatePlayer(2, "b", "");
    const Player* leaving = players.FindPlayerById(1);
    events.calls.clear();
    players.RemovePlayer(1);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"remove 1", "count"}));
    // The old pointer serves only as an address to look for, because the record behind it may no
    // longer exist.
    EXPECT_FALSE(players.Contains(leaving));
    EXPECT_EQ(players.FindPlayerById(1), nullptr);
    EXPECT_TRUE(players.Contains(players.FindPlayerById(2)));
}

TEST_F(PlayerRosterTest, RecordsStayInArrivalOrderAndAccountsMatchExactly) {
    for (int id : {9, 3, 7})
        players.AddOrUpdatePlayer(id, "acc" + std::to_string(id), "");
    players.SetPlayerAccount(7, "acc3");
    std::vector<int> order;
    for (const Player& player : players)
        order.push_back(player.id);
    EXPECT_EQ(order, (std::vector<int>{9, 3, 7}));
    // Ids 3 and 7 now share this account, and the earlier arrival is the one found.
    EXPECT_EQ(players.FindPlayerByAccount("acc3")->id, 3);
    EXPECT_EQ(players.FindPlayerByAccount("ACC3"), nullptr);
}

TEST_F(PlayerRosterTest, PendingMessagesJoinedByALineFeed) {
    players.AddOrUpdatePlayer(1, "a", "");
    Player& player = *players.FindPlayerById(1);
    events.calls.clear();
    clock.now = 6000;
    players.AddPendingMessage(player, "a");
    clock.now = 7000;
    players.AddPendingMessage(player, "b");
    EXPECT_EQ(player.pendingMessages, "a\nb");
    EXPECT_EQ(player.lastActivity, 7000);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"refresh 1 0", "refresh 1 0"}));

    clock.now = 8000;
    players.MarkMessagesRead(player);
    EXPECT_EQ(player.pendingMessages, "");
    EXPECT_EQ(player.lastActivity, 8000);
}

// The blink asks whether anybody's messages wait; the answer follows arrivals of
// messages, reading, departures and the end of the session.
TEST_F(PlayerRosterTest, WhetherMessagesWaitFollowsEveryWayTheyCanGo) {
    players.AddOrUpdatePlayer(1, "a", "");
    players.AddOrUpdatePlayer(2, "b", "");
    EXPECT_FALSE(players.AnyMessagesWaiting());
    players.AddPendingMessage(*players.FindPlayerById(1), "hi");
    players.AddPendingMessage(*players.FindPlayerById(2), "hi");
    players.MarkMessagesRead(*players.FindPlayerById(1));
    // Player 2 still has a message, so reading player 1's must not end the waiting.
    EXPECT_TRUE(players.AnyMessagesWaiting());
    players.RemovePlayer(2);
    EXPECT_FALSE(players.AnyMessagesWaiting()) << "a departed player's messages wait for nobody";
    players.AddPendingMessage(*players.FindPlayerById(1), "again");
    players.Clear();
    EXPECT_FALSE(players.AnyMessagesWaiting());
}

TEST_F(PlayerRosterTest, LocationsAskedOnlyForServerPlayers) {
    players.AddOrUpdatePlayer(1, "a", std::string(" ") + EncodeStr1("bob"));
    players.AddOrUpdatePlayer(130, "b", std::string(" ") + EncodeStr1("(Server) east"));
    EXPECT_FALSE(players.IsServerPlayer(1));
    EXPECT_TRUE(players.IsServerPlayer(130));
    EXPECT_FALSE(players.IsServerPlayer(55));
    // The arrival of player 130 already sent a location request, which would otherwise mix with
    // the one checked here.
    events.calls.clear();
    players.RequestServerPlayerLocations();
    // The bytes '!' and '"' are 33 and 34, thus 1 * 128 + 2 = 130.
    EXPECT_EQ(events.calls, (std::vector<std::string>{"send 94 !\"location"}));
}

TEST_F(PlayerRosterTest, ClearForgetsEveryRecord) {
    players.AddOrUpdatePlayer(1, "a", "");
    const Player* player = players.FindPlayerById(1);
    players.Clear();
    EXPECT_EQ(players.Count(), 0u);
    EXPECT_FALSE(players.Contains(player));
    players.AddOrUpdatePlayer(1, "a", "");
    EXPECT_EQ(players.Count(), 1u);
}

} // namespace
