/*
 * Splits editor text into lines and reads whole numbers strictly, keeping empty lines in the
 * middle: "a\r\n\r\nb" gives "a", "" and "b".
 */
#include "players/EditorTexts.h"

#include "protocol/WireCodec.h"

#include <charconv>

std::vector<std::string> LinesOfText(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    text = TrimControl(text);
    // from_chars takes a minus only; a plus goes, but not in front of a minus.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parser stops at the first character that is no digit, so "12x" yields 12 with the end
    // short of the text; the last test rejects it.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
