#pragma once

// The client's own status names: index i is the value of attribute 53. The window
// keeps them in its status box; these are the rules of replacing them and of going
// away and coming back.

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kDefaultStatusNames = "Online,Away,DND";

std::vector<std::string> ParseStatusNames(std::string_view text);
// After the names were replaced, the entry to select: the one that equals the text
// shown before, ignoring case; else the first; -1 for an empty list.
int StatusIndexAfterReplace(const std::vector<std::string>& names, std::string_view shownText);
// The first name that reads "away" ignoring case, or -1.
int AwayStatusIndex(const std::vector<std::string>& names);
// Going away selects the away entry; coming back selects the first entry only when
// the away entry is the selected one, so a status the user picked stays.
int StatusIndexAfterSetAway(const std::vector<std::string>& names, int selected, bool goAway);
