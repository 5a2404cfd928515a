// The block writer and reader on a realistic message mix, each next to bare zlib on the
// very same blocks: compress2 at level 9 and uncompress are the physical limit here.

#include "MessageMix.h"
#include "protocol/BlockReader.h"
#include "protocol/BlockWriter.h"
#include "protocol/ConnectionReceiver.h"
#include "protocol/LineRouting.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <zlib.h>

namespace {

constexpr std::size_t kReadSize = 1024;

struct Fixture {
    Fixture() {
        for (std::size_t variant = 0; variant < 4; ++variant) {
            const std::vector<MixMessage> session = EncodeMessageMix(variant);
            messages.insert(messages.end(), session.begin(), session.end());
        }
        BlockWriter writer;
        for (const MixMessage& message : messages) {
            writer.QueueMessage(message.id, message.payload);
        }
        writer.FlushLines();
        stream = std::string(writer.pendingBytes());
        for (std::size_t pos = 0; pos + 2 <= stream.size();) {
            const std::size_t length =
                (static_cast<unsigned char>(stream[pos]) << 8) | static_cast<unsigned char>(stream[pos + 1]);
            blocks.push_back(stream.substr(pos + 2, length));
            pos += 2 + length;
        }
        std::string content(kInflateLimit, '\0');
        for (const std::string& block : blocks) {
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

const Fixture& Mix() {
    static const Fixture fixture;
    return fixture;
}

void WriteMix(const Fixture& mix, BlockWriter& writer) {
    for (const MixMessage& message : mix.messages) {
        writer.QueueMessage(message.id, message.payload);
    }
    writer.FlushLines();
    benchmark::DoNotOptimize(writer.pendingBytes().data());
    writer.Consume(writer.queuedSize());
}

void Compress2Mix(const Fixture& mix, std::string& out) {
    for (const std::string& content : mix.contents) {
        uLongf size = static_cast<uLongf>(out.size());
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(content.data()),
                  static_cast<uLong>(content.size()), 9);
        benchmark::DoNotOptimize(size);
    }
}

// Ours and the limit in turns within one loop, so that a machine that speeds up or slows
// down meanwhile affects both sides alike; the counter "ratio" is ours over the limit.
template <typename Ours, typename Limit>
void MeasureSideBySide(benchmark::State& state, std::size_t bytes, Ours ours, Limit limit) {
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration limitTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        limit();
        oursTime += middle - start;
        limitTime += Clock::now() - middle;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
    state.counters["ratio"] =
        std::chrono::duration<double>(oursTime) / std::chrono::duration<double>(limitTime);
}

void BM_BlockWriter(benchmark::State& state) {
    const Fixture& mix = Mix();
    BlockWriter writer;
    for (auto _ : state) {
        WriteMix(mix, writer);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(mix.lineBytes * state.iterations()));
    state.counters["blocks"] = static_cast<double>(mix.blocks.size());
}
BENCHMARK(BM_BlockWriter);

void BM_BareCompress2(benchmark::State& state) {
    const Fixture& mix = Mix();
    std::string out(compressBound(kLineBufferLimit * 2), '\0');
    for (auto _ : state) {
        Compress2Mix(mix, out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(mix.lineBytes * state.iterations()));
}
BENCHMARK(BM_BareCompress2);

void BM_WriterOverCompress2(benchmark::State& state) {
    const Fixture& mix = Mix();
    BlockWriter writer;
    std::string out(compressBound(kLineBufferLimit * 2), '\0');
    MeasureSideBySide(
        state, mix.lineBytes, [&] { WriteMix(mix, writer); }, [&] { Compress2Mix(mix, out); });
}
BENCHMARK(BM_WriterOverCompress2)->Repetitions(5)->ReportAggregatesOnly(true);

// Routes like the connection does and touches every payload, as a cheap handler would.
class CountingReceiver final : public ConnectionReceiver {
public:
    void HandleGameMessage(int id, std::string_view payload) override { total += payload.size() + id; }
    void HandleNpcMessage(int id, std::string_view payload) override { total += payload.size() + id; }
    void HandleRawData(std::string_view rawMessage) override { total += rawMessage.size(); }
    void BlockHandled() override { ++total; }
    void DecompressionError() override { throw std::runtime_error("the mix does not inflate"); }
    std::size_t total = 0;
};

class RoutingSink final : public BlockReaderSink {
public:
    explicit RoutingSink(CountingReceiver& receiver) : m_receiver(receiver) {}
    void Attach(BlockReader& reader) { m_reader = &reader; }
    void HandleLine(std::string_view line) override { RouteLine(line, false, *m_reader, &m_receiver); }
    void HandleRawBlock(std::string_view rawMessage) override { m_receiver.HandleRawData(rawMessage); }
    void BlockHandled() override { m_receiver.BlockHandled(); }
    void DecompressionError() override { m_receiver.DecompressionError(); }

private:
    CountingReceiver& m_receiver;
    BlockReader* m_reader = nullptr;
};

struct ReadingSide {
    ReadingSide() : sink(receiver), reader(sink) { sink.Attach(reader); }
    // In socket-sized reads, the way the connection feeds it.
    void ReadMix(std::string_view stream) {
        for (std::size_t pos = 0; pos < stream.size(); pos += kReadSize) {
            reader.Feed(stream.substr(pos, kReadSize));
        }
        benchmark::DoNotOptimize(receiver.total);
    }
    CountingReceiver receiver;
    RoutingSink sink;
    BlockReader reader;
};

void UncompressMix(const Fixture& mix, Bytef* out) {
    for (const std::string& block : mix.blocks) {
        uLongf size = kInflateLimit;
        uncompress(out, &size, reinterpret_cast<const Bytef*>(block.data()),
                   static_cast<uLong>(block.size()));
        benchmark::DoNotOptimize(size);
    }
}

void BM_BlockReader(benchmark::State& state) {
    const Fixture& mix = Mix();
    ReadingSide side;
    for (auto _ : state) {
        side.ReadMix(mix.stream);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(mix.lineBytes * state.iterations()));
}
BENCHMARK(BM_BlockReader);

void BM_BareUncompress(benchmark::State& state) {
    const Fixture& mix = Mix();
    const auto out = std::make_unique_for_overwrite<Bytef[]>(kInflateLimit);
    for (auto _ : state) {
        UncompressMix(mix, out.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(mix.lineBytes * state.iterations()));
}
BENCHMARK(BM_BareUncompress);

void BM_ReaderOverUncompress(benchmark::State& state) {
    const Fixture& mix = Mix();
    ReadingSide side;
    const auto out = std::make_unique_for_overwrite<Bytef[]>(kInflateLimit);
    MeasureSideBySide(
        state, mix.lineBytes, [&] { side.ReadMix(mix.stream); }, [&] { UncompressMix(mix, out.get()); });
}
BENCHMARK(BM_ReaderOverUncompress)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_WriterOverCompress2", "block writer / compress2", 1.10);
    reporter.PrintRatio("BM_ReaderOverUncompress", "block reader / uncompress", 1.15);
    benchmark::Shutdown();
    return 0;
}
