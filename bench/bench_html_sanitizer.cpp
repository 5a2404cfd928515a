// The sanitizer on the worst messages a player can send, at growing sizes: the bytes
// per second must stay flat, or one message can freeze the client.

#include "core/HtmlSanitizer.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Appends whole pieces, so no tag is cut and the text may run past bytes by less than one piece:
// "<span>y" at 65,536 gives 9,363 copies, 65,541 bytes. An empty piece would loop forever.
std::string Filled(std::string_view piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes)
        text += piece;
    return text;
}

void Run(benchmark::State& state, std::string_view piece) {
    const std::string html = Filled(piece, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(SanitizeHtml(html, SanitizeOptions{.allowImages = true}));
    // Uses the real length, since Filled can overshoot the requested size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}

void NestedTables(benchmark::State& state) { Run(state, "<table><tr><td>x"); }
void NestedSpans(benchmark::State& state) { Run(state, "<span>y"); }
// The </p> arrives while font, b and i are still open, so each copy leaves three more formatting
// tags unclosed.
void ReopenedFormatting(benchmark::State& state) { Run(state, "<p><font color=red><b><i>z</p>"); }
// No open element matches </x>, while each copy leaves one more div open.
void StrayEndTags(benchmark::State& state) { Run(state, "<div></x>"); }
void TinyElements(benchmark::State& state) { Run(state, "<b>a</b>"); }
void OneLongLine(benchmark::State& state) { Run(state, "wwwwwwwwwwwwwwww"); }

} // namespace

// Runs at 65,536, 262,144 and 1,048,576 bytes.
BENCHMARK(NestedTables)->RangeMultiplier(4)->Range(64 << 10, 1 << 20);
BENCHMARK(NestedSpans)->RangeMultiplier(4)->Range(64 << 10, 1 << 20);
BENCHMARK(ReopenedFormatting)->RangeMultiplier(4)->Range(64 << 10, 1 << 20);
BENCHMARK(StrayEndTags)->RangeMultiplier(4)->Range(64 << 10, 1 << 20);
BENCHMARK(TinyElements)->RangeMultiplier(4)->Range(64 << 10, 1 << 20);
BENCHMARK(OneLongLine)->RangeMultiplier(4)->Range(64 << 10, 1 << 20);
BENCHMARK_MAIN();
