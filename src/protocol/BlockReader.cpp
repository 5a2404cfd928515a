#include "protocol/BlockReader.h"

#include <cstring>
#include <exception>
#include <stdexcept>
#include <zlib.h>

namespace {

// An error inside one handler affects only its own line.
template <typename Call> void Guarded(Call&& call) {
    try {
        call();
    } catch (const std::exception&) {
    }
}

} // namespace

// One inflate state and one output buffer per reader. The state is reset, not rebuilt, for
// every block: the same one-call inflate as uncompress, without its set-up per block.
class BlockReader::Inflater final {
public:
    Inflater() {
        if (inflateInit(&m_stream) != Z_OK) {
            throw std::runtime_error("error");
        }
    }
    ~Inflater() { inflateEnd(&m_stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // The inflated block, or nothing when it is not one whole zlib stream or does not fit the limit.
    bool Inflate(std::string_view compressed, std::string_view& inflated);

private:
    z_stream m_stream{};
    std::unique_ptr<char[]> m_buffer = std::make_unique_for_overwrite<char[]>(kInflateLimit);
};

bool BlockReader::Inflater::Inflate(std::string_view compressed, std::string_view& inflated) {
    if (inflateReset(&m_stream) != Z_OK) {
        return false;
    }
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    m_stream.avail_in = static_cast<uInt>(compressed.size());
    m_stream.next_out = reinterpret_cast<Bytef*>(m_buffer.get());
    m_stream.avail_out = static_cast<uInt>(kInflateLimit);
    if (inflate(&m_stream, Z_FINISH) != Z_STREAM_END) {
        return false;
    }
    inflated = std::string_view(m_buffer.get(), kInflateLimit - m_stream.avail_out);
    return true;
}

BlockReader::BlockReader(BlockReaderSink& sink) : m_sink(sink) {}

BlockReader::~BlockReader() = default;

BlockReader::FeedResult BlockReader::Feed(std::string_view bytes) {
    if (bufferedSize() == 0) {
        // Nothing held back: walk the caller's bytes where they are and keep only the tail.
        const std::size_t used = HandleBlocks(bytes);
        if (used == std::string_view::npos) {
            return FeedResult::DecompressionFailed;
        }
        m_buffer.assign(bytes.substr(used));
        m_consumed = 0;
        return FeedResult::Ok;
    }
    m_buffer.append(bytes);
    const std::size_t used = HandleBlocks(std::string_view(m_buffer).substr(m_consumed));
    if (used == std::string_view::npos) {
        return FeedResult::DecompressionFailed;
    }
    m_consumed += used;
    if (m_consumed == m_buffer.size()) {
        m_buffer.clear();
        m_consumed = 0;
    } else if (m_consumed * 2 >= m_buffer.size()) {
        m_buffer.erase(0, m_consumed);
        m_consumed = 0;
    }
    return FeedResult::Ok;
}

bool BlockReader::EnterRawMode(int length) {
    if (length < 1 || static_cast<std::size_t>(length) > kInflateLimit) {
        return false;
    }
    m_rawMode = true;
    m_rawLength = length;
    return true;
}

std::size_t BlockReader::HandleBlocks(std::string_view data) {
    std::size_t pos = 0;
    while (data.size() - pos >= 2) {
        const std::size_t length =
            (static_cast<unsigned char>(data[pos]) << 8) | static_cast<unsigned char>(data[pos + 1]);
        if (data.size() - pos - 2 < length) {
            break;
        }
        if (!m_inflater) {
            m_inflater = std::make_unique<Inflater>();
        }
        std::string_view content;
        if (!m_inflater->Inflate(data.substr(pos + 2, length), content)) {
            m_buffer.clear();
            m_consumed = 0;
            Guarded([this] { m_sink.DecompressionError(); });
            return std::string_view::npos;
        }
        Walk(content);
        pos += 2 + length;
        Guarded([this] { m_sink.BlockHandled(); });
    }
    return pos;
}

void BlockReader::Walk(std::string_view content) {
    // A zero byte ends the text before any line feed behind it. Where the next zero byte
    // lies is looked up once per block, and again only after a raw message steps over it.
    std::size_t zeroAt = content.find('\0');
    std::size_t pos = 0;
    while (pos < content.size()) {
        const std::size_t left = content.size() - pos;
        if (m_rawMode) {
            // Too short a block keeps raw mode on: the raw message may start the next block.
            if (static_cast<std::size_t>(m_rawLength) > left) {
                return;
            }
            const std::string_view raw = content.substr(pos, static_cast<std::size_t>(m_rawLength));
            m_rawMode = false;
            Guarded([this, raw] { m_sink.HandleRawBlock(raw); });
            pos += raw.size();
            if (zeroAt != std::string_view::npos && zeroAt < pos) {
                zeroAt = content.find('\0', pos);
            }
            continue;
        }
        const auto* item = content.data() + pos;
        const auto* lineFeed = static_cast<const char*>(std::memchr(item, '\n', left));
        if (lineFeed == nullptr || lineFeed == item) {
            return;
        }
        const std::string_view line(item, static_cast<std::size_t>(lineFeed - item));
        if (zeroAt < pos + line.size()) {
            return;
        }
        Guarded([this, line] { m_sink.HandleLine(line); });
        pos += line.size() + 1;
    }
}
