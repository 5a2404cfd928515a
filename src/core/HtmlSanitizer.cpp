#include "core/HtmlSanitizer.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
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

constexpr std::array<std::string_view, 14> kFormattingNames = {"a",      "b",     "big",    "code", "em",
                                                               "font",   "i",     "nobr",   "s",    "small",
                                                               "strike", "strong", "tt",    "u"};
constexpr std::array<std::string_view, 17> kVoidNames = {"area",  "base",  "br",     "col",  "embed",
                                                         "hr",    "img",   "input",  "keygen", "link",
                                                         "meta",  "param", "source", "track", "wbr",
                                                         "frame", "basefont"};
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
        while (i < s.size() && IsHtmlSpace(s[i]))
            ++i;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            const std::size_t close = s.find(s[i], i + 1);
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
    explicit ParserInput(std::string_view html) : m_in(html.substr(0, std::min(html.size(), kMaxParsedBytes))) {
        m_cut = html.size() > m_in.size();
        m_out.reserve(m_in.size());
        Scan();
    }

    const std::string& Text() const { return m_out; }
    bool Cut() const { return m_cut; }

private:
    void Scan() {
        std::size_t copied = 0;
        std::size_t i = 0;
        while ((i = m_in.find('<', i)) != kNone) {
            const std::size_t start = i;
            if (m_in.substr(i).starts_with("<!--")) {
                const std::size_t close = m_in.find("-->", i + 4);
                i = close == kNone ? m_in.size() : close + 3;
                continue;
            }
            const bool closing = i + 1 < m_in.size() && m_in[i + 1] == '/';
            const std::size_t nameStart = i + (closing ? 2 : 1);
            if (nameStart >= m_in.size() || !IsAsciiLetter(m_in[nameStart])) {
                i = nameStart;
                continue;
            }
            std::size_t nameEnd = nameStart;
            while (nameEnd < m_in.size() && !IsHtmlSpace(m_in[nameEnd]) && m_in[nameEnd] != '/' &&
                   m_in[nameEnd] != '>')
                ++nameEnd;
            const std::size_t end = TagEnd(m_in, nameEnd);
            if (end == kNone)
                break;
            std::string name(m_in.substr(nameStart, nameEnd - nameStart));
            std::transform(name.begin(), name.end(), name.begin(), LowerAsciiChar);
            const bool keep = closing ? (EndTag(name), true) : StartTag(name);
            if (!keep) {
                m_out.append(m_in, copied, start - copied);
                copied = end;
            }
            i = end;
        }
        m_out.append(m_in, copied);
    }

    bool StartTag(const std::string& name) {
        if (IsOneOf(name, kVoidNames))
            return true;
        if (IsOneOf(name, kSiblingClosedNames))
            PopTo(name, name == "tr" || name == "td" || name == "th");
        const auto formatting = std::find(kFormattingNames.begin(), kFormattingNames.end(), name);
        if (formatting != kFormattingNames.end()) {
            if (m_formatting >= kParserMaxFormatting)
                return false;
            if (m_stack.size() >= kParserMaxDepth)
                return false;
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
            if (open > 0) {
                --open;
                --m_formatting;
            }
        }
        PopTo(name, false);
    }

    // Pops the nearest open element of that name with everything above it; a row or a
    // cell looks no further than its own table.
    void PopTo(const std::string& name, bool withinTable) {
        for (std::size_t k = m_stack.size(); k-- > 0;) {
            const std::string& open = m_stack[k];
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
    std::vector<std::string> m_stack;
    std::array<int, kFormattingNames.size()> m_formattingOpen{};
    int m_formatting = 0;
};

std::string_view TrimmedAddress(std::string_view address) {
    const auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!address.empty() && isSpace(address.front()))
        address.remove_prefix(1);
    while (!address.empty() && isSpace(address.back()))
        address.remove_suffix(1);
    return address;
}

bool HasScheme(std::string_view address, std::string_view scheme) {
    if (address.size() < scheme.size())
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (LowerAsciiChar(address[i]) != scheme[i])
            return false;
    return true;
}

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

struct GumboOutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

enum class ElementKind { Dropped, Transparent, Void, Plain, Font, Link, Image, Table, TableBody, Row, Cell };

ElementKind KindOf(GumboTag tag) {
    switch (tag) {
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
    case GUMBO_TAG_H5: case GUMBO_TAG_H6:
        return ElementKind::Plain;
    case GUMBO_TAG_FONT: return ElementKind::Font;
    case GUMBO_TAG_A: return ElementKind::Link;
    case GUMBO_TAG_IMG: return ElementKind::Image;
    case GUMBO_TAG_TABLE: return ElementKind::Table;
    case GUMBO_TAG_TBODY: case GUMBO_TAG_THEAD: case GUMBO_TAG_TFOOT: return ElementKind::TableBody;
    case GUMBO_TAG_TR: return ElementKind::Row;
    case GUMBO_TAG_TD: case GUMBO_TAG_TH: return ElementKind::Cell;
    default: return ElementKind::Transparent;
    }
}

// One element on the way down: what closes it, and what it adds to the counts.
struct Frame {
    explicit Frame(const GumboVector* of) : children(of) {}

    const GumboVector* children;
    unsigned next = 0;
    std::string close;
    // Put out after the children of a row or cell of a table that was not kept.
    std::string_view after;
    bool written = false;
    bool table = false;
    bool link = false;
    bool droppedTable = false;
};

// The text bytes under every table, counted without recursion.
std::unordered_map<const GumboNode*, std::size_t> TableTextBytes(const GumboNode* root) {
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
            steps.push_back({child, 0, 0});
            continue;
        }
        std::size_t text = step.text;
        if (!element && children == nullptr && step.node->type != GUMBO_NODE_COMMENT)
            text += std::string_view(step.node->v.text.text).size();
        if (element && step.node->v.element.tag == GUMBO_TAG_TABLE)
            bytes[step.node] = text;
        steps.pop_back();
        if (!steps.empty())
            steps.back().text += text;
    }
    return bytes;
}

// Walks the parsed tree without recursion (its depth is the sender's choice) and
// writes what the whitelist keeps, within the caps.
class Writer final {
public:
    explicit Writer(const SanitizeOptions& options) : m_options(options) {}

    std::string Write(const GumboNode* root, bool shortened) {
        m_tableTextBytes = TableTextBytes(root);
        m_frames.emplace_back(&root->v.document.children);
        while (!m_frames.empty() && !m_cut) {
            Frame& frame = m_frames.back();
            if (frame.next == frame.children->length) {
                Leave();
                continue;
            }
            Visit(static_cast<const GumboNode*>(frame.children->data[frame.next++]));
        }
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
        m_out += frame.close;
        if (!frame.after.empty())
            Emit(frame.after);
    }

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
            if (const std::string_view src = Attribute(element, "src");
                m_options.allowImages && IsAllowedImageAddress(src))
                Emit(WithAttributes("img", {{"src", TrimmedAddress(src)}}), true);
            return;
        case ElementKind::Transparent:
        case ElementKind::TableBody:
            break;
        case ElementKind::Plain:
            Open(frame, gumbo_normalized_tagname(element.tag), {});
            break;
        case ElementKind::Font: {
            std::vector<std::pair<std::string_view, std::string_view>> kept;
            for (const char* name : {"color", "size", "face"})
                if (const std::string_view value = Attribute(element, name); !value.empty())
                    kept.emplace_back(name, value);
            Open(frame, "font", kept);
            break;
        }
        case ElementKind::Link:
            if (const std::string_view href = Attribute(element, "href");
                m_links == 0 && IsAllowedLinkAddress(href) && Open(frame, "a", {{"href", TrimmedAddress(href)}})) {
                frame.link = true;
                ++m_links;
            }
            break;
        case ElementKind::Table:
            // Each level of a table is three elements deep: the table, its row and its cell.
            if (m_droppedTables == 0 && m_tables < kSanitizedMaxTableDepth &&
                m_depth + 3 <= kSanitizedMaxDepth && FitsTableLayout(node) && Open(frame, "table", {})) {
                frame.table = true;
                ++m_tables;
            } else {
                frame.droppedTable = true;
                ++m_droppedTables;
            }
            break;
        case ElementKind::Row:
        case ElementKind::Cell:
            if (m_droppedTables == 0)
                Open(frame, gumbo_normalized_tagname(element.tag), {});
            else
                frame.after = element.tag == GUMBO_TAG_TR ? "<br>" : " ";
            break;
        }
        if (!m_cut)
            m_frames.push_back(std::move(frame));
    }

    bool FitsTableLayout(const GumboNode* table) const {
        std::size_t work = m_tableTextBytes.at(table);
        for (int level = 0; level <= m_tables && work <= kTableLayoutBudget; ++level)
            work *= 3;
        return work <= kTableLayoutBudget;
    }

    static std::string_view Attribute(const GumboElement& element, const char* name) {
        const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
        if (attribute == nullptr)
            return {};
        const std::string_view value = attribute->value;
        return value.size() > kMaxAttributeBytes ? std::string_view() : value;
    }

    static std::string WithAttributes(std::string_view tag,
                                      const std::vector<std::pair<std::string_view, std::string_view>>& attributes) {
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

    bool Open(Frame& frame, std::string_view tag,
              const std::vector<std::pair<std::string_view, std::string_view>>& attributes) {
        if (m_depth >= kSanitizedMaxDepth || !Emit(WithAttributes(tag, attributes), true))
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
        if (m_links > 0 || m_options.linkRule == nullptr) {
            WritePlain(text);
            return;
        }
        for (const TextRun& run : m_options.linkRule(text)) {
            if (m_cut)
                return;
            if (run.href.empty() || m_depth >= kSanitizedMaxDepth || !IsAllowedLinkAddress(run.href)) {
                WritePlain(run.text);
                continue;
            }
            std::string link = WithAttributes("a", {{"href", run.href}});
            AppendEscaped(link, run.text);
            link += "</a>";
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
        ++m_nodes;
        const std::size_t limit = kSanitizedMaxBytes - kClosingReserve;
        std::size_t characterStart = m_out.size();
        for (const char c : text) {
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                characterStart = m_out.size();
                if (m_unbroken >= kMaxUnbrokenBytes) {
                    m_out += kZeroWidthSpace;
                    m_unbroken = 0;
                }
            }
            if (m_out.size() + 9 > limit) {
                m_out.resize(characterStart);
                m_cut = true;
                return;
            }
            m_unbroken = IsHtmlSpace(c) ? 0 : m_unbroken + 1;
            AppendEscaped(m_out, std::string_view(&c, 1));
        }
    }

    const SanitizeOptions& m_options;
    std::unordered_map<const GumboNode*, std::size_t> m_tableTextBytes;
    std::vector<Frame> m_frames;
    std::string m_out;
    std::size_t m_nodes = 0;
    int m_depth = 0;
    int m_tables = 0;
    int m_links = 0;
    int m_droppedTables = 0;
    // Bytes of text since the last place where a line can break.
    std::size_t m_unbroken = 0;
    bool m_cut = false;
};

} // namespace

bool IsAllowedLinkAddress(std::string_view address) {
    address = TrimmedAddress(address);
    return HasScheme(address, "http:") || HasScheme(address, "https:") || HasScheme(address, "mailto:");
}

bool IsAllowedImageAddress(std::string_view address) {
    address = TrimmedAddress(address);
    return HasScheme(address, "http:") || HasScheme(address, "https:");
}

std::string SanitizeHtml(std::string_view html, const SanitizeOptions& options) {
    const ParserInput input(html);
    GumboOptions parserOptions = kGumboDefaultOptions;
    // Parse errors are of no use here and would cost memory per error.
    parserOptions.max_errors = 0;
    const std::unique_ptr<GumboOutput, GumboOutputDeleter> parsed(
        gumbo_parse_with_options(&parserOptions, input.Text().data(), input.Text().size()));
    if (parsed == nullptr)
        return std::string(kShortenedLine);
    return Writer(options).Write(parsed->document, input.Cut());
}
