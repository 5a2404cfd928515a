#include "protocol/BlockWriter.h"

#include "protocol/WireCodec.h"

#include <algorithm>
#include <stdexcept>
#include <zlib.h>

namespace {

std::size_t OutputReserve(std::size_t inputSize) {
    const std::size_t bound = inputSize + inputSize / 10 + 12;
    return (bound + 255) / 256 * 256;
}

} // namespace

// One deflate state for the life of the writer: a reset is much cheaper than the set-up
// and tear-down that a one-shot compress2 pays for every block, and gives the same bytes.
class BlockWriter::Deflater final {
public:
    Deflater() {
        if (deflateInit2(&m_stream, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            throw std::runtime_error("error");
        }
    }
    ~Deflater() { deflateEnd(&m_stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Appends the zlib stream of input to out.
    void Compress(std::string_view input, std::string& out);

private:
    z_stream m_stream{};
};

void BlockWriter::Deflater::Compress(std::string_view input, std::string& out) {
    if (deflateReset(&m_stream) != Z_OK) {
        throw std::runtime_error("error");
    }
    const std::size_t start = out.size();
    out.resize(start + OutputReserve(input.size()));
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    m_stream.avail_in = static_cast<uInt>(input.size());
    m_stream.next_out = reinterpret_cast<Bytef*>(out.data() + start);
    m_stream.avail_out = static_cast<uInt>(out.size() - start);
    for (;;) {
        const int result = deflate(&m_stream, Z_FINISH);
        if (result == Z_STREAM_END) {
            break;
        }
        if (result != Z_OK && result != Z_BUF_ERROR) {
            throw std::runtime_error("error");
        }
        const std::size_t used = out.size() - m_stream.avail_out;
        out.resize(out.size() + 256);
        m_stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        m_stream.avail_out = static_cast<uInt>(out.size() - used);
    }
    out.resize(out.size() - m_stream.avail_out);
}

BlockWriter::BlockWriter(int rawAnnouncementId)
    : m_rawAnnouncementId(rawAnnouncementId), m_deflater(std::make_unique<Deflater>()) {}

BlockWriter::~BlockWriter() = default;

SendResult BlockWriter::QueueMessage(int id, std::string_view payload) {
    if (payload.find('\n') != std::string_view::npos) {
        return SendResult::LineBreakInPayload;
    }
    const std::string line = MakeMessageLine(id, payload);
    if (m_lineBuffer.size() + line.size() >= kLineBufferLimit) {
        // Earlier lines are each under the buffer limit, so their block always frames.
        FlushLines();
    }
    m_lineBuffer += line;
    if (m_lineBuffer.size() >= kLineBufferLimit) {
        // The buffer now ends in this line alone or in lines that fit, so a failure is this line's.
        return FlushLines() ? SendResult::Queued : SendResult::TooLarge;
    }
    return SendResult::Queued;
}

bool BlockWriter::FlushLines() {
    if (m_lineBuffer.empty()) {
        return true;
    }
    const bool framed = QueueBlock(m_lineBuffer);
    m_lineBuffer.clear();
    return framed;
}

bool BlockWriter::QueueBlock(std::string_view bytes) {
    if (bytes.empty()) {
        return true;
    }
    const std::string_view framed = Frame(bytes);
    if (!framed.empty()) {
        m_queue += framed;
        CheckOverflow();
        return true;
    }
    // Split only between lines: a line cut in two would be lost by the peer, which drops
    // a block's last line when it has no line feed.
    const std::size_t middle = bytes.size() / 2;
    std::size_t cut = bytes.rfind('\n', middle);
    if (cut == std::string_view::npos || cut + 1 >= bytes.size()) {
        cut = bytes.find('\n', middle);
    }
    if (cut == std::string_view::npos || cut + 1 >= bytes.size()) {
        return false;
    }
    const bool front = QueueBlock(bytes.substr(0, cut + 1));
    const bool back = QueueBlock(bytes.substr(cut + 1));
    return front && back;
}

bool BlockWriter::QueueRawMessage(int id, std::string_view header, std::string_view data) {
    std::string raw;
    raw.reserve(1 + header.size() + data.size());
    raw += static_cast<char>(id + 32);
    raw += header;
    raw += data;
    if (raw.size() > static_cast<std::size_t>(kMaxNum3)) {
        return false;
    }
    // A copy: packing the announcement reuses the framing buffer.
    const std::string framed(Frame(raw));
    if (framed.empty()) {
        return false;
    }

    // The announcement closes its block, so the raw block is the next thing the peer inflates.
    // A short line always frames, so the announcement is queued even when an earlier line
    // in the buffer is dropped, and the raw block must then follow it.
    static_cast<void>(QueueMessage(m_rawAnnouncementId, EncodeNum3(static_cast<std::int64_t>(raw.size()))));
    const bool flushed = FlushLines();
    m_queue += framed;
    CheckOverflow();
    return flushed;
}

std::string_view BlockWriter::pendingBytes() const {
    return std::string_view(m_queue).substr(m_sent);
}

void BlockWriter::Consume(std::size_t count) {
    m_sent += std::min(count, queuedSize());
    if (m_sent == m_queue.size()) {
        m_queue.clear();
        m_sent = 0;
    } else if (m_sent >= kLineBufferLimit && m_sent * 2 >= m_queue.size()) {
        // Moving the tail down only now and then keeps 256-byte sends from being quadratic.
        m_queue.erase(0, m_sent);
        m_sent = 0;
    }
}

std::string_view BlockWriter::Frame(std::string_view bytes) {
    m_framed.assign(2, '\0');
    m_deflater->Compress(bytes, m_framed);
    const std::size_t length = m_framed.size() - 2;
    if (length > kMaxBlockLength) {
        return {};
    }
    m_framed[0] = static_cast<char>(length >> 8);
    m_framed[1] = static_cast<char>(length & 0xFF);
    return m_framed;
}

void BlockWriter::CheckOverflow() {
    if (queuedSize() >= kSendQueueLimit) {
        m_queue.clear();
        m_sent = 0;
        m_overflowed = true;
    }
}
