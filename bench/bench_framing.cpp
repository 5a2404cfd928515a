// The block writer and reader on a realistic message mix, each next to bare zlib on the
// very same blocks: compress2 at level 9 and uncompress are the physical limit here.

#include "MessageMix.h"
#include "RatioReporter.h"
#include "protocol/BlockReader.h"
#include "protocol/BlockWriter.h"
#include "protocol/LineRouting.h"
#include "protocol/QuarvReceiver.h"

#include <benchmark/benchmark.h>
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

void BM_BlockWriter(benchmark::State& state) {
    const Fixture& mix = Mix();
    BlockWriter writer;
    for (auto _ : state) {
        for (const MixMessage& message : mix.messages) {
            writer.QueueMessage(message.id, message.payload);
        }
        writer.FlushLines();
        benchmark::DoNotOptimize(writer.pendingBytes().data());
        writer.Consume(writer.queuedSize());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(mix.lineBytes * state.iterations()));
    state.counters["blocks"] = static_cast<double>(mix.blocks.size());
}
BENCHMARK(BM_BlockWriter)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BareCompress2(benchmark::State& state) {
    const Fixture& mix = Mix();
    std::string out(compressBound(kLineBufferLimit * 2), '\0');
    for (auto _ : state) {
        for (const std::string& content : mix.contents) {
            uLongf size = static_cast<uLongf>(out.size());
            compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                      reinterpret_cast<const Bytef*>(content.data()), static_cast<uLong>(content.size()), 9);
            benchmark::DoNotOptimize(size);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(mix.lineBytes * state.iterations()));
}
BENCHMARK(BM_BareCompress2)->Repetitions(5)->ReportAggregatesOnly(true);

// Routes like the connection does and touches every payload, as a cheap handler would.
class CountingReceiver final : public TQuarvReceiver {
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

void BM_BlockReader(benchmark::State& state) {
    const Fixture& mix = Mix();
    CountingReceiver receiver;
    RoutingSink sink(receiver);
    BlockReader reader(sink);
    sink.Attach(reader);
    const std::string_view stream = mix.stream;
    for (auto _ : state) {
        // In socket-sized reads, the way the connection feeds it.
        for (std::size_t pos = 0; pos < stream.size(); pos += kReadSize) {
            reader.Feed(stream.substr(pos, kReadSize));
        }
    }
    benchmark::DoNotOptimize(receiver.total);
    state.SetBytesProcessed(static_cast<std::int64_t>(mix.lineBytes * state.iterations()));
}
BENCHMARK(BM_BlockReader)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BareUncompress(benchmark::State& state) {
    const Fixture& mix = Mix();
    const auto out = std::make_unique_for_overwrite<Bytef[]>(kInflateLimit);
    for (auto _ : state) {
        for (const std::string& block : mix.blocks) {
            uLongf size = kInflateLimit;
            uncompress(out.get(), &size, reinterpret_cast<const Bytef*>(block.data()),
                       static_cast<uLong>(block.size()));
            benchmark::DoNotOptimize(size);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(mix.lineBytes * state.iterations()));
}
BENCHMARK(BM_BareUncompress)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_BlockWriter", "BM_BareCompress2", 1.10);
    reporter.PrintRatio("BM_BlockReader", "BM_BareUncompress", 1.15);
    benchmark::Shutdown();
    return 0;
}
