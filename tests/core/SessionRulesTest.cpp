/*
 * Tests the small rules behind a session: the history of the command line, the length of a log
 * line's head, the reading of NPC properties and the silence of a retired connection. The first
 * three are plain calls on tables of input. The last one sends framed messages over a loopback
 * socket and polls the client until a handler runs, so it depends on real delivery.
 */
#include "core/CommandLineHistory.h"
#include "core/GatedConnection.h"
#include "core/LogLineRule.h"
#include "core/ServerNpc.h"
#include "protocol/FramingTestSupport.h"
#include "protocol/LoopbackPeer.h"
#include "protocol/WireCodec.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Builds a well-formed entry: the code, then the value with the length prefix EncodeStr1 gives it.
std::string Property(char code, std::string_view value) {
    std::string entry(1, code);
    entry += EncodeStr1(value);
    return entry;
}

// Takes the length byte as it is, so that it can disagree with the value.
std::string RawEntry(char code, char lengthByte, std::string_view value) {
    std::string entry{code, lengthByte};
    entry += value;
    return entry;
}

// Entry 0 is the empty current line, so one filed line makes two entries. A line of spaces is
// filed but not sent, while an empty one is neither. Trimming also takes control characters, as
// the last row shows with 1 and 31.
TEST(CommandLineHistory, EnterFilesTheLineAndSendsItTrimmed) {
    struct Row {
        QString typed;
        std::optional<QString> sent;
        qsizetype entries;
    };
    const Row rows[] = {
        {"hello", QString("hello"), 2},
        {"  /who \t", QString("/who"), 2},
        {"  ", std::nullopt, 2},
        {"", std::nullopt, 1},
        {QString(QChar(1)) + "x" + QChar(31), QString("x"), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        CommandLineHistory history;
        EXPECT_EQ(history.Enter(row.typed), row.sent);
        EXPECT_EQ(history.entries().size(), row.entries);
        EXPECT_EQ(history.entries().front(), QString());
        EXPECT_EQ(history.historyIndex(), 0);
        if (row.entries == 2) {
            // The line is kept as typed, untrimmed.
            EXPECT_EQ(history.entries().at(1), row.typed);
        }
    }
}

// The empty entry 0 counts towards the hundred, which leaves room for 99 lines: 150 down to 52.
TEST(CommandLineHistory, KeepsTheNewestHundredEntries) {
    CommandLineHistory history;
    for (int i = 1; i <= 150; ++i)
        history.Enter(QString("line %1").arg(i));
    const QStringList& entries = history.entries();
    ASSERT_EQ(entries.size(), 100);
    EXPECT_EQ(entries.front(), QString());
    EXPECT_EQ(entries.at(1), "line 150");
    EXPECT_EQ(entries.back(), "line 52");
}

// Each move is given the text on show and stores it in the entry being left, so "second edited"
// replaces "second" and is there on the way back. No value means there is nowhere to go and the
// edit stays as it is.
TEST(CommandLineHistory, UpAndDownWalkTheHistoryAndKeepWhatWasTyped) {
    CommandLineHistory history;
    EXPECT_EQ(history.MoveOlder("typing"), std::nullopt) << "one entry: Up stays with the edit";
    EXPECT_EQ(history.MoveNewer("typing"), std::nullopt);

    history.Enter("first");
    history.Enter("second");
    EXPECT_EQ(history.MoveOlder("draft"), QString("second"));
    EXPECT_EQ(history.MoveOlder("second edited"), QString("first"));
    EXPECT_EQ(history.MoveOlder("first"), std::nullopt) << "the oldest entry is the end";
    EXPECT_EQ(history.historyIndex(), 2);
    EXPECT_EQ(history.MoveNewer("first"), QString("second edited"));
    EXPECT_EQ(history.MoveNewer("second edited"), QString("draft"));
    EXPECT_EQ(history.MoveNewer("draft"), std::nullopt);
}

TEST(CommandLineHistory, OtherKeysAndEnterGoBackToTheCurrentLine) {
    CommandLineHistory history;
    history.Enter("a");
    history.Enter("b");
    history.MoveOlder("");
    // Passing "b", the text on show, leaves that entry unchanged for the comparison at the end.
    history.MoveOlder("b");
    history.OtherKey();
    EXPECT_EQ(history.historyIndex(), 0);

    history.MoveOlder("");
    history.Enter("b again");
    EXPECT_EQ(history.historyIndex(), 0);
    // Enter files into entry 0, whichever entry was on show.
    EXPECT_EQ(history.entries(), (QStringList{"", "b again", "b", "a"}));
}

// The result counts the characters up to and including the first colon, so "Server:" gives 7. A
// leading line break counts as well: CR LF and 27 letters put the colon at index 29, one too far,
// and the result is 0, just as after 29 letters.
TEST(LogLineRule, HeadEndsWithAColonAtPositionOneToTwentyNine) {
    struct Row {
        QString text;
        qsizetype head;
    };
    const Row rows[] = {
        {"Server: restarting", 7},
        {"\r\nServer: restarting", 9},
        {":leading", 1},
        {QString(28, 'a') + ":", 29},
        {QString(29, 'a') + ": late", 0},
        {"\r\n" + QString(27, 'a') + ": after the break", 0},
        {"no colon at all", 0},
        {"a: b: c", 2},
        {"", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(LogLineHeadLength(row.text), row.head);
    }
}

// Length bytes are offset by 32. The byte 0x1f lies below that and ends the read, so the type
// after it stays empty; 32 + 10 promises ten bytes where three follow, and those three are kept.
// An unknown code also ends the read, which is why "never" does not become the name.
TEST(NpcProperties, ReadsNameTypeAndLevelUntilAnUnknownCode) {
    struct Row {
        std::string list;
        ServerNpc expected;
    };
    const Row rows[] = {
        {Property('R', "Guard") + Property('S', "npc") + Property('T', "start.quarv"),
         {"Guard", "npc", 0, "start.quarv"}},
        {Property('T', "lvl") + Property('X', "ignored") + Property('R', "never"), {"", "", 0, "lvl"}},
        {RawEntry('R', '\x1f', "") + Property('S', "npc"), {"", "", 0, ""}},
        {RawEntry('R', char(32 + 10), "Gua"), {"Gua", "", 0, ""}},
        {"R", {"", "", 0, ""}},
    };
    for (const Row& row : rows) {
        ServerNpc npc;
        ReadNpcProperties(npc, row.list);
        EXPECT_EQ(npc.NpcName, row.expected.NpcName);
        EXPECT_EQ(npc.NpcType, row.expected.NpcType);
        EXPECT_EQ(npc.NpcLevel, row.expected.NpcLevel);
    }
}

// Retires its connection from inside the first line, as a session closed from a
// handler's modal box does.
class RetiringReceiver final : public ConnectionReceiver {
public:
    void HandleGameMessage(int id, std::string_view) override {
        ids.push_back(id);
        // Read before Retire, to prove that the handler really runs inside the client's receive
        // call.
        receivingInside = connection->client().isReceiving();
        connection->Retire();
    }
    void HandleNpcMessage(int, std::string_view) override {}
    void HandleRawData(std::string_view) override {}
    void BlockHandled() override { ++blocks; }
    void DecompressionError() override {}

    // Set after construction, since the connection needs its receiver first; it must be in place
    // before any message arrives.
    GatedConnection* connection = nullptr;
    std::vector<int> ids;
    bool receivingInside = false;
    int blocks = 0;
};

// Three messages go out in two blocks, and the first one retires the connection. One id must
// arrive: "two" is dropped from the block in progress and "three" from the block after it.
// BlockHandled stays silent too, even for the block whose first message was delivered.
TEST(GatedConnection, ARetiredConnectionDeliversNothingMore) {
    LoopbackListener listener;
    RetiringReceiver receiver;
    GatedConnection connection(&receiver);
    receiver.connection = &connection;
    connection.client().Connect("127.0.0.1", listener.port());
    LoopbackPeer peer(listener.Accept());
    ASSERT_TRUE(peer.valid());
    const std::string block = FrameBlock(MakeMessageLine(74, "one") + MakeMessageLine(74, "two"));
    peer.Send(block + FrameBlock(MakeMessageLine(74, "three")));

    // Delivery through the socket takes time, so this polls for about a second at most and stops
    // at the first message.
    for (int i = 0; i < 100 && receiver.ids.empty(); ++i) {
        connection.client().ReceivePending();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(receiver.ids, std::vector<int>{74});
    EXPECT_TRUE(receiver.receivingInside);
    EXPECT_EQ(receiver.blocks, 0);
    EXPECT_TRUE(connection.retired());
    EXPECT_FALSE(connection.client().isReceiving()) << "free to destroy once the handler returned";
    // The peer sees the socket go.
    EXPECT_EQ(peer.Receive(1, 1000), "");
}

} // namespace
