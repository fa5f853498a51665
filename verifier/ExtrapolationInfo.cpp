/*
 * Collects clock constants by visiting invariants, clock guards and updates: each clock constraint
 * raises per-clock lower and upper bounds and, when it relates two clock sets, records difference
 * constraints for the bounds in its range and their negations. merge joins two such records and
 * equality compares them entry by entry.
 */
#include "verifier/ExtrapolationInfo.h"

#include <algorithm>
#include <cassert>

#include "runtime/ClockTable.h"
#include "runtime/Edge.h"
#include "runtime/Expression.h"
#include "runtime/Location.h"

namespace {

// The negation of INT32_MIN is out of range, so it maps to INT32_MAX.
int32_t negated(int32_t c) {
    return c == INT32_MIN ? INT32_MAX : -c;
}

void raise(int32_t& bound, int32_t c) {
    if (bound < c) bound = c;
}

// The raw form doubles the bound and sets the low bit for a non-strict one: 3 gives 7, strict 3
// gives 6.
dbm::raw_t rawOf(int64_t c, bool strict) {
    return dbm::raw_t(uint32_t(2 * c) | (strict ? 0u : 1u));
}

} // namespace

ExtrapolationInfo::ExtrapolationInfo() {
    // At least one entry, so the reference clock 0 exists even with an empty clock table.
    size_t n = std::max<size_t>(1, clockTable().size());
    lowerBounds.assign(n, minusInfinity);
    upperBounds.assign(n, minusInfinity);
    lowerBounds[0] = 0;
    upperBounds[0] = 0;
}

void ExtrapolationInfo::visitLocation(Location* location) {
    if (location->getInvariant()) location->getInvariant()->accept(this);
}

void ExtrapolationInfo::visitEdge(Edge* edge) {
    if (edge->getClockGuard()) edge->getClockGuard()->accept(this);
    if (edge->getUpdate()) edge->getUpdate()->accept(this);
}

void ExtrapolationInfo::visitClockExpr(ClockExpr* expr) {
    for (const ClockConstraint& c : expr->getConstraints()) add(c);
}

void ExtrapolationInfo::add(const ClockConstraint& c) {
    assert(c.clocksI.empty() || size_t(*c.clocksI.rbegin()) < lowerBounds.size());
    assert(c.clocksJ.empty() || size_t(*c.clocksJ.rbegin()) < lowerBounds.size());
    const int32_t maxc = std::max(c.boundLow, c.boundHigh);
    const int32_t minc = std::min(c.boundLow, c.boundHigh);
    if (c.clocksI.empty()) {
        // 0 - x_j < c: a lower bound on x_j.
        for (int x : c.clocksJ) raise(lowerBounds[x], negated(minc));
        return;
    }
    if (c.clocksJ.empty()) {
        for (int x : c.clocksI) raise(upperBounds[x], maxc);
        return;
    }
    // A bound range 1 to 3 inserts three differences per pair (i, j); a range -1 to 1 also takes
    // the branch below.
    if (maxc >= 0) {
        for (int x : c.clocksI) {
            raise(lowerBounds[x], maxc);
            raise(upperBounds[x], maxc);
        }
        for (int i : c.clocksI)
            for (int j : c.clocksJ)
                for (int64_t v = c.boundLow; v <= c.boundHigh; ++v)
                    differences.insert({uint32_t(i), uint32_t(j), rawOf(v, c.strict)});
    }
    if (minc <= 0) {
        for (int x : c.clocksJ) {
            raise(lowerBounds[x], negated(minc));
            raise(upperBounds[x], negated(minc));
        }
        // The negation: x_j - x_i <= -c for a strict constraint, < -c otherwise.
        for (int i : c.clocksI)
            for (int j : c.clocksJ)
                for (int64_t v = c.boundLow; v <= c.boundHigh; ++v)
                    differences.insert({uint32_t(j), uint32_t(i), rawOf(-v, !c.strict)});
    }
}

void ExtrapolationInfo::merge(const ExtrapolationInfo& other) {
    size_t n = std::min(lowerBounds.size(), other.lowerBounds.size());
    // From 1, so the reference clock keeps its 0; only clocks both records know are raised.
    for (size_t k = 1; k < n; ++k) {
        raise(lowerBounds[k], other.lowerBounds[k]);
        raise(upperBounds[k], other.upperBounds[k]);
    }
    differences.insert(other.differences.begin(), other.differences.end());
}

bool ExtrapolationInfo::operator==(const ExtrapolationInfo& other) const {
    if (lowerBounds != other.lowerBounds || upperBounds != other.upperBounds) return false;
    // Equal sizes first, so the paired walk never passes the other set's end; both sets use the
    // same order.
    if (differences.size() != other.differences.size()) return false;
    auto b = other.differences.begin();
    for (const dbm::constraint_t& a : differences) {
        if (a.i != b->i || a.j != b->j || a.raw != b->raw) return false;
        ++b;
    }
    return true;
}
