/*
 * Pins the exact text of the base printers: bit words and bit strings written from bit 0 upward
 * with every second group of four bits coloured, bit sets and bit matrices, int and double arrays,
 * diffs that colour what differs, and byte sizes scaled by 1024. `printed` hands each printer a
 * string stream; `printedToFile` hands the FILE overload a POSIX memory stream, so the FILE twins
 * can be compared byte for byte with their stream versions.
 */
#include "base/print.h"

#include "base/FileStreamBuffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Escape sequences expected in the output: B opens every second group of four bits, PR opens a
// differing bit, R opens a differing array entry, and X returns to plain text.
const std::string R = "\033[1;31m", PR = "\033[0;31m", B = "\033[0;34m", X = "\033[0;0m";

// Returns everything f writes to a fresh string stream.
template <typename F> std::string printed(F f) {
    std::ostringstream out;
    f(out);
    return out.str();
}

// What a FILE twin writes, through a memory stream.
template <typename F> std::string printedToFile(F f) {
    // open_memstream publishes data and size only when the stream is flushed or closed, so fclose
    // must come before they are read; the buffer then belongs to the caller, hence the free.
    char *data = nullptr;
    size_t size = 0;
    std::FILE *file = open_memstream(&data, &size);
    f(file);
    std::fclose(file);
    std::string s(data, size);
    std::free(data);
    return s;
}

// In the diff, the first word's bits are printed and each bit differing from the second word is
// wrapped in PR; after a differing bit inside a B group the colour goes back to B rather than to
// plain.
TEST(BasePrint, BitWordsColourEveryOtherNibble) {
    // Bit 0 is written first, so 0x80000011 (bits 0, 4 and 31) reads 1000, 1000, five groups of
    // 0000, then 0001, with groups two, four, six and eight between B and X.
    EXPECT_EQ(printed([](std::ostream &o) { base::printBitWord(o, 0x80000011); }),
              "1000" + B + "1000" + X + "0000" + B + "0000" + X + "0000" + B + "0000" + X + "0000" +
                  B + "0001" + X);
    // Bits 1 and 4 differ: red in place of plain and of blue.
    EXPECT_EQ(printed([](std::ostream &o) { base::printBitWordDiff(o, 0x3, 0x11); }),
              "1" + PR + "1" + X + "00" + PR + "0" + B + "000" + X + "0000" + B + "0000" + X +
                  "0000" + B + "0000" + X + "0000" + B + "0000" + X);
    // printBitString joins words with one space, so word 1 reads as the all-zero pattern with its
    // first character replaced by 1; printBitStringDiff prints both strings, each followed by a
    // newline, and colours nothing when they are equal.
    const uint32_t words[2] = {0, 1};
    const std::string zero = "0000" + B + "0000" + X + "0000" + B + "0000" + X + "0000" + B +
                             "0000" + X + "0000" + B + "0000" + X;
    EXPECT_EQ(printed([&](std::ostream &o) { base::printBitString(o, words, 2); }),
              zero + " 1" + zero.substr(1));
    const uint32_t same[2] = {0, 1};
    EXPECT_EQ(printed([&](std::ostream &o) { base::printBitStringDiff(o, words, same, 2); }),
              zero + " 1" + zero.substr(1) + "\n" + zero + " 1" + zero.substr(1) + "\n");
}

TEST(BasePrint, SetsArraysAndMatrices) {
    struct Case {
        std::string got;
        std::string expected;
    };
    // Bits 0, 2 and 31 of the first word and bit 1 of the second, which printBitSet numbers 33;
    // the figure in parentheses is the word count passed in, so zero words print an empty set.
    const uint32_t bits[2] = {0x80000005, 0x2};
    const uint32_t matrix = 0x1e2; // 3 x 3: rows 010, 001, 111 read from bit 0
    const int32_t a[3] = {1, -2, 3}, b[3] = {1, 5, 3};
    const double d[2] = {0.5, -2};
    // Array printers prefix the element count; the diff prints each array on its own line and
    // wraps a differing entry, with its leading space, in R and X.
    const Case cases[] = {
        {printed([&](std::ostream &o) { base::printBitSet(o, bits, 2); }), "(2){ 0 2 31 33 }"},
        {printed([&](std::ostream &o) { base::printBitSet(o, bits, 0); }), "(0){ }"},
        {printed([&](std::ostream &o) { base::printBitMatrix(o, &matrix, 3); }),
         "0 1 0 \n0 0 1 \n1 1 1 \n"},
        {printed([&](std::ostream &o) { base::printIntArray(o, a, 3); }), "(3)[ 1 -2 3 ]"},
        {printed([&](std::ostream &o) { base::printDoubleArray(o, d, 2); }), "(2)[ 0.5 -2 ]"},
        {printed([&](std::ostream &o) { base::printIntArrayDiff(o, a, b, 3); }),
         "[ 1" + R + " -2" + X + " 3 ]\n[ 1" + R + " 5" + X + " 3 ]\n"},
        {printed([&](std::ostream &o) { base::printIntArrayDiff(o, a, a, 3); }),
         "[ 1 -2 3 ]\n[ 1 -2 3 ]\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(BasePrint, ByteSizes) {
    struct Case {
        uint64_t bytes;
        const char *text;
    };
    const Case cases[] = {
        {0, "0B"},
        {999, "999B"},
        {1000, "0.10kB"},
        {1536, "1.5kB"},
        {1024 * 999, "999.0kB"},
        {1024 * 1000, "0.10MB"},
        {5ull << 30, "5.0GB"},
        {(3ull << 40) + (1ull << 39), "3.5TB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(printed([&](std::ostream &o) { base::printByteSize(o, c.bytes); }), c.text)
            << c.bytes;
}

TEST(BasePrint, FileTwinsWriteTheSameText) {
    const int32_t a[3] = {1, -2, 3}, b[3] = {1, 5, 3};
    EXPECT_EQ(printedToFile([&](std::FILE *f) { base::printIntArrayDiff(f, a, b, 3); }),
              printed([&](std::ostream &o) { base::printIntArrayDiff(o, a, b, 3); }));
    EXPECT_EQ(printedToFile([&](std::FILE *f) { base::printByteSize(f, 1536); }), "1.5kB");
    const uint32_t w = 0xdeadbeef;
    EXPECT_EQ(printedToFile([&](std::FILE *f) { base::printBitWord(f, w); }),
              printed([&](std::ostream &o) { base::printBitWord(o, w); }));
    // Characters of every value pass through unchanged.
    EXPECT_EQ(printedToFile([](std::FILE *f) {
                  // The expected literal is split because a hex escape would otherwise absorb the
                  // following a, and the length 4 keeps the embedded null character.
                  io::printToFile(f, [](std::ostream &o) { o << '\xff' << 'a' << '\0' << 'b'; });
              }),
              std::string("\xff"
                          "a\0b",
                          4));
}

} // namespace
