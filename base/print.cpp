/*
 * Renders bit strings, integer and double arrays and byte counts as text for debugging. Every bit
 * printer goes through one internal routine that walks a word from bit 0 upward and emits an ANSI
 * colour sequence only where the chosen colour changes. The diff printers therefore differ from
 * the plain ones only in the mask of bits to highlight. Each ostream printer has a FILE twin that
 * routes the same call through io::printToFile.
 */
#include "base/print.h"

#include "base/FileStreamBuffer.h"

#include <ostream>

namespace base {

const char *const COLOR_RED = "\033[1;31m";
const char *const COLOR_PLAIN_RED = "\033[0;31m";
const char *const COLOR_BLUE = "\033[0;34m";
const char *const COLOR_RESET = "\033[0;0m";

namespace {

// Digits of a from bit 0 up; a colour sequence only where the colour changes.
void printBits(std::ostream &out, uint32_t a, uint32_t differing) {
    // nullptr stands for no colour, so a leading run of plain bits emits nothing, while a later
    // return to plain emits COLOR_RESET.
    const char *current = nullptr; // plain
    for (uint32_t i = 0; i < 32; ++i) {
        // Differing bits take precedence over the group shading, which makes bits 4-7, 12-15,
        // 20-23 and 28-31 blue. With a = 5 and b = 4, bit 0 is red, bits 1-3 are plain and bits
        // 4-7 are blue.
        const char *colour = (differing >> i & 1) ? COLOR_PLAIN_RED
                             : (i & 4)            ? COLOR_BLUE
                                                  : nullptr;
        if (colour != current) {
            out << (colour != nullptr ? colour : COLOR_RESET);
            current = colour;
        }
        out << ((a >> i & 1) ? '1' : '0');
    }
    out << COLOR_RESET;
}

} // namespace

void printBitWord(std::ostream &out, uint32_t word) {
    printBits(out, word, 0);
}

void printBitString(std::ostream &out, const uint32_t *words, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (i > 0)
            out << ' ';
        printBitWord(out, words[i]);
    }
}

void printBitWordDiff(std::ostream &out, uint32_t a, uint32_t b) {
    // a ^ b sets exactly the positions where the two words disagree.
    printBits(out, a, a ^ b);
}

void printBitStringDiff(std::ostream &out, const uint32_t *a, const uint32_t *b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (i > 0)
            out << ' ';
        printBitWordDiff(out, a[i], b[i]);
    }
    out << '\n';
    for (size_t i = 0; i < n; ++i) {
        if (i > 0)
            out << ' ';
        // b ^ a equals a ^ b, so both rows highlight the same columns.
        printBitWordDiff(out, b[i], a[i]);
    }
    out << '\n';
}

void printBitMatrix(std::ostream &out, const uint32_t *bits, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            // The matrix is one flat bit string, so a row may straddle a word boundary: with n =
            // 3, cell (2,1) is k = 7, bit 7 of word 0.
            const size_t k = i * n + j;
            out << ((bits[k / 32] >> (k % 32) & 1) ? '1' : '0') << ' ';
        }
        out << '\n';
        out.flush();
    }
}

void printBitSet(std::ostream &out, const uint32_t *words, size_t n) {
    out << '(' << n << "){";
    // Clearing the lowest set bit each round visits the set bits in ascending order. The loop
    // condition keeps bits non-zero, as __builtin_ctz requires. words[0] = 10 prints "(1){ 1 3 }".
    for (size_t w = 0; w < n; ++w)
        for (uint32_t bits = words[w]; bits != 0; bits &= bits - 1)
            out << ' ' << w * 32 + size_t(__builtin_ctz(bits));
    out << " }";
}

void printIntArray(std::ostream &out, const int32_t *values, size_t n) {
    out << '(' << n << ")[";
    for (size_t i = 0; i < n; ++i)
        out << ' ' << values[i];
    out << " ]";
}

void printDoubleArray(std::ostream &out, const double *values, size_t n) {
    out << '(' << n << ")[";
    for (size_t i = 0; i < n; ++i)
        out << ' ' << values[i];
    out << " ]";
}

void printIntArrayDiff(std::ostream &out, const int32_t *a, const int32_t *b, size_t n) {
    const int32_t *rows[2] = {a, b};
    // Both rows test a[i] against b[i], so a differing value is red in the same column of each
    // row.
    for (int r = 0; r < 2; ++r) {
        out << '[';
        for (size_t i = 0; i < n; ++i) {
            if (a[i] != b[i])
                out << COLOR_RED << ' ' << rows[r][i] << COLOR_RESET;
            else
                out << ' ' << rows[r][i];
        }
        out << " ]\n";
    }
}

void printByteSize(std::ostream &out, uint64_t bytes) {
    static const char *const units[] = {"B", "kB", "MB", "GB", "TB"};
    if (bytes <= 999) {
        out << bytes << "B";
        return;
    }
    // rest keeps only the ten bits dropped by the last shift; that remainder becomes the single
    // fractional digit, and earlier remainders are lost.
    uint64_t value = bytes, rest = 0;
    int shifts = 0;
    // The loop stops after four shifts, so sizes beyond 999 TB still print in TB. For 2000000
    // bytes, the first shift gives 1953 with rest 128, the second gives 1 with rest 929, and (929
    // + 50) / 100 = 9 yields "1.9MB".
    while (value > 999 && shifts < 4) {
        rest = value & 1023;
        value >>= 10;
        ++shifts;
    }
    out << value << '.' << (rest + 50) / 100 << units[shifts];
}

void printBitWord(std::FILE *f, uint32_t word) {
    // Each FILE twin passes a lambda that captures its arguments by reference to io::printToFile,
    // which supplies the ostream.
    io::printToFile(f, [&](std::ostream &out) { printBitWord(out, word); });
}
void printBitString(std::FILE *f, const uint32_t *words, size_t n) {
    io::printToFile(f, [&](std::ostream &out) { printBitString(out, words, n); });
}
void printBitWordDiff(std::FILE *f, uint32_t a, uint32_t b) {
    io::printToFile(f, [&](std::ostream &out) { printBitWordDiff(out, a, b); });
}
void printBitStringDiff(std::FILE *f, const uint32_t *a, const uint32_t *b, size_t n) {
    io::printToFile(f, [&](std::ostream &out) { printBitStringDiff(out, a, b, n); });
}
void printBitMatrix(std::FILE *f, const uint32_t *bits, size_t n) {
    io::printToFile(f, [&](std::ostream &out) { printBitMatrix(out, bits, n); });
}
void printBitSet(std::FILE *f, const uint32_t *words, size_t n) {
    io::printToFile(f, [&](std::ostream &out) { printBitSet(out, words, n); });
}
void printIntArray(std::FILE *f, const int32_t *values, size_t n) {
    io::printToFile(f, [&](std::ostream &out) { printIntArray(out, values, n); });
}
void printDoubleArray(std::FILE *f, const double *values, size_t n) {
    io::printToFile(f, [&](std::ostream &out) { printDoubleArray(out, values, n); });
}
void printIntArrayDiff(std::FILE *f, const int32_t *a, const int32_t *b, size_t n) {
    io::printToFile(f, [&](std::ostream &out) { printIntArrayDiff(out, a, b, n); });
}
void printByteSize(std::FILE *f, uint64_t bytes) {
    io::printToFile(f, [&](std::ostream &out) { printByteSize(out, bytes); });
}

} // namespace base
