/*
 * Turns stored history pairs into coloured lines for display, replacing the words You and Opposite
 * at the start of a header with the two names and keeping the rest of it.
 */
#include "core/HistoryLines.h"

#include "protocol/WireCodec.h"

#include <QtGlobal>

const char* const kUnknownHeader = QT_TRANSLATE_NOOP("HistoryLines", "unknown:");

namespace {

// The word must be followed by a colon or a space, so a header such as Younger: is not taken for
// You.
bool BeginsWithWord(std::string_view header, std::string_view word) {
    return header.size() > word.size() && header.starts_with(word) &&
           (header[word.size()] == ':' || header[word.size()] == ' ');
}

} // namespace

std::vector<RichLine> HistoryLines(const std::vector<std::string>& history, std::string_view ownAccount,
                                   std::string_view nickname) {
    std::vector<RichLine> lines;
    // A last header without its text is left out.
    for (std::size_t pair = 0; pair + 1 < history.size(); pair += 2) {
        const std::string_view header = history[pair];
        if (BeginsWithWord(header, "You"))
            lines.push_back(
                {std::string(ownAccount) + std::string(header.substr(3)), true, kSentHeaderColor});
        else if (BeginsWithWord(header, "Opposite"))
            lines.push_back(
                {std::string(nickname) + std::string(header.substr(8)), true, kReceivedHeaderColor});
        else
            lines.push_back({kUnknownHeader, true, kReceivedHeaderColor});
        for (const std::string& item : FromCommaList(history[pair + 1]))
            lines.push_back({"\t" + item, false, kMessageLineColor});
    }
    return lines;
}
