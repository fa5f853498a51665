#ifndef TEMPEX_BASE_PRINT_H
#define TEMPEX_BASE_PRINT_H

// Debug printers of bit strings, arrays and byte counts. Each has a twin
// writing to a C FILE. Bit strings: bit k is bit k % 32 of word k / 32.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iosfwd>

namespace base {

/// ANSI colours of the debug printers.
extern const char *const COLOR_RED;       // "\033[1;31m"
extern const char *const COLOR_PLAIN_RED; // "\033[0;31m"
extern const char *const COLOR_BLUE;      // "\033[0;34m"
extern const char *const COLOR_RESET;     // "\033[0;0m"

/// The 32 bits from bit 0 up, every other group of four in blue; ends with reset.
void printBitWord(std::ostream &out, uint32_t word);
/// The n words by printBitWord, separated by blanks.
void printBitString(std::ostream &out, const uint32_t *words, size_t n);
/// The bits of a, those that differ from b's in plain red.
void printBitWordDiff(std::ostream &out, uint32_t a, uint32_t b);
/// a diffed against b, a line break, b diffed against a, a line break.
void printBitStringDiff(std::ostream &out, const uint32_t *a, const uint32_t *b, size_t n);
/// An n x n bit matrix stored row after row: "0 " or "1 " per bit, a line
/// (and a flush) per row.
void printBitMatrix(std::ostream &out, const uint32_t *bits, size_t n);
/// "(n){ i j ... }" with the indices of the set bits of the n words.
void printBitSet(std::ostream &out, const uint32_t *words, size_t n);
/// "(n)[ v1 v2 ... ]".
void printIntArray(std::ostream &out, const int32_t *values, size_t n);
void printDoubleArray(std::ostream &out, const double *values, size_t n);
/// "[ a1 a2 ... ]\n[ b1 b2 ... ]\n", the values that differ in red.
void printIntArrayDiff(std::ostream &out, const int32_t *a, const int32_t *b, size_t n);
/// "999B", else the size in the largest unit (kB to TB) that brings it to at
/// most 999, with one rounded digit of the rest: 1536 gives "1.5kB".
void printByteSize(std::ostream &out, uint64_t bytes);

void printBitWord(std::FILE *out, uint32_t word);
void printBitString(std::FILE *out, const uint32_t *words, size_t n);
void printBitWordDiff(std::FILE *out, uint32_t a, uint32_t b);
void printBitStringDiff(std::FILE *out, const uint32_t *a, const uint32_t *b, size_t n);
void printBitMatrix(std::FILE *out, const uint32_t *bits, size_t n);
void printBitSet(std::FILE *out, const uint32_t *words, size_t n);
void printIntArray(std::FILE *out, const int32_t *values, size_t n);
void printDoubleArray(std::FILE *out, const double *values, size_t n);
void printIntArrayDiff(std::FILE *out, const int32_t *a, const int32_t *b, size_t n);
void printByteSize(std::FILE *out, uint64_t bytes);

} // namespace base

#endif
