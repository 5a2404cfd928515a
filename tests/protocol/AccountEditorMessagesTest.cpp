// The payloads the account editors send, built apart from their windows, and the
// rights presets.

#include "protocol/AccountEditorMessages.h"
#include "protocol/RightsBits.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each level contains the bits of the one before it: 0x8B lies within 0x108F, that within 0x9BFF,
// and that within 0xFDFFF. Level 4 has bits 0 to 19 except bit 13.
TEST(RightsBitsTest, EachPresetTurnsOnExactlyItsSet) {
    const struct {
        int level;
        std::uint32_t bits;
    } cases[] = {{0, 0}, {1, 0x0008B}, {2, 0x0108F}, {3, 0x09BFF}, {4, 0xFDFFF}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(PresetRights(row.level), row.bits);
    }
}

TEST(RightsBitsTest, NoPresetTurnsOnTheInvisibleBit) {
    // The upper bound is inclusive, so level kPresetCount is checked too.
    for (int level = 0; level <= kPresetCount; ++level)
        EXPECT_EQ(PresetRights(level) & (1u << kInvisibleBit), 0u) << level;
}

// A line break ends a line instead of separating two: empty text gives no line, "\n" gives one
// empty line and "a\n\n" gives two lines. Spaces and commas stay as typed.
TEST(EditorLinesTest, ALineBreakAtTheEndStartsNoLine) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {" padded , kept ", {" padded , kept "}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(EscapeBytes(row.text));
        EXPECT_EQ(EditorLines(row.text), row.lines);
    }
}

// Outer quotes go away, a doubled quote becomes a single one, and a comma inside quotes does not
// split, so the last row gives two lines and not three.
TEST(EditorLinesTest, ACommaListShowsOneItemPerLine) {
    const struct {
        const char* commaList;
        const char* text;
    } cases[] = {
        {"", ""},
        {"levels/*", "levels/*"},
        {"\"rw levels/*\",\"r scripts/*\"", "rw levels/*\nr scripts/*"},
        {"a,b,c", "a\nb\nc"},
        {"\"say \"\"hi\"\", then go\",x", "say \"hi\", then go\nx"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.commaList);
        EXPECT_EQ(CommaListAsLines(row.commaList), row.text);
    }
}

// The rights are five base-128 digits, highest first, each with 32 added: 0x8B is 139 = 1 * 128 +
// 11, so the last two bytes are 33 and 43. The folder rights follow a two-digit length, 27 in the
// last row: two quoted items of 13 characters and a comma.
TEST(SetRightsPayloadTest, FieldsGoOutInOrderWithTheFolderRightsBehindTheirLength) {
    const struct {
        const char* name;
        std::uint32_t bits;
        const char* ipRange;
        std::vector<std::string> folderRights;
        std::string payload;
    } cases[] = {
        {"preset 1", 0x8B, "*.*.*.*", {}, "\x25Tobin" + Bytes({32, 32, 32, 33, 43}) + "\x27*.*.*.*" + "  "},
        {"bits above 19 go out as 0", 0xFFF00001u, "*", {}, "\x25Tobin" + Bytes({32, 32, 32, 32, 33}) + "!*" + "  "},
        {"the range is trimmed", 0, " \t127.*.*.* \r", {}, "\x25Tobin" + std::string(5, ' ') + ")127.*.*.*" + "  "},
        {"folder rights", 0x1000, "*", {"rw levels/*", "r scripts/*"},
         "\x25Tobin" + Bytes({32, 32, 32, 32 + 32, 32}) + "!*" + Bytes({32, 32 + 27}) +
             "\"rw levels/*\",\"r scripts/*\""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::optional<std::string> payload = EncodeSetRights("Tobin", row.bits, row.ipRange, row.folderRights);
        ASSERT_TRUE(payload);
        EXPECT_EQ(EscapeBytes(*payload), EscapeBytes(row.payload));
    }
}

TEST(SetRightsPayloadTest, FolderRightsBeyondTheLengthFieldAreNotSentCut) {
    const struct {
        std::size_t length;
        bool sent;
    } cases[] = {{16383, true}, {16384, false}, {100000, false}};
    // 16383 is 127 * 128 + 127, the largest number two digits hold. One character more gives no
    // payload at all instead of a shortened list.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.length);
        const std::optional<std::string> payload =
            EncodeSetRights("a", 0, "*", {std::string(row.length, 'r')});
        ASSERT_EQ(payload.has_value(), row.sent);
        if (payload) {
            // The name "a" and the range "*" take 2 bytes each with their length bytes, the rights
            // 5 and the list length 2. The run of 'r' needs no quotes, so it adds just its own
            // length.
            EXPECT_EQ(payload->size(), 2 + 5 + 2 + 2 + row.length);
        }
    }
}

// The list has no length in front and runs to the end of the payload. One empty line becomes a
// pair of quotes, which keeps it apart from no lines at all.
TEST(SetCommentsPayloadTest, TheNameThenOneItemPerLine) {
    const struct {
        std::vector<std::string> lines;
        std::string payload;
    } cases[] = {
        {{}, "%Brask"},
        {{"Warned twice."}, "%Brask\"Warned twice.\""},
        {{"a", "b,c"}, "%Brask" "a,\"b,c\""},
        {{""}, "%Brask\"\""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(EscapeBytes(row.payload));
        EXPECT_EQ(EscapeBytes(EncodeSetComments("Brask", row.lines)), EscapeBytes(row.payload));
    }
}

// Without reasons the payload still ends in the flag byte: the trailing space in "%Brask " is the
// 0 for not banned.
TEST(SetBanPayloadTest, TheNameTheFlagThenOneItemPerLine) {
    const struct {
        bool banned;
        std::vector<std::string> lines;
        std::string payload;
    } cases[] = {
        {true, {"spam in toall"}, "%Brask!\"spam in toall\""},
        {false, {}, "%Brask "},
        {false, {"a", "b"}, "%Brask a,b"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(EscapeBytes(row.payload));
        EXPECT_EQ(EscapeBytes(EncodeSetBan("Brask", row.banned, row.lines)), EscapeBytes(row.payload));
    }
}

// The length bytes count the trimmed text: 12 characters give ',' (44) and 26 give ':' (58).
// Spaces inside a condition stay, and an empty string is a lone space, length 0.
TEST(AccountQueryPayloadTest, PatternAndConditionsGoOutTrimmedAsTwoStrings) {
    const struct {
        const char* pattern;
        const char* conditions;
        std::string payload;
    } cases[] = {
        {"", "", "  "},
        {"Varn%", "adminlevel>0", "%Varn%,adminlevel>0"},
        {" \tVarn% ", "\r adminlevel>0 and blocked=1 ", "%Varn%:adminlevel>0 and blocked=1"},
        {"%", "", "!% "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(EscapeBytes(row.payload));
        EXPECT_EQ(EscapeBytes(EncodeAccountListQuery(row.pattern, row.conditions)), EscapeBytes(row.payload));
    }
}

} // namespace
