#include "core/HistoryTail.h"

#include "protocol/WireCodec.h"

#include <QFile>
#include <algorithm>
#include <memory>

namespace {

constexpr std::string_view kSeparator = "---";

bool IsBreak(char byte) {
    return byte == '\r' || byte == '\n';
}

// Lines of a text that begins at a line start; a final line end adds no empty line.
void AppendLines(std::string_view text, std::vector<std::string>& lines) {
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char byte = text[pos];
        if (!IsBreak(byte)) {
            ++pos;
            continue;
        }
        lines.emplace_back(text.substr(start, pos - start));
        ++pos;
        if (byte == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;
        start = pos;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
}

} // namespace

HistoryTail::HistoryTail(std::int64_t size, ReadPiece read, std::int64_t pieceBytes)
    : m_start(size), m_read(std::move(read)), m_pieceBytes(std::max<std::int64_t>(pieceBytes, 1)) {}

std::optional<HistoryTail> HistoryTail::OfFile(const QString& path) {
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::int64_t size = file->size();
    return HistoryTail(size, [file](std::int64_t offset, std::int64_t count, std::string& into) {
        into.resize(static_cast<std::size_t>(count));
        return file->seek(offset) && file->read(into.data(), count) == count;
    });
}

bool HistoryTail::ReadEarlier() {
    if (m_start == 0 || m_failed)
        return false;
    const std::int64_t count = std::min(m_pieceBytes, m_start);
    std::string piece;
    if (!m_read(m_start - count, count, piece)) {
        m_failed = true;
        return false;
    }
    m_start -= count;
    m_buffer.insert(0, piece);
    // What stands before the first line break may be the end of a line that starts in an
    // earlier piece, and so may a line feed that ends a carriage return there.
    std::size_t whole = 0;
    if (m_start > 0) {
        const auto firstBreak = std::find_if(m_buffer.begin(), m_buffer.end(), IsBreak);
        if (firstBreak == m_buffer.end())
            return true;
        whole = static_cast<std::size_t>(firstBreak - m_buffer.begin()) + 1;
        if (*firstBreak == '\r' && whole < m_buffer.size() && m_buffer[whole] == '\n')
            ++whole;
    }
    std::vector<std::string> lines;
    AppendLines(std::string_view(m_buffer).substr(whole), lines);
    m_buffer.resize(whole);
    m_lines.insert(m_lines.begin(), std::make_move_iterator(lines.begin()),
                   std::make_move_iterator(lines.end()));
    return true;
}

std::optional<std::string> HistoryTail::PreviousLine() {
    while (m_lines.empty()) {
        if (!ReadEarlier())
            return std::nullopt;
    }
    std::string line = std::move(m_lines.back());
    m_lines.pop_back();
    return line;
}

std::optional<HistoryEntry> HistoryTail::OlderEntry() {
    // Entries are the runs of lines between separators: a header, an empty line, the
    // message lines and an empty line. A run that ends the file without its separator
    // counts only with five lines or more, as when the file is read from the front.
    while (!m_done) {
        std::vector<std::string> newestFirst;
        bool separatorBefore = false;
        while (std::optional<std::string> line = PreviousLine()) {
            if (*line == kSeparator) {
                separatorBefore = true;
                break;
            }
            newestFirst.push_back(std::move(*line));
        }
        const bool terminated = m_segmentTerminated;
        m_segmentTerminated = true;
        if (!separatorBefore)
            m_done = true;
        if (m_failed)
            return std::nullopt;
        if (newestFirst.size() < (terminated ? 4u : 5u))
            continue;
        std::reverse(newestFirst.begin(), newestFirst.end());
        const std::vector<std::string> messageLines(newestFirst.begin() + 2, newestFirst.end() - 1);
        return HistoryEntry{std::move(newestFirst.front()), ToCommaList(messageLines)};
    }
    return std::nullopt;
}
