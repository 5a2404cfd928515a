// Feeds the block reader with its line routing two ways: the fuzzer's bytes as they
// are (lengths and zlib streams of its own making), or cut into pieces that are
// compressed and framed here so that the walk and the routing see real content. Each
// input is fed once in pieces and once whole; both must hand over the same items.

#include "protocol/BlockReader.h"
#include "protocol/ConnectionReceiver.h"
#include "protocol/LineRouting.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <zlib.h>

namespace {

constexpr char kPieceSeparator = '\xF5';

class CheckingReceiver final : public ConnectionReceiver {
public:
    void HandleGameMessage(int id, std::string_view payload) override { Record('g', id, payload); }
    void HandleNpcMessage(int id, std::string_view payload) override { Record('n', id, payload); }
    void HandleRawData(std::string_view rawMessage) override {
        if (rawMessage.empty() || rawMessage.size() > kInflateLimit) {
            std::abort();
        }
        Record('r', 0, rawMessage);
    }
    void BlockHandled() override { events.emplace_back("b"); }
    void DecompressionError() override {
        failed = true;
        events.emplace_back("e");
    }

    std::vector<std::string> events;
    bool failed = false;

private:
    void Record(char kind, int id, std::string_view payload) {
        // A line never carries its line feed or a zero byte, and its identifier came from one byte.
        if (kind != 'r' && (payload.find('\n') != std::string_view::npos ||
                            payload.find('\0') != std::string_view::npos || id < -32 || id > 223)) {
            std::abort();
        }
        std::string event(1, kind);
        event.append(std::to_string(id)).append(":").append(payload);
        events.push_back(std::move(event));
    }
};

class RoutingSink final : public BlockReaderSink {
public:
    RoutingSink(CheckingReceiver& receiver, bool npcServer) : m_receiver(receiver), m_npcServer(npcServer) {}
    void Attach(BlockReader& reader) { m_reader = &reader; }
    void HandleLine(std::string_view line) override {
        if (line.empty()) {
            std::abort();
        }
        RouteLine(line, m_npcServer, *m_reader, &m_receiver);
    }
    void HandleRawBlock(std::string_view rawMessage) override { m_receiver.HandleRawData(rawMessage); }
    void BlockHandled() override { m_receiver.BlockHandled(); }
    void DecompressionError() override { m_receiver.DecompressionError(); }

private:
    CheckingReceiver& m_receiver;
    bool m_npcServer;
    BlockReader* m_reader = nullptr;
};

std::string FramePieces(std::string_view content) {
    std::string stream;
    std::size_t start = 0;
    while (start <= content.size()) {
        std::size_t end = content.find(kPieceSeparator, start);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        const std::string_view piece = content.substr(start, end - start);
        uLongf size = compressBound(static_cast<uLong>(piece.size()));
        std::string compressed(size, '\0');
        if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                      reinterpret_cast<const Bytef*>(piece.data()), static_cast<uLong>(piece.size()),
                      1) == Z_OK &&
            size <= 0xFFFF) {
            stream += static_cast<char>(size >> 8);
            stream += static_cast<char>(size & 0xFF);
            stream.append(compressed.data(), size);
        }
        start = end + 1;
    }
    return stream;
}

std::vector<std::string> Feed(std::string_view stream, bool npcServer, std::size_t pieceSize, bool& failed) {
    CheckingReceiver receiver;
    RoutingSink sink(receiver, npcServer);
    BlockReader reader(sink);
    sink.Attach(reader);
    for (std::size_t pos = 0; pos < stream.size(); pos += pieceSize) {
        reader.Feed(stream.substr(pos, pieceSize));
        // Never more held back than one block that is still arriving.
        if (reader.bufferedSize() > 2 + 0xFFFF + pieceSize) {
            std::abort();
        }
    }
    failed = receiver.failed;
    return receiver.events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const bool npcServer = (data[0] & 1) != 0;
    const bool frameHere = (data[0] & 2) != 0;
    const std::size_t pieceSize = 1 + data[1] % 64;
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string stream = frameHere ? FramePieces(input) : std::string(input);

    bool failedInPieces = false;
    bool failedWhole = false;
    const std::vector<std::string> inPieces = Feed(stream, npcServer, pieceSize, failedInPieces);
    const std::vector<std::string> whole = Feed(stream, npcServer, stream.size() + 1, failedWhole);
    // A decompression error discards what is buffered, which depends on the read sizes.
    if (!failedInPieces && !failedWhole && inPieces != whole) {
        std::abort();
    }
    return 0;
}
