#ifndef TEMPEX_DBM_CONSTRAINTS_H
#define TEMPEX_DBM_CONSTRAINTS_H

// Raw clock bounds, clock constraints and the relation code of two zones.

#include <cassert>
#include <cstdint>

namespace dbm {

/// One bound on a clock difference x_i - x_j: (c << 1) | 1 for "<= c",
/// c << 1 for "< c". Raws order as plain integers: smaller is tighter, and of
/// two bounds with the same value the strict one (even raw) is tighter.
using raw_t = int32_t;

/// No bound: the strict bound < 2^30 - 1. Never takes part in arithmetic.
constexpr raw_t rawInfinity = 0x7ffffffe;
/// Largest finite raw (<= 2^30 - 2); any raw above it is infinite.
constexpr raw_t rawMaxFinite = 0x7ffffffd;
/// Smallest raw that arithmetic may produce (< -(2^30 - 1)); below it a
/// computed bound has left the range the encoding can hold.
constexpr raw_t rawMinFinite = -0x7ffffffe;
constexpr raw_t rawLeZero = 1; ///< <= 0, the diagonal of a valid matrix
constexpr raw_t rawLtZero = 0; ///< < 0
/// Value of the infinite raw (2^30 - 1).
constexpr int32_t boundInfinity = 0x3fffffff;
/// Marks a clock without constant in per-clock constant arrays (0xc0000001).
constexpr int32_t minusInfinity = -0x3fffffff;

/// True when the 64-bit value v is a raw that arithmetic may legitimately give.
inline constexpr bool rawInRange(int64_t v) { return v >= rawMinFinite && v <= rawMaxFinite; }

/// The raw of "<= c" (c strict == false) or "< c" (strict == true).
inline raw_t makeRaw(int32_t c, bool strict) {
    assert(rawInRange(2 * int64_t(c) + (strict ? 0 : 1)));
    return raw_t((uint32_t(c) << 1) | (strict ? 0u : 1u));
}
inline raw_t rawLe(int32_t c) { return makeRaw(c, false); }
inline raw_t rawLt(int32_t c) { return makeRaw(c, true); }

/// The bound value v(r): floor(r / 2).
inline constexpr int32_t boundValue(raw_t r) { return r >> 1; }
inline constexpr bool isStrict(raw_t r) { return (r & 1) == 0; }
inline constexpr bool isNonStrict(raw_t r) { return (r & 1) != 0; }
inline constexpr bool isInfinite(raw_t r) { return r > rawMaxFinite; }
inline constexpr bool isFinite(raw_t r) { return r <= rawMaxFinite; }

/// Bound of the path of two finite bounds: a + b - ((a | b) & 1), non-strict
/// only when both are. Computed with wrap-around so that it is defined; the
/// result must stay within the encoding (asserted in debug builds). The model
/// compiler guarantees it for compiled models: it refuses a model once the
/// clocks' largest constants sum to 2^29 (Compiler::noteClockMagnitude), which
/// bounds every finite bound of a closed zone.
inline raw_t rawSum(raw_t a, raw_t b) {
    assert(isFinite(a) && isFinite(b));
    assert(rawInRange(int64_t(a) + b - ((a | b) & 1)));
    return raw_t(uint32_t(a) + uint32_t(b) - uint32_t((a | b) & 1));
}

/// rawSum with infinity absorbing.
inline raw_t rawAdd(raw_t a, raw_t b) {
    return (isInfinite(a) || isInfinite(b)) ? rawInfinity : rawSum(a, b);
}

/// The negated constraint on the reversed pair: "<= c" becomes "< -c" and
/// "< c" becomes "<= -c".
inline raw_t rawComplement(raw_t r) {
    assert(isFinite(r));
    return raw_t(1u - uint32_t(r));
}

/// The non-strict form of a finite bound; infinity stays infinity.
inline raw_t rawWeak(raw_t r) { return isInfinite(r) ? r : (r | 1); }

/// A finite bound moved by the constant c (its value gains c).
inline raw_t rawShift(raw_t r, int32_t c) {
    assert(isFinite(r) && rawInRange(int64_t(r) + 2 * int64_t(c)));
    return raw_t(uint32_t(r) + (uint32_t(c) << 1));
}

/// The bounds r on x_i - x_j and s on x_j - x_i leave no point.
inline bool contradicts(raw_t r, raw_t s) { return rawComplement(r) >= s; }

/// A clock constraint: x_i - x_j is bounded by raw.
struct constraint_t {
    uint32_t i;
    uint32_t j;
    raw_t raw;
};

/// Relation of a first zone to a second: bit 0 set when the first contains
/// the second, bit 1 set when it is contained in it.
enum relation_t : int {
    Different = 0,
    Superset = 1,
    Subset = 2,
    Equal = 3,
};

/// "Different", "Superset", "Subset", "Equal", or "Error" for any other value.
const char* relationName(int relation);

} // namespace dbm

#endif
