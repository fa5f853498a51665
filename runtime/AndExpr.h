#ifndef TEMPEX_RUNTIME_ANDEXPR_H
#define TEMPEX_RUNTIME_ANDEXPR_H

// Conjunction of two expressions, and the factory that merges two clock
// conjunctions into one.

#include "runtime/Expression.h"

class AndExpr : public Expression {
public:
    /// Trivial and convex when both operands are.
    AndExpr(Ref<Expression> left, Ref<Expression> right);
    void accept(ExpressionVisitor* visitor) override;
    /// OrExpr(not left, not right).
    Ref<Expression> negate() override;
    /// 0 when left is 0 (right is not evaluated), else whether right is nonzero.
    int evaluate(PublicState* state) override;
    /// Every conjunct of left's form followed by every conjunct of right's.
    void normalise(ExpressionDnf& dnf) override;
    const Ref<Expression>& getLeft() const { return left; }
    const Ref<Expression>& getRight() const { return right; }

private:
    Ref<Expression> left;
    Ref<Expression> right;
};

/// A new ClockExpr of left's constraints then right's when both operands are
/// exactly ClockExpr (not a subclass); otherwise a new AndExpr.
Ref<Expression> makeConjunction(Ref<Expression> left, Ref<Expression> right);

#endif
