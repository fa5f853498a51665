/*
 * Checks dbm operations on small fixed zones against hand-written results, mostly starting from Z
 * over clocks x and y. A matrix is dim * dim raw bounds in row-major order, cell [i][j] bounding
 * x_i - x_j with clock 0 the reference at 0, so row 0 holds lower bounds as negated constants and
 * column 0 upper bounds; raw 1 on the diagonal is the non-strict zero. Emptiness is marked by -1
 * in [0][0], read by isMarkedEmpty, though closureTouched and constrainMarking leave that mark
 * unwritten. Expected matrices are spelled out in full so that closure, strictness and untouched
 * cells are all pinned.
 */
#include "dbm/dbm.h"

#include <gtest/gtest.h>

#include <functional>

#include "matrix_helpers.h"

using namespace dbm;
using namespace dbm_test;

namespace {

// 1 <= x <= 3, 2 < y <= 4, x <= y, closed (x is clock 1, y clock 2).
const Matrix Z = {
    1, le(-1), lt(-2),
    le(3), 1, le(0),
    le(4), le(3), 1,
};

// Prints both matrices on a mismatch.
#define EXPECT_MATRIX(actual, expected, dim) \
    EXPECT_EQ(actual, expected) << "got\n" << show(actual, dim) << "expected\n" << show(expected, dim)

} // namespace

TEST(Closure, ClosesAnOpenMatrixAndAgreesWithPairClosure) {
    Matrix m = initial(3);
    // Only the five bounds in the comment on Z are written; y - x, cell [2][1], stays unbounded,
    // so closure must derive it: y <= 4 with x >= 1 gives y - x <= 3.
    m[1] = le(-1), m[2] = lt(-2), m[3] = le(3), m[5] = le(0), m[6] = le(4);
    Matrix full = m;
    ASSERT_TRUE(closure(full.data(), 3));
    EXPECT_MATRIX(full, Z, 3);
    EXPECT_TRUE(isClosed(full.data(), 3));
    EXPECT_FALSE(isClosed(m.data(), 3));

    Matrix touched = m;
    // All three clocks are marked, so the touched closure must reach the same result.
    const uint32_t bits[1] = {0b111};
    EXPECT_TRUE(closureTouched(touched.data(), 3, bits));
    EXPECT_MATRIX(touched, Z, 3);

    // Building the zone from constraints gives Z too.
    const Matrix built = zoneOf(3, {lower(1, le(-1)), upper(1, le(3)), lower(2, lt(-2)), upper(2, le(4)),
                                    diff(1, 2, le(0))});
    EXPECT_MATRIX(built, Z, 3);
}

TEST(Closure, NegativeCycleIsReportedEmpty) {
    // x - y <= -1 and y - x <= 0.
    Matrix m = initial(3);
    m[1 * 3 + 2] = le(-1);
    m[2 * 3 + 1] = le(0);
    Matrix full = m, touched = m, pivot = m;
    EXPECT_FALSE(closure(full.data(), 3));
    EXPECT_EQ(full[0], -1);
    // Marks clocks 1 and 2, those in the cycle.
    const uint32_t bits[1] = {0b110};
    EXPECT_FALSE(closureTouched(touched.data(), 3, bits));
    EXPECT_EQ(touched[0], 1) << "the touched closure does not mark";
    // One pivot on clock 2 finds the cycle: x - y <= -1 plus y - x <= 0 puts -1 on x's diagonal,
    // and the result is marked.
    EXPECT_FALSE(closePivot(pivot.data(), 3, 2));
    EXPECT_EQ(pivot[0], -1);
    EXPECT_TRUE(isMarkedEmpty(full.data(), 3));
    EXPECT_FALSE(isMarkedEmpty(Z.data(), 3));
}

TEST(Closure, ActiveClosureSkipsClocksWithoutConstants) {
    Matrix m = initial(3);
    m[1 * 3 + 2] = le(1); // x - y <= 1
    m[2 * 3 + 0] = le(2); // y <= 2, so x <= 3 through pivot 2
    // A clock with minusInfinity in both arrays is no pivot, so the first call does not carry y <=
    // 2 into x <= 3; a constant for clock 2 in the second array alone makes it one.
    const int32_t none[3] = {0, 5, minusInfinity};
    const int32_t some[3] = {0, minusInfinity, 5};
    Matrix skipped = m, through = m;
    closureActive(skipped.data(), 3, none, none);
    EXPECT_EQ(skipped[1 * 3 + 0], INF);
    closureActive(through.data(), 3, none, some);
    EXPECT_EQ(through[1 * 3 + 0], le(3));
}

// Each bound goes to Z through constrainOne and, as one constraint, through constrainMany. For
// example y <= 3 also tightens y - x to 3 - 1 = 2, and x <= 1 fixes x at 1, making x - y strict
// below 1 - 2 = -1.
TEST(Constrain, TighteningLooseAndContradictoryBounds) {
    struct Case {
        const char* name;
        uint32_t i, j;
        raw_t raw;
        bool nonEmpty;
        Matrix expected; // empty: unchanged
    } cases[] = {
        {"equal bound", 1, 0, le(3), true, {}},
        {"looser bound", 1, 2, le(1), true, {}},
        {"no bound", 2, 1, INF, true, {}},
        {"upper bound", 2, 0, le(3), true, {1, le(-1), lt(-2), le(3), 1, le(0), le(3), le(2), 1}},
        {"diagonal", 2, 1, lt(1), true, {1, lt(-1), lt(-2), le(3), 1, le(0), lt(4), lt(1), 1}},
        {"x < 1 against x >= 1", 1, 0, lt(1), false, {}},
        {"x <= 1 against x >= 1", 1, 0, le(1), true, {1, le(-1), lt(-2), le(1), 1, lt(-1), le(4), le(3), 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty expected matrix stands for Z: equal, looser or infinite bounds change nothing.
        const Matrix& expected = c.expected.empty() ? Z : c.expected;
        Matrix one = Z;
        EXPECT_EQ(constrainOne(one.data(), 3, c.i, c.j, c.raw), c.nonEmpty);
        Matrix many = Z;
        const constraint_t cs[1] = {{c.i, c.j, c.raw}};
        EXPECT_EQ(constrainMany(many.data(), 3, cs, 1), c.nonEmpty);
        if (c.nonEmpty) {
            EXPECT_MATRIX(one, expected, 3);
            EXPECT_MATRIX(many, expected, 3);
        } else {
            EXPECT_EQ(one[0], -1);
            EXPECT_EQ(many[0], -1);
        }
    }
}

// x <= 2 with x >= 2 leaves exactly x = 2; with x < 2 the same lower bound leaves nothing.
TEST(Constrain, StrictAgainstReverseBoundOfSameValue) {
    Matrix m = initial(2);
    ASSERT_TRUE(constrainOne(m.data(), 2, 1, 0, le(2)));
    EXPECT_TRUE(constrainOne(m.data(), 2, 0, 1, le(-2))); // x = 2
    Matrix s = initial(2);
    ASSERT_TRUE(constrainOne(s.data(), 2, 1, 0, lt(2)));
    EXPECT_FALSE(constrainOne(s.data(), 2, 0, 1, le(-2)));
    EXPECT_EQ(s[0], -1);
}

TEST(Constrain, ManyConstraintsSeeEachOther) {
    // The second contradicts the first, which is not in the matrix before the call.
    Matrix m = initial(3);
    // Neither constraint contradicts the initial zone alone, so emptiness shows only if the second
    // is checked against the first.
    const constraint_t clash[2] = {upper(1, le(1)), lower(1, le(-2))};
    EXPECT_FALSE(constrainMany(m.data(), 3, clash, 2));
    EXPECT_EQ(m[0], -1);

    Matrix empty = initial(3);
    // A null array with count 0 leaves the zone initial.
    EXPECT_TRUE(constrainMany(empty.data(), 3, nullptr, 0));
    EXPECT_TRUE(isInit(empty.data(), 3));

    // Through an index table: constraint clocks 0, 1, 2 are matrix clocks 0, 2, 1.
    const int32_t table[3] = {0, 2, 1};
    const constraint_t swapped[5] = {lower(2, le(-1)), upper(2, le(3)), lower(1, lt(-2)), upper(1, le(4)),
                                     diff(2, 1, le(0))};
    Matrix indexed = initial(3);
    // Constraint clock indices go through the table first, so constraints written with the clocks
    // swapped rebuild Z.
    EXPECT_TRUE(constrainManyIndexed(indexed.data(), 3, table, swapped, 5));
    EXPECT_MATRIX(indexed, Z, 3);
}

TEST(Constrain, MarkingTightensWithoutClosing) {
    Matrix m = initial(4);
    uint32_t bits[1] = {0};
    // Both clocks of each changed cell are marked: x - y, then y, mark clocks 1, 2 and 0. The
    // matrix stays unclosed, so x <= 3 is still missing.
    EXPECT_TRUE(constrainMarking(m.data(), 4, 1, 2, le(1), bits));
    EXPECT_TRUE(constrainMarking(m.data(), 4, 2, 0, le(2), bits));
    EXPECT_EQ(bits[0], 0b111u);
    EXPECT_EQ(m[1 * 4 + 0], INF);
    EXPECT_TRUE(constrainMarking(m.data(), 4, 3, 0, INF, bits));
    EXPECT_EQ(bits[0], 0b111u) << "an unchanged bound marks nothing";
    // Closing the marked clocks derives x <= 1 + 2 = 3.
    EXPECT_TRUE(closureTouched(m.data(), 4, bits));
    EXPECT_EQ(m[1 * 4 + 0], le(3));
    // y > 2 against y <= 2 is empty; constrainMarking reports it without marking [0][0].
    EXPECT_FALSE(constrainMarking(m.data(), 4, 0, 2, lt(-2), bits));
    EXPECT_EQ(m[0], 1);
}

TEST(Constrain, ClockValue) {
    Matrix m = Z;
    // Fixing y at 3 gives y >= 3 and tightens y - x to 3 - 1 = 2.
    EXPECT_TRUE(constrainClockValue(m.data(), 3, 2, 3));
    EXPECT_MATRIX(m, (Matrix{1, le(-1), le(-3), le(3), 1, le(0), le(3), le(2), 1}), 3);
    Matrix same = m;
    // A second call with the same value changes nothing.
    EXPECT_TRUE(constrainClockValue(same.data(), 3, 2, 3));
    EXPECT_MATRIX(same, m, 3);
    // 2 fails y > 2 and 5 fails y <= 4; both mark [0][0] and y's diagonal cell.
    for (int32_t v : {2, 5}) {
        Matrix e = Z;
        EXPECT_FALSE(constrainClockValue(e.data(), 3, 2, v)) << v;
        EXPECT_EQ(e[0], -1);
        EXPECT_EQ(e[2 * 3 + 2], -1);
    }
}

TEST(Intersection, IntersectRelaxedAndIntersects) {
    // b is x >= 2 and y <= 3; the meet with Z keeps x <= y and y > 2.
    const Matrix b = zoneOf(3, {lower(1, le(-2)), upper(2, le(3))});
    Matrix m = Z;
    EXPECT_TRUE(intersect(m.data(), b.data(), 3));
    EXPECT_MATRIX(m, zoneOf(3, {lower(1, le(-2)), upper(1, le(3)), lower(2, lt(-2)), upper(2, le(3)),
                                diff(1, 2, le(0))}),
                  3);
    EXPECT_TRUE(intersects(Z.data(), b.data(), 3));

    const Matrix above = zoneOf(3, {lower(1, lt(-3))}); // x > 3 touches x <= 3 only when relaxed
    EXPECT_FALSE(intersects(Z.data(), above.data(), 3));
    Matrix d = Z;
    EXPECT_FALSE(intersect(d.data(), above.data(), 3));
    EXPECT_EQ(d[0], -1);
    Matrix out(9);
    // Relaxed, x > 3 becomes x >= 3, which with x <= 3 fixes x at 3, and x <= y lifts y to at
    // least 3.
    EXPECT_TRUE(intersectRelaxed(out.data(), Z.data(), above.data(), 3));
    EXPECT_MATRIX(out, zoneOf(3, {lower(1, le(-3)), upper(1, le(3)), lower(2, le(-3)), upper(2, le(4)),
                                  diff(1, 2, le(0))}),
                  3);
    // x >= 4 misses x <= 3 even when relaxed, and the output is marked empty.
    const Matrix far = zoneOf(3, {lower(1, le(-4))});
    EXPECT_FALSE(intersectRelaxed(out.data(), Z.data(), far.data(), 3));
    EXPECT_EQ(out[0], -1);

    // With one clock the matrix is the single reference cell.
    const Matrix one = {1};
    EXPECT_TRUE(intersects(one.data(), one.data(), 1));
}

TEST(Intersection, ConvexHull) {
    Matrix a = zoneOf(3, {upper(1, le(1)), lower(1, le(-1)), upper(2, le(1)), lower(2, le(-1))});
    const Matrix b = zoneOf(3, {upper(1, le(2)), lower(1, le(-2)), upper(2, le(3)), lower(2, le(-3))});
    // The hull of points (1, 1) and (2, 3) bounds each clock by its smallest and largest value and
    // keeps y - x <= 1 and x - y <= 0, which hold at both points.
    convexHull(a.data(), b.data(), 3);
    EXPECT_MATRIX(a, zoneOf(3, {upper(1, le(2)), lower(1, le(-1)), upper(2, le(3)), lower(2, le(-1)),
                               diff(2, 1, le(1)), diff(1, 2, le(0))}),
                  3);
}

// Each operation runs on a copy of Z against a full expected matrix. For example x := 2 bounds y -
// x by 4 - 2 = 2 and makes x - y strict below 2 - 2 = 0 from y > 2; assigning x to itself or
// shifting by 0 leaves Z.
TEST(ClockOperations, KnownResults) {
    struct Case {
        const char* name;
        std::function<void(raw_t*)> op;
        Matrix expected;
    } cases[] = {
        {"delay", [](raw_t* m) { delay(m, 3); }, {1, le(-1), lt(-2), INF, 1, le(0), INF, le(3), 1}},
        {"past", [](raw_t* m) { past(m, 3); }, {1, 1, 1, le(3), 1, le(0), le(4), le(3), 1}},
        {"past from clock 2", [](raw_t* m) { past(m, 3, 2); }, {1, le(-1), 1, le(3), 1, le(0), le(4), le(3), 1}},
        {"free x", [](raw_t* m) { freeClock(m, 3, 1); }, {1, 1, lt(-2), INF, 1, INF, le(4), le(4), 1}},
        {"drop upper bounds of x", [](raw_t* m) { dropUpperBounds(m, 3, 1); },
         {1, le(-1), lt(-2), INF, 1, INF, le(4), le(3), 1}},
        {"drop lower bounds of y", [](raw_t* m) { dropLowerBounds(m, 3, 2); },
         {1, le(-1), 1, le(3), 1, le(3), le(4), le(3), 1}},
        {"drop all upper bounds", [](raw_t* m) { dropAllUpperBounds(m, 3); },
         {1, le(-1), lt(-2), INF, 1, INF, INF, INF, 1}},
        {"drop all lower bounds", [](raw_t* m) { dropAllLowerBounds(m, 3); },
         {1, 1, 1, le(3), 1, le(3), le(4), le(4), 1}},
        {"x := 2", [](raw_t* m) { resetClock(m, 3, 1, 2); }, {1, le(-2), lt(-2), le(2), 1, lt(0), le(4), le(2), 1}},
        {"x := 0", [](raw_t* m) { resetClock(m, 3, 1, 0); }, {1, 1, lt(-2), 1, 1, lt(-2), le(4), le(4), 1}},
        {"x := y", [](raw_t* m) { copyClock(m, 3, 1, 2); }, {1, lt(-2), lt(-2), le(4), 1, 1, le(4), 1, 1}},
        {"x := x", [](raw_t* m) { copyClock(m, 3, 1, 1); }, Z},
        {"x := x + 2", [](raw_t* m) { shiftClock(m, 3, 1, 2); },
         {1, le(-3), lt(-2), le(5), 1, le(2), le(4), le(1), 1}},
        {"x := x + 0", [](raw_t* m) { shiftClock(m, 3, 1, 0); }, Z},
        {"x := y + 1", [](raw_t* m) { assignClockSum(m, 3, 1, 2, 1); },
         {1, lt(-3), lt(-2), le(5), 1, le(1), le(4), le(-1), 1}},
        {"x := x + 2 as a sum", [](raw_t* m) { assignClockSum(m, 3, 1, 1, 2); },
         {1, le(-3), lt(-2), le(5), 1, le(2), le(4), le(1), 1}},
        {"x := y + 0", [](raw_t* m) { assignClockSum(m, 3, 1, 2, 0); },
         {1, lt(-2), lt(-2), le(4), 1, 1, le(4), 1, 1}},
        {"swap", [](raw_t* m) { swapClocks(m, 3, 1, 2); }, {1, lt(-2), le(-1), le(4), 1, le(3), le(3), le(0), 1}},
        {"weaken all", [](raw_t* m) { weakenAll(m, 3); }, {1, le(-1), le(-2), le(3), 1, le(0), le(4), le(3), 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m = Z;
        c.op(m.data());
        EXPECT_MATRIX(m, c.expected, 3);
    }
}

TEST(ClockOperations, BoundQueries) {
    // The result packs a cell's row into the low 16 bits and its column above: for Z, cell [0][1],
    // x's lower bound; with only x - y <= 1, cell [1][2]; 0 once no lower bound is left.
    EXPECT_EQ(findLowerBoundToDrop(Z.data(), 3), 0u | (1u << 16));
    const Matrix diagonalOnly = zoneOf(3, {diff(1, 2, le(1))});
    EXPECT_EQ(findLowerBoundToDrop(diagonalOnly.data(), 3), 1u | (2u << 16));
    Matrix dropped = Z;
    dropAllLowerBounds(dropped.data(), 3);
    EXPECT_EQ(findLowerBoundToDrop(dropped.data(), 3), 0u);

    EXPECT_FALSE(hasOnlyLowerBounds(Z.data(), 3));
    Matrix lowerOnly = Z;
    dropAllUpperBounds(lowerOnly.data(), 3);
    EXPECT_TRUE(hasOnlyLowerBounds(lowerOnly.data(), 3));

    EXPECT_TRUE(isInit(initial(4).data(), 4));
    EXPECT_FALSE(isInit(Z.data(), 3));
    // isUnbounded holds for the initial zone, a delayed zone and a single clock, but not for Z,
    // whose clocks are bounded above.
    EXPECT_TRUE(isUnbounded(initial(3).data(), 3));
    EXPECT_FALSE(isUnbounded(Z.data(), 3));
    Matrix delayed = Z;
    delay(delayed.data(), 3);
    EXPECT_TRUE(isUnbounded(delayed.data(), 3));
    EXPECT_TRUE(isUnbounded(initial(1).data(), 1));

    EXPECT_TRUE(isValid(Z.data(), 3));
    EXPECT_TRUE(diagonalAtMostZero(Z.data(), 3));
    Matrix shifted = Z;
    shiftClock(shifted.data(), 3, 1, -2); // x may now be negative
    // The shift keeps the matrix closed but lets x reach -1, so isValid fails.
    EXPECT_TRUE(isClosed(shifted.data(), 3));
    EXPECT_FALSE(isValid(shifted.data(), 3));
}

// Weakening a row or column drops strictness except where a strict bound elsewhere implies it; a
// strict bound standing alone becomes non-strict.
TEST(ClockOperations, WeakeningKeepsBoundsImpliedThroughStrictOnes) {
    // y - x < 0 and x <= 1 imply y < 1: that bound stays strict in column 0.
    Matrix implied = zoneOf(3, {diff(2, 1, lt(0)), upper(1, le(1))});
    ASSERT_EQ(implied[2 * 3 + 0], lt(1));
    weakenColumn(implied.data(), 3, 0);
    EXPECT_EQ(implied[2 * 3 + 0], lt(1));
    Matrix alone = zoneOf(3, {upper(1, lt(1))});
    weakenColumn(alone.data(), 3, 0);
    EXPECT_EQ(alone[1 * 3 + 0], le(1));

    // x >= 1 and x - y < 0 imply y > 1: that bound stays strict in row 0.
    Matrix row0 = zoneOf(3, {lower(1, le(-1)), diff(1, 2, lt(0))});
    ASSERT_EQ(row0[2], lt(-1));
    weakenRow(row0.data(), 3, 0);
    EXPECT_EQ(row0[2], lt(-1));
    Matrix lone = zoneOf(3, {lower(2, lt(-1))});
    weakenRow(lone.data(), 3, 0);
    EXPECT_EQ(lone[2], le(-1));
}

// Example: with constant 2 for x, x <= 3 is dropped, and closure restores x <= 4 through x <= y <=
// 4; every result must still include Z.
TEST(Extrapolation, KnownResults) {
    const int32_t M = minusInfinity;
    const int32_t max24[3] = {0, 2, 4}, max2none[3] = {0, 2, M}, max04[3] = {0, 0, 4};
    const int32_t lower24[3] = {0, 2, 4}, upper51[3] = {0, 5, 1};
    // A negative constant other than the marker: row 0 gets <= 0, other cells the strict bound < -c.
    const int32_t max5neg[3] = {0, 5, -1}, upper5neg[3] = {0, 5, -1};
    struct Case {
        const char* name;
        std::function<void(raw_t*)> op;
        Matrix expected;
    } cases[] = {
        {"max", [&](raw_t* m) { extrapolateMaxConstants(m, 3, max24); }, {1, le(-1), lt(-2), le(4), 1, le(0), le(4), le(3), 1}},
        {"max without constant for y", [&](raw_t* m) { extrapolateMaxConstants(m, 3, max2none); },
         {1, le(-1), 1, INF, 1, INF, INF, INF, 1}},
        {"max diagonal", [&](raw_t* m) { extrapolateMaxConstantsDiagonal(m, 3, max24); },
         {1, le(-1), lt(-2), le(4), 1, le(0), le(4), le(3), 1}},
        {"max diagonal, x above its constant", [&](raw_t* m) { extrapolateMaxConstantsDiagonal(m, 3, max04); },
         {1, lt(0), lt(-2), INF, 1, INF, le(4), lt(4), 1}},
        {"lower upper", [&](raw_t* m) { extrapolateLowerUpper(m, 3, lower24, upper51); },
         {1, le(-1), lt(-1), le(4), 1, le(0), le(4), le(3), 1}},
        {"lower upper diagonal", [&](raw_t* m) { extrapolateLowerUpperDiagonal(m, 3, lower24, upper51); },
         {1, le(-1), lt(-1), INF, 1, INF, le(4), le(3), 1}},
        {"max, negative constant for y", [&](raw_t* m) { extrapolateMaxConstants(m, 3, max5neg); },
         {1, le(-1), lt(0), le(3), 1, lt(1), INF, INF, 1}},
        {"lower upper, negative upper constant for y", [&](raw_t* m) { extrapolateLowerUpper(m, 3, lower24, upper5neg); },
         {1, le(-1), lt(0), lt(5), 1, lt(1), le(4), le(3), 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m = Z;
        c.op(m.data());
        EXPECT_MATRIX(m, c.expected, 3);
        EXPECT_TRUE(isIncluded(Z.data(), m.data(), 3));
    }
    // A difference below the negated constant of its column: y >= x + 2 with constant 1 for y.
    const Matrix apart = zoneOf(3, {diff(1, 2, le(-2))});
    // With constant 1 for y, the derived y >= 2 widens to y > 1 and x - y <= -2 to x - y < -1;
    // both extrapolations give the same matrix.
    const Matrix widened = {1, 1, lt(-1), INF, 1, lt(-1), INF, INF, 1};
    const int32_t max21[3] = {0, 2, 1};
    Matrix m = apart;
    extrapolateMaxConstants(m.data(), 3, max21);
    EXPECT_MATRIX(m, widened, 3);
    m = apart;
    extrapolateLowerUpper(m.data(), 3, lower24, upper51);
    EXPECT_MATRIX(m, widened, 3);

    // Constants above every bound change nothing.
    const int32_t big[3] = {0, 10, 10};
    // Constants above every bound of Z leave it unchanged.
    for (auto op : {extrapolateMaxConstants, extrapolateMaxConstantsDiagonal}) {
        Matrix m = Z;
        op(m.data(), 3, big);
        EXPECT_MATRIX(m, Z, 3);
    }
}

TEST(Comparison, RelationAndInclusion) {
    // Z lies within its delay, giving Subset one way and Superset the other; zones bounding
    // different clocks give Different.
    Matrix delayed = Z;
    delay(delayed.data(), 3);
    const Matrix xSmall = zoneOf(3, {upper(1, le(1))}), ySmall = zoneOf(3, {upper(2, le(1))});
    struct Case {
        const Matrix *a, *b;
        relation_t relation;
    } cases[] = {
        {&Z, &delayed, Subset}, {&delayed, &Z, Superset}, {&Z, &Z, Equal}, {&xSmall, &ySmall, Different},
    };
    for (const Case& c : cases) {
        Matrix copy = *c.b; // a separate array, so the cells are read
        EXPECT_EQ(compareZones(c.a->data(), copy.data(), 3), c.relation) << relationName(c.relation);
        EXPECT_EQ(isIncluded(c.a->data(), copy.data(), 3), (c.relation & Subset) != 0);
    }

    // [0][0] and the last diagonal cell are not compared.
    Matrix odd = Z;
    odd[0] = le(1);
    odd[8] = le(1);
    EXPECT_EQ(compareZones(Z.data(), odd.data(), 3), Equal);
    EXPECT_TRUE(isIncluded(odd.data(), Z.data(), 3));
    Matrix middle = Z;
    // The middle diagonal cell is read: a looser value there leaves Z a Subset.
    middle[4] = le(1);
    EXPECT_EQ(compareZones(Z.data(), middle.data(), 3), Subset);

    // The same array is Equal without being read.
    Matrix garbage = Z;
    garbage[0] = -1;
    EXPECT_EQ(compareZones(garbage.data(), garbage.data(), 3), Equal);
    EXPECT_TRUE(isIncluded(garbage.data(), garbage.data(), 3));
    // At dimension 1 only [0][0] exists and it is not compared, so even different arrays are
    // Equal.
    EXPECT_EQ(compareZones(garbage.data(), Z.data(), 1), Equal);
}

TEST(Comparison, PointsOnStrictAndNonStrictBounds) {
    struct IntCase {
        int32_t x, y;
        bool inside;
    } ints[] = {{1, 3, true}, {3, 3, true}, {3, 4, true}, {1, 2, false}, {4, 4, false}, {0, 3, false}, {3, 2, false}};
    // y > 2 excludes (1, 2), x <= 3 excludes (4, 4), x >= 1 excludes (0, 3) and x <= y excludes
    // (3, 2).
    for (const IntCase& c : ints) {
        const int32_t p[3] = {0, c.x, c.y};
        EXPECT_EQ(containsPoint(p, Z.data(), 3), c.inside) << c.x << "," << c.y;
        const double r[3] = {0, double(c.x), double(c.y)};
        EXPECT_EQ(containsRealPoint(r, Z.data(), 3), c.inside) << c.x << "," << c.y;
    }
    struct RealCase {
        double x, y;
        bool inside;
    } reals[] = {
        {1, 2.0, false},        // on the strict bound y > 2
        {1, 2.0 + 1e-15, false}, // inside it by less than the tolerance
        {1, 2.0 + 1e-14, true},
        {3 + 1e-15, 3.5, true}, // beyond x <= 3 by less than the tolerance
        {3 + 1e-14, 3.5, false},
        {2.5, 2.25, false},
    };
    // The tolerance for real points lies between 1e-15 and 1e-14: smaller excesses over a
    // non-strict bound still count as inside, and smaller margins inside a strict bound still
    // count as outside.
    for (const RealCase& c : reals) {
        const double p[3] = {0, c.x, c.y};
        EXPECT_EQ(containsRealPoint(p, Z.data(), 3), c.inside) << c.x << "," << c.y;
    }
}

TEST(Resize, KeepsDropsAndAddsClocks) {
    // Old clocks at positions 0, 1, 2; new clocks at 0, 2 and a new one at 3.
    const uint32_t oldBits[1] = {0b0111}, newBits[1] = {0b1101};
    uint32_t positions[4] = {99, 99, 99, 99};
    int32_t oldIndex[4] = {7, 7, 7, 7};
    // Each kept or added position maps to its new index, and each new index to its old one or -1
    // for an added clock; the return is the new dimension. Position 2, y, becomes index 1 from old
    // index 2, and position 3 becomes index 2, new.
    EXPECT_EQ(buildResizeTable(oldBits, newBits, 1, positions, oldIndex), 3u);
    EXPECT_EQ(positions[0], 0u);
    EXPECT_EQ(positions[1], 99u) << "a position without new bit is not written";
    EXPECT_EQ(positions[2], 1u);
    EXPECT_EQ(positions[3], 2u);
    EXPECT_EQ(oldIndex[0], 0);
    EXPECT_EQ(oldIndex[1], 2);
    EXPECT_EQ(oldIndex[2], -1);

    Matrix dst(9, 12345);
    // The reference and y are kept; the added clock has no upper bound and a lower bound of 0, so
    // y - new <= 4 follows from y <= 4.
    EXPECT_EQ(resize(Z.data(), dst.data(), 3, oldBits, newBits, 1, positions), 3u);
    EXPECT_MATRIX(dst, (Matrix{1, lt(-2), 1, le(4), 1, le(4), INF, INF, 1}), 3);

    const uint32_t onlyReference[1] = {0b1};
    Matrix single(9, 12345);
    EXPECT_EQ(resize(Z.data(), single.data(), 3, oldBits, onlyReference, 1, positions), 1u);
    EXPECT_EQ(single[0], 1);
    EXPECT_EQ(single[1], 12345) << "a resize to one clock writes only [0][0]";

    // Bits in a second word: positions 33 and 40 survive.
    const uint32_t oldWide[2] = {0b1, (1u << 1) | (1u << 8)}, newWide[2] = {0b1, (1u << 1) | (1u << 8)};
    uint32_t widePositions[64];
    const Matrix wide = zoneOf(3, {upper(1, le(2)), upper(2, le(5))});
    Matrix copy(9);
    EXPECT_EQ(resize(wide.data(), copy.data(), 3, oldWide, newWide, 2, widePositions), 3u);
    EXPECT_EQ(widePositions[33], 1u);
    EXPECT_EQ(widePositions[40], 2u);
    EXPECT_MATRIX(copy, wide, 3);
}

// With one clock, closure, delay, past, intersection and point tests all leave the single
// reference cell at 1.
TEST(Dimension1, TouchesOnlyTheReferenceCell) {
    Matrix m = {1};
    init(m.data(), 1);
    EXPECT_TRUE(closure(m.data(), 1));
    delay(m.data(), 1);
    past(m.data(), 1);
    EXPECT_TRUE(intersect(m.data(), m.data(), 1));
    EXPECT_TRUE(isInit(m.data(), 1));
    const int32_t p[1] = {0};
    EXPECT_TRUE(containsPoint(p, m.data(), 1));
    EXPECT_EQ(m, Matrix{1});
}
