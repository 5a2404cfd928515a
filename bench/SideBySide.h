#pragma once

// Ours and the floor in turns within one loop, so that a machine that speeds up or slows
// down meanwhile affects both sides alike; the counter "ratio" is ours over the floor.

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <cstdint>

template <typename Ours, typename Floor>
void MeasureSideBySide(benchmark::State& state, std::size_t bytes, Ours ours, Floor floor) {
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration floorTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        floor();
        oursTime += middle - start;
        floorTime += Clock::now() - middle;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
    state.counters["ratio"] = std::chrono::duration<double>(oursTime) / std::chrono::duration<double>(floorTime);
}
