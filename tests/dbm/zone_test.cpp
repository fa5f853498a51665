/*
 * Tests zone_t, a handle to a reference-counted matrix block, against the plain dbm matrix
 * functions. Each mutating method must give the same matrix as its counterpart, copy the block
 * only when a shared or interned block would change, and never let a change show through another
 * handle. Further tests cover the intern table: equal matrices share one block, releasing the last
 * handle unlinks the block, and the table doubles in size. Others cover per-dimension free lists,
 * the shared one-clock reference block, dimension limits, relations, valuations, text output,
 * delays and pools. zoneFrom and matrixOf move matrices into and out of zones, so results compare
 * as plain vectors.
 */
#include "dbm/zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "dbm/dbm.h"
#include "dbm/pool.h"
#include "matrix_helpers.h"

using namespace dbm;
using namespace dbm_test;

namespace {

// Released only after the zone tables are torn down at exit: constructed
// (constant-initialised) before any table exists.
zone_t lateZone;
// Holds one pool entry taken in the exit test and hands it back to recordPool when destroyed
// during static destruction.
struct LateEntry {
    void* entry = nullptr;
    ~LateEntry() {
        // When no test stored an entry the pointer stays null and nothing is given back.
        if (entry != nullptr) recordPool().give(entry);
    }
} lateEntry;

// Makes a dim-clock zone and copies m into it; m must hold dim*dim cells.
zone_t zoneFrom(const Matrix& m, uint32_t dim) {
    zone_t z(dim);
    z.assign(m.data(), dim);
    return z;
}

// Copies the zone's dim*dim cells out so they can be compared with ==. The product is taken in
// size_t before the pointer arithmetic.
Matrix matrixOf(const zone_t& z) {
    const raw_t* m = z.getMatrix();
    return Matrix(m, m + size_t(z.getDimension()) * z.getDimension());
}

// m is taken by value, so the caller's matrix stays as it is and the changed copy is returned.
Matrix applied(Matrix m, uint32_t dim, const std::function<void(raw_t*, uint32_t)>& op) {
    op(m.data(), dim);
    return m;
}

struct Names : ClockNames {
    // Maps clock 0 to "0" and clocks 1 to 3 to x, y and z, so it serves only zones of at most four
    // clocks.
    std::string getName(uint32_t clock) const override { return std::string(1, "0xyz"[clock]); }
};

// 1 <= x <= 5, y < 4, x - y <= 2 (x is clock 1, y clock 2).
const Matrix Z1 = zoneOf(3, {lower(1, le(-1)), upper(1, le(5)), upper(2, lt(4)), diff(1, 2, le(2))});
const Matrix INIT3 = initial(3);
// Every cell is 1, which is what the setZero cases write with std::fill on the plain matrix.
const Matrix ZERO3(9, 1);
// x == y, x <= 4.
const Matrix EQUAL_XY = zoneOf(3, {diff(1, 2, le(0)), diff(2, 1, le(0)), upper(1, le(4))});

using ZoneOp = std::function<void(zone_t&)>;
using MatrixOp = std::function<void(raw_t*, uint32_t)>;

// One row of the copy-on-write table. The matrix operation run on start defines the result that
// the zone method must reproduce.
struct WriteCase {
    const char* name;
    Matrix start;
    ZoneOp onZone;
    MatrixOp onMatrix;           // the same operation on a plain matrix
    bool unlinksPrivate = false; // takes a private block out of the intern table even when nothing changes
};

// Cases mostly come in pairs: one that changes the start matrix and one whose start already equals
// the result, such as delay of a delayed zone. This way both the copy and the no-copy path of each
// wrapper run.
std::vector<WriteCase> writeCases() {
    // Both bounds already hold in Z1: x <= 5 implies x <= 6, and x - y <= 2 implies x - y <= 3. So
    // constrainMany changes nothing, yet its case is flagged true below.
    const constraint_t implied[] = {upper(1, le(6)), diff(1, 2, le(3))};
    const constraint_t tightening[] = {upper(1, le(4)), lower(2, le(-1))};
    const Matrix inside = zoneOf(3, {lower(1, le(-2)), upper(1, le(3)), lower(2, le(-1)), upper(2, le(2))});
    const constraint_t tighteningSwapped[] = {upper(2, le(3)), lower(1, le(-2))};
    // These start matrices come from applying the operation once, so applying it again must leave
    // them equal.
    const Matrix reset = applied(Z1, 3, [](raw_t* m, uint32_t d) { dbm::resetClock(m, d, 1, 3); });
    const Matrix copied = applied(Z1, 3, [](raw_t* m, uint32_t d) { dbm::copyClock(m, d, 1, 2); });
    const Matrix summed = applied(Z1, 3, [](raw_t* m, uint32_t d) { dbm::assignClockSum(m, d, 1, 2, 3); });
    const Matrix delayed = applied(Z1, 3, [](raw_t* m, uint32_t d) { dbm::delay(m, d); });
    const Matrix yFree = applied(Z1, 3, [](raw_t* m, uint32_t d) { dbm::freeClock(m, d, 2); });
    return {
        {"constrain to the same bound", Z1, [](zone_t& z) { z.constrain(1, 0, le(5)); },
         [](raw_t* m, uint32_t d) { dbm::constrainOne(m, d, 1, 0, le(5)); }},
        {"constrain to a tighter bound", Z1, [](zone_t& z) { z.constrain(1, 0, le(3)); },
         [](raw_t* m, uint32_t d) { dbm::constrainOne(m, d, 1, 0, le(3)); }},
        {"constrainClockValue", Z1, [](zone_t& z) { z.constrainClockValue(1, 2); },
         [](raw_t* m, uint32_t d) { dbm::constrainClockValue(m, d, 1, 2); }},
        {"constrainMany implied", Z1, [=](zone_t& z) { z.constrainMany(implied, 2); },
         [=](raw_t* m, uint32_t d) { dbm::constrainMany(m, d, implied, 2); }, true},
        {"constrainMany tightening", Z1, [=](zone_t& z) { z.constrainMany(tightening, 2); },
         [=](raw_t* m, uint32_t d) { dbm::constrainMany(m, d, tightening, 2); }},
        {"constrainManyIndexed tightening", Z1,
         [=](zone_t& z) {
             // The zone and the matrix version receive the same index table, which sends 1 to 2
             // and 2 to 1. The test only needs the two versions to agree.
             const int32_t swap[] = {0, 2, 1};
             z.constrainManyIndexed(swap, tighteningSwapped, 2);
         },
         [=](raw_t* m, uint32_t d) {
             const int32_t swap[] = {0, 2, 1};
             dbm::constrainManyIndexed(m, d, swap, tighteningSwapped, 2);
         }},
        {"delay", Z1, [](zone_t& z) { z.delay(); }, [](raw_t* m, uint32_t d) { dbm::delay(m, d); }},
        {"delay of a delayed zone", delayed, [](zone_t& z) { z.delay(); },
         [](raw_t* m, uint32_t d) { dbm::delay(m, d); }},
        {"past", Z1, [](zone_t& z) { z.past(); }, [](raw_t* m, uint32_t d) { dbm::past(m, d, 1); }},
        {"past of the initial zone", INIT3, [](zone_t& z) { z.past(); },
         [](raw_t* m, uint32_t d) { dbm::past(m, d, 1); }},
        {"freeClock", Z1, [](zone_t& z) { z.freeClock(1); }, [](raw_t* m, uint32_t d) { dbm::freeClock(m, d, 1); }},
        {"freeClock of a free clock", yFree, [](zone_t& z) { z.freeClock(2); },
         [](raw_t* m, uint32_t d) { dbm::freeClock(m, d, 2); }},
        {"dropUpperBounds", Z1, [](zone_t& z) { z.dropUpperBounds(1); },
         [](raw_t* m, uint32_t d) { dbm::dropUpperBounds(m, d, 1); }},
        {"dropLowerBounds", Z1, [](zone_t& z) { z.dropLowerBounds(1); },
         [](raw_t* m, uint32_t d) { dbm::dropLowerBounds(m, d, 1); }},
        {"dropLowerBounds of a clock without", yFree, [](zone_t& z) { z.dropLowerBounds(2); },
         [](raw_t* m, uint32_t d) { dbm::dropLowerBounds(m, d, 2); }},
        {"dropAllUpperBounds", Z1, [](zone_t& z) { z.dropAllUpperBounds(); },
         [](raw_t* m, uint32_t d) { dbm::dropAllUpperBounds(m, d); }},
        {"dropAllUpperBounds of the initial zone", INIT3, [](zone_t& z) { z.dropAllUpperBounds(); },
         [](raw_t* m, uint32_t d) { dbm::dropAllUpperBounds(m, d); }},
        {"dropAllLowerBounds", Z1, [](zone_t& z) { z.dropAllLowerBounds(); },
         [](raw_t* m, uint32_t d) { dbm::dropAllLowerBounds(m, d); }},
        {"dropAllLowerBounds of the initial zone", INIT3, [](zone_t& z) { z.dropAllLowerBounds(); },
         [](raw_t* m, uint32_t d) { dbm::dropAllLowerBounds(m, d); }},
        {"resetClock", Z1, [](zone_t& z) { z.resetClock(1, 3); },
         [](raw_t* m, uint32_t d) { dbm::resetClock(m, d, 1, 3); }},
        {"resetClock to its value", reset, [](zone_t& z) { z.resetClock(1, 3); },
         [](raw_t* m, uint32_t d) { dbm::resetClock(m, d, 1, 3); }},
        {"copyClock", Z1, [](zone_t& z) { z.copyClock(1, 2); },
         [](raw_t* m, uint32_t d) { dbm::copyClock(m, d, 1, 2); }},
        {"copyClock of equal clocks", copied, [](zone_t& z) { z.copyClock(1, 2); },
         [](raw_t* m, uint32_t d) { dbm::copyClock(m, d, 1, 2); }},
        {"assignClockSum", Z1, [](zone_t& z) { z.assignClockSum(1, 2, 3); },
         [](raw_t* m, uint32_t d) { dbm::assignClockSum(m, d, 1, 2, 3); }},
        {"assignClockSum already holding", summed, [](zone_t& z) { z.assignClockSum(1, 2, 3); },
         [](raw_t* m, uint32_t d) { dbm::assignClockSum(m, d, 1, 2, 3); }},
        {"updateClock shifting", Z1, [](zone_t& z) { z.updateClock(1, 1, 2); },
         [](raw_t* m, uint32_t d) { dbm::shiftClock(m, d, 1, 2); }},
        {"weakenAll", Z1, [](zone_t& z) { z.weakenAll(); }, [](raw_t* m, uint32_t d) { dbm::weakenAll(m, d); }},
        {"weakenAll without strict bounds", INIT3, [](zone_t& z) { z.weakenAll(); },
         [](raw_t* m, uint32_t d) { dbm::weakenAll(m, d); }},
        {"weakenColumn", Z1, [](zone_t& z) { z.weakenColumn(0); },
         [](raw_t* m, uint32_t d) { dbm::weakenColumn(m, d, 0); }},
        {"weakenColumn without strict bounds", EQUAL_XY, [](zone_t& z) { z.weakenColumn(1); },
         [](raw_t* m, uint32_t d) { dbm::weakenColumn(m, d, 1); }},
        {"weakenRow", Z1, [](zone_t& z) { z.weakenRow(2); }, [](raw_t* m, uint32_t d) { dbm::weakenRow(m, d, 2); }},
        {"weakenRow without strict bounds", EQUAL_XY, [](zone_t& z) { z.weakenRow(2); },
         [](raw_t* m, uint32_t d) { dbm::weakenRow(m, d, 2); }},
        {"swapClocks", Z1, [](zone_t& z) { z.swapClocks(1, 2); },
         [](raw_t* m, uint32_t d) { dbm::swapClocks(m, d, 1, 2); }},
        {"swapClocks of equal clocks", EQUAL_XY, [](zone_t& z) { z.swapClocks(1, 2); },
         [](raw_t* m, uint32_t d) { dbm::swapClocks(m, d, 1, 2); }},
        {"convexHull with a zone inside", Z1, [=](zone_t& z) { z.convexHull(inside.data()); },
         [=](raw_t* m, uint32_t d) { dbm::convexHull(m, inside.data(), d); }},
        {"convexHull with a wider zone", inside, [](zone_t& z) { z.convexHull(Z1.data()); },
         [](raw_t* m, uint32_t d) { dbm::convexHull(m, Z1.data(), d); }},
        {"setInit", Z1, [](zone_t& z) { z.setInit(); }, [](raw_t* m, uint32_t d) { dbm::init(m, d); }},
        {"setInit of the initial zone", INIT3, [](zone_t& z) { z.setInit(); },
         [](raw_t* m, uint32_t d) { dbm::init(m, d); }},
        {"setZero", Z1, [](zone_t& z) { z.setZero(); }, [](raw_t* m, uint32_t d) { std::fill(m, m + d * d, 1); }},
        {"setZero of the zero zone", ZERO3, [](zone_t& z) { z.setZero(); },
         [](raw_t* m, uint32_t d) { std::fill(m, m + d * d, 1); }},
        {"assign an equal matrix", Z1, [](zone_t& z) { z.assign(Z1.data(), 3); },
         [](raw_t* m, uint32_t d) {
             // Copies all nine cells; d goes unused because Z1 has dimension 3.
             std::copy(Z1.begin(), Z1.end(), m);
             (void)d;
         }},
        {"assign another matrix", Z1, [](zone_t& z) { z.assign(INIT3.data(), 3); },
         [](raw_t* m, uint32_t d) {
             std::copy(INIT3.begin(), INIT3.end(), m);
             (void)d;
         }},
    };
}

} // namespace

// Every mutating wrapper, on a shared, an interned and a private block: the
// result is the plain matrix operation's; a block that would stay equal stays
// shared (or interned); a change never shows through another handle.
TEST(ZoneCopyOnWrite, WrappersMatchMatrixOperationsAndCopyOnlyOnChange) {
    // Each case is run three ways: on a block shared with another handle, on an interned block,
    // and on a block owned by one handle alone.
    for (const WriteCase& c : writeCases()) {
        SCOPED_TRACE(c.name);
        const Matrix expected = applied(c.start, 3, c.onMatrix);
        // changes selects the expected branch: a copy when the result differs from start, the kept
        // block otherwise.
        const bool changes = expected != c.start;

        zone_t original = zoneFrom(c.start, 3);
        zone_t shared = original;
        zoneblock_t* block = original.getBlock();
        c.onZone(shared);
        EXPECT_EQ(matrixOf(shared), expected);
        EXPECT_EQ(matrixOf(original), c.start);
        // On a change, shared moves to a new block and original keeps the old one with count 1.
        // Without a change both handles still hold the block, so its count is 2.
        EXPECT_EQ(shared.getBlock() == block, !changes);
        EXPECT_EQ(block->refcount, changes ? 1 : 2);

        zone_t interned = zoneFrom(c.start, 3);
        internZone(interned);
        // The table size is read after interning so that an unlink shows up as exactly one block
        // fewer.
        uint32_t count = internedBlockCount();
        block = interned.getBlock();
        c.onZone(interned);
        EXPECT_EQ(matrixOf(interned), expected);
        // An interned block leaves the table when its matrix changes, and also for cases flagged
        // unlinksPrivate, even though the matrix stays equal.
        const bool unlinked = changes || c.unlinksPrivate;
        EXPECT_EQ(interned.getBlock()->isInterned(), !unlinked);
        EXPECT_EQ(internedBlockCount(), unlinked ? count - 1 : count);

        // A block held by one handle is changed in place, so only the resulting matrix is checked.
        zone_t own = zoneFrom(c.start, 3);
        c.onZone(own);
        EXPECT_EQ(matrixOf(own), expected);
    }
}

// The same on random zones, so that every test-before-copy agrees with its
// matrix operation on zones the table does not show.
TEST(ZoneCopyOnWrite, RandomZonesAreCopiedExactlyWhenTheyChange) {
    // A fixed seed keeps the 400 rounds reproducible.
    std::mt19937 rng(20261215);
    const auto pick = [&](uint32_t n) { return uint32_t(rng() % n); };
    for (int round = 0; round < 400; ++round) {
        // Dimensions run from 2 to 5, so each pick of a second clock below has at least one other
        // index to choose from.
        const uint32_t dim = 2 + pick(4);
        Matrix m = initial(dim);
        for (uint32_t c = pick(7); c > 0; --c) {
            // j steps 1 to dim-1 places around from i, so it is never equal to i.
            const uint32_t i = pick(dim), j = (i + 1 + pick(dim - 1)) % dim;
            // Bound values run from -4 to 7.
            const int32_t value = int32_t(pick(12)) - 4;
            Matrix next = m;
            // A constraint is kept only if constrainOne reports a non-empty result; otherwise m
            // stays as it was. So every start zone is non-empty.
            if (dbm::constrainOne(next.data(), dim, i, j, pick(2) ? le(value) : lt(value))) m = next;
        }
        // a is a clock from 1 to dim-1, and b is the next one, wrapping to 1. With dim 2, (1 % 1)
        // + 1 gives b == a.
        const uint32_t k = pick(dim), a = 1 + pick(dim - 1), b = (a % (dim - 1)) + 1;
        const int32_t v = int32_t(pick(5));
        // other bounds clock a from above by 0 to 5 and serves as the convex hull argument.
        const Matrix other = zoneOf(dim, {upper(a, le(int32_t(pick(6))))});
        // Each pair holds the zone method and its matrix counterpart, and both capture the same k,
        // a, b and v.
        const std::vector<std::pair<ZoneOp, MatrixOp>> ops = {
            {[&](zone_t& z) { z.weakenColumn(k); }, [&](raw_t* x, uint32_t d) { dbm::weakenColumn(x, d, k); }},
            {[&](zone_t& z) { z.weakenRow(k); }, [&](raw_t* x, uint32_t d) { dbm::weakenRow(x, d, k); }},
            {[&](zone_t& z) { z.weakenAll(); }, [&](raw_t* x, uint32_t d) { dbm::weakenAll(x, d); }},
            {[&](zone_t& z) { z.freeClock(k); }, [&](raw_t* x, uint32_t d) { dbm::freeClock(x, d, k); }},
            {[&](zone_t& z) { z.dropUpperBounds(k); }, [&](raw_t* x, uint32_t d) { dbm::dropUpperBounds(x, d, k); }},
            {[&](zone_t& z) { z.dropLowerBounds(k); }, [&](raw_t* x, uint32_t d) { dbm::dropLowerBounds(x, d, k); }},
            {[&](zone_t& z) { z.dropAllLowerBounds(); }, [&](raw_t* x, uint32_t d) { dbm::dropAllLowerBounds(x, d); }},
            {[&](zone_t& z) { z.dropAllUpperBounds(); }, [&](raw_t* x, uint32_t d) { dbm::dropAllUpperBounds(x, d); }},
            {[&](zone_t& z) { z.delay(); }, [&](raw_t* x, uint32_t d) { dbm::delay(x, d); }},
            {[&](zone_t& z) { z.past(); }, [&](raw_t* x, uint32_t d) { dbm::past(x, d, 1); }},
            {[&](zone_t& z) { z.resetClock(a, v); }, [&](raw_t* x, uint32_t d) { dbm::resetClock(x, d, a, v); }},
            {[&](zone_t& z) { z.copyClock(a, b); }, [&](raw_t* x, uint32_t d) { dbm::copyClock(x, d, a, b); }},
            {[&](zone_t& z) { z.assignClockSum(a, b, v); },
             [&](raw_t* x, uint32_t d) { dbm::assignClockSum(x, d, a, b, v); }},
            {[&](zone_t& z) { z.convexHull(other.data()); },
             [&](raw_t* x, uint32_t d) { dbm::convexHull(x, other.data(), d); }},
        };
        for (size_t o = 0; o < ops.size(); ++o) {
            // The trace shows the operation's index and the start matrix, so a failing random case
            // can be rebuilt.
            SCOPED_TRACE("operation " + std::to_string(o) + " on\n" + show(m, dim));
            const Matrix expected = applied(m, dim, ops[o].second);
            zone_t original = zoneFrom(m, dim), shared = original;
            ops[o].first(shared);
            // ASSERT ends the test at the first mismatch instead of piling up follow-on failures
            // from later rounds.
            ASSERT_EQ(matrixOf(shared), expected);
            // The block stays shared exactly when the matrix operation left m unchanged.
            ASSERT_EQ(shared.getBlock() == original.getBlock(), expected == m);
            ASSERT_EQ(matrixOf(original), m);
        }
    }
}

TEST(ZoneCopyOnWrite, EmptyResultsLeaveTheEmptyTagAndTheSharerIntact) {
    // x <= 3 and x >= 4 contradict directly.
    const constraint_t contradicting[] = {upper(1, le(3)), lower(1, le(-4))};
    // x < y and y <= x only show as empty once the matrix is closed.
    const constraint_t closingEmpty[] = {diff(1, 2, lt(0)), diff(2, 1, le(0)), upper(1, le(1))};
    const std::vector<std::pair<const char*, std::function<bool(zone_t&)>>> cases = {
        {"constrain", [](zone_t& z) { return z.constrain(0, 1, lt(-5)); }},
        {"constrainClockValue", [](zone_t& z) { return z.constrainClockValue(1, 7); }},
        {"constrainMany contradicting", [=](zone_t& z) { return z.constrainMany(contradicting, 2); }},
        {"constrainMany empty after closure", [=](zone_t& z) { return z.constrainMany(closingEmpty, 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        zone_t original = zoneFrom(Z1, 3);
        zone_t shared = original;
        EXPECT_FALSE(c.second(shared));
        EXPECT_TRUE(shared.isEmpty());
        // An empty zone is a tagged word rather than a block: the dimension shifted left one bit
        // with the low bit set, here (3 << 1) | 1 = 7.
        EXPECT_EQ(shared.getWord(), uintptr_t((3 << 1) | 1));
        EXPECT_EQ(matrixOf(original), Z1);
        // original is now the only holder of its block, so the count is back to 1.
        EXPECT_EQ(original.getBlock()->refcount, 1);

        zone_t own = zoneFrom(Z1, 3);
        zoneblock_t* block = own.getBlock();
        EXPECT_FALSE(c.second(own));
        EXPECT_EQ(own.getWord(), uintptr_t((3 << 1) | 1));
        // freeListHead(3) is the most recently freed 3-clock block, which must be the one own held
        // before it was emptied.
        EXPECT_EQ(freeListHead(3), block) << "an emptied private block goes back to its free list";
    }
}

TEST(ZoneIntersection, SharedBlocksReportContainmentOrCopy) {
    const Matrix inside = zoneOf(3, {lower(1, le(-2)), upper(1, le(3)), lower(2, le(-1)), upper(2, le(2))});
    const Matrix overlapping = zoneOf(3, {lower(1, le(-4)), upper(1, le(9))});
    const Matrix disjoint = zoneOf(3, {lower(1, le(-7))});
    // The expected overlap result is Z1 cut by 4 <= x <= 9.
    const Matrix meet = applied(Z1, 3, [&](raw_t* m, uint32_t d) { dbm::intersect(m, overlapping.data(), d); });
    struct Case {
        const char* name;
        Matrix with;
        bool result;
        bool keepsBlock;
        Matrix expected; // empty for an empty result
    };
    // For a shared block, a matrix strictly inside the zone makes intersectWith return true and
    // leaves the zone untouched. An enclosing or equal matrix also keeps the block but returns
    // false. Overlap copies the block and writes the meet, and a disjoint matrix empties the zone.
    const Case cases[] = {
        {"matrix strictly inside", inside, true, true, Z1},
        {"matrix around the zone", INIT3, false, true, Z1},
        {"equal matrix", Z1, false, true, Z1},
        {"overlapping matrix", overlapping, false, false, meet},
        {"disjoint matrix", disjoint, false, false, Matrix()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zone_t original = zoneFrom(Z1, 3);
        zone_t shared = original;
        EXPECT_EQ(shared.intersectWith(c.with.data(), 3), c.result);
        EXPECT_EQ(shared.getBlock() == original.getBlock(), c.keepsBlock);
        if (c.expected.empty())
            EXPECT_TRUE(shared.isEmpty());
        else
            EXPECT_EQ(matrixOf(shared), c.expected);
        EXPECT_EQ(matrixOf(original), Z1);
    }
    zone_t own = zoneFrom(Z1, 3);
    zoneblock_t* block = own.getBlock();
    EXPECT_FALSE(own.intersectWith(inside.data(), 3)) << "a private block is intersected in place";
    EXPECT_EQ(own.getBlock(), block);
    EXPECT_EQ(matrixOf(own), inside);

    // share keeps target's block shared. Intersecting with a zone inside it therefore moves target
    // onto other's block instead of writing a copy.
    zone_t other = zoneFrom(inside, 3), target = zoneFrom(Z1, 3), share = target;
    target.intersectWith(other);
    EXPECT_EQ(target.getBlock(), other.getBlock()) << "the contained zone's block is shared";
}

TEST(ZoneIntern, EqualMatrixMovesTheHandleToTheInternedBlock) {
    zone_t first = zoneFrom(Z1, 3);
    internZone(first);
    ASSERT_TRUE(first.getBlock()->isInterned());
    const uint32_t count = internedBlockCount();

    // A second, equal matrix in its own block. Interning moves the handle to first's block, and
    // the abandoned block, now at count 0, is freed.
    zone_t second = zoneFrom(Z1, 3);
    zoneblock_t* own = second.getBlock();
    internZone(second);
    EXPECT_EQ(second.getBlock(), first.getBlock());
    EXPECT_EQ(first.getBlock()->refcount, 2);
    EXPECT_EQ(internedBlockCount(), count);
    EXPECT_EQ(freeListHead(3), own) << "the own block was freed when its count reached 0";

    // With a sharer, third's old block survives at count 1 and stays out of the table; only third
    // moves.
    zone_t third = zoneFrom(Z1, 3), sharer = third;
    own = third.getBlock();
    internZone(third);
    EXPECT_EQ(third.getBlock(), first.getBlock());
    EXPECT_EQ(sharer.getBlock(), own);
    EXPECT_EQ(own->refcount, 1);
    EXPECT_FALSE(own->isInterned());

    // A different matrix adds one block to the table.
    zone_t different = zoneFrom(INIT3, 3);
    internZone(different);
    EXPECT_EQ(internedBlockCount(), count + 1);
}

TEST(ZoneIntern, LastReleaseUnlinksAndRecyclesTheBlock) {
    zoneblock_t* block;
    uint32_t count;
    {
        zone_t z = zoneFrom(EQUAL_XY, 3);
        internZone(z);
        block = z.getBlock();
        count = internedBlockCount();
    }
    EXPECT_EQ(internedBlockCount(), count - 1);
    EXPECT_EQ(freeListHead(3), block);
    // allocateBlock hands back the head of the free list, which is the same block.
    EXPECT_EQ(allocateBlock(3), block);
    // info() and refcount are set by hand before adopt wraps the block in a temporary handle,
    // whose release frees the block again.
    block->info() = 3;
    block->refcount = 1;
    zone_t::adopt(block); // released again at once
    // Interning an equal matrix gets the recycled block back. Since no stale entry for it stayed
    // in the table, the handle holds it with count 1.
    zone_t again = zoneFrom(EQUAL_XY, 3);
    internZone(again);
    EXPECT_EQ(again.getBlock(), block) << "nothing of the released block was left in the table";
    EXPECT_EQ(block->refcount, 1);
}

TEST(ZoneIntern, TableDoublesWhenTheCountExceedsTheMask) {
    const uint32_t buckets = internBucketCount();
    // The test interns at least this many distinct 2-clock zones, so it relies on a table of at
    // least 32768 buckets.
    ASSERT_GE(buckets, 32768u);
    std::vector<zone_t> zones;
    Matrix m = initial(2);
    int32_t c = 0;
    // Each call writes the next c into cell 2, the bound of x1 - x0 in a 2x2 matrix, so every
    // interned matrix is new.
    const auto internNext = [&] { // x <= c, a new matrix each time
        m[2] = le(c++);
        zones.push_back(zoneFrom(m, 2));
        internZone(zones.back());
    };
    while (internedBlockCount() < buckets - 1) internNext();
    EXPECT_EQ(internBucketCount(), buckets);
    // This intern raises the count to the bucket count, one past the mask, and the table doubles.
    internNext();
    ASSERT_EQ(internedBlockCount(), buckets);
    EXPECT_EQ(internBucketCount(), 2 * buckets);
    // Interning an equal copy of each matrix must find its original block after the buckets are
    // split.
    for (const zone_t& z : zones) { // every block is found after the split
        zone_t copy = zoneFrom(matrixOf(z), 2);
        internZone(copy);
        ASSERT_EQ(copy.getBlock(), z.getBlock());
    }
}

TEST(ZoneMemory, FreeListHeadsGrowToDimensionPlusEight) {
    // dim is at least 5 past the current head count, and at least 21, so freeing this block needs
    // a free-list slot that does not exist yet.
    const uint32_t dim = std::max(freeListHeadCount(), 16u) + 5;
    zoneblock_t* block;
    {
        zone_t z(dim);
        z.setInit();
        block = z.getBlock();
    }
    // The head array grows to dim + 8, leaving room above the index just needed.
    EXPECT_EQ(freeListHeadCount(), dim + 8);
    EXPECT_EQ(freeListHead(dim), block);
}

TEST(ZoneMemory, OneClockZonesShareTheReferenceZone) {
    zoneblock_t* reference = referenceBlock();
    ASSERT_NE(reference, nullptr);
    EXPECT_TRUE(reference->isInterned());
    // The reference block is interned and holds the single 1x1 cell <=0.
    EXPECT_EQ(reference->matrix()[0], rawLeZero);
    // Resizing from the clock set {0, 1, 2} to {0} leaves a one-clock zone. The table then
    // receives clock 0's new index, 0.
    const uint32_t oldBits[] = {0b111}, newBits[] = {0b001};
    const int32_t oldIndex[] = {0};
    const std::vector<std::pair<const char*, ZoneOp>> cases = {
        {"setInit",
         [](zone_t& z) {
             z = zone_t(1);
             z.setInit();
         }},
        {"setZero",
         [](zone_t& z) {
             z = zone_t(1);
             z.setZero();
         }},
        {"resize",
         [&](zone_t& z) {
             uint32_t table[32];
             z.resize(oldBits, newBits, 1, table);
             EXPECT_EQ(table[0], 0u);
         }},
        {"resizeByTable", [&](zone_t& z) { z.resizeByTable(oldIndex, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Each route to a one-clock zone must take a reference to the shared block rather than
        // allocate one, raising its count by exactly one.
        const int32_t count = reference->refcount;
        zone_t z = zoneFrom(Z1, 3);
        c.second(z);
        EXPECT_EQ(z.getBlock(), reference);
        EXPECT_EQ(reference->refcount, count + 1);
    }
}

TEST(ZoneMemory, DimensionsBeyondFifteenBitsAreRejected) {
    EXPECT_THROW(zone_t(maxZoneDimension + 1), std::length_error);
    EXPECT_THROW(allocateBlock(maxZoneDimension + 1), std::length_error);
    // maxZoneDimension itself is still accepted.
    EXPECT_NO_THROW(zone_t{maxZoneDimension});
    const int32_t table[] = {0};
    zone_t z = zoneFrom(Z1, 3);
    // A table of 1 << 15 entries is rejected, and after the throw the zone still holds its old
    // matrix.
    EXPECT_THROW(z.resizeByTable(table, 1u << 15), std::length_error);
    EXPECT_EQ(matrixOf(z), Z1);
}

TEST(ZoneMemory, ZonesAndEntriesReleasedAfterTheTearDownTouchNothingFreed) {
    // Under the sanitizers, a use after free or a leak fails the exit code.
    EXPECT_EXIT(
        {
            lateZone = zoneFrom(Z1, 3);
            internZone(lateZone);
            static zone_t sharer = lateZone;
            lateEntry.entry = recordPool().take();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ZoneQueries, RelationsOfEmptyTagsAndDimensions) {
    const zone_t z = zoneFrom(Z1, 3);
    const zone_t inside =
        zoneFrom(zoneOf(3, {lower(1, le(-2)), upper(1, le(3)), lower(2, le(-1)), upper(2, le(2))}), 3);
    // empty3 and otherEmpty3 are separate handles, so their Equal result is not mere identity.
    const zone_t empty3(3), otherEmpty3(3), empty2(2), z2 = zoneFrom(initial(2), 2);
    struct Case {
        const char* name;
        const zone_t& a;
        const zone_t& b;
        relation_t relation;
        bool subset, equal;
    };
    const Case cases[] = {
        {"same handle", z, z, Equal, true, true},
        {"strict subset", inside, z, Subset, true, false},
        {"strict superset", z, inside, Superset, false, false},
        {"empty in zone", empty3, z, Subset, true, false},
        {"zone over empty", z, empty3, Superset, false, false},
        {"two empty tags", empty3, otherEmpty3, Equal, true, true},
        {"dimensions differ", z, z2, Different, false, false},
        {"empty tags of different dimensions", empty3, empty2, Different, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.relation(c.b), c.relation);
        EXPECT_EQ(c.a.isSubsetOf(c.b), c.subset);
        EXPECT_EQ(c.a == c.b, c.equal);
    }
    // Against a raw matrix, an empty zone counts as a subset only when the given dimension matches
    // its own.
    EXPECT_EQ(empty3.relation(Z1.data(), 3), Subset);
    EXPECT_EQ(empty3.relation(Z1.data(), 2), Different);
}

TEST(ZoneValuation, ComputesPointsAsDescribed) {
    struct Case {
        const char* name;
        Matrix zone;
        std::vector<double> given;
        std::vector<bool> free;
        double x;
    };
    const Case cases[] = {
        {"1 < x < 2 gives the midpoint", zoneOf(2, {lower(1, lt(-1)), upper(1, lt(2))}), {}, {}, 1.5},
        {"1 <= x gives its lower bound", zoneOf(2, {lower(1, le(-1))}), {}, {}, 1},
        {"x > 1 gives the next integer", zoneOf(2, {lower(1, lt(-1))}), {}, {}, 2},
        {"x <= 4 and x - y >= 3 with y fixed at 0.5",
         zoneOf(3, {upper(1, le(4)), diff(2, 1, le(-3))}),
         {0, 0, 0.5},
         {false, true, false},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 4-cell matrix is a 2-clock zone; every other case has 3 clocks.
        const uint32_t dim = c.zone.size() == 4 ? 2 : 3;
        zone_t z = zoneFrom(c.zone, dim);
        std::vector<double> v = c.given;
        // Without flags the whole valuation is computed. With flags, entries flagged false keep
        // their given values, here y = 0.5, and the flagged clock x is computed.
        if (c.free.empty()) {
            z.getValuation(v);
        } else {
            bool flags[3] = {c.free[0], c.free[1], c.free[2]};
            z.getValuation(v, flags);
            EXPECT_FALSE(flags[1]) << "the computed clock's flag is cleared";
        }
        ASSERT_EQ(v.size(), dim);
        EXPECT_EQ(v[1], c.x);
        // Each computed point must lie inside its zone.
        EXPECT_TRUE(z.containsRealPoint(v));
    }
}

TEST(ZoneValuation, FailuresThrowOutOfRange) {
    const auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::out_of_range& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    std::vector<double> v;
    // An empty zone throws with this exact message.
    EXPECT_EQ(message([&] { zone_t(3).getValuation(v); }), "No clock valuation for empty DBMs");
    zone_t z = zoneFrom(zoneOf(3, {upper(1, le(1)), upper(2, le(1))}), 3);
    // x is given as 5 while x <= 1, and only y is free, so no choice of y helps and the call
    // throws.
    v = {0, 5, 0};
    bool flags[] = {false, false, true};
    EXPECT_EQ(message([&] { z.getValuation(v, flags); }), "Clock valuation");
}

TEST(ZoneText, PrintsTheMinimalGraph) {
    struct Case {
        const char* name;
        zone_t zone;
        const char* text;
    };
    // Covers the special texts false and true, and shows that a pair of opposite bounds prints
    // once as an equality, such as x==y or x-y==3.
    const Case cases[] = {
        {"empty zone", zone_t(3), "false"},
        {"initial zone", zoneFrom(INIT3, 3), "true"},
        {"difference equality printed once", zoneFrom(zoneOf(3, {diff(1, 2, le(3)), diff(2, 1, le(-3))}), 3),
         "(3<=x && x-y==3)"},
        {"clock equality", zoneFrom(EQUAL_XY, 3), "(x<=4 && x==y)"},
        {"fixed value", zoneFrom(zoneOf(2, {upper(1, le(3)), lower(1, le(-3))}), 2), "(x==3)"},
        {"bounds", zoneFrom(Z1, 3), "(1<=x && x<=5 && x-y<=2 && y<4)"},
        {"strict lower bound and order", zoneFrom(zoneOf(3, {lower(1, lt(-2)), diff(1, 2, lt(0))}), 3), "(2<x && x<y)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.zone.toString(Names()), c.text);
    }
}

TEST(ZoneDelay, DelayToEnter) {
    // 3 <= x <= 8, y >= 4.
    const zone_t z = zoneFrom(zoneOf(3, {lower(1, le(-3)), upper(1, le(8)), lower(2, le(-4))}), 3);
    struct Case {
        std::vector<double> point;
        bool result;
        double delay;
    };
    // From a point inside the zone the delay is 0. From (1, 2), waiting 2 reaches x = 3 and y = 4.
    // From x = 9, above the upper bound 8, no delay helps: the result is false and d is set to the
    // largest finite double.
    const Case cases[] = {
        {{0, 5, 5}, true, 0},
        {{0, 1, 2}, true, 2},
        {{0, 9, 9}, false, 1.7976931348623157e308},
    };
    for (const Case& c : cases) {
        double d = -1;
        EXPECT_EQ(z.delayToEnter(c.point.data(), 3, d), c.result);
        EXPECT_EQ(d, c.delay);
    }
}

TEST(Pools, EntriesComeInAddressOrderAndReturnLastInFirstOut) {
    EXPECT_EQ(nodePool().entryBytes(), 2 * sizeof(void*));
    EXPECT_EQ(recordPool().entryBytes(), 4 * sizeof(void*));
    // Four takes are made, and tearDown afterwards frees two chunks.
    pool_t pool(2, 3);
    std::vector<char*> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(static_cast<char*>(pool.take()));
    // Consecutive entries of one chunk lie exactly one entry apart; taken[3] is not compared.
    EXPECT_EQ(taken[1] - taken[0], ptrdiff_t(pool.entryBytes()));
    EXPECT_EQ(taken[2] - taken[1], ptrdiff_t(pool.entryBytes()));
    EXPECT_EQ(pool.taken(), 4u);
    // Given entries come back last in, first out: taken[3] first, then taken[1].
    pool.give(taken[1]);
    pool.give(taken[3]);
    EXPECT_EQ(pool.take(), taken[3]);
    EXPECT_EQ(pool.take(), taken[1]);
    // All four entries go back before tearDown.
    for (char* p : taken) pool.give(p);
    pool.tearDown(); // frees both chunks
}
