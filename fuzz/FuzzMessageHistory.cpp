// The private-message history file: the input is read as a file's contents and turned
// into the history window's lines. As the text of a message, it is written as one
// entry and read back: the entry must come back whole, and writing what was read must
// read the same lines again (less a trailing empty line, which a comma list drops).

#include "core/HistoryLines.h"
#include "core/MessageHistory.h"
#include "FuzzCheck.h"
#include "protocol/WireCodec.h"

#include <string>
#include <vector>

namespace {

constexpr std::string_view kTimeText = "24.12.2002 18:03:11";

void CheckFileContents(std::string_view contents) {
    const std::vector<std::string> history = ParseHistory(contents);
    Require(history.size() % 2 == 0 && history.size() <= 100);
    for (const RichLine& line : HistoryLines(history, "super", "Nick"))
        Require(line.text.find_first_of("\r\n") == std::string::npos);
}

std::vector<std::string> WithoutTrailingEmpty(std::vector<std::string> lines) {
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

void CheckEntry(std::string_view text) {
    const std::string header = std::string(kHistorySent) + " (" + std::string(kTimeText) + "):";
    const std::vector<std::string> first = ParseHistory(FormatHistoryEntry(kHistorySent, kTimeText, text));
    if (FromCommaList(text).empty()) {
        Require(first.empty());
        return;
    }
    Require(first.size() == 2 && first[0] == header);

    const std::vector<std::string> second =
        ParseHistory(FormatHistoryEntry(kHistorySent, kTimeText, first[1]));
    Require(second.size() == 2 && second[0] == header);
    Require(FromCommaList(second[1]) == WithoutTrailingEmpty(FromCommaList(first[1])));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = FuzzInput(data, size);
    CheckFileContents(input);
    CheckEntry(input);
    return 0;
}
