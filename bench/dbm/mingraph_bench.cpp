/*
 * Measures how closed zones are written to and read from encoded blocks: the full write, the
 * minimal-graph analysis alone, and reading back blocks written with and without the minimal flag.
 * makeZones gives each benchmark the same 64 zones per dimension. Scratch hands writeEncoded one
 * reusable vector, so the allocator stays out of the timing. Each timed loop cycles through the
 * zones by k % kZones.
 */
#include "dbm/mingraph.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "dbm/dbm.h"

namespace {

using dbm::raw_t;

// A set of closed zones around random integer points, as a model's states
// look: some bounds tight, many implied.
std::vector<std::vector<raw_t>> makeZones(uint32_t dim, size_t count) {
    // The fixed seed makes every call with the same dim return the same zones, so the minimal and
    // full-copy reads work on equal inputs.
    std::mt19937 rng(7);
    std::vector<std::vector<raw_t>> zones;
    for (size_t z = 0; z < count; ++z) {
        std::vector<int32_t> p(dim, 0);
        for (uint32_t i = 1; i < dim; ++i) p[i] = int32_t(rng() % 50);
        std::vector<raw_t> m(size_t(dim) * dim);
        dbm::init(m.data(), dim);
        for (uint32_t k = 0; k < 2 * dim; ++k) {
            uint32_t i = rng() % dim, j = rng() % dim;
            if (i == j) continue;
            // The offset rng() % 10 is never negative, so the point p meets each bound (p[i] = 30,
            // p[j] = 12, offset 4 gives x_i - x_j <= 22 while p has 18), and the closure always
            // starts from a zone holding p.
            raw_t r = dbm::rawLe(p[i] - p[j] + int32_t(rng() % 10));
            if (r < m[size_t(i) * dim + j]) m[size_t(i) * dim + j] = r;
        }
        dbm::closure(m.data(), dim);
        zones.push_back(std::move(m));
    }
    return zones;
}

// Hands out the same block again on every call: the writers' cost without
// the allocator's.
struct Scratch {
    std::vector<uint32_t> words;
    static uint32_t* allocate(size_t n, void* context) {
        auto* s = static_cast<Scratch*>(context);
        // The vector only grows, so the next call overwrites an earlier block, and a larger
        // request can move it.
        if (s->words.size() < n) s->words.resize(n);
        return s->words.data();
    }
};
// The vector in Scratch owns the memory, so releasing does nothing.
void releaseNothing(uint32_t*, size_t, void*) {}

constexpr size_t kZones = 64;

void BM_writeMinimal(benchmark::State& state) {
    const uint32_t dim = uint32_t(state.range(0));
    const auto zones = makeZones(dim, kZones);
    Scratch scratch;
    size_t k = 0, words = 0;
    for (auto _ : state) {
        const std::vector<raw_t>& z = zones[k++ % kZones];
        uint32_t* block =
            dbm::writeEncoded(z.data(), dim, true, true, &scratch, &Scratch::allocate, &releaseNothing, 0);
        benchmark::DoNotOptimize(block);
        // Summed over iterations and reported as the average encoded size per write.
        words += dbm::encodedSize(block);
    }
    state.counters["words"] = benchmark::Counter(double(words), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_writeMinimal)->Arg(5)->Arg(10)->Arg(20);

// The minimal-graph analysis alone, on the zones the writer encodes.
void BM_findMinimalGraph(benchmark::State& state) {
    const uint32_t dim = uint32_t(state.range(0));
    const auto zones = makeZones(dim, kZones);
    std::vector<uint32_t> bits(dbm::bitMatrixWords(dim));
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dbm::findMinimalGraph(zones[k++ % kZones].data(), dim, bits.data()));
        // Keeps the writes into bits from being dropped as unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_findMinimalGraph)->Arg(5)->Arg(10)->Arg(20);

// The zones of makeZones encoded by writeEncoded, 16-bit where they fit.
std::vector<std::vector<uint32_t>> encodeZones(const std::vector<std::vector<raw_t>>& zones, uint32_t dim,
                                               bool minimal) {
    std::vector<std::vector<uint32_t>> encoded;
    for (const auto& z : zones) {
        // A fresh scratch for each zone, since the returned block points into its vector: the
        // block is copied into encoded before scratch goes out of scope.
        Scratch scratch;
        uint32_t* block =
            dbm::writeEncoded(z.data(), dim, minimal, true, &scratch, &Scratch::allocate, &releaseNothing, 0);
        encoded.emplace_back(block, block + dbm::encodedSize(block));
    }
    return encoded;
}

void readEach(benchmark::State& state, const std::vector<std::vector<uint32_t>>& encoded, uint32_t dim) {
    std::vector<raw_t> out(size_t(dim) * dim);
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dbm::readEncoded(out.data(), encoded[k++ % kZones].data()));
        benchmark::ClobberMemory();
    }
}

void BM_readMinimal(benchmark::State& state) {
    const uint32_t dim = uint32_t(state.range(0));
    readEach(state, encodeZones(makeZones(dim, kZones), dim, true), dim);
}
BENCHMARK(BM_readMinimal)->Arg(5)->Arg(10)->Arg(20);

// Full copies read back: no closure, only the cells' layout.
void BM_readFullCopy(benchmark::State& state) {
    const uint32_t dim = uint32_t(state.range(0));
    readEach(state, encodeZones(makeZones(dim, kZones), dim, false), dim);
}
BENCHMARK(BM_readFullCopy)->Arg(5)->Arg(10)->Arg(20);

} // namespace
