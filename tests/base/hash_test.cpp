/*
 * Tests the word, 16-bit and byte hashes. They are checked against fixed reference values and
 * return the seed on empty input. A second copy of the mix confirms how many passes nine words
 * take. Changing any one element, or only the length, must change the result. The byte hash must
 * not depend on how its input is aligned.
 */
#include "base/hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(Hash, ReferenceValues) {
    const uint32_t one[] = {1};
    const uint32_t three[] = {1, 2, 3};
    const uint32_t ten[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const uint16_t units[] = {1, 2, 3};
    // Fixed values pin the exact output, so any change to the mixing or to the handling of the
    // tail fails here.
    EXPECT_EQ(base::hashWords(one, 1, 0), 0xaf93dea3u);
    EXPECT_EQ(base::hashWords(three, 3, 0), 0x7c2ba399u);
    EXPECT_EQ(base::hashWords(ten, 10, 0), 0x235ceb3au);
    EXPECT_EQ(base::hashShorts(units, 3, 0), 0x82e62890u);
    EXPECT_EQ(base::hashBytes("abc", 3, 0), 0x899588a4u);
}

TEST(Hash, EmptyInputGivesTheSeed) {
    for (uint32_t seed : {0u, 1u, 0xdeadbeefu}) {
        // A null pointer with zero length is accepted and returns the seed unchanged.
        EXPECT_EQ(base::hashWords(nullptr, 0, seed), seed);
        EXPECT_EQ(base::hashShorts(nullptr, 0, seed), seed);
        EXPECT_EQ(base::hashBytes(nullptr, 0, seed), seed);
    }
}

// The mix written out once more, to check how many passes the word hash
// makes: none after the main loop when nothing is left over.
void mix(uint32_t& a, uint32_t& b, uint32_t& c) {
    // Three rounds per mix, each using the shift amounts three at a time.
    const int sa[] = {13, 8, 13, 12, 16, 5, 3, 10, 15};
    for (int s = 0; s < 9; s += 3) {
        a = (a - b - c) ^ (c >> sa[s]);
        b = (b - c - a) ^ (a << sa[s + 1]);
        c = (c - a - b) ^ (b >> sa[s + 2]);
    }
}

TEST(Hash, NineWordsTakeExactlyThreeMixes) {
    const uint32_t k[9] = {11, 22, 33, 44, 55, 66, 77, 88, 99};
    // The starting state assumed here: a fixed constant in a, the same constant plus the length 9
    // in b, and the seed 5 in c.
    uint32_t a = 0x9e3779b9, b = 0x9e3779b9 + 9, c = 5;
    for (int g = 0; g < 9; g += 3) {
        a += k[g];
        b += k[g + 1];
        c += k[g + 2];
        mix(a, b, c);
    }
    // Nine words fill three groups exactly, so no pass follows for leftover words, and c after the
    // third mix is the hash.
    EXPECT_EQ(base::hashWords(k, 9, 5), c);
}

TEST(Hash, EveryWordAndTheLengthCount) {
    // A change of any one word, or of the length alone, changes the hash,
    // for every remainder of the main loop.
    for (size_t n = 1; n <= 27; ++n) {
        // One zero more than n is allocated, so hashing n + 1 words differs from hashing n words
        // only in the length.
        std::vector<uint32_t> v(n + 1, 0);
        const uint32_t h = base::hashWords(v.data(), n, 0);
        EXPECT_NE(base::hashWords(v.data(), n + 1, 0), h) << n;
        for (size_t i = 0; i < n; ++i) {
            v[i] = 1;
            EXPECT_NE(base::hashWords(v.data(), n, 0), h) << n << " " << i;
            v[i] = 0;
        }
    }
    for (size_t n = 1; n <= 30; ++n) {
        std::vector<uint8_t> bytes(n, 0);
        std::vector<uint16_t> units(n, 0);
        const uint32_t hb = base::hashBytes(bytes.data(), n, 0);
        const uint32_t hs = base::hashShorts(units.data(), n, 0);
        for (size_t i = 0; i < n; ++i) {
            bytes[i] = 1;
            units[i] = 1;
            EXPECT_NE(base::hashBytes(bytes.data(), n, 0), hb) << n << " " << i;
            EXPECT_NE(base::hashShorts(units.data(), n, 0), hs) << n << " " << i;
            bytes[i] = 0;
            units[i] = 0;
        }
    }
}

TEST(Hash, BytesNeedNoAlignment) {
    char buffer[40];
    const char text[] = "the quick brown fox jumps";
    const uint32_t h = base::hashBytes(text, sizeof text - 1, 3);
    // Shifts 1 to 3 put the same bytes at three other offsets in the buffer, so the hash is
    // checked at different alignments.
    for (int shift = 1; shift < 4; ++shift) {
        std::memcpy(buffer + shift, text, sizeof text - 1);
        EXPECT_EQ(base::hashBytes(buffer + shift, sizeof text - 1, 3), h);
    }
}

} // namespace
