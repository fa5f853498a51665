#ifndef TEMPEX_VERIFIER_PROGRESSEXPRESSION_H
#define TEMPEX_VERIFIER_PROGRESSEXPRESSION_H

#include "runtime/TrivialExpression.h"

/// A guarded progress measure: the measure's value where the guard holds,
/// minus infinity elsewhere.
class ProgressExpression : public TrivialExpression {
public:
    static constexpr int MINUS_INFINITY = -0x3fffffff;

    ProgressExpression(Ref<Expression> guard, Ref<Expression> measure);

    /// The guard's accept, then the measure's.
    void accept(ExpressionVisitor* visitor) override;
    int evaluate(PublicState* state) override;

private:
    Ref<Expression> guard;
    Ref<Expression> measure;
};

#endif
