#ifndef TEMPEX_RUNTIME_PROGRAMARITHMETIC_H
#define TEMPEX_RUNTIME_PROGRAMARITHMETIC_H

// The 32-bit arithmetic of the byte-code machine, shared by the interpreter
// and the optimiser's constant folding so that both compute alike. Values
// wrap around in two's complement; the wrapping operations work on unsigned
// values, since signed overflow is undefined in C++. The failing cases
// (division by zero, negative shift counts) are tested by the callers.

#include <cstdint>

namespace bytecode {

inline int32_t plus(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t mult(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
inline int32_t negate(int32_t a) { return int32_t(0u - uint32_t(a)); }

/// Quotient truncated toward zero; b != 0. INT_MIN / -1 wraps to INT_MIN:
/// -1 is answered by negation, never by the native division, which traps.
inline int32_t divide(int32_t a, int32_t b) { return b == -1 ? negate(a) : a / b; }
/// Remainder with the sign of a; b != 0. INT_MIN % -1 is 0.
inline int32_t modulo(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }

/// a << (b mod 32) on the bit pattern; b >= 0.
inline int32_t shiftLeft(int32_t a, int32_t b) { return int32_t(uint32_t(a) << (b & 31)); }
/// Sign-filling a >> (b mod 32); b >= 0.
inline int32_t shiftRight(int32_t a, int32_t b) { return a >> (b & 31); }

inline int32_t minimum(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t maximum(int32_t a, int32_t b) { return a < b ? b : a; }

/// base + k * stride, wrapping.
inline int32_t element(int32_t base, int32_t k, int32_t stride) { return plus(base, mult(k, stride)); }

/// The raw bound of x_i - x_j < b (strict) or <= b: b shifted left by one
/// with bit 0 set for a non-strict bound, wrapping.
inline int32_t rawBound(int32_t b, bool strict) {
    return int32_t((uint32_t(b) << 1) | (strict ? 0u : 1u));
}

} // namespace bytecode

#endif
