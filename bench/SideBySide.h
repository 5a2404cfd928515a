#pragma once

// Ours and the floor in turns within one loop, so that a machine that speeds up or slows
// down meanwhile affects both sides alike; the counter "ratio" is ours over the floor.

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>

// The thread's own CPU time: on a loaded machine the wall clock also counts the time other
// processes took meanwhile, which lands in the longer turn more often.
inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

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

// For work that takes its own time (a process, a poll): each side returns the seconds
// its turn took, and "ratio" is ours over the floor on the fastest turn of each, since
// another process on the machine can only add time, and a short floor would feel one
// such pause far more than ours does.
template <typename Ours, typename Floor>
void MeasureFastestSideBySide(benchmark::State& state, Ours ours, Floor floor) {
    double oursBest = 1e300;
    double floorBest = 1e300;
    for (auto _ : state) {
        const double oursSeconds = ours();
        const double floorSeconds = floor();
        oursBest = oursSeconds < oursBest ? oursSeconds : oursBest;
        floorBest = floorSeconds < floorBest ? floorSeconds : floorBest;
    }
    state.counters["ours_ms"] = oursBest * 1000.0;
    state.counters["floor_ms"] = floorBest * 1000.0;
    state.counters["ratio"] = oursBest / floorBest;
}
