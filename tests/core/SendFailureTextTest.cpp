/*
 * Checks the words shown when a message could not be sent, one table row for each pair of result
 * and server tried. The text depends on three inputs: why sending failed, which server it was
 * meant for, and what the message is called.
 */
#include "core/SendFailureText.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using RowPrinting::PrintTo;

struct FailureCase {
    const char* name;
    SendResult result;
    TargetServer server;
    const char* text;
};

class SendFailureWords : public testing::TestWithParam<FailureCase> {};

// A box must say which connection failed: the list server's login once warned of the game server.
TEST_P(SendFailureWords, NameTheConnection) {
    const FailureCase& c = GetParam();
    // The third argument is put into the sentence as it stands, so "login" gives "This login holds
    // a line break". Results that do not need it, such as NotConnected, leave it out.
    EXPECT_EQ(SendFailureText(c.result, c.server, QStringLiteral("login")).toStdString(), c.text);
}

// Queued is not a failure, so its text is empty and there is nothing to show. The suffix names
// given by the lambda must be unique and free of spaces, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    EveryServer, SendFailureWords,
    testing::Values(
        FailureCase{"ListNotConnected", SendResult::NotConnected, TargetServer::List,
                    "The list server is not connected."},
        FailureCase{"GameNotConnected", SendResult::NotConnected, TargetServer::Game,
                    "The game server is not connected."},
        FailureCase{"NpcNotConnected", SendResult::NotConnected, TargetServer::Npc, "The NPC server is not connected."},
        FailureCase{"ListLineBreak", SendResult::LineBreakInPayload, TargetServer::List,
                    "This login holds a line break, which the list server would read as the start of another "
                    "message; nothing was sent."},
        FailureCase{"NpcLineBreak", SendResult::LineBreakInPayload, TargetServer::Npc,
                    "This login holds a line break, which the NPC server would read as the start of another "
                    "message; nothing was sent."},
        FailureCase{"Queued", SendResult::Queued, TargetServer::Game, ""}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

} // namespace
