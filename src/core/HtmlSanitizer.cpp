/*
 * Rebuilds HTML from a whitelist: the input's markup is not copied, each tag is written anew from
 * a parsed tree. SanitizeHtml runs the text through ParserInput, which limits its size and
 * nesting, then gives it to Gumbo, and Writer walks the resulting tree. Writer first measures the
 * text under the tables, since that decides which tables are kept, and uses a stack of frames in
 * place of recursion. Its steps share counters and m_cut: once a size or node cap is reached,
 * m_cut stops the walk, the open elements are closed and kShortenedLine is added.
 */
#include "core/HtmlSanitizer.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <unordered_map>

namespace {

constexpr std::size_t kNone = std::string_view::npos;
// A message is at most about 1 MB; twice that leaves room for any real one.
constexpr std::size_t kMaxParsedBytes = 2 * kSanitizedMaxBytes;
// The parser checks its open elements and formatting list per tag, so both are held
// short before it sees the text; the writer's own caps are tighter.
constexpr std::size_t kParserMaxDepth = 2 * kSanitizedMaxDepth;
constexpr int kParserMaxFormatting = kSanitizedMaxDepth;
// A longer attribute value is treated as if the attribute were missing; it is not shortened.
constexpr std::size_t kMaxAttributeBytes = 8192;
// Qt lays out each table's cells about three times (least width, widest, final), so
// text in tables nested d deep is laid out 3^d times: a table is kept only while its
// text times that stays within this many bytes. A byte in a table cell costs Qt several
// times a byte of plain text, so the budget is a quarter of the largest message: a
// message of tables then renders in about the time of a plain one of the same size.
constexpr std::size_t kTableLayoutBudget = 256 * 1024;
// Qt wraps a line without break opportunities in time quadratic in its length, "anywhere"
// or not; a zero-width space every so many characters of an unbroken word gives it one.
constexpr std::size_t kMaxUnbrokenBytes = 256;
constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";
// Room kept for the end tags of every open element and the shortened line.
constexpr std::size_t kClosingReserve = 1024;

// The position of a name here is also its index in ParserInput::m_formattingOpen.
constexpr std::array<std::string_view, 14> kFormattingNames = {"a",      "b",     "big",    "code", "em",
                                                               "font",   "i",     "nobr",   "s",    "small",
                                                               "strike", "strong", "tt",    "u"};
// These have no end tag, so ParserInput does not put them on its stack; they would stay there and
// use up the depth.
constexpr std::array<std::string_view, 17> kVoidNames = {"area",  "base",  "br",     "col",  "embed",
                                                         "hr",    "img",   "input",  "keygen", "link",
                                                         "meta",  "param", "source", "track", "wbr",
                                                         "frame", "basefont"};
// A new one of these ends an open one before it without an end tag, so a long list written without
// closing tags does not count as deep nesting.
constexpr std::array<std::string_view, 8> kSiblingClosedNames = {"p", "li", "dd", "dt", "option", "tr", "td", "th"};

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char LowerAsciiChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The comparison is exact, so the name must already be in lower case.
template <std::size_t N>
bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The position after the ">" that ends a tag whose name ends at from, read as the
// tokenizer reads it (a quoted value may hold ">"), or kNone when the text ends first.
std::size_t TagEnd(std::string_view s, std::size_t from) {
    std::size_t i = from;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '>')
            return i + 1;
        ++i;
        if (c != '=')
            continue;
        // A quote opens a value only after the equals sign, with spaces allowed between. In
        // title="a>b"> the first > is passed over with the value, and the position after the
        // second is returned.
        while (i < s.size() && IsHtmlSpace(s[i]))
            ++i;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            const std::size_t close = s.find(s[i], i + 1);
            // An unclosed quote takes in the rest of the text, so the tag has no end.
            if (close == kNone)
                return kNone;
            i = close + 1;
        }
    }
    return kNone;
}

// The input as the parser gets it: bounded in size, and without the start tags that
// would nest elements or formatting deeper than the parser can handle in linear time.
// The text between tags is never touched.
class ParserInput final {
public:
    // m_in only views the caller's text; Scan finishes here, so Text() owns all that is needed
    // later. A text over the limit is cut before the scan, and Cut() lets SanitizeHtml pass that
    // on.
    explicit ParserInput(std::string_view html) : m_in(html.substr(0, std::min(html.size(), kMaxParsedBytes))) {
        m_cut = html.size() > m_in.size();
        m_out.reserve(m_in.size());
        Scan();
    }

    const std::string& Text() const { return m_out; }
    bool Cut() const { return m_cut; }

private:
    void Scan() {
        // Everything before copied has been dealt with. Kept text and tags are only passed over
        // and go out in one append when a tag is dropped or the scan ends. Dropping a tag appends
        // up to its < and moves copied past its >.
        std::size_t copied = 0;
        std::size_t i = 0;
        while ((i = m_in.find('<', i)) != kNone) {
            const std::size_t start = i;
            // Tags inside a comment open nothing, so the comment is passed over whole; one without
            // an end runs to the end of the text.
            if (m_in.substr(i).starts_with("<!--")) {
                const std::size_t close = m_in.find("-->", i + 4);
                i = close == kNone ? m_in.size() : close + 3;
                continue;
            }
            const bool closing = i + 1 < m_in.size() && m_in[i + 1] == '/';
            const std::size_t nameStart = i + (closing ? 2 : 1);
            // A < without a letter behind it, as in a < b, is text, and the scan goes on after it.
            if (nameStart >= m_in.size() || !IsAsciiLetter(m_in[nameStart])) {
                i = nameStart;
                continue;
            }
            std::size_t nameEnd = nameStart;
            while (nameEnd < m_in.size() && !IsHtmlSpace(m_in[nameEnd]) && m_in[nameEnd] != '/' &&
                   m_in[nameEnd] != '>')
                ++nameEnd;
            const std::size_t end = TagEnd(m_in, nameEnd);
            // A tag that the text ends inside is not counted; the append after the loop still
            // hands it to the parser.
            if (end == kNone)
                break;
            std::string name(m_in.substr(nameStart, nameEnd - nameStart));
            std::transform(name.begin(), name.end(), name.begin(), LowerAsciiChar);
            // End tags are kept in any case; the comma runs EndTag for its bookkeeping and then
            // gives true.
            const bool keep = closing ? (EndTag(name), true) : StartTag(name);
            if (!keep) {
                m_out.append(m_in, copied, start - copied);
                copied = end;
            }
            i = end;
        }
        m_out.append(m_in, copied);
    }

    // Returns false for a start tag that must be left out. Both caps are checked before the tag is
    // counted or pushed, so a refused tag adds nothing to the counts.
    bool StartTag(const std::string& name) {
        if (IsOneOf(name, kVoidNames))
            return true;
        // The earlier sibling is popped before the depth check, so the new element takes its place
        // instead of adding a level.
        if (IsOneOf(name, kSiblingClosedNames))
            PopTo(name, name == "tr" || name == "td" || name == "th");
        const auto formatting = std::find(kFormattingNames.begin(), kFormattingNames.end(), name);
        if (formatting != kFormattingNames.end()) {
            if (m_formatting >= kParserMaxFormatting)
                return false;
            if (m_stack.size() >= kParserMaxDepth)
                return false;
            // This count falls only with an end tag of the same name, not when PopTo drops the
            // element: by the HTML parsing rules a formatting element left open can be opened
            // again after its parent has closed.
            ++m_formatting;
            ++m_formattingOpen[static_cast<std::size_t>(formatting - kFormattingNames.begin())];
        } else if (m_stack.size() >= kParserMaxDepth) {
            return false;
        }
        m_stack.push_back(name);
        return true;
    }

    void EndTag(const std::string& name) {
        const auto formatting = std::find(kFormattingNames.begin(), kFormattingNames.end(), name);
        if (formatting != kFormattingNames.end()) {
            int& open = m_formattingOpen[static_cast<std::size_t>(formatting - kFormattingNames.begin())];
            // A stray end tag must not take the counts below zero.
            if (open > 0) {
                --open;
                --m_formatting;
            }
        }
        // A name that is not on the stack pops nothing.
        PopTo(name, false);
    }

    // Pops the nearest open element of that name with everything above it; a row or a
    // cell looks no further than its own table.
    void PopTo(const std::string& name, bool withinTable) {
        // The search runs from the innermost element outwards. With table, tr and td open, a new
        // tr pops the td and the old tr; with a further table open inside that td, it stops at the
        // inner table and pops nothing.
        for (std::size_t k = m_stack.size(); k-- > 0;) {
            const std::string& open = m_stack[k];
            // A td and a th end each other, as both are cells of one row.
            if (open == name || (withinTable && name != "tr" && (open == "td" || open == "th"))) {
                m_stack.resize(k);
                return;
            }
            if (withinTable && open == "table")
                return;
        }
    }

    std::string_view m_in;
    std::string m_out;
    bool m_cut = false;
    // Lower-cased names of the elements open at this point of the scan, outermost first; its size
    // is the depth that is compared with kParserMaxDepth.
    std::vector<std::string> m_stack;
    std::array<int, kFormattingNames.size()> m_formattingOpen{};
    int m_formatting = 0;
};

// Spaces and control characters at both ends go, so that they cannot hide a scheme from HasScheme.
// The cast matters: where char is signed, the bytes of UTF-8 text above 127 would be negative and
// would be trimmed as well.
std::string_view TrimmedAddress(std::string_view address) {
    const auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!address.empty() && isSpace(address.front()))
        address.remove_prefix(1);
    while (!address.empty() && isSpace(address.back()))
        address.remove_suffix(1);
    return address;
}

// Only the address is lower-cased, so the scheme must be given in lower case. EqualsLower builds
// on this and has the same condition.
bool HasScheme(std::string_view address, std::string_view scheme) {
    if (address.size() < scheme.size())
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (LowerAsciiChar(address[i]) != scheme[i])
            return false;
    return true;
}

// Serves both text and attribute values. The parser has already decoded the entities, so an
// ampersand must be escaped again, and the double quote is escaped because WithAttributes puts
// values between double quotes.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

bool EqualsLower(std::string_view value, std::string_view lower) {
    return value.size() == lower.size() && HasScheme(value, lower);
}

// Gives back the word from the list, not the input's own spelling, and an empty view when none
// fits. The view points at a string literal, so it outlives the local arrays the callers pass in.
template <std::size_t N>
std::string_view OneOfLower(std::string_view value, const std::array<std::string_view, N>& words) {
    for (const std::string_view word : words)
        if (EqualsLower(value, word))
            return word;
    return {};
}

std::string_view TrimmedSpace(std::string_view text) {
    while (!text.empty() && IsHtmlSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsHtmlSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (LowerAsciiChar(c) >= 'a' && LowerAsciiChar(c) <= 'f');
}

// A colour name or #rgb / #rrggbb, lower-cased; empty for anything else.
std::string ColourValue(std::string_view value) {
    value = TrimmedSpace(value);
    constexpr std::size_t kLongestName = 20;
    bool valid = false;
    // For example, #FFF with spaces around it gives #fff, while rgb(1,2,3) fits neither form and
    // gives nothing. A name is checked for letters and length only, not against a list of colours.
    if (!value.empty() && value.front() == '#')
        valid = (value.size() == 4 || value.size() == 7) && std::all_of(value.begin() + 1, value.end(), IsHexDigit);
    else
        valid = !value.empty() && value.size() <= kLongestName && std::all_of(value.begin(), value.end(), IsAsciiLetter);
    if (!valid)
        return {};
    std::string colour(value);
    std::transform(colour.begin(), colour.end(), colour.begin(), LowerAsciiChar);
    return colour;
}

// A whole number of at most four digits within 0..max, written back plainly.
std::string NumberValue(std::string_view value, int max, std::string_view unit = {}) {
    value = TrimmedSpace(value);
    // With the unit px, 12PX gives 12 and 007 gives 7. A bare px is not stripped to nothing; it
    // fails the digit check below.
    if (!unit.empty() && value.size() > unit.size() && EqualsLower(value.substr(value.size() - unit.size()), unit))
        value.remove_suffix(unit.size());
    // At most four characters, all digits, means std::stoi can neither throw nor overflow.
    if (value.empty() || value.size() > 4 || !std::all_of(value.begin(), value.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return {};
    const int number = std::stoi(std::string(value));
    // A number over the bound is dropped, not lowered to it.
    return number <= max ? std::to_string(number) : std::string();
}

// Pixels up to a bound, or a percentage up to 100.
std::string WidthValue(std::string_view value) {
    value = TrimmedSpace(value);
    constexpr int kMaxWidthPixels = 2000;
    // 50% stays 50% and 150% gives nothing; 300px goes the other way and gives 300.
    if (value.ends_with('%')) {
        const std::string percent = NumberValue(value.substr(0, value.size() - 1), 100);
        return percent.empty() ? percent : percent + '%';
    }
    return NumberValue(value, kMaxWidthPixels, "px");
}

constexpr std::array<std::string_view, 4> kHorizontalAlignments = {"left", "center", "right", "justify"};
constexpr std::array<std::string_view, 4> kVerticalAlignments = {"top", "middle", "bottom", "baseline"};

// A font size of a few words or a number with its unit, within what a message needs.
std::string FontSizeValue(std::string_view value) {
    constexpr std::array<std::string_view, 9> kWords = {"xx-small", "x-small", "small",   "medium", "large",
                                                      "x-large",  "xx-large", "smaller", "larger"};
    if (const std::string_view word = OneOfLower(value, kWords); !word.empty())
        return std::string(word);
    struct Unit {
        std::string_view name;
        int max;
    };
    // For 12pt the px round fails on the letters and the pt round gives 12pt; 40pt passes no round
    // and gives nothing. Zero is refused, so this declaration cannot shrink text away.
    for (const Unit unit : {Unit{"px", 48}, Unit{"pt", 36}, Unit{"%", 300}})
        if (std::string number = NumberValue(value, unit.max, unit.name); !number.empty() && number != "0")
            return number + std::string(unit.name);
    return {};
}

std::string TextDecorationValue(std::string_view value) {
    constexpr std::array<std::string_view, 4> kWords = {"none", "underline", "overline", "line-through"};
    std::string kept;
    int words = 0;
    // Trimming leaves a word at the front, so every round removes at least one byte and the loop
    // ends. One unknown word or a fourth word empties the whole result.
    while (!(value = TrimmedSpace(value)).empty()) {
        const std::size_t end = std::min(value.size(), value.find(' '));
        const std::string_view word = OneOfLower(value.substr(0, end), kWords);
        if (word.empty() || ++words > 3)
            return {};
        kept += kept.empty() ? "" : " ";
        kept += word;
        value.remove_prefix(end);
    }
    return kept;
}

// One declaration of a style attribute, or empty when it is not on the list.
std::string StyleDeclaration(std::string_view name, std::string_view value) {
    // The property name written out is the literal here, not the input's spelling, and a value
    // that fails its check costs only its own declaration.
    if (EqualsLower(name, "color") || EqualsLower(name, "background-color")) {
        const std::string colour = ColourValue(value);
        return colour.empty() ? colour : std::string(EqualsLower(name, "color") ? "color:" : "background-color:") + colour;
    }
    if (EqualsLower(name, "font-weight")) {
        constexpr std::array<std::string_view, 13> kWeights = {"normal", "bold", "bolder", "lighter", "100",
                                                             "200",    "300",  "400",    "500",     "600",
                                                             "700",    "800",  "900"};
        const std::string_view weight = OneOfLower(value, kWeights);
        return weight.empty() ? std::string() : "font-weight:" + std::string(weight);
    }
    if (EqualsLower(name, "font-style")) {
        constexpr std::array<std::string_view, 3> kStyles = {"normal", "italic", "oblique"};
        const std::string_view style = OneOfLower(value, kStyles);
        return style.empty() ? std::string() : "font-style:" + std::string(style);
    }
    if (EqualsLower(name, "font-size")) {
        const std::string size = FontSizeValue(value);
        return size.empty() ? size : "font-size:" + size;
    }
    if (EqualsLower(name, "text-decoration")) {
        const std::string decoration = TextDecorationValue(value);
        return decoration.empty() ? decoration : "text-decoration:" + decoration;
    }
    if (EqualsLower(name, "text-align")) {
        const std::string_view align = OneOfLower(value, kHorizontalAlignments);
        return align.empty() ? std::string() : "text-align:" + std::string(align);
    }
    return {};
}

// The declarations of a style attribute that are on the list, with plain values only.
// Escapes, comments, functions and at-rules are what CSS smuggles things in with: a
// style holding any of them is dropped whole.
std::string FilteredStyle(std::string_view style) {
    for (const char c : style)
        if (c == '\\' || c == '(' || c == ')' || c == '@' || c == '<' || c == '>' || c == '"' || c == '\'' ||
            c == '!' || c == '{' || c == '}' || (static_cast<unsigned char>(c) < ' ' && !IsHtmlSpace(c)))
            return {};
    if (style.find("/*") != kNone)
        return {};
    std::string kept;
    while (!style.empty()) {
        // A last declaration has no semicolon and find gives npos; both std::min calls keep the
        // view within the text. COLOR: Red; position:fixed; font-size:12px becomes
        // color:red;font-size:12px.
        const std::size_t end = std::min(style.size(), style.find(';'));
        const std::string_view declaration = style.substr(0, end);
        style.remove_prefix(std::min(style.size(), end + 1));
        const std::size_t colon = declaration.find(':');
        if (colon == kNone)
            continue;
        const std::string one =
            StyleDeclaration(TrimmedSpace(declaration.substr(0, colon)), TrimmedSpace(declaration.substr(colon + 1)));
        if (one.empty())
            continue;
        kept += kept.empty() ? "" : ";";
        kept += one;
    }
    return kept;
}

// Freeing needs the deallocator that belongs to the parse options. SanitizeHtml parses with a copy
// of these defaults that differs only in max_errors, so they match; a custom allocator there would
// have to be used here too.
struct GumboOutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

// How Writer treats an element: Dropped goes with everything under it, Transparent and TableBody
// lose only their own tag, and the others are written if their checks pass.
enum class ElementKind { Dropped, Transparent, Void, Plain, Font, Link, Image, Table, TableBody, Row, Cell };

ElementKind KindOf(GumboTag tag) {
    switch (tag) {
    // An element in this group loses its text as well. A tag whose contents must not show has to
    // be listed here, since the default keeps them.
    case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE: case GUMBO_TAG_TEMPLATE: case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_FRAME: case GUMBO_TAG_FRAMESET: case GUMBO_TAG_NOFRAMES: case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_EMBED: case GUMBO_TAG_APPLET: case GUMBO_TAG_PARAM: case GUMBO_TAG_SVG:
    case GUMBO_TAG_MATH: case GUMBO_TAG_AUDIO: case GUMBO_TAG_VIDEO: case GUMBO_TAG_CANVAS:
    case GUMBO_TAG_NOSCRIPT: case GUMBO_TAG_NOEMBED: case GUMBO_TAG_HEAD: case GUMBO_TAG_TITLE:
    case GUMBO_TAG_TEXTAREA: case GUMBO_TAG_SELECT: case GUMBO_TAG_INPUT: case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_BASE: case GUMBO_TAG_LINK: case GUMBO_TAG_META: case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK: case GUMBO_TAG_COLGROUP: case GUMBO_TAG_COL:
        return ElementKind::Dropped;
    case GUMBO_TAG_BR: case GUMBO_TAG_HR:
        return ElementKind::Void;
    case GUMBO_TAG_B: case GUMBO_TAG_I: case GUMBO_TAG_U: case GUMBO_TAG_S: case GUMBO_TAG_EM:
    case GUMBO_TAG_STRONG: case GUMBO_TAG_SPAN: case GUMBO_TAG_P: case GUMBO_TAG_DIV:
    case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_PRE: case GUMBO_TAG_UL: case GUMBO_TAG_OL:
    case GUMBO_TAG_LI: case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4:
    case GUMBO_TAG_H5: case GUMBO_TAG_H6: case GUMBO_TAG_CENTER: case GUMBO_TAG_BIG: case GUMBO_TAG_SMALL:
    case GUMBO_TAG_SUB: case GUMBO_TAG_SUP: case GUMBO_TAG_TT: case GUMBO_TAG_CODE: case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_DEL: case GUMBO_TAG_INS:
        return ElementKind::Plain;
    case GUMBO_TAG_FONT: return ElementKind::Font;
    case GUMBO_TAG_A: return ElementKind::Link;
    case GUMBO_TAG_IMG: return ElementKind::Image;
    case GUMBO_TAG_TABLE: return ElementKind::Table;
    case GUMBO_TAG_TBODY: case GUMBO_TAG_THEAD: case GUMBO_TAG_TFOOT: return ElementKind::TableBody;
    case GUMBO_TAG_TR: return ElementKind::Row;
    case GUMBO_TAG_TD: case GUMBO_TAG_TH: return ElementKind::Cell;
    // Anything not named above, unknown tags included, loses its tag and keeps its contents.
    default: return ElementKind::Transparent;
    }
}

// One element on the way down: what closes it, and what it adds to the counts.
struct Frame {
    // The children stay in the parsed tree, which must live until the walk ends.
    explicit Frame(const GumboVector* of) : children(of) {}

    const GumboVector* children;
    unsigned next = 0;
    // Empty unless the tag was written, so Leave can append it without asking.
    std::string close;
    // Put out after the children of a row or cell of a table that was not kept.
    std::string_view after;
    // This flag and the three below tell Leave which of Writer's counters were raised for this
    // element and must come down again.
    bool written = false;
    bool table = false;
    bool link = false;
    bool droppedTable = false;
};

// The text bytes under every table, counted without recursion.
std::unordered_map<const GumboNode*, std::size_t> TableTextBytes(const GumboNode* root) {
    // Writer::FitsTableLayout looks tables up with at(), which throws for a missing key, so each
    // table of the tree needs an entry here, even one that is dropped later.
    std::unordered_map<const GumboNode*, std::size_t> bytes;
    struct Step {
        const GumboNode* node;
        unsigned next;
        std::size_t text;
    };
    std::vector<Step> steps{{root, 0, 0}};
    while (!steps.empty()) {
        Step& step = steps.back();
        const bool element = step.node->type == GUMBO_NODE_ELEMENT || step.node->type == GUMBO_NODE_TEMPLATE;
        const GumboVector* children = step.node->type == GUMBO_NODE_DOCUMENT ? &step.node->v.document.children
                                      : element                            ? &step.node->v.element.children
                                                                           : nullptr;
        if (children != nullptr && step.next < children->length) {
            const auto* child = static_cast<const GumboNode*>(children->data[step.next++]);
            // push_back may move the steps in memory, so step must not be used after it; its next
            // was advanced before.
            steps.push_back({child, 0, 0});
            continue;
        }
        std::size_t text = step.text;
        // Comments do not count, as Writer does not put them out.
        if (!element && children == nullptr && step.node->type != GUMBO_NODE_COMMENT)
            text += std::string_view(step.node->v.text.text).size();
        if (element && step.node->v.element.tag == GUMBO_TAG_TABLE)
            bytes[step.node] = text;
        steps.pop_back();
        // A finished node adds its bytes to its parent: an outer table with 10 bytes of its own
        // around an inner one with 5 counts 15.
        if (!steps.empty())
            steps.back().text += text;
    }
    return bytes;
}

// Walks the parsed tree without recursion (its depth is the sender's choice) and
// writes what the whitelist keeps, within the caps.
class Writer final {
    using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

public:
    explicit Writer(const SanitizeOptions& options) : m_options(options) {}

    // Works once for each Writer: the counters are not reset and the result is moved out of m_out.
    std::string Write(const GumboNode* root, bool shortened) {
        m_tableTextBytes = TableTextBytes(root);
        m_frames.emplace_back(&root->v.document.children);
        while (!m_frames.empty() && !m_cut) {
            Frame& frame = m_frames.back();
            if (frame.next == frame.children->length) {
                Leave();
                continue;
            }
            // The index is advanced before Visit runs, because Visit may push a frame and leave
            // the reference to this one dangling.
            Visit(static_cast<const GumboNode*>(frame.children->data[frame.next++]));
        }
        // After a cut the open elements are closed here, innermost first. This goes past Emit,
        // which refuses everything once m_cut is set, and uses the room that kClosingReserve kept.
        // After a full walk no frame is left.
        for (auto frame = m_frames.rbegin(); frame != m_frames.rend(); ++frame)
            m_out += frame->close;
        if (m_cut || shortened) {
            m_out += "<p>";
            m_out += kShortenedLine;
            m_out += "</p>";
        }
        return std::move(m_out);
    }

private:
    void Visit(const GumboNode* node) {
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            WriteText(node->v.text.text);
            break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            Enter(node);
            break;
        default:
            break;
        }
    }

    void Leave() {
        const Frame frame = std::move(m_frames.back());
        m_frames.pop_back();
        if (frame.written)
            --m_depth;
        if (frame.table)
            --m_tables;
        if (frame.link)
            --m_links;
        if (frame.droppedTable)
            --m_droppedTables;
        // The end tag goes out without a check of the caps, because what was opened must be
        // closed. The separator is content and goes through Emit, which may refuse it.
        m_out += frame.close;
        if (!frame.after.empty())
            Emit(frame.after);
    }

    // The kinds that return early push no frame, so their children are not visited. For the rest a
    // frame is pushed even when the tag was refused, which is how the text inside it survives.
    void Enter(const GumboNode* node) {
        const GumboElement& element = node->v.element;
        Frame frame(&element.children);
        switch (KindOf(element.tag)) {
        case ElementKind::Dropped:
            return;
        case ElementKind::Void:
            Emit(element.tag == GUMBO_TAG_BR ? "<br>" : "<hr>", true);
            return;
        case ElementKind::Image:
            // An image that is not permitted, or whose address fails the check, leaves nothing
            // behind. The check trims the address itself, so the trimmed form is also the one
            // written.
            if (const std::string_view src = Attribute(element, "src");
                m_options.allowImages && IsAllowedImageAddress(src))
                Emit(WithAttributes("img", {{"src", TrimmedAddress(src)}}), true);
            return;
        case ElementKind::Transparent:
        case ElementKind::TableBody:
            break;
        case ElementKind::Plain:
            Open(frame, PlainTagName(element.tag), KeptAttributes(element));
            break;
        case ElementKind::Font: {
            Attributes kept;
            // These three keep the text of their values, which WithAttributes escapes; empty ones
            // are left out.
            for (const char* name : {"color", "size", "face"})
                if (const std::string_view value = Attribute(element, name); !value.empty())
                    kept.emplace_back(name, value);
            AddStyle(element, kept);
            Open(frame, "font", kept);
            break;
        }
        case ElementKind::Link:
            // Open stands last in the condition, so nothing is written unless the other tests
            // hold. A link inside a link is not opened, and its text joins the outer one.
            if (const std::string_view href = Attribute(element, "href");
                m_links == 0 && IsAllowedLinkAddress(href) && Open(frame, "a", {{"href", TrimmedAddress(href)}})) {
                frame.link = true;
                ++m_links;
            }
            break;
        case ElementKind::Table:
            // Each level of a table is three elements deep: the table, its row and its cell.
            if (m_droppedTables == 0 && m_tables < kSanitizedMaxTableDepth &&
                m_depth + 3 <= kSanitizedMaxDepth && FitsTableLayout(node) &&
                Open(frame, "table", KeptAttributes(element))) {
                frame.table = true;
                ++m_tables;
            } else {
                // A table inside a dropped one is dropped too, so while m_droppedTables is above
                // zero each row and cell met belongs to a table without tags.
                frame.droppedTable = true;
                ++m_droppedTables;
            }
            break;
        case ElementKind::Row:
        case ElementKind::Cell:
            // Without their table, rows and cells turn into separators: a row with a and b, then a
            // row with c, reads as a, space, b, space, break, c, space, break.
            if (m_droppedTables == 0)
                Open(frame, gumbo_normalized_tagname(element.tag), KeptAttributes(element));
            else
                frame.after = element.tag == GUMBO_TAG_TR ? "<br>" : " ";
            break;
        }
        // When m_cut is set at this point, Open has returned false and no tag was written for this
        // frame, so no end tag is lost by leaving it out.
        if (!m_cut)
            m_frames.push_back(std::move(frame));
    }

    bool FitsTableLayout(const GumboNode* table) const {
        // The text is multiplied by 3 once for this table and once for each kept table around it.
        // With 80,000 bytes an outermost table comes to 240,000, within the budget of 262,144; the
        // same text one table deeper comes to 720,000, and that table is dropped. The loop stops
        // as soon as the budget is passed, so the product cannot overflow.
        std::size_t work = m_tableTextBytes.at(table);
        for (int level = 0; level <= m_tables && work <= kTableLayoutBudget; ++level)
            work *= 3;
        return work <= kTableLayoutBudget;
    }

    // A missing, an empty and an overlong attribute look the same to the callers: an empty view.
    // Other views point into the parsed tree.
    static std::string_view Attribute(const GumboElement& element, const char* name) {
        const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
        if (attribute == nullptr)
            return {};
        const std::string_view value = attribute->value;
        return value.size() > kMaxAttributeBytes ? std::string_view() : value;
    }

    // Qt knows no strike, del or ins; the tags it knows for them look the same.
    static std::string_view PlainTagName(GumboTag tag) {
        switch (tag) {
        case GUMBO_TAG_STRIKE: case GUMBO_TAG_DEL: return "s";
        case GUMBO_TAG_INS: return "u";
        default: return gumbo_normalized_tagname(tag);
        }
    }

    // Each attribute kept for its element, its value checked and written back plainly;
    // anything that does not fit the attribute's few forms is dropped.
    Attributes KeptAttributes(const GumboElement& element) {
        Attributes kept;
        // The value checks answer with an empty string for a refusal, and this is where such an
        // attribute is left out.
        const auto keep = [&](const char* name, std::string value) {
            if (!value.empty())
                kept.emplace_back(name, Held(std::move(value)));
        };
        const auto alignment = [&](const char* name, const auto& words) {
            keep(name, std::string(OneOfLower(TrimmedSpace(Attribute(element, name)), words)));
        };
        // NumberValue drops larger numbers, so a border of 1000 gives a table without a border
        // attribute.
        constexpr int kMaxSpacing = 20;
        constexpr int kMaxSpan = 50;
        switch (element.tag) {
        case GUMBO_TAG_TABLE:
            keep("border", NumberValue(Attribute(element, "border"), kMaxSpacing));
            keep("bgcolor", ColourValue(Attribute(element, "bgcolor")));
            alignment("align", kHorizontalAlignments);
            keep("width", WidthValue(Attribute(element, "width")));
            keep("cellpadding", NumberValue(Attribute(element, "cellpadding"), kMaxSpacing));
            keep("cellspacing", NumberValue(Attribute(element, "cellspacing"), kMaxSpacing));
            break;
        case GUMBO_TAG_TR:
            keep("bgcolor", ColourValue(Attribute(element, "bgcolor")));
            alignment("align", kHorizontalAlignments);
            alignment("valign", kVerticalAlignments);
            break;
        case GUMBO_TAG_TD:
        case GUMBO_TAG_TH:
            keep("colspan", NumberValue(Attribute(element, "colspan"), kMaxSpan));
            keep("rowspan", NumberValue(Attribute(element, "rowspan"), kMaxSpan));
            keep("bgcolor", ColourValue(Attribute(element, "bgcolor")));
            alignment("align", kHorizontalAlignments);
            alignment("valign", kVerticalAlignments);
            keep("width", WidthValue(Attribute(element, "width")));
            break;
        case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3:
        case GUMBO_TAG_H4: case GUMBO_TAG_H5: case GUMBO_TAG_H6:
            alignment("align", kHorizontalAlignments);
            break;
        default:
            break;
        }
        // Each element that comes here may keep a style, including those without a case above.
        AddStyle(element, kept);
        return kept;
    }

    void AddStyle(const GumboElement& element, Attributes& kept) {
        if (std::string style = FilteredStyle(Attribute(element, "style")); !style.empty())
            kept.emplace_back("style", Held(std::move(style)));
    }

    // Checked values live until the element's tag is written.
    std::string_view Held(std::string value) {
        // A deque leaves its elements in place when it grows at the end. In a vector the strings
        // could move, and the views already handed out for the same tag would dangle.
        m_heldValues.push_back(std::move(value));
        return m_heldValues.back();
    }

    static std::string WithAttributes(std::string_view tag, const Attributes& attributes) {
        std::string text = "<";
        text += tag;
        for (const auto& [name, value] : attributes) {
            text += ' ';
            text += name;
            text += "=\"";
            AppendEscaped(text, value);
            text += '"';
        }
        text += '>';
        return text;
    }

    bool Open(Frame& frame, std::string_view tag, const Attributes& attributes) {
        // An element past the depth cap loses only its tag and the walk goes on, while a refusal
        // by Emit means that m_cut is set and the walk ends.
        const bool opened = m_depth < kSanitizedMaxDepth && Emit(WithAttributes(tag, attributes), true);
        // The tag's text holds copies by now, so the held values can go whether or not the tag was
        // written.
        m_heldValues.clear();
        if (!opened)
            return false;
        frame.close = "</" + std::string(tag) + ">";
        frame.written = true;
        ++m_depth;
        return true;
    }

    // Writes the piece whole or, when a cap is reached, nothing and stops the walk.
    bool Emit(std::string_view piece, bool isNode = false) {
        if (m_cut)
            return false;
        // Markup must not be written in part, since half a tag would spoil what follows. Text may
        // be cut, so WritePlain makes its own check.
        if (m_out.size() + piece.size() > kSanitizedMaxBytes - kClosingReserve ||
            (isNode && m_nodes >= kSanitizedMaxNodes)) {
            m_cut = true;
            return false;
        }
        m_out += piece;
        if (isNode)
            ++m_nodes;
        return true;
    }

    void WriteText(std::string_view text) {
        // Text already inside a link is not searched for addresses, as that would put one link
        // into another.
        if (m_links > 0 || m_options.linkRule == nullptr) {
            WritePlain(text);
            return;
        }
        for (const TextRun& run : m_options.linkRule(text)) {
            if (m_cut)
                return;
            // An address found by the link rule passes the same check as a link written in the
            // message; a run that fails it keeps its text.
            if (run.href.empty() || m_depth >= kSanitizedMaxDepth || !IsAllowedLinkAddress(run.href)) {
                WritePlain(run.text);
                continue;
            }
            std::string link = WithAttributes("a", {{"href", run.href}});
            AppendEscaped(link, run.text);
            link += "</a>";
            // The whole link goes out as one piece, so a cap leaves out all of it, and no frame is
            // needed to close it.
            Emit(link, true);
        }
    }

    // Text is kept up to the size cap, cut before a whole character.
    void WritePlain(std::string_view text) {
        if (m_cut || text.empty())
            return;
        if (m_nodes >= kSanitizedMaxNodes) {
            m_cut = true;
            return;
        }
        // A text counts as one node whatever its length.
        ++m_nodes;
        const std::size_t limit = kSanitizedMaxBytes - kClosingReserve;
        std::size_t characterStart = m_out.size();
        for (const char c : text) {
            // In UTF-8 only the bytes after a character's first have the top bits 10, so this byte
            // starts a character. The zero-width space goes in only here and cannot split one: 300
            // letters without a space get it before the 257th.
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                characterStart = m_out.size();
                if (m_unbroken >= kMaxUnbrokenBytes) {
                    m_out += kZeroWidthSpace;
                    m_unbroken = 0;
                }
            }
            // One byte grows to at most six, a quote written as its entity, so nine free bytes are
            // enough to stay within the limit.
            if (m_out.size() + 9 > limit) {
                // Going back to characterStart removes the bytes of a character that was only
                // partly written.
                m_out.resize(characterStart);
                m_cut = true;
                return;
            }
            // Counts bytes of the input, not their escaped length, and carries on from one text to
            // the next, so a long word split up by tags still gets its break.
            m_unbroken = IsHtmlSpace(c) ? 0 : m_unbroken + 1;
            AppendEscaped(m_out, std::string_view(&c, 1));
        }
    }

    // Held by reference, so the caller's options must outlive the Writer.
    const SanitizeOptions& m_options;
    std::deque<std::string> m_heldValues;
    std::unordered_map<const GumboNode*, std::size_t> m_tableTextBytes;
    std::vector<Frame> m_frames;
    std::string m_out;
    // Written tags and texts count alike towards kSanitizedMaxNodes.
    std::size_t m_nodes = 0;
    // Elements whose tag was written and is still open; those that lost their tag do not count,
    // however deep the tree is.
    int m_depth = 0;
    int m_tables = 0;
    int m_links = 0;
    int m_droppedTables = 0;
    // Bytes of text since the last place where a line can break.
    std::size_t m_unbroken = 0;
    bool m_cut = false;
};

} // namespace

// An address must begin with one of these schemes, so a relative address is refused like any other
// scheme.
bool IsAllowedLinkAddress(std::string_view address) {
    address = TrimmedAddress(address);
    return HasScheme(address, "http:") || HasScheme(address, "https:") || HasScheme(address, "mailto:");
}

bool IsAllowedImageAddress(std::string_view address) {
    address = TrimmedAddress(address);
    return HasScheme(address, "http:") || HasScheme(address, "https:");
}

std::string SanitizeHtml(std::string_view html, const SanitizeOptions& options) {
    // Gumbo's tree points into the text it parsed, so input must outlive parsed; the order of the
    // declarations sees to that.
    const ParserInput input(html);
    GumboOptions parserOptions = kGumboDefaultOptions;
    // Parse errors are of no use here and would cost memory per error.
    parserOptions.max_errors = 0;
    const std::unique_ptr<GumboOutput, GumboOutputDeleter> parsed(
        gumbo_parse_with_options(&parserOptions, input.Text().data(), input.Text().size()));
    // Without a tree nothing of the message can be written, so the shortened line stands alone.
    if (parsed == nullptr)
        return std::string(kShortenedLine);
    return Writer(options).Write(parsed->document, input.Cut());
}
