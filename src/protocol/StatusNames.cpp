/*
 * Applies the rules for which entry of the status box is selected, on a plain vector of names and
 * without touching the window. Names are compared in lower case, and the caller has to store the
 * returned index itself.
 */
#include "protocol/StatusNames.h"

#include "protocol/WireCodec.h"

std::vector<std::string> ParseStatusNames(std::string_view text) {
    std::vector<std::string> names;
    SplitTokens(names, text, ",");
    return names;
}

int StatusIndexAfterReplace(const std::vector<std::string>& names, std::string_view shownText) {
    const std::string shown = LowerAscii(shownText);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (LowerAscii(names[i]) == shown)
            return static_cast<int>(i);
    return names.empty() ? -1 : 0;
}

int AwayStatusIndex(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (LowerAscii(names[i]) == "away")
            return static_cast<int>(i);
    return -1;
}

int StatusIndexAfterSetAway(const std::vector<std::string>& names, int selected, bool goAway) {
    const int away = AwayStatusIndex(names);
    if (away < 0)
        return selected;
    if (goAway)
        return away;
    // Index 0 needs no change when the away entry is itself the first. With Online, Away, DND,
    // coming back turns 1 into 0 but leaves 2.
    return selected == away && away > 0 ? 0 : selected;
}
