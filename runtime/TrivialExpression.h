#ifndef TEMPEX_RUNTIME_TRIVIALEXPRESSION_H
#define TEMPEX_RUNTIME_TRIVIALEXPRESSION_H

// The expressions without clock constraints: constants, negation, products,
// sequences and the depth counter.

#include "runtime/Expression.h"

class TrivialExpression : public Expression {
public:
    /// A new NotExpression of this one.
    Ref<Expression> negate() override;
    /// Appends the conjunct [this].
    void normalise(ExpressionDnf& dnf) override;

protected:
    TrivialExpression() : Expression(true, true) {}
};

class Constant : public TrivialExpression {
public:
    explicit Constant(int value) : value(value) {}
    void accept(ExpressionVisitor* visitor) override;
    int evaluate(PublicState*) override { return value; }
    int getValue() const { return value; }

private:
    int value;
};

/// 1 when the operand is 0, else 0. The operand is trivial.
class NotExpression : public TrivialExpression {
public:
    /// Bug "NotExpression used with non-trivial expression." for a non-trivial operand.
    explicit NotExpression(Ref<Expression> operand);
    void accept(ExpressionVisitor* visitor) override;
    /// The operand itself.
    Ref<Expression> negate() override { return operand; }
    int evaluate(PublicState* state) override;
    const Ref<Expression>& getOperand() const { return operand; }

private:
    Ref<Expression> operand;
};

/// Two trivial operands.
class BinaryExpression : public TrivialExpression {
public:
    /// Bug "BinaryExpression used with non-trivial expressions." when either
    /// operand is not trivial.
    BinaryExpression(Ref<Expression> left, Ref<Expression> right);
    const Ref<Expression>& getLeft() const { return left; }
    const Ref<Expression>& getRight() const { return right; }

protected:
    Ref<Expression> left;
    Ref<Expression> right;
};

/// Evaluates left, then answers right's value.
class CommaExpression : public BinaryExpression {
public:
    CommaExpression(Ref<Expression> left, Ref<Expression> right) : BinaryExpression(left, right) {}
    void accept(ExpressionVisitor* visitor) override;
    int evaluate(PublicState* state) override;
};

/// left * right, left first, in 32-bit wrap-around arithmetic.
class Product : public BinaryExpression {
public:
    Product(Ref<Expression> left, Ref<Expression> right) : BinaryExpression(left, right) {}
    void accept(ExpressionVisitor* visitor) override;
    int evaluate(PublicState* state) override;
};

/// Adds 1 (wrapping) to the view's meta value at metaIndex and answers 0.
/// Bug for a view without meta values.
class IncrementMeta : public TrivialExpression {
public:
    explicit IncrementMeta(int metaIndex) : metaIndex(metaIndex) {}
    /// Visits nothing.
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState* state) override;
    int getMetaIndex() const { return metaIndex; }

private:
    int metaIndex;
};

#endif
