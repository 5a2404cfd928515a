#include "messaging/HtmlMessage.h"

#include "protocol/WireCodec.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kWww = "www.";
constexpr std::string_view kLinkDelimiters = ",;!\"(){[]}<> ";

// 1-based, 0 when absent.
std::size_t PositionOf(std::string_view text, std::string_view what) {
    const std::size_t found = text.find(what);
    return found == std::string_view::npos ? 0 : found + 1;
}

// Case-insensitive for A..Z only, like every other name comparison here.
std::size_t FindNoCase(const std::string& text, std::string_view what, std::size_t from) {
    return LowerAscii(text).find(LowerAscii(what), from);
}

} // namespace

std::size_t FindLinkStart(std::string_view marker, std::string_view line) {
    std::size_t offset = 1;
    std::string_view rest = line;
    for (;;) {
        const std::size_t p = PositionOf(rest, marker);
        const std::size_t q = PositionOf(rest, "<");
        if (q == 0 || q >= p)
            return p > 0 ? offset + p - 1 : 0;
        offset += q - 1;
        rest.remove_prefix(q - 1);
        const std::size_t g = PositionOf(rest, ">");
        if (g == 0)
            return 0;
        rest.remove_prefix(g);
        offset += g;
    }
}

std::string LinkifyLine(std::string_view line) {
    std::string out;
    std::string rest(line);
    for (;;) {
        const std::size_t http = FindLinkStart(kHttp, rest);
        const std::size_t www = FindLinkStart(kWww, rest);
        std::size_t p = 0;
        if (http > 0 && www > 0)
            p = std::min(http, www);
        else
            p = std::max(http, www);
        if (p == 0)
            break;
        out.append(rest, 0, p - 1);
        rest.erase(0, p - 1);
        if (!rest.starts_with(kHttp))
            rest.insert(0, kHttp);
        const std::size_t end = std::min(rest.find_first_of(kLinkDelimiters), rest.size());
        const std::string url = rest.substr(0, end);
        rest.erase(0, end);
        out += "<a href=\"" + url + "\" target=_blank>" + url.substr(kHttp.size()) + "</a>";
    }
    out += rest;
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
        std::string closing = "</";
        closing += tag;
        closing += '>';
        for (std::size_t start = FindNoCase(text, opening, 0); start != std::string::npos;
             start = FindNoCase(text, opening, 0)) {
            if (tag == "img") {
                text.erase(start, opening.size());
                continue;
            }
            const std::size_t close = FindNoCase(text, closing, start);
            text.erase(start,
                       close == std::string::npos ? std::string::npos : close + closing.size() - start);
        }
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
