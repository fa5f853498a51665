/*
 * Holds one evaluated value per progress measure and compares such vectors componentwise.
 */
#include "verifier/ProgressVector.h"

#include "runtime/SymbolicState.h"
#include "verifier/ProgressExpression.h"

ProgressVector ProgressVector::minusInfinity(size_t n) {
    return ProgressVector(n, ProgressExpression::MINUS_INFINITY);
}

void ProgressVector::evaluate(SymbolicState* state, const std::vector<Ref<Expression>>& expressions) {
    values.resize(expressions.size());
    for (size_t i = 0; i < expressions.size(); ++i) values[i] = expressions[i]->evaluate(state);
}

// Only a's length is walked, so b must be at least as long; two empty vectors compare true.
bool ProgressVector::greaterOrEqual(const ProgressVector& a, const ProgressVector& b) {
    for (size_t i = 0; i < a.values.size(); ++i)
        if (a.values[i] < b.values[i]) return false;
    return true;
}
