/*
 * Tests the leads-to checker, which is given p or q as its formula and hands p alone to a
 * reachability element, and must report a path from a p-state on which q never holds. The first
 * test plugs in StartOnly, so the initial state is the only possible p-state. The second plugs in
 * a real reachability filter, so any reachable p-state can start a search. Each row runs on a
 * fresh LivenessRun and checks the report and the stop request.
 */
#include <gtest/gtest.h>

#include "LivenessNetwork.h"
#include "verifier/LeadsToChecker.h"
#include "verifier/PassedWaitingList.h"
#include "verifier/ReachabilityFilter.h"
#include "verifier/SimplePassedWaitingList.h"

#include <memory>

using namespace explore;
using live::LivenessRun;

namespace {

/// Stands for the reachability search: hands a copy of the start state on
/// when it satisfies the expression it was given, and records its keys.
class StartOnly : public pipeline::AbstractFilter<SymbolicState, SymbolicState> {
public:
    Expression* expression = nullptr;
    bool stopped = false;
    // Keys are compared by address, so only the verifier key constants themselves match; STOP is
    // recorded so the test can see the checker pass its stop request on.
    void setProperty(const char* key, void* value) override {
        if (key == verifier::EXPRESSION) expression = static_cast<Expression*>(value);
        if (key == verifier::STOP) stopped = true;
    }
    // The copy is recycled as soon as downstream returns, so downstream holds it only for the
    // length of the call; the caller's state is left untouched.
    bool tryPut(SymbolicState* state) override {
        SymbolicState* copy = state->clone();
        if (expression->evaluate(copy)) downstream->tryPut(copy);
        SymbolicState::recycle(copy);
        return true;
    }
};

struct Row {
    const char* name;
    Ref<Expression> p;
    Ref<Expression> q;
    bool reported;
};

TEST(LeadsToCheckerTest, LooksForAPathFromAPStateOnWhichQNeverHolds) {
    // L0 (x <= 5) -> L1 (x <= 5), which has no way out.
    NetworkShape shape;
    shape.clocks = 1;
    shape.processes.resize(1);
    shape.processes[0].locations = {LocationShape{false, false, {{1, 0, 5}}}, LocationShape{false, false, {{1, 0, 5}}}};
    shape.processes[0].edges = {live::edge(0, 1)};
    Row rows[] = {
        {"no p-state", live::at(0, 1), live::at(0, 1), false},
        {"q holds at once", live::at(0, 0), live::truth(), false},
        {"q holds once the only edge is taken", live::at(0, 0), live::at(0, 1), false},
        {"q never holds: the path ends in a deadlock", live::at(0, 0), live::at(0, 7), true},
    };
    // Rows share the shape but not the run: each gets a new system, sink and trace store. The last
    // row ends in L1, where q never holds and no edge leaves, and that deadlock is reported with
    // one record as both ends, hence first == second.
    for (Row& row : rows) {
        LivenessRun run(build(shape));
        StartOnly reachability;
        LeadsToChecker checker(&reachability, run.configuration.get());
        Ref<Expression> both(new OrExpr(row.p, row.q));
        run.configure(&checker, both.get());
        // The reachability part sees p alone, never the disjunction.
        EXPECT_EQ(reachability.expression, row.p.get()) << row.name;
        SymbolicState* s = run.initial();
        EXPECT_TRUE(checker.tryPut(s));
        SymbolicState::recycle(s);
        checker.finish();
        EXPECT_EQ(!run.sink.reports.empty(), row.reported) << row.name;
        // The sink stops the checker at its first report, and the checker must pass STOP on to the
        // reachability element, so stopped follows reported.
        EXPECT_EQ(reachability.stopped, row.reported) << row.name;
        if (row.reported) {
            EXPECT_EQ(run.sink.reports[0].first, run.sink.reports[0].second) << row.name;
        }
        EXPECT_TRUE(poolDistinct(*run.system)) << row.name;
    }
}

PassedWaitingList* breadthFirstList() { return createStoragePassedWaitingList(0, 0); }

TEST(LeadsToCheckerTest, AReachabilitySearchStartsALivenessSearchFromEveryPState) {
    // L0 (x <= 2) -> L1 (x <= 2) -> L0 with x >= 1, x := 0, and L1 -> L2.
    NetworkShape shape;
    shape.clocks = 1;
    shape.processes.resize(1);
    LocationShape bounded{false, false, {{1, 0, 2}}};
    shape.processes[0].locations = {bounded, bounded, bounded};
    shape.processes[0].edges = {live::edge(0, 1), live::edge(1, 0, {{0, 1, -1}}, {{1, 0}}), live::edge(1, 2),
                                live::edge(2, 2, {{0, 1, -1}}, {{1, 0}})};
    Row rows[] = {
        {"L0 --> L1: L0 must be left for L1", live::at(0, 0), live::at(0, 1), false},
        {"L0 --> L2: the loop through L0 and L1 avoids L2", live::at(0, 0), live::at(0, 2), true},
        {"L2 --> L0: L2 loops on itself", live::at(0, 2), live::at(0, 0), true},
    };
    for (Row& row : rows) {
        LivenessRun run(build(shape));
        std::unique_ptr<ReachabilityFilter> reachability(createReachabilityFilter(run.configuration.get()));
        reachability->setProperty(verifier::PWLISTFACTORY, reinterpret_cast<void*>(&breadthFirstList));
        bool silent = true;
        reachability->setProperty(verifier::SILENT, &silent);
        LeadsToChecker checker(reachability.get(), run.configuration.get());
        Ref<Expression> both(new OrExpr(row.p, row.q));
        run.configure(&checker, both.get());
        SymbolicState* s = run.initial();
        checker.tryPut(s);
        SymbolicState::recycle(s);
        checker.finish();
        EXPECT_EQ(!run.sink.reports.empty(), row.reported) << row.name;
        if (row.reported) {
            // The loop's start descends from the root; the loop goes round once.
            const LivenessReport report = run.sink.reports[0];
            EXPECT_GE(run.store->createTrace(report.first, report.second)->length(), 1) << row.name;
        }
        EXPECT_TRUE(poolDistinct(*run.system)) << row.name;
    }
}

} // namespace
