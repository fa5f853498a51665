#ifndef TEMPEX_RUNTIME_EXPRESSION_H
#define TEMPEX_RUNTIME_EXPRESSION_H

// A compiled guard, invariant, synchronisation, update, measure or formula,
// evaluated on a state view. Trivial expressions compute from the variables
// only; the others constrain the view's zone as they are evaluated.

#include <vector>

#include "base/Object.h"

class ExpressionVisitor;
class PublicState;
class Expression;

/// A disjunctive normal form: each inner vector is one conjunct.
using ExpressionDnf = std::vector<std::vector<Ref<Expression>>>;

class Expression : public base::Object {
public:
    /// Never touches the zone (no clock constraint below this node).
    bool isTrivial() const { return trivial; }
    /// The satisfying clock valuations form one convex zone.
    bool isConvex() const { return convex; }

    /// Visits the operands first, then the visitor's operation for this class.
    virtual void accept(ExpressionVisitor* visitor) = 0;
    /// A new expression for the negation.
    virtual Ref<Expression> negate() = 0;
    /// The value; for a formula nonzero means true.
    virtual int evaluate(PublicState* state) = 0;
    /// Appends the disjunctive normal form to dnf.
    virtual void normalise(ExpressionDnf& dnf) = 0;

protected:
    Expression(bool trivial, bool convex) : trivial(trivial), convex(convex) {}

    bool trivial;
    bool convex;
};

#endif
