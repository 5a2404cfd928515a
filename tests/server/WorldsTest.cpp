/*
 * Starts one sandbox with two game servers for the whole suite and checks that the two stay apart.
 * One test reads the server list, follows its ports to both worlds with a single staff account and
 * compares the players each world announces. The other logs in to each world, then drops and kicks
 * staff by world number and watches which connections close. Both tests share the running servers,
 * and each opens connections of its own.
 */
#include "SandboxFixture.h"
#include "protocol/FromGameIds.h"
#include "protocol/FromListIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToListIds.h"
#include "protocol/WireCodec.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

using namespace std::chrono_literals;

// Two game servers in one sandbox, as the client's several sessions meet them.
class WorldsTest : public SandboxTest {
protected:
    static void SetUpTestSuite() {
        SandboxSettings settings;
        settings.worlds = 2;
        settings.bots = 2;
        settings.botIntervalMilliseconds = 60'000;
        StartSandbox(settings);
    }

    // Searches the raw payload, so no field has to be decoded, but a text that is part of a longer
    // word matches too.
    static bool Mentions(const std::vector<ReceivedMessage>& messages, const std::string& text) {
        return std::any_of(messages.begin(), messages.end(), [&](const ReceivedMessage& message) {
            return message.payload.find(text) != std::string::npos;
        });
    }
};

TEST_F(WorldsTest, TheListLeadsToEachWorldAndOneStaffAccountLogsInToBoth) {
    SandboxClient list(sandbox().listPort());
    list.Send(TO_LIST_LOGIN, EncodeStr1(sandbox().staffAccount()) + EncodeStr1(sandbox().staffPassword()));
    const auto answer = list.WaitFor(FROM_LIST_SERVER_LIST);
    ASSERT_TRUE(answer);
    const auto records = DecodeServerList(answer->payload);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_NE(sandbox().gamePort(1), sandbox().gamePort(2));
    // The number is the world whose port the record must carry. The first and third entries lead
    // to the same server, so three records cover two ports.
    const std::pair<const char*, int> expected[] = {
        {"P Quarv Sandbox", 1}, {"Quarv Classic", 2}, {"U Quarv Underground", 1}};
    for (std::size_t k = 0; k < records.size(); ++k) {
        ASSERT_EQ(records[k].size(), 8u);
        EXPECT_EQ(records[k][0], expected[k].first);
        EXPECT_EQ(records[k][7], std::to_string(sandbox().gamePort(expected[k].second))) << records[k][0];
    }
    EXPECT_TRUE(std::filesystem::is_directory(sandbox().dataDir() / "world2")) << "a world file of its own";

    SandboxClient first(sandbox().gamePort(1));
    SandboxClient second(sandbox().gamePort(2));
    for (SandboxClient* client : {&first, &second})
        client->SendLogin(TO_GAME_LOGIN, "QSERV023", sandbox().staffAccount(), sandbox().staffPassword());
    const auto firstWelcome = first.WaitFor(FROM_GAME_LOG_LINE);
    const auto secondWelcome = second.WaitFor(FROM_GAME_LOG_LINE);
    ASSERT_TRUE(firstWelcome && secondWelcome);
    EXPECT_EQ(firstWelcome->payload, "Server: welcome to the Quarv sandbox, super");
    EXPECT_EQ(secondWelcome->payload, "Server: welcome to Quarv Classic, super");

    // Each world has players of its own.
    std::vector<ReceivedMessage> firstPlayers(first.messages.begin(), first.messages.end());
    std::vector<ReceivedMessage> secondPlayers(second.messages.begin(), second.messages.end());
    // Only arrivals are kept: a name in a log line or a chat message would not show whose player
    // it is.
    std::erase_if(firstPlayers, [](const ReceivedMessage& m) { return m.id != FROM_GAME_ADD_PLAYER; });
    std::erase_if(secondPlayers, [](const ReceivedMessage& m) { return m.id != FROM_GAME_ADD_PLAYER; });
    EXPECT_TRUE(Mentions(firstPlayers, "Kiri"));
    EXPECT_FALSE(Mentions(firstPlayers, "Arden"));
    EXPECT_TRUE(Mentions(secondPlayers, "Arden"));
    EXPECT_FALSE(Mentions(secondPlayers, "Kiri"));
}

TEST_F(WorldsTest, ADropOrAKickReachesOneWorldAlone) {
    const auto first = LoggedInGameClient(1);
    auto second = LoggedInGameClient(2);
    const auto secondNpc = LoggedInNpcClient(2);

    sandbox().DropStaffConnectionsOf(3);
    // The absence of a drop gives no signal to wait for, so the check allows a short real time for
    // a close that must not come.
    EXPECT_FALSE(second->WaitClosed(300ms)) << "there is no world 3";

    sandbox().DropStaffConnectionsOf(2);
    EXPECT_TRUE(second->WaitClosed());
    EXPECT_TRUE(secondNpc->WaitClosed());
    // A wait of 0 ms looks only at what has already come. The connection has closed by now, so
    // nothing can arrive later.
    EXPECT_FALSE(second->WaitFor(FROM_GAME_DISCONNECT_MESSAGE, 0ms)) << "a drop says nothing";
    EXPECT_FALSE(first->WaitClosed(300ms));

    // The drop closed the earlier client, so the kick needs a fresh login to world 2.
    second = LoggedInGameClient(2);
    sandbox().KickStaffOf(2);
    const auto kicked = second->WaitFor(FROM_GAME_DISCONNECT_MESSAGE);
    ASSERT_TRUE(kicked);
    EXPECT_EQ(kicked->payload, "You have been kicked from Quarv Classic.");
    EXPECT_TRUE(second->WaitClosed());
    EXPECT_FALSE(first->WaitClosed(300ms));
    EXPECT_FALSE(first->WaitFor(FROM_GAME_DISCONNECT_MESSAGE, 0ms));

    sandbox().KickStaffOf(1);
    EXPECT_TRUE(first->WaitFor(FROM_GAME_DISCONNECT_MESSAGE));
    EXPECT_TRUE(first->WaitClosed());
}

} // namespace
