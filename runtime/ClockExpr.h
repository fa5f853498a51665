#ifndef TEMPEX_RUNTIME_CLOCKEXPR_H
#define TEMPEX_RUNTIME_CLOCKEXPR_H

// A conjunction of clock constraints, applied to the zone in one call, and
// the constraint record that the extrapolation reads without evaluating.

#include <cstddef>
#include <set>
#include <vector>

#include "dbm/constraints.h"
#include "runtime/Expression.h"

/// x_i - x_j < bound (strict) or <= bound, with the clocks and bounds that
/// the operand expressions may give.
struct ClockConstraint {
    Ref<Expression> clockI; ///< the clock number i (a constant 0 for the reference clock)
    Ref<Expression> clockJ; ///< the clock number j
    Ref<Expression> bound;
    bool strict;
    std::set<int> clocksI; ///< every value clockI may take (empty for the reference clock)
    std::set<int> clocksJ;
    int boundLow;  ///< smallest value the bound may take
    int boundHigh; ///< largest value the bound may take

    /// x_j - x_i <= -bound for "<", < -bound for "<=": the pair reversed, the
    /// bound a Product with -1, the strictness flipped, the range negated
    /// (with wrap-around, so INT_MIN stays INT_MIN).
    ClockConstraint negated() const;
};

class ClockExpr : public Expression {
public:
    /// At least one constraint.
    explicit ClockExpr(std::vector<ClockConstraint> constraints);

    /// The visitor's visitClockExpr; the constraints' expressions are not visited.
    void accept(ExpressionVisitor* visitor) override;
    /// The disjunction of the single negated constraints, in order.
    Ref<Expression> negate() override;
    /// Evaluates every constraint's clocks and bound, then constrains the view
    /// with all of them at once; 1 when the zone is not empty. Bug for a
    /// clock number outside the clock table.
    int evaluate(PublicState* state) override;
    /// Appends the conjunct [this].
    void normalise(ExpressionDnf& dnf) override;

    /// Appends other's constraints (while the expression is being built).
    void append(Ref<ClockExpr> other);
    const std::vector<ClockConstraint>& getConstraints() const { return constraints; }

private:
    /// Fills fixed when every clock and bound is a constant, else empties it.
    void fixConstants();

    std::vector<ClockConstraint> constraints;
    /// The raw constraints when no clock or bound reads the state (guards and
    /// invariants mostly), made once so that an evaluation only constrains.
    std::vector<dbm::constraint_t> fixed;
    /// One more than the largest clock number of fixed.
    size_t fixedClocks = 0;
};

#endif
