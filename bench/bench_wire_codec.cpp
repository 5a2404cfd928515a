// Encoding and decoding of a realistic message mix with the wire codec.

#include "MessageMix.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EncodeMessageMix(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string lines = MixLines(EncodeMessageMix());
        bytes += lines.size();
        // Handing the data pointer to DoNotOptimize keeps the compiler from dropping the string,
        // whose contents are otherwise never read.
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    // This extra encode runs after the timed loop has ended, so counting the messages does not add
    // to the measured time.
    state.counters["messages"] = static_cast<double>(EncodeMessageMix().size());
}
BENCHMARK(BM_EncodeMessageMix);

void BM_DecodeMessageMix(benchmark::State& state) {
    // The mix is encoded once, before the loop, so that only decoding is timed.
    const std::vector<MixMessage> messages = EncodeMessageMix();
    const std::size_t bytes = MixLines(messages).size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeMessageMix(messages));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
    state.SetItemsProcessed(static_cast<std::int64_t>(messages.size() * state.iterations()));
}
BENCHMARK(BM_DecodeMessageMix);

} // namespace

BENCHMARK_MAIN();
