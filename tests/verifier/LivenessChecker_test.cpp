#include <gtest/gtest.h>

#include <string>

#include "LivenessNetwork.h"
#include "runtime/Edge.h"
#include "runtime/Exceptions.h"
#include "verifier/Trace.h"

using namespace explore;
using live::LivenessRun;

namespace {

// x is clock 1. Each case is one E[] query from the initial state.
struct Case {
    const char* name;
    NetworkShape shape;
    Ref<Expression> formula;
    bool found;
};

NetworkShape oneProcess(std::vector<LocationShape> locations, std::vector<EdgeShape> edges, int clocks = 1) {
    NetworkShape shape;
    shape.clocks = clocks;
    shape.integers = 1;
    shape.processes.push_back({std::move(locations), std::move(edges), 0});
    return shape;
}

std::vector<Case> cases() {
    LocationShape bounded{false, false, {{1, 0, 2}}};    // x <= 2
    LocationShape stops{false, false, {{1, 0, 5}}};      // x <= 5
    LocationShape free{};
    LocationShape brief{false, false, {{1, 0, 1}}}; // x <= 1
    EdgeShape resetLoop = live::edge(0, 0, {{0, 1, -1}}, {{1, 0}}); // x >= 1, x := 0
    EdgeShape there = live::edge(0, 1);
    EdgeShape back = live::edge(1, 0, {{0, 1, -1}}, {{1, 0}});
    EdgeShape selfLoop = live::edge(0, 0);
    EdgeShape lateExit = live::edge(0, 1, {{0, 1, -6}}); // x >= 6, never under x <= 5
    return {
        {"a loop that resets the clock", oneProcess({bounded}, {resetLoop}), live::truth(), true},
        {"a loop through two locations", oneProcess({bounded, bounded}, {there, back}), live::truth(), true},
        {"a Zeno loop", oneProcess({LocationShape{false, true, {}}}, {selfLoop}), live::truth(), true},
        {"a deadlocked state", oneProcess({brief, stops}, {there}), live::truth(), true},
        {"an edge that is never enabled", oneProcess({stops, free}, {lateExit}), live::at(0, 0), true},
        {"time diverges", oneProcess({free}, {}), live::truth(), true},
        {"the path must leave the formula", oneProcess({LocationShape{false, false, {{1, 0, 10}}}, free}, {there}),
         explore::clockFormula({{1, 0, 3}}), false},
        {"the loop must leave the formula", oneProcess({bounded, bounded}, {there, back}), live::at(0, 0), false},
        {"the formula fails at the start", oneProcess({free}, {}), live::at(0, 1), false},
    };
}

TEST(LivenessCheckerTest, FindsPathsOnWhichTheFormulaHoldsForever) {
    for (Case& c : cases()) {
        LivenessRun run(build(c.shape));
        EXPECT_EQ(run.check(c.formula.get()), c.found) << c.name;
        EXPECT_TRUE(poolDistinct(*run.system)) << c.name;
        // A second search over the same system gives the same answer and
        // needs no state beyond the pool: every state went back.
        size_t pool = poolSize(*run.system);
        run.sink.reports.clear();
        EXPECT_EQ(run.check(c.formula.get()), c.found) << c.name;
        EXPECT_EQ(poolSize(*run.system), pool) << c.name;
    }
}

TEST(LivenessCheckerTest, ASelfLoopIsReportedAsTheStackedStateAndItsSuccessor) {
    LocationShape bounded{false, false, {{1, 0, 2}}};
    EdgeShape resetLoop = live::edge(0, 0, {{0, 1, -1}}, {{1, 0}});
    LivenessRun run(build(oneProcess({bounded}, {resetLoop})));
    ASSERT_TRUE(run.check(live::truth().get()));
    ASSERT_EQ(run.sink.reports.size(), 1u);
    // The initial state (record 0) is stacked; its successor is record 1.
    EXPECT_EQ(run.sink.reports[0], LivenessReport(0, 1));
    EXPECT_EQ(run.store->createTrace(0, 1)->length(), 1);
}

TEST(LivenessCheckerTest, TheTransitionOfferedLastIsExploredFirst) {
    // L0 (x <= 1) leads to L1 or L2, both deadlocked (x <= 5, no way out).
    LocationShape brief{false, false, {{1, 0, 1}}};
    LocationShape stops{false, false, {{1, 0, 5}}};
    LivenessRun run(build(oneProcess({brief, stops, stops}, {live::edge(0, 1), live::edge(0, 2)})));
    ASSERT_TRUE(run.check(live::truth().get()));
    ASSERT_EQ(run.sink.reports.size(), 1u);
    EXPECT_EQ(run.sink.reports[0], LivenessReport(1, 1));
    Ref<Trace> trace = run.store->createTrace(1);
    ASSERT_EQ(trace->length(), 1);
    EXPECT_EQ(trace->current()[0]->getTarget()->getLocalIndex(), 2);
}

TEST(LivenessCheckerTest, AnErrorDeepInTheSearchGivesEveryStateBack) {
    // L0 -> L1 -> L2 -> L3 -> L0; the guard out of L3 divides by zero.
    LocationShape bounded{false, false, {{1, 0, 2}}};
    EdgeShape e01 = live::edge(0, 1), e12 = live::edge(1, 2), e23 = live::edge(2, 3);
    EdgeShape e30 = live::edge(3, 0);
    e30.throwVar = 0;
    e30.throwValue = 0;
    LivenessRun run(build(oneProcess({bounded, bounded, bounded, bounded}, {e01, e12, e23, e30})));
    EXPECT_THROW(run.check(live::truth().get()), CannotEvaluateExpression);
    EXPECT_TRUE(poolDistinct(*run.system));
    // A failing search again needs no state beyond the pool; the next
    // search on the same system answers normally. (A state kept by nobody
    // would be a leak in the sanitizer build.)
    size_t pool = poolSize(*run.system);
    EXPECT_THROW(run.check(live::truth().get()), CannotEvaluateExpression);
    EXPECT_EQ(poolSize(*run.system), pool);
    divisionArmed = false;
    EXPECT_TRUE(run.check(live::truth().get()));
    divisionArmed = true;
    EXPECT_TRUE(poolDistinct(*run.system));
}

TEST(LivenessCheckerTest, APassedStateIsNotExploredAgainWithinTheSearch) {
    // Two ways from L0 into L1, which can only leave the formula: the second
    // way finds L1 passed.
    LocationShape bounded{false, false, {{1, 0, 2}}};
    NetworkShape shape = oneProcess({bounded, bounded, bounded}, {live::edge(0, 1), live::edge(0, 1), live::edge(1, 2)});
    LivenessRun run(build(shape));
    LivenessChecker checker(run.configuration.get());
    run.configure(&checker, live::notAt(0, 2).get());
    SymbolicState* s = run.initial();
    checker.tryPut(s);
    SymbolicState::recycle(s);
    EXPECT_TRUE(run.sink.reports.empty());
    EXPECT_EQ(checker.pushedCount(), 2);
    checker.finish();
}

TEST(LivenessCheckerTest, ALongChainEndingInALoopNeedsNoCallDepth) {
    // L0 -> L1 -> ... -> L(n-1), which loops on itself with a reset.
    const int n = 100000;
    NetworkShape shape;
    shape.clocks = 1;
    shape.processes.resize(1);
    ProcessShape& p = shape.processes[0];
    p.locations.assign(size_t(n), LocationShape{false, false, {{1, 0, 2}}});
    for (int i = 0; i + 1 < n; ++i) p.edges.push_back(live::edge(i, i + 1));
    p.edges.push_back(live::edge(n - 1, n - 1, {{0, 1, -1}}, {{1, 0}}));
    LivenessRun run(build(shape));
    ASSERT_TRUE(run.check(live::truth().get()));
    ASSERT_EQ(run.sink.reports.size(), 1u);
    LivenessReport report = run.sink.reports[0];
    // The prefix reaches the stacked state L(n-1), the continuation goes
    // once round the loop; replayed, the prefix ends where the loop starts.
    Ref<Trace> prefix = run.store->createTrace(report.first);
    Ref<Trace> loop = run.store->createTrace(report.first, report.second);
    EXPECT_EQ(prefix->length(), n - 1);
    EXPECT_EQ(loop->length(), 1);
    SymbolicState* s = run.system->getInitialState();
    for (prefix->rewind(); !prefix->atEnd(); prefix->next()) {
        ConstEdgeArray edges = prefix->current();
        ASSERT_EQ(edges[0]->getSource(), s->locations[0]);
        s->locations[0] = edges[0]->getTarget();
    }
    loop->rewind();
    EXPECT_EQ(loop->current()[0]->getSource(), s->locations[0]);
    EXPECT_EQ(loop->current()[0]->getTarget(), s->locations[0]);
    SymbolicState::recycle(s);
}

} // namespace
