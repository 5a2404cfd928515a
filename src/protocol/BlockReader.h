#pragma once

// The receiving half of the framing, incremental: bytes go in as they arrive, in any
// split; every complete block is inflated and walked, and its lines or its raw message
// go to the sink. The reader owns its inflate buffer, so two connections never share
// one, and it is never fed again while one of its own sink calls runs (the owner's
// receiving guard sees to that).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

inline constexpr std::size_t kInflateLimit = 1024000;

class BlockReaderSink {
public:
    virtual ~BlockReaderSink() = default;
    // A line without its line feed; never empty.
    virtual void HandleLine(std::string_view line) = 0;
    // Raw mode is already off when this runs.
    virtual void HandleRawBlock(std::string_view rawMessage) = 0;
    virtual void BlockHandled() = 0;
    virtual void DecompressionError() = 0;
};

class BlockReader final {
public:
    explicit BlockReader(BlockReaderSink& sink);
    ~BlockReader();
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    enum class FeedResult { Ok, DecompressionFailed };
    // On DecompressionFailed everything buffered, the rest of these bytes included, is gone
    // and the sink has been told; the caller stops reading for this poll.
    FeedResult Feed(std::string_view bytes);

    // Called from HandleLine for FROM_GAME_RAW_DATA: the next item of the inflated stream
    // is a raw message of this many bytes. A length no block could ever hold (below 1 or
    // above the inflate limit) is refused, because raw mode would then swallow every
    // following block for good.
    bool EnterRawMode(int length);
    bool rawMode() const { return m_rawMode; }
    int rawLength() const { return m_rawLength; }
    std::size_t bufferedSize() const { return m_buffer.size() - m_consumed; }

private:
    // Handles every complete block at the front of data; returns the bytes consumed,
    // or npos after a decompression failure.
    std::size_t HandleBlocks(std::string_view data);
    bool Inflate(std::string_view compressed, std::size_t& inflatedSize);
    void Walk(std::string_view content);

    class Inflater;
    BlockReaderSink& m_sink;
    std::unique_ptr<Inflater> m_inflater;
    std::string m_buffer;
    std::size_t m_consumed = 0;
    bool m_rawMode = false;
    int m_rawLength = 0;
};
