// The interpreter of the byte code: one dispatch loop over the opcodes.

#include "runtime/Program.h"

#include "runtime/ProgramArithmetic.h"
#include "runtime/SymbolicState.h"
#include "runtime/Variable.h"
#include "runtime/VariableTable.h"
#include "runtime/Exceptions.h"

#include <cassert>

namespace {

// Messages for fail, which attaches the source span of the failing instruction.
const char* const divisionByZero = "Division by zero";
const char* const leftShiftNegative = "Left shift count is negative";
const char* const rightShiftNegative = "Right shift count is negative";
const char* const outOfRange = "Assignment is out of range";
const char* const indexOutOfRange = "Index out of range";

} // namespace

void Program::fail(const char* message, const int32_t* pc) const
{
    // positions parallels code word for word, so the offset of pc indexes the span of the
    // instruction being run.
    const KELM::position_t& p = positions[size_t(pc - code.data())];
    throw CannotEvaluateExpression(message, p.start, p.end);
}

// Registers: the top of the stack lives in acc; sp is the first free word
// of the stack array, the values below the top lie beneath it. A call frame
// is the return address and, above it, the caller's frame pointer; fp is
// the index of that saved word. The stack is never bounds-tested: the
// emitter sized it to the program's static depth bound.
uint32_t Program::run(PublicState* state, uint32_t entry)
{
    const int32_t* const start = code.data();
    const int32_t* pc = start + entry;
    int32_t* const bottom = stack.get();
    int32_t* sp = bottom;
    int32_t acc = 0;
    int32_t fp = 0;
    const Ref<Variable>* const entries = variables->data();
    const uint32_t variableCount = variables->size();
    // Entry i of the table; the compiler only emits indices it allocated.
    auto var = [entries, variableCount](uint32_t i) -> Variable* {
        assert(i < variableCount);
        (void)variableCount;
        return entries[i].get();
    };

    // The integer values of the state, fetched at the first direct read.
    int* integers = nullptr;
    // A variable with a negative slot is not held in the integer vector and is evaluated through
    // its own code; the others are read straight from the state's integers, fetched once per run.
    auto read = [&](Variable* v) -> int32_t {
        const int32_t slot = v->stateSlot();
        if (slot < 0) {
            return v->evaluate(state);
        }
        if (integers == nullptr) {
            integers = state != nullptr ? state->getIntegers() : nullptr;
            if (integers == nullptr) {
                return v->evaluate(state); // raises the Bug
            }
        }
        return integers[slot];
    };

    for (;;) {
        // Jumps and returns must land inside the code; this is checked only in debug builds.
        assert(pc >= start && pc < start + code.size());
        switch (*pc) {
        // Spills the old top beneath the new one; on the first push this writes the initial 0 to
        // stack[0].
        case PUSH:
            *sp++ = acc;
            acc = pc[1];
            pc += 2;
            break;
        // acc holds a variable index and is replaced by that variable's value.
        case LOAD:
            acc = read(var(uint32_t(acc)));
            pc += 1;
            break;
        // Reads n consecutive variables starting at index acc: the first n-1 are pushed and the
        // last lands in acc, so n=3 with acc=5 leaves v5 and v6 stacked and v7 on top. With n<=0
        // the index is simply replaced by the word below.
        case LOADN: {
            const int32_t n = pc[1];
            if (n > 0) {
                const uint32_t i = uint32_t(acc);
                for (int32_t k = 0; k < n - 1; ++k) {
                    *sp++ = var(i + uint32_t(k))->evaluate(state);
                }
                acc = var(i + uint32_t(n - 1))->evaluate(state);
            } else {
                acc = *--sp;
            }
            pc += 2;
            break;
        }
        case LID:
            *sp++ = acc;
            acc = read(var(uint32_t(pc[1])));
            pc += 2;
            break;
        // Binary operators take the left operand from the word below and the right one from acc:
        // stack 7 with acc 2 gives plus(7,2)=9 in acc, and the 7 is consumed.
        case PLUS:
            acc = bytecode::plus(*--sp, acc);
            pc += 1;
            break;
        case MULT:
            acc = bytecode::mult(*--sp, acc);
            pc += 1;
            break;
        // The zero test comes before the pop, and fail throws, so the stack is left as it was.
        case DIV:
            if (acc == 0) {
                fail(divisionByZero, pc);
            }
            acc = bytecode::divide(*--sp, acc);
            pc += 1;
            break;
        case MOD:
            if (acc == 0) {
                fail(divisionByZero, pc);
            }
            acc = bytecode::modulo(*--sp, acc);
            pc += 1;
            break;
        case BAND:
            acc = *--sp & acc;
            pc += 1;
            break;
        case BOR:
            acc = *--sp | acc;
            pc += 1;
            break;
        case BXOR:
            acc = *--sp ^ acc;
            pc += 1;
            break;
        case BLSH:
            if (acc < 0) {
                fail(leftShiftNegative, pc);
            }
            acc = bytecode::shiftLeft(*--sp, acc);
            pc += 1;
            break;
        case BRSH:
            if (acc < 0) {
                fail(rightShiftNegative, pc);
            }
            acc = bytecode::shiftRight(*--sp, acc);
            pc += 1;
            break;
        // Both sides are already evaluated; the result is normalised to 0 or 1.
        case AND: {
            const int32_t a = *--sp;
            acc = a != 0 && acc != 0;
            pc += 1;
            break;
        }
        case LT:
            acc = *--sp < acc;
            pc += 1;
            break;
        case LE:
            acc = *--sp <= acc;
            pc += 1;
            break;
        case EQ:
            acc = *--sp == acc;
            pc += 1;
            break;
        case MIN:
            acc = bytecode::minimum(*--sp, acc);
            pc += 1;
            break;
        case MAX:
            acc = bytecode::maximum(*--sp, acc);
            pc += 1;
            break;
        // The word below holds the target index and acc the value; afterwards acc holds the index,
        // not the value.
        case STORE: {
            const int32_t i = *--sp;
            if (!var(uint32_t(i))->setValue(state, acc)) {
                fail(outOfRange, pc);
            }
            acc = i;
            pc += 1;
            break;
        }
        // The stack holds i, x1 … x(n-1) with xn in acc. For n=2 the stack holds i and x1 with x2
        // in acc; x points at x1, i is x[-1], and sp drops back to i's slot, popping all n+1
        // words. n<=0 changes nothing.
        case STOREN: {
            const int32_t n = pc[1];
            if (n > 0) {
                *sp = acc; // x1 … xn now lie side by side, i just below
                int32_t* const x = sp - (n - 1);
                const int32_t i = x[-1];
                for (int32_t k = 0; k < n; ++k) {
                    if (!var(uint32_t(i) + uint32_t(k))->setValue(state, x[k])) {
                        fail(outOfRange, pc);
                    }
                }
                sp = x - 1;
                acc = i;
            }
            pc += 2;
            break;
        }
        // Copies n variables from index acc to the index popped below it, reading each source just
        // before writing its target.
        case ASSIGNN: {
            const int32_t n = pc[1];
            const uint32_t j = uint32_t(acc);
            const int32_t i = *--sp;
            for (int32_t k = 0; k < n; ++k) {
                const int32_t v = var(j + uint32_t(k))->evaluate(state);
                if (!var(uint32_t(i) + uint32_t(k))->setValue(state, v)) {
                    fail(outOfRange, pc);
                }
            }
            acc = i;
            pc += 2;
            break;
        }
        // acc is the amount added to the variable whose index lies below; acc then holds that
        // index.
        case INCREMENT: {
            const int32_t i = *--sp;
            if (!var(uint32_t(i))->increment(state, acc)) {
                fail(outOfRange, pc);
            }
            acc = i;
            pc += 1;
            break;
        }
        // Compares n variables pairwise and stops at the first difference; n<=0 answers 1.
        case COMPAREN: {
            const int32_t n = pc[1];
            const uint32_t j = uint32_t(acc);
            const uint32_t i = uint32_t(*--sp);
            int32_t equal = 1;
            for (int32_t k = 0; k < n; ++k) {
                const int32_t right = var(j + uint32_t(k))->evaluate(state);
                const int32_t left = var(i + uint32_t(k))->evaluate(state);
                if (left != right) {
                    equal = 0;
                    break;
                }
            }
            acc = equal;
            pc += 2;
            break;
        }
        case UMINUS:
            acc = bytecode::negate(acc);
            pc += 1;
            break;
        case NOT:
            acc = acc == 0;
            pc += 1;
            break;
        case COPY:
            *sp++ = acc;
            pc += 1;
            break;
        case POP:
            acc = *--sp;
            pc += 1;
            break;
        case SWAP: {
            const int32_t below = sp[-1];
            sp[-1] = acc;
            acc = below;
            pc += 1;
            break;
        }
        // The operands are i, then j, then the bound in acc; pc[1] goes to rawBound as a flag.
        // Without a symbolic state the answer is 1.
        case CEXPR: {
            const int32_t bound = acc;
            const int32_t j = *--sp;
            const int32_t i = *--sp;
            SymbolicState* symbolic = state != nullptr ? state->getSymbolicState() : nullptr;
            if (symbolic == nullptr) {
                acc = 1;
            } else {
                const dbm::fed_t& zone = symbolic->zone;
                assert(uint32_t(i) < zone.getDimension() && uint32_t(j) < zone.getDimension());
                acc = zone.satisfies(uint32_t(i), uint32_t(j),
                                     bytecode::rawBound(bound, pc[1] != 0));
            }
            pc += 2;
            break;
        }
        case ARRAY: {
            const int32_t k = acc;
            // acc is the index k, checked against the count in pc[1] before the base below is
            // popped; pc[2] is passed to element with them.
            if (k < 0 || k >= pc[1]) {
                fail(indexOutOfRange, pc);
            }
            acc = bytecode::element(*--sp, k, pc[2]);
            pc += 3;
            break;
        }
        case JMP:
            pc = start + pc[1];
            break;
        // The condition is consumed: whether or not the jump is taken, the word below becomes the
        // new top.
        case JMPZ: {
            const int32_t condition = acc;
            acc = *--sp;
            pc = condition == 0 ? start + pc[1] : pc + 2;
            break;
        }
        // acc is written to the first free word and its index is returned, which is where the
        // caller reads the result.
        case HALT:
            *sp = acc;
            return uint32_t(sp - bottom);
        // acc names the variable holding the target address. The return address goes to the free
        // word, the old fp becomes the top in acc, and fp points at the slot where that top will
        // be spilled; the callee's first push stores it there.
        case CALL: {
            const int32_t f = acc;
            *sp = int32_t(pc + 1 - start);
            const int32_t target = var(uint32_t(f))->evaluate(state);
            acc = fp;
            ++sp;
            fp = int32_t(sp - bottom);
            pc = start + target;
            break;
        }
        // Spilling acc first covers a callee that pushed nothing: then sp equals fp and frame[0]
        // is the saved fp just written. sp drops below the return address, so acc gets back the
        // word that lay under the called index before the CALL.
        case RETURN: {
            *sp = acc;
            const int32_t* const frame = bottom + fp;
            const int32_t caller = frame[0];
            const int32_t back = frame[-1];
            sp = bottom + fp - 2;
            acc = *sp;
            fp = caller;
            pc = start + back;
            break;
        }
        case NOP:
            pc += 1;
            break;
        default:
            unsupportedOperation();
        }
    }
}
