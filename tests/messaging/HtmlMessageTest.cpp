/*
 * Checks how message lines become HTML. FindLinkStart locates an address outside tags, LinkifyLine
 * wraps addresses in links, StripActiveTags removes elements such as scripts, and HtmlMessageLines
 * puts the converted lines between a font tag and its end. Most of it is tables of input and
 * expected output, and a last test holds the converters to a time limit on very long lines.
 */
#include "messaging/HtmlMessage.h"

#include "support/BytePrinting.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

struct LinkStartCase {
    const char* name;
    const char* marker;
    const char* line;
    // Counted from 1, so that 0 can mean no link was found.
    std::size_t expected;
};

class LinkStart : public testing::TestWithParam<LinkStartCase> {};

TEST_P(LinkStart, SkipsMarkersInsideTags) {
    const LinkStartCase& c = GetParam();
    EXPECT_EQ(FindLinkStart(c.marker, c.line), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinkStart,
    testing::Values(LinkStartCase{"Absent", "www.", "no address", 0},
                    LinkStartCase{"AtStart", "www.", "www.q", 1},
                    LinkStartCase{"AfterText", "http://", "see http://q", 5},
                    LinkStartCase{"BeforeATag", "www.", "www.q <b>", 1},
                    LinkStartCase{"AfterAClosedTag", "www.", "<b>www.q", 4},
                    LinkStartCase{"InsideATag", "http://", "<img src=http://q/a.gif>", 0},
                    LinkStartCase{"InsideATagThenOutside", "www.", "<a href=www.q>www.r</a>", 15},
                    LinkStartCase{"AfterAnUnclosedTag", "www.", "a < www.q", 0},
                    LinkStartCase{"CaseSensitive", "www.", "WWW.q", 0},
                    LinkStartCase{"EmptyLine", "www.", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct LinkifyCase {
    const char* name;
    const char* line;
    const char* expected;
};

class Linkify : public testing::TestWithParam<LinkifyCase> {};

TEST_P(Linkify, TurnsAddressesIntoLinks) {
    const LinkifyCase& c = GetParam();
    EXPECT_EQ(LinkifyLine(c.line), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Linkify,
    testing::Values(
        LinkifyCase{"NoAddress", "hello there", "hello there"},
        LinkifyCase{"WwwGetsHttp", "see www.q!", "see <a href=\"http://www.q\" target=_blank>www.q</a>!"},
        LinkifyCase{"QueryAndSemicolon", "visit www.q/x?a=1; now",
                    "visit <a href=\"http://www.q/x?a=1\" target=_blank>www.q/x?a=1</a>; now"},
        LinkifyCase{"HttpKept", "http://q.org/a b", "<a href=\"http://q.org/a\" target=_blank>q.org/a</a> b"},
        LinkifyCase{"HttpBeforeWww", "http://www.q", "<a href=\"http://www.q\" target=_blank>www.q</a>"},
        LinkifyCase{"TwoAddresses", "www.a,www.b",
                    "<a href=\"http://www.a\" target=_blank>www.a</a>,<a href=\"http://www.b\" "
                    "target=_blank>www.b</a>"},
        LinkifyCase{"EndsAtBracket", "(www.q)", "(<a href=\"http://www.q\" target=_blank>www.q</a>)"},
        LinkifyCase{"OnlyInsideATag", "<img src=\"http://q/a.gif\">", "<img src=\"http://q/a.gif\">"},
        LinkifyCase{"BareHttp", "http://", "<a href=\"http://\" target=_blank></a>"},
        LinkifyCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct StripCase {
    const char* name;
    const char* line;
    // Whether "<img" is removed too.
    bool alsoImg;
    const char* expected;
};

class Strip : public testing::TestWithParam<StripCase> {};

// Text that a removal joins together has to be looked at again. "<<i<imgmgimg." first loses the
// inner "<img" and becomes "<<imgimg.", then "<img.", and at last ".".
TEST_P(Strip, RemovesActiveElements) {
    const StripCase& c = GetParam();
    EXPECT_EQ(StripActiveTags(c.line, c.alsoImg), c.expected);
}

// Script, object and applet elements go from the opening tag through the closing one, or to the
// end of the line if it is not closed. For an image just the four characters "<img" go and the
// rest stays as text. Names match by their beginning and in any case, so "<scripts>" counts as a
// script.
INSTANTIATE_TEST_SUITE_P(
    Table, Strip,
    testing::Values(StripCase{"ScriptAnyCase", "a<SCRIPT>x</script>b", false, "ab"},
                    StripCase{"UnclosedScript", "a<script>x", false, "a"},
                    StripCase{"ObjectAndScript", "<object>1</object><script>2</script>", false, ""},
                    StripCase{"Applet", "x<applet code=a>y</APPLET>z", false, "xz"},
                    StripCase{"TwoScripts", "<script>1</script>m<script>2</script>n", false, "mn"},
                    StripCase{"PrefixMatch", "a<scripts>b</script>c", false, "ac"},
                    StripCase{"ImgWhenAsked", "<img src=a.gif>", true, " src=a.gif>"},
                    StripCase{"ImgPrefixMatch", "<IMGX>", true, "X>"},
                    StripCase{"ImgKeptOtherwise", "<img src=a.gif>", false, "<img src=a.gif>"},
                    StripCase{"ScriptInsideScript", "<scr<script>x</script>ipt>y</script>z", false, "z"},
                    StripCase{"ImgJoinedByARemoval", "<i<imgmg>", true, ">"},
                    StripCase{"ImgJoinedTwice", "<<i<imgmgimg.", true, "."},
                    StripCase{"ObjectJoinedAfterAScript", "<obj<script>x</script>ect>1</object>2", false, "2"},
                    StripCase{"ClosingOfAnEarlierElementOnly", "</script><script>a</script>b", false,
                              "</script>b"},
                    StripCase{"PlainText", "nothing to do", true, "nothing to do"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlMessage, WritesTheFontLineEachLineWithABreakAndTheEnd) {
    EXPECT_EQ(
        HtmlMessageLines({"hello", "how are you"}, "Dialog", true),
        (std::vector<std::string>{"<font face=\"Dialog\">", "hello<br>", "how are you<br>", "</font>"}));
}

TEST(HtmlMessage, LinksComeFirstSoAScriptAddressIsStrippedWithItsElement) {
    // Index 1 is the message's own line, because the font line stands at 0.
    EXPECT_EQ(HtmlMessageLines({"a<script>www.q</script>b"}, "Dialog", true)[1], "ab<br>");
    EXPECT_EQ(HtmlMessageLines({"<img src=x>"}, "F", false),
              (std::vector<std::string>{"<font face=\"F\">", "<img src=x><br>", "</font>"}));
}

// A message line can be as long as a whole block; each of these would take minutes if
// every removal or link searched the line again from its start.
TEST(HtmlMessage, LongLinesAreConvertedInOnePass) {
    struct Case {
        const char* what;
        std::string piece;
        // A plain function pointer is enough, as the two lambdas below capture nothing.
        std::string (*convert)(const std::string&);
        std::string expectedPiece;
    };
    const auto strip = [](const std::string& line) { return StripActiveTags(line, true); };
    const auto linkify = [](const std::string& line) { return LinkifyLine(line); };
    const Case cases[] = {
        {"images", "<img", strip, ""},
        {"scripts", "<script></script>", strip, ""},
        {"unclosed objects", "<object", strip, ""},
        {"links", "www. ", linkify, "<a href=\"http://www.\" target=_blank>www.</a> "},
        {"tags before a link", "<b>", linkify, "<b>"},
    };
    constexpr int kPieces = 200'000;
    for (const Case& c : cases) {
        std::string line;
        std::string expected;
        for (int i = 0; i < kPieces; ++i) {
            line += c.piece;
            expected += c.expectedPiece;
        }
        // Just the conversion is timed, so building the strings does not count against the limit.
        const auto started = std::chrono::steady_clock::now();
        const std::string converted = c.convert(line);
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(converted.size(), expected.size()) << c.what;
        // Compared inside EXPECT_TRUE so that a failure does not print strings of up to several
        // megabytes; the size check above gives the first hint instead.
        EXPECT_TRUE(converted == expected) << c.what;
        EXPECT_LT(took, std::chrono::seconds(2)) << c.what;
    }
    std::string tagsThenLink;
    for (int i = 0; i < kPieces; ++i)
        tagsThenLink += "<>";
    tagsThenLink += "http://q";
    const auto started = std::chrono::steady_clock::now();
    // Each "<>" takes two characters, so 400000 stand before the link and its position counted
    // from 1 is 400001.
    EXPECT_EQ(FindLinkStart("http://", tagsThenLink), 2u * kPieces + 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

} // namespace
