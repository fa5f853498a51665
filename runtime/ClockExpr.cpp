/*
 * Builds and evaluates clock-constraint conjunctions against a zone. When every clock number and
 * bound is a constant, fixConstants encodes the raw constraints once at construction or append,
 * and evaluation passes them straight to the state; otherwise each evaluation computes clocks and
 * bounds from the state and encodes them in a buffer. Negation turns the conjunction into a
 * disjunction of single negated constraints.
 */
#include "runtime/ClockExpr.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <typeinfo>

#include "base/SmallBuffer.h"
#include "dbm/constraints.h"
#include "runtime/ClockTable.h"
#include "runtime/Exceptions.h"
#include "runtime/ExpressionVisitor.h"
#include "runtime/OrExpr.h"
#include "runtime/PublicState.h"
#include "runtime/TrivialExpression.h"
#include "runtime/Variable.h"

namespace {

// Negates through unsigned arithmetic, so there is no signed overflow: INT_MIN maps to itself.
int32_t negateWrapping(int32_t v) { return int32_t(0u - uint32_t(v)); }

/// The largest bound magnitude the compiler lets through: its raw form
/// (doubled, plus the strictness bit) stays finite.
constexpr int32_t maxBound = 1073741822;

const char* const clockOutsideTable = "Clock constraint on a clock outside the clock table";

// An operand whose value needs no state and never changes.
bool isFixed(const Ref<Expression>& operand) {
    if (operand.get() == nullptr) return false;
    const Expression& e = *operand;
    const std::type_info& kind = typeid(e);
    return kind == typeid(Constant) || kind == typeid(ConstantVariable) || kind == typeid(ClockVariable);
}

dbm::constraint_t rawConstraint(int32_t i, int32_t j, int32_t b, bool strict) {
    assert(b >= -maxBound && b <= maxBound);
    // Raw form is the doubled bound with the low bit set for non-strict: bound 3 gives 7 for <=
    // and 6 for <.
    return dbm::constraint_t{uint32_t(i), uint32_t(j), dbm::raw_t((uint32_t(b) << 1) | (strict ? 0u : 1u))};
}

} // namespace

ClockConstraint ClockConstraint::negated() const {
    Ref<Expression> minusOne(new Constant(-1));
    // The range [low, high] becomes [-high, -low], e.g. [2, 5] becomes [-5, -2].
    return ClockConstraint{clockJ,  clockI,  Ref<Expression>(new Product(minusOne, bound)),
                           !strict, clocksJ, clocksI,
                           negateWrapping(boundHigh), negateWrapping(boundLow)};
}

ClockExpr::ClockExpr(std::vector<ClockConstraint> constraints)
    : Expression(false, true), constraints(std::move(constraints)) {
    assert(!this->constraints.empty());
    fixConstants();
}

void ClockExpr::fixConstants() {
    fixed.clear();
    fixedClocks = 0;
    for (const ClockConstraint& c : constraints) {
        if (!isFixed(c.clockI) || !isFixed(c.clockJ) || !isFixed(c.bound)) {
            // One non-constant constraint makes the whole conjunction use the evaluating path.
            fixed.clear();
            return;
        }
        const int32_t i = c.clockI->evaluate(nullptr), j = c.clockJ->evaluate(nullptr);
        const int32_t b = c.bound->evaluate(nullptr);
        if (i < 0 || j < 0 || b < -maxBound || b > maxBound) {
            // Left to the evaluation, which raises the Bug or fails the assertion.
            fixed.clear();
            return;
        }
        // max(i, j) + 1: clocks 0 and 3 give 4, checked against the clock table size at each
        // evaluation.
        fixedClocks = std::max(fixedClocks, size_t(std::max(i, j)) + 1);
        fixed.push_back(rawConstraint(i, j, b, c.strict));
    }
}

void ClockExpr::accept(ExpressionVisitor* visitor) { visitor->visitClockExpr(this); }

Ref<Expression> ClockExpr::negate() {
    Ref<Expression> result(new ClockExpr({constraints[0].negated()}));
    for (size_t k = 1; k < constraints.size(); ++k)
        result = new OrExpr(result, Ref<Expression>(new ClockExpr({constraints[k].negated()})));
    return result;
}

int ClockExpr::evaluate(PublicState* state) {
    const size_t n = constraints.size();
    const size_t clocks = clockTable().size();
    if (!fixed.empty()) {
        if (fixedClocks > clocks) throw Bug(clockOutsideTable);
        return state->constrain(fixed.data(), unsigned(n)) ? 1 : 0;
    }
    base::SmallBuffer<dbm::constraint_t, 16> raw(n);
    for (size_t k = 0; k < n; ++k) {
        const ClockConstraint& c = constraints[k];
        int32_t i = c.clockI->evaluate(state);
        int32_t j = c.clockJ->evaluate(state);
        int32_t b = c.bound->evaluate(state);
        // Clock numbers come from the state here, so each must fall inside the clock table.
        if (i < 0 || size_t(i) >= clocks || j < 0 || size_t(j) >= clocks)
            throw Bug(clockOutsideTable);
        raw[k] = rawConstraint(i, j, b, c.strict);
    }
    return state->constrain(raw.data(), unsigned(n)) ? 1 : 0;
}

void ClockExpr::normalise(ExpressionDnf& dnf) { dnf.push_back({Ref<Expression>(this)}); }

void ClockExpr::append(Ref<ClockExpr> other) {
    std::vector<ClockConstraint> more = other->constraints; // a copy: other may be this
    constraints.insert(constraints.end(), more.begin(), more.end());
    // Recomputed because the appended constraints may not be constant, or may raise fixedClocks.
    fixConstants();
}
