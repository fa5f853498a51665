/*
 * Conjunction node: operands are visited before the node, negation goes through De Morgan to an
 * OrExpr, evaluation stops at a zero left operand, and normal form is the pairwise product of both
 * operands' forms.
 */
#include "runtime/AndExpr.h"

#include <typeinfo>

#include "runtime/ClockExpr.h"
#include "runtime/ExpressionVisitor.h"
#include "runtime/OrExpr.h"

AndExpr::AndExpr(Ref<Expression> left, Ref<Expression> right)
    : Expression(left->isTrivial() && right->isTrivial(), left->isConvex() && right->isConvex()),
      left(left), right(right) {}

void AndExpr::accept(ExpressionVisitor* visitor) {
    // Post-order: both operands reach the visitor before visitAnd.
    left->accept(visitor);
    right->accept(visitor);
    visitor->visitAnd(this);
}

Ref<Expression> AndExpr::negate() { return Ref<Expression>(new OrExpr(left->negate(), right->negate())); }

int AndExpr::evaluate(PublicState* state) {
    if (left->evaluate(state) == 0) return 0;
    return right->evaluate(state) != 0 ? 1 : 0;
}

void AndExpr::normalise(ExpressionDnf& dnf) {
    ExpressionDnf l, r;
    left->normalise(l);
    right->normalise(r);
    // 2 left by 3 right conjuncts give 6; an empty form on either side gives none.
    for (const std::vector<Ref<Expression>>& a : l) {
        for (const std::vector<Ref<Expression>>& b : r) {
            std::vector<Ref<Expression>> conjunct(a);
            conjunct.insert(conjunct.end(), b.begin(), b.end());
            dnf.push_back(std::move(conjunct));
        }
    }
}

Ref<Expression> makeConjunction(Ref<Expression> left, Ref<Expression> right) {
    const Expression& l = *left;
    const Expression& r = *right;
    if (typeid(l) == typeid(ClockExpr) && typeid(r) == typeid(ClockExpr)) {
        // A fresh copy of left's constraints, so left is not changed by the append.
        Ref<ClockExpr> result(new ClockExpr(static_cast<ClockExpr*>(left.get())->getConstraints()));
        result->append(Ref<ClockExpr>(static_cast<ClockExpr*>(right.get())));
        return result;
    }
    return Ref<Expression>(new AndExpr(left, right));
}
