// The block writer and reader on a realistic message mix, each next to bare zlib on the
// very same blocks. The floor keeps one deflate (level 9) or inflate stream and resets it
// per block: compress2 and uncompress build and free a stream per call, which would let a
// framing that keeps its stream be slow and still look fast beside them.

#include "MessageMix.h"
#include "protocol/BlockReader.h"
#include "protocol/BlockWriter.h"
#include "protocol/ConnectionReceiver.h"
#include "protocol/LineRouting.h"
#include "RatioReporter.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <zlib.h>

namespace {

// Runs a message mix once through the block writer, cuts the resulting stream back into blocks and
// inflates them, so both sides of each comparison work on the same data. Writing goes from
// messages to a stream, beside a deflate of the inflated contents; reading goes from the stream
// through reader, sink and line routing to a counting receiver, beside an inflate of the blocks.
// The fixture is shared and constant, while each benchmark sets up its own writer, reader or zlib
// stream before measuring. The paired benchmarks yield the ratios that main lists by name.
constexpr std::size_t kReadSize = 1024;

// The constructor's steps depend on their order: the messages make the stream, the stream gives
// the blocks, and the blocks give the contents and lineBytes. Since the contents come from the
// writer's own blocks, the deflate floor gets the same block boundaries as the writer chose.
struct Fixture {
    Fixture() {
        for (std::size_t variant = 0; variant < 4; ++variant) {
            const std::vector<MixMessage> session = EncodeMessageMix(variant);
            messages.insert(messages.end(), session.begin(), session.end());
        }
        BlockWriter writer;
        for (const MixMessage& message : messages) {
            benchmark::DoNotOptimize(writer.QueueMessage(message.id, message.payload));
        }
        // Closes the last, partly filled block; without it the tail of the mix would be missing
        // from the stream.
        writer.FlushLines();
        stream = std::string(writer.pendingBytes());
        for (std::size_t pos = 0; pos + 2 <= stream.size();) {
            // The length is two bytes, high byte first, and does not count itself: 0x01 0x2C is
            // 256 + 44 = 300, so the next block starts 302 bytes further on. The casts to unsigned
            // char keep a byte of 0x80 or more from being sign-extended and spoiling the sum.
            const std::size_t length =
                (static_cast<unsigned char>(stream[pos]) << 8) | static_cast<unsigned char>(stream[pos + 1]);
            blocks.push_back(stream.substr(pos + 2, length));
            pos += 2 + length;
        }
        std::string content(kInflateLimit, '\0');
        for (const std::string& block : blocks) {
            // uncompress reads size as the room available and overwrites it with the bytes
            // produced, so it has to be set again for each block.
            uLongf size = kInflateLimit;
            if (uncompress(reinterpret_cast<Bytef*>(content.data()), &size,
                           reinterpret_cast<const Bytef*>(block.data()),
                           static_cast<uLong>(block.size())) != Z_OK) {
                throw std::runtime_error("the writer made a block that does not inflate");
            }
            contents.push_back(content.substr(0, size));
            lineBytes += size;
        }
    }

    std::vector<MixMessage> messages;
    std::string stream;
    std::vector<std::string> blocks;   // compressed, without their length bytes
    std::vector<std::string> contents; // what each block inflates to
    std::size_t lineBytes = 0;
};

// Built on the first call and kept until exit. The benchmarks call it ahead of their loops, which
// keeps the building out of the measured time.
const Fixture& Mix() {
    static const Fixture fixture;
    return fixture;
}

void WriteMix(const Fixture& mix, BlockWriter& writer) {
    for (const MixMessage& message : mix.messages) {
        benchmark::DoNotOptimize(writer.QueueMessage(message.id, message.payload));
    }
    writer.FlushLines();
    benchmark::DoNotOptimize(writer.pendingBytes().data());
    // Empties the queue, so a writer reused over many passes does not pile up the output of
    // earlier ones.
    writer.Consume(writer.queuedSize());
}

// One stream for the life of the floor, reset per block, as cheap as zlib gets.
class ReusedDeflate final {
public:
    // The output buffer must hold a whole compressed block, because CompressMix gives deflate one
    // call per block and no second buffer.
    ReusedDeflate() : m_out(compressBound(kLineBufferLimit * 2), '\0') {
        if (deflateInit2(&m_stream, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2");
    }
    ~ReusedDeflate() { deflateEnd(&m_stream); }
    // zlib's internal state is tied to this very z_stream, and a copy would end the same state
    // twice.
    ReusedDeflate(const ReusedDeflate&) = delete;
    ReusedDeflate& operator=(const ReusedDeflate&) = delete;

    void CompressMix(const Fixture& mix) {
        for (const std::string& content : mix.contents) {
            // Keeps the allocated state and window but forgets the previous block, so each block
            // is compressed on its own; it also sets total_out back to zero.
            deflateReset(&m_stream);
            m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
            m_stream.avail_in = static_cast<uInt>(content.size());
            m_stream.next_out = reinterpret_cast<Bytef*>(m_out.data());
            m_stream.avail_out = static_cast<uInt>(m_out.size());
            deflate(&m_stream, Z_FINISH);
            benchmark::DoNotOptimize(m_stream.total_out);
        }
    }

private:
    // Zeroed so that zlib finds null allocator hooks and uses its default ones; the init call
    // reads them.
    z_stream m_stream{};
    std::string m_out;
};

class ReusedInflate final {
public:
    // The buffer is left uninitialised since inflate only writes to it. kInflateLimit is enough
    // for each block of the mix, as the fixture has already inflated them all within that limit.
    ReusedInflate() : m_out(std::make_unique_for_overwrite<Bytef[]>(kInflateLimit)) {
        if (inflateInit(&m_stream) != Z_OK)
            throw std::runtime_error("inflateInit");
    }
    ~ReusedInflate() { inflateEnd(&m_stream); }
    ReusedInflate(const ReusedInflate&) = delete;
    ReusedInflate& operator=(const ReusedInflate&) = delete;

    void InflateMix(const Fixture& mix) {
        for (const std::string& block : mix.blocks) {
            inflateReset(&m_stream);
            m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
            m_stream.avail_in = static_cast<uInt>(block.size());
            m_stream.next_out = m_out.get();
            m_stream.avail_out = static_cast<uInt>(kInflateLimit);
            inflate(&m_stream, Z_FINISH);
            benchmark::DoNotOptimize(m_stream.total_out);
        }
    }

private:
    z_stream m_stream{};
    std::unique_ptr<Bytef[]> m_out;
};

void BM_BlockWriter(benchmark::State& state) {
    const Fixture& mix = Mix();
    BlockWriter writer;
    for (auto _ : state) {
        WriteMix(mix, writer);
    }
    // Counts uncompressed line bytes, as the floor does, so the two throughputs can be compared
    // directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(mix.lineBytes * state.iterations()));
    state.counters["blocks"] = static_cast<double>(mix.blocks.size());
}
BENCHMARK(BM_BlockWriter);

void BM_ReusedDeflate(benchmark::State& state) {
    const Fixture& mix = Mix();
    ReusedDeflate floor;
    for (auto _ : state) {
        floor.CompressMix(mix);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(mix.lineBytes * state.iterations()));
}
BENCHMARK(BM_ReusedDeflate);

void BM_WriterOverReusedDeflate(benchmark::State& state) {
    const Fixture& mix = Mix();
    BlockWriter writer;
    ReusedDeflate floor;
    MeasureSideBySide(
        state, mix.lineBytes, [&] { WriteMix(mix, writer); }, [&] { floor.CompressMix(mix); });
}
BENCHMARK(BM_WriterOverReusedDeflate)->Repetitions(5)->ReportAggregatesOnly(true);

// Routes like the connection does and touches every payload, as a cheap handler would.
class CountingReceiver final : public ConnectionReceiver {
public:
    void HandleGameMessage(int id, std::string_view payload) override { total += payload.size() + id; }
    void HandleNpcMessage(int id, std::string_view payload) override { total += payload.size() + id; }
    void HandleRawData(std::string_view rawMessage) override { total += rawMessage.size(); }
    void BlockHandled() override { ++total; }
    // Throws, so a stream that fails to decode cannot pass for a fast read.
    void DecompressionError() override { throw std::runtime_error("the mix does not inflate"); }
    std::size_t total = 0;
};

class RoutingSink final : public BlockReaderSink {
public:
    explicit RoutingSink(CountingReceiver& receiver) : m_receiver(receiver) {}
    // Reader and sink need each other: the reader takes the sink when constructed, so the sink
    // learns of the reader afterwards. This must happen before the first Feed, as HandleLine
    // dereferences the pointer.
    void Attach(BlockReader& reader) { m_reader = &reader; }
    void HandleLine(std::string_view line) override { RouteLine(line, false, *m_reader, &m_receiver); }
    void HandleRawBlock(std::string_view rawMessage) override { m_receiver.HandleRawData(rawMessage); }
    void BlockHandled() override { m_receiver.BlockHandled(); }
    void DecompressionError() override { m_receiver.DecompressionError(); }

private:
    CountingReceiver& m_receiver;
    BlockReader* m_reader = nullptr;
};

// Members are built in declaration order, receiver, sink, reader, each needing the one before. The
// sink keeps the addresses of the other two, so an object must stay where it was made.
struct ReadingSide {
    ReadingSide() : sink(receiver), reader(sink) { sink.Attach(reader); }
    // In socket-sized reads, the way the connection feeds it.
    void ReadMix(std::string_view stream) {
        // Reads ignore block boundaries: 2,500 bytes arrive as 1,024, 1,024 and 452, with substr
        // shortening the last. A block or its length bytes may therefore be split over two Feed
        // calls. The stream ends on a whole block, so the same reader can start the next pass at
        // its beginning.
        for (std::size_t pos = 0; pos < stream.size(); pos += kReadSize) {
            reader.Feed(stream.substr(pos, kReadSize));
        }
        benchmark::DoNotOptimize(receiver.total);
    }
    CountingReceiver receiver;
    RoutingSink sink;
    BlockReader reader;
};

void BM_BlockReader(benchmark::State& state) {
    const Fixture& mix = Mix();
    ReadingSide side;
    for (auto _ : state) {
        side.ReadMix(mix.stream);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(mix.lineBytes * state.iterations()));
}
BENCHMARK(BM_BlockReader);

void BM_ReusedInflate(benchmark::State& state) {
    const Fixture& mix = Mix();
    ReusedInflate floor;
    for (auto _ : state) {
        floor.InflateMix(mix);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(mix.lineBytes * state.iterations()));
}
BENCHMARK(BM_ReusedInflate);

void BM_ReaderOverReusedInflate(benchmark::State& state) {
    const Fixture& mix = Mix();
    ReadingSide side;
    ReusedInflate floor;
    MeasureSideBySide(
        state, mix.lineBytes, [&] { side.ReadMix(mix.stream); }, [&] { floor.InflateMix(mix); });
}
BENCHMARK(BM_ReaderOverReusedInflate)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // The first string of each entry repeats the name of a benchmark function above; rename both
    // together.
    return RunWithRatios(argc, argv,
                         {
                             {"BM_WriterOverReusedDeflate", "block writer / reused deflate stream", 1.10},
                             {"BM_ReaderOverReusedInflate", "block reader / reused inflate stream", 1.10},
                         });
}
