/*
 * Keeps one sandbox process for a suite and hands out clients that are already past their login,
 * with the messages that mark its end taken off the queue.
 */
#include "SandboxFixture.h"

#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"

#include <chrono>

std::unique_ptr<SandboxProcess> SandboxTest::s_sandbox;

void SandboxTest::StartSandbox(SandboxSettings settings) {
    // The new process is up before the assignment destroys an earlier one.
    s_sandbox = std::make_unique<SandboxProcess>(std::move(settings));
}

void SandboxTest::TearDownTestSuite() { s_sandbox.reset(); }

std::unique_ptr<SandboxClient> SandboxTest::LoggedInGameClient() {
    auto client = std::make_unique<SandboxClient>(sandbox().gamePort());
    client->SendLogin(TO_GAME_LOGIN, "QSERV023", sandbox().staffAccount(), sandbox().staffPassword());
    // A failed EXPECT does not stop the helper: the client is still returned and the calling test
    // goes on.
    EXPECT_TRUE(client->WaitFor(FROM_GAME_STATUS_LIST).has_value());
    // The welcome line comes after the player list.
    EXPECT_TRUE(client->WaitFor(FROM_GAME_LOG_LINE).has_value());
    return client;
}

std::unique_ptr<SandboxClient> SandboxTest::LoggedInNpcClient() {
    auto client = std::make_unique<SandboxClient>(sandbox().npcPort(), true);
    client->SendLogin(TO_NPC_LOGIN, "NCL11012", sandbox().staffAccount(), sandbox().staffPassword());
    EXPECT_TRUE(client->WaitFor(FROM_GAME_LOG_LINE).has_value());
    return client;
}
