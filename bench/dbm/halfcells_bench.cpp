#include "dbm/halfcells.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "dbm/dbm.h"

namespace {

using dbm::raw_t;

// Closed zones of eight clocks around random integer points: as the zones
// of one discrete part of a search without abstraction, most of them are
// incomparable with each other.
std::vector<raw_t> randomZone(std::mt19937& rng, uint32_t dim) {
    std::vector<int32_t> p(dim, 0);
    for (uint32_t i = 1; i < dim; ++i) p[i] = int32_t(rng() % 50);
    std::vector<raw_t> m(size_t(dim) * dim);
    dbm::init(m.data(), dim);
    for (uint32_t k = 0; k < 3 * dim; ++k) {
        const uint32_t i = rng() % dim, j = rng() % dim;
        if (i == j) continue;
        const raw_t r = dbm::rawLe(p[i] - p[j] + int32_t(rng() % 20));
        if (r < m[size_t(i) * dim + j]) m[size_t(i) * dim + j] = r;
    }
    dbm::closure(m.data(), dim);
    return m;
}

// One scan of a part's index for a zone that no member relates to, with
// each kernel this processor has: range(0) the kernel, range(1) the members,
// range(2) whether the groups' bounds are read first.
void BM_scanIndex(benchmark::State& state) {
    const int kernel = int(state.range(0));
    if (kernel >= dbm::halfCellKernelCount()) {
        state.SkipWithError("no such kernel here");
        return;
    }
    const size_t count = size_t(state.range(1));
    const uint32_t dim = 9;
    const size_t n = size_t(dim) * (dim - 1), words = dbm::halfCellWords(dim);
    std::mt19937 rng(11);
    std::vector<uint32_t> cells(count * words);
    std::vector<const uint32_t*> zones;
    std::vector<int16_t> sums(dbm::halfCellSumHalves(count));
    for (size_t m = 0; m < count; ++m) {
        const std::vector<raw_t> z = randomZone(rng, dim);
        dbm::writeHalfCells(z.data(), dim, &cells[m * words]);
        uint32_t s[dbm::halfCellSumWords];
        dbm::writeHalfCellSums(&cells[m * words], n, s);
        dbm::putHalfCellSums(sums.data(), m, s);
        zones.push_back(&cells[m * words]);
    }
    std::vector<int16_t> bounds(dbm::halfCellBoundsHalves(count));
    for (size_t g = 0; g * dbm::halfCellSumGroup < count; ++g)
        dbm::writeHalfCellBounds(sums.data(), count, g, bounds.data());
    const int16_t* groupBounds = state.range(2) != 0 ? bounds.data() : nullptr;
    std::vector<std::vector<uint32_t>> probes;
    for (int p = 0; p < 16; ++p) {
        const std::vector<raw_t> z = randomZone(rng, dim);
        std::vector<uint32_t> c(words + dbm::halfCellSumWords);
        dbm::writeHalfCells(z.data(), dim, c.data());
        dbm::writeHalfCellSums(c.data(), n, c.data() + words);
        probes.push_back(c);
    }
    std::vector<uint32_t> covered(count);
    size_t k = 0, found = 0;
    for (auto _ : state) {
        const std::vector<uint32_t>& p = probes[k++ % probes.size()];
        size_t coveredCount = 0;
        found += dbm::findIncludingHalfCellsWith(kernel, p.data(), p.data() + words, sums.data(), groupBounds, zones.data(),
                                                 count, n, covered.data(), &coveredCount) != count;
        benchmark::DoNotOptimize(coveredCount);
    }
    state.SetLabel(dbm::halfCellKernelName(kernel));
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
    state.counters["ns/zone"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_scanIndex)->ArgsProduct({{0, 1, 2, 3}, {1024}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace
