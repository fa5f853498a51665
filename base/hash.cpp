/*
 * Hashes arrays of 32-bit words, 16-bit units or bytes to 32 bits by adding input pieces into
 * three state words a, b and c, scrambling them with mix, and returning c. Bytes are read as
 * little-endian words, so a byte string hashes the same on any machine. The seed starts c and the
 * length is added only to b, so an empty input returns the seed unchanged.
 */
#include "base/hash.h"

#include <cassert>

namespace base {

namespace {

constexpr uint32_t GOLDEN = 0x9e3779b9;

// Nine rounds, each changing one word from the other two by subtracting both and folding in a
// shifted copy; all arithmetic wraps modulo 2^32.
inline void mix(uint32_t& a, uint32_t& b, uint32_t& c) {
    a -= b; a -= c; a ^= c >> 13;
    b -= c; b -= a; b ^= a << 8;
    c -= a; c -= b; c ^= b >> 13;
    a -= b; a -= c; a ^= c >> 12;
    b -= c; b -= a; b ^= a << 16;
    c -= a; c -= b; c ^= b >> 5;
    a -= b; a -= c; a ^= c >> 3;
    b -= c; b -= a; b ^= a << 10;
    c -= a; c -= b; c ^= b >> 15;
}

// Little-endian pieces of a byte string, whatever the machine's order.
inline uint32_t byteAt(const uint8_t* k, size_t j) { return k[j]; }
inline uint32_t half(const uint8_t* k, size_t j) { return k[j] | uint32_t(k[j + 1]) << 8; }
inline uint32_t word(const uint8_t* k, size_t i) {
    const uint8_t* p = k + 4 * i;
    return p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A pair of 16-bit units as one word, the first unit in the low half.
inline uint32_t pair(const uint16_t* k, size_t i) {
    return k[2 * i] | uint32_t(k[2 * i + 1]) << 16;
}

} // namespace

// In all three the rest after the main loop is cut into pieces that go to
// a, b, c in turn, and the groups are added and mixed from the last to the
// first; the length enters through b only.

uint32_t hashWords(const uint32_t* k, size_t n, uint32_t seed) {
    assert(n == 0 || k != nullptr);
    uint32_t a = GOLDEN;
    uint32_t b = GOLDEN + static_cast<uint32_t>(n);
    uint32_t c = seed;
    size_t r = n;
    // The loop runs only while more than 8 words remain. Exactly 9 words take one round and no
    // tail, while 10 words take one round and then case 1 adds the tenth word to a and mixes.
    for (; r > 8; r -= 9, k += 9) {
        a += k[0]; b += k[1]; c += k[2];
        mix(a, b, c);
        a += k[3]; b += k[4]; c += k[5];
        mix(a, b, c);
        a += k[6]; b += k[7]; c += k[8];
        mix(a, b, c);
    }
    switch (r) {
    case 8: b += k[7]; [[fallthrough]];
    case 7: a += k[6]; mix(a, b, c); [[fallthrough]];
    case 6: c += k[5]; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += k[3]; mix(a, b, c); [[fallthrough]];
    case 3: c += k[2]; [[fallthrough]];
    case 2: b += k[1]; [[fallthrough]];
    case 1: a += k[0]; mix(a, b, c); break;
    default: break;
    }
    return c;
}

uint32_t hashShorts(const uint16_t* k, size_t n, uint32_t seed) {
    assert(n == 0 || k != nullptr);
    uint32_t a = GOLDEN;
    uint32_t b = GOLDEN + static_cast<uint32_t>(n);
    uint32_t c = seed;
    size_t r = n;
    for (; r > 5; r -= 6, k += 6) {
        a += pair(k, 0); b += pair(k, 1); c += pair(k, 2);
        mix(a, b, c);
    }
    // Pairs enter as in the loop, and a lone last unit enters as a value below 2^16; 7 units take
    // one round, then case 1 adds the seventh unit to a.
    switch (r) {
    case 5: c += k[4]; a += pair(k, 0); b += pair(k, 1); mix(a, b, c); break;
    case 4: a += pair(k, 0); b += pair(k, 1); mix(a, b, c); break;
    case 3: b += k[2]; a += pair(k, 0); mix(a, b, c); break;
    case 2: a += pair(k, 0); mix(a, b, c); break;
    case 1: a += k[0]; mix(a, b, c); break;
    default: break;
    }
    return c;
}

uint32_t hashBytes(const void* data, size_t n, uint32_t seed) {
    assert(n == 0 || data != nullptr);
    const uint8_t* k = static_cast<const uint8_t*>(data);
    uint32_t a = GOLDEN;
    uint32_t b = GOLDEN + static_cast<uint32_t>(n);
    uint32_t c = seed;
    size_t r = n;
    for (; r > 11; r -= 12, k += 12) {
        a += word(k, 0); b += word(k, 1); c += word(k, 2);
        mix(a, b, c);
    }
    switch (r) {
    // An 11-byte tail is mixed twice: once after byte 10 enters a, and again after the ten bytes
    // below it enter.
    case 11: a += byteAt(k, 10); mix(a, b, c); [[fallthrough]];
    case 10: a += word(k, 0); b += word(k, 1); c += half(k, 8); mix(a, b, c); break;
    case 9: c += byteAt(k, 8); a += word(k, 0); b += word(k, 1); mix(a, b, c); break;
    case 8: a += word(k, 0); b += word(k, 1); mix(a, b, c); break;
    case 7: c += byteAt(k, 6); a += word(k, 0); b += half(k, 4); mix(a, b, c); break;
    case 6: a += word(k, 0); b += half(k, 4); mix(a, b, c); break;
    case 5: b += byteAt(k, 4); a += word(k, 0); mix(a, b, c); break;
    case 4: a += word(k, 0); mix(a, b, c); break;
    case 3: b += byteAt(k, 2); a += half(k, 0); mix(a, b, c); break;
    case 2: a += half(k, 0); mix(a, b, c); break;
    case 1: a += byteAt(k, 0); mix(a, b, c); break;
    default: break;
    }
    return c;
}

} // namespace base
