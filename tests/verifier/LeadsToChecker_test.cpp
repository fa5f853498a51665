#include <gtest/gtest.h>

#include "LivenessNetwork.h"
#include "verifier/LeadsToChecker.h"

using namespace explore;
using live::LivenessRun;

namespace {

/// Stands for the reachability search: hands a copy of the start state on
/// when it satisfies the expression it was given, and records its keys.
class StartOnly : public pipeline::AbstractFilter<SymbolicState, SymbolicState> {
public:
    Expression* expression = nullptr;
    bool stopped = false;
    void setProperty(const char* key, void* value) override {
        if (key == verifier::EXPRESSION) expression = static_cast<Expression*>(value);
        if (key == verifier::STOP) stopped = true;
    }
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
        EXPECT_EQ(reachability.stopped, row.reported) << row.name;
        if (row.reported) {
            EXPECT_EQ(run.sink.reports[0].first, run.sink.reports[0].second) << row.name;
        }
        EXPECT_TRUE(poolDistinct(*run.system)) << row.name;
    }
}

} // namespace
