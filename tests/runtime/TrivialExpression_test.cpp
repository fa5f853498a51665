/*
 * Tests the trivial expressions: values with 32-bit wraparound, NotExpression and negate, the
 * order of CommaExpression, visitor order, IncrementMeta on meta slots, and the normal form. Every
 * case except IncrementMeta evaluates with a null state, since none of these reads the state.
 */
#include "runtime/TrivialExpression.h"

#include <gtest/gtest.h>

#include <climits>

#include "fixture.h"
#include "runtime/ConstStateDecorator.h"
#include "runtime/ExpressionVisitor.h"

namespace {

using namespace testing_runtime;

using TrivialExpressions = RuntimeTest;

// Products wrap modulo 2^32: INT_MIN * -1 stays INT_MIN, and 65536 * 65537 = 2^32 + 65536 leaves
// 65536.
TEST_F(TrivialExpressions, ValuesWrapAndNegationsUndoThemselves) {
    struct Case {
        const char* what;
        Ref<Expression> e;
        int expected;
    } cases[] = {
        {"constant", constant(-4), -4},
        {"not of nonzero", Ref<Expression>(new NotExpression(constant(5))), 0},
        {"not of zero", Ref<Expression>(new NotExpression(constant(0))), 1},
        {"negated constant", constant(3)->negate(), 0},
        {"product", Ref<Expression>(new Product(constant(-3), constant(7))), -21},
        {"product wraps", Ref<Expression>(new Product(constant(INT_MIN), constant(-1))), INT_MIN},
        {"product wraps past 2^32", Ref<Expression>(new Product(constant(65536), constant(65537))), 65536},
        {"comma answers the right", Ref<Expression>(new CommaExpression(constant(1), constant(9))), 9},
    };
    for (const Case& c : cases) EXPECT_EQ(c.e->evaluate(nullptr), c.expected) << c.what;

    Ref<Expression> operand = constant(2);
    Ref<Expression> no(new NotExpression(operand));
    // Negating a NotExpression hands back its operand itself, not a new node.
    EXPECT_EQ(no->negate().get(), operand.get());
    EXPECT_NE(dynamic_cast<NotExpression*>(operand->negate().get()), nullptr);
}

// Building NotExpression or Product over a clock expression is a Bug, on either side of the
// product.
TEST_F(TrivialExpressions, NonTrivialOperandsAreBugs) {
    Ref<Expression> clock = clocks({le(1, 3)});
    try {
        NotExpression n(clock);
        FAIL();
    } catch (const Bug& b) {
        EXPECT_STREQ(b.what(), "NotExpression used with non-trivial expression.");
    }
    for (int side = 0; side < 2; ++side) {
        try {
            Product p(side ? clock : constant(1), side ? constant(1) : clock);
            FAIL();
        } catch (const Bug& b) {
            EXPECT_STREQ(b.what(), "BinaryExpression used with non-trivial expressions.");
        }
    }
}

TEST_F(TrivialExpressions, CommaRunsLeftBeforeRightAndVisitsOperandsFirst) {
    std::vector<int> log;
    Ref<Expression> e(new CommaExpression(Ref<Expression>(new Logged(&log, 1, 5)),
                                          Ref<Expression>(new Logged(&log, 2, 6))));
    // The left side runs first, and the comma answers the right side's 6.
    EXPECT_EQ(e->evaluate(nullptr), 6);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));

    struct Recorder : ExpressionVisitor {
        std::string seen;
        void visitProduct(Product*) override { seen += "P"; }
        void visitComma(CommaExpression*) override { seen += ","; }
        void visitConstant(Constant* c) override { seen += std::to_string(c->getValue()); }
        void visitNot(NotExpression*) override { seen += "!"; }
    } r;
    Ref<Expression> tree(new CommaExpression(Ref<Expression>(new Product(constant(1), constant(2))),
                                             Ref<Expression>(new NotExpression(constant(3)))));
    tree->accept(&r);
    // Operands are visited before their node, left before right, which gives post-order "12P3!,".
    EXPECT_EQ(r.seen, "12P3!,");
}

// IncrementMeta adds one to the meta slot and answers 0; INT_MAX wraps to INT_MIN.
TEST_F(TrivialExpressions, IncrementMetaAddsOneAndNeedsMetaValues) {
    metaVariableTable().add("m", 0, 10, 0);
    metaVariableTable().add("n", INT_MIN, INT_MAX, 0);
    Ref<System> sys(new System(0));
    SymbolicState* s = sys->newState();
    s->metas[0] = 4;
    s->metas[1] = INT_MAX;
    EXPECT_EQ(IncrementMeta(0).evaluate(s), 0);
    EXPECT_EQ(IncrementMeta(1).evaluate(s), 0);
    EXPECT_EQ(s->metas[0], 5);
    EXPECT_EQ(s->metas[1], INT_MIN);

    // Through a ConstStateDecorator the increment is a Bug.
    ConstStateDecorator hidden(s);
    EXPECT_THROW(IncrementMeta(0).evaluate(&hidden), Bug);
    SymbolicState::recycle(s);
}

TEST_F(TrivialExpressions, NormalFormOfATrivialExpressionIsItself) {
    Ref<Expression> c = constant(1);
    ExpressionDnf dnf;
    c->normalise(dnf);
    // A trivial expression normalises to one clause holding one literal, the expression object
    // itself.
    ASSERT_EQ(dnf.size(), 1u);
    ASSERT_EQ(dnf[0].size(), 1u);
    EXPECT_EQ(dnf[0][0].get(), c.get());
}

} // namespace
