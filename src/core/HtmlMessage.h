#pragma once

// A received private message as an HTML document: addresses in its text become links,
// and the whole passes the sanitizer, which keeps images only on request.

#include "core/HtmlSanitizer.h"

#include <QString>
#include <string>
#include <string_view>
#include <vector>

// The link rule on the text of a text node: "http://..." and "www..." up to the next
// delimiter become links; "www." addresses get "http://" in front, the link text never
// shows it.
std::vector<TextRun> LinkRuns(std::string_view text);
// The lines (wire bytes) in the font face, each ending in a break, sanitized.
QString HtmlMessageDocument(const std::vector<std::string>& lines, std::string_view fontFace, bool noImages);
