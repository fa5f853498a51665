#ifndef TEMPEX_BENCH_RUNTIME_ALLOCATIONCOUNTER_H
#define TEMPEX_BENCH_RUNTIME_ALLOCATIONCOUNTER_H

// Counts the C library allocations (operator new allocates through them)
// of the benchmark executable, and measures them per benchmark iteration.

#include <cstddef>

#include <benchmark/benchmark.h>

namespace bench {

/// Number of malloc, calloc and realloc calls since the program started.
size_t allocationCount();

/// Runs body once per iteration after a warm-up of a few rounds, and
/// reports the allocations per iteration as the counter "allocs".
template <typename Body> void measure(benchmark::State& state, Body body) {
    for (int k = 0; k < 64; ++k) body();
    size_t before = allocationCount();
    for (auto _ : state) body();
    state.counters["allocs"] =
        benchmark::Counter(double(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

} // namespace bench

#endif
