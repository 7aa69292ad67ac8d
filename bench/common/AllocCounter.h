// Heap allocation counting for the benchmark programs, through a replaced global operator new.
#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

namespace gk::bench {

// Calls of any form of operator new since the program started; safe from any thread.
uint64_t AllocationCount();

// Sets state.counters["allocs_per_frame"]: allocations per benchmark iteration (one "frame")
// since `countAtStart`, which is AllocationCount() taken just before the timing loop.
inline void ReportAllocationsPerFrame(benchmark::State& state, uint64_t countAtStart) {
    const uint64_t allocations = AllocationCount() - countAtStart;
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = iterations > 0 ? static_cast<double>(allocations) / iterations : 0.0;
}

// Reports allocations per frame when it goes out of scope; declare it right before the loop.
class AllocationReport {
public:
    explicit AllocationReport(benchmark::State& state) : state_(state), start_(AllocationCount()) {}
    ~AllocationReport() { ReportAllocationsPerFrame(state_, start_); }
    AllocationReport(const AllocationReport&) = delete;
    AllocationReport& operator=(const AllocationReport&) = delete;

private:
    benchmark::State& state_;
    uint64_t start_;
};

}  // namespace gk::bench
