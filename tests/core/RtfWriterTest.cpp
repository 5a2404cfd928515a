/*
 * Compares the exact text made from a chat history in its two export forms, RTF and plain text,
 * and checks how the stored lines become the styled lines that both writers take. HistoryLines()
 * turns header and message pairs into RichLine values, each with a text, a bold flag and a colour,
 * and WriteRtf() or WritePlainText() turns such values into a document. The escaping of single
 * characters is tested apart from the document around them.
 */
#include "core/RtfWriter.h"

#include "core/HistoryLines.h"
#include "support/BytePrinting.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>

namespace {

using RowPrinting::PrintTo;

struct RtfEscapeCase {
    const char* name;
    // A std::string, because one row holds a zero byte, which would end a C string; the escaped
    // result contains none.
    std::string text;
    const char* expected;
};

class RtfEscape : public testing::TestWithParam<RtfEscapeCase> {};

TEST_P(RtfEscape, KeepsPrintableAsciiAndEscapesTheRest) {
    EXPECT_EQ(EscapeRtfText(GetParam().text), GetParam().expected);
}

// A byte outside printable ASCII becomes \' and two lowercase hex digits, so 0xE9 gives \'e9. The
// tab becomes the control word \tab, whose closing space is a delimiter that RTF readers swallow.
// CR and LF are escaped like other bytes, so they cannot add a paragraph.
INSTANTIATE_TEST_SUITE_P(Table, RtfEscape,
                         testing::Values(RtfEscapeCase{"Plain", "Bob (24.12.2002):", "Bob (24.12.2002):"},
                                         RtfEscapeCase{"Controls", "a\\b{c}", "a\\\\b\\{c\\}"},
                                         RtfEscapeCase{"Tab", "\tline", "\\tab line"},
                                         RtfEscapeCase{"Latin1", "caf\xE9", "caf\\'e9"},
                                         RtfEscapeCase{"LineBreaksNeverEndTheParagraph", "a\r\nb",
                                                       "a\\'0d\\'0ab"},
                                         RtfEscapeCase{"Zero", std::string("a\0b", 3), "a\\'00b"},
                                         RtfEscapeCase{"Delete", "\x7F", "\\'7f"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rtf, WritesFontColoursTabStopAndOneParagraphPerLine) {
    // The third and fourth colours wanted are red and a repeat of black, so the table holds three
    // entries and the last line uses \cf2 again. Numbering starts at 1 because the empty entry
    // before the first semicolon is colour 0.
    const std::vector<RichLine> lines = {{"super (t):", true, kSentHeaderColor},
                                         {"\thi {x}", false, kMessageLineColor},
                                         {"Bob (t):", true, kReceivedHeaderColor},
                                         {"\tyo", false, kMessageLineColor}};
    // RTF counts font sizes in half points, so 11 becomes \fs22; the tab stop of 30 becomes
    // \tx600, twenty units for each one.
    EXPECT_EQ(EscapeBytes(WriteRtf(lines, {"MS Sans Serif", 11, 30})),
              EscapeBytes(
                  "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil MS Sans Serif;}}\r\n"
                  "{\\colortbl ;\\red128\\green0\\blue128;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
                  "\\pard\\ql\\li0\\ri0\\fi0\\tx600\\f0\\fs22\r\n"
                  "\\b\\cf1 super (t):\\par\r\n"
                  "\\b0\\cf2 \\tab hi \\{x\\}\\par\r\n"
                  "\\b\\cf3 Bob (t):\\par\r\n"
                  "\\b0\\cf2 \\tab yo\\par\r\n"
                  "}\r\n"));
}

// Without lines no colour is collected, so the table keeps just its empty first entry, yet the
// header and the closing brace are still written.
TEST(Rtf, AnEmptyViewIsAnEmptyDocument) {
    EXPECT_EQ(WriteRtf({}, {"F", 10, 30}),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil F;}}\r\n"
              "{\\colortbl ;}\r\n\\pard\\ql\\li0\\ri0\\fi0\\tx600\\f0\\fs20\r\n}\r\n");
    EXPECT_EQ(WritePlainText({}), "");
}

TEST(PlainText, EndsEveryLineWithCrLf) {
    EXPECT_EQ(WritePlainText({{"Bob (t):", true, kReceivedHeaderColor}, {"\tyo", false, kMessageLineColor}}),
              "Bob (t):\r\n\tyo\r\n");
}

struct HeaderCase {
    const char* name;
    const char* header;
    RichLine expected;
};

class HistoryHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(HistoryHeader, NamesWhoWrote) {
    // The message is a comma-separated list in which quotes keep "b c" together. Each item becomes
    // a line of its own, indented by a tab and without the quotes.
    const std::vector<RichLine> lines = HistoryLines({GetParam().header, "a,\"b c\""}, "super", "Bob");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], GetParam().expected);
    EXPECT_EQ(lines[1], (RichLine{"\ta", false, kMessageLineColor}));
    EXPECT_EQ(lines[2], (RichLine{"\tb c", false, kMessageLineColor}));
}

// "You" and "Opposite" are replaced by the names only when a space or colon follows, so "Youth"
// and a bare "You" are not taken for senders. The rest of the header is kept, as in "You: x" to
// "super: x", whereas an unknown header is replaced entirely and takes the received colour.
INSTANTIATE_TEST_SUITE_P(
    Table, HistoryHeader,
    testing::Values(HeaderCase{"Sent", "You (t):", {"super (t):", true, kSentHeaderColor}},
                    HeaderCase{"SentWithColon", "You: x", {"super: x", true, kSentHeaderColor}},
                    HeaderCase{"Received", "Opposite (t):", {"Bob (t):", true, kReceivedHeaderColor}},
                    HeaderCase{"ReceivedWithColon", "Opposite:", {"Bob:", true, kReceivedHeaderColor}},
                    HeaderCase{"YouWithoutBreak", "Youth (t):", {"unknown:", true, kReceivedHeaderColor}},
                    HeaderCase{"BareYou", "You", {"unknown:", true, kReceivedHeaderColor}},
                    HeaderCase{"Other", "garbage", {"unknown:", true, kReceivedHeaderColor}},
                    HeaderCase{"Empty", "", {"unknown:", true, kReceivedHeaderColor}}),
    [](const auto& info) { return std::string(info.param.name); });

// Five entries make two full pairs, so four lines come out; "You (0):" has no message after it and
// yields nothing.
TEST(HistoryLinesOfAFile, KeepsTheOrderAndDropsAnUnpairedHeader) {
    const std::vector<RichLine> lines =
        HistoryLines({"You (2):", "b", "Opposite (1):", "a", "You (0):"}, "me", "Bob");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "me (2):");
    EXPECT_EQ(lines[1].text, "\tb");
    EXPECT_EQ(lines[2].text, "Bob (1):");
    EXPECT_EQ(lines[3].text, "\ta");
}

} // namespace
