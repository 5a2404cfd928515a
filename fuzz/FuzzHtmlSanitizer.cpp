// Feeds the message sanitizer with any bytes (the first one picks whether images are
// allowed) and checks what it writes: only whitelisted tags and attributes, plain styles,
// web and mail addresses only, every element closed in order, within the depth and size caps.

#include "core/HtmlSanitizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Names are compared byte for byte, so an upper-case tag in the output fails. The array size must
// match the list: a larger one would leave empty names at its end, and a bare "<>" would then pass
// as an allowed tag.
constexpr std::array<std::string_view, 36> kAllowedTags = {
    "b",  "i",  "u",  "s",  "em", "strong", "font", "span", "br",    "p",  "div", "blockquote", "pre", "ul", "ol",
    "li", "h1", "h2", "h3", "h4", "h5",     "h6",   "hr",   "table", "tr", "td",  "th",         "a",   "img",
    "center", "big", "small", "sub", "sup", "tt", "code"};

template <std::size_t N> bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A kept style holds declarations of plain words, numbers and colours only: nothing that
// CSS could fetch, evaluate or escape with.
bool IsPlainStyle(std::string_view value) {
    // An empty value passes. "color:#ff0000" passes too, while "color:rgb(1,2,3)" fails on its
    // parentheses and commas; quotes, slashes, backslashes and capitals fail the same way. The two
    // words are searched as substrings because their letters alone would get through.
    return std::all_of(value.begin(), value.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '#' || c == ':' || c == ';' ||
                      c == '.' || c == '%' || c == '-' || c == ' ';
           }) &&
           value.find("url") == std::string_view::npos && value.find("expression") == std::string_view::npos;
}

// Calls abort rather than assert, so the checks still run in a build with NDEBUG.
void Require(bool condition) {
    if (!condition)
        std::abort();
}

// These tags have no closing tag, so CheckOutput must not push them on its stack: they would never
// be popped.
bool IsVoid(std::string_view tag) {
    return tag == "br" || tag == "hr" || tag == "img";
}

std::vector<TextRun> AnyWordIsALink(std::string_view text) {
    std::vector<TextRun> runs;
    std::size_t start = 0;
    // Runs one step past the end so that the last word is written too; the size test comes first
    // and keeps text[i] in range.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ')
            continue;
        const std::string_view word = text.substr(start, i - start);
        runs.push_back({std::string(word), word.starts_with("www") ? "http://" + std::string(word) : ""});
        if (i < text.size())
            runs.push_back({" ", ""});
        start = i + 1;
    }
    return runs;
}

// One attribute list of a written tag: name="value" pairs as the writer puts them.
void CheckAttributes(std::string_view tag, std::string_view attributes, bool allowImages) {
    // Each pass takes one pair off the front. For ` href="x"` the equals sign is at 5, so the name
    // is the 4 characters from 1, and the value lies between the quotes at 6 and 8. A name without
    // a quoted value aborts.
    while (!attributes.empty()) {
        Require(attributes.front() == ' ');
        const std::size_t equals = attributes.find("=\"");
        Require(equals != std::string_view::npos);
        const std::string_view name = attributes.substr(1, equals - 1);
        const std::size_t close = attributes.find('"', equals + 2);
        Require(close != std::string_view::npos);
        const std::string_view value = attributes.substr(equals + 2, close - equals - 2);
        // CheckOutput ends a tag at its first '>', so a raw '>' in a value already fails above as
        // a missing closing quote; a '<' is caught here.
        Require(value.find_first_of("<>") == std::string_view::npos);
        constexpr std::array<std::string_view, 7> kTableNames = {"border",      "bgcolor",     "align", "width",
                                                                 "cellpadding", "cellspacing", "style"};
        constexpr std::array<std::string_view, 4> kRowNames = {"bgcolor", "align", "valign", "style"};
        constexpr std::array<std::string_view, 7> kCellNames = {"colspan", "rowspan", "bgcolor", "align",
                                                                "valign",  "width",   "style"};
        constexpr std::array<std::string_view, 8> kAlignedBlocks = {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6"};
        // Style is settled first, for every tag but img, so the branches below decide on the other
        // names. A tag without a branch, such as b or span, may carry nothing but a style.
        if (name == "style")
            Require(tag != "img" && IsPlainStyle(value));
        else if (tag == "font")
            Require(name == "color" || name == "size" || name == "face");
        else if (tag == "table")
            Require(IsOneOf(name, kTableNames));
        else if (tag == "tr")
            Require(IsOneOf(name, kRowNames));
        else if (tag == "td" || tag == "th")
            Require(IsOneOf(name, kCellNames));
        else if (IsOneOf(tag, kAlignedBlocks))
            Require(name == "align");
        else if (tag == "a")
            Require(name == "href" && IsAllowedLinkAddress(value));
        else if (tag == "img")
            Require(allowImages && name == "src" && IsAllowedImageAddress(value));
        else
            Require(false);
        attributes.remove_prefix(close + 1);
    }
}

// Walks the tags with a stack of open names. "<b><i>x</i></b>" empties it again, while
// "<b><i></b>" aborts because i is on top. The stack holds views into out, which must not change
// meanwhile.
void CheckOutput(const std::string& out, bool allowImages) {
    Require(out.size() <= kSanitizedMaxBytes);
    std::vector<std::string_view> open;
    int tables = 0;
    std::size_t i = 0;
    while ((i = out.find('<', i)) != std::string::npos) {
        const std::size_t end = out.find('>', i);
        Require(end != std::string::npos);
        std::string_view tag(out.data() + i + 1, end - i - 1);
        i = end + 1;
        if (tag.starts_with('/')) {
            tag.remove_prefix(1);
            Require(!open.empty() && open.back() == tag);
            open.pop_back();
            if (tag == "table")
                --tables;
            continue;
        }
        const std::string_view name = tag.substr(0, tag.find(' '));
        Require(IsOneOf(name, kAllowedTags));
        CheckAttributes(name, tag.substr(name.size()), allowImages);
        if (IsVoid(name))
            continue;
        open.push_back(name);
        // Tested after the push, so exactly kSanitizedMaxDepth open elements still pass. Tables
        // count by nesting, not in total, as the closing tag lowers the counter.
        Require(open.size() <= static_cast<std::size_t>(kSanitizedMaxDepth));
        if (name == "table")
            Require(++tables <= kSanitizedMaxTableDepth);
    }
    Require(open.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool allowImages = (data[0] & 1) != 0;
    const std::string_view html(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The same input runs without and with a link rule, so that addresses added by the rule meet
    // the same checks as those in the HTML.
    CheckOutput(SanitizeHtml(html, SanitizeOptions{.allowImages = allowImages}), allowImages);
    CheckOutput(SanitizeHtml(html, SanitizeOptions{.allowImages = allowImages, .linkRule = AnyWordIsALink}),
                allowImages);
    return 0;
}
