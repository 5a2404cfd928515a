/*
 * Logs headless clients in to the list, game and NPC servers of one sandbox and checks what each
 * answers to good and bad logins. The sandbox is shared by the whole suite, so an account added by
 * one test is still there for the tests that run after it. Refusal tests follow one pattern: wait
 * for the error message, wait for the close, then look for messages that must not have come.
 */
#include "SandboxFixture.h"

#include "protocol/FromGameIds.h"
#include "protocol/FromListIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToListIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"

#include <gmock/gmock.h>

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// One row of a login table. The name only labels failures through SCOPED_TRACE, and the list
// server rows leave the version empty because their login message carries none.
struct Credentials {
    const char* name;
    std::string version;
    std::string account;
    std::string password;
};

class LoginTest : public SandboxTest {};

TEST_F(LoginTest, ListServerSendsTheServersThenCloses) {
    SandboxClient client(sandbox().listPort());
    client.Send(TO_LIST_SET_CLIENT_KIND, "zc");
    client.Send(TO_LIST_LOGIN, EncodeStr1(sandbox().staffAccount()) + EncodeStr1(sandbox().staffPassword()));
    const auto list = client.WaitFor(FROM_LIST_SERVER_LIST);
    ASSERT_TRUE(list);
    const auto records = DecodeServerList(list->payload);
    ASSERT_EQ(records.size(), 3u);
    std::vector<std::string> names;
    for (const auto& record : records) {
        // This has to stop the test on a mismatch, since the checks below index up to field 7.
        ASSERT_EQ(record.size(), 8u);
        names.push_back(record[0]);
        EXPECT_EQ(record[6], "127.0.0.1");
        EXPECT_EQ(record[7], std::to_string(sandbox().gamePort()));
        EXPECT_GE(std::stoi(record[5]), 1) << "the (Server) pseudo player is always online";
    }
    EXPECT_THAT(names, Contains(HasSubstr("P ")));
    EXPECT_THAT(names, Contains(HasSubstr("U ")));
    EXPECT_TRUE(client.WaitFor(FROM_LIST_CLOSE));
    EXPECT_TRUE(client.WaitClosed());
}

TEST_F(LoginTest, ListServerRefusesBadLogins) {
    const Credentials cases[] = {
        {"wrong password", "", "super", "not-the-password"},
        {"unknown account", "", "nobody-here", "x"},
        {"account without a password", "", "Varnel", ""},
    };
    for (const auto& login : cases) {
        SCOPED_TRACE(login.name);
        SandboxClient client(sandbox().listPort());
        client.Send(TO_LIST_LOGIN, EncodeStr1(login.account) + EncodeStr1(login.password));
        const auto error = client.WaitFor(FROM_LIST_ERROR);
        ASSERT_TRUE(error);
        EXPECT_FALSE(error->payload.empty());
        // WaitFor has already taken the error out of the queue, so an empty queue means that no
        // server list or other message had arrived with it.
        EXPECT_TRUE(client.messages.empty());
        EXPECT_TRUE(client.WaitClosed());
    }
}

TEST_F(LoginTest, GameServerRefusesBadVersionsAndLogins) {
    // Each row spoils one thing: the first two have the right account and password and fail on the
    // version, the last two have the accepted version and fail on the login.
    const Credentials cases[] = {
        {"older version", "QSERV022", sandbox().staffAccount(), sandbox().staffPassword()},
        {"no version", "", sandbox().staffAccount(), sandbox().staffPassword()},
        {"wrong password", "QSERV023", sandbox().staffAccount(), "guess"},
        {"unknown account", "QSERV023", "ghost", "guess"},
    };
    for (const auto& login : cases) {
        SCOPED_TRACE(login.name);
        SandboxClient client(sandbox().gamePort());
        client.SendLogin(TO_GAME_LOGIN, login.version, login.account, login.password);
        const auto message = client.WaitFor(FROM_GAME_DISCONNECT_MESSAGE);
        ASSERT_TRUE(message);
        EXPECT_FALSE(message->payload.empty());
        EXPECT_TRUE(client.WaitClosed());
        // With a zero timeout WaitFor still searches the queue once before it gives up. After
        // WaitClosed nothing more can arrive, so this covers everything the server sent.
        EXPECT_FALSE(client.WaitFor(FROM_GAME_ADD_PLAYER, std::chrono::milliseconds(0)));
    }
}

TEST_F(LoginTest, GameServerRefusesAnyRequestBeforeTheLogin) {
    SandboxClient client(sandbox().gamePort());
    client.Send(TO_GAME_GET_ACCOUNT, "super");
    EXPECT_TRUE(client.WaitFor(FROM_GAME_DISCONNECT_MESSAGE));
    EXPECT_FALSE(client.WaitFor(FROM_GAME_ACCOUNT, std::chrono::milliseconds(0)));
    EXPECT_TRUE(client.WaitClosed());
}

TEST_F(LoginTest, GameServerRefusesAccountsThatAreNotStaff) {
    auto staff = LoggedInGameClient();
    staff->Send(TO_GAME_ADD_ACCOUNT, EncodeStr1("plainplayer") + EncodeStr1("secret-1") + EncodeStr1("p@x") + " " +
                                         " " + EncodeNum1(0) + EncodeStr1("all") + EncodeStr1(""));
    // LoggedInGameClient took the welcome line, so this waits for a further log line before the
    // new account is used below.
    ASSERT_TRUE(staff->WaitFor(FROM_GAME_LOG_LINE));

    SandboxClient list(sandbox().listPort());
    list.Send(TO_LIST_LOGIN, EncodeStr1("plainplayer") + EncodeStr1("secret-1"));
    EXPECT_TRUE(list.WaitFor(FROM_LIST_SERVER_LIST)) << "players may see the server list";

    // The list server has just accepted the same account and password, so a refusal here cannot
    // come from a wrong password.
    SandboxClient game(sandbox().gamePort());
    game.SendLogin(TO_GAME_LOGIN, "QSERV023", "plainplayer", "secret-1");
    const auto message = game.WaitFor(FROM_GAME_DISCONNECT_MESSAGE);
    ASSERT_TRUE(message);
    EXPECT_THAT(message->payload, HasSubstr("staff"));
}

TEST_F(LoginTest, GameLoginSendsStatusNamesPlayersAndTheNpcServerLocation) {
    SandboxClient client(sandbox().gamePort());
    client.SendLogin(TO_GAME_LOGIN, "QSERV023", sandbox().staffAccount(), sandbox().staffPassword());
    const auto status = client.WaitFor(FROM_GAME_STATUS_LIST);
    ASSERT_TRUE(status);
    EXPECT_THAT(status->payload, HasSubstr("Online,Away,DND"));

    std::optional<ReceivedMessage> server;
    // Each turn takes one player out of the queue. If the wanted one never comes, the loop ends
    // when a wait times out, and server stays empty for the check below.
    while (auto player = client.WaitFor(FROM_GAME_ADD_PLAYER)) {
        if (player->payload.find("(Server)") != std::string::npos) {
            server = player;
            break;
        }
    }
    ASSERT_TRUE(server) << "the (Server) pseudo player is in the list";
    // The first two characters of the player message are the player's id. The request sends them
    // back as they are, and the answer starts with the same two before its comma list of host and
    // port.
    const std::string id = server->payload.substr(0, 2);
    client.Send(TO_GAME_GET_PLAYER_LOCATION, id + "location");
    const auto location = client.WaitFor(FROM_GAME_PLAYER_LOCATION);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->payload.substr(0, 2), id);
    EXPECT_EQ(FromCommaList(location->payload.substr(2)),
              (std::vector<std::string>{"127.0.0.1", std::to_string(sandbox().npcPort())}));
}

TEST_F(LoginTest, NpcServerSendsItsNpcsAndClassesAfterTheLogin) {
    SandboxClient client(sandbox().npcPort(), true);
    client.SendLogin(TO_NPC_LOGIN, "NCL11012", sandbox().staffAccount(), sandbox().staffPassword());
    const auto npc = client.WaitFor(FROM_NPC_SET_NPC);
    ASSERT_TRUE(npc);
    // The id fills the first three characters, which is why the properties are compared from
    // offset 3.
    EXPECT_EQ(DecodeNum3(npc->payload, 0), 1000);
    // Each property is one letter followed by a text with its length in front, and the comparison
    // is exact, so a changed order or an additional property fails the test.
    std::string properties = "R";
    properties += EncodeStr1("Guard");
    properties += "S";
    properties += EncodeStr1("POLICE");
    properties += "T";
    properties += EncodeStr1("onlinestartlocal.quarv");
    EXPECT_EQ(npc->payload.substr(3), properties);
    // Collect also returns matching messages that were queued while WaitFor looked for the NPC.
    // The exact list below relies on no other test of this suite adding a class to the shared
    // sandbox.
    const auto classes = client.Collect(FROM_NPC_ADD_CLASS, std::chrono::milliseconds(200));
    std::vector<std::string> names;
    for (const auto& message : classes)
        names.push_back(message.payload);
    EXPECT_EQ(names, (std::vector<std::string>{"guard", "shop"}));
}

TEST_F(LoginTest, SigusrOneDropsEveryStaffConnectionWithoutAWordAndServesOn) {
    const auto game = LoggedInGameClient();
    const auto npc = LoggedInNpcClient();
    sandbox().DropStaffConnections();
    EXPECT_TRUE(game->WaitClosed());
    EXPECT_TRUE(npc->WaitClosed());
    // Both connections are closed by now, so a look at the queues without waiting is enough to
    // show that no disconnect message was sent.
    EXPECT_FALSE(game->WaitFor(FROM_GAME_DISCONNECT_MESSAGE, std::chrono::milliseconds(0)));
    EXPECT_FALSE(npc->WaitFor(FROM_GAME_DISCONNECT_MESSAGE, std::chrono::milliseconds(0)));
    // The same account logs in again at once.
    const auto again = LoggedInGameClient();
    // WaitClosed returns false only when the time runs out, so a passing run spends the full 200
    // milliseconds here.
    EXPECT_FALSE(again->WaitClosed(std::chrono::milliseconds(200)));
}

TEST_F(LoginTest, NpcServerRefusesBadVersionsAndLogins) {
    const Credentials cases[] = {
        {"game version on the NPC server", "QSERV023", sandbox().staffAccount(), sandbox().staffPassword()},
        {"wrong password", "NCL11012", sandbox().staffAccount(), "guess"},
    };
    for (const auto& login : cases) {
        SCOPED_TRACE(login.name);
        SandboxClient client(sandbox().npcPort(), true);
        client.SendLogin(TO_NPC_LOGIN, login.version, login.account, login.password);
        // The NPC connection reports a refusal under the same id as the game connection, hence the
        // FROM_GAME name.
        EXPECT_TRUE(client.WaitFor(FROM_GAME_DISCONNECT_MESSAGE));
        EXPECT_TRUE(client.WaitClosed());
        EXPECT_FALSE(client.WaitFor(FROM_NPC_SET_NPC, std::chrono::milliseconds(0)));
    }
}

}  // namespace
