// The pieces of one successor on a hand-built network of P processes and C
// clocks: clock guard, updates, invariants, delay, the urgency test, an
// intern hit, and all of them together with the clone and the recycling
// (which SymbolicState_bench measures alone). Each reports the heap
// allocations per iteration after warm-up.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Network.h"

namespace {

using bench::measure;
using bench::Network;

constexpr int integers = 10;

void args(benchmark::internal::Benchmark* b) {
    for (int p : {2, 10, 50})
        for (int c : {2, 10, 30}) b->Args({p, c});
}

// Assignment from the source, then the two moving edges' clock guards.
void BM_ApplyClockGuard(benchmark::State& state) {
    Network net(int(state.range(0)), int(state.range(1)), integers);
    SymbolicState* s = net.initial->clone();
    measure(state, [&] {
        *s = *net.initial;
        for (Edge* e : ConstEdgeArray(net.moving.data())) benchmark::DoNotOptimize(e->applyClockGuard(s));
    });
    SymbolicState::recycle(s);
}
BENCHMARK(BM_ApplyClockGuard)->Apply(args);

// Assignment from the source, then the moving edges' updates.
void BM_ApplyUpdates(benchmark::State& state) {
    Network net(int(state.range(0)), int(state.range(1)), integers);
    SymbolicState* s = net.initial->clone();
    measure(state, [&] {
        *s = *net.initial;
        net.system->applyUpdates(s, ConstEdgeArray(net.moving.data()));
    });
    SymbolicState::recycle(s);
}
BENCHMARK(BM_ApplyUpdates)->Apply(args);

// Assignment from the source, then every process's invariant.
void BM_SatisfiesInvariants(benchmark::State& state) {
    Network net(int(state.range(0)), int(state.range(1)), integers);
    SymbolicState* s = net.initial->clone();
    measure(state, [&] {
        *s = *net.initial;
        benchmark::DoNotOptimize(s->satisfiesInvariants());
    });
    SymbolicState::recycle(s);
}
BENCHMARK(BM_SatisfiesInvariants)->Apply(args);

// Assignment from the source, a reset (so that the zone has an upper bound), then delay.
void BM_Delay(benchmark::State& state) {
    Network net(int(state.range(0)), int(state.range(1)), integers);
    SymbolicState* s = net.initial->clone();
    measure(state, [&] {
        *s = *net.initial;
        s->resetClock(1, 0);
        s->delay();
    });
    SymbolicState::recycle(s);
}
BENCHMARK(BM_Delay)->Apply(args);

void BM_HasEnabledUrgentSync(benchmark::State& state) {
    Network net(int(state.range(0)), int(state.range(1)), integers);
    measure(state, [&] { benchmark::DoNotOptimize(net.initial->hasEnabledUrgentSync()); });
}
BENCHMARK(BM_HasEnabledUrgentSync)->Apply(args);

void BM_InternHit(benchmark::State& state) {
    Network net(int(state.range(0)), int(state.range(1)), integers);
    ConstEdgeArray::intern(net.moving.data());
    measure(state, [&] { benchmark::DoNotOptimize(ConstEdgeArray::intern(net.moving.data()).get()); });
}
BENCHMARK(BM_InternHit)->Apply(args);

// One successor as the successor filter computes it: clone, discrete and
// clock guards, updates, target invariants, delay, invariants again, the
// urgency test, the interned transition, and recycling.
void BM_Successor(benchmark::State& state) {
    Network net(int(state.range(0)), int(state.range(1)), integers);
    measure(state, [&] {
        SymbolicState* s = net.initial->clone();
        ConstEdgeArray edges(net.moving.data());
        bool ok = true;
        for (Edge* e : edges) ok = ok && e->checkGuard(s) && e->applyClockGuard(s);
        net.system->applyUpdates(s, edges);
        ok = ok && s->satisfiesInvariants();
        if (!s->hasUrgentOrCommittedLocation() && !s->hasEnabledUrgentSync()) s->delay();
        ok = ok && s->satisfiesInvariants();
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(ConstEdgeArray::intern(edges).get());
        SymbolicState::recycle(s);
    });
}
BENCHMARK(BM_Successor)->Apply(args);

} // namespace
