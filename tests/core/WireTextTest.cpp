/*
 * Checks the conversion between the single-byte text on the wire and QString, and the cutting of
 * typed text to one line. Any byte must survive the way in and out, while text with a character
 * that has no byte is refused as a whole and that character named. The refusals and the line cuts
 * are tables of cases, each run as a test under its own name.
 */
#include "core/WireText.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>

using RowPrinting::PrintTo;

// Includes the zero byte and those that Windows-1252 leaves unassigned, such as 0x81.
TEST(WireText, EveryByteReadsBackAsItCame) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const WireTextResult back = TextToWire(TextFromWire(all));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.bytes, all);
}

TEST(WireText, HighControlBytesAreTheWesternPunctuation) {
    EXPECT_EQ(TextFromWire("\x80\x93\x94\x96\x85"), QStringLiteral("€“”–…"));
    EXPECT_EQ(TextToWire(QStringLiteral("€ “x” — ™")).bytes, "\x80 \x93x\x94 \x97 \x99");
}

struct UnsendableCase {
    const char* name;
    QString text;
    QString unsendable;
};

class Unsendable : public testing::TestWithParam<UnsendableCase> {};

// The bytes must be empty too, so the part before the bad character cannot be sent by mistake.
TEST_P(Unsendable, IsRefusedNamingTheFirstCharacter) {
    const WireTextResult result = TextToWire(GetParam().text);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.unsendable, GetParam().unsendable);
    EXPECT_TRUE(result.bytes.empty());
    EXPECT_TRUE(UnsendableTextMessage(result.unsendable).contains(GetParam().unsendable));
}

// In the first case é has a byte and is passed over, so ā is the one named. The emoji takes two
// QChars and must be reported whole.
INSTANTIATE_TEST_SUITE_P(Table, Unsendable,
                         testing::Values(UnsendableCase{"Latin", QStringLiteral("caf\u00e9 \u0101"), QStringLiteral("\u0101")},
                                         UnsendableCase{"C1ControlWithNoByte", QStringLiteral("a\u0080"), QStringLiteral("\u0080")},
                                         UnsendableCase{"Emoji", QStringLiteral("hi \U0001F600!"), QStringLiteral("\U0001F600")}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
    const char* name;
    QString typed;
    Trim trim;
    QString sent;
};

class SingleLine : public testing::TestWithParam<LineCase> {};

TEST_P(SingleLine, KeepsOnlyTheFirstLine) { EXPECT_EQ(FirstLine(GetParam().typed, GetParam().trim), GetParam().sent); }

// The cut comes before the trim: "\nsecond" gives nothing, whereas trimming first would give
// "second".
INSTANTIATE_TEST_SUITE_P(
    Table, SingleLine,
    testing::Values(LineCase{"LineFeed", QStringLiteral("first\nsecond"), Trim::Yes, QStringLiteral("first")},
                    LineCase{"CarriageReturn", QStringLiteral("first\r\nsecond"), Trim::Yes, QStringLiteral("first")},
                    LineCase{"TrimmedAfterCut", QStringLiteral(" \tfirst \nsecond"), Trim::Yes, QStringLiteral("first")},
                    LineCase{"UntrimmedKeepsSpaces", QStringLiteral(" pass \nx"), Trim::No, QStringLiteral(" pass ")},
                    LineCase{"LeadingBreakLeavesNothing", QStringLiteral("\nsecond"), Trim::Yes, QString()}),
    [](const auto& info) { return std::string(info.param.name); });
