#include "verifier/QueryFilter.h"

#include <gtest/gtest.h>

#include "ExplorationNetwork.h"
#include "PipelineProbe.h"
#include "runtime/AndExpr.h"
#include "runtime/ClockExpr.h"
#include "runtime/Exceptions.h"
#include "runtime/OrExpr.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "verifier/keys.h"

using namespace explore;

namespace {

Ref<Expression> upTo(int i, int j, int c) {
    ClockConstraint k;
    k.clockI = new Constant(i);
    k.clockJ = new Constant(j);
    k.bound = new Constant(c);
    k.strict = false;
    k.boundLow = k.boundHigh = c;
    return Ref<Expression>(new ClockExpr({k}));
}

/// Throws like a failing byte-code evaluation.
struct Failing : TrivialExpression {
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState*) override { throw CannotEvaluateExpression("Division by zero", 1, 2); }
};

NetworkShape oneClock() {
    NetworkShape net;
    net.clocks = 1;
    ProcessShape p;
    p.locations.resize(1);
    net.processes.push_back(p);
    return net;
}

} // namespace

// The downstream borrows the state once per zone of the satisfying part;
// the filter recycles it afterwards in every case.
TEST(QueryFilter, LendsTheStateOneZoneAtATime) {
    Ref<System> system = build(oneClock());
    // x <= 1, or 3 <= x <= 4, or x >= 6: three zones of x >= 0.
    Ref<Expression> three(new OrExpr(new OrExpr(upTo(1, 0, 1), makeConjunction(upTo(0, 1, -3), upTo(1, 0, 4))),
                                     upTo(0, 1, -6)));
    struct Case {
        Ref<Expression> formula;
        size_t zones;
        bool throws;
    } cases[] = {{three, 3, false}, {new Constant(1), 1, false}, {new Constant(0), 0, false},
                 {upTo(0, 1, -1), 1, false}, {new Failing(), 0, true}};
    for (const Case& c : cases) {
        QueryFilter filter;
        StateProbe probe;
        filter.connect(&probe);
        filter.setProperty(verifier::EXPRESSION, c.formula.get());
        SymbolicState* s = makeState(*system, {0});
        dbm::fed_t before = s->zone;
        size_t pooled = system->getPoolSize();
        if (c.throws)
            EXPECT_THROW(filter.tryPut(s), CannotEvaluateExpression);
        else
            EXPECT_TRUE(filter.tryPut(s));
        EXPECT_EQ(system->getPoolSize(), pooled + 1);
        EXPECT_TRUE(poolDistinct(*system));
        ASSERT_EQ(probe.seen.size(), c.zones);
        dbm::fed_t all(before.getDimension());
        for (auto& seen : probe.seen) {
            EXPECT_EQ(seen.first, s);
            EXPECT_EQ(seen.second.size(), 1u);
            EXPECT_FALSE(all.intersects(seen.second));
            all.unionWith(seen.second);
        }
        dbm::fed_t expected = before;
        if (c.zones > 0) {
            SymbolicState* t = makeState(*system, {0});
            t->zone = before;
            c.formula->evaluate(t);
            expected = t->zone;
            SymbolicState::recycle(t);
            EXPECT_TRUE(all.isSubsetOf(expected) && expected.isSubsetOf(all));
        }
    }
}
