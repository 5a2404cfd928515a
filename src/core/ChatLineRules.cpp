/*
 * Shortens names and typed lines by bytes; a text within its limit comes back whole.
 */
#include "core/ChatLineRules.h"

std::string ChatLineName(std::string_view name) {
    if (name.size() <= kChatNameLimit)
        return std::string(name);
    return std::string(name.substr(0, kChatNameLimit - 1)) + '.';
}

std::string ToallText(std::string_view line) {
    return std::string(line.substr(0, kToallTextLimit));
}
