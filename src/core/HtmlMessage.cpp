/*
 * Joins the message lines into one HTML string and passes it to SanitizeHtml, which calls LinkRuns
 * back on text outside existing links. Links are therefore found after parsing, never inside tags
 * or attributes.
 */
#include "core/HtmlMessage.h"

#include "core/WireText.h"

#include <algorithm>

namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kWww = "www.";
constexpr std::string_view kLinkDelimiters = ",;!\"(){[]}<> ";
constexpr std::size_t kNone = std::string_view::npos;

} // namespace

std::vector<TextRun> LinkRuns(std::string_view text) {
    std::vector<TextRun> runs;
    std::size_t cursor = 0;
    std::size_t http = text.find(kHttp);
    std::size_t www = text.find(kWww);
    for (;;) {
        // Only a marker inside the link just taken is looked for again, so a text full
        // of one marker is not searched for the other once per link.
        if (http != kNone && http < cursor)
            http = text.find(kHttp, cursor);
        if (www != kNone && www < cursor)
            www = text.find(kWww, cursor);
        // npos is the largest value, so the minimum picks whichever marker exists, and equals npos
        // only when both are gone.
        const std::size_t p = std::min(http, www);
        if (p == kNone)
            break;
        if (p > cursor)
            runs.push_back({std::string(text.substr(cursor, p - cursor)), {}});
        const std::string_view rest = text.substr(p);
        const std::size_t end = std::min(rest.find_first_of(kLinkDelimiters), rest.size());
        std::string url = rest.starts_with(kHttp) ? std::string() : std::string(kHttp);
        url.append(rest.substr(0, end));
        cursor = p + end;
        // Braced initializers run left to right, so the text is copied out before url is moved.
        runs.push_back({url.substr(kHttp.size()), std::move(url)});
    }
    // Empty text still gives one empty run, so the result is never empty.
    if (cursor < text.size() || runs.empty())
        runs.push_back({std::string(text.substr(cursor)), {}});
    return runs;
}

QString HtmlMessageDocument(const std::vector<std::string>& lines, std::string_view fontFace, bool noImages) {
    QString document = QStringLiteral("<font face=\"") + TextFromWire(fontFace) + QStringLiteral("\">");
    for (const std::string& line : lines) {
        document += TextFromWire(line);
        document += QStringLiteral("<br>");
    }
    document += QStringLiteral("</font>");
    // The view passed to the sanitizer points into this array, which must outlive the call.
    const QByteArray utf8 = document.toUtf8();
    const std::string sanitized =
        SanitizeHtml(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                     SanitizeOptions{.allowImages = !noImages, .linkRule = LinkRuns});
    return QString::fromUtf8(sanitized.data(), static_cast<qsizetype>(sanitized.size()));
}
