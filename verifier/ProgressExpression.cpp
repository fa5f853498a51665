/*
 * Combines a guard and a measure into one expression.
 */
#include "verifier/ProgressExpression.h"

#include <utility>

ProgressExpression::ProgressExpression(Ref<Expression> guard, Ref<Expression> measure)
    : guard(std::move(guard)), measure(std::move(measure)) {}

void ProgressExpression::accept(ExpressionVisitor* visitor) {
    guard->accept(visitor);
    measure->accept(visitor);
}

// The measure is not evaluated when the guard answers 0.
int ProgressExpression::evaluate(PublicState* state) {
    if (guard->evaluate(state) == 0) return MINUS_INFINITY;
    return measure->evaluate(state);
}
