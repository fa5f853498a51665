/*
 * Evaluates as one run of the shared program from its entry address.
 */
#include "runtime/ProgramExpression.h"

ProgramExpression::ProgramExpression(Program* program, uint32_t entry)
    : program(program), entry(entry)
{
}

void ProgramExpression::accept(ExpressionVisitor*)
{
}

int32_t ProgramExpression::evaluate(PublicState* state)
{
    const uint32_t r = program->run(state, entry);
    // Slot 0 means the run halted with nothing pushed, so the answer is 0.
    return r != 0 ? program->getStack()[r] : 0;
}
