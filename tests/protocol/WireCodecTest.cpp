#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>

namespace {

using RowPrinting::PrintTo;

// Built as a string of one character so that it can be joined with the literals in the expected
// texts.
const std::string kSection(1, kSectionSign);

struct NumberCase {
    const char* name;
    std::string (*encode)(std::int64_t);
    std::int64_t value;
    std::string expected;
};

class NumberEncoding : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberEncoding, EncodesDigitsMostSignificantFirst) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(EscapeBytes(c.encode(c.value)), EscapeBytes(c.expected));
}

// Digits after the first count in steps of 128, and each is stored with 32 added. 128 is therefore
// the digits 1 and 0, bytes 33 and 32, and the largest digit 127 becomes 159. Num1 is a single
// digit that may go up to 223, which fills the byte at 255. The largest Num5 value has 15 as its
// top digit, hence byte 47. Values outside the range are clamped to its nearest end, not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberEncoding,
    testing::Values(NumberCase{"Num1Zero", EncodeNum1, 0, " "}, NumberCase{"Num1Flag", EncodeNum1, 1, "!"},
                    NumberCase{"Num1Max", EncodeNum1, 223, Bytes({255})},
                    NumberCase{"Num1ClampsHigh", EncodeNum1, 500, Bytes({255})},
                    NumberCase{"Num1ClampsNegative", EncodeNum1, -3, " "},
                    NumberCase{"Num2Zero", EncodeNum2, 0, "  "},
                    NumberCase{"Num2Max", EncodeNum2, 16383, Bytes({159, 159})},
                    NumberCase{"Num2Of128", EncodeNum2, 128, Bytes({33, 32})},
                    NumberCase{"Num2ClampsHigh", EncodeNum2, 20000, Bytes({159, 159})},
                    NumberCase{"Num3Max", EncodeNum3, 2097151, Bytes({159, 159, 159})},
                    NumberCase{"Num3Of16384", EncodeNum3, 16384, Bytes({33, 32, 32})},
                    NumberCase{"Num5Max", EncodeNum5, 4294967295, Bytes({47, 159, 159, 159, 159})},
                    NumberCase{"Num5Zero", EncodeNum5, 0, "     "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberDecoding, ReadsWhatTheEncodersWrite) {
    for (std::int64_t v : {0, 1, 127, 128, 5000, 16383})
        EXPECT_EQ(DecodeNum2(EncodeNum2(v)), v) << v;
    for (std::int64_t v : {0, 16383, 16384, 2097151})
        EXPECT_EQ(DecodeNum3(EncodeNum3(v)), v) << v;
    // 268435456 is 128 to the fourth power, the first value that needs the top digit.
    for (std::int64_t v : {0LL, 1LL, 268435456LL, 4294967295LL})
        EXPECT_EQ(DecodeNum5(EncodeNum5(v)), static_cast<std::uint32_t>(v)) << v;
    EXPECT_EQ(DecodeNum2(Bytes({33, 32})), 128);
    // The second argument is the position to read from, so the "x" is passed over.
    EXPECT_EQ(DecodeNum1("xA", 1), 'A' - 32);
}

TEST(NumberDecoding, Num5NeedsFiveBytesAndWrapsModulo32Bits) {
    // With fewer than five bytes the result is 0, not a number made from the digits present.
    EXPECT_EQ(DecodeNum5("!!!!"), 0u);
    EXPECT_EQ(DecodeNum5(""), 0u);
    // The top digit may carry more than 4 bits; the value wraps.
    EXPECT_EQ(DecodeNum5(Bytes({48, 32, 32, 32, 32})), 0u);
    // Digits 1, 0, 0, 0, 1 give 268435456 + 1; the sixth byte is not read.
    EXPECT_EQ(DecodeNum5(Bytes({33, 32, 32, 32, 33, 'x'})), 268435457u);
}

// The length byte is the length plus 32, so "abc" starts with "#", which is 35. 223 is the last
// length that fits, and 300 characters are cut to 223 plus the length byte, 224 in all. The cut is
// silent, so callers lose the rest.
TEST(Str1, PrefixesTheLengthAndCutsAt223) {
    EXPECT_EQ(EncodeStr1(""), " ");
    EXPECT_EQ(EncodeStr1("abc"), "#abc");
    const std::string encoded = EncodeStr1(std::string(300, 'x'));
    EXPECT_EQ(encoded.size(), 224u);
    EXPECT_EQ(static_cast<unsigned char>(encoded[0]), 255);
}

// The identifier's byte is taken modulo 256: 83 + 32 is 115, the letter "s", while 224 + 32 is 256
// and wraps to a zero byte.
TEST(MessageLine, IdentifierPlus32ModuloAndLineFeed) {
    EXPECT_EQ(MakeMessageLine(83, "super"), "ssuper\n");
    EXPECT_EQ(MakeMessageLine(0, ""), " \n");
    EXPECT_EQ(static_cast<unsigned char>(MakeMessageLine(224, "")[0]), 0);
}

struct CommaListCase {
    const char* name;
    std::vector<std::string> items;
    std::string text;
};

class CommaListWriting : public testing::TestWithParam<CommaListCase> {};

TEST_P(CommaListWriting, WritesAndReadsBack) {
    const CommaListCase& c = GetParam();
    EXPECT_EQ(ToCommaList(c.items), c.text);
    EXPECT_EQ(FromCommaList(c.text), c.items);
}

// Items are quoted when they hold a space, comma, quote or control byte, and inner quotes are
// doubled; bytes above ASCII need no quoting. A list with one empty item is written as a pair of
// quotes, since plain empty text already means an empty list. Between commas an empty item needs
// no quotes.
INSTANTIATE_TEST_SUITE_P(
    Table, CommaListWriting,
    testing::Values(CommaListCase{"Empty", {}, ""}, CommaListCase{"OneEmptyItem", {""}, "\"\""},
                    CommaListCase{"QuotesItemsWithSpaces", {"a b", "c"}, "\"a b\",c"},
                    CommaListCase{"DoublesInnerQuotes", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
                    CommaListCase{"QuotesCommas", {"x,y", "z"}, "\"x,y\",z"},
                    CommaListCase{"EmptyItemBetweenCommas", {"a", "", "b"}, "a,,b"},
                    CommaListCase{"QuotesControlBytes", {"tab\there"}, "\"tab\there\""},
                    CommaListCase{"KeepsHighBytes", {"caf\xE9"}, "caf\xE9"}),
    [](const auto& info) { return std::string(info.param.name); });

// These texts are not in the form the writer produces, so they are only read. A space outside
// quotes ends an item like a comma does, an unclosed quote takes the rest of the text, and a
// closing quote ends its item even when no comma follows.
TEST(CommaListReading, SpacesSeparateAndTrailingCommaAddsNothing) {
    using Items = std::vector<std::string>;
    EXPECT_EQ(FromCommaList("a b"), (Items{"a", "b"}));
    EXPECT_EQ(FromCommaList("a,"), (Items{"a"}));
    EXPECT_EQ(FromCommaList("  a ,  b  "), (Items{"a", "b"}));
    EXPECT_EQ(FromCommaList("\"open ended"), (Items{"open ended"}));
    EXPECT_EQ(FromCommaList("\"a\"b"), (Items{"a", "b"}));
}

// Spaces before a line break are dropped, but a last line without a break keeps its own, as "b "
// shows. When splitting, a sign at the end closes the last line and does not open an empty one,
// while two signs in a row do give an empty line between them.
TEST(SectionText, ConvertsBothWays) {
    using Lines = std::vector<std::string>;
    const std::string& S = kSection;
    EXPECT_EQ(TextToSectionText("a  \r\nb\r\n"), "a" + S + "b" + S);
    EXPECT_EQ(TextToSectionText("a\r\nb "), "a" + S + "b ");
    EXPECT_EQ(TextToSectionText(""), "");
    EXPECT_EQ(SectionToLineFeeds("a" + S + S + "b"), "a\n\nb");
    EXPECT_EQ(SplitSectionText("a" + S + S + "b" + S), (Lines{"a", "", "b"}));
    EXPECT_EQ(SplitSectionText("a" + S + "b"), (Lines{"a", "b"}));
    EXPECT_EQ(SplitSectionText(""), Lines{});
}

struct TokenCase {
    const char* name;
    std::string text;
    std::vector<std::string> tokens;
};

class Tokens : public testing::TestWithParam<TokenCase> {};

TEST_P(Tokens, SplitsOnCommas) {
    std::vector<std::string> tokens;
    SplitTokens(tokens, GetParam().text, ",");
    EXPECT_EQ(tokens, GetParam().tokens);
}

// Unlike FromCommaList, SplitTokens skips empty items that are not quoted: "a,,b" gives two tokens
// here and three items there. Quote an empty token to keep it.
INSTANTIATE_TEST_SUITE_P(Table, Tokens,
                         testing::Values(TokenCase{"QuotedMiddle", "a,\"b c\",d", {"a", "b c", "d"}},
                                         TokenCase{"EmptyUnquotedSkipped", "a,,b", {"a", "b"}},
                                         TokenCase{"QuotedEmptyKept", "\"\"", {""}},
                                         TokenCase{"UnclosedQuoteTakesRest", "a,\"b,c", {"a", "b,c"}},
                                         TokenCase{"TrimsTokens", " a , b ", {"a", "b"}},
                                         TokenCase{"Empty", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PathCase {
    const char* name;
    std::string (*routine)(std::string_view);
    std::string path;
    std::string expected;
};

class Paths : public testing::TestWithParam<PathCase> {};

TEST_P(Paths, TakeTheirPiece) { EXPECT_EQ(GetParam().routine(GetParam().path), GetParam().expected); }

// Both slash kinds separate folders, and blanks around a file name are trimmed. Lowering touches
// ASCII letters only, so byte 0xC4 stays. The image name loses a ".gif" ending in either case but
// keeps other endings, whereas the base name is cut at its first dot, turning "Level.Part.nw" into
// "level".
INSTANTIATE_TEST_SUITE_P(
    Table, Paths,
    testing::Values(PathCase{"FileNameMixedSeparators", FileNameOfPath, "dir/sub\\file.txt ", "file.txt"},
                    PathCase{"FileNameWithoutFolder", FileNameOfPath, " x.gif", "x.gif"},
                    PathCase{"LowerFileNameOnlyAscii", LowerFileNameOfPath, "a/B\xC4.Txt", "b\xC4.txt"},
                    PathCase{"FolderOfBareName", FolderOfPath, "file.txt", ""},
                    PathCase{"FolderKeepsSeparator", FolderOfPath, "a/b/c", "a/b/"},
                    PathCase{"ImageNameCutsGif", ImageNameOfPath, "Heads/Head12.GIF", "head12"},
                    PathCase{"ImageNameWithoutGif", ImageNameOfPath, "body.png", "body.png"},
                    PathCase{"BaseNameFirstDot", BaseNameOfPath, "Level.Part.nw", "level"},
                    PathCase{"BaseNameWithoutDot", BaseNameOfPath, "README", "readme"}),
    [](const auto& info) { return std::string(info.param.name); });

// HasPrefix takes the prefix first and NumberAfterPrefix takes it second. The number lookup skips
// the folder and ignores case, and returns -1 when the prefix differs, no digits follow, or the
// number is too large, as with 99999999999, which exceeds a 32-bit int.
TEST(Prefixes, MatchWithCaseAndReadTheNumberBehind) {
    EXPECT_FALSE(HasPrefix("P ", "P"));
    EXPECT_TRUE(HasPrefix("", "anything"));
    EXPECT_TRUE(HasPrefix("P ", "P Alpha"));
    EXPECT_FALSE(HasPrefix("p ", "P Alpha"));
    EXPECT_EQ(NumberAfterPrefix("sword3.gif", "sword"), 3);
    EXPECT_EQ(NumberAfterPrefix("weapons/Sword12.GIF", "sword"), 12);
    EXPECT_EQ(NumberAfterPrefix("sword.gif", "sword"), -1);
    EXPECT_EQ(NumberAfterPrefix("swordx.gif", "sword"), -1);
    EXPECT_EQ(NumberAfterPrefix("shield1.gif", "sword"), -1);
    EXPECT_EQ(NumberAfterPrefix("sword99999999999.gif", "sword"), -1);
}

// The bounds are wide and only catch a wrong unit: seconds would be a thousand times too small,
// microseconds a thousand times too large. The result still depends on the machine's clock being
// set.
TEST(Clock, MillisecondsSince1970) {
    const std::int64_t now = UtcMillisecondsNow();
    EXPECT_GT(now, 1'600'000'000'000);
    EXPECT_LT(now, 4'000'000'000'000);
}

} // namespace
