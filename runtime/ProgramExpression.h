#ifndef TEMPEX_RUNTIME_PROGRAMEXPRESSION_H
#define TEMPEX_RUNTIME_PROGRAMEXPRESSION_H

// The runtime expression of a piece of compiled code: runs the shared
// program from one entry address and answers the word on top of the stack.

#include "runtime/TrivialExpression.h"
#include "runtime/Program.h"

#include <cstdint>

class ProgramExpression : public TrivialExpression {
public:
    ProgramExpression(Program* program, uint32_t entry);

    /// Byte code is opaque to expression visitors.
    void accept(ExpressionVisitor* visitor) override;
    /// The result of the run from the entry, 0 when it pushed nothing.
    int32_t evaluate(PublicState* state) override;

    const Ref<Program> program;
    const uint32_t entry;
};

#endif
