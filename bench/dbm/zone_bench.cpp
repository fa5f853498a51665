// Zone handle: interning and one constrain through the handle.

#include <benchmark/benchmark.h>

#include <vector>

#include "dbm/dbm.h"
#include "dbm/zone.h"

namespace {

using dbm::raw_t;
using dbm::zone_t;

// A closed zone of dim clocks: every clock between 1 and 100 + i, and
// x_i - x_{i+1} <= 50.
std::vector<raw_t> sampleZone(uint32_t dim) {
    std::vector<raw_t> m(size_t(dim) * dim);
    dbm::init(m.data(), dim);
    std::vector<dbm::constraint_t> cs;
    for (uint32_t i = 1; i < dim; ++i) {
        cs.push_back({0, i, dbm::rawLe(-1)});
        cs.push_back({i, 0, dbm::rawLe(100 + int32_t(i))});
        if (i + 1 < dim) cs.push_back({i, i + 1, dbm::rawLe(50)});
    }
    dbm::constrainMany(m.data(), dim, cs.data(), cs.size());
    return m;
}

// A fresh handle for the matrix is interned while an equal one is held:
// copy in, hash, compare, move to the held block, recycle the own block.
void BM_InternHit(benchmark::State& state) {
    const uint32_t dim = uint32_t(state.range(0));
    const std::vector<raw_t> m = sampleZone(dim);
    zone_t held(dim);
    held.assign(m.data(), dim);
    dbm::internZone(held);
    for (auto _ : state) {
        zone_t z(dim);
        z.assign(m.data(), dim);
        dbm::internZone(z);
        benchmark::DoNotOptimize(z.getWord());
    }
}
BENCHMARK(BM_InternHit)->Arg(3)->Arg(10)->Arg(30);

// No equal matrix is interned: copy in, hash, insert, and the release unlinks.
void BM_InternMiss(benchmark::State& state) {
    const uint32_t dim = uint32_t(state.range(0));
    const std::vector<raw_t> m = sampleZone(dim);
    for (auto _ : state) {
        zone_t z(dim);
        z.assign(m.data(), dim);
        dbm::internZone(z);
        benchmark::DoNotOptimize(z.getWord());
    }
}
BENCHMARK(BM_InternMiss)->Arg(3)->Arg(10)->Arg(30);

// Baseline of the two above and of the private constrain: a copy into a
// handle (a block from the free list, and back).
void BM_AssignOnly(benchmark::State& state) {
    const uint32_t dim = uint32_t(state.range(0));
    const std::vector<raw_t> m = sampleZone(dim);
    for (auto _ : state) {
        zone_t z(dim);
        z.assign(m.data(), dim);
        benchmark::DoNotOptimize(z.getWord());
    }
}
BENCHMARK(BM_AssignOnly)->Arg(3)->Arg(10)->Arg(30);

// constrain on a private block: the matrix is reset in place (one copy),
// then tightened and pair-closed in place.
void BM_ConstrainPrivate(benchmark::State& state) {
    const uint32_t dim = uint32_t(state.range(0));
    const std::vector<raw_t> m = sampleZone(dim);
    zone_t z(dim);
    z.assign(m.data(), dim);
    for (auto _ : state) {
        z.assign(m.data(), dim);
        benchmark::DoNotOptimize(z.constrain(1, 0, dbm::rawLe(50)));
    }
}
BENCHMARK(BM_ConstrainPrivate)->Arg(3)->Arg(10)->Arg(30);

// constrain on a shared block: a private copy (a block from the free list)
// is tightened and pair-closed; the shared block stays as it was.
void BM_ConstrainShared(benchmark::State& state) {
    const uint32_t dim = uint32_t(state.range(0));
    const std::vector<raw_t> m = sampleZone(dim);
    zone_t shared(dim);
    shared.assign(m.data(), dim);
    for (auto _ : state) {
        zone_t z = shared;
        benchmark::DoNotOptimize(z.constrain(1, 0, dbm::rawLe(50)));
    }
}
BENCHMARK(BM_ConstrainShared)->Arg(3)->Arg(10)->Arg(30);

// constrain by a bound the zone already implies: a test, nothing copied.
void BM_ConstrainSharedImplied(benchmark::State& state) {
    const uint32_t dim = uint32_t(state.range(0));
    const std::vector<raw_t> m = sampleZone(dim);
    zone_t shared(dim);
    shared.assign(m.data(), dim);
    for (auto _ : state) {
        zone_t z = shared;
        benchmark::DoNotOptimize(z.constrain(1, 0, dbm::rawLe(1000)));
    }
}
BENCHMARK(BM_ConstrainSharedImplied)->Arg(3)->Arg(10)->Arg(30);

} // namespace
