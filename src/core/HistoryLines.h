#pragma once

// What the history window shows for one account: each entry's header in bold (the
// own account name in purple for sent messages, the player's nickname in red for
// received ones), then its message lines, each behind a tab.

#include "core/RtfWriter.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr RgbColor kSentHeaderColor{128, 0, 128};
inline constexpr RgbColor kReceivedHeaderColor{255, 0, 0};
inline constexpr RgbColor kMessageLineColor{0, 0, 0};
// The header of an entry that names neither side; the window shows it translated.
extern const char* const kUnknownHeader;

// history: pairs of a header and a comma list of lines, as the history file gives them.
std::vector<RichLine> HistoryLines(const std::vector<std::string>& history, std::string_view ownAccount,
                                   std::string_view nickname);
