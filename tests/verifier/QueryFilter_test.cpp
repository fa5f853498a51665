#include "verifier/QueryFilter.h"

#include <gtest/gtest.h>

#include <memory>

#include "ExplorationNetwork.h"
#include "ModelQueries.h"
#include "PipelineProbe.h"
#include "runtime/AndExpr.h"
#include "runtime/ClockExpr.h"
#include "runtime/Exceptions.h"
#include "model/TimedAutomataSystem.h"
#include "parser/SystemLoader.h"
#include "runtime/OrExpr.h"
#include "runtime/Process.h"
#include "runtime/StateVariableTable.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "verifier/ModelChecker.h"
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

namespace {

// Three processes of locations A, B and C over a clock, integers, a meta
// variable and a function, for formulas compiled as queries are.
const char* const threeProcesses =
    "<nta><declaration><![CDATA[clock x; int v; int a[2]; meta int m;\n"
    "bool f() { return v > 0; }]]></declaration>"
    "<template><name>P</name><location id=\"a\"><name>A</name></location>"
    "<location id=\"b\"><name>B</name></location><location id=\"c\"><name>C</name></location>"
    "<init ref=\"a\"/></template>"
    "<system>P1 = P(); P2 = P(); P3 = P(); system P1, P2, P3;</system></nta>";

} // namespace

// A formula that reads only locations is remembered per combination of its
// location tests; any other is evaluated on every state. Either way the
// filter passes exactly the states the formula accepts and fails where it
// fails: every discrete part, twice over in two orders, so that remembered
// values meet states of other locations and values under the same key.
TEST(QueryFilter, RemembersOnlyFormulasOfLocationsAndAnswersAsTheFormula) {
    auto model = std::make_unique<KELM::TimedAutomataSystem>();
    KELM::loadXmlSystemBuffer(threeProcesses, model.get(), true);
    ASSERT_FALSE(model->hasErrors()) << model->getErrors().front().message;
    Ref<ModelChecker> checker = new ModelChecker(model.get(), ServerOptions());
    ASSERT_FALSE(model->hasErrors()) << model->getErrors().front().message;
    Ref<System> system = checker->getSystem();
    const int v = integerVariableTable()[size_t(integerVariableTable().find("v"))].index;
    const int m = metaVariableTable()[size_t(metaVariableTable().find("m"))].index;

    struct Case {
        const char* query;
        bool remembered;
    } cases[] = {
        {"E<> P1.B", true},
        {"E<> (P1.B and not P2.C) or P3.A", true},
        {"E<> (P1.B or P2.A) and (P2.C or P1.C)", true},
        {"E<> true", true},
        {"E<> 6 / P2.B == 6 or P1.C", true}, // fails unless P2 is in B
        {"E<> P1.B and v == 1", false},
        {"E<> P1.B and x > 2", false},
        {"E<> P1.B or m == 1", false},
        {"E<> P1.C and f()", false},
        {"E<> a[v] == 0 and P2.B", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        Ref<PropertyBuilder> builder = checker->createPropertyBuilder();
        builder->parseString(c.query);
        ASSERT_FALSE(model->hasErrors()) << model->getErrors().front().message;
        ASSERT_EQ(builder->getProperties().size(), 1u);
        Ref<modelqueries::QueryJob> job = new modelqueries::QueryJob(builder->getProperties().front());
        Ref<Expression> formula = checker->makeExpression(job.get());

        QueryFilter filter;
        StateProbe probe;
        filter.connect(&probe);
        filter.setProperty(verifier::EXPRESSION, formula.get());
        EXPECT_EQ(filter.remembers(), c.remembered);

        // 27 location vectors, v and m in {0, 1}: 108 discrete parts.
        const int parts = 108;
        for (int multiplier : {37, 41}) {
            for (int k = 0; k < parts; ++k) {
                const int part = k * multiplier % parts;
                SymbolicState* s = system->getInitialState();
                for (int p = 0, digits = part / 4; p < 3; ++p, digits /= 3)
                    s->locations[p] = system->getProcess(p)->getLocation(digits % 3);
                s->integers[v] = part % 2;
                s->metas[m] = part / 2 % 2;
                s->delay();

                SymbolicState* reference = s->clone();
                bool accepts = false, fails = false;
                try {
                    accepts = formula->evaluate(reference) != 0;
                } catch (const CannotEvaluateExpression&) {
                    fails = true;
                }
                SymbolicState::recycle(reference);

                probe.seen.clear();
                if (fails) {
                    EXPECT_THROW(filter.tryPut(s), CannotEvaluateExpression) << part;
                } else {
                    EXPECT_TRUE(filter.tryPut(s));
                    EXPECT_EQ(!probe.seen.empty(), accepts) << part;
                }
            }
        }
    }
}
