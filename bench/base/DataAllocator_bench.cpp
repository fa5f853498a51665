#include "base/DataAllocator.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Stored-state traffic: mostly new blocks of a few recurring sizes, some
// given back. One iteration is one allocate or deallocate.
void BM_allocatorMix(benchmark::State& state) {
    const unsigned releasePercent = unsigned(state.range(0));
    // The random choices are drawn before the timing starts.
    std::mt19937 rng(1);
    const size_t SCRIPT = 1 << 16;
    std::vector<uint32_t> script(SCRIPT);
    for (uint32_t& r : script) r = uint32_t(rng());
    const size_t sizes[] = {3, 6, 12, 19, 28};
    const size_t LIVE_LIMIT = 1 << 20; // keeps memory bounded
    std::vector<std::pair<uint32_t*, size_t>> live;
    live.reserve(LIVE_LIMIT);
    Ref<base::DataAllocator> allocator(new base::DataAllocator);
    size_t step = 0;
    for (auto _ : state) {
        const uint32_t r = script[step++ & (SCRIPT - 1)];
        if (!live.empty() && r % 100 < releasePercent) {
            size_t k = (r >> 8) % live.size();
            allocator->deallocate(live[k].first, live[k].second);
            live[k] = live.back();
            live.pop_back();
        } else {
            size_t n = sizes[(r >> 8) % 5];
            uint32_t* b = allocator->allocate(n);
            b[0] = 0;
            live.emplace_back(b, n);
            if (live.size() == LIVE_LIMIT) {
                state.PauseTiming();
                live.clear();
                allocator->reset();
                state.ResumeTiming();
            }
        }
    }
}
BENCHMARK(BM_allocatorMix)->Arg(0)->Arg(10)->Arg(45);

// Allocate and give back at once: the bump pointer moves back and forth.
void BM_allocatorBumpPair(benchmark::State& state) {
    base::DataAllocator allocator;
    for (auto _ : state) {
        uint32_t* b = allocator.allocate(12);
        benchmark::DoNotOptimize(b);
        allocator.deallocate(b, 12);
    }
}
BENCHMARK(BM_allocatorBumpPair);

// Free-list pop and push of one size.
void BM_allocatorFreeListPair(benchmark::State& state) {
    base::DataAllocator allocator;
    std::vector<uint32_t*> blocks;
    for (int i = 0; i < 1024; ++i) blocks.push_back(allocator.allocate(12));
    allocator.allocate(2); // none of the blocks is the last one cut
    for (uint32_t* b : blocks) allocator.deallocate(b, 12);
    for (auto _ : state) {
        uint32_t* b = allocator.allocate(12);
        benchmark::DoNotOptimize(b);
        allocator.deallocate(b, 12);
    }
}
BENCHMARK(BM_allocatorFreeListPair);

} // namespace
