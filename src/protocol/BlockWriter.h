#pragma once

// The sending half of the framing: message lines gathered into blocks, each compressed
// at zlib level 9 and queued behind its two-byte big-endian length. No socket here; the
// owner takes bytes from the front of the queue as its socket accepts them.

#include "protocol/SendResult.h"
#include "protocol/ToGameIds.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

inline constexpr std::size_t kLineBufferLimit = 4096;
inline constexpr std::size_t kSendQueueLimit = 0x40000;
inline constexpr std::size_t kMaxBlockLength = 0xFFFF;

class BlockWriter final {
public:
    // The client announces raw blocks with TO_GAME_RAW_DATA; a server writes FROM_GAME_RAW_DATA.
    explicit BlockWriter(int rawAnnouncementId = TO_GAME_RAW_DATA);
    ~BlockWriter();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // Appends the line, packing the line buffer first when the line would bring it to
    // 4,096 bytes, and at once when it holds 4,096 bytes afterwards. A payload holding a
    // line feed is refused whole: the peer would read its tail as a message of its own.
    SendResult QueueMessage(int id, std::string_view payload);
    // Packs the line buffer into a block, when it holds anything.
    bool FlushLines();
    // One block of lines. A block whose compressed form does not fit the length field is
    // split at the line feed nearest its middle until every piece fits; a single line
    // that still does not fit is dropped and false returned.
    bool QueueBlock(std::string_view bytes);
    // The announcement in a block of its own, then the raw message
    // (identifier byte, header, data) as one block. Nothing is queued when the raw
    // block cannot be framed, so the peer never waits for a raw block that never comes.
    bool QueueRawMessage(int id, std::string_view header, std::string_view data);

    std::string_view pendingBytes() const;
    void Consume(std::size_t count);
    std::size_t queuedSize() const { return m_queue.size() - m_sent; }
    std::size_t lineBufferSize() const { return m_lineBuffer.size(); }
    // The queue reached 262,144 bytes and was thrown away; the connection is finished.
    bool overflowed() const { return m_overflowed; }

private:
    // The length bytes and the zlib stream; empty when the stream does not fit the length field.
    std::string_view Frame(std::string_view bytes);
    void CheckOverflow();

    class Deflater;
    int m_rawAnnouncementId;
    std::unique_ptr<Deflater> m_deflater;
    std::string m_lineBuffer;
    std::string m_framed;
    std::string m_queue;
    std::size_t m_sent = 0;
    bool m_overflowed = false;
};
