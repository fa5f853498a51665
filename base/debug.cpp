/*
 * Draws a console spinner only on terminals that are not dumb, and builds, moves and checks bit
 * strings in which bit k is bit k % 32 of word k / 32.
 */
#include "base/debug.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace base {

bool terminalIsDumb = false;

namespace {

// Reads TERM before the entry runs; only the exact text "dumb" counts.
struct TerminalTest {
    TerminalTest() {
        const char *term = std::getenv("TERM");
        if (term != nullptr)
            terminalIsDumb = std::strcmp(term, "dumb") == 0;
    }
} terminalTest;

unsigned spinCounter = 0;

inline bool testBit(const uint32_t *w, size_t k) {
    return (w[k / 32] >> (k % 32) & 1) != 0;
}
inline void setBit(uint32_t *w, size_t k) {
    w[k / 32] |= 1u << (k % 32);
}
inline void clearBit(uint32_t *w, size_t k) {
    w[k / 32] &= ~(1u << (k % 32));
}

} // namespace

void spin(std::FILE *file) {
    static const char wheel[4] = {'|', '/', '-', '\\'};
    if (terminalIsDumb || !isatty(fileno(file)))
        return;
    std::fputc(wheel[spinCounter % 4], file);
    std::fputc('\b', file);
    ++spinCounter;
    std::fflush(file);
}

void randomBitString(uint32_t *words, size_t n, size_t k, uint32_t mask) {
    if (k == 0) {
        for (size_t i = 0; i < n; ++i)
            words[i] = 0;
        return;
    }
    size_t set = 0;
    size_t i = 0;
    for (; i < n && set < k; ++i) {
        // lrand48 gives 31 bits, so the second draw, shifted by 16, fills the top bits; the
        // highest set bits are then cleared until this word no longer pushes the count past k.
        uint32_t w = uint32_t(lrand48()) | (uint32_t(lrand48()) << 16) | mask;
        size_t bits = size_t(__builtin_popcount(w));
        for (int b = 31; set + bits > k && b >= 0; --b) {
            if (w >> b & 1) {
                w &= ~(1u << b);
                --bits;
            }
        }
        words[i] = w;
        set += bits;
    }
    for (; i < n; ++i)
        words[i] = 0;
    // Words that came out too sparse are topped up from the lowest clear bit upward; for example,
    // k = 5 after four set bits sets the first clear bit counting from index 0.
    for (size_t b = 0; set < k && b < 32 * n; ++b) {
        if (!testBit(words, b)) {
            setBit(words, b);
            ++set;
        }
    }
}

size_t moveBitsDown(uint32_t *words, size_t n, size_t b) {
    if (n == 0 || b >= 32 * n)
        return n;
    size_t moved = 0;
    for (size_t k = b; k < 32 * n; ++k) {
        if (testBit(words, k)) {
            clearBit(words, k);
            ++moved;
        }
    }
    // Bits go to the clear places just below b, highest first: with bits 5 and 7 set and b = 6,
    // bit 7 is cleared, bit 5 is skipped as already set, bit 4 is set, and 0 is returned.
    for (size_t k = b; moved > 0 && k > 0; --k) {
        if (!testBit(words, k - 1)) {
            setBit(words, k - 1);
            --moved;
        }
    }
    return moved;
}

bool checkBitIndexTable(const uint32_t *bits, size_t w, const uint32_t *table, size_t count) {
    size_t rank = 0;
    for (size_t k = 0; k < 32 * w; ++k) {
        if (testBit(bits, k)) {
            // table is indexed by bit position, not by rank; entries for clear bits are never
            // read.
            if (table[k] != rank)
                return false;
            ++rank;
        }
    }
    return rank == count;
}

const char *shortenPath(const char *path, const char *text) {
    // Starts of the last three components, newest first; a missing one is null.
    const char *starts[3] = {path, nullptr, nullptr};
    for (const char *p = path; *p != '\0'; ++p) {
        if (*p == '/') {
            starts[2] = starts[1];
            starts[1] = starts[0];
            starts[0] = p + 1;
        }
    }
    // For a/b/c.cpp the starts are c.cpp, b/c.cpp and a/b/c.cpp, so the result is b/c.cpp, or
    // a/b/c.cpp when b/c.cpp begins with text; a path without a slash comes back whole.
    const char *secondToLast = starts[1];
    if (secondToLast == nullptr)
        return path;
    if (std::strncmp(secondToLast, text, std::strlen(text)) != 0)
        return secondToLast;
    return starts[2] != nullptr ? starts[2] : path;
}

} // namespace base
