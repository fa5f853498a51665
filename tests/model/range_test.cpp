/*
 * Checks range_t arithmetic on int bounds: a range whose lower bound exceeds its upper bound is
 * empty, join covers both inputs and any gap between them, intersect keeps the larger lower and
 * the smaller upper bound without normalising them, and size() returns a uint64_t count.
 */
#include "model/range.h"

#include <gtest/gtest.h>

#include <climits>

using KELM::range_t;

TEST(RangeTest, EmptyRangeIsNeutralForJoinAndAbsorbingForIntersect) {
    range_t empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_FALSE(empty.contains(0));
    EXPECT_FALSE(empty.contains(INT_MAX));
    EXPECT_EQ(empty.join(range_t(2, 5)), range_t(2, 5));
    EXPECT_EQ(range_t(2, 5).join(empty), range_t(2, 5));
    EXPECT_TRUE(empty.intersect(range_t(2, 5)).isEmpty());

    // Disjoint inputs give lower 5 (the larger) and upper 3 (the smaller), so the result is the
    // empty range 5..3.
    range_t disjoint = range_t(0, 3).intersect(range_t(5, 9));
    EXPECT_TRUE(disjoint.isEmpty());
    EXPECT_EQ(disjoint.lower, 5);
    EXPECT_EQ(disjoint.upper, 3);
    EXPECT_EQ(range_t(0, 6).intersect(range_t(4, 9)), range_t(4, 6));
    // Join spans the gap between 0..6 and 8..9, giving the one range 0..9.
    EXPECT_EQ(range_t(0, 6).join(range_t(8, 9)), range_t(0, 9));
}

TEST(RangeTest, BoundsAreKeptAsPassed) {
    range_t r(7, 1);
    EXPECT_EQ(r.lower, 7);
    EXPECT_EQ(r.upper, 1);
    EXPECT_TRUE(r.isEmpty());
    EXPECT_NE(range_t(1, 2), range_t(1, 3));
    EXPECT_EQ(range_t(4), range_t(4, 4));
}

TEST(RangeTest, SizeCountsValuesWithoutOverflow) {
    struct Case {
        range_t range;
        uint64_t size;
    };
    // Worked sizes: -2..2 is 2 - (-2) + 1 = 5, and INT_MIN..INT_MAX is 2^32 = 4294967296, one more
    // than the largest uint32_t, so the count needs 64 bits.
    const Case cases[] = {
        {range_t(4), 1},
        {range_t(-2, 2), 5},
        {range_t(3, 2), 0},
        {range_t(-2000000000, 2000000000), 4000000001ull},
        {range_t(INT_MIN, -1), 2147483648ull},
        {range_t(INT_MIN, INT_MAX), 4294967296ull},
        {range_t(INT_MAX), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.range.size(), c.size) << c.range.lower << ".." << c.range.upper;
    }
}
