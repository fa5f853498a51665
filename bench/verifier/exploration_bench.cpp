// Costs of the exploration filters: the deadlock predicate, the trace store
// and the timed priority selection.

#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "BenchNetwork.h"
#include "runtime/ConstEdgeArray.h"
#include "runtime/Edge.h"
#include "runtime/Process.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "verifier/DeadlockExpr.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/PriorityFilter.h"
#include "verifier/TraceStore.h"
#include "verifier/keys.h"

namespace {

using Pair = std::pair<SymbolicState*, ConstEdgeArray>;

/// A state of the one-location network with every clock between 0 and 10.
SymbolicState* loopState(System& system) {
    // The zone starts with every clock at zero, delay lets all clocks grow together, and the
    // invariant check then cuts them back to what location 0 of process 0 allows.
    SymbolicState* s = system.newState();
    s->locations[0] = system.getProcess(0)->getLocation(0);
    s->zone.setZero();
    s->delay();
    s->satisfiesInvariants();
    s->stored = 1;
    s->traceId = -1;
    return s;
}

void BM_DeadlockEvaluate(benchmark::State& state) {
    int transitions = int(state.range(0)), clocks = int(state.range(1));
    Ref<System> system = bench::loops(transitions, clocks);
    Ref<FilterConfiguration> config = bench::configuration(10);
    Ref<Expression> deadlock(new DeadlockExpr(config.get(), system.get()));
    SymbolicState* s = loopState(*system);
    // A working copy is needed because the timed loop restores it from s with an assignment before
    // each evaluation, so every evaluation starts from the same state whatever evaluate does to
    // its argument.
    SymbolicState* work = s->clone();
    // Warm-up: a hundred evaluations before the count starts, so any pool growth the predicate
    // causes falls outside the measured allocations.
    for (int k = 0; k < 100; ++k) {
        *work = *s;
        deadlock->evaluate(work);
    }
    size_t before = allocation::count();
    for (auto _ : state) {
        *work = *s;
        benchmark::DoNotOptimize(deadlock->evaluate(work));
    }
    // Allocations made during the timed loop divided by its iterations; for example, 2000
    // allocations over 1000 iterations reads as 2.
    state.counters["allocs/eval"] = double(allocation::count() - before) / double(state.iterations());
    SymbolicState::recycle(work);
    SymbolicState::recycle(s);
}
// Nine runs, one for each pair of a transition count in {1, 4, 16} and a clock count in {2, 4, 8}.
BENCHMARK(BM_DeadlockEvaluate)->ArgsProduct({{1, 4, 16}, {2, 4, 8}});

// Push and pop over a chunk boundary, the worst case of a block store.
void BM_TracePushPop(benchmark::State& state) {
    Ref<MemoryTraceStore> store(new MemoryTraceStore());
    // A root with parent -1, then entries each pointing to the one before, until exactly chunkSize
    // entries fill the first chunk.
    store->push(ConstEdgeArray(), -1);
    while (store->size() < MemoryTraceStore::chunkSize) store->push(ConstEdgeArray::empty(), store->size() - 1);
    // One push and pop across the boundary before counting, so any first allocation for the second
    // chunk happens outside the measured loop.
    store->push(ConstEdgeArray::empty(), 0);
    store->pop();
    size_t before = allocation::count();
    for (auto _ : state) {
        // With the store back at chunkSize entries, each timed push lands as the first entry of
        // the next chunk.
        benchmark::DoNotOptimize(store->push(ConstEdgeArray::empty(), 1));
        store->pop();
    }
    state.counters["allocs/op"] = double(allocation::count() - before) / double(state.iterations());
}
BENCHMARK(BM_TracePushPop);

/// Recycles what it receives.
struct Drain : pipeline::Sink<Pair> {
    size_t count = 0;
    // Accepts every pair, counts it and recycles its state.
    bool tryPut(Pair* pair) override {
        ++count;
        SymbolicState::recycle(pair->first);
        return true;
    }
};

// The timed partial-order selection of one state's transitions, half of
// them of a higher process priority.
void BM_PriorityTimed(benchmark::State& state) {
    int transitions = int(state.range(0));
    Ref<System> system = bench::loops(transitions, 2);
    system->getProcess(0)->setPriority(0);
    PriorityFilter filter;
    Drain drain;
    filter.connect(&drain);
    filter.setProperty(verifier::SYSTEM, system.get());
    std::vector<ConstEdgeArray> ts;
    // Each edge of process 0 becomes its own transition: a one-edge, null-terminated array,
    // interned once here so the timed loop only copies it.
    for (auto& e : system->getProcess(0)->getEdges()) {
        Edge* edges[2] = {e.get(), nullptr};
        ts.push_back(ConstEdgeArray::intern(edges));
    }
    SymbolicState* s = loopState(*system);
    // One state's batch: a fresh clone offered once with each transition, followed by a pair with
    // the empty edge array that closes the batch.
    auto once = [&] {
        SymbolicState* c = s->clone();
        for (ConstEdgeArray t : ts) {
            Pair pair(c, t);
            filter.tryPut(&pair);
        }
        Pair closing(c, ConstEdgeArray::empty());
        filter.tryPut(&closing);
    };
    // A hundred batches before counting, so pool growth stays out of the per-state figure.
    for (int k = 0; k < 100; ++k) once();
    size_t before = allocation::count();
    for (auto _ : state) once();
    state.counters["allocs/state"] = double(allocation::count() - before) / double(state.iterations());
    SymbolicState::recycle(s);
}
BENCHMARK(BM_PriorityTimed)->Arg(4)->Arg(16);

} // namespace
