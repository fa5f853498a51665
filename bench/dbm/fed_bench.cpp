// Federations: subtraction, the pairwise reduction, and the exact inclusion
// test against the approximate relation.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "dbm/dbm.h"
#include "dbm/fed.h"

namespace {

using dbm::fed_t;
using dbm::raw_t;
using dbm::zone_t;

zone_t zoneOf(uint32_t dim, const std::vector<dbm::constraint_t>& cs) {
    std::vector<raw_t> m(size_t(dim) * dim);
    dbm::init(m.data(), dim);
    if (!dbm::constrainMany(m.data(), dim, cs.data(), cs.size())) std::abort(); // samples are never empty
    zone_t z(dim);
    z.assign(m.data(), dim);
    return z;
}

// A closed zone of dim clocks: clock i between lo + i and lo + 10 + 2i, and
// x_i - x_{i+1} <= 6; clock 1 at least lo + 1 + extra.
zone_t sampleZone(uint32_t dim, int32_t lo, int32_t extra = 0) {
    std::vector<dbm::constraint_t> cs;
    for (uint32_t i = 1; i < dim; ++i) {
        cs.push_back({0, i, dbm::rawLe(-(lo + int32_t(i) + (i == 1 ? extra : 0)))});
        cs.push_back({i, 0, dbm::rawLe(lo + 10 + 2 * int32_t(i))});
        if (i + 1 < dim) cs.push_back({i, i + 1, dbm::rawLe(6)});
    }
    return zoneOf(dim, cs);
}

// Clock 1 in [k, k + 2], the others in [0, 50] with x_i - x_{i+1} <= 6 for
// i >= 2: strips of overlapping neighbours whose hull is their union.
zone_t stripZone(uint32_t dim, int32_t k) {
    std::vector<dbm::constraint_t> cs = {{0, 1, dbm::rawLe(-k)}, {1, 0, dbm::rawLe(k + 2)}};
    for (uint32_t i = 2; i < dim; ++i) {
        cs.push_back({i, 0, dbm::rawLe(50)});
        if (i + 1 < dim) cs.push_back({i, i + 1, dbm::rawLe(6)});
    }
    return zoneOf(dim, cs);
}

// n overlapping zones shifted along the diagonal by step, in list order.
fed_t sampleFed(uint32_t dim, int n, int32_t first, int32_t step) {
    fed_t f(dim);
    for (int k = n; k-- > 0;) f.prependNode(fed_t::newNode(sampleZone(dim, first + k * step), nullptr));
    return f;
}

// F minus G, both of n zones 8 apart along the diagonal, G shifted by 4
// against F (each zone of G meets two of F); includes the private
// copy of F's list that the write through a shared handle takes.
void BM_Subtract(benchmark::State& state) {
    const uint32_t dim = uint32_t(state.range(0));
    const int n = int(state.range(1));
    const fed_t f = sampleFed(dim, n, 0, 8), g = sampleFed(dim, n, 4, 8);
    size_t pieces = 0;
    for (auto _ : state) {
        fed_t r = f;
        r.subtract(g);
        pieces = r.size();
        benchmark::DoNotOptimize(r.getRecord());
    }
    state.counters["pieces"] = double(pieces);
}
BENCHMARK(BM_Subtract)->ArgsProduct({{3, 5, 10}, {1, 4, 16}});

// Building a private list of n zones sharing their blocks: the baseline
// of the reductions below.
void BM_BuildList(benchmark::State& state) {
    const uint32_t dim = 5;
    const int n = int(state.range(0));
    std::vector<zone_t> zones;
    for (int k = 0; k < n; ++k) zones.push_back(sampleZone(dim, k));
    for (auto _ : state) {
        fed_t f(dim);
        for (const zone_t& z : zones) f.prependNode(fed_t::newNode(z, nullptr));
        benchmark::DoNotOptimize(f.getRecord());
    }
}
BENCHMARK(BM_BuildList)->Arg(8)->Arg(32);

// n overlapping zones of dimension 5, shifted along the diagonal, so that
// no zone includes another but their diagonal bounds agree: every pair is a
// merge candidate whose hull test (a hull and two subtractions) fails.
void BM_ReduceByPairsOverlapping(benchmark::State& state) {
    const uint32_t dim = 5;
    const int n = int(state.range(0));
    std::vector<zone_t> zones;
    for (int k = 0; k < n; ++k) zones.push_back(sampleZone(dim, k));
    for (auto _ : state) {
        fed_t f(dim);
        for (const zone_t& z : zones) f.prependNode(fed_t::newNode(z, nullptr));
        f.reduceByPairs();
        benchmark::DoNotOptimize(f.getRecord());
    }
}
BENCHMARK(BM_ReduceByPairsOverlapping)->Arg(8)->Arg(32);

// n overlapping strips: hulls are exact unions, so the list merges into
// one zone (a hull, two subtractions and a restart per merge).
void BM_ReduceByPairsMerging(benchmark::State& state) {
    const uint32_t dim = 5;
    const int n = int(state.range(0));
    std::vector<zone_t> zones;
    for (int k = 0; k < n; ++k) zones.push_back(stripZone(dim, k));
    size_t left = 0;
    for (auto _ : state) {
        fed_t f(dim);
        for (const zone_t& z : zones) f.prependNode(fed_t::newNode(z, nullptr));
        f.reduceByPairs();
        left = f.size();
        benchmark::DoNotOptimize(f.getRecord());
    }
    state.counters["zones"] = double(left);
}
BENCHMARK(BM_ReduceByPairsMerging)->Arg(8)->Arg(32);

// F (4 zones) against G (4 zones): zone k of F lies in zone k of G but not
// in G's first zone, so the approximate relation answers pair by pair and
// the exact test subtracts.
struct InclusionPair {
    fed_t f, g;
    explicit InclusionPair(uint32_t dim) : f(dim), g(dim) {
        for (int k = 4; k-- > 0;) {
            f.prependNode(fed_t::newNode(sampleZone(dim, 4 * k, 1), nullptr));
            g.prependNode(fed_t::newNode(sampleZone(dim, 4 * k), nullptr));
        }
    }
};

void BM_IsSubsetOf(benchmark::State& state) {
    InclusionPair p(uint32_t(state.range(0)));
    bool in = false;
    for (auto _ : state) {
        in = p.f.isSubsetOf(p.g);
        benchmark::DoNotOptimize(in);
    }
    state.counters["subset"] = in;
}
BENCHMARK(BM_IsSubsetOf)->Arg(3)->Arg(5)->Arg(10);

void BM_Relation(benchmark::State& state) {
    InclusionPair p(uint32_t(state.range(0)));
    dbm::relation_t r = dbm::Different;
    for (auto _ : state) {
        r = p.f.relation(p.g);
        benchmark::DoNotOptimize(r);
    }
    state.counters["relation"] = double(r);
}
BENCHMARK(BM_Relation)->Arg(3)->Arg(5)->Arg(10);

} // namespace
