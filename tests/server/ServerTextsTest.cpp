/*
 * Checks against a running sandbox that flags, options and folder configuration come back byte for
 * byte when the client that set them asks for them.
 */
#include "SandboxFixture.h"

#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"

namespace {

class ServerTextsTest : public SandboxTest {};

TEST_F(ServerTextsTest, FlagsTravelAsCountedStrings) {
    auto client = LoggedInGameClient();
    // The count has to match the loop below, 3 for three flags. They are out of order and two
    // differ only in case, so a reply that sorted or merged them would fail.
    std::string flags = EncodeNum2(3);
    for (const char* flag : {"b=2", "a=1", "A=1"})
        flags += EncodeStr1(flag);
    client->Send(TO_GAME_SET_SERVER_FLAGS, flags);
    client->Send(TO_GAME_GET_SERVER_FLAGS, "");
    const auto reply = client->WaitFor(FROM_GAME_SERVER_FLAGS);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->payload, flags);
}

TEST_F(ServerTextsTest, OptionsAndFolderConfigurationRoundTrip) {
    auto client = LoggedInGameClient();
    const struct {
        int set;
        int get;
        int reply;
    } texts[] = {
        {TO_GAME_SET_SERVER_OPTIONS, TO_GAME_GET_SERVER_OPTIONS, FROM_GAME_SERVER_OPTIONS},
        {TO_GAME_SET_FOLDER_CONFIG, TO_GAME_GET_FOLDER_CONFIG, FROM_GAME_FOLDER_CONFIG},
    };
    // A comma inside an entry, an empty entry and quotes are where a comma list could split or
    // lose text.
    const std::string list = ToCommaList({"name=Test, with comma", "", "x=\"quoted\""});
    for (const auto& text : texts) {
        SCOPED_TRACE(text.set);
        client->Send(text.set, list);
        client->Send(text.get, "");
        const auto reply = client->WaitFor(text.reply);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->payload, list);
    }
}

}  // namespace
