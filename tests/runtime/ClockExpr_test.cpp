/*
 * Tests clock expressions over clocks x and y against a zone held in a symbolic state. Each test
 * builds constraints with the fixture's helpers and combines them by negation, conjunction or
 * disjunction. It then checks the result's structure, its trivial and convex flags, or what
 * evaluate leaves in the state's zone. Evaluation narrows that zone in place and returns nonzero
 * exactly when the narrowed zone is non-empty, so tests call setInit before reusing the state. The
 * last test compares random formulas with a direct point check on a grid.
 */
#include "runtime/ClockExpr.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>

#include "fixture.h"
#include "runtime/AndExpr.h"
#include "runtime/ConstStateDecorator.h"
#include "runtime/OrExpr.h"

namespace {

using namespace testing_runtime;

/// Clocks t(0), x = 1, y = 2 and a state to evaluate on.
class ClockExpressions : public RuntimeTest {
protected:
    // The table gets the reference clock t(0) at 0 and x, y at 1 and 2 before the system and state
    // are made. setInit then gives the zone of all non-negative clock values.
    void SetUp() override {
        RuntimeTest::SetUp();
        addClock("t(0)");
        addClock("x");
        addClock("y");
        system = new System(0);
        state = system->newState();
        state->zone.setInit();
    }
    // The state is handed to SymbolicState::recycle, and clearing the reference releases the
    // system before the base fixture's own teardown.
    void TearDown() override {
        SymbolicState::recycle(state);
        system = nullptr;
        RuntimeTest::TearDown();
    }

    // Slot 0 is the reference clock, fixed at 0. For example, contains(1, 4) asks whether x = 1, y
    // = 4 lies in the zone.
    bool contains(double x, double y) const {
        double p[3] = {0, x, y};
        return state->zone.containsRealPoint(p, 3);
    }

    Ref<System> system;
    SymbolicState* state = nullptr;
};

// A constraint reads clockI - clockJ <= bound, or < when strict. Here the clock and bound
// expressions are constants, so a null state is enough to evaluate them. The bound range collapses
// to that one bound, and a side on the reference clock 0 leaves its clock set empty.
void expectConstraint(const ClockConstraint& c, int i, int j, int bound, bool strict) {
    EXPECT_EQ(c.clockI->evaluate(nullptr), i);
    EXPECT_EQ(c.clockJ->evaluate(nullptr), j);
    EXPECT_EQ(c.bound->evaluate(nullptr), bound);
    EXPECT_EQ(c.strict, strict);
    EXPECT_EQ(c.boundLow, bound);
    EXPECT_EQ(c.boundHigh, bound);
    EXPECT_EQ(c.clocksI, i ? std::set<int>{i} : std::set<int>{});
    EXPECT_EQ(c.clocksJ, j ? std::set<int>{j} : std::set<int>{});
}

// Compares exact types, so any subclass of ClockExpr yields nullptr.
const ClockExpr* asClockExpr(const Ref<Expression>& e) {
    const Expression& r = *e;
    return typeid(r) == typeid(ClockExpr) ? static_cast<const ClockExpr*>(e.get()) : nullptr;
}

TEST_F(ClockExpressions, NegationIsTheDisjunctionOfTheNegatedConstraints) {
    // not (x <= 3 && y < 2) = 0 - x < -3 || 0 - y <= -2
    Ref<Expression> neg = clocks({le(1, 3), lt(2, 2)})->negate();
    OrExpr* o = dynamic_cast<OrExpr*>(neg.get());
    ASSERT_NE(o, nullptr);
    const ClockExpr* left = asClockExpr(o->getLeft());
    const ClockExpr* right = asClockExpr(o->getRight());
    ASSERT_TRUE(left && right);
    ASSERT_EQ(left->getConstraints().size(), 1u);
    ASSERT_EQ(right->getConstraints().size(), 1u);
    // x <= 3 is x - 0 <= 3, so its negation x > 3 is written as 0 - x < -3: clocks 0 and 1, bound
    // -3, strict.
    expectConstraint(left->getConstraints()[0], 0, 1, -3, true);
    expectConstraint(right->getConstraints()[0], 0, 2, -2, false);

    // One constraint negates to one ClockExpr.
    EXPECT_NE(asClockExpr(clocks({ge(1, 1)})->negate()), nullptr);
}

TEST_F(ClockExpressions, NegatedBoundRangesWrap) {
    // The range [INT_MIN, 5] negates to [-5, -INT_MIN]. The high end is expected as INT_MIN, which
    // is what negating INT_MIN gives in 32-bit two's complement.
    ClockConstraint c = constraint(1, 0, 0, false);
    c.boundLow = INT_MIN;
    c.boundHigh = 5;
    ClockConstraint n = c.negated();
    EXPECT_EQ(n.boundLow, -5);
    EXPECT_EQ(n.boundHigh, INT_MIN);
}

TEST_F(ClockExpressions, ConjunctionMergesOnlyTwoPlainClockExpressions) {
    // Behaves as a ClockExpr but has another dynamic type, so it must not be merged.
    struct DerivedClockExpr : ClockExpr {
        using ClockExpr::ClockExpr;
    };
    Ref<Expression> a = clocks({le(1, 3)});
    Ref<Expression> b = clocks({ge(2, 1)});
    Ref<Expression> derived(new DerivedClockExpr({lt(1, 4)}));
    Ref<Expression> one = constant(1);

    // Two plain ClockExpr operands merge into one holding a's constraint and then b's, with y >= 1
    // written as 0 - y <= -1. Both operands still hold one constraint each afterwards.
    Ref<Expression> merged = makeConjunction(a, b);
    const ClockExpr* m = asClockExpr(merged);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->getConstraints().size(), 2u);
    expectConstraint(m->getConstraints()[0], 1, 0, 3, false);
    expectConstraint(m->getConstraints()[1], 0, 2, -1, false);
    EXPECT_EQ(asClockExpr(a)->getConstraints().size(), 1u);
    EXPECT_EQ(asClockExpr(b)->getConstraints().size(), 1u);

    // Every other pairing gives an AndExpr over the very same operand objects. It is trivial only
    // when both sides are constants, and all these cases stay convex.
    struct Case {
        Ref<Expression> left, right;
        bool trivial, convex;
    } cases[] = {
        {a, one, false, true},
        {one, a, false, true},
        {a, derived, false, true},
        {derived, a, false, true},
        {one, one, true, true},
    };
    for (const Case& c : cases) {
        Ref<Expression> r = makeConjunction(c.left, c.right);
        AndExpr* e = dynamic_cast<AndExpr*>(r.get());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getLeft().get(), c.left.get());
        EXPECT_EQ(e->getRight().get(), c.right.get());
        EXPECT_EQ(e->isTrivial(), c.trivial);
        EXPECT_EQ(e->isConvex(), c.convex);
    }
}

TEST_F(ClockExpressions, DisjunctionFlagsFollowATrivialLeftOperand) {
    Ref<Expression> c = clocks({le(1, 3)});
    Ref<Expression> k = constant(1);
    // A disjunction is convex here only when its left operand is trivial, and trivial only when
    // both operands are.
    struct Case {
        Ref<Expression> left, right;
        bool trivial, convex;
    } cases[] = {
        {c, k, false, false},
        {k, c, false, true},
        {k, k, true, true},
        {c, c, false, false},
    };
    for (const Case& t : cases) {
        OrExpr o(t.left, t.right);
        EXPECT_EQ(o.isTrivial(), t.trivial);
        EXPECT_EQ(o.isConvex(), t.convex);
    }
}

TEST_F(ClockExpressions, DisjunctionOfClockConstraintsLeavesTheUnion) {
    // The zone starts as 0 <= x <= 5. The disjunction x <= 1 or x >= 3 splits it into [0,1] and
    // [3,5], two zones, so points in the gap or beyond 5 fall outside.
    state->zone.constrain(1, 0, dbm::rawLe(5));
    Ref<Expression> e(new OrExpr(clocks({le(1, 1)}), clocks({ge(1, 3)})));
    EXPECT_EQ(e->evaluate(state), 1);
    EXPECT_EQ(state->zone.size(), 2u);
    struct Point {
        double x;
        bool inside;
    } points[] = {{0, true}, {1, true}, {1.5, false}, {2.9, false}, {3, true}, {5, true}, {5.5, false}};
    for (const Point& p : points) EXPECT_EQ(contains(p.x, 0), p.inside) << p.x;

    // Left false: the zone is what the right side leaves.
    state->zone.setInit();
    // With x <= 2, the left side x >= 4 leaves nothing, so the result is what x <= 1 leaves. The
    // last call starts from that x <= 1 zone, both sides come out empty, and evaluate returns 0.
    state->zone.constrain(1, 0, dbm::rawLe(2));
    EXPECT_EQ(Ref<Expression>(new OrExpr(clocks({ge(1, 4)}), clocks({le(1, 1)})))->evaluate(state), 1);
    EXPECT_TRUE(contains(1, 0));
    EXPECT_FALSE(contains(1.5, 0));
    EXPECT_EQ(Ref<Expression>(new OrExpr(clocks({ge(1, 4)}), clocks({ge(1, 3)})))->evaluate(state), 0);
}

TEST_F(ClockExpressions, DisjunctionWithClocksOnBothSidesNeedsASymbolicState) {
    Ref<Expression> e(new OrExpr(clocks({le(1, 1)}), clocks({ge(1, 3)})));
    // This is the previous test's disjunction evaluated on the same state, but seen through a
    // ConstStateDecorator view.
    ConstStateDecorator view(state);
    EXPECT_THROW(e->evaluate(&view), Bug);
    // A trivial side is enough on any view.
    EXPECT_EQ(Ref<Expression>(new OrExpr(constant(1), clocks({ge(1, 3)})))->evaluate(&view), 1);
}

TEST_F(ClockExpressions, AClockOutsideTheTableIsABug) {
    // The table holds indices 0 to 2, so both clock 3 and clock -1 fall outside it.
    EXPECT_THROW(clocks({le(3, 1)})->evaluate(state), Bug);
    EXPECT_THROW(clocks({constraint(1, -1, 0, false)})->evaluate(state), Bug);
}

// Constant constraints are made once, but the clock table and a bound that
// reads the state are read at every evaluation.
TEST_F(ClockExpressions, EvaluationReadsTheTableAndStateBoundsEachTime) {
    // A bound expression whose value the test changes between evaluations.
    struct Bound : TrivialExpression {
        int value = 1;
        void accept(ExpressionVisitor*) override {}
        int evaluate(PublicState*) override { return value; }
    };
    Ref<Bound> bound(new Bound());
    ClockConstraint read = le(1, 0);
    read.bound = bound;
    // With the bound at 1 the constraints are y <= 4 and x <= 1. After the value becomes 3 and the
    // zone is reset, the same expression gives x <= 3, so (3, 3) is inside and (3.5, 3) is not.
    Ref<Expression> both = clocks({le(2, 4), read});
    EXPECT_EQ(both->evaluate(state), 1);
    EXPECT_TRUE(contains(1, 4) && !contains(1.5, 0));
    bound->value = 3;
    state->zone.setInit();
    EXPECT_EQ(both->evaluate(state), 1);
    EXPECT_TRUE(contains(3, 3) && !contains(3.5, 3) && !contains(3, 4.5));

    // Once the table is rebuilt without y, this already-built constraint on clock 2 is out of
    // range.
    Ref<Expression> onY = clocks({le(2, 1)});
    clearClocks();
    addClock("t(0)");
    addClock("x");
    EXPECT_THROW(onY->evaluate(state), Bug);
}

TEST_F(ClockExpressions, NormalFormOfAConjunctionIsTheCrossProduct) {
    Ref<Expression> a = constant(1), b = constant(2), c = constant(3), d = constant(4);
    // (a or b) and (c or d) becomes four conjuncts in left-major order: a with c, a with d, b with
    // c, b with d.
    Ref<Expression> e(new AndExpr(Ref<Expression>(new OrExpr(a, b)), Ref<Expression>(new OrExpr(c, d))));
    ExpressionDnf dnf;
    e->normalise(dnf);
    std::vector<std::vector<Expression*>> got;
    for (auto& conjunct : dnf) {
        got.emplace_back();
        for (auto& x : conjunct) got.back().push_back(x.get());
    }
    std::vector<std::vector<Expression*>> expected = {{a, c}, {a, d}, {b, c}, {b, d}};
    EXPECT_EQ(got, expected);

    ExpressionDnf clockForm;
    // A ClockExpr becomes a single conjunct holding the same object.
    Ref<Expression> ce = clocks({le(1, 1)});
    ce->normalise(clockForm);
    ASSERT_EQ(clockForm.size(), 1u);
    EXPECT_EQ(clockForm[0][0].get(), ce.get());
}

// ---- Randomised check against a point oracle ------------------------------

struct Formula {
    Ref<Expression> expression;
    std::function<bool(double, double)> holds;
};

// At depth 0, or one time in three, this builds a leaf of one or two constraints. Each constraint
// joins distinct clocks with a bound from -3 to 5, and the paired lambda tests the same difference
// on a point. Otherwise the result is a conjunction, disjunction or negation of smaller formulas,
// with holds combined the same way.
Formula randomFormula(std::mt19937& rng, int depth) {
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    if (depth == 0 || pick(3) == 0) {
        std::vector<ClockConstraint> cs;
        std::vector<std::function<bool(double, double)>> tests;
        int n = 1 + pick(2);
        for (int k = 0; k < n; ++k) {
            int i = pick(3), j = pick(3);
            if (i == j) j = (i + 1) % 3;
            int b = pick(9) - 3;
            bool strict = pick(2);
            cs.push_back(constraint(i, j, b, strict));
            tests.push_back([=](double x, double y) {
                double v[3] = {0, x, y};
                double d = v[i] - v[j];
                return strict ? d < b : d <= b;
            });
        }
        return {clocks(cs), [tests](double x, double y) {
                    for (auto& t : tests)
                        if (!t(x, y)) return false;
                    return true;
                }};
    }
    Formula l = randomFormula(rng, depth - 1);
    switch (pick(3)) {
    case 0: {
        Formula r = randomFormula(rng, depth - 1);
        return {Ref<Expression>(new AndExpr(l.expression, r.expression)),
                [l, r](double x, double y) { return l.holds(x, y) && r.holds(x, y); }};
    }
    case 1: {
        Formula r = randomFormula(rng, depth - 1);
        return {Ref<Expression>(new OrExpr(l.expression, r.expression)),
                [l, r](double x, double y) { return l.holds(x, y) || r.holds(x, y); }};
    }
    default:
        return {l.expression->negate(), [l](double x, double y) { return !l.holds(x, y); }};
    }
}

TEST_F(ClockExpressions, EvaluationAndNegationAgreeWithAPointOracle) {
    std::mt19937 rng(20261215);
    for (int round = 0; round < 300; ++round) {
        // A small zone of integer bounds in [0, 4].
        dbm::fed_t start(3);
        start.setInit();
        for (int k = 0; k < 3; ++k) {
            uint32_t i = rng() % 3, j = rng() % 3;
            // Bounds run from 0 to 4 when j is the reference clock and from -4 to 0 otherwise, and
            // rounds whose constraints empty the zone are skipped.
            if (i != j) start.constrain(i, j, dbm::makeRaw(int(rng() % 5) - (j != 0 ? 4 : 0), rng() % 2));
        }
        if (start.isEmpty()) continue;
        Formula f = randomFormula(rng, 2);
        Formula negated{f.expression->negate(), [&f](double x, double y) { return !f.holds(x, y); }};
        for (const Formula* g : {&f, &negated}) {
            state->zone = start;
            int answer = g->expression->evaluate(state);
            bool any = false;
            // Uses a grid of step 0.5 over [0, 6] for both clocks. After evaluation the zone must
            // hold exactly those start points where the formula holds.
            for (int xi = 0; xi <= 12; ++xi) {
                for (int yi = 0; yi <= 12; ++yi) {
                    double x = xi / 2.0, y = yi / 2.0, p[3] = {0, x, y};
                    bool expected = start.containsRealPoint(p, 3) && g->holds(x, y);
                    any |= expected;
                    ASSERT_EQ(contains(x, y), expected) << "round " << round << " at (" << x << ", " << y << ")";
                }
            }
            // Only a grid hit forces an answer of 1; the next check ties the answer to the zone's
            // emptiness in both directions.
            if (any) {
                EXPECT_EQ(answer, 1) << "round " << round;
            }
            EXPECT_EQ(answer != 0, !state->zone.isEmpty()) << "round " << round;
        }
    }
}

} // namespace
