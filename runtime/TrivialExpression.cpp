/*
 * Evaluates and visits the expressions that carry no clock constraint. The NotExpression and
 * BinaryExpression constructors throw Bug on a non-trivial operand, so every tree built from these
 * classes stays trivial. Visiting is post-order: a node's operands accept the visitor before the
 * node's own visit call. Arithmetic goes through uint32_t so that overflow wraps instead of being
 * undefined.
 */
#include "runtime/TrivialExpression.h"

#include <cstdint>

#include "runtime/Exceptions.h"
#include "runtime/ExpressionVisitor.h"
#include "runtime/PublicState.h"

// Negating twice gives back the operand, since NotExpression::negate unwraps instead of nesting.
Ref<Expression> TrivialExpression::negate() { return Ref<Expression>(new NotExpression(Ref<Expression>(this))); }

void TrivialExpression::normalise(ExpressionDnf& dnf) { dnf.push_back({Ref<Expression>(this)}); }

void Constant::accept(ExpressionVisitor* visitor) { visitor->visitConstant(this); }

NotExpression::NotExpression(Ref<Expression> operand) : operand(operand) {
    if (!operand->isTrivial()) throw Bug("NotExpression used with non-trivial expression.");
}

void NotExpression::accept(ExpressionVisitor* visitor) {
    operand->accept(visitor);
    visitor->visitNot(this);
}

int NotExpression::evaluate(PublicState* state) { return operand->evaluate(state) == 0 ? 1 : 0; }

BinaryExpression::BinaryExpression(Ref<Expression> left, Ref<Expression> right) : left(left), right(right) {
    if (!left->isTrivial() || !right->isTrivial()) throw Bug("BinaryExpression used with non-trivial expressions.");
}

void CommaExpression::accept(ExpressionVisitor* visitor) {
    left->accept(visitor);
    right->accept(visitor);
    visitor->visitComma(this);
}

int CommaExpression::evaluate(PublicState* state) {
    left->evaluate(state);
    return right->evaluate(state);
}

void Product::accept(ExpressionVisitor* visitor) {
    left->accept(visitor);
    right->accept(visitor);
    visitor->visitProduct(this);
}

int Product::evaluate(PublicState* state) {
    // Example: 65536 * 65536 is 2^32, which wraps to 0.
    uint32_t a = uint32_t(left->evaluate(state));
    uint32_t b = uint32_t(right->evaluate(state));
    return int32_t(a * b);
}

int IncrementMeta::evaluate(PublicState* state) {
    int* metas = state->getMetas();
    if (metas == nullptr) throw Bug("IncrementMeta evaluated on a view without meta values");
    // Example: 2147483647 becomes -2147483648.
    metas[metaIndex] = int32_t(uint32_t(metas[metaIndex]) + 1u);
    return 0;
}
