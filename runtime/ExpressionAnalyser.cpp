/*
 * Computes static facts about model expressions by recursion over the expression tree. getRange
 * bounds the integer values an expression can take: binary operators go through rangeOfOperator
 * and its helper rules, and lvalues go through getDeclaredRange. collectPossibleIndex maps an
 * lvalue to the layout nodes and first slots it may designate, and uses getRange to bound array
 * indices. collectWrites and collectReads turn those targets into variable-table slots.
 * Identifiers are looked up in the layout given to setLayout; until it is set they resolve to null
 * and fall back to their types, and the compiler evaluates constants and range bounds.
 */
#include "runtime/ExpressionAnalyser.h"

#include "runtime/Compiler.h"
#include "runtime/Exceptions.h"
#include "runtime/Symbol.h"
#include "runtime/Variable.h"

#include <algorithm>
#include <iterator>
#include <climits>
#include <string>

using KELM::expression_t;
using KELM::kind_t;
using KELM::range_t;
using KELM::type_t;

namespace {

// The result whenever a bound cannot be held in 32 bits, since wrap-around can then produce any
// int.
const range_t allIntegers(INT_MIN, INT_MAX);

// The faults are raised out of line, so that their texts stay out of the
// frames of the recursive analyses.
[[noreturn]] __attribute__((noinline)) void throwUndefinedType(const type_t& type) {
    throw UndefinedRangeException("ExpressionAnalyser::getRange(type_t): " + type.toString());
}
[[noreturn]] __attribute__((noinline)) void throwUndefinedExpression(const expression_t& e) {
    throw UndefinedRangeException("getRange: " + e.toString());
}
[[noreturn]] __attribute__((noinline)) void throwUndefinedBinary(const expression_t& left,
                                                                 const expression_t& right) {
    throw UndefinedRangeException("rangeOfBinary: " + left.toString() + " " + right.toString());
}
[[noreturn]] __attribute__((noinline)) void throwNotSupported(const expression_t& e) {
    throw Bug(boost::format("Expression not supported (%1%)") % static_cast<int>(e.getKind()));
}
[[noreturn]] __attribute__((noinline)) void throwReferenceNotImplemented() {
    throw Bug(boost::format("Not Implemented: %1%") %
              "void ExpressionAnalyser::collectPossibleIndex(KELM::expression_t, "
              "std::set<boost::tuples::tuple<Symbol*, unsigned int> >&)");
}
[[noreturn]] __attribute__((noinline)) void throwDeclaredRangeBug() {
    throw Bug("Problem in getDeclaredRange(). Please report this.");
}

// [lower, upper] when both fit in 32 bits; otherwise the result may wrap
// around to any value.
range_t fit(int64_t lower, int64_t upper) {
    // Checked in 64 bits, so sums and products of 32-bit bounds cannot overflow before the test;
    // e.g. [INT_MAX-1, INT_MAX] + [0, 2] has upper bound INT_MAX+2 and widens to all integers.
    if (lower < INT_MIN || upper > INT_MAX) return allIntegers;
    return range_t(static_cast<int32_t>(lower), static_cast<int32_t>(upper));
}

// The hull of four candidate bounds, for rules whose extremes lie at the corners of the operand
// ranges, such as products.
range_t hullOf(int64_t a, int64_t b, int64_t c, int64_t d) {
    return fit(std::min({a, b, c, d}), std::max({a, b, c, d}));
}

// Truth tests on ranges, where zero is false: [0, 0] holds only zero, [2, 5] only nonzero values,
// [0, 3] both.
bool holdsZero(const range_t& r) {
    return r.lower <= 0 && 0 <= r.upper;
}
bool holdsNonzero(const range_t& r) {
    return r.lower != 0 || r.upper != 0;
}

// The operators with a rule in rangeOfOperator; relies on the kind enumeration placing PLUS
// through MAX and LT through GT contiguously.
bool hasRule(kind_t op) {
    return (op >= KELM::PLUS && op <= KELM::MAX) || (op >= KELM::LT && op <= KELM::GT);
}

// The operator of a compound assignment.
kind_t operatorOf(kind_t assignment) {
    switch (assignment) {
    case KELM::ASSPLUS: return KELM::PLUS;
    case KELM::ASSMINUS: return KELM::MINUS;
    case KELM::ASSDIV: return KELM::DIV;
    case KELM::ASSMOD: return KELM::MOD;
    case KELM::ASSMULT: return KELM::MULT;
    case KELM::ASSAND: return KELM::BIT_AND;
    case KELM::ASSOR: return KELM::BIT_OR;
    case KELM::ASSXOR: return KELM::BIT_XOR;
    case KELM::ASSLSHIFT: return KELM::BIT_LSHIFT;
    // Any kind other than the nine listed compound assignments, ASSRSHIFT included, maps to
    // BIT_RSHIFT.
    default: return KELM::BIT_RSHIFT;
    }
}

// Bounds a quotient by dividing both dividend bounds by two divisors of extreme effect, with zero
// left out of the divisor range. A range on one side of zero uses its own ends; one straddling
// zero uses -1 and 1, which give the largest magnitudes; one ending at zero uses 1 or -1 at that
// end. E.g. [-10, 20] / [-3, 5] takes -1 and 1, giving [-20, 20]; [8, 12] / [0, 4] takes 1 and 4,
// giving [2, 12].
range_t division(int64_t ll, int64_t lu, int64_t rl, int64_t ru) {
    int64_t d1 = -1;
    int64_t d2 = 1;
    if (rl != 0 && ru != 0 && (rl < 0) == (ru < 0)) {
        d1 = rl;
        d2 = ru;
    } else if (rl == 0 && ru == 0) {
        // The divisor can only be zero; dividing by 1 and -1 keeps this rule from dividing by
        // zero.
        d1 = 1;
        d2 = -1;
    } else if (rl == 0) {
        d1 = 1;
        d2 = ru;
    } else if (ru == 0) {
        d1 = rl;
        d2 = -1;
    }
    return hullOf(ll / d1, ll / d2, lu / d1, lu / d2);
}

range_t modulo(int64_t ll, int64_t lu, int64_t rl, int64_t ru) {
    // Single-value operands with a nonzero divisor give the exact remainder, e.g. [7, 7] % [3, 3]
    // gives [1, 1].
    if (ll == lu && rl == ru && rl != 0) {
        const int64_t r = ll % rl;
        return fit(r, r);
    }
    // Otherwise a remainder is bounded in magnitude by h, the largest divisor bound, and, as C++ %
    // takes the dividend's sign, lies within the dividend's bounds widened to include zero; e.g.
    // [-20, 3] % [4, 7] has h = 7 and gives [-7, 3].
    const int64_t h = std::max(rl < 0 ? -rl : rl, ru < 0 ? -ru : ru);
    const int64_t lower = ll < -h ? -h : std::min<int64_t>(ll, 0);
    const int64_t upper = lu > h ? h : std::max<int64_t>(lu, 0);
    return fit(lower, upper);
}

// Every value between -2^k and 2^k - 1 combines bitwise with another such
// value into one of the same interval; k is the least that holds all four
// bounds. A non-negative operand of & bounds the result from below by 0.
range_t bitwise(kind_t op, int64_t ll, int64_t lu, int64_t rl, int64_t ru) {
    // E.g. [0, 5] & [-3, 9]: the least k holding -3 and 9 is 4, so mask = 15, and as the left
    // operand is non-negative the result is [0, 15].
    const int64_t least = std::min({ll, lu, rl, ru});
    const int64_t greatest = std::max({ll, lu, rl, ru});
    int k = 0;
    while (k < 31 && (least < -(int64_t(1) << k) || greatest > (int64_t(1) << k) - 1)) ++k;
    const int64_t mask = (int64_t(1) << k) - 1;
    // & with one non-negative operand, or | and ^ with both non-negative, cannot set the sign bit.
    const bool nonNegative = op == KELM::BIT_AND ? (ll >= 0 || rl >= 0) : (ll >= 0 && rl >= 0);
    return nonNegative ? fit(0, mask) : fit(-mask - 1, mask);
}

// The machine shifts by the count modulo 32, so a count range outside
// 0..31 may give any count.
range_t shift(kind_t op, int64_t ll, int64_t lu, int64_t rl, int64_t ru) {
    if (rl < 0 || ru > 31) {
        rl = 0;
        ru = 31;
    }
    // A left shift multiplies by 2^count, so the corners give the extremes: [3, 5] << [1, 2] gives
    // hull(6, 12, 10, 20) = [6, 20]; products beyond 32 bits widen through fit.
    if (op == KELM::BIT_LSHIFT) {
        const int64_t low = int64_t(1) << rl;
        const int64_t high = int64_t(1) << ru;
        return hullOf(ll * low, ll * high, lu * low, lu * high);
    }
    // Right shifts of the corners, e.g. [-8, 16] >> [0, 2] gives hull(-8, -2, 16, 4) = [-8, 16].
    return hullOf(ll >> rl, ll >> ru, lu >> rl, lu >> ru);
}

} // namespace

// Starts with no layout, so lvalues resolve to null until setLayout is called.
ExpressionAnalyser::ExpressionAnalyser(Compiler* compiler) : layout(nullptr), compiler(compiler) {}

range_t ExpressionAnalyser::getRange(const type_t& type) {
    // Peels qualifier and container kinds down to their first subtype until a base type is
    // reached; an array thus takes the range of its elements.
    type_t t = type;
    for (;;) {
        switch (t.getKind()) {
        case KELM::CONSTANT:
        case KELM::ARRAY:
        case KELM::LABEL:
        case KELM::REF:
        case KELM::URGENT:
        case KELM::COMMITTED:
        case KELM::META:
            t = t[0];
            continue;
        case KELM::BOOL:
        case KELM::LOCATION:
            return range_t(0, 1);
        case KELM::RANGE: {
            const std::pair<expression_t, expression_t> bounds = t.getRange();
            // The lower bound is evaluated in its own statement so the two compiler evaluations
            // run in a fixed order, which the arguments of a single call would not guarantee.
            const int32_t lower = compiler->evaluate(bounds.first);
            return range_t(lower, compiler->evaluate(bounds.second));
        }
        default:
            throwUndefinedType(type);
        }
    }
}

// Binary operators with a rule go through rangeOfBinary; other kinds are handled case by case, and
// kinds without integer values throw.
range_t ExpressionAnalyser::getRange(const expression_t& e) {
    const kind_t kind = e.getKind();
    if (hasRule(kind)) return rangeOfBinary(e[0], kind, e[1]);
    switch (kind) {
    case KELM::CONSTANT:
        return range_t(e.getValue());
    case KELM::IDENTIFIER:
    case KELM::ARRAY:
    case KELM::DOT:
        return getDeclaredRange(e);
    case KELM::NOT: {
        const range_t r = getRange(e[0]);
        // 0 is possible when the operand may be nonzero, 1 when it may be zero: [0, 3] gives [0,
        // 1], [2, 5] gives [0, 0], [0, 0] gives [1, 1].
        return range_t(holdsNonzero(r) ? 0 : 1, holdsZero(r) ? 1 : 0);
    }
    case KELM::ASSIGNMENT: {
        // The stored value is the assigned value clipped to what the variable can hold.
        const range_t declared = getDeclaredRange(e[0]);
        return declared.intersect(getRange(e[1]));
    }
    case KELM::ASSPLUS:
    case KELM::ASSMINUS:
    case KELM::ASSDIV:
    case KELM::ASSMOD:
    case KELM::ASSMULT:
    case KELM::ASSAND:
    case KELM::ASSOR:
    case KELM::ASSXOR:
    case KELM::ASSLSHIFT:
    case KELM::ASSRSHIFT: {
        const range_t declared = getDeclaredRange(e[0]);
        // The compound operator applied to the target's current range, then clipped to the
        // declared range.
        return declared.intersect(rangeOfBinary(e[0], operatorOf(kind), e[1]));
    }
    case KELM::POSTINCREMENT:
    case KELM::POSTDECREMENT:
        // A post-increment or post-decrement yields the value before the step.
        return getRange(e[0]);
    // The stored value stays inside the declared range, unless the step
    // wraps around at the end of the integers.
    case KELM::PREINCREMENT: {
        const range_t d = getDeclaredRange(e[0]);
        return d.upper == INT_MAX ? allIntegers : range_t(d.lower + 1, d.upper);
    }
    case KELM::PREDECREMENT: {
        const range_t d = getDeclaredRange(e[0]);
        return d.lower == INT_MIN ? allIntegers : range_t(d.lower, d.upper - 1);
    }
    case KELM::UNARY_MINUS: {
        const range_t r = getRange(e[0]);
        // Negated in 64 bits: negating INT_MIN leaves 32 bits and widens the result to all
        // integers.
        return fit(-int64_t(r.upper), -int64_t(r.lower));
    }
    case KELM::INLINEIF: {
        const range_t c = getRange(e[0]);
        // A condition that may be either way joins both branches; otherwise only the branch always
        // taken counts, the else branch when the condition is always zero.
        if (holdsZero(c) && holdsNonzero(c)) {
            const range_t second = getRange(e[1]);
            return second.join(getRange(e[2]));
        }
        return getRange(c.lower == 0 && c.upper == 0 ? e[2] : e[1]);
    }
    case KELM::COMMA:
        return getRange(e[1]);
    case KELM::CALL:
        // A call is bounded by its result type.
        return getRange(e.getType());
    default:
        throwUndefinedExpression(e);
    }
}

range_t ExpressionAnalyser::rangeOfBinary(const expression_t& left, kind_t op,
                                          const expression_t& right) {
    // Both operand ranges are computed before the operator is checked, so a fault in an operand is
    // raised first.
    const range_t l = getRange(left);
    const range_t r = getRange(right);
    if (!hasRule(op)) throwUndefinedBinary(left, right);
    return rangeOfOperator(l, op, r);
}

// Bounds are widened to 64 bits so that sums, differences and products of 32-bit bounds cannot
// overflow before fit checks them.
range_t ExpressionAnalyser::rangeOfOperator(const range_t& left, kind_t op, const range_t& right) {
    const int64_t ll = left.lower;
    const int64_t lu = left.upper;
    const int64_t rl = right.lower;
    const int64_t ru = right.upper;
    switch (op) {
    case KELM::PLUS: return fit(ll + rl, lu + ru);
    case KELM::MINUS: return fit(ll - ru, lu - rl);
    case KELM::MULT: return hullOf(ll * rl, ll * ru, lu * rl, lu * ru);
    case KELM::DIV: return division(ll, lu, rl, ru);
    case KELM::MOD: return modulo(ll, lu, rl, ru);
    case KELM::BIT_AND:
    case KELM::BIT_OR:
    case KELM::BIT_XOR: return bitwise(op, ll, lu, rl, ru);
    case KELM::BIT_LSHIFT:
    case KELM::BIT_RSHIFT: return shift(op, ll, lu, rl, ru);
    case KELM::BOOL_AND:
        // The lower bound is 1 only if the result is true for every pair of values, the upper 1 if
        // it can be true: [1, 4] && [0, 2] gives [0, 1], and [1, 4] || [0, 2] gives [1, 1].
        return range_t(!holdsZero(left) && !holdsZero(right) ? 1 : 0,
                       holdsNonzero(left) && holdsNonzero(right) ? 1 : 0);
    case KELM::BOOL_OR:
        return range_t(!holdsZero(left) || !holdsZero(right) ? 1 : 0,
                       holdsNonzero(left) || holdsNonzero(right) ? 1 : 0);
    // Each end is bounded separately: min([1, 9], [4, 6]) gives [1, 6].
    case KELM::MIN: return range_t(std::min(left.lower, right.lower), std::min(left.upper, right.upper));
    case KELM::MAX: return range_t(std::max(left.lower, right.lower), std::max(left.upper, right.upper));
    // The lower bound is 1 when the relation holds for all values, the upper 1 when it holds for
    // some: [1, 3] < [5, 9] gives [1, 1], [1, 6] < [5, 9] gives [0, 1].
    case KELM::LT: return range_t(lu < rl ? 1 : 0, ll < ru ? 1 : 0);
    case KELM::LEQ: return range_t(lu <= rl ? 1 : 0, ll <= ru ? 1 : 0);
    case KELM::EQ:
        // Equality is certain only when both ranges are the same single value, so their join has
        // size at most one, and it is possible when they overlap.
        return range_t(left.join(right).size() <= 1 ? 1 : 0, left.intersect(right).isEmpty() ? 0 : 1);
    case KELM::NEQ:
        return range_t(left.intersect(right).isEmpty() ? 1 : 0, left.join(right).size() > 1 ? 1 : 0);
    case KELM::GEQ: return range_t(ll >= ru ? 1 : 0, lu >= rl ? 1 : 0);
    case KELM::GT: return range_t(ll > ru ? 1 : 0, lu > rl ? 1 : 0);
    // Also reached when rangeOfOperator is called directly with an operator that has no case
    // above.
    default:
        throw UndefinedRangeException("rangeOfBinary: no rule for operator " +
                                      std::to_string(static_cast<int>(op)));
    }
}

// Unresolved lvalues are bounded by their expression type, parameters by their type or argument,
// constants by the values their elements hold, and other lvalues by their declared type.
range_t ExpressionAnalyser::getDeclaredRange(const expression_t& e) {
    Symbol* n = resolveLvalue(e);
    if (n == nullptr) return getRange(e.getType());
    // Function parameters and iteration variables have no argument at
    // hand and live in static storage: their declared type bounds them.
    if (n->parameter && n->initialiser.empty()) return getRange(n->type);
    // A reference parameter is bounded by the type of the variable it is bound to, a value
    // parameter by the range of its argument expression.
    if (n->parameter) {
        if (n->ref) {
            Symbol* m = resolveLvalue(n->initialiser);
            if (m != nullptr) return getRange(m->type);
        }
        return getRange(n->initialiser);
    }
    // A constant may be indexed at run time, so the values of every element it may designate are
    // joined instead of using its type.
    if (n->type.is(KELM::CONSTANT)) return constantRange(e);
    return getRange(n->type);
}

// Looks up each possible target in the compiler's variable table by its first slot; each must be a
// constant, else a Bug is thrown. The values are joined, e.g. const a = {2, 5, 9} indexed by [0,
// 1] gives [2, 5].
__attribute__((noinline)) range_t ExpressionAnalyser::constantRange(const expression_t& e) {
    Targets targets;
    collectPossibleIndex(e, targets);
    range_t result;
    for (const Target& target : targets) {
        Variable* variable = compiler->getVariable(static_cast<int>(target.second));
        if (variable == nullptr || !variable->isConstant()) throwDeclaredRangeBug();
        result = result.join(range_t(variable->evaluate(nullptr)));
    }
    return result;
}

namespace {

// Follows the first child of each reference node until a non-reference node or null is reached.
Symbol* throughReferences(Symbol* n) {
    while (n != nullptr && n->ref) n = n->firstChild.get();
    return n;
}

} // namespace

// Resolves by structure alone, without evaluating indices: an array access yields the shared
// element node whatever the index, and a field access yields the field's child node.
Symbol* ExpressionAnalyser::resolveLvalue(const expression_t& e) {
    switch (e.getKind()) {
    case KELM::ARRAY: {
        Symbol* n = throughReferences(resolveLvalue(e[0]));
        return n == nullptr ? nullptr : n->firstChild.get();
    }
    case KELM::DOT: {
        // A call result has no layout node, so its fields resolve to null.
        if (e[0].getKind() == KELM::CALL) return nullptr;
        Symbol* n = throughReferences(resolveLvalue(e[0]));
        return n == nullptr ? nullptr : n->getChild(e.getIndex());
    }
    default:
        // Identifiers, and any other kind, are looked up in the layout by symbol.
        return layout == nullptr ? nullptr : layout->resolve(e.getSymbol());
    }
}

// Only a process parameter has its argument at hand; the reference
// parameters of functions are bound per call.
void ExpressionAnalyser::addTargetsOfReference(Symbol* n, Targets& out) {
    // Any other reference raises a Bug naming collectPossibleIndex.
    if (!n->parameter || n->initialiser.empty()) throwReferenceNotImplemented();
    collectPossibleIndex(n->initialiser, out);
}

// Unlike resolveLvalue, this evaluates index ranges, so one lvalue may yield several targets, each
// a layout node with the table index of its first slot.
void ExpressionAnalyser::collectPossibleIndex(const expression_t& e, Targets& out) {
    const kind_t kind = e.getKind();
    switch (kind) {
    case KELM::IDENTIFIER: {
        Symbol* n = layout == nullptr ? nullptr : layout->resolve(e.getSymbol());
        if (n == nullptr) return;
        if (n->ref) {
            addTargetsOfReference(n, out);
        } else {
            out.insert(Target(n, static_cast<uint32_t>(n->getOffset())));
        }
        return;
    }
    case KELM::ARRAY: {
        // Each possible index within the array's declared bounds gives one element target, and
        // indices outside them are dropped; e.g. an array at slot 10 with bounds 0..4 and two-slot
        // elements, indexed by [1, 2], gives targets at slots 12 and 14.
        const range_t index = getRange(e[1]);
        Targets arrays;
        collectPossibleIndex(e[0], arrays);
        for (const Target& array : arrays) {
            Symbol* n = array.first;
            Symbol* element = n->firstChild.get();
            if (element == nullptr) continue;
            const int64_t from = std::max(index.lower, n->lower);
            const int64_t to = std::min(index.upper, n->upper);
            for (int64_t j = from; j <= to; ++j) {
                const int64_t slot = array.second + (j - n->lower) * element->size;
                out.insert(Target(element, static_cast<uint32_t>(slot)));
            }
        }
        return;
    }
    case KELM::DOT: {
        Targets records;
        collectPossibleIndex(e[0], records);
        for (const Target& record : records) {
            Symbol* f = record.first->getChild(e.getIndex());
            if (f == nullptr) continue;
            if (f->ref) {
                addTargetsOfReference(f, out);
            } else {
                // A field's first slot is the record's first slot plus the field offset.
                out.insert(Target(f, static_cast<uint32_t>(record.second + f->offset)));
            }
        }
        return;
    }
    // A conditional may designate either branch.
    case KELM::INLINEIF:
        collectPossibleIndex(e[1], out);
        collectPossibleIndex(e[2], out);
        return;
    case KELM::COMMA:
        collectPossibleIndex(e[1], out);
        return;
    // Pre-increment and pre-decrement designate their operand; the post forms yield values, which
    // designate nothing.
    case KELM::PREINCREMENT:
    case KELM::PREDECREMENT:
        collectPossibleIndex(e[0], out);
        return;
    case KELM::CONSTANT:
    case KELM::NOT:
    case KELM::FORALL:
    case KELM::EXISTS:
    case KELM::POSTINCREMENT:
    case KELM::POSTDECREMENT:
    case KELM::UNARY_MINUS:
    case KELM::LIST:
    case KELM::SYNC:
    case KELM::DEADLOCK:
    case KELM::CALL:
        return;
    default:
        // An assignment designates its left operand.
        if (kind >= KELM::ASSIGNMENT && kind <= KELM::ASSRSHIFT) {
            collectPossibleIndex(e[0], out);
            return;
        }
        // Relies on the kind enumeration: kinds up to RATE, the comparisons and the kinds from EF
        // to LEADSTO designate nothing, and any other kind is not supported.
        if (kind <= KELM::RATE || (kind >= KELM::LT && kind <= KELM::GT) ||
            (kind >= KELM::EF && kind <= KELM::LEADSTO)) {
            return;
        }
        throwNotSupported(e);
    }
}

// Two or more targets, e.g. an array indexed by a range of several values, make the lvalue
// ambiguous and give (null, 0).
ExpressionAnalyser::Target ExpressionAnalyser::getUniqueIndex(const expression_t& e) {
    Targets targets;
    collectPossibleIndex(e, targets);
    return targets.size() == 1 ? *targets.begin() : Target(nullptr, 0);
}

void ExpressionAnalyser::addUniqueSlots(const expression_t& e, Slots& out) {
    const Target target = getUniqueIndex(e);
    // Only an lvalue with a single possible target is certainly written; ambiguous ones add
    // nothing.
    if (target.first == nullptr) return;
    for (int32_t k = 0; k < target.first->size; ++k) out.insert(target.second + static_cast<uint32_t>(k));
}

// A conditional writes a slot on every evaluation only if both branches do, hence the
// intersection; std::set keeps both inputs sorted, as set_intersection requires.
__attribute__((noinline)) void ExpressionAnalyser::addBranchWrites(const expression_t& e, Slots& out) {
    Slots first;
    Slots second;
    collectWrites(e[1], first);
    collectWrites(e[2], second);
    std::set_intersection(first.begin(), first.end(), second.begin(), second.end(),
                          std::inserter(out, out.end()));
}

void ExpressionAnalyser::collectWrites(const expression_t& e, Slots& out) {
    if (e.empty()) return;
    const kind_t kind = e.getKind();
    switch (kind) {
    case KELM::IDENTIFIER:
    case KELM::CONSTANT:
    case KELM::CALL:
        return;
    case KELM::POSTINCREMENT:
    case KELM::PREINCREMENT:
    case KELM::POSTDECREMENT:
    case KELM::PREDECREMENT:
        collectWrites(e[0], out);
        // Writes inside the operand, such as in an index, are collected first, then the slots of
        // the stepped variable itself.
        addUniqueSlots(e[0], out);
        return;
    // Only the first operand of && and || always runs, so writes in the second are not certain;
    // the other kinds here have one operand to search.
    case KELM::BOOL_AND:
    case KELM::BOOL_OR:
    case KELM::RATE:
    case KELM::NOT:
    case KELM::UNARY_MINUS:
    case KELM::DOT:
    case KELM::SYNC:
        collectWrites(e[0], out);
        return;
    case KELM::MIN:
    case KELM::MAX:
    case KELM::ARRAY:
    case KELM::COMMA:
        collectWrites(e[0], out);
        collectWrites(e[1], out);
        return;
    case KELM::FORALL:
    case KELM::EXISTS:
        collectWrites(e[1], out);
        return;
    case KELM::INLINEIF:
        // The condition always runs; the branches count only through addBranchWrites.
        collectWrites(e[0], out);
        addBranchWrites(e, out);
        return;
    default:
        // An assignment writes its target as well as whatever its operands write; in a[i++] = 0
        // the slots of i come from the operand, and those of a[i] count only if the range of i is
        // a single value.
        if (kind >= KELM::ASSIGNMENT && kind <= KELM::ASSRSHIFT) {
            collectWrites(e[0], out);
            collectWrites(e[1], out);
            addUniqueSlots(e[0], out);
            return;
        }
        // By the kind enumeration's order, the remaining arithmetic operators up to BIT_RSHIFT and
        // the comparisons write what their operands write.
        if (kind <= KELM::BIT_RSHIFT || (kind >= KELM::LT && kind <= KELM::GT)) {
            collectWrites(e[0], out);
            collectWrites(e[1], out);
            return;
        }
        throwNotSupported(e);
    }
}

// All slots of all possible targets, since a read through an ambiguous lvalue may touch any of
// them.
__attribute__((noinline)) void ExpressionAnalyser::addValueSlots(const expression_t& e, Slots& out) {
    Targets targets;
    collectPossibleIndex(e, targets);
    expandIndices(targets, out);
}

// A slot is added by the operator that uses an operand's value, through addValueSlots on that
// operand, while the recursion collects the reads inside the operands, such as their indices.
void ExpressionAnalyser::collectReads(const expression_t& e, Slots& out) {
    if (e.empty()) return;
    const kind_t kind = e.getKind();
    switch (kind) {
    case KELM::IDENTIFIER:
    case KELM::CONSTANT:
    case KELM::CALL:
    case KELM::FORALL:
    case KELM::EXISTS:
        return;
    case KELM::RATE:
    case KELM::NOT:
    case KELM::UNARY_MINUS:
    case KELM::POSTINCREMENT:
    case KELM::PREINCREMENT:
    case KELM::POSTDECREMENT:
    case KELM::PREDECREMENT:
        collectReads(e[0], out);
        addValueSlots(e[0], out);
        return;
    case KELM::ARRAY:
        collectReads(e[0], out);
        collectReads(e[1], out);
        // An array access reads its index variables; the element itself is added by the operator
        // that uses the access.
        addValueSlots(e[1], out);
        return;
    case KELM::DOT:
    case KELM::SYNC:
        collectReads(e[0], out);
        return;
    case KELM::INLINEIF:
        collectReads(e[0], out);
        collectReads(e[1], out);
        collectReads(e[2], out);
        // A conditional reads its condition's value; the branches add only the reads inside them.
        addValueSlots(e[0], out);
        return;
    case KELM::COMMA:
        collectReads(e[0], out);
        collectReads(e[1], out);
        return;
    default:
        // Binary operators up to MAX and the comparisons read the values of both operands.
        if (kind <= KELM::MAX || (kind >= KELM::LT && kind <= KELM::GT)) {
            collectReads(e[0], out);
            collectReads(e[1], out);
            addValueSlots(e[0], out);
            addValueSlots(e[1], out);
            return;
        }
        // An assignment reads the value on its right, plus the reads inside its left operand, such
        // as indices.
        if (kind >= KELM::ASSIGNMENT && kind <= KELM::ASSRSHIFT) {
            collectReads(e[0], out);
            collectReads(e[1], out);
            addValueSlots(e[1], out);
            return;
        }
        throwNotSupported(e);
    }
}

// Each target contributes size consecutive slots from its first, e.g. a two-slot target at 12
// gives 12 and 13.
void ExpressionAnalyser::expandIndices(const Targets& targets, Slots& out) {
    for (const Target& target : targets) {
        for (int32_t k = 0; k < target.first->size; ++k) out.insert(target.second + static_cast<uint32_t>(k));
    }
}
