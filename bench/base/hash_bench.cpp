/*
 * Measures the throughput of base::hashWords over word arrays of 4, 16, 64, 256, 1024 and 4096
 * words.
 */
#include "base/hash.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_hashWords(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    std::vector<uint32_t> words(n);
    for (size_t i = 0; i < n; ++i) words[i] = uint32_t(i * 2654435761u);
    uint32_t seed = 0;
    for (auto _ : state) {
        // Feeding each result back as the next seed makes every call depend on the previous one.
        seed = base::hashWords(words.data(), n, seed);
        benchmark::DoNotOptimize(seed);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n * sizeof(uint32_t)));
}
BENCHMARK(BM_hashWords)->RangeMultiplier(4)->Range(4, 4096);

} // namespace
