/*
 * Keeps the one sandbox of the running suite in a static pointer, logs clients in to it and
 * decodes the server list. StartSandbox must have run before a login helper is used, since
 * sandbox() dereferences that pointer.
 */
#include "SandboxFixture.h"

#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"

#include <chrono>

std::unique_ptr<SandboxProcess> SandboxTest::s_sandbox;

void SandboxTest::StartSandbox(SandboxSettings settings) {
    s_sandbox = std::make_unique<SandboxProcess>(std::move(settings));
}

void SandboxTest::TearDownTestSuite() { s_sandbox.reset(); }

std::unique_ptr<SandboxClient> SandboxTest::LoggedInGameClient(int world) {
    auto client = std::make_unique<SandboxClient>(sandbox().gamePort(world));
    client->SendLogin(TO_GAME_LOGIN, "QSERV023", sandbox().staffAccount(), sandbox().staffPassword());
    // A failed wait is recorded but does not end the function, so the caller gets a client even
    // when the login failed.
    EXPECT_TRUE(client->WaitFor(FROM_GAME_STATUS_LIST).has_value());
    // The welcome line comes after the player list.
    EXPECT_TRUE(client->WaitFor(FROM_GAME_LOG_LINE).has_value());
    return client;
}

std::unique_ptr<SandboxClient> SandboxTest::LoggedInNpcClient(int world) {
    auto client = std::make_unique<SandboxClient>(sandbox().npcPort(world), true);
    client->SendLogin(TO_NPC_LOGIN, "NCL11012", sandbox().staffAccount(), sandbox().staffPassword());
    EXPECT_TRUE(client->WaitFor(FROM_GAME_LOG_LINE).has_value());
    return client;
}

// The payload is a record count, then for each record a field count and its texts, each with its
// length in front. One record with "ab" and "c" has its field count at 1, lengths at 2 and 5, and
// ends at 7. A payload that is cut short ends the loops early and yields fewer or shorter records.
std::vector<std::vector<std::string>> DecodeServerList(const std::string& payload) {
    std::vector<std::vector<std::string>> records;
    std::size_t position = 1;
    for (int record = 0; record < DecodeNum1(payload, 0) && position < payload.size(); ++record) {
        const int fields = DecodeNum1(payload, position++);
        std::vector<std::string> values;
        for (int field = 0; field < fields && position < payload.size(); ++field) {
            const auto length = static_cast<std::size_t>(DecodeNum1(payload, position));
            values.push_back(payload.substr(position + 1, length));
            position += 1 + length;
        }
        records.push_back(values);
    }
    return records;
}
