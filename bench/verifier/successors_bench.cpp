// The successor computation of Fischer's protocol: transition filter, the
// lazy copy, successor and delay filters, then a sink. Reports the time
// and the heap allocations per successor after warm-up.

#include <benchmark/benchmark.h>

#include "runtime/ChannelTable.h"
#include "runtime/ClockTable.h"
#include "runtime/Edge.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "verifier/DelayFilter.h"
#include "verifier/LazyCopyFilter.h"
#include "verifier/SuccessorFilter.h"
#include "verifier/TransitionFilter.h"
#include "verifier/keys.h"

#include <string>
#include <vector>

// Every heap allocation of the program is counted.
#include "AllocationCounter.h"
#include "BenchNetwork.h"

namespace {

/// Keeps the successors when collecting, else recycles them unless they
/// are only lent.
class Sink : public pipeline::Sink<SuccessorPair> {
public:
    // Accepts every pair and counts it. The state is appended to keep when collecting, recycled
    // when neither collecting nor lent, and otherwise left to its owner.
    bool tryPut(SuccessorPair *pair) override {
        ++count;
        if (keep != nullptr)
            keep->push_back(pair->first);
        else if (!lent)
            SymbolicState::recycle(pair->first);
        return true;
    }
    long count = 0;
    // Set when the sink must neither keep nor recycle the states it receives.
    bool lent = false;
    // While set, successors are gathered here to form the next breadth-first level.
    std::vector<SymbolicState *> *keep = nullptr;
};

void BM_FischerSuccessors(benchmark::State &state) {
    const int n = int(state.range(0));
    Ref<System> system = bench::fischer(n, 2);
    TransitionFilter transition;
    LazyCopyFilter copy;
    SuccessorFilter successor;
    DelayFilter delay;
    Sink sink;
    transition.setProperty(verifier::SYSTEM, system.get());
    transition.init();
    // Data flows transition → lazy copy → successor → delay → sink. The SYSTEM property is set
    // before init.
    transition.connect(&copy);
    copy.connect(&successor);
    successor.connect(&delay);
    delay.connect(&sink);

    // States of the first few breadth-first levels, to expand over and over.
    std::vector<SymbolicState *> states, level{system->getInitialState()};
    // The initial state is delayed here because, unlike its successors, it does not pass through
    // the DelayFilter.
    level.front()->delay();
    // Whole levels are added, so states can end above 2000. The loop also stops when a level has
    // no successors.
    while (states.size() < 2000 && !level.empty()) {
        std::vector<SymbolicState *> next;
        sink.keep = &next;
        for (SymbolicState *s : level)
            transition.tryPut(s->clone());
        states.insert(states.end(), level.begin(), level.end());
        level.swap(next);
    }
    // The last level's states, not expanded here, also join the pool; when that level is empty,
    // nothing is added.
    states.insert(states.end(), level.begin(), level.end());
    sink.keep = nullptr;

    size_t k = 0;
    auto expandOne = [&] {
        transition.tryPut(states[k]->clone());
        // k runs round-robin over states, back to 0 after the last one.
        k = k + 1 == states.size() ? 0 : k + 1;
    };
    // One full round before measuring, as the comment says.
    for (size_t w = 0; w < states.size(); ++w) // warm-up: pools and interned arrays
        expandOne();
    sink.count = 0;
    // The successor count and the allocation count are both reset after warm-up, so only the timed
    // loop is measured.
    const std::size_t allocationsBefore = allocation::count();
    for (auto _ : state)
        expandOne();
    const double successors = double(sink.count);
    state.counters["successors"] = successors;
    // kIsRate divides by the run's time, and kInvert turns the rate into the time per successor.
    state.counters["ns_per_successor"] =
        benchmark::Counter(successors, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_successor"] =
        double(allocation::count() - allocationsBefore) / successors;
    for (SymbolicState *s : states)
        SymbolicState::recycle(s);
}
BENCHMARK(BM_FischerSuccessors)->Arg(6)->Arg(10);

// One broadcast sender and k receiving processes of two edges each: 2^k
// combinations per state.
void BM_BroadcastCombinations(benchmark::State &state) {
    const int k = int(state.range(0));
    // The global tables are cleared so that the clock, channel and variables below are the only
    // ones.
    clearChannels();
    clearClocks();
    integerVariableTable().clear();
    metaVariableTable().clear();
    addClock("t(0)");
    const int channel = addChannel(false, true, "b");
    // k + 1 processes: process 0 sends and processes 1..k receive.
    Ref<System> system(new System(unsigned(k + 1)));
    Ref<Expression> yes(new Constant(1)), send(new Constant(channel)),
        receive(new Constant(-channel));
    for (int p = 0; p <= k; ++p) {
        Ref<Process> process(new Process(1, "P" + std::to_string(p)));
        Location *l = system->addLocation(p, 0, "L", false, false);
        process->setLocation(0, l);
        process->setInitial(l);
        std::vector<Ref<Edge>> edges;
        // One edge for the sender and two for each receiver; each receiver picks one of its two
        // edges, so k = 4 gives 16 combinations and k = 10 gives 1024.
        for (int e = 0; e < (p == 0 ? 1 : 2); ++e) {
            Ref<Edge> edge(new Edge);
            edge->setSource(l);
            edge->setTarget(l);
            edge->setIndex(e);
            edge->setGuards(yes, yes, "");
            edge->setSync(p == 0 ? send : receive, {p == 0 ? channel : -channel}, "");
            edges.push_back(edge);
        }
        process->setEdges(edges);
        system->addProcess(process);
    }
    system->finalize();
    TransitionFilter transition;
    Sink sink;
    sink.lent = true;
    transition.setProperty(verifier::SYSTEM, system.get());
    transition.init();
    transition.connect(&sink);
    SymbolicState *s = system->getInitialState();
    // The same initial state s is fed each iteration, never cloned, and recycled once after the
    // loop.
    for (auto _ : state)
        transition.tryPut(s);
    SymbolicState::recycle(s);
    // One sink call per iteration is not counted as a combination.
    const double combinations = double(sink.count) - double(state.iterations());
    state.counters["ns_per_combination"] =
        benchmark::Counter(combinations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BroadcastCombinations)->Arg(4)->Arg(10);

} // namespace
