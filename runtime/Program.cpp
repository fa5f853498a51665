// The emitter and the peephole optimiser of the byte code.

#include "runtime/Program.h"

#include "runtime/ProgramArithmetic.h"
#include "runtime/Variable.h"
#include "runtime/VariableTable.h"
#include "runtime/Exceptions.h"

#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

using KELM::position_t;

namespace {

// Read once, before the program's entry; presence switches the optimiser off.
const bool optimiserDisabled = std::getenv("TEMPEX_DISABLE_OPTIMISER") != nullptr;

// Code addresses and stack indices are signed 32-bit words.
const uint64_t wordLimit = uint64_t(std::numeric_limits<int32_t>::max());

// The two-operand instructions the optimiser folds: those that never fail.
bool foldable(int32_t opcode)
{
    switch (opcode) {
    case Program::PLUS:
    case Program::MULT:
    case Program::BAND:
    case Program::BOR:
    case Program::BXOR:
    case Program::AND:
    case Program::LT:
    case Program::LE:
    case Program::EQ:
    case Program::MIN:
    case Program::MAX:
        return true;
    default:
        return false;
    }
}

// x op y for a foldable op, as the interpreter computes it.
int32_t fold(int32_t opcode, int32_t x, int32_t y)
{
    switch (opcode) {
    case Program::PLUS: return bytecode::plus(x, y);
    case Program::MULT: return bytecode::mult(x, y);
    case Program::BAND: return x & y;
    case Program::BOR: return x | y;
    case Program::BXOR: return x ^ y;
    // Comparisons and AND yield 0 or 1 through the bool conversion.
    case Program::AND: return x != 0 && y != 0;
    case Program::LT: return x < y;
    case Program::LE: return x <= y;
    case Program::EQ: return x == y;
    case Program::MIN: return bytecode::minimum(x, y);
    // Reached only for MAX, since callers check foldable first.
    default: return bytecode::maximum(x, y);
    }
}

// Instructions that leave 0 or 1, so that two nots after them cancel.
bool boolean(int32_t opcode)
{
    return opcode == Program::AND || opcode == Program::LT || opcode == Program::LE ||
           opcode == Program::EQ || opcode == Program::NOT;
}

} // namespace

void Program::unsupportedOperation()
{
    throw Bug("Unsupported operation");
}

bool Program::optimiserEnabled()
{
    return !optimiserDisabled;
}

// The depth bound starts at one word for stack entry 0, below the results that run leaves from
// entry 1.
Program::Program(VariableTable* variables)
    : variables(variables), stack(new int32_t[1024]), stackCapacity(1024), depth(1)
{
}

Program::~Program() = default;

int32_t Program::operandCount(int32_t opcode)
{
    switch (opcode) {
    case PUSH:
    case LOADN:
    case LID:
    case STOREN:
    case ASSIGNN:
    case COMPAREN:
    case CEXPR:
    case JMP:
    case JMPZ:
        return 1;
    case ARRAY:
        return 2;
    default:
        // The unsigned comparison also rejects negative opcodes: -1 becomes 4294967295, above NOP.
        if (uint32_t(opcode) > uint32_t(lastOpcode)) {
            unsupportedOperation();
        }
        return 0;
    }
}

void Program::emit(position_t position, int32_t opcode, int32_t a, int32_t b)
{
    const uint32_t address = size();
    // An unknown opcode's word is appended before operandCount raises the Bug, after a check that
    // keeps that one word within the limit.
    if (uint32_t(opcode) > uint32_t(lastOpcode)) {
        if (code.size() >= wordLimit) {
            throw std::bad_alloc();
        }
        window.push_back(address);
        positions.push_back(position);
        code.push_back(opcode);
        operandCount(opcode); // raises the Bug
    }
    const int32_t operands = operandCount(opcode);
    // Checked before anything is appended: ARRAY needs three words, so it fails once the code
    // holds more than INT_MAX - 3 words.
    if (code.size() + 1 + uint32_t(operands) > wordLimit) {
        throw std::bad_alloc();
    }

    // The bound grows with each instruction that pushes and never shrinks with pops, so it
    // over-counts: PUSH, PUSH, PLUS from depth 1 gives 3.
    uint64_t added = 0;
    switch (opcode) {
    case PUSH:
    case LID:
    case COPY:
    case CALL:
        added = 1;
        break;
    case LOADN:
        // Pushes n words; n <= 0 pushes nothing, and the bound never shrinks.
        added = a > 0 ? uint64_t(a) : 0;
        break;
    default:
        break;
    }
    const uint64_t newDepth = depth + added;

    // The window entry goes in before the try, so truncate(address) on failure removes it along
    // with any words already appended.
    window.push_back(address);
    try {
        positions.push_back(position);
        code.push_back(opcode);
        if (operands >= 1) {
            positions.push_back(position);
            code.push_back(a);
        }
        if (operands == 2) {
            positions.push_back(position);
            code.push_back(b);
        }
        // Capacity doubles the new bound (1025 gives 2050); the old stack's contents are not
        // carried over.
        if (newDepth > stackCapacity) {
            if (newDepth > wordLimit) {
                throw std::bad_alloc();
            }
            // The new array is allocated before the old one is freed, so a
            // failure keeps the old stack together with the old bound.
            const uint64_t capacity = 2 * newDepth;
            stack.reset(new int32_t[capacity]);
            stackCapacity = uint32_t(capacity);
        }
    } catch (...) {
        truncate(address);
        throw;
    }
    // Set only after every append succeeded, so a failure keeps the old bound.
    depth = uint32_t(newDepth);

    // HALT and RETURN end a straight run, so no later rewrite may join instructions across them.
    if (opcode == HALT || opcode == RETURN) {
        resetWindow();
    } else if (!optimiserDisabled) {
        optimise();
    }
}

uint32_t Program::label()
{
    // A jump may land here, so earlier instructions must not be rewritten together with later
    // ones.
    resetWindow();
    return size();
}

uint32_t Program::mark()
{
    // rewind restores this saved window, so rewrites resume with the context the code had at the
    // mark.
    savedWindows.push_back(window);
    resetWindow();
    return size();
}

void Program::rewind(uint32_t address)
{
    if (savedWindows.empty()) {
        throw Bug("Program::rewind() without a matching mark");
    }
    truncate(address);
    window = std::move(savedWindows.back());
    savedWindows.pop_back();
}

void Program::truncate(uint32_t address)
{
    if (address < code.size()) {
        code.resize(address);
        positions.resize(address);
    }
    // Window addresses are ascending, so popping from the back drops exactly those at or after
    // address.
    while (!window.empty() && window.back() >= address) {
        window.pop_back();
    }
}

uint32_t Program::emitNops(position_t position, int32_t k)
{
    // A fresh window keeps rewrites of earlier code from shifting the address returned for
    // patching.
    resetWindow();
    const uint32_t first = size();
    for (int32_t i = 0; i < k; ++i) {
        emit(position, NOP);
    }
    return first;
}

void Program::patch(uint32_t address, int32_t value)
{
    if (address >= code.size()) {
        throw Bug("Program::patch() beyond the end of the code");
    }
    code[address] = value;
}

// Rewrites the last one to three instructions of the window. Rules are tried
// in a fixed order; "continue" starts over on the new tail, "return" ends,
// and a rule that emits its replacement leaves the rest to that emit.
void Program::optimise()
{
    for (;;) {
        const size_t w = window.size();
        if (w >= 3) {
            const uint32_t z = window[w - 3], a = window[w - 2], b = window[w - 1];
            const int32_t opZ = code[z], opA = code[a], opB = code[b];
            // PUSH 2, PUSH 3, PLUS becomes PUSH 5: the result replaces the first operand and the
            // rest is cut; only ops that never fail fold, so no run-time failure is lost.
            if (opZ == PUSH && opA == PUSH && foldable(opB)) {
                code[z + 1] = fold(opB, code[z + 1], code[a + 1]);
                truncate(a);
                continue;
            }
            // PUSH 1, LID 4, SWAP becomes LID 4, PUSH 1; both are two words, so swapping in place
            // keeps the addresses.
            if ((opZ == PUSH || opZ == LID) && (opA == PUSH || opA == LID) && opB == SWAP) {
                std::swap(code[z], code[a]);
                std::swap(code[z + 1], code[a + 1]);
                truncate(b);
                continue;
            }
            // Two nots after a value that is already 0 or 1 give it back unchanged.
            if (boolean(opZ) && opA == NOT && opB == NOT) {
                truncate(a);
                return;
            }
        }
        if (w >= 2) {
            const uint32_t a = window[w - 2], b = window[w - 1];
            const int32_t opA = code[a], opB = code[b];
            if (opA == PUSH) {
                const int32_t k = code[a + 1];
                switch (opB) {
                // PUSH k then LOAD reads var[k], which is LID k: the opcode is rewritten in place
                // and LOAD dropped.
                case LOAD:
                    code[a] = LID;
                    truncate(b);
                    continue;
                case NOT:
                    code[a + 1] = k == 0;
                    truncate(b);
                    continue;
                case UMINUS:
                    // Wraps like the interpreter: PUSH INT_MIN, UMINUS stays PUSH INT_MIN.
                    code[a + 1] = bytecode::negate(k);
                    truncate(b);
                    continue;
                case PLUS:
                    // Adding 0, or below multiplying by 1, leaves the value, so both the push and
                    // the operation go.
                    if (k == 0) {
                        truncate(a);
                        return;
                    }
                    break;
                case MULT:
                    if (k == 1) {
                        truncate(a);
                        return;
                    }
                    break;
                case ARRAY: {
                    // An index out of range is left to fail at run time.
                    if (k >= 0 && k < code[b + 1]) {
                        // The position is read before truncate shrinks positions; re-emitting lets
                        // later rules fold further, so PUSH 10, PUSH 2, ARRAY 5 4 becomes PUSH 10,
                        // PUSH 8, PLUS and then PUSH 18.
                        const position_t p = positions[a];
                        const int32_t offset = bytecode::mult(k, code[b + 2]);
                        truncate(a);
                        emit(p, PUSH, offset);
                        emit(p, PLUS);
                    }
                    return;
                }
                case COPY: {
                    // PUSH k, COPY becomes two PUSH k; the second goes through emit, so later
                    // instructions can fold with both pushes.
                    const position_t p = positions[a];
                    truncate(b);
                    emit(p, PUSH, k);
                    return;
                }
                default:
                    break;
                }
            } else if (opA == LOAD && opB == STORE) {
                // From … 5 7, LOAD then STORE sets var[5] = var[7] and leaves … 5, exactly as
                // ASSIGNN 1 does.
                const position_t p = positions[a];
                truncate(a);
                emit(p, ASSIGNN, 1);
                return;
            } else if (opA == LOADN && opB == STOREN && code[a + 1] == code[b + 1]) {
                // LOADN n, STOREN n copies n words from var[j] to var[i], as ASSIGNN n does; the
                // opcode is rewritten and its operand kept.
                code[a] = ASSIGNN;
                truncate(b);
                return;
            }
        }
        if (w >= 1) {
            const uint32_t b = window[w - 1];
            const int32_t opB = code[b];
            if (opB == LID) {
                const int32_t n = code[b + 1];
                // The unsigned test also turns away negative indices; a constant's value is read
                // with no state and pushed directly.
                if (uint32_t(n) < variables->size()) {
                    Variable* v = variables->get(uint32_t(n));
                    if (v->isConstant()) {
                        const position_t p = positions[b];
                        const int32_t value = v->evaluate(nullptr);
                        truncate(b);
                        emit(p, PUSH, value);
                    }
                }
            } else if ((opB == LOADN || opB == STOREN) && code[b + 1] == 1) {
                // LOADN 1 and STOREN 1 shrink to the one-word LOAD and STORE, and the loop
                // retries, so LOAD, STOREN 1 ends as ASSIGNN 1.
                code[b] = opB == LOADN ? LOAD : STORE;
                truncate(b + 1);
                continue;
            }
        }
        return;
    }
}
