#ifndef TEMPEX_VERIFIER_EXTRAPOLATIONINFO_H
#define TEMPEX_VERIFIER_EXTRAPOLATIONINFO_H

// The clock constants of a model or a query: per clock the largest constant
// of a lower and of an upper bound, and the clock differences constrained.
// Filled by letting runtime elements or expressions accept it.

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "dbm/constraints.h"
#include "runtime/ClockExpr.h"
#include "runtime/ExpressionVisitor.h"
#include "runtime/ModelVisitor.h"

/// Orders difference constraints by clock i, then clock j (unsigned), then
/// the raw bound (signed). The order is observable: it is the order in which
/// the difference extrapolation splits zones, and so fixes which trace a
/// search finds.
struct DifferenceOrder {
    bool operator()(const dbm::constraint_t& a, const dbm::constraint_t& b) const {
        if (a.i != b.i) return a.i < b.i;
        if (a.j != b.j) return a.j < b.j;
        return a.raw < b.raw;
    }
};

class ExtrapolationInfo : public ModelVisitor, public ExpressionVisitor {
public:
    /// Minus infinity: no constant on that side of the clock.
    static constexpr int32_t minusInfinity = dbm::minusInfinity;
    /// A bound counts as finite from here up.
    static constexpr int32_t smallestFinite = -0x3ffffffe;

    /// Both vectors sized from the clock table (at least one entry), minus
    /// infinity but entry 0, which is 0; no difference.
    ExtrapolationInfo();

    std::vector<int32_t> lowerBounds;
    std::vector<int32_t> upperBounds;
    std::set<dbm::constraint_t, DifferenceOrder> differences;

    void visitLocation(Location* location) override;
    void visitEdge(Edge* edge) override;
    void visitClockExpr(ClockExpr* expr) override;

    /// Collects the constants of one clock constraint.
    void add(const ClockConstraint& constraint);
    /// Raises every bound of clock 1 and up to the other's (over the common
    /// clocks) and takes its differences; entry 0 is left alone.
    void merge(const ExtrapolationInfo& other);

    bool operator==(const ExtrapolationInfo& other) const;
    bool operator!=(const ExtrapolationInfo& other) const { return !(*this == other); }

    /// max(lower, upper) of clock k.
    int32_t maxBound(size_t k) const { return lowerBounds[k] > upperBounds[k] ? lowerBounds[k] : upperBounds[k]; }
    static bool isFinite(int32_t bound) { return bound >= smallestFinite; }
};

#endif
