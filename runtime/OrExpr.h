#ifndef TEMPEX_RUNTIME_OREXPR_H
#define TEMPEX_RUNTIME_OREXPR_H

// Disjunction of two expressions. With clock constraints on both sides its
// evaluation makes the zone the union of the two sides' zones.

#include "runtime/Expression.h"

class OrExpr : public Expression {
public:
    /// With a trivial left operand the flags are right's; otherwise both false.
    OrExpr(Ref<Expression> left, Ref<Expression> right);
    void accept(ExpressionVisitor* visitor) override;
    /// makeConjunction(not left, not right).
    Ref<Expression> negate() override;
    /// A trivial side first, stopping when it holds. With clocks on both
    /// sides it works on the view's symbolic state (Bug when it has none).
    int evaluate(PublicState* state) override;
    /// Left's form, then right's.
    void normalise(ExpressionDnf& dnf) override;
    const Ref<Expression>& getLeft() const { return left; }
    const Ref<Expression>& getRight() const { return right; }

private:
    Ref<Expression> left;
    Ref<Expression> right;
};

#endif
