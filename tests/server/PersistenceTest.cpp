/*
 * Changes a sandbox's world, restarts the sandbox and checks through new logins and the files on
 * disk that the changes are still there. Each test owns its SandboxProcess instead of using the
 * shared fixture, because it restarts it. Every change must be known to have reached the server
 * before the restart, which is why the first half waits for answers.
 */
#include "Bytes.h"
#include "SandboxClient.h"
#include "support/SandboxProcess.h"

#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Returns as soon as the status list arrives, so later login messages such as the player list may
// still come in on the returned client.
std::unique_ptr<SandboxClient> GameLogin(const SandboxProcess& sandbox) {
    auto client = std::make_unique<SandboxClient>(sandbox.gamePort());
    client->SendLogin(TO_GAME_LOGIN, "QSERV023", sandbox.staffAccount(), sandbox.staffPassword());
    EXPECT_TRUE(client->WaitFor(FROM_GAME_STATUS_LIST));
    return client;
}

std::unique_ptr<SandboxClient> NpcLogin(const SandboxProcess& sandbox) {
    auto client = std::make_unique<SandboxClient>(sandbox.npcPort(), true);
    client->SendLogin(TO_NPC_LOGIN, "NCL11012", sandbox.staffAccount(), sandbox.staffPassword());
    // WaitFor leaves messages with other ids in the queue, so NPCs announced before this line can
    // still be taken by the caller.
    EXPECT_TRUE(client->WaitFor(FROM_GAME_LOG_LINE));
    return client;
}

TEST(PersistenceTest, TheWorldSurvivesARestart) {
    SandboxProcess sandbox;
    {
        auto game = GameLogin(sandbox);
        game->Send(TO_GAME_ADD_ACCOUNT, Cat(EncodeStr1("Keeper"), EncodeStr1("kept-pw"), EncodeStr1("k@x"), " ", " ",
                                            EncodeNum1(1), EncodeStr1("all"), EncodeStr1("")));
        game->Send(TO_GAME_SET_COMMENTS, EncodeStr1("Keeper") + ToCommaList({"remember me"}));
        game->Send(TO_GAME_SET_SERVER_FLAGS, EncodeNum2(1) + EncodeStr1("kept=1"));
        // The upload below names only kept.txt. The folder comes from this request, so the two
        // must keep their order for the file to land in uploads/.
        game->Send(TO_GAME_GET_FILE_LIST, "uploads/");
        game->SendRaw(TO_GAME_UPLOAD_FILE, EncodeStr1("kept.txt"), "kept bytes");
        ASSERT_TRUE(game->WaitFor(FROM_GAME_FILE_BROWSER_MESSAGE));
        auto npc = NpcLogin(sandbox);
        npc->Send(TO_NPC_ADD_NPC, ToCommaList({"Statue", "4242", "OBJECT", "super", "a.nw", "1", "2"}));
        // The login's own NPCs came first; the restart waits for the new one's.
        auto added = npc->WaitFor(FROM_NPC_SET_NPC);
        while (added && DecodeNum3(added->payload, 0) != 4242)
            added = npc->WaitFor(FROM_NPC_SET_NPC);
        ASSERT_TRUE(added) << "the new NPC was announced before the restart";
    }
    // Both clients were destroyed at the end of the block above, so neither connection is open
    // across the restart.
    sandbox.Restart();

    SandboxClient keeper(sandbox.gamePort());
    keeper.SendLogin(TO_GAME_LOGIN, "QSERV023", "Keeper", "kept-pw");
    EXPECT_TRUE(keeper.WaitFor(FROM_GAME_STATUS_LIST)) << "the new account and its password were kept";

    auto game = GameLogin(sandbox);
    game->Send(TO_GAME_GET_COMMENTS, "Keeper");
    const auto comments = game->WaitFor(FROM_GAME_COMMENTS);
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->payload, EncodeStr1("Keeper") + ToCommaList({"remember me"}));
    game->Send(TO_GAME_GET_SERVER_FLAGS, "");
    const auto flags = game->WaitFor(FROM_GAME_SERVER_FLAGS);
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags->payload, EncodeNum2(1) + EncodeStr1("kept=1"));
    std::ifstream kept(sandbox.filesDir() / "uploads/kept.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept bytes");

    auto npc = std::make_unique<SandboxClient>(sandbox.npcPort(), true);
    npc->SendLogin(TO_NPC_LOGIN, "NCL11012", sandbox.staffAccount(), sandbox.staffPassword());
    // The login's password check can take a while on a busy machine; the NPCs then come together.
    auto set = npc->WaitFor(FROM_NPC_SET_NPC);
    bool statue = false;
    // The first wait above allows the default five seconds, and each later one 500 milliseconds.
    // The loop ends at the first gap of that length, whether or not the statue was seen.
    for (; set; set = npc->WaitFor(FROM_NPC_SET_NPC, std::chrono::milliseconds(500)))
        statue = statue || DecodeNum3(set->payload, 0) == 4242;
    EXPECT_TRUE(statue);
}

TEST(PersistenceTest, AMadeUpStaffPasswordIsKeptOwnerOnlyAndNeverInTheClear) {
    SandboxSettings settings;
    settings.giveStaffPassword = false;
    SandboxProcess sandbox(settings);
    ASSERT_GE(sandbox.staffPassword().size(), 12u);
    struct stat status {};
    ASSERT_EQ(::stat((sandbox.dataDir() / "staff-password.txt").c_str(), &status), 0);
    // The password file must have exactly mode 0600, while the check on the database below only
    // demands that group and others have no rights.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((sandbox.dataDir() / "world.sqlite").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 077, 0u);

    sandbox.Restart();
    // The login's own expectation is the check here: the made-up password must still work after
    // the restart. The returned client is dropped at once.
    GameLogin(sandbox);
    std::ifstream world(sandbox.dataDir() / "world.sqlite", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(world), {});
    EXPECT_EQ(bytes.find(sandbox.staffPassword()), std::string::npos);
    // Finding the hash marker shows that the search above ran over a file that really holds a
    // stored password hash.
    EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
}

}  // namespace
