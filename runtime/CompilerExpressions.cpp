// Code generation for expressions: one translation per expression kind.
// Every generator answers the layout node of the variable whose address its
// code leaves on the stack, or null when the code leaves a value.

#include "runtime/Compiler.h"

#include "runtime/CompilerErrors.h"
#include "runtime/Program.h"
#include "runtime/Symbol.h"
#include "runtime/Variable.h"
#include "runtime/VariableTable.h"

#include <climits>

using KELM::expression_t;
using KELM::position_t;
using KELM::type_t;
namespace M = compilerMessages;

namespace {

// Negation with wrap-around: -(-2147483648) is -2147483648, which the
// machine's wrapping plus turns into the right offset.
int negated(int v) {
    // Subtracting in unsigned arithmetic keeps INT_MIN from overflowing as a signed negation
    // would; e.g. v = 3 gives 2^32 - 3, which converts back to -3.
    return static_cast<int>(0u - static_cast<unsigned>(v));
}

// A guard-typed expression that is not integral is a constraint over clocks, which compileCode
// sends to compileClockComparison before any integer comparison case.
bool isClockComparison(const expression_t& e) {
    type_t type = e.getType();
    return type.isGuard() && !type.isIntegral();
}

// Restores the span flag when a clock comparison's code is done, also when
// it throws.
class SpanScope {
public:
    // Sets the flag for the scope's lifetime; a nested scope, as in emitClockConstraint called
    // from compileClockComparison, restores the outer value, which is still true.
    explicit SpanScope(bool& flag) : flag(flag), saved(flag) { flag = true; }
    ~SpanScope() { flag = saved; }
    SpanScope(const SpanScope&) = delete;
    SpanScope& operator=(const SpanScope&) = delete;

private:
    bool& flag;
    bool saved;
};

// Each compound assignment kind maps to the opcode of its plain operator, e.g. ASSMULT to MULT;
// every kind not listed yields BRSH, so callers pass only the kinds named here.
Program::Opcode binaryOperation(KELM::kind_t kind) {
    switch (kind) {
    case KELM::PLUS: return Program::PLUS;
    case KELM::MULT: return Program::MULT;
    case KELM::DIV: return Program::DIV;
    case KELM::MOD: return Program::MOD;
    case KELM::BIT_AND: return Program::BAND;
    case KELM::BIT_OR: return Program::BOR;
    case KELM::BIT_XOR: return Program::BXOR;
    case KELM::BIT_LSHIFT: return Program::BLSH;
    case KELM::BIT_RSHIFT: return Program::BRSH;
    case KELM::MIN: return Program::MIN;
    case KELM::MAX: return Program::MAX;
    case KELM::LT: return Program::LT;
    case KELM::LEQ: return Program::LE;
    case KELM::ASSDIV: return Program::DIV;
    case KELM::ASSMOD: return Program::MOD;
    case KELM::ASSMULT: return Program::MULT;
    case KELM::ASSAND: return Program::BAND;
    case KELM::ASSOR: return Program::BOR;
    case KELM::ASSXOR: return Program::BXOR;
    case KELM::ASSLSHIFT: return Program::BLSH;
    default: return Program::BRSH; // ASSRSHIFT
    }
}

// Number of elements of an index range, 0 when the upper bound is below
// the lower one; wide enough for every pair of 32-bit bounds.
long long elementCount(int lower, int upper) {
    // Widening before subtracting lets [INT_MIN, INT_MAX] give 2^32 instead of overflowing; [3, 5]
    // gives 3 and [5, 3] gives 0.
    return upper < lower ? 0 : static_cast<long long>(upper) - lower + 1;
}

} // namespace

// Used where an address must be on the stack, such as assignment targets and record or array
// bases; code that leaves a plain value is a Bug here.
Symbol* Compiler::compileLValue(const expression_t& e) {
    Symbol* node = compileCode(e);
    if (node == nullptr) {
        throwBug(M::notAReference);
    }
    return node;
}

// A generator that left an address is followed by LOADN with the node's size, so the stack then
// holds the stored value rather than where it lives.
void Compiler::compileRValue(const expression_t& e) {
    Symbol* node = compileCode(e);
    if (node != nullptr) {
        program->emit(spanOf(e), Program::LOADN, node->size);
    }
}

// Short-circuit operators and quantifiers are dispatched first, then clock comparisons, so an LT
// or EQ over clocks never reaches the integer cases below.
Symbol* Compiler::compileCode(const expression_t& e) {
    const KELM::kind_t kind = e.getKind();
    switch (kind) {
    case KELM::BOOL_AND:
    case KELM::BOOL_OR:
        return compileShortCircuit(e);
    case KELM::FORALL:
    case KELM::EXISTS:
        return compileQuantifier(e);
    default:
        break;
    }
    if (isClockComparison(e)) {
        return compileClockComparison(e);
    }
    switch (kind) {
    case KELM::PLUS:
    case KELM::MULT:
    case KELM::DIV:
    case KELM::MOD:
    case KELM::BIT_AND:
    case KELM::BIT_OR:
    case KELM::BIT_XOR:
    case KELM::BIT_LSHIFT:
    case KELM::BIT_RSHIFT:
    case KELM::MIN:
    case KELM::MAX:
    case KELM::LT:
    case KELM::LEQ:
        // Left operand, then right, then the operator; LT and LEQ are the only comparisons with
        // opcodes of their own.
        compileRValue(e[0]);
        compileRValue(e[1]);
        program->emit(spanOf(e), binaryOperation(kind));
        return nullptr;
    // There is no subtraction opcode, so a - b is a + (-b); e.g. 7 - 3 pushes 7 and 3, UMINUS
    // makes -3, and PLUS gives 4.
    case KELM::MINUS:
        compileRValue(e[0]);
        compileRValue(e[1]);
        program->emit(spanOf(e), Program::UMINUS);
        program->emit(spanOf(e), Program::PLUS);
        return nullptr;
    // a >= b is not (a < b) and a > b is not (a <= b); e.g. 5 >= 3: LT gives 0 and NOT gives 1.
    case KELM::GEQ:
    case KELM::GT:
        compileRValue(e[0]);
        compileRValue(e[1]);
        program->emit(spanOf(e), kind == KELM::GEQ ? Program::LT : Program::LE);
        program->emit(spanOf(e), Program::NOT);
        return nullptr;
    case KELM::EQ:
    case KELM::NEQ:
        // Integers and scalars compare by value; records and arrays compare by address, COMPAREN
        // checking left->size words of the two storages.
        if (e[0].getType().isIntegral() || e[0].getType().is(KELM::SCALAR)) {
            compileRValue(e[0]);
            compileRValue(e[1]);
            program->emit(spanOf(e), Program::EQ);
        } else {
            Symbol* left = compileLValue(e[0]);
            compileLValue(e[1]);
            program->emit(spanOf(e), Program::COMPAREN, left->size);
        }
        // NEQ is the negated EQ for both forms.
        if (kind == KELM::NEQ) {
            program->emit(spanOf(e), Program::NOT);
        }
        return nullptr;
    case KELM::NOT:
        compileRValue(e[0]);
        program->emit(spanOf(e), Program::NOT);
        return nullptr;
    case KELM::UNARY_MINUS:
        compileRValue(e[0]);
        program->emit(spanOf(e), Program::UMINUS);
        return nullptr;
    case KELM::CONSTANT:
        program->emit(spanOf(e), Program::PUSH, e.getValue());
        return nullptr;
    case KELM::IDENTIFIER:
        return compileIdentifier(e);
    case KELM::DOT:
        return compileDot(e);
    case KELM::ARRAY:
        return compileArray(e);
    case KELM::ASSIGNMENT:
        return compileAssignmentExpression(e);
    // a += b adds b to the stored value through INCREMENT and a -= b adds -b; the node is returned
    // so the result can serve as a target again.
    case KELM::ASSPLUS:
    case KELM::ASSMINUS: {
        Symbol* node = compileLValue(e[0]);
        compileRValue(e[1]);
        if (kind == KELM::ASSMINUS) {
            program->emit(spanOf(e), Program::UMINUS);
        }
        program->emit(spanOf(e), Program::INCREMENT);
        return node;
    }
    case KELM::ASSDIV:
    case KELM::ASSMOD:
    case KELM::ASSMULT:
    case KELM::ASSAND:
    case KELM::ASSOR:
    case KELM::ASSXOR:
    case KELM::ASSLSHIFT:
    case KELM::ASSRSHIFT:
        return compileCompoundAssignment(e);
    case KELM::PREINCREMENT:
    case KELM::PREDECREMENT:
    case KELM::POSTINCREMENT:
    case KELM::POSTDECREMENT:
        return compileIncrement(e);
    case KELM::LIST:
        return compileList(e);
    case KELM::INLINEIF:
        return compileConditional(e);
    // POP drops the one word the left side left, its value or its address; the comma's result is
    // the right side's, with its node if it has one.
    case KELM::COMMA: {
        compileCode(e[0]);
        program->emit(spanOf(e), Program::POP);
        return compileCode(e[1]);
    }
    // Sync kind 0 negates the channel's value, so the two sync kinds of one channel leave opposite
    // signs.
    case KELM::SYNC:
        compileRValue(e[0]);
        if (e.getSync() == 0) {
            program->emit(spanOf(e), Program::UMINUS);
        }
        return nullptr;
    case KELM::CALL:
        return compileCall(e);
    // Any kind not handled above is a Bug rather than a CompileError.
    default:
        throwBug(M::cannotBuild);
    }
}

// a && b: R(a) copy jmpz E; R(b) and; E:
// a || b: R(a) not copy jmpz E; R(b) not and; E: not
Symbol* Compiler::compileShortCircuit(const expression_t& e) {
    // COPY keeps the tested value: when JMPZ skips b, that copy is the result left at E. The OR
    // form follows De Morgan, a || b being not(not a && not b); e.g. a = 0, b = 1 gives not a = 1
    // and not b = 0, AND gives 0, and the final NOT yields 1.
    const bool isOr = e.getKind() == KELM::BOOL_OR;
    compileRValue(e[0]);
    if (isOr) {
        program->emit(spanOf(e), Program::NOT);
    }
    program->emit(spanOf(e), Program::COPY);
    const unsigned jump = here();
    // The 0 is a placeholder operand, patched at jump + 1 to the label after AND once b's code has
    // been emitted.
    program->emit(spanOf(e), Program::JMPZ, 0);
    compileRValue(e[1]);
    if (isOr) {
        program->emit(spanOf(e), Program::NOT);
    }
    program->emit(spanOf(e), Program::AND);
    program->patch(jump + 1, program->label());
    if (isOr) {
        program->emit(spanOf(e), Program::NOT);
    }
    return nullptr;
}

// Unrolled over the bound variable's range: each instance but the last
// leaves through a jmpz to the common "false" (forall) or "true" (exists)
// constant; the last instance's value is the answer when none left early.
Symbol* Compiler::compileQuantifier(const expression_t& e) {
    const bool forall = e.getKind() == KELM::FORALL;
    const KELM::symbol_t variable = e[0].getSymbol();
    const std::pair<int, int> bounds = evaluateBounds(variable.getType());
    const int lower = bounds.first, upper = bounds.second;
    // An empty range makes forall true and exists false without evaluating the body at all.
    if (upper < lower) {
        program->emit(spanOf(e), Program::PUSH, forall ? 1 : 0);
        return nullptr;
    }
    // Jumps are recorded past base so that a quantifier nested in the body keeps and patches only
    // its own entries.
    const std::size_t base = pendingJumps.size();
    // k is long long so that upper = INT_MAX cannot overflow the loop; e.g. a range [0, 2] emits
    // instances for 0 and 1 with a jmpz each, and the one for 2 below without one.
    for (long long k = lower; k < upper; ++k) {
        compileRValue(substituteConstant(e[1], variable, static_cast<int>(k)));
        // For exists the instance's value is negated so that JMPZ leaves early on a true instance.
        if (!forall) {
            program->emit(spanOf(e), Program::NOT);
        }
        pendingJumps.push_back(here());
        program->emit(spanOf(e), Program::JMPZ, 0);
    }
    // The last instance is not negated even for exists: its own value is the answer.
    compileRValue(substituteConstant(e[1], variable, upper));
    const unsigned end = here();
    // This JMP skips the early-exit constant; its operand is patched to the word past the PUSH
    // below.
    program->emit(spanOf(e), Program::JMP, 0);
    const unsigned target = program->label();
    // Every early jmpz lands on the PUSH of 0 for forall or of 1 for exists.
    for (std::size_t i = base; i < pendingJumps.size(); ++i) {
        program->patch(pendingJumps[i] + 1, target);
    }
    pendingJumps.resize(base);
    program->emit(spanOf(e), Program::PUSH, forall ? 0 : 1);
    program->patch(end + 1, program->label());
    return nullptr;
}

// A comparison of clocks becomes zone tests on positive - negative against
// the bound; its code carries no span.
Symbol* Compiler::compileClockComparison(const expression_t& e) {
    const KELM::kind_t kind = e.getKind();
    switch (kind) {
    case KELM::LT:
    case KELM::LEQ:
    case KELM::EQ:
    case KELM::GEQ:
    case KELM::GT:
        break;
    default:
        throwBug(M::cannotNormalise, e);
    }
    // Everything emitted for the constraint, its operands included, carries no span while the
    // scope lasts.
    SpanScope scope(withoutSpan);
    ClockTerms terms;
    // Terms of the left side count as positive and those of the right side as negative, so every
    // comparison becomes positive - negative against the bound; e.g. x <= y + 3 gives positive x,
    // negative y and bound 3.
    splitTerms(terms, e[0], true);
    splitTerms(terms, e[1], false);
    switch (kind) {
    case KELM::LT:
    case KELM::LEQ:
        // a < b and a <= b test positive - negative against the bound directly, strict only for
        // LT.
        emitClockConstraint(terms.positive, terms.negative, false, terms.bound, kind == KELM::LT);
        break;
    case KELM::EQ:
        // Equality is two non-strict constraints, i - j <= b and j - i <= -b, joined by AND.
        emitClockConstraint(terms.positive, terms.negative, false, terms.bound, false);
        emitClockConstraint(terms.negative, terms.positive, true, terms.bound, false);
        program->emit(position_t(), Program::AND);
        break;
    default: // GEQ, GT
        // x - y >= b becomes y - x <= -b: the clocks swap and the bound is negated.
        emitClockConstraint(terms.negative, terms.positive, true, terms.bound, kind == KELM::GT);
        break;
    }
    return nullptr;
}

// Integer terms move to the bound with their sign flipped: on the positive side they are
// subtracted, on the negative side added; e.g. 2 + x < 5 gives bound -2, then -2 + 5 = 3, so x <
// 3. A MINUS moves its right operand to the other side.
void Compiler::splitTerms(ClockTerms& terms, const expression_t& e, bool positive) {
    if (e.getType().is(KELM::INT)) {
        // Built once and reused as the type of every bound expression made here.
        static const type_t intType = type_t::createPrimitive(KELM::INT);
        if (positive) {
            terms.bound = terms.bound.empty()
                              ? expression_t::createUnary(KELM::UNARY_MINUS, e, position_t(), intType)
                              : expression_t::createBinary(KELM::MINUS, terms.bound, e,
                                                           position_t(), intType);
        } else {
            terms.bound = terms.bound.empty()
                              ? e
                              : expression_t::createBinary(KELM::PLUS, terms.bound, e,
                                                           position_t(), intType);
        }
    } else if (e.getKind() == KELM::PLUS) {
        splitTerms(terms, e[0], positive);
        splitTerms(terms, e[1], positive);
    } else if (e.getKind() == KELM::MINUS) {
        splitTerms(terms, e[0], positive);
        splitTerms(terms, e[1], !positive);
    } else if (positive) {
        terms.positive = e;
    } else {
        terms.negative = e;
    }
}

// Pushes i, j and the bound, each absent piece as 0, then CEXPR with 1 for a strict bound; e.g. x
// < 5 pushes x, 0 and 5, then CEXPR 1.
void Compiler::emitClockConstraint(const expression_t& i, const expression_t& j, bool negate,
                                   const expression_t& bound, bool strict) {
    SpanScope scope(withoutSpan);
    const position_t none;
    if (i.empty()) {
        program->emit(none, Program::PUSH, 0);
    } else {
        compileRValue(i);
    }
    if (j.empty()) {
        program->emit(none, Program::PUSH, 0);
    } else {
        compileRValue(j);
    }
    if (bound.empty()) {
        program->emit(none, Program::PUSH, 0);
    } else {
        compileRValue(bound);
        // negate applies only to the bound, for the swapped GEQ and GT constraints and the second
        // half of EQ.
        if (negate) {
            program->emit(none, Program::UMINUS);
        }
    }
    program->emit(none, Program::CEXPR, strict ? 1 : 0);
}

Symbol* Compiler::compileIdentifier(const expression_t& e) {
    // Resolves through the current layout and pushes the node's offset, which is its index in the
    // variable table.
    Symbol* node = layout->resolve(e.getSymbol());
    if (node == nullptr) {
        throwBug(M::noStorage, e);
    }
    program->emit(spanOf(e), Program::PUSH, node->getOffset());
    // A reference holds the index of its referent: LOAD replaces the reference's address with that
    // index, and the referent's layout is the reference node's first child.
    if (node->ref) {
        program->emit(spanOf(e), Program::LOAD);
        return node->firstChild;
    }
    return node;
}

Symbol* Compiler::compileDot(const expression_t& e) {
    Symbol* record = compileLValue(e[0]);
    Symbol* field = record->getChild(e.getIndex());
    if (field == nullptr) {
        throwBug(M::noStorage, e);
    }
    // The record's address plus the field's offset gives the field's address; a reference field is
    // then followed as an identifier would be.
    program->emit(spanOf(e), Program::PUSH, field->offset);
    program->emit(spanOf(e), Program::PLUS);
    if (field->ref) {
        program->emit(spanOf(e), Program::LOAD);
        return field->firstChild;
    }
    return field;
}

Symbol* Compiler::compileArray(const expression_t& e) {
    Symbol* array = compileLValue(e[0]);
    compileRValue(e[1]);
    // The index is shifted by -lower so that it counts from 0; e.g. a[4] with bounds 3..5 becomes
    // 4 + (-3) = 1.
    program->emit(spanOf(e), Program::PUSH, negated(array->lower));
    program->emit(spanOf(e), Program::PLUS);
    // ARRAY takes the element count, clamped to INT_MAX to fit an operand, and the element's size.
    const long long count = elementCount(array->lower, array->upper);
    Symbol* element = array->firstChild;
    program->emit(spanOf(e), Program::ARRAY, count > INT_MAX ? INT_MAX : static_cast<int>(count),
                  element->size);
    return element;
}

Symbol* Compiler::compileAssignmentExpression(const expression_t& e) {
    Symbol* node = compileLValue(e[0]);
    const type_t type = e[0].getType();
    if (type.is(KELM::INT) || type.is(KELM::SCALAR) || type.is(KELM::CLOCK)) {
        compileRValue(e[1]);
        program->emit(spanOf(e), Program::STORE);
    } else if (type.is(KELM::BOOL)) {
        compileRValue(e[1]);
        // When the assignment itself is typed bool, NOT NOT folds the stored value to 0 or 1; e.g.
        // 7 gives 0, then 1.
        if (e.getType().is(KELM::BOOL)) {
            program->emit(spanOf(e), Program::NOT);
            program->emit(spanOf(e), Program::NOT);
        }
        program->emit(spanOf(e), Program::STORE);
    } else if (type.is(KELM::STRUCT) || type.is(KELM::ARRAY)) {
        // ASSIGNN copies from storage when the right side left an address; STOREN stores the
        // values it left on the stack, as a list does; both work over node->size words.
        const bool variable = compileCode(e[1]) != nullptr;
        program->emit(spanOf(e), variable ? Program::ASSIGNN : Program::STOREN, node->size);
    } else {
        // Types not listed here are a Bug.
        throwBug(M::notSupported);
    }
    return node;
}

// a op= b: L(a) copy load R(b) op [not not for a bool a] store
Symbol* Compiler::compileCompoundAssignment(const expression_t& e) {
    // COPY keeps the target's address for STORE while LOAD reads its current value as the left
    // operand; the returned node lets the result be a target again.
    Symbol* node = compileLValue(e[0]);
    program->emit(spanOf(e), Program::COPY);
    program->emit(spanOf(e), Program::LOAD);
    compileRValue(e[1]);
    program->emit(spanOf(e), binaryOperation(e.getKind()));
    // A bool target is folded to 0 or 1 after the operation, e.g. for b |= 4.
    if (e[0].getType().is(KELM::BOOL)) {
        program->emit(spanOf(e), Program::NOT);
        program->emit(spanOf(e), Program::NOT);
    }
    program->emit(spanOf(e), Program::STORE);
    return node;
}

// ++a: L(a) copy load push 1 plus store (the node of a)
// a++: L(a) copy load swap copy load push 1 plus store pop (the old value)
Symbol* Compiler::compileIncrement(const expression_t& e) {
    const KELM::kind_t kind = e.getKind();
    const bool post = kind == KELM::POSTINCREMENT || kind == KELM::POSTDECREMENT;
    const bool up = kind == KELM::POSTINCREMENT || kind == KELM::PREINCREMENT;
    const position_t span = spanOf(e);
    Symbol* node = compileLValue(e[0]);
    program->emit(span, Program::COPY);
    program->emit(span, Program::LOAD);
    // For a++, SWAP puts the old value under the address and a second load gives the value to
    // change; e.g. with a = 4 it stores 5 and, after the final POP, leaves 4.
    if (post) {
        program->emit(span, Program::SWAP);
        program->emit(span, Program::COPY);
        program->emit(span, Program::LOAD);
    }
    program->emit(span, Program::PUSH, up ? 1 : -1);
    program->emit(span, Program::PLUS);
    program->emit(span, Program::STORE);
    // The post forms leave a value and so return no node; the pre forms leave the address and
    // return the target's node.
    if (post) {
        program->emit(span, Program::POP);
        return nullptr;
    }
    return node;
}

Symbol* Compiler::compileList(const expression_t& e) {
    // An array-typed list must have exactly the declared number of elements; e.g. bounds 0..2 need
    // 3. The elements are pushed in order as values, so the list leaves no node.
    if (e.getType().is(KELM::ARRAY)) {
        const std::pair<int, int> bounds = evaluateBounds(e.getType().getArraySize());
        if (elementCount(bounds.first, bounds.second) != static_cast<long long>(e.getSize())) {
            throwCompileError(M::wrongElementCount, e.getPosition());
        }
    }
    for (uint32_t i = 0; i < e.getSize(); ++i) {
        compileRValue(e[i]);
    }
    return nullptr;
}

// c ? t : e: R(c) jmpz F; C(t); three reserved words; F: C(e) [load]; E:
// The reserved words become "load jmp E" when only t gave a node, else
// "jmp E nop".
Symbol* Compiler::compileConditional(const expression_t& e) {
    compileRValue(e[0]);
    const unsigned jump = here();
    program->emit(spanOf(e), Program::JMPZ, 0);
    Symbol* then = compileCode(e[1]);
    // Three words are reserved before the else branch, since which ending the then branch needs is
    // known only once the else branch has been compiled.
    const unsigned reserved = program->emitNops(spanOf(e), 3);
    // A false condition's JMPZ lands past the reserved words, at the start of the else branch.
    program->patch(jump + 1, program->label());
    Symbol* otherwise = compileCode(e[2]);
    // When only the else branch left an address, LOAD turns it into a value to match the then
    // branch.
    if (then == nullptr && otherwise != nullptr) {
        program->emit(spanOf(e), Program::LOAD);
    }
    const unsigned end = program->label();
    // When only the then branch left an address, its LOAD goes into the reserved words ahead of
    // the jump to the end; otherwise the jump takes two words and the third stays a NOP.
    if (then != nullptr && otherwise == nullptr) {
        program->patch(reserved, static_cast<int>(Program::LOAD));
        program->patch(reserved + 1, static_cast<int>(Program::JMP));
        program->patch(reserved + 2, static_cast<int>(end));
    } else {
        program->patch(reserved, static_cast<int>(Program::JMP));
        program->patch(reserved + 1, static_cast<int>(end));
    }
    // A node is answered only when both branches left addresses, the then node standing for both.
    return then != nullptr && otherwise != nullptr ? then : nullptr;
}

// f(x1, ..., xn): every argument is computed before any parameter is
// written, since a call of f inside an argument would overwrite them; the
// call site's result variable is set again in word A + 1 after each one.
Symbol* Compiler::compileCall(const expression_t& e) {
    const position_t span = spanOf(e);
    const expression_t& function = e[0];
    // The function's storage node has the result as its first child and the parameters as the
    // result's following siblings.
    Symbol* storage = compileLValue(function);
    Symbol* result = storage->firstChild;
    const bool hasResult = !result->type.is(KELM::VOID);
    int resultAddress = 0;
    if (hasResult) {
        // Each call site adds its own result variable at the end of the table and writes its index
        // into the word after the function's address; COPY keeps one copy of the function's
        // address beneath that store.
        resultAddress = static_cast<int>(variables->size());
        addVariable("return ", result);
        program->emit(span, Program::COPY);
        program->emit(span, Program::PUSH, 1);
        program->emit(span, Program::PLUS);
        program->emit(span, Program::PUSH, resultAddress);
        program->emit(span, Program::STORE);
        program->emit(span, Program::POP);
    }
    // Argument entries above base belong to this call, so calls nested inside arguments keep their
    // own.
    const std::size_t base = arguments.size();
    Symbol* parameter = result->nextSibling;
    for (uint32_t k = 1; k < e.getSize(); ++k) {
        // More arguments than parameters is a Bug.
        if (parameter == nullptr) {
            throwBug(M::cannotBuild);
        }
        compileArgument(e, k, parameter, hasResult, resultAddress);
        parameter = parameter->nextSibling;
    }
    // Arguments are written last first, matching the stack, where the last argument's parameter
    // address and value are on top.
    for (std::size_t k = arguments.size(); k > base; --k) {
        Symbol* target = arguments[k - 1].first;
        const bool variable = arguments[k - 1].second;
        // A reference parameter given an address receives the referent's index directly.
        if (target->ref && variable) {
            program->emit(span, Program::STORE);
        } else if (target->ref) {
            // A reference parameter given a value gets a fresh static temporary holding that
            // value, and the temporary's index is stored into the parameter.
            Variable* temporary = variables->addStatic("", INT_MIN, INT_MAX);
            program->emit(span, Program::PUSH, static_cast<int>(temporary->index));
            program->emit(span, Program::SWAP);
            program->emit(span, Program::STORE);
            program->emit(span, Program::STORE);
        } else if (variable) {
            program->emit(span, Program::ASSIGNN, target->size);
        } else {
            program->emit(span, Program::STORE);
        }
        program->emit(span, Program::POP);
    }
    arguments.resize(base);
    program->emit(span, Program::CALL);
    // A void call still leaves one word, 0, so callers such as the comma have a word to drop.
    if (!hasResult) {
        program->emit(span, Program::PUSH, 0);
        return nullptr;
    }
    // The result variable's address is left so that the caller can load it through the result
    // node.
    program->emit(span, Program::PUSH, resultAddress);
    return result;
}

// Leaves the parameter's address and the argument's value or address.
void Compiler::compileArgument(const expression_t& call, uint32_t k, Symbol* parameter,
                               bool hasResult, int result) {
    const position_t span = spanOf(call);
    const expression_t& function = call[0];
    const expression_t& argument = call[k];
    // The function's address is computed again for each argument, and adding the parameter's
    // offset gives the parameter's address.
    compileLValue(function);
    program->emit(span, Program::PUSH, parameter->offset);
    program->emit(span, Program::PLUS);
    const bool variable = compileCode(argument) != nullptr;
    if (hasResult) {
        compileLValue(function);
        program->emit(span, Program::PUSH, 1);
        program->emit(span, Program::PLUS);
        program->emit(span, Program::PUSH, result);
        program->emit(span, Program::STORE);
        program->emit(span, Program::POP);
    }
    // A bool parameter given a non-bool value is folded to 0 or 1; e.g. 7 becomes 1.
    if (!variable && parameter->type.is(KELM::BOOL) && !argument.getType().is(KELM::BOOL)) {
        program->emit(span, Program::NOT);
        program->emit(span, Program::NOT);
    }
    // compileCall consumes these entries, using the flag for whether the argument left an address.
    arguments.emplace_back(parameter, variable);
}
