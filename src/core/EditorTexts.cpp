#include "core/EditorTexts.h"

#include "protocol/WireCodec.h"

#include <charconv>

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    text = TrimControl(text);
    // from_chars takes a minus only; a plus goes, but not in front of a minus.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
