/*
 * Checks the raw bound encoding and its arithmetic: a raw value is twice the constant plus one for
 * a non-strict bound, so comparing raw values orders bounds by tightness. Sums, complements,
 * contradiction, weakening, shifting, infinity and the relation codes with their names are pinned
 * case by case.
 */
#include "dbm/constraints.h"

#include <gtest/gtest.h>

using namespace dbm;

// Trace: 3 non-strict is 2 * 3 + 1 = 7 and -2 strict is -4; the last two cases are the largest and
// smallest finite raws.
TEST(RawBound, EncodesValueAndStrictness) {
    struct Case {
        int32_t c;
        bool strict;
        raw_t raw;
    } cases[] = {
        {3, false, 7}, {3, true, 6}, {0, false, 1}, {0, true, 0}, {-2, false, -3}, {-2, true, -4},
        {0x3ffffffe, false, rawMaxFinite}, {-0x3fffffff, true, rawMinFinite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(makeRaw(c.c, c.strict), c.raw);
        EXPECT_EQ(boundValue(c.raw), c.c);
        EXPECT_EQ(isStrict(c.raw), c.strict);
        EXPECT_TRUE(isFinite(c.raw));
    }
    EXPECT_EQ(rawLe(0), rawLeZero);
    EXPECT_EQ(rawLt(0), rawLtZero);
    EXPECT_TRUE(isInfinite(rawInfinity));
    EXPECT_EQ(boundValue(rawInfinity), boundInfinity);
    EXPECT_EQ(uint32_t(minusInfinity), 0xc0000001u);
    // A tighter raw is smaller; strict is tighter than non-strict at one value.
    EXPECT_LT(rawLt(2), rawLe(2));
    EXPECT_LT(rawLe(1), rawLt(2));
}

// Example: non-strict -2 plus strict 1 has value -1 and is strict because one operand is;
// non-strict -2 plus non-strict 2 is exactly the non-strict zero. rawSum is checked in both
// orders, and rawAdd must agree on finite operands.
TEST(RawBound, SumIsNonStrictOnlyWhenBothAre) {
    struct Case {
        raw_t a, b, sum;
    } cases[] = {
        {rawLe(2), rawLe(3), rawLe(5)},  {rawLe(2), rawLt(3), rawLt(5)},   {rawLt(2), rawLt(3), rawLt(5)},
        {rawLe(-2), rawLt(1), rawLt(-1)}, {rawLe(-2), rawLe(2), rawLeZero}, {rawLt(-4), rawLe(-5), rawLt(-9)},
        {rawLe(0x3ffffffe), rawLe(-1), rawLe(0x3ffffffd)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rawSum(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(rawSum(c.b, c.a), c.sum);
        EXPECT_EQ(rawAdd(c.a, c.b), c.sum);
    }
    // rawAdd lets infinity absorb a finite bound on either side.
    EXPECT_EQ(rawAdd(rawInfinity, rawLe(-5)), rawInfinity);
    EXPECT_EQ(rawAdd(rawLt(3), rawInfinity), rawInfinity);
}

TEST(RawBound, ComplementAndContradiction) {
    // A complement covers the points a bound excludes: not (<= 3) is > 3, written as the reverse
    // bound < -3, so the strictness flips.
    EXPECT_EQ(rawComplement(rawLe(3)), rawLt(-3));
    EXPECT_EQ(rawComplement(rawLt(3)), rawLe(-3));
    EXPECT_EQ(rawComplement(rawLeZero), rawLtZero);
    // < c against <= -c leaves no point; <= c against <= -c fixes the difference.
    EXPECT_TRUE(contradicts(rawLt(2), rawLe(-2)));
    EXPECT_TRUE(contradicts(rawLe(2), rawLt(-2)));
    EXPECT_FALSE(contradicts(rawLe(2), rawLe(-2)));
    EXPECT_FALSE(contradicts(rawLe(2), rawLt(-1)));
    // rawWeak keeps the value and drops strictness, leaving infinity alone; rawShift adds a
    // constant and keeps strictness, so < -1 moved by 3 is < 2.
    EXPECT_EQ(rawWeak(rawLt(4)), rawLe(4));
    EXPECT_EQ(rawWeak(rawInfinity), rawInfinity);
    EXPECT_EQ(rawShift(rawLt(-1), 3), rawLt(2));
}

TEST(Relation, CodesAndNames) {
    // Superset and Subset are separate bits, so Equal is both and Different neither; any code
    // outside 0 to 3 is named Error.
    EXPECT_EQ(Equal, Superset | Subset);
    struct Case {
        int code;
        const char* name;
    } cases[] = {{0, "Different"}, {1, "Superset"}, {2, "Subset"}, {3, "Equal"}, {4, "Error"}, {-1, "Error"}};
    for (const Case& c : cases) EXPECT_STREQ(relationName(c.code), c.name);
}
