#pragma once

// A history file read from its end, one entry at a time, in pieces: showing the newest
// entries costs the same for a history of 3 MB as of 300 MB, and a search can walk the
// whole file without holding it.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct HistoryEntry final {
    std::string header;
    // The message lines as a comma list.
    std::string text;
};

class HistoryTail final {
public:
    static constexpr std::int64_t kPieceBytes = 256 * 1024;
    // Reads size bytes at offset into the string; false when the source cannot.
    using ReadPiece = std::function<bool(std::int64_t offset, std::int64_t size, std::string& into)>;

    HistoryTail(std::int64_t size, ReadPiece read, std::int64_t pieceBytes = kPieceBytes);
    // A file; nullopt when it cannot be opened.
    static std::optional<HistoryTail> OfFile(const QString& path);

    // The next older entry; nullopt once the start of the file is reached or a read failed.
    std::optional<HistoryEntry> OlderEntry();
    // Bytes of the file not yet read.
    std::int64_t unread() const { return m_start; }
    // No older entry is left (or a read failed); entries may be left while nothing is unread.
    bool finished() const { return m_done || m_failed; }
    bool failed() const { return m_failed; }

private:
    std::optional<std::string> PreviousLine();
    // Reads the piece before what is buffered; false at the start of the file or on failure.
    bool ReadEarlier();

    std::int64_t m_start;
    ReadPiece m_read;
    std::int64_t m_pieceBytes;
    // The file from m_start on that is not yet split into lines; it always begins at the
    // start of a line or of the file once split.
    std::string m_buffer;
    // Whole lines, oldest first, not yet handed out.
    std::vector<std::string> m_lines;
    bool m_failed = false;
    bool m_done = false;
    // Whether the next segment handed out ended with a separator: all but the last one do.
    bool m_segmentTerminated = false;
};
