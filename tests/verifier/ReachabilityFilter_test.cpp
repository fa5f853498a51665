#include "verifier/ReachabilityFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "ExplorationNetwork.h"
#include "runtime/Edge.h"
#include "runtime/Exceptions.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "verifier/ActiveClockReductionFilter.h"
#include "verifier/DeadlockExpr.h"
#include "verifier/ExtrapolationInfo.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/PassedWaitingList.h"
#include "verifier/SimplePassedWaitingList.h"
#include "verifier/SortingFilter.h"
#include "verifier/SymmetryFilter.h"
#include "runtime/ScalarsetInfoBuilder.h"
#include "verifier/TraceStore.h"
#include "verifier/keys.h"

using namespace explore;

namespace {

/// Local locations then integer values.
using Discrete = std::vector<int>;

Discrete discreteOf(SymbolicState* s, int processes, int integers) {
    Discrete d;
    for (int p = 0; p < processes; ++p) d.push_back(s->locations[p]->getLocalIndex());
    for (int i = 0; i < integers; ++i) d.push_back(s->integers[i]);
    return d;
}

/// Collects the discrete parts of the states it borrows; optionally stops
/// the search at the first one.
struct Collector : pipeline::Sink<SymbolicState> {
    int processes = 0, integers = 0;
    std::set<Discrete> seen;
    std::vector<std::int64_t> traceIds;
    std::vector<Discrete> order;
    ReachabilityFilter* stopTarget = nullptr;
    bool tryPut(SymbolicState* s) override {
        Discrete d = discreteOf(s, processes, integers);
        seen.insert(d);
        order.push_back(d);
        traceIds.push_back(s->traceId);
        if (stopTarget != nullptr) {
            bool yes = true;
            stopTarget->setProperty(verifier::STOP, &yes);
        }
        return true;
    }
};

/// A discrete test: ints[var] == value.
struct VarIs : TrivialExpression {
    int var, value;
    VarIs(int var, int value) : var(var), value(value) {}
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState* s) override { return s->getIntegers()[var] == value; }
};

/// A list that the test can replace by an empty one under a pipeline that
/// keeps its parts: a search that threw leaves its list incomplete, and the
/// pipeline itself must then search afresh.
class RenewableList : public PassedWaitingList {
public:
    explicit RenewableList(int orderKind) : orderKind(orderKind) { renew(); }

    void renew() {
        inner.reset(createStoragePassedWaitingList(orderKind, 0));
        if (system) inner->setProperty(verifier::SYSTEM, system.get());
        inner->setProperty(verifier::REUSE_KEYS, &reuseKeys);
    }

    void setProperty(const char* key, void* value) override {
        if (key == verifier::SYSTEM) system = static_cast<System*>(value);
        if (key == verifier::REUSE_KEYS) reuseKeys = *static_cast<bool*>(value);
        inner->setProperty(key, value);
    }
    void connect(pipeline::Sink<Successor>* sink) override { downstream = sink; }
    void init() override {
        inner->connect(downstream);
        inner->init();
    }
    void finish() override { inner->finish(); }
    bool tryPut(Successor* pair) override { return inner->tryPut(pair); }
    bool get(SymbolicStateReference** out) override { return inner->get(out); }
    std::size_t size() override { return inner->size(); }
    pipeline::Source<SymbolicStateReference*>* createEnumerator() override { return inner->createEnumerator(); }
    bool addPassed(SymbolicState* state) override { return inner->addPassed(state); }
    void reset() override { inner->reset(); }
    int64_t storedCount() const override { return inner->storedCount(); }

private:
    int orderKind;
    std::unique_ptr<PassedWaitingList> inner;
    pipeline::Sink<Successor>* downstream = nullptr;
    Ref<System> system;
    bool reuseKeys = false;
};

/// The lists in the order made: the search's own, then its expansion filter's.
std::vector<RenewableList*> listsMade;
PassedWaitingList* queueList() { return listsMade.emplace_back(new RenewableList(0)); }
PassedWaitingList* stackList() { return listsMade.emplace_back(new RenewableList(1)); }

/// Stands where the progress filter stands and counts the states that the
/// search takes from the waiting list.
int progressSeen = 0;
struct ProgressSpy : pipeline::AbstractFilter<SymbolicState, SymbolicState> {
    bool tryPut(SymbolicState* state) override {
        ++progressSeen;
        return downstream->tryPut(state);
    }
};
pipeline::Connectable* createProgressSpy(FilterConfiguration*, const char*) { return new ProgressSpy(); }

enum class Order { breadth, depth, random };

struct Search {
    Ref<FilterConfiguration> config;
    std::unique_ptr<ReachabilityFilter> filter;
    Collector sink;
    Ref<System> system;
    RenewableList* list = nullptr;
    ExtrapolationInfo queryInfo;

    Search(Ref<System> sys, const NetworkShape& net, Order order, int spaceopt, TraceStore* store = nullptr,
           bool priorities = false, const std::function<void(FilterConfiguration&)>& adjust = {})
        : config(configuration()), system(sys) {
        if (adjust) adjust(*config);
        if (order == Order::random) config->setFactory(verifier::SORTING_FILTER, createRandomSortingFilter);
        if (priorities) config->alias(verifier::COPY_FILTER, verifier::PRIORITY_FILTER);
        config->setFactory(verifier::PROGRESS_FILTER, createProgressSpy);
        filter.reset(createReachabilityFilter(config.get()));
        listsMade.clear();
        filter->setProperty(verifier::PWLISTFACTORY,
                            reinterpret_cast<void*>(order == Order::breadth ? &queueList : &stackList));
        list = listsMade.front();
        filter->setProperty(verifier::SYSTEM, system.get());
        bool reuseKeys = order == Order::breadth;
        filter->setProperty(verifier::REUSE_KEYS, &reuseKeys);
        filter->setProperty(verifier::SPACEOPT, &spaceopt);
        bool silent = true;
        filter->setProperty(verifier::SILENT, &silent);
        filter->setProperty(verifier::TRACESTORE, store);
        // The query (true) has no clock constants; the local filters use
        // lower and upper bounds apart.
        filter->setProperty(verifier::EXPRESSION_INFO, &queryInfo);
        bool lowerUpper = true;
        filter->setProperty(verifier::EXTRAPOLATE_LU, &lowerUpper);
        sink.processes = int(net.processes.size());
        sink.integers = net.integers;
        filter->connect(&sink);
    }

    /// One search for the formula; answers the discrete parts that reached the sink.
    std::set<Discrete> run(Ref<Expression> formula, std::int64_t rootTrace = -1) {
        sink.seen.clear();
        sink.order.clear();
        sink.traceIds.clear();
        filter->setProperty(verifier::EXPRESSION, formula.get());
        filter->init();
        SymbolicState* initial = system->getInitialState();
        initial->traceId = rootTrace;
        try {
            filter->tryPut(initial);
        } catch (...) {
            filter->finish();
            SymbolicState::recycle(initial);
            throw;
        }
        filter->finish();
        SymbolicState::recycle(initial);
        return sink.seen;
    }
};

/// Random closed models: two processes over two clocks and one integer, a
/// binary channel, one committed location; guards are non-strict, resets
/// integral. Bounded: every location bounds every clock; else about half
/// the bounds are left out. With differences, some guards compare x1 - x2.
NetworkShape closedModel(std::mt19937& rng, bool bounded = true, bool differences = false) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    NetworkShape net;
    net.clocks = 2;
    net.integers = 1;
    net.channels.resize(1);
    for (int p = 0; p < 2; ++p) {
        ProcessShape proc;
        int locations = pick(2, 4);
        for (int l = 0; l < locations; ++l) {
            LocationShape loc;
            if (bounded) {
                loc.invariant = {{1, 0, pick(2, 4)}, {2, 0, pick(2, 4)}};
            } else {
                for (int x = 1; x <= 2; ++x)
                    if (pick(0, 1)) loc.invariant.push_back({x, 0, pick(2, 4)});
            }
            proc.locations.push_back(loc);
        }
        if (p == 1) proc.locations[size_t(pick(1, locations - 1))].committed = true;
        int edges = pick(2, 5);
        for (int e = 0; e < edges; ++e) {
            EdgeShape edge;
            edge.from = pick(0, locations - 1);
            edge.to = pick(0, locations - 1);
            for (int k = pick(0, 2); k > 0; --k) {
                int x = pick(1, 2);
                edge.guard.push_back(pick(0, 1) ? Bound{0, x, -pick(0, 3)} : Bound{x, 0, pick(0, 3)});
            }
            if (differences && pick(0, 2) == 0) {
                int x = pick(1, 2);
                edge.guard.push_back(Bound{x, 3 - x, pick(-2, 2)});
            }
            if (pick(0, 2) == 0) edge.sync = p == 0 ? 1 : -1;
            if (pick(0, 2) == 0) {
                edge.guardVar = 0;
                edge.guardValue = pick(0, 2);
            }
            if (pick(0, 2) == 0) {
                edge.setVar = 0;
                edge.setValue = pick(0, 2);
            }
            for (int x = 1; x <= 2; ++x)
                if (pick(0, 1)) edge.resets.push_back({x, pick(0, 1)});
            proc.edges.push_back(edge);
        }
        net.processes.push_back(proc);
    }
    return net;
}

/// The largest constant of the model's clock constraints.
long largestConstant(const NetworkShape& net) {
    long m = 0;
    auto see = [&](const Bounds& bounds) {
        for (const Bound& b : bounds) m = std::max(m, long(std::abs(b.c)));
    };
    for (const ProcessShape& p : net.processes) {
        for (const LocationShape& l : p.locations) see(l.invariant);
        for (const EdgeShape& e : p.edges) {
            see(e.guard);
            for (auto& r : e.resets) m = std::max(m, long(r.second));
        }
    }
    return m;
}

/// Integer-time exploration of the same model: exact for closed models.
/// With a cap (the largest constant + 1) clock values stop growing there,
/// which is exact without difference constraints; 0 for none.
std::set<Discrete> enumerate(const NetworkShape& net, long cap = 0) {
    struct Point {
        std::vector<int> at;
        int var;
        std::vector<long> clocks;
        bool operator<(const Point& o) const {
            return std::tie(at, var, clocks) < std::tie(o.at, o.var, o.clocks);
        }
    };
    auto invariantsHold = [&](const Point& q) {
        for (size_t p = 0; p < q.at.size(); ++p)
            if (!holds(net.processes[p].locations[size_t(q.at[p])].invariant, q.clocks, 1)) return false;
        return true;
    };
    std::set<Point> visited;
    std::vector<Point> todo{{{0, 0}, 0, {0, 0, 0}}};
    visited.insert(todo[0]);
    std::set<Discrete> result;
    auto push = [&](const Point& q) {
        if (invariantsHold(q) && visited.insert(q).second) todo.push_back(q);
    };
    while (!todo.empty()) {
        Point q = todo.back();
        todo.pop_back();
        result.insert({q.at[0], q.at[1], q.var});
        bool committed = false;
        for (size_t p = 0; p < 2; ++p) committed = committed || net.processes[p].locations[size_t(q.at[p])].committed;
        if (!committed) {
            Point d = q;
            for (size_t c = 1; c < d.clocks.size(); ++c)
                if (cap == 0 || d.clocks[c] < cap) ++d.clocks[c];
            push(d);
        }
        auto enabled = [&](size_t p, const EdgeShape& e) {
            return e.from == q.at[p] && (e.guardVar < 0 || q.var == e.guardValue) && holds(e.guard, q.clocks, 1);
        };
        auto apply = [&](Point& r, size_t p, const EdgeShape& e) {
            r.at[p] = e.to;
            for (auto& reset : e.resets) r.clocks[size_t(reset.first)] = reset.second;
            if (e.setVar >= 0) r.var = e.setValue;
        };
        auto isCommitted = [&](size_t p) { return net.processes[p].locations[size_t(q.at[p])].committed; };
        for (size_t p = 0; p < 2; ++p)
            for (const EdgeShape& e : net.processes[p].edges)
                if (e.sync == 0 && enabled(p, e) && (!committed || isCommitted(p))) {
                    Point r = q;
                    apply(r, p, e);
                    push(r);
                }
        for (const EdgeShape& s : net.processes[0].edges)
            for (const EdgeShape& r : net.processes[1].edges)
                if (s.sync == 1 && r.sync == -1 && enabled(0, s) && enabled(1, r) &&
                    (!committed || isCommitted(0) || isCommitted(1))) {
                    Point n = q;
                    apply(n, 0, s);
                    apply(n, 1, r);
                    push(n);
                }
    }
    return result;
}

} // namespace

// Every discrete part that integer time reaches is reached symbolically, and
// nothing else, in breadth-first, depth-first and random order.
TEST(ReachabilityFilter, ReachesWhatIntegerTimeReaches) {
    std::mt19937 rng(115);
    srand48(115);
    for (int round = 0; round < 16; ++round) {
        NetworkShape net = closedModel(rng);
        Ref<System> system = build(net);
        std::set<Discrete> expected = enumerate(net);
        for (Order order : {Order::breadth, Order::depth, Order::random}) {
            for (int spaceopt : {0, 1, 2}) {
                Search search(system, net, order, spaceopt);
                EXPECT_EQ(search.run(new Constant(1)), expected) << "round " << round << " order " << int(order);
            }
        }
        EXPECT_TRUE(poolDistinct(*system));
    }
}

// The trace store filter takes part only with a store: then every reported
// state carries the record of a path that leads to its locations.
TEST(ReachabilityFilter, TracesLeadToTheReportedStates) {
    std::mt19937 rng(152);
    for (int round = 0; round < 6; ++round) {
        NetworkShape net = closedModel(rng);
        Ref<System> system = build(net);
        Ref<MemoryTraceStore> store(new MemoryTraceStore());
        Search traced(system, net, Order::depth, 1, store.get());
        std::int64_t root = store->push(ConstEdgeArray(), -1);
        traced.run(new Constant(1), root);
        ASSERT_EQ(traced.sink.order.size(), traced.sink.traceIds.size());
        for (size_t k = 0; k < traced.sink.order.size(); ++k) {
            Ref<Trace> trace = store->createTrace(traced.sink.traceIds[k]);
            std::vector<int> at{0, 0};
            for (trace->rewind(); !trace->atEnd(); trace->next())
                for (Edge* e : trace->current()) at[size_t(e->getProcess()->getIndex())] = e->getTarget()->getLocalIndex();
            EXPECT_EQ(at[0], traced.sink.order[k][0]);
            EXPECT_EQ(at[1], traced.sink.order[k][1]);
        }
        Search untraced(system, net, Order::depth, 1, nullptr);
        untraced.run(new Constant(1));
        for (std::int64_t id : untraced.sink.traceIds) EXPECT_EQ(id, -1);
    }
}

// On reuse the stored states, and the unstored ones regenerated around
// them, meet the new query: it sees what a fresh search sees.
TEST(ReachabilityFilter, ReusedStateSpaceAnswersLikeAFreshSearch) {
    std::mt19937 rng(116);
    for (int round = 0; round < 6; ++round) {
        NetworkShape net = closedModel(rng);
        Ref<System> system = build(net);
        for (int spaceopt : {1, 2}) {
            for (Order order : {Order::breadth, Order::depth}) {
                Search reused(system, net, order, spaceopt);
                reused.run(new Constant(1));
                for (int value = 0; value < 3; ++value) {
                    Search fresh(system, net, order, spaceopt);
                    std::set<Discrete> expected = fresh.run(new VarIs(0, value));
                    EXPECT_EQ(reused.run(new VarIs(0, value)), expected) << "round " << round << " mode " << spaceopt;
                }
            }
        }
        EXPECT_TRUE(poolDistinct(*system));
    }
}

// Silent, the transition filter is the front and the progress filter sees
// nothing, with or without a sorting filter (then the observable filter is
// the front). On reuse the stored states meet the query and, the initial
// state being passed already, no state is taken from the waiting list.
TEST(ReachabilityFilter, FrontAndReuseOfTheStoredStates) {
    std::mt19937 rng(7);
    NetworkShape net = closedModel(rng);
    Ref<System> system = build(net);
    for (Order order : {Order::breadth, Order::random}) {
        for (bool silent : {true, false}) {
            Search search(system, net, order, 0);
            search.filter->setProperty(verifier::SILENT, &silent);
            progressSeen = 0;
            std::set<Discrete> first = search.run(new Constant(1));
            EXPECT_EQ(progressSeen == 0, silent) << int(order);
            std::int64_t stored = search.list->storedCount();
            EXPECT_GT(stored, 0);
            progressSeen = 0;
            EXPECT_EQ(search.run(new Constant(1)), first);
            EXPECT_EQ(progressSeen, 0);
            EXPECT_EQ(search.list->storedCount(), stored);
        }
    }
}

TEST(ReachabilityFilter, SecondListFactoryMakesNoSecondList) {
    std::mt19937 rng(5);
    NetworkShape net = closedModel(rng);
    Ref<System> system = build(net);
    Search search(system, net, Order::breadth, 1);
    // One list for the search, one for its expansion filter.
    EXPECT_EQ(listsMade.size(), 2u);
    search.filter->setProperty(verifier::PWLISTFACTORY, reinterpret_cast<void*>(&queueList));
    EXPECT_EQ(listsMade.size(), 2u);
    EXPECT_EQ(search.run(new Constant(1)), enumerate(net));
}

TEST(ReachabilityFilter, StopOnTheInitialStateTakesNothingFromTheList) {
    std::mt19937 rng(1);
    NetworkShape net = closedModel(rng);
    Ref<System> system = build(net);
    Search search(system, net, Order::breadth, 0);
    search.sink.stopTarget = search.filter.get();
    search.run(new Constant(1));
    EXPECT_EQ(search.sink.order.size(), 1u);
    EXPECT_EQ(search.sink.order[0], (Discrete{0, 0, 0}));
}

// An evaluation error in the middle of a state's transitions, also inside a
// deadlock query: every state is back in the pool once, nothing is held in
// the pipeline, and with an empty list the same pipeline gives the fresh
// result.
TEST(ReachabilityFilter, EvaluationErrorLeavesThePipelineClean) {
    std::mt19937 rng(3);
    for (int round = 0; round < 6; ++round) {
        NetworkShape net = closedModel(rng);
        // Two more self-loops, first among the first process's edges: one
        // sets the integer to 1, the next then divides by zero, after a
        // transition of the state has been offered.
        EdgeShape set;
        set.setVar = 0;
        set.setValue = 1;
        EdgeShape divide;
        divide.throwVar = 0;
        divide.throwValue = 1;
        auto& edges = net.processes[0].edges;
        edges.insert(edges.begin(), divide);
        edges.insert(edges.begin(), set);
        Ref<System> system = build(net);
        Ref<FilterConfiguration> config = configuration();
        Ref<Expression> deadlock(new DeadlockExpr(config.get(), system.get()));
        for (bool priorities : {false, true}) {
            for (Order order : {Order::breadth, Order::random}) {
                for (Ref<Expression> formula : {Ref<Expression>(new Constant(1)), deadlock}) {
                    divisionArmed = false;
                    Search fresh(system, net, order, 1, nullptr, priorities);
                    srand48(9);
                    std::set<Discrete> expected = fresh.run(formula);
                    divisionArmed = true;
                    Search search(system, net, order, 1, nullptr, priorities);
                    EXPECT_THROW(search.run(formula), CannotEvaluateExpression);
                    EXPECT_TRUE(poolDistinct(*system));
                    divisionArmed = false;
                    search.list->renew();
                    srand48(9);
                    EXPECT_EQ(search.run(formula), expected)
                        << "round " << round << " priorities " << priorities << " order " << int(order);
                    EXPECT_TRUE(poolDistinct(*system));
                }
            }
        }
    }
    divisionArmed = true;
}

namespace {

pipeline::Connectable* createActiveClockReduction(FilterConfiguration*, const char*) {
    return new ActiveClockReductionFilter();
}

} // namespace

// Models whose clocks some locations leave unbounded terminate only with
// extrapolation. Each extrapolation filter, and the active-clock reduction
// in front of the local one, reaches what capped integer time reaches.
TEST(ReachabilityFilter, ExtrapolatedSearchesReachWhatIntegerTimeReaches) {
    struct Case {
        const char* name;
        std::function<void(FilterConfiguration&)> adjust;
    };
    const Case cases[] = {
        {"global", [](FilterConfiguration& c) { c.alias(verifier::EXTRAPOLATION_FILTER, verifier::DIFFERENCE_EXTRAPOLATION_FILTER); }},
        {"local", [](FilterConfiguration& c) { c.alias(verifier::EXTRAPOLATION_FILTER, verifier::LOCAL_EXTRAPOLATION_FILTER); }},
        {"lower/upper", [](FilterConfiguration& c) { c.alias(verifier::EXTRAPOLATION_FILTER, verifier::LU_LOCAL_EXTRAPOLATION_FILTER); }},
        {"active clocks",
         [](FilterConfiguration& c) {
             c.alias(verifier::EXTRAPOLATION_FILTER, verifier::LOCAL_EXTRAPOLATION_FILTER);
             // The place of the symmetry filter, between delay and extrapolation.
             c.setFactory(verifier::SYMMETRY_FILTER, createActiveClockReduction);
         }},
    };
    std::mt19937 rng(150);
    for (int round = 0; round < 12; ++round) {
        NetworkShape net = closedModel(rng, false);
        Ref<System> system = build(net);
        std::set<Discrete> expected = enumerate(net, largestConstant(net) + 1);
        for (const Case& c : cases)
            for (Order order : {Order::breadth, Order::depth}) {
                Search search(system, net, order, 1, nullptr, false, c.adjust);
                EXPECT_EQ(search.run(new Constant(1)), expected) << "round " << round << " " << c.name;
            }
        EXPECT_TRUE(poolDistinct(*system));
    }
}

// With difference constraints the difference extrapolation keeps them
// exact: on clock-bounded models it reaches what the search without
// extrapolation, and integer time, reach.
TEST(ReachabilityFilter, DifferenceExtrapolationKeepsDifferenceConstraints) {
    std::mt19937 rng(151);
    for (int round = 0; round < 12; ++round) {
        NetworkShape net = closedModel(rng, true, true);
        Ref<System> system = build(net);
        Search plain(system, net, Order::breadth, 1);
        std::set<Discrete> expected = plain.run(new Constant(1));
        EXPECT_EQ(expected, enumerate(net)) << "round " << round;
        Search extrapolated(system, net, Order::breadth, 1, nullptr, false, [](FilterConfiguration& c) {
            c.alias(verifier::EXTRAPOLATION_FILTER, verifier::DIFFERENCE_EXTRAPOLATION_FILTER);
        });
        EXPECT_EQ(extrapolated.run(new Constant(1)), expected) << "round " << round;
    }
}

namespace {

/// n copies of one random process: process p has clock p + 1 and the local
/// integer p, and all of them share a binary channel, so that permuting
/// the processes together with their clocks and integers maps runs to runs.
NetworkShape symmetricModel(std::mt19937& rng, int n) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    ProcessShape shape;
    int locations = pick(2, 3);
    for (int l = 0; l < locations; ++l) {
        LocationShape loc;
        loc.invariant = {{1, 0, pick(2, 3)}};
        shape.locations.push_back(loc);
    }
    shape.locations[size_t(pick(1, locations - 1))].committed = pick(0, 1) == 1;
    for (int e = pick(2, 4); e > 0; --e) {
        EdgeShape edge;
        edge.from = pick(0, locations - 1);
        edge.to = pick(0, locations - 1);
        if (pick(0, 1)) edge.guard.push_back(pick(0, 1) ? Bound{0, 1, -pick(0, 2)} : Bound{1, 0, pick(0, 2)});
        if (pick(0, 2) == 0) edge.sync = pick(0, 1) ? 1 : -1;
        if (pick(0, 2) == 0) edge.guardValue = pick(0, 1), edge.guardVar = 0;
        if (pick(0, 1)) edge.setValue = pick(0, 1), edge.setVar = 0;
        if (pick(0, 1)) edge.resets.push_back({1, 0});
        shape.edges.push_back(edge);
    }
    NetworkShape net;
    net.clocks = n;
    net.integers = n;
    net.channels.resize(1);
    auto move = [](Bounds bounds, int clock) {
        for (Bound& b : bounds) {
            if (b.i == 1) b.i = clock;
            if (b.j == 1) b.j = clock;
        }
        return bounds;
    };
    for (int p = 0; p < n; ++p) {
        ProcessShape proc = shape;
        for (LocationShape& l : proc.locations) l.invariant = move(l.invariant, p + 1);
        for (EdgeShape& e : proc.edges) {
            e.guard = move(e.guard, p + 1);
            if (e.guardVar >= 0) e.guardVar = p;
            if (e.setVar >= 0) e.setVar = p;
            for (auto& r : e.resets) r.first = p + 1;
        }
        net.processes.push_back(proc);
    }
    return net;
}

/// Every permutation of the processes (with their integers) of each part.
std::set<Discrete> closeUnderPermutation(const std::set<Discrete>& parts, int n) {
    std::set<Discrete> closed;
    std::vector<int> pi(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) pi[size_t(k)] = k;
    do {
        for (const Discrete& d : parts) {
            Discrete image(d.size());
            for (int p = 0; p < n; ++p) {
                image[size_t(pi[size_t(p)])] = d[size_t(p)];
                image[size_t(n + pi[size_t(p)])] = d[size_t(n + p)];
            }
            closed.insert(image);
        }
    } while (std::next_permutation(pi.begin(), pi.end()));
    return closed;
}

} // namespace

// With symmetry reduction the search reaches, up to permutation, the
// discrete parts that it reaches without.
TEST(ReachabilityFilter, SymmetryReachesThePermutationClassesOfThePlainSearch) {
    std::mt19937 rng(170);
    for (int round = 0; round < 12; ++round) {
        const int n = 2 + round % 2;
        NetworkShape net = symmetricModel(rng, n);
        Ref<System> system = build(net);
        ScalarsetInfoBuilder info;
        ScalarsetInfo set;
        set.size = n;
        for (int e = 0; e < n; ++e) {
            ScalarsetElement element;
            element.element = e;
            element.locations = {e};
            element.variables = {e};
            element.clocks = {e + 1};
            set.elements.push_back(element);
        }
        info.sets.push_back(set);

        Search plain(system, net, Order::breadth, 1);
        std::set<Discrete> expected = closeUnderPermutation(plain.run(new Constant(1)), n);
        Search reduced(system, net, Order::breadth, 1, nullptr, false,
                       [](FilterConfiguration& c) { c.setFactory(verifier::SYMMETRY_FILTER, createSymmetryFilter); });
        reduced.filter->setProperty(verifier::SCALARSET_INFO, &info);
        std::set<Discrete> found = reduced.run(new Constant(1));
        EXPECT_EQ(closeUnderPermutation(found, n), expected) << "round " << round;
        EXPECT_LE(found.size(), expected.size());
        EXPECT_TRUE(poolDistinct(*system));
    }
}
