// Formulas over clocks and data as runtime expression trees.

#include "CompilerFixture.h"

#include "runtime/AndExpr.h"
#include "runtime/ClockExpr.h"
#include "runtime/Exceptions.h"
#include "runtime/OrExpr.h"
#include "runtime/ProgramExpression.h"
#include "runtime/TrivialExpression.h"

#include <functional>

using KELM::expression_t;

namespace {

class CompilerFormulaTest : public CompilerFixture {
protected:
    // Two clocks, a bool and a bounded int as globals; each test starts on freshly emptied tables
    // with the state reset to their initial values.
    void SetUp() override { load("clock x, y; bool b; int[0,5] n;"); }

    // The deadlock expression is handed to compileFormula unchanged; by default it is an empty
    // Ref, which a deadlock node then compiles to.
    Ref<Expression> formula(const std::string& text, Ref<Expression> deadlock = Ref<Expression>()) {
        return compiler->compileFormula(parse(text), deadlock);
    }
};

/// The tree's shape in a short form: & and | for the connectives, C<k> for
/// a ClockExpr of k constraints, K<v> a constant, D data, ! a negation.
std::string shape(Expression* e) {
    // Connectives recurse into both sides; any node none of these casts match, such as data code,
    // prints as D.
    if (auto* a = dynamic_cast<AndExpr*>(e))
        return "(" + shape(a->getLeft().get()) + " & " + shape(a->getRight().get()) + ")";
    if (auto* o = dynamic_cast<OrExpr*>(e))
        return "(" + shape(o->getLeft().get()) + " | " + shape(o->getRight().get()) + ")";
    if (auto* c = dynamic_cast<ClockExpr*>(e)) return "C" + std::to_string(c->getConstraints().size());
    if (auto* k = dynamic_cast<Constant*>(e)) return "K" + std::to_string(k->getValue());
    if (auto* n = dynamic_cast<NotExpression*>(e)) return "!" + shape(n->getOperand().get());
    return "D";
}

/// Depth of the tree of connectives.
int depthOf(Expression* e) {
    // Only connectives count, leaves are depth 0, so "x <= 1 && b" has depth 1.
    if (auto* a = dynamic_cast<AndExpr*>(e))
        return 1 + std::max(depthOf(a->getLeft().get()), depthOf(a->getRight().get()));
    if (auto* o = dynamic_cast<OrExpr*>(e))
        return 1 + std::max(depthOf(o->getLeft().get()), depthOf(o->getRight().get()));
    return 0;
}

TEST_F(CompilerFormulaTest, Shapes) {
    // Negation is pushed inward, so "!(x <= 3 || y > 1)" merges into one ClockExpr of two
    // constraints; forall over three values merges three constraints, exists chains left-nested
    // ors; an empty range like int[3,2] gives the constant 1 for forall and 0 for exists.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"b", "D"},
        {"x <= 3 && y < 2", "C2"},
        {"(x <= 3 && y < 2) || b", "(C2 | D)"},
        {"x <= 3 && b", "(C1 & D)"},
        {"!(x <= 3 || y > 1)", "C2"},
        {"!(x <= 3 && b)", "(C1 | !D)"},
        {"forall (i : int[0,2]) x <= i", "C3"},
        {"exists (i : int[0,2]) x <= i", "((C1 | C1) | C1)"},
        {"forall (i : int[3,2]) x <= i", "K1"},
        {"exists (i : int[3,2]) x <= i", "K0"},
        {"exists (i : int[0,1]) forall (j : int[0,1]) x - y <= i + j", "(C2 | C2)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, shape(formula(c.first).get())) << c.first;
    }
}

// The quantified bound takes each value in turn, in order, with the
// constraint range of the instance.
TEST_F(CompilerFormulaTest, QuantifierInstancesInOrder) {
    // Instances i = 1, 2, 3 give the three constraints in that order.
    Ref<Expression> e = formula("forall (i : int[1,3]) x <= i");
    const auto* c = dynamic_cast<ClockExpr*>(e.get());
    ASSERT_TRUE(c != nullptr);
    ASSERT_EQ(3u, c->getConstraints().size());
    for (int k = 0; k < 3; ++k) {
        // Each constraint's low and high bounds both equal its instance value k + 1.
        EXPECT_EQ(k + 1, c->getConstraints()[size_t(k)].boundLow);
        EXPECT_EQ(k + 1, c->getConstraints()[size_t(k)].boundHigh);
    }
}

TEST_F(CompilerFormulaTest, DeadlockAndUnsupportedOperators) {
    Ref<Expression> d = new Constant(7);
    const expression_t x = identifier("x");
    const KELM::type_t formulaType = KELM::type_t::createPrimitive(KELM::FORMULA);
    const expression_t deadlock =
        expression_t::createNary(KELM::DEADLOCK, {}, KELM::position_t(), formulaType);
    // The deadlock node yields the very object passed in, compared by pointer, and null when none
    // is given.
    EXPECT_EQ(d.get(), compiler->compileFormula(deadlock, d).get());
    EXPECT_TRUE(compiler->compileFormula(deadlock, Ref<Expression>()).get() == nullptr);
    const expression_t both = expression_t::createBinary(KELM::BOOL_AND, parse("x <= 1"), deadlock,
                                                          KELM::position_t(), formulaType);
    // Inside a connective the deadlock operand still becomes the given constant, here K7 beside
    // one clock constraint.
    EXPECT_EQ("(C1 & K7)", shape(compiler->compileFormula(both, d).get()));

    const expression_t sum =
        expression_t::createBinary(KELM::PLUS, x, x, KELM::position_t(), formulaType);
    // PLUS is no formula operator, so compileFormula throws Bug naming the operation's code.
    try {
        compiler->compileFormula(sum, d);
        ADD_FAILURE() << "compiled";
    } catch (const Bug& e) {
        EXPECT_STREQ("Operation 0 not supported.", e.what());
    }
}

// "&&" places its right operand's code first, "||" its left.
TEST_F(CompilerFormulaTest, CodeOrderOfConnectives) {
    // The flag is static, so it is switched off again straight after the two compiles to keep it
    // from reaching later code.
    Compiler::setCompileOnly(true);
    Ref<Expression> a = formula("(x <= 1 && n == 1) && (y <= 2 && n == 2)");
    Ref<Expression> o = formula("(x <= 1 && n == 3) || (y <= 2 && n == 4)");
    Compiler::setCompileOnly(false);
    // Gathers the entry addresses of the data leaves, left subtree before right.
    std::function<std::vector<uint32_t>(Expression*)> entries = [&](Expression* e) {
        std::vector<uint32_t> out;
        if (auto* p = dynamic_cast<ProgramExpression*>(e)) {
            out.push_back(p->entry);
        } else if (auto* x = dynamic_cast<AndExpr*>(e)) {
            out = entries(x->getLeft().get());
            for (uint32_t v : entries(x->getRight().get())) out.push_back(v);
        } else if (auto* y = dynamic_cast<OrExpr*>(e)) {
            out = entries(y->getLeft().get());
            for (uint32_t v : entries(y->getRight().get())) out.push_back(v);
        }
        return out;
    };
    // The data conjuncts, left to right in the tree.
    std::vector<uint32_t> inAnd = entries(a.get()), inOr = entries(o.get());
    ASSERT_EQ(2u, inAnd.size());
    ASSERT_EQ(2u, inOr.size());
    // In the conjunction the left leaf's entry is the higher address, so the right operand's code
    // was emitted first; the disjunction keeps left before right.
    EXPECT_GT(inAnd[0], inAnd[1]);
    EXPECT_LT(inOr[0], inOr[1]);
}

// Beyond 1000 instances a quantifier is a balanced tree whose leaves keep
// their order; results stay those of the chain.
TEST_F(CompilerFormulaTest, LargeQuantifiersStayShallow) {
    // 100000 instances; a balanced tree needs about 17 levels, so 20 leaves room while a chain
    // would be far deeper.
    Ref<Expression> e = formula("forall (i : int[0,99999]) (x <= i || b)");
    EXPECT_LE(depthOf(e.get()), 20);
    EXPECT_FALSE(e->isTrivial());
    EXPECT_EQ(1, e->evaluate(&state));
    // Negating swaps the connectives and may add at most one level.
    Ref<Expression> negated = e->negate();
    EXPECT_LE(depthOf(negated.get()), 21);

    // Every zone leaf of an exists over 1001 values, in instance order.
    Ref<Expression> any = formula("exists (i : int[0,1000]) x <= i");
    // 1001 leaves fit within ten balanced levels since 2^10 = 1024, hence the bound of 11.
    EXPECT_LE(depthOf(any.get()), 11);
    std::vector<int> bounds;
    // In-order walk, so bounds lists the leaves left to right and must read 0 through 1000.
    std::function<void(Expression*)> walk = [&](Expression* x) {
        if (auto* o = dynamic_cast<OrExpr*>(x)) {
            walk(o->getLeft().get());
            walk(o->getRight().get());
        } else if (auto* c = dynamic_cast<ClockExpr*>(x)) {
            bounds.push_back(c->getConstraints()[0].boundLow);
        }
    };
    walk(any.get());
    ASSERT_EQ(1001u, bounds.size());
    for (int k = 0; k <= 1000; ++k) ASSERT_EQ(k, bounds[size_t(k)]);

    // A conjunction of clock bounds still merges into one ClockExpr in order.
    Ref<Expression> all = formula("forall (i : int[0,1500]) x <= i");
    const auto* c = dynamic_cast<ClockExpr*>(all.get());
    ASSERT_TRUE(c != nullptr);
    ASSERT_EQ(1501u, c->getConstraints().size());
    EXPECT_EQ(700, c->getConstraints()[700].boundLow);
}

} // namespace
