#include "protocol/FromListIds.h"
#include "protocol/ListServerConnection.h"
#include "protocol/WireCodec.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RowPrinting::PrintTo;

// Reduces a comparison result to -1, 0 or 1, because only the sign of the answer is part of the
// rule, not its size.
int Sign(int value) { return (value > 0) - (value < 0); }

struct CompareCase {
    const char* label;
    std::string captionA;
    std::string playersA;
    std::string captionB;
    std::string playersB;
    // Column 0 orders by caption and 1 by player count; the table's last row shows that a number
    // such as 7 falls back to the caption.
    int column;
    int expected;
};

class ServerRowOrder : public testing::TestWithParam<CompareCase> {};

TEST_P(ServerRowOrder, FollowsTheListRule) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(Sign(CompareServerRows({c.captionA, c.playersA}, {c.captionB, c.playersB}, c.column)), c.expected);
    // The rule is an order: swapping the rows swaps the answer.
    EXPECT_EQ(Sign(CompareServerRows({c.captionB, c.playersB}, {c.captionA, c.playersA}, c.column)), -c.expected);
}

// Names sort upwards and player counts downwards, so "5" against "12" gives 1: the fuller server
// comes first. Counts are compared as text padded to five digits: "9" and "10" become "00009" and
// "00010", which puts ten ahead of nine. "100000" is already longer than the padding, and as text
// it is smaller than "99999", so the bigger server lands below.
INSTANTIATE_TEST_SUITE_P(
    Rows, ServerRowOrder,
    testing::Values(
        CompareCase{"NameSmallerFirst", "Alpha", "5", "Beta", "12", 0, -1},
        CompareCase{"NameIgnoresAsciiCase", "alpha", "1", "ALPHA", "2", 0, 0},
        CompareCase{"NameUpperBeforeLaterLower", "Zed", "1", "alpha", "1", 0, 1},
        CompareCase{"NamePrefixFirst", "Al", "1", "Alpha", "1", 0, -1},
        CompareCase{"NameEmptyFirst", "", "1", "a", "1", 0, -1},
        // Only "A".."Z" are folded; other bytes compare as unsigned values.
        CompareCase{"NameHighBytesAfterAscii", "\xC4rger", "1", "zulu", "1", 0, 1},
        CompareCase{"NameHighBytesKeepCase", "\xC4", "1", "\xE4", "1", 0, -1},
        CompareCase{"PlayersMoreFirst", "Alpha", "5", "Beta", "12", 1, 1},
        CompareCase{"PlayersPaddedNotText", "Nine", "9", "Ten", "10", 1, 1},
        CompareCase{"PlayersEqualCountsTie", "Alpha", "5", "Beta", "05", 1, 0},
        CompareCase{"PlayersEqualTextTie", "Alpha", "7", "Beta", "7", 1, 0},
        CompareCase{"PlayersEmptyCountsAsZero", "Alpha", "", "Beta", "0", 1, 0},
        CompareCase{"PlayersLoweredLikeNames", "Alpha", "ABC", "Beta", "abc", 1, 0},
        // Past five digits the padding no longer helps: this is the rule, not a fault.
        CompareCase{"PlayersBeyondFiveDigits", "Big", "100000", "Small", "99999", 1, 1},
        CompareCase{"UnknownColumnByName", "Beta", "1", "Alpha", "9", 7, 1}),
    [](const testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.label); });

// One first field of a record with the three readings taken from it. The caption is the displayed
// name, while the session name can differ from it when the mark is not a known one.
struct NameCase {
    const char* label;
    std::string field;
    ServerType type;
    std::string caption;
    std::string sessionName;
};

class ServerNames : public testing::TestWithParam<NameCase> {};

TEST_P(ServerNames, CaptionTypeAndSessionName) {
    const NameCase& c = GetParam();
    EXPECT_EQ(ServerTypeOf(c.field), c.type);
    EXPECT_EQ(ServerCaption(c.field), c.caption);
    EXPECT_EQ(SessionServerName(c.field), c.sessionName);
}

// A mark is one letter followed by a space. Only "P " and "U " give a type and leave the caption,
// but the session name drops other letters too: "X Gamma" keeps its full caption and still yields
// "Gamma". Without the space nothing is cut, so "PAlpha" stays whole in both.
INSTANTIATE_TEST_SUITE_P(
    Fields, ServerNames,
    testing::Values(NameCase{"PMark", "P Alpha", ServerType::P, "Alpha", "Alpha"},
                    NameCase{"UMark", "U Beta", ServerType::U, "Beta", "Beta"},
                    NameCase{"OtherMarkStaysInCaption", "X Gamma", ServerType::None, "X Gamma", "Gamma"},
                    NameCase{"LowerCaseIsNoMark", "p Alpha", ServerType::None, "p Alpha", "Alpha"},
                    NameCase{"NoSpaceNoMark", "PAlpha", ServerType::None, "PAlpha", "PAlpha"},
                    NameCase{"MarkAlone", "P ", ServerType::P, "", ""},
                    NameCase{"SingleLetter", "P", ServerType::None, "P", "P"},
                    NameCase{"Empty", "", ServerType::None, "", ""}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

std::string Field(const std::string& text) { return EncodeStr1(text); }

// Writes a record as the decoder expects it: a byte with the number of fields, then each field
// behind its own length byte.
std::string Record(const std::vector<std::string>& fields) {
    std::string bytes = EncodeNum1(static_cast<int>(fields.size()));
    for (const std::string& field : fields)
        bytes += Field(field);
    return bytes;
}

const ServerRecord kAlpha{"P Alpha", "a", "b", "c", "d", "5", "127.0.0.1", "14900"};
// Has six fields where kAlpha has eight, so a payload with both shows that each record's own count
// decides where the next one starts.
const ServerRecord kBeta{"Beta", "a", "b", "c", "d", "12"};

struct ListCase {
    const char* label;
    std::string payload;
    std::vector<ServerRecord> expected;
};

class ServerListPayload : public testing::TestWithParam<ListCase> {};

TEST_P(ServerListPayload, DecodesAsFarAsItGoes) { EXPECT_EQ(DecodeServerList(GetParam().payload), GetParam().expected); }

// Counts are upper limits, not promises: decoding stops when the bytes run out and keeps what it
// has. A field that claims 10 bytes with only "abc" left becomes "abc". A count or length byte
// below 32 would be negative after subtracting 32 (16 gives -16) and is taken as zero. A record
// whose count byte is present but whose fields are not is still listed, as an empty record,
// whereas a bare list count of 3 adds none.
INSTANTIATE_TEST_SUITE_P(
    Payloads, ServerListPayload,
    testing::Values(
        ListCase{"TwoWholeRecords", EncodeNum1(2) + Record(kAlpha) + Record(kBeta), {kAlpha, kBeta}},
        ListCase{"CountBeyondRecords", EncodeNum1(5) + Record(kBeta), {kBeta}},
        ListCase{"CountBelowRecords", EncodeNum1(1) + Record(kAlpha) + Record(kBeta), {kAlpha}},
        ListCase{"ZeroRecords", EncodeNum1(0) + Record(kBeta), {}},
        ListCase{"CountByteBelow32", std::string("\x10") + Record(kBeta), {}},
        ListCase{"FieldCountBeyondFields", EncodeNum1(1) + EncodeNum1(8) + Field("Solo") + Field("x"), {{"Solo", "x"}}},
        ListCase{"FieldCutShort", EncodeNum1(1) + EncodeNum1(2) + Field("One") + EncodeNum1(10) + "abc",
                 {{"One", "abc"}}},
        ListCase{"LengthByteBelow32CountsZero", EncodeNum1(1) + EncodeNum1(3) + "\x05" + Field("b") + Field("c"),
                 {{"", "b", "c"}}},
        ListCase{"RecordWithoutFields", EncodeNum1(2) + Record(kBeta) + EncodeNum1(4), {kBeta, {}}},
        ListCase{"OnlyTheCount", EncodeNum1(3), {}}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.label); });

// Bytes after the announced fields are ignored, and an announced count of 8 with one field present
// gives a record of one field, not one padded with empty strings.
TEST(ServerRecordPayload, DecodesOneRecordAndStopsAtTheEnd) {
    EXPECT_EQ(DecodeServerRecord(Record(kAlpha)), kAlpha);
    EXPECT_EQ(DecodeServerRecord(Record(kAlpha) + "trailing"), kAlpha);
    EXPECT_EQ(DecodeServerRecord(EncodeNum1(8) + Field("Solo")), ServerRecord{"Solo"});
    EXPECT_EQ(DecodeServerRecord(""), ServerRecord{});
}

// Every prefix of a valid payload decodes without reading past it.
TEST(ServerListPayload, EveryTruncationIsSafe) {
    const std::string payload = EncodeNum1(2) + Record(kAlpha) + Record(kBeta);
    // The bound is inclusive, so both the empty payload and the complete one are tried. The limits
    // of 2 records and 8 fields are the largest counts written into this payload, so a cut must
    // not produce more than was announced.
    for (std::size_t length = 0; length <= payload.size(); ++length) {
        const std::vector<ServerRecord> records = DecodeServerList(payload.substr(0, length));
        EXPECT_LE(records.size(), 2u) << "length " << length;
        for (const ServerRecord& record : records)
            EXPECT_LE(record.size(), 8u) << "length " << length;
    }
}

// Keeps what the connection reports so that a test can inspect it afterwards. Whole lists and
// single additions are stored apart, which shows up a message sent to the wrong callback.
class RecordingOwner final : public ListServerEvents {
public:
    void SetServerList(std::vector<ServerRecord> records) override { lists.push_back(std::move(records)); }
    void AddServer(ServerRecord record) override { added.push_back(std::move(record)); }
    void DecompressionError() override { ++decompressionErrors; }

    std::vector<std::vector<ServerRecord>> lists;
    std::vector<ServerRecord> added;
    int decompressionErrors = 0;
};

// Builds a line as HandleLine receives it: MakeMessageLine ends its result with a line feed, which
// is removed here.
std::string Line(int id, const std::string& payload) {
    std::string line = MakeMessageLine(id, payload);
    line.pop_back();
    return line;
}

TEST(ServerListClientLines, DispatchesTheListMessages) {
    RecordingOwner owner;
    // The connection is given the owner by reference, so the owner is declared first and is
    // destroyed last.
    ListServerConnection client(owner);
    client.HandleLine(Line(FROM_LIST_SERVER_LIST, EncodeNum1(1) + Record(kBeta)));
    client.HandleLine(Line(FROM_LIST_ADD_SERVER, Record(kAlpha)));
    ASSERT_EQ(owner.lists.size(), 1u);
    EXPECT_EQ(owner.lists[0], std::vector<ServerRecord>{kBeta});
    ASSERT_EQ(owner.added.size(), 1u);
    EXPECT_EQ(owner.added[0], kAlpha);
    EXPECT_FALSE(client.closed());
    EXPECT_TRUE(client.errorText().empty());
}

// An error message with an empty payload is dropped like the others and does not close the
// connection. The line starting with byte 16 lies below the offset of 32 and so carries no valid
// identifier, even though a whole record follows it.
TEST(ServerListClientLines, IgnoresLinesWithoutTheirPayloadAndUnknownIds) {
    RecordingOwner owner;
    ListServerConnection client(owner);
    client.HandleLine(Line(FROM_LIST_SERVER_LIST, ""));
    client.HandleLine(Line(FROM_LIST_ADD_SERVER, ""));
    client.HandleLine(Line(FROM_LIST_ERROR, ""));
    client.HandleLine(Line(3, "whatever"));
    client.HandleLine(Line(5, Record(kAlpha)));
    client.HandleLine(std::string("\x10") + Record(kAlpha));
    client.HandleLine("");
    EXPECT_TRUE(owner.lists.empty());
    EXPECT_TRUE(owner.added.empty());
    EXPECT_FALSE(client.closed());
}

// The empty error text is what tells an ordinary close from an error, so the payload of a close
// message must not end up there.
TEST(ServerListClientLines, CloseEndsWithoutErrorText) {
    RecordingOwner owner;
    ListServerConnection client(owner);
    client.HandleLine(Line(FROM_LIST_CLOSE, "ignored"));
    EXPECT_TRUE(client.closed());
    EXPECT_TRUE(client.errorText().empty());
}

TEST(ServerListClientLines, ErrorKeepsTheServersTextAndEnds) {
    RecordingOwner owner;
    ListServerConnection client(owner);
    // The quotes and the final carriage return check that the text is stored byte for byte,
    // neither unquoted nor trimmed.
    client.HandleLine(Line(FROM_LIST_ERROR, "Account \"x\" is banned.\r"));
    EXPECT_TRUE(client.closed());
    EXPECT_EQ(client.errorText(), "Account \"x\" is banned.\r");
}

} // namespace
