/*
 * Exercises the requests that game clients make about one another: messages, attributes, warps,
 * locations and disconnects. Two clients log in, one acts and the test looks at what the other, or
 * the sender itself, receives. Both use the same staff account, so they are told apart by the id
 * the server gave the second, which the fixture learns from the first client's messages. A second
 * fixture runs a sandbox with bots and checks that they act and answer.
 */
#include "Bytes.h"
#include "SandboxFixture.h"

#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

// The id in the last ADD_PLAYER that names this account.
std::optional<std::string> LastPlayerIdOf(SandboxClient& client, const std::string& account) {
    std::optional<std::string> id;
    // Collect runs for the whole 200 milliseconds and removes these messages from the store. A
    // later match replaces an earlier one, so the newest arrival wins; without a match the result
    // is empty.
    for (const auto& added : client.Collect(FROM_GAME_ADD_PLAYER, 200ms)) {
        // The payload starts with a two-character id, then the account with its length character.
        // Comparing the length too keeps a longer account with the same beginning from matching.
        if (added.payload.substr(2, 1 + account.size()) == EncodeStr1(account))
            id = added.payload.substr(0, 2);
    }
    return id;
}

class PlayerRequestsTest : public SandboxTest {
protected:
    void SetUp() override {
        // The order of the logins matters: the first client must already be connected to be told
        // of the second, and with one shared account the last arrival is the second client.
        m_first = LoggedInGameClient();
        m_second = LoggedInGameClient();
        // The first client sees the second arrive; that gives the second's id.
        const auto id = LastPlayerIdOf(*m_first, sandbox().staffAccount());
        ASSERT_TRUE(id);
        m_secondId = *id;
        // Clearing comes after the id was read, and leaves no arrival messages for a test to
        // mistake for its own.
        m_first->messages.clear();
        m_second->messages.clear();
    }
    SandboxClient& first() { return *m_first; }
    SandboxClient& second() { return *m_second; }
    const std::string& secondId() const { return m_secondId; }

private:
    std::unique_ptr<SandboxClient> m_first;
    std::unique_ptr<SandboxClient> m_second;
    std::string m_secondId;
};

TEST_F(PlayerRequestsTest, ToallLinesReachEveryoneButTheSender) {
    second().Send(TO_GAME_TOALL_MESSAGE, EncodeStr1("hello everybody"));
    const auto line = first().WaitFor(FROM_GAME_TOALL_MESSAGE);
    ASSERT_TRUE(line);
    // The server puts the sender's id ahead of the text, which is otherwise passed on unchanged.
    EXPECT_EQ(line->payload, secondId() + EncodeStr1("hello everybody"));
    EXPECT_FALSE(second().WaitFor(FROM_GAME_TOALL_MESSAGE, 200ms));
}

TEST_F(PlayerRequestsTest, ClientsIgnoringMassMessagesGetNoToallLines) {
    // A request with an answer behind the switch: the answer means the switch is in place.
    second().Send(TO_GAME_SET_OWN_ATTRIBUTES, "A!");
    second().Send(TO_GAME_GET_PLAYER_LOCATION, secondId() + "location");
    ASSERT_TRUE(second().WaitFor(FROM_GAME_PLAYER_LOCATION));
    first().Send(TO_GAME_TOALL_MESSAGE, EncodeStr1("can anybody hear me"));
    EXPECT_FALSE(second().WaitFor(FROM_GAME_TOALL_MESSAGE, 300ms));
    second().Send(TO_GAME_SET_OWN_ATTRIBUTES, "A ");
    second().Send(TO_GAME_GET_PLAYER_LOCATION, secondId() + "location");
    ASSERT_TRUE(second().WaitFor(FROM_GAME_PLAYER_LOCATION));
    // This second line shows that the silence before came from the switch and not from a broken
    // delivery.
    first().Send(TO_GAME_TOALL_MESSAGE, EncodeStr1("and now?"));
    EXPECT_TRUE(second().WaitFor(FROM_GAME_TOALL_MESSAGE));
}

TEST_F(PlayerRequestsTest, PrivateMessagesArriveBehindATitle) {
    // The request starts with the number of recipients, then their ids one after another, then the
    // text.
    first().Send(TO_GAME_PRIVATE_MESSAGE, EncodeNum2(1) + secondId() + ToCommaList({"line one", "line two"}));
    const auto message = second().WaitFor(FROM_GAME_PRIVATE_MESSAGE);
    ASSERT_TRUE(message);
    // The first two characters are the sender's id.
    const std::string text = message->payload.substr(2);
    ASSERT_EQ(text.front(), '"');
    // The title ends at the first quote followed by a comma, and the lines begin two characters
    // later. In "T",rest the quote is found at 2 and the rest starts at 4.
    const std::size_t end = text.find("\",");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(FromCommaList(text.substr(end + 2)), (std::vector<std::string>{"line one", "line two"}));
}

TEST_F(PlayerRequestsTest, ChatLinesAndAdminMessagesReachTheLogs) {
    first().Send(TO_GAME_CHAT_LINE, "  anyone there?  ");
    const auto chat = second().WaitFor(FROM_GAME_LOG_LINE);
    ASSERT_TRUE(chat);
    // The blanks around the chat text are gone, and the account is put before it.
    EXPECT_EQ(chat->payload, sandbox().staffAccount() + ": anyone there?");

    first().Send(TO_GAME_ADMIN_MESSAGE_ALL, "server restart soon");
    const auto toAll = second().WaitFor(FROM_GAME_ADMIN_MESSAGE);
    ASSERT_TRUE(toAll);
    EXPECT_EQ(SectionToLineFeeds(toAll->payload), "Admin super:\nserver restart soon");

    first().Send(TO_GAME_ADMIN_MESSAGE, secondId() + "just for you");
    const auto single = second().WaitFor(FROM_GAME_ADMIN_MESSAGE);
    ASSERT_TRUE(single);
    EXPECT_THAT(single->payload, HasSubstr("just for you"));
}

TEST_F(PlayerRequestsTest, OwnAttributesAndWarpsAreAnnounced) {
    second().Send(TO_GAME_SET_OWN_ATTRIBUTES, Cat("A! ", EncodeStr1("Night Owl"), "U", EncodeNum1(1)));
    const auto own = first().WaitFor(FROM_GAME_SET_PLAYER_ATTRIBUTES);
    ASSERT_TRUE(own);
    // The nickname and the status are passed on under the same marks, a blank and U. The mass
    // message switch, sent as A, is left out.
    EXPECT_EQ(own->payload, Cat(secondId(), " ", EncodeStr1("Night Owl"), "U", EncodeNum1(1)));

    first().Send(TO_GAME_WARP_PLAYER, secondId() + EncodeNum1(21) + EncodeNum1(60) + "worldu-16.nw");
    // The first client's announcement of the nickname was already taken above, so this wait gets
    // the warp. The two positions come back under the marks / and 0, the level under 4.
    const auto warp = first().WaitFor(FROM_GAME_SET_PLAYER_ATTRIBUTES);
    ASSERT_TRUE(warp);
    EXPECT_EQ(warp->payload,
              Cat(secondId(), "/", EncodeNum1(21), "0", EncodeNum1(60), "4", EncodeStr1("worldu-16.nw")));
}

TEST_F(PlayerRequestsTest, NicknamesCannotPoseAsTheNpcServer) {
    second().Send(TO_GAME_SET_OWN_ATTRIBUTES, Cat(" ", EncodeStr1("Fake (Server)")));
    // A refused nickname shows in the missing announcement to the other client.
    EXPECT_FALSE(first().WaitFor(FROM_GAME_SET_PLAYER_ATTRIBUTES, 300ms));
}

TEST_F(PlayerRequestsTest, DisconnectingAStaffClientTellsItWhy) {
    first().Send(TO_GAME_DISCONNECT_PLAYER, secondId());
    // The reason has to arrive before the connection closes. WaitFor looks in the store before it
    // looks at the connection, so the reason is found even when both come in one read.
    const auto reason = second().WaitFor(FROM_GAME_DISCONNECT_MESSAGE);
    ASSERT_TRUE(reason);
    EXPECT_THAT(reason->payload, HasSubstr("disconnected by super"));
    EXPECT_TRUE(second().WaitClosed());
    const auto removed = first().WaitFor(FROM_GAME_REMOVE_PLAYER);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->payload, secondId());
}

TEST_F(PlayerRequestsTest, LocationsOfOrdinaryPlayersNeverLookLikeAServer) {
    first().Send(TO_GAME_GET_PLAYER_LOCATION, secondId() + "location");
    const auto location = first().WaitFor(FROM_GAME_PLAYER_LOCATION);
    ASSERT_TRUE(location);
    // Behind the two-character id there is a single entry.
    EXPECT_EQ(FromCommaList(location->payload.substr(2)).size(), 1u);
}

class BotTest : public SandboxTest {
protected:
    // This replaces the suite setup of the base class, so the bots run for this fixture's sandbox
    // and not for the player tests above. The short interval makes them act within the waits
    // below.
    static void SetUpTestSuite() {
        SandboxSettings settings;
        settings.bots = 3;
        settings.botIntervalMilliseconds = 20;
        StartSandbox(settings);
    }
};

TEST_F(BotTest, BotsArriveActAndAnswerPrivateMessages) {
    auto client = LoggedInGameClient();
    std::vector<ReceivedMessage> arrivals = client->Collect(FROM_GAME_ADD_PLAYER, 100ms);
    ASSERT_GE(arrivals.size(), 1u);
    std::string botIds;
    for (const auto& arrival : arrivals) {
        // Two characters of id and one of length come before the account, so the account name
        // starts at 3. The ids are gathered in one text, two characters each, which is why the
        // number of recipients is its size divided by two.
        if (arrival.payload.substr(3, 3) == "bot")
            botIds += arrival.payload.substr(0, 2);
    }
    ASSERT_FALSE(botIds.empty());
    EXPECT_TRUE(client->WaitFor(FROM_GAME_SET_PLAYER_ATTRIBUTES));
    EXPECT_TRUE(client->WaitFor(FROM_GAME_TOALL_MESSAGE));
    client->messages.clear();

    // Bots come and go quickly here, so ask every bot seen and take the first answer;
    // the others keep sending messages of their own, hence the deadline.
    const auto recipientCount = static_cast<std::int64_t>(botIds.size() / 2);
    client->Send(TO_GAME_PRIVATE_MESSAGE, EncodeNum2(recipientCount) + botIds + ToCommaList({"are you there?"}));
    // Steps in pairs, because a plain search could match across two neighbours: ab and cd together
    // also contain bc.
    const auto fromAskedBot = [&](std::string_view id) {
        for (std::size_t i = 0; i < botIds.size(); i += 2) {
            if (std::string_view(botIds).substr(i, 2) == id)
                return true;
        }
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        const auto message = client->WaitFor(FROM_GAME_PRIVATE_MESSAGE, 1s);
        // A wait that ran out gives an empty message, so it is tested first. Messages from bots
        // that were not asked, or without the expected word, are dropped and the loop goes on.
        answered = message && fromAskedBot(std::string_view(message->payload).substr(0, 2)) &&
                   message->payload.find("Thanks") != std::string::npos;
    }
    EXPECT_TRUE(answered);
}

}  // namespace
