// The successor computation of a Fischer-like network: transition filter,
// a lazy copy, successor and delay filters, then a sink. Reports the time
// and the heap allocations per successor after warm-up.

#include <benchmark/benchmark.h>

#include "runtime/ChannelTable.h"
#include "runtime/ClockExpr.h"
#include "runtime/ClockTable.h"
#include "runtime/Edge.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "verifier/DelayFilter.h"
#include "verifier/SuccessorFilter.h"
#include "verifier/TransitionFilter.h"
#include "verifier/keys.h"

#include <string>
#include <vector>

// Every heap allocation of the program is counted.
#include "AllocationCounter.h"

namespace {

class Step : public TrivialExpression {
public:
    void accept(ExpressionVisitor *) override {}
};

/// id == value, on integer slot 0.
class IdIs : public Step {
public:
    explicit IdIs(int value) : value(value) {}
    int evaluate(PublicState *s) override { return s->getIntegers()[0] == value; }
    int value;
};

/// Resets a clock (when not 0) and sets id (when not -1).
class Assign : public Step {
public:
    Assign(unsigned clock, int id) : clock(clock), id(id) {}
    int evaluate(PublicState *s) override {
        if (clock != 0)
            s->resetClock(clock, 0);
        if (id >= 0)
            s->getIntegers()[0] = id;
        return 0;
    }
    unsigned clock;
    int id;
};

Ref<Expression> clockBound(int i, int j, int bound, bool strict) {
    ClockConstraint c{new Constant(i),
                      new Constant(j),
                      new Constant(bound),
                      strict,
                      i == 0 ? std::set<int>{} : std::set<int>{i},
                      j == 0 ? std::set<int>{} : std::set<int>{j},
                      bound,
                      bound};
    return new ClockExpr({c});
}

// Process i (1..n) with clock x_i: A -id==0-> req (x_i := 0); req -x_i<=k->
// wait (id := i, x_i := 0); wait -id==0-> req (x_i := 0); wait -id==i,
// x_i>k-> cs; cs -> A (id := 0). req has the invariant x_i <= k.
Ref<System> fischer(int n, int k = 2) {
    clearChannels();
    clearClocks();
    integerVariableTable().clear();
    metaVariableTable().clear();
    addClock("t(0)");
    for (int i = 1; i <= n; ++i)
        addClock("x" + std::to_string(i));
    integerVariableTable().add("id", 0, n, 0);
    Ref<System> system(new System(unsigned(4 * n)));
    Ref<Expression> yes(new Constant(1)), none(new Constant(0));
    for (int i = 1; i <= n; ++i) {
        Ref<Process> p(new Process(4, "P" + std::to_string(i)));
        Location *loc[4];
        for (int l = 0; l < 4; ++l) {
            loc[l] = system->addLocation(i - 1, l, "L" + std::to_string(l), false, false);
            p->setLocation(l, loc[l]);
        }
        p->setInitial(loc[0]);
        loc[1]->setInvariant(clockBound(i, 0, k, false), "");
        struct Shape {
            int from, to;
            Ref<Expression> guard, clockGuard, update;
        };
        const Shape shapes[] = {
            {0, 1, new IdIs(0), yes, new Assign(unsigned(i), -1)},
            {1, 2, yes, clockBound(i, 0, k, false), new Assign(unsigned(i), i)},
            {2, 1, new IdIs(0), yes, new Assign(unsigned(i), -1)},
            {2, 3, new IdIs(i), clockBound(0, i, -k, true), nullptr},
            {3, 0, yes, yes, new Assign(0, 0)},
        };
        std::vector<Ref<Edge>> edges;
        for (const Shape &s : shapes) {
            Ref<Edge> e(new Edge);
            e->setSource(loc[s.from]);
            e->setTarget(loc[s.to]);
            e->setIndex(int(edges.size()));
            e->setGuards(s.guard, s.clockGuard, "");
            e->setSync(none, {}, "");
            if (s.update != nullptr)
                e->setUpdate(s.update, "");
            edges.push_back(e);
        }
        p->setEdges(edges);
        system->addProcess(p);
    }
    system->finalize();
    return system;
}

class LazyCopy : public pipeline::AbstractFilter<SuccessorPair, SuccessorPair> {
public:
    bool tryPut(SuccessorPair *pair) override {
        if (!pair->second.isEmpty()) {
            if (!held.isEmpty()) {
                SuccessorPair copy(pair->first->clone(), held);
                downstream->tryPut(&copy);
            }
            held = ConstEdgeArray::intern(pair->second);
        } else if (!held.isEmpty()) {
            SuccessorPair last(pair->first, held);
            held = ConstEdgeArray::empty();
            downstream->tryPut(&last);
        } else {
            SymbolicState::recycle(pair->first);
        }
        return true;
    }
    ConstEdgeArray held = ConstEdgeArray::empty();
};

/// Keeps the successors when collecting, else recycles them unless they
/// are only lent.
class Sink : public pipeline::Sink<SuccessorPair> {
public:
    bool tryPut(SuccessorPair *pair) override {
        ++count;
        if (keep != nullptr)
            keep->push_back(pair->first);
        else if (!lent)
            SymbolicState::recycle(pair->first);
        return true;
    }
    long count = 0;
    bool lent = false;
    std::vector<SymbolicState *> *keep = nullptr;
};

void BM_FischerSuccessors(benchmark::State &state) {
    const int n = int(state.range(0));
    Ref<System> system = fischer(n);
    TransitionFilter transition;
    LazyCopy copy;
    SuccessorFilter successor;
    DelayFilter delay;
    Sink sink;
    transition.setProperty(verifier::SYSTEM, system.get());
    transition.init();
    transition.connect(&copy);
    copy.connect(&successor);
    successor.connect(&delay);
    delay.connect(&sink);

    // States of the first few breadth-first levels, to expand over and over.
    std::vector<SymbolicState *> states, level{system->getInitialState()};
    level.front()->delay();
    while (states.size() < 2000 && !level.empty()) {
        std::vector<SymbolicState *> next;
        sink.keep = &next;
        for (SymbolicState *s : level)
            transition.tryPut(s->clone());
        states.insert(states.end(), level.begin(), level.end());
        level.swap(next);
    }
    states.insert(states.end(), level.begin(), level.end());
    sink.keep = nullptr;

    size_t k = 0;
    auto expandOne = [&] {
        transition.tryPut(states[k]->clone());
        k = k + 1 == states.size() ? 0 : k + 1;
    };
    for (size_t w = 0; w < states.size(); ++w) // warm-up: pools and interned arrays
        expandOne();
    sink.count = 0;
    const std::size_t allocationsBefore = allocation::count();
    for (auto _ : state)
        expandOne();
    const double successors = double(sink.count);
    state.counters["successors"] = successors;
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
    clearChannels();
    clearClocks();
    integerVariableTable().clear();
    metaVariableTable().clear();
    addClock("t(0)");
    const int channel = addChannel(false, true, "b");
    Ref<System> system(new System(unsigned(k + 1)));
    Ref<Expression> yes(new Constant(1)), send(new Constant(channel)),
        receive(new Constant(-channel));
    for (int p = 0; p <= k; ++p) {
        Ref<Process> process(new Process(1, "P" + std::to_string(p)));
        Location *l = system->addLocation(p, 0, "L", false, false);
        process->setLocation(0, l);
        process->setInitial(l);
        std::vector<Ref<Edge>> edges;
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
    for (auto _ : state)
        transition.tryPut(s);
    SymbolicState::recycle(s);
    const double combinations = double(sink.count) - double(state.iterations());
    state.counters["ns_per_combination"] =
        benchmark::Counter(combinations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BroadcastCombinations)->Arg(4)->Arg(10);

} // namespace
