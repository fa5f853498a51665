#ifndef KELM_RANGE_H
#define KELM_RANGE_H

#include <climits>
#include <cstdint>

namespace KELM {

// An integer interval [lower, upper], both inclusive; any range with
// upper < lower is empty. The default is the empty range (INT_MAX, INT_MIN),
// chosen so that join and intersect need no special case for it.
struct range_t {
    int32_t lower;
    int32_t upper;

    range_t() : lower(INT_MAX), upper(INT_MIN) {}
    explicit range_t(int32_t value) : lower(value), upper(value) {}
    range_t(int32_t lower, int32_t upper) : lower(lower), upper(upper) {}

    bool operator==(const range_t& r) const { return lower == r.lower && upper == r.upper; }
    bool operator!=(const range_t& r) const { return !(*this == r); }

    range_t intersect(const range_t& r) const {
        return range_t(lower > r.lower ? lower : r.lower, upper < r.upper ? upper : r.upper);
    }
    range_t join(const range_t& r) const {
        return range_t(lower < r.lower ? lower : r.lower, upper > r.upper ? upper : r.upper);
    }
    bool contains(int32_t value) const { return lower <= value && value <= upper; }
    bool isEmpty() const { return upper < lower; }

    // Number of values: 0 when empty. Wide enough for every range, the
    // full 32-bit range (2^32 values) included.
    uint64_t size() const {
        return isEmpty() ? 0 : uint64_t(int64_t(upper) - int64_t(lower)) + 1;
    }
};

} // namespace KELM

#endif
