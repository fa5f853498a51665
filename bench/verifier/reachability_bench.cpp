// The whole reachability pipeline on Fischer's protocol: a full search for a
// formula that no state satisfies, so that every state is stored, expanded
// and queried. Each iteration is one search with a new pipeline and list.

#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "BenchNetwork.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/PassedWaitingList.h"
#include "verifier/ReachabilityFilter.h"
#include "verifier/SimplePassedWaitingList.h"
#include "verifier/keys.h"

namespace {

using Pair = std::pair<SymbolicState*, ConstEdgeArray>;

/// Counts the successors that reach the list; stands where the symmetry
/// filter would, between the delay filter and the extrapolation.
long successors = 0;
struct SuccessorCounter : pipeline::AbstractFilter<Pair, Pair> {
    bool tryPut(Pair* pair) override {
        ++successors;
        return downstream->tryPut(pair);
    }
};
pipeline::Connectable* createCounter(FilterConfiguration*, const char*) { return new SuccessorCounter(); }

/// The first list made since it was cleared: the search's own (its expansion
/// filter's comes next).
PassedWaitingList* firstList = nullptr;
PassedWaitingList* remember(PassedWaitingList* list) {
    if (firstList == nullptr) firstList = list;
    return list;
}
PassedWaitingList* queueList() { return remember(createStoragePassedWaitingList(0, 0)); }
PassedWaitingList* stackList() { return remember(createStoragePassedWaitingList(1, 0)); }

struct NoSink : pipeline::Sink<SymbolicState> {
    bool tryPut(SymbolicState*) override { return true; }
};

/// One full search; answers the number of stored states.
std::int64_t search(System* system, FilterConfiguration* config, bool breadthFirst, Expression* formula) {
    std::unique_ptr<ReachabilityFilter> filter(createReachabilityFilter(config));
    firstList = nullptr;
    filter->setProperty(verifier::PWLISTFACTORY, reinterpret_cast<void*>(breadthFirst ? &queueList : &stackList));
    PassedWaitingList* list = firstList;
    filter->setProperty(verifier::SYSTEM, system);
    bool reuseKeys = breadthFirst;
    filter->setProperty(verifier::REUSE_KEYS, &reuseKeys);
    int spaceopt = 1;
    filter->setProperty(verifier::SPACEOPT, &spaceopt);
    filter->setProperty(verifier::EXPRESSION, formula);
    NoSink sink;
    filter->connect(&sink);
    filter->init();
    SymbolicState* initial = system->getInitialState();
    filter->tryPut(initial);
    filter->finish();
    SymbolicState::recycle(initial);
    return list->storedCount();
}

void BM_FischerReachability(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool breadthFirst = state.range(1) == 0;
    Ref<System> system = bench::fischer(n, 2);
    Ref<FilterConfiguration> config = bench::configuration(2);
    config->setFactory(verifier::SYMMETRY_FILTER, createCounter);
    Ref<Expression> never(new Constant(0));
    search(system.get(), config.get(), breadthFirst, never.get()); // warm-up: pools, interned arrays

    successors = 0;
    std::int64_t stored = 0;
    const std::size_t allocationsBefore = allocation::count();
    for (auto _ : state) stored += search(system.get(), config.get(), breadthFirst, never.get());
    const double allocations = double(allocation::count() - allocationsBefore);
    state.counters["successors"] = double(successors) / double(state.iterations());
    state.counters["stored"] = double(stored) / double(state.iterations());
    state.counters["ns_per_successor"] =
        benchmark::Counter(double(successors), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["stored_per_s"] = benchmark::Counter(double(stored), benchmark::Counter::kIsRate);
    // Includes each search's new list and its growth.
    state.counters["allocs_per_successor"] = allocations / double(successors);
}
BENCHMARK(BM_FischerReachability)->Args({4, 0})->Args({4, 1})->Unit(benchmark::kMillisecond);

} // namespace
