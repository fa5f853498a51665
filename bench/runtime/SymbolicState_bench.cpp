// Copying and comparing states: clone, assignment, cloneDiscrete, taking
// from and giving back to the pool, equality and the relation, for value
// vectors of 10, 100 and 1000 integers, zones of 2 to 30 clocks and 2 to 100
// processes.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Network.h"

namespace {

using bench::measure;
using bench::Network;

constexpr int clocks = 4, integers = 10;

/// (processes, clocks, integers): value vectors of 10 to 1000 integers at 4
/// clocks, then zones of 2 to 30 clocks at 10 integers.
void args(benchmark::internal::Benchmark* b) {
    for (int p : {2, 10, 100})
        for (int n : {10, 100, 1000}) b->Args({p, clocks, n});
    for (int p : {2, 10, 50})
        for (int c : {2, 10, 30}) b->Args({p, c, integers});
}

void BM_StateClone(benchmark::State& state) {
    Network net(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    measure(state, [&] {
        SymbolicState* s = net.initial->clone();
        benchmark::DoNotOptimize(s);
        SymbolicState::recycle(s);
    });
}
BENCHMARK(BM_StateClone)->Apply(args);

void BM_StateAssign(benchmark::State& state) {
    Network net(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    SymbolicState* s = net.system->newState();
    measure(state, [&] {
        *s = *net.initial;
        benchmark::ClobberMemory();
    });
    SymbolicState::recycle(s);
}
BENCHMARK(BM_StateAssign)->Apply(args);

void BM_StateCloneDiscrete(benchmark::State& state) {
    Network net(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    measure(state, [&] {
        SymbolicState* s = net.initial->cloneDiscrete();
        benchmark::DoNotOptimize(s);
        SymbolicState::recycle(s);
    });
}
BENCHMARK(BM_StateCloneDiscrete)->Apply(args);

void BM_StateNewRecycle(benchmark::State& state) {
    Network net(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    measure(state, [&] {
        SymbolicState* s = net.system->newState();
        benchmark::DoNotOptimize(s);
        SymbolicState::recycle(s);
    });
}
BENCHMARK(BM_StateNewRecycle)->Apply(args);

void BM_StateEqual(benchmark::State& state) {
    Network net(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    SymbolicState* s = net.initial->clone();
    measure(state, [&] { benchmark::DoNotOptimize(s->equal(*net.initial)); });
    SymbolicState::recycle(s);
}
BENCHMARK(BM_StateEqual)->Apply(args);

// Two equal discrete parts, the second zone a strict subset of the first.
void BM_StateRelation(benchmark::State& state) {
    Network net(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    SymbolicState* s = net.initial->clone();
    s->zone.constrain(1, 0, dbm::rawLe(3));
    measure(state, [&] { benchmark::DoNotOptimize(net.initial->relation(*s)); });
    SymbolicState::recycle(s);
}
BENCHMARK(BM_StateRelation)->Apply(args);

} // namespace
