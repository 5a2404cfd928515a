#include "messaging/HtmlMessage.h"

#include "protocol/WireCodec.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kWww = "www.";
constexpr std::string_view kLinkDelimiters = ",;!\"(){[]}<> ";
constexpr std::size_t kNone = std::string_view::npos;

// The "<" of a line from a given point on; a later look from a point before the one
// found answers at once, so a line without tags is not searched once per link.
class TagOpenings final {
public:
    explicit TagOpenings(std::string_view line) : m_line(line) {}

    std::size_t From(std::size_t from) {
        if (from < m_searchedFrom || from > m_found) {
            m_searchedFrom = from;
            m_found = m_line.find('<', from);
        }
        return m_found;
    }

private:
    std::string_view m_line;
    std::size_t m_searchedFrom = kNone;
    std::size_t m_found = kNone;
};

// The first occurrence of marker at or after from that stands before the next "<", or
// after the ">" that closes it. The marker is only looked for again once the scan has
// passed it, so a line full of tags is read once, not once per tag.
std::size_t FindOutsideTags(std::string_view marker, std::string_view line, std::size_t from,
                            TagOpenings& openings) {
    std::size_t p = line.find(marker, from);
    std::size_t q = openings.From(from);
    for (;;) {
        if (p == kNone || q == kNone || q >= p)
            return p;
        const std::size_t g = line.find('>', q);
        if (g == kNone)
            return kNone;
        from = g + 1;
        if (p < from)
            p = line.find(marker, from);
        q = openings.From(from);
    }
}

// Every opening (case-blind) taken out, with what follows it up to and including
// closing, or to the end when closing is missing; only the opening when closing is
// empty. Each search sees the text as the removals before it left it, so an opening
// that a removal joins together counts too; the line is still read only once.
std::string StripElement(const std::string& text, std::string_view opening, std::string_view closing) {
    const std::string lower = LowerAscii(text);
    const auto after = [&](std::size_t openingEnd) {
        if (closing.empty())
            return openingEnd;
        const std::size_t close = lower.find(closing, openingEnd);
        return close == kNone ? text.size() : close + closing.size();
    };
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        // Only the last bytes kept so far can begin an opening that runs on into the text.
        const std::size_t tail = std::min(out.size(), opening.size() - 1);
        const std::string joined =
            LowerAscii(std::string_view(out).substr(out.size() - tail)) + lower.substr(pos, opening.size() - 1);
        const std::size_t inJoined = joined.find(opening);
        if (inJoined != kNone && inJoined < tail) {
            const std::size_t openingEnd = pos + opening.size() - (tail - inJoined);
            out.resize(out.size() - tail + inJoined);
            pos = after(openingEnd);
            continue;
        }
        const std::size_t found = lower.find(opening, pos);
        if (found == kNone)
            break;
        out.append(text, pos, found - pos);
        pos = after(found + opening.size());
    }
    out.append(text, pos);
    return out;
}

} // namespace

std::size_t FindLinkStart(std::string_view marker, std::string_view line) {
    TagOpenings openings(line);
    const std::size_t found = FindOutsideTags(marker, line, 0, openings);
    return found == kNone ? 0 : found + 1;
}

std::string LinkifyLine(std::string_view line) {
    std::string out;
    std::size_t cursor = 0;
    TagOpenings openings(line);
    std::size_t http = FindOutsideTags(kHttp, line, 0, openings);
    std::size_t www = FindOutsideTags(kWww, line, 0, openings);
    for (;;) {
        // A link ends outside every tag, so what lies past it is found as from its end;
        // only a marker inside the link just written is looked for again.
        if (http != kNone && http < cursor)
            http = FindOutsideTags(kHttp, line, cursor, openings);
        if (www != kNone && www < cursor)
            www = FindOutsideTags(kWww, line, cursor, openings);
        const std::size_t p = std::min(http, www);
        if (p == kNone)
            break;
        out.append(line.substr(cursor, p - cursor));
        const std::string_view rest = line.substr(p);
        const std::size_t end = std::min(rest.find_first_of(kLinkDelimiters), rest.size());
        std::string url = rest.starts_with(kHttp) ? std::string() : std::string(kHttp);
        url.append(rest.substr(0, end));
        cursor = p + end;
        out += "<a href=\"" + url + "\" target=_blank>" + url.substr(kHttp.size()) + "</a>";
    }
    out.append(line.substr(cursor));
    return out;
}

std::string StripActiveTags(std::string_view line, bool alsoImg) {
    static constexpr std::array<std::string_view, 4> kTags = {"script", "object", "applet", "img"};
    std::string text(line);
    for (std::string_view tag : kTags) {
        if (tag == "img" && !alsoImg)
            continue;
        std::string opening(1, '<');
        opening += tag;
        std::string closing;
        // The rest of an img tag stays as plain text.
        if (tag != "img") {
            closing = "</";
            closing += tag;
            closing += '>';
        }
        text = StripElement(text, opening, closing);
    }
    return text;
}

std::vector<std::string> HtmlMessageLines(const std::vector<std::string>& lines, std::string_view fontFace,
                                          bool noImages) {
    std::vector<std::string> document;
    document.reserve(lines.size() + 2);
    document.push_back("<font face=\"" + std::string(fontFace) + "\">");
    for (const std::string& line : lines)
        document.push_back(StripActiveTags(LinkifyLine(line), noImages) + "<br>");
    document.emplace_back("</font>");
    return document;
}
