/*
 * Checks SanitizeHtml purely through its output string, so nothing here depends on how the
 * sanitizer walks or stores the markup. The table-driven suite pins exact output for small inputs.
 * The single tests below it feed oversized or deeply nested input, where exact output would be
 * unwieldy, and instead count tags and text with Occurrences against the limits the header
 * exports. A recurring rule is that opening and closing tags balance even after a cut or a
 * flattening. The last tests supply a link rule and check where it runs and what becomes of the
 * addresses it returns.
 */
#include "core/HtmlSanitizer.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>

namespace {

using RowPrinting::PrintTo;

// Images are off unless a case asks for them, which leaves every other option at its default.
std::string Sanitized(std::string_view html, bool allowImages = false) {
    return SanitizeHtml(html, SanitizeOptions{.allowImages = allowImages});
}

// The whole size is reserved first because some tests ask for hundreds of thousands of pieces. A
// negative count must not be passed, as the cast would turn it into a huge reservation.
std::string Repeated(std::string_view piece, int times) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// One row of the table. The name becomes part of the test's name, so googletest needs it unique
// and made of letters, digits and underscores only.
struct SanitizeCase {
    const char* name;
    const char* html;
    bool allowImages;
    const char* expected;
};

class Sanitize : public testing::TestWithParam<SanitizeCase> {};

// The output is compared as a whole string, so attribute order, quoting and implied closing tags
// are part of what each row fixes.
TEST_P(Sanitize, KeepsOnlyTheWhitelist) {
    const SanitizeCase& c = GetParam();
    EXPECT_EQ(Sanitized(c.html, c.allowImages), c.expected);
}

// Rows follow HTML parsing, not plain text matching. In ScriptInsideScript the first tag's name
// runs up to the first '>', giving one unknown element called "scr<script"; the stray closing tag
// is ignored and "ipt>y" is left as text, with its '>' escaped. Output is also normalised:
// attributes come out in double quotes, colour names and hex in lower case, and strike and del
// both become s. A refused link loses its tag but keeps its text, while script, style, object,
// applet, iframe and svg lose their contents as well.
INSTANTIATE_TEST_SUITE_P(
    Table, Sanitize,
    testing::Values(
        SanitizeCase{"PlainText", "nothing to do", false, "nothing to do"},
        SanitizeCase{"Formatting", "<b>a</b><i>b</i><u>c</u><s>d</s><em>e</em><strong>f</strong>", false,
                     "<b>a</b><i>b</i><u>c</u><s>d</s><em>e</em><strong>f</strong>"},
        SanitizeCase{"FontKeepsItsThreeAttributes", "<font color=red size=4 face=Arial id=x>t</font>", false,
                     "<font color=\"red\" size=\"4\" face=\"Arial\">t</font>"},
        SanitizeCase{"Blocks", "<p>a</p><div>b</div><blockquote>c</blockquote><pre>d</pre><h1>e</h1><hr>", false,
                     "<p>a</p><div>b</div><blockquote>c</blockquote><pre>d</pre><h1>e</h1><hr>"},
        SanitizeCase{"Lists", "<ul><li>a<li>b</ul><ol><li>c</ol>", false,
                     "<ul><li>a</li><li>b</li></ul><ol><li>c</li></ol>"},
        SanitizeCase{"Table", "<table><tr><td>a<th>b</table>", false, "<table><tr><td>a</td><th>b</th></tr></table>"},
        SanitizeCase{"TableKeepsItsLayout",
                     "<table border=1 bgcolor=#FFee00 align=Center width=80% cellpadding=4 cellspacing=2 id=t>"
                     "<tr bgcolor=navy valign=top><td colspan=2 rowspan=3 valign=middle bgcolor=#abc align=right "
                     "width=120>a</table>",
                     false,
                     "<table border=\"1\" bgcolor=\"#ffee00\" align=\"center\" width=\"80%\" cellpadding=\"4\" "
                     "cellspacing=\"2\"><tr bgcolor=\"navy\" valign=\"top\"><td colspan=\"2\" rowspan=\"3\" "
                     "bgcolor=\"#abc\" align=\"right\" valign=\"middle\" width=\"120\">a</td></tr></table>"},
        SanitizeCase{"TableValuesOutOfTheirFormsAreDropped",
                     "<table border=99999 bgcolor=\"url(x)\" width=9999 cellpadding=-1><tr><td colspan=100000 "
                     "bgcolor=#12 valign=\"top;x\">a</table>",
                     false, "<table><tr><td>a</td></tr></table>"},
        SanitizeCase{"MoreFormatting",
                     "<center>a</center><big>b</big><small>c</small><sub>d</sub><sup>e</sup><tt>f</tt><code>g</code>"
                     "<strike>h</strike><del>i</del><ins>j</ins>",
                     false,
                     "<center>a</center><big>b</big><small>c</small><sub>d</sub><sup>e</sup><tt>f</tt><code>g</code>"
                     "<s>h</s><s>i</s><u>j</u>"},
        SanitizeCase{"BlocksKeepTheirAlignment", "<p align=center>a</p><div align=RIGHT>b</div><h2 align=x>c</h2>",
                     false, "<p align=\"center\">a</p><div align=\"right\">b</div><h2>c</h2>"},
        SanitizeCase{"StyleKeepsThePlainDeclarations",
                     "<span style=\"color: Red; background-color:#fff; font-weight:bold; font-style:italic; "
                     "font-size:14px; text-decoration:underline line-through; text-align:center; position:fixed\">a"
                     "</span>",
                     false,
                     "<span style=\"color:red;background-color:#fff;font-weight:bold;font-style:italic;"
                     "font-size:14px;text-decoration:underline line-through;text-align:center\">a</span>"},
        SanitizeCase{"StyleFontSizeIsBounded", "<p style=\"font-size:900px\">a</p><p style=\"font-size:larger\">b</p>",
                     false, "<p>a</p><p style=\"font-size:larger\">b</p>"},
        SanitizeCase{"StyleColoursAreNamesOrHex", "<b style=\"color:rgb(1,2,3)\">a</b><b style=\"color:#12345\">b</b>",
                     false, "<b>a</b><b>b</b>"},
        SanitizeCase{"StyleWithAnEscapeIsDroppedWhole", "<span style=\"color:red;background-color:\\72 ed\">a</span>",
                     false, "<span>a</span>"},
        SanitizeCase{"StyleWithAnExpression", "<span style=\"color:expression(alert(1))\">a</span>", false,
                     "<span>a</span>"},
        SanitizeCase{"StyleWithAnImport", "<span style=\"@import 'x'; color:red\">a</span>", false, "<span>a</span>"},
        SanitizeCase{"StyleWithAComment", "<span style=\"color:/**/red\">a</span>", false, "<span>a</span>"},
        SanitizeCase{"StyleCannotCloseTheAttribute", "<span style='color:red\" onclick=\"x'>a</span>", false,
                     "<span>a</span>"},
        SanitizeCase{"WebAndMailLinks", "<a href=\"https://q\" target=_blank>a</a><a href=mailto:x@q>b</a>", false,
                     "<a href=\"https://q\">a</a><a href=\"mailto:x@q\">b</a>"},
        SanitizeCase{"JavascriptLink", "<a href=\"javascript:alert(1)\">a</a>", false, "a"},
        SanitizeCase{"JavascriptLinkInDisguise", "<a href=\" JaVaScRiPt:x\">a</a>", false, "a"},
        SanitizeCase{"FileLink", "<a href=file:///etc/passwd>a</a>", false, "a"},
        SanitizeCase{"DataLink", "<a href=\"data:text/html,x\">a</a>", false, "a"},
        SanitizeCase{"RelativeLink", "<a href=/dev/zero>a</a>", false, "a"},
        SanitizeCase{"EventAttribute", "<b onclick=\"x()\" onmouseover=y>a</b>", false, "<b>a</b>"},
        SanitizeCase{"StyleAttribute", "<span style=\"background-image:url(/dev/zero)\">a</span>", false,
                     "<span>a</span>"},
        SanitizeCase{"TableBackground", "<table background=/dev/zero><tr><td background=x>a</table>", false,
                     "<table><tr><td>a</td></tr></table>"},
        SanitizeCase{"StyleElement", "<style>@import url(/dev/zero);</style>a", false, "a"},
        SanitizeCase{"ScriptAnyCase", "a<SCRIPT>x</script>b", false, "ab"},
        SanitizeCase{"UnclosedScript", "a<script>x", false, "a"},
        SanitizeCase{"ObjectAndScript", "<object>1</object><script>2</script>", false, ""},
        SanitizeCase{"Applet", "x<applet code=a>y</APPLET>z", false, "xz"},
        SanitizeCase{"ScriptInsideScript", "<scr<script></script>ipt>y", false, "ipt&gt;y"},
        SanitizeCase{"ObjectJoinedAfterAScript", "<obj<script>x</script>ect>1</object>2", false, "xect&gt;12"},
        SanitizeCase{"Iframe", "<iframe src=/dev/zero>a</iframe>b", false, "b"},
        SanitizeCase{"FormKeepsItsText", "<form action=x>a<input value=v><button>b</button></form>", false, "a"},
        SanitizeCase{"UnknownElementKeepsItsText", "<blink>a</blink><marquee>b</marquee>", false, "ab"},
        SanitizeCase{"Comment", "a<!-- b -->c", false, "ac"},
        SanitizeCase{"ImageRefusedWhenNotAllowed", "<img src=http://q/a.gif>x", false, "x"},
        SanitizeCase{"WebImageWhenAllowed", "<img src=\"http://q/a.gif\" width=9999 onerror=x>", true,
                     "<img src=\"http://q/a.gif\">"},
        SanitizeCase{"FileImage", "<img src=file:///dev/zero><img src=/dev/zero>", true, ""},
        SanitizeCase{"DataImage", "<img src=\"data:image/png;base64,AAAA\">", true, ""},
        SanitizeCase{"AttributeValuesEscaped", "<font face='a\"><script>'>t</font>", false,
                     "<font face=\"a&quot;&gt;&lt;script&gt;\">t</font>"},
        SanitizeCase{"TextEscaped", "1 &lt; 2 &amp; &quot;", false, "1 &lt; 2 &amp; &quot;"},
        SanitizeCase{"Svg", "<svg><style>x</style><text>t</text></svg>a", false, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

// The search resumes one character after each hit, so overlapping matches would count separately.
// The tags counted here cannot overlap themselves, which makes the result the plain number of
// tags.
std::size_t Occurrences(const std::string& text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++count;
    return count;
}

// Tables nested past the limit are dropped as elements, but their text has to survive: all 300 x's
// are still counted. The missing shortened line shows that flattening is not treated as a cut.
TEST(HtmlSanitizer, DeepTablesBecomeTheirText) {
    const std::string html = Repeated("<table><tr><td>x", 300) + Repeated("</td></tr></table>", 300);
    const std::string out = Sanitized(html);
    EXPECT_LE(Occurrences(out, "<table>"), static_cast<std::size_t>(kSanitizedMaxTableDepth));
    EXPECT_EQ(Occurrences(out, "<table>"), Occurrences(out, "</table>"));
    EXPECT_EQ(Occurrences(out, "x"), 300u);
    EXPECT_EQ(out.find(kShortenedLine), std::string::npos);
    // Here nothing is closed and only one character of text sits at the bottom, so the limit is
    // expected to be reached exactly instead of merely respected.
    EXPECT_EQ(Occurrences(Sanitized(Repeated("<table><tr><td>", 300) + "x"), "<table>"),
              static_cast<std::size_t>(kSanitizedMaxTableDepth));
}

// Qt lays a table's text out about three times per level of nesting.
TEST(HtmlSanitizer, TablesHoldingMuchTextBecomeTheirText) {
    // Eight thousand copies of five bytes make 40,000 bytes of text, which a single table may
    // still hold unchanged.
    const std::string text = Repeated("word ", 8'000);
    EXPECT_EQ(Sanitized("<table><tr><td>" + text + "</table>"), "<table><tr><td>" + text + "</td></tr></table>");
    // The same text three tables deep keeps just one table. The single closing tag leaves the
    // other tables for the parser to close, and the word count proves that flattening lost no
    // text.
    const std::string nested = Sanitized("<table><tr><td><table><tr><td><table><tr><td>" + text + "</table>");
    EXPECT_EQ(Occurrences(nested, "<table>"), 1u);
    EXPECT_EQ(Occurrences(nested, "word"), 8'000u);
}

// The bytes counted are U+200B, the zero-width space, which lets a line wrap without showing
// anything. Three of them split the 1000 w's into four pieces, and no w is lost. The 100 v's are
// short enough to stay whole.
TEST(HtmlSanitizer, LongWordsGetPlacesToBreak) {
    const std::string out = Sanitized(std::string(1000, 'w') + " " + std::string(100, 'v'));
    EXPECT_EQ(Occurrences(out, "\xE2\x80\x8B"), 3u);
    EXPECT_EQ(Occurrences(out, "w"), 1000u);
    // Builds a space followed by 100 v's. Matching the space too proves that no break was put in
    // front of the short word.
    std::string tail(101, 'v');
    tail[0] = ' ';
    EXPECT_TRUE(out.ends_with(tail));
}

// None of the 100,000 spans is closed, so each one nests inside the last. Elements past the depth
// limit disappear while their text stays, and those that are kept still get closing tags.
TEST(HtmlSanitizer, DeepSpansAreCappedAndKeepTheirText) {
    const std::string html = Repeated("<span>y", 100'000);
    const std::string out = Sanitized(html);
    EXPECT_LE(Occurrences(out, "<span>"), static_cast<std::size_t>(kSanitizedMaxDepth));
    EXPECT_EQ(Occurrences(out, "<span>"), Occurrences(out, "</span>"));
    EXPECT_EQ(Occurrences(out, "y"), 100'000u);
}

// HTML reopens unclosed formatting in the next paragraph, so each font left open here would be
// repeated in all later ones. Unbounded, 20,000 paragraphs would give about 200 million font tags.
// The colour changes each time because the parser already limits identical entries.
TEST(HtmlSanitizer, ReopenedFormattingStaysBounded) {
    std::string html;
    for (int i = 0; i < 20'000; ++i)
        html += "<p><font color=" + std::to_string(i) + ">z</p>";
    const std::string out = Sanitized(html);
    EXPECT_LE(out.size(), kSanitizedMaxBytes);
    // Allows at most 40 font tags for each paragraph on average, 800,000 in all.
    EXPECT_LE(Occurrences(out, "<font"), 40u * 20'000u);
    EXPECT_EQ(Occurrences(out, "<font"), Occurrences(out, "</font>"));
}

// The lower bound matters as much as the cap: a sanitizer that gave up far too early would satisfy
// the first check but not the second. The notice must come last, after all open elements are
// closed.
TEST(HtmlSanitizer, ManyTinyElementsAreCutAtTheNodeCap) {
    const std::string out = Sanitized(Repeated("<b>a</b>", 200'000));
    EXPECT_LE(Occurrences(out, "<b>"), kSanitizedMaxNodes);
    EXPECT_GT(Occurrences(out, "<b>"), kSanitizedMaxNodes / 3);
    EXPECT_EQ(Occurrences(out, "<b>"), Occurrences(out, "</b>"));
    EXPECT_TRUE(out.ends_with("<p>[message shortened]</p>"));
}

// The cut falls inside an open element, so the closing tag and the notice must be written after it
// and still fit within the byte limit. The window of 2048 bytes below the limit shows that the
// text is not cut much sooner than needed.
TEST(HtmlSanitizer, OneMegabyteLineIsCutWithTheShortenedLine) {
    const std::string out = Sanitized("<b>" + std::string(1024 * 1024, 'w') + "</b>");
    EXPECT_LE(out.size(), kSanitizedMaxBytes);
    EXPECT_GT(out.size(), kSanitizedMaxBytes - 2048);
    EXPECT_TRUE(out.starts_with("<b>www"));
    EXPECT_TRUE(out.ends_with("</b><p>[message shortened]</p>"));
}

// Each piece is a two-byte é and a space, three bytes in all, and nothing in it needs escaping.
// The first paragraph tag is the notice, so its offset is the length of the kept text. A remainder
// of 1 would mean the é was split.
TEST(HtmlSanitizer, TextIsCutBeforeAWholeCharacter) {
    const std::string out = Sanitized(Repeated("\xc3\xa9 ", 400'000));
    const std::size_t end = out.find("<p>");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(end % 3, 0u);
}

// The rule returns runs of text, each with an address, where an empty address means plain text. It
// links only the exact text "go", so the three inputs show it applied in ordinary text, held back
// inside an existing link, and not applied to an attribute's value.
TEST(HtmlSanitizer, LinkRuleRunsOnTextOutsideLinksOnly) {
    const auto rule = [](std::string_view text) {
        std::vector<TextRun> runs;
        runs.push_back({std::string(text), text == "go" ? "http://q" : ""});
        return runs;
    };
    const SanitizeOptions options{.linkRule = rule};
    EXPECT_EQ(SanitizeHtml("<b>go</b>", options), "<b><a href=\"http://q\">go</a></b>");
    EXPECT_EQ(SanitizeHtml("<a href=http://r>go</a>", options), "<a href=\"http://r\">go</a>");
    EXPECT_EQ(SanitizeHtml("<img alt=go>", options), "");
}

// An address from the rule passes the same scheme check as one from the markup: the javascript
// link is dropped and its text stays.
TEST(HtmlSanitizer, LinkRuleAddressesAreCheckedToo) {
    const auto rule = [](std::string_view text) {
        return std::vector<TextRun>{{std::string(text), "javascript:x"}};
    };
    EXPECT_EQ(SanitizeHtml("go", SanitizeOptions{.linkRule = rule}), "go");
}

} // namespace
