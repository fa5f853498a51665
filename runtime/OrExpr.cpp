/*
 * Evaluates a disjunction in one of two ways. When an operand is trivial it short-circuits on that
 * operand. When both sides constrain clocks it runs each side on a saved copy of the symbolic
 * state's zone and keeps their union. Negation builds a conjunction of the negated sides, and
 * visiting and normalising both take the left side first.
 */
#include "runtime/OrExpr.h"

#include "dbm/fed.h"
#include "runtime/AndExpr.h"
#include "runtime/Exceptions.h"
#include "runtime/ExpressionVisitor.h"
#include "runtime/PublicState.h"
#include "runtime/SymbolicState.h"

OrExpr::OrExpr(Ref<Expression> left, Ref<Expression> right)
    : Expression(left->isTrivial() && right->isTrivial(), left->isTrivial() && right->isConvex()),
      left(left), right(right) {}

void OrExpr::accept(ExpressionVisitor* visitor) {
    left->accept(visitor);
    right->accept(visitor);
    visitor->visitOr(this);
}

Ref<Expression> OrExpr::negate() { return makeConjunction(left->negate(), right->negate()); }

int OrExpr::evaluate(PublicState* state) {
    // The trivial side is asked first; when it holds, the other side is not evaluated at all.
    if (left->isTrivial()) return (left->evaluate(state) != 0 || right->evaluate(state) != 0) ? 1 : 0;
    if (right->isTrivial()) return (right->evaluate(state) != 0 || left->evaluate(state) != 0) ? 1 : 0;

    // Both sides constrain the zone: each is evaluated on the zone as it was,
    // and the state keeps the union of what they leave.
    SymbolicState* s = state->getSymbolicState();
    if (s == nullptr) throw Bug("Disjunction of clock constraints evaluated on a view without a symbolic state");
    dbm::fed_t before = s->zone;
    if (left->evaluate(s) != 0) {
        dbm::fed_t afterLeft = s->zone;
        s->zone = before;
        if (right->evaluate(s) != 0)
            s->zone.unionWith(afterLeft);
        else
            s->zone = afterLeft;
        return 1;
    }
    // Left may have narrowed the zone before failing, so the saved zone is put back before right
    // decides alone.
    s->zone = before;
    return right->evaluate(s) != 0 ? 1 : 0;
}

void OrExpr::normalise(ExpressionDnf& dnf) {
    left->normalise(dnf);
    right->normalise(dnf);
}
