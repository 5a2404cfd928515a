#include "core/HtmlMessage.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>

namespace {

using RowPrinting::PrintTo;

// Images are refused by default here, so the link table runs with them off and its img case comes
// out empty.
std::string Converted(const std::vector<std::string>& lines, bool noImages = true) {
    return HtmlMessageDocument(lines, "Dialog", noImages).toStdString();
}

// What one line becomes between the font line and its break.
std::string Body(const char* line) {
    const std::string document = Converted({line});
    const std::string head = "<font face=\"Dialog\">";
    const std::string tail = "<br></font>";
    // A wrong wrapper comes back as a marked string, so the failing comparison prints the whole
    // document. Head and tail cannot overlap, so the length computed below cannot wrap.
    if (!document.starts_with(head) || !document.ends_with(tail))
        return "unexpected: " + document;
    return document.substr(head.size(), document.size() - head.size() - tail.size());
}

// The name becomes part of the test name, so it must be unique in the table and hold only letters
// and digits.
struct LinkifyCase {
    const char* name;
    const char* line;
    const char* expected;
};

class Linkify : public testing::TestWithParam<LinkifyCase> {};

TEST_P(Linkify, TurnsAddressesInTextIntoLinks) {
    const LinkifyCase& c = GetParam();
    EXPECT_EQ(Body(c.line), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Linkify,
    testing::Values(
        LinkifyCase{"NoAddress", "hello there", "hello there"},
        LinkifyCase{"WwwGetsHttp", "see www.q!", "see <a href=\"http://www.q\">www.q</a>!"},
        LinkifyCase{"QueryAndSemicolon", "visit www.q/x?a=1; now",
                    "visit <a href=\"http://www.q/x?a=1\">www.q/x?a=1</a>; now"},
        LinkifyCase{"HttpKept", "http://q.org/a b", "<a href=\"http://q.org/a\">q.org/a</a> b"},
        LinkifyCase{"HttpBeforeWww", "http://www.q", "<a href=\"http://www.q\">www.q</a>"},
        LinkifyCase{"TwoAddresses", "www.a,www.b",
                    "<a href=\"http://www.a\">www.a</a>,<a href=\"http://www.b\">www.b</a>"},
        LinkifyCase{"EndsAtBracket", "(www.q)", "(<a href=\"http://www.q\">www.q</a>)"},
        LinkifyCase{"EndsAtAnEscapedBracket", "www.q&lt;b", "<a href=\"http://www.q\">www.q</a>&lt;b"},
        LinkifyCase{"OnlyInsideATag", "<img src=\"http://q/a.gif\">", ""},
        LinkifyCase{"InsideATagThenOutside", "<a href=www.q>www.r</a>", "<a href=\"http://www.r\">www.r</a>"},
        LinkifyCase{"AfterAClosedTag", "<b>www.q</b>", "<b><a href=\"http://www.q\">www.q</a></b>"},
        LinkifyCase{"InsideAnExistingLink", "<a href=\"http://q\">www.r</a>", "<a href=\"http://q\">www.r</a>"},
        LinkifyCase{"CaseSensitive", "WWW.q", "WWW.q"},
        LinkifyCase{"BareHttp", "http://", "<a href=\"http://\"></a>"},
        LinkifyCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlMessage, WritesTheFontLineEachLineWithABreakAndTheEnd) {
    EXPECT_EQ(Converted({"hello", "how are you"}), "<font face=\"Dialog\">hello<br>how are you<br></font>");
}

TEST(HtmlMessage, ImagesOnlyWhenAllowed) {
    EXPECT_EQ(Converted({"<img src=http://q/a.gif>"}, true), "<font face=\"Dialog\"><br></font>");
    EXPECT_EQ(Converted({"<img src=http://q/a.gif>"}, false),
              "<font face=\"Dialog\"><img src=\"http://q/a.gif\"><br></font>");
}

// Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this pins
// which of the two is used.
TEST(HtmlMessage, WireBytesArriveAsTheirCharacters) {
    EXPECT_EQ(HtmlMessageDocument({"caf\xe9 \x80"}, "Dialog", true),
              QStringLiteral("<font face=\"Dialog\">caf\u00e9 \u20ac<br></font>"));
}

// A message line can be as long as a whole block; a search from the start per link
// would make this quadratic.
TEST(HtmlMessage, ManyLinksInOneText) {
    constexpr int kPieces = 200'000;
    std::string text;
    for (int i = 0; i < kPieces; ++i)
        text += "www. ";
    const std::vector<TextRun> runs = LinkRuns(text);
    ASSERT_EQ(runs.size(), 2u * kPieces);
    EXPECT_EQ(runs[0].href, "http://www.");
    EXPECT_EQ(runs[1].text, " ");
}

} // namespace
