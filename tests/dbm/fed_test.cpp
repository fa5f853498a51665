/*
 * Unit tests for the federation type fed_t, each built from hand-written matrices over one or two
 * clocks and checked against the exact printed text, block and record identity, reference counts
 * or pool balances. The printed text depends on list order, so these tests fix the order that
 * union, concatenation, subtraction, intersection and the reductions leave behind, not just the
 * set of points. fedOf and the explicit prepend loops place the given matrices head-first in the
 * order written, and text prints each zone with clocks 1 to 3 named x, y and z. Several tests
 * share one record between two federations to check that writing one leaves the other as it was.
 */
#include "dbm/fed.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <stdexcept>
#include <string>
#include <vector>

#include "dbm/dbm.h"
#include "dbm/pool.h"
#include "matrix_helpers.h"

using namespace dbm;
using namespace dbm_test;

namespace {

// Clock 1 prints as x, 2 as y and 3 as z, which is why the expected strings read like "(3<=x &&
// x<=4)".
struct Names : ClockNames {
    std::string getName(uint32_t clock) const override { return std::string(1, "0xyz"[clock]); }
};

// Each call makes a new zone with its own block, so two zones built from the same matrix are equal
// in value but have different blocks, which the block-identity checks rely on.
zone_t zoneFrom(const Matrix& m, uint32_t dim) {
    zone_t z(dim);
    z.assign(m.data(), dim);
    return z;
}

// A federation whose list holds fresh blocks of the matrices in the given order.
fed_t fedOf(uint32_t dim, std::initializer_list<Matrix> zones) {
    fed_t f(dim);
    std::vector<Matrix> v(zones);
    // k-- > 0 tests before decrementing, so k runs from size-1 down to 0 and an empty list
    // prepends nothing; prepending in reverse leaves v[0] at the head, e.g. {A, B} prepends B,
    // then A, giving A, B.
    for (size_t k = v.size(); k-- > 0;) f.prependNode(fed_t::newNode(zoneFrom(v[k], dim), nullptr));
    return f;
}

// Every test compares these strings literally, so the order of zones in the list is part of each
// expected result; an empty federation prints "false".
std::string text(const fed_t& f) {
    return f.toString(Names());
}

// One clock x (dimension 2): lo <= x <= hi, with strictness flags.
Matrix range(int lo, int hi, bool loStrict = false, bool hiStrict = false) {
    // The lower bound is passed negated, as a bound on 0 - x, so range(1, 3, true) is 1 < x <= 3.
    return zoneOf(2, {lower(1, makeRaw(-lo, loStrict)), upper(1, makeRaw(hi, hiStrict))});
}
// With no upper bound the zone is unbounded above, so delay leaves it as it is.
Matrix atLeast(int lo) {
    return zoneOf(2, {lower(1, le(-lo))});
}

// Two clocks (dimension 3).
Matrix box(int xlo, int xhi, int ylo, int yhi) {
    // Only non-strict bounds on each clock and no diagonal constraint, so every box is a plain
    // rectangle.
    return zoneOf(3, {lower(1, le(-xlo)), upper(1, le(xhi)), lower(2, le(-ylo)), upper(2, le(yhi))});
}

} // namespace

TEST(Fed, WritingASharedFederationReversesItsOrderAndLeavesTheSharerAlone) {
    fed_t f = fedOf(2, {atLeast(3), range(0, 1)});
    fed_t g = f;
    EXPECT_EQ(f.getRecord()->refcount, 2);
    const zoneblock_t* unbounded = f.head()->zone.getBlock();
    // f is shared, so delay must give f a record of its own; the copy comes out in reverse order,
    // and range(0, 1) delayed to x >= 0 prints as "true" at the head.
    f.delay();
    EXPECT_EQ(text(g), "(3<=x) || (x<=1)");
    EXPECT_EQ(text(f), "true || (3<=x)");
    EXPECT_NE(f.getRecord(), g.getRecord());
    // delay changes nothing on the unbounded zone: its block stays shared.
    EXPECT_EQ(f.head()->next->zone.getBlock(), unbounded);
    // Once f has detached, g is the only holder of the old record.
    EXPECT_EQ(g.getRecord()->refcount, 1);
}

TEST(Fed, ShortcutsThatChangeNothingDoNotCopyASharedRecord) {
    fed_t f = fedOf(3, {box(0, 2, 1, 3), box(1, 4, 0, 1)});
    fed_t g = f;
    const fedrecord_t* rec = f.getRecord();
    // Each of these calls leaves the set unchanged: shifting by 0, copying a clock onto itself, x
    // := x + 0, removing or adding nothing, and intersecting with an equal federation. None of
    // them may make f detach from g.
    f.shiftClock(1, 0);
    f.copyClock(2, 2);
    f.assignClockSum(1, 1, 0);
    f.subtract(fed_t(3));
    // f appears here only as the argument, so its record must stay shared and unchanged as well.
    fed_t(3).subtract(f);
    f.unionWith(g);
    f.intersectWith(g);
    EXPECT_EQ(f.getRecord(), rec);
    EXPECT_EQ(rec->refcount, 2);
}

TEST(Fed, UnionPlacesAdmittedZonesFirst) {
    const Matrix A = range(0, 1), B = range(3, 4), C = range(0, 2), D = range(5, 6);
    {
        fed_t empty(2), g = fedOf(2, {A, B});
        empty.unionWith(g); // an empty federation shares the other's record and order
        EXPECT_EQ(empty.getRecord(), g.getRecord());
        EXPECT_EQ(g.getRecord()->refcount, 2);
    }
    {
        fed_t f = fedOf(2, {A, B});
        // C = [0, 2] includes A = [0, 1], so A goes and C is placed ahead of the surviving B.
        f.unionWith(fedOf(2, {C}));
        EXPECT_EQ(text(f), "(x<=2) || (3<=x && x<=4)");
    }
    {
        fed_t f = fedOf(2, {A, B});
        f.unionWith(fedOf(2, {C, D})); // G's admitted zones in reverse order, then F's
        // A goes again, being inside C.
        EXPECT_EQ(text(f), "(5<=x && x<=6) || (x<=2) || (3<=x && x<=4)");
    }
    {
        fed_t f = fedOf(2, {A, B});
        zone_t equalToB = zoneFrom(B, 2);
        f.unionWith(equalToB); // an equal member is replaced, at the head
        EXPECT_EQ(text(f), "(3<=x && x<=4) || (x<=1)");
        EXPECT_EQ(f.head()->zone.getBlock(), equalToB.getBlock());
    }
    {
        // Strictly inside A: not added, yet the zone it includes still goes.
        fed_t f = fedOf(2, {range(0, 3), B, range(1, 1)});
        f.unionWith(zoneFrom(range(1, 2), 2));
        EXPECT_EQ(text(f), "(x<=3) || (3<=x && x<=4)");
    }
    {
        fed_t f = fedOf(2, {A, B});
        // Union with itself adds nothing and keeps the order.
        f.unionWith(f);
        EXPECT_EQ(text(f), "(x<=1) || (3<=x && x<=4)");
    }
}

TEST(Fed, ConcatenationPutsTheShorterListFirst) {
    const Matrix A = range(0, 1), B = range(2, 3), C = range(4, 5), D = range(6, 7);
    struct Case {
        std::vector<Matrix> receiver, other;
        const char* expected;
    } cases[] = {
        {{A}, {B, C, D}, "(x<=1) || (2<=x && x<=3) || (4<=x && x<=5) || (6<=x && x<=7)"},
        {{B, C, D}, {A}, "(x<=1) || (2<=x && x<=3) || (4<=x && x<=5) || (6<=x && x<=7)"},
        {{C, D}, {A, B}, "(4<=x && x<=5) || (6<=x && x<=7) || (x<=1) || (2<=x && x<=3)"},
    };
    // The expected texts show the shorter list ending up first: case two puts the one-zone other
    // ahead of B, C and D, and with equal lengths, as in case three, the receiver's zones stay
    // first.
    for (const Case& c : cases) {
        fed_t f(2), g(2);
        for (size_t k = c.receiver.size(); k-- > 0;) f.prependNode(fed_t::newNode(zoneFrom(c.receiver[k], 2), nullptr));
        for (size_t k = c.other.size(); k-- > 0;) g.prependNode(fed_t::newNode(zoneFrom(c.other[k], 2), nullptr));
        f.append(g);
        EXPECT_EQ(text(f), c.expected);
        EXPECT_TRUE(g.isEmpty());
        // append empties g, but g keeps its dimension.
        EXPECT_EQ(g.getDimension(), 2u);
    }
    // Merging first drops the zones included in the other list's zones; equal ones survive in the other.
    fed_t f = fedOf(2, {range(0, 1), range(2, 3)});
    fed_t g = fedOf(2, {range(0, 2), range(2, 3), range(5, 6)});
    const zoneblock_t* equalInG = g.head()->next->zone.getBlock();
    // f's [0, 1] is inside g's [0, 2] and goes; f's [2, 3] equals g's [2, 3], and the block check
    // below shows it is g's copy that survives, the result being g's list in g's order.
    f.mergeWith(g);
    EXPECT_EQ(text(f), "(x<=2) || (2<=x && x<=3) || (5<=x && x<=6)");
    EXPECT_EQ(f.head()->next->zone.getBlock(), equalInG);
    EXPECT_TRUE(g.isEmpty());
}

TEST(Fed, ConstraintsRemoveEmptiedZones) {
    fed_t f = fedOf(2, {range(0, 1), range(3, 4), range(6, 7)});
    // x <= 4 empties [6, 7], which is removed; true is returned because zones remain.
    EXPECT_TRUE(f.constrain(1, 0, le(4)));
    EXPECT_EQ(text(f), "(x<=1) || (3<=x && x<=4)");
    // 0 - x < -5 means x > 5, which no remaining zone allows, so the call returns false and leaves
    // an empty federation.
    EXPECT_FALSE(f.constrain(0, 1, lt(-5)));
    EXPECT_TRUE(f.isEmpty());
    EXPECT_EQ(f.getDimension(), 2u);

    fed_t g = fedOf(3, {box(0, 2, 0, 2), box(3, 5, 0, 1)});
    constraint_t both[] = {upper(1, le(4)), diff(1, 2, le(1))};
    // The second box has x >= 3 and y <= 1, so x - y <= 1 cannot hold there and the box goes; the
    // first box survives.
    EXPECT_TRUE(g.constrain(both, 2));
    EXPECT_TRUE(g.constrainClockValue(2, 1));
    EXPECT_EQ(g.size(), 1u); // x - y <= 1, y == 1 leaves only x <= 2
    EXPECT_EQ(text(g), "(y==1 && x<=2)");
}

TEST(Fed, IntersectionWithOneZoneKeepsTheMatrixOnce) {
    // Both shared zones strictly include the matrix: it replaces the first and the second goes.
    fed_t f = fedOf(2, {range(0, 5), range(1, 6), range(9, 9)});
    fed_t sharer = f;
    zone_t z = zoneFrom(range(2, 3), 2);
    f.intersectWith(z);
    EXPECT_EQ(f.size(), 1u);
    // The remaining zone is the argument's own block, not a new block made from the argument.
    EXPECT_EQ(f.head()->zone.getBlock(), z.getBlock());
    EXPECT_EQ(sharer.size(), 3u);
    // As the results here and elsewhere in these tests show, zone_t(2) acts as the empty zone, so
    // intersecting with it empties f.
    f.intersectWith(zone_t(2));
    EXPECT_TRUE(f.isEmpty());
}

TEST(Fed, QueriesOnTheList) {
    fed_t empty(2);
    EXPECT_FALSE(empty.intersects(empty));
    fed_t f = fedOf(2, {range(0, 1), range(3, 4)});
    EXPECT_TRUE(f.intersects(f));
    // [2, 2] falls in the gap between [0, 1] and [3, 4], and [5, 6] lies past both zones.
    EXPECT_FALSE(f.intersects(fedOf(2, {range(2, 2, false, false), range(5, 6)})));
    // [4, 5] meets [3, 4] only at x = 4, and that single point is enough.
    EXPECT_TRUE(f.intersects(fedOf(2, {range(5, 6), range(4, 5)})));
    // satisfies asks whether some point meets x < 1, which [0, 1] has; the next call asks for x >
    // 4, which no zone allows.
    EXPECT_TRUE(f.satisfies(1, 0, lt(1)));
    EXPECT_FALSE(f.satisfies(0, 1, lt(-4)));
    EXPECT_TRUE(f.hasZeroPoint());
    EXPECT_FALSE(fedOf(2, {range(3, 4)}).hasZeroPoint());

    fed_t r = fedOf(2, {range(3, 4), range(0, 1)});
    // r holds f's zones in reverse order, and its hash with the same seed is equal; a different
    // seed or a different set gives a different value for these inputs.
    EXPECT_EQ(f.hash(7), r.hash(7));
    EXPECT_NE(f.hash(7), f.hash(8));
    EXPECT_NE(f.hash(7), fedOf(2, {range(0, 4)}).hash(7));

    EXPECT_EQ(text(empty), "false");
    EXPECT_EQ(text(fedOf(2, {range(0, 1)})), "(x<=1)");

    try {
        std::vector<double> v;
        empty.getValuation(v);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "No clock valuation for empty federations");
    }
    std::vector<double> v;
    // The valuation holds one entry per clock, the reference clock included; here both are 0, a
    // point of [0, 1].
    f.getValuation(v);
    EXPECT_EQ(v, (std::vector<double>{0, 0}));
}

TEST(Fed, LeastDelayStopsAtTheFirstZoneThatIsNearlyThere) {
    const double point[] = {0, 0.9995};
    double d = 0;
    // The first zone is 0.0005 away, the second 0 away: the walk stops at the first.
    fed_t f = fedOf(2, {range(1, 2), range(0, 1)});
    // The point sits at x = 0.9995, so entering [1, 2] takes 0.0005.
    EXPECT_TRUE(f.minDelayToEnter(point, 2, d));
    EXPECT_NEAR(d, 0.0005, 1e-9);
    fed_t far = fedOf(2, {range(3, 4), range(1, 2)});
    // [3, 4] is 2.0005 away, so the walk goes on and the answer comes from [1, 2].
    EXPECT_TRUE(far.minDelayToEnter(point, 2, d));
    EXPECT_NEAR(d, 0.0005, 1e-9);
    fed_t past = fedOf(2, {range(0, 0)});
    // The point is already past [0, 0], and no delay can take it back, so false comes back with d
    // set to DBL_MAX.
    EXPECT_FALSE(past.minDelayToEnter(point, 2, d));
    EXPECT_EQ(d, DBL_MAX);
}

TEST(Fed, ResizingByClockSets) {
    fed_t f = fedOf(3, {box(0, 2, 1, 3)});
    fed_t keep = f;
    uint32_t bits = 0b111, table[32] = {};
    table[5] = 99;
    // Identical bit sets are a no-op: the record stays shared and the table is not written, which
    // the sentinel value 99 shows.
    f.resizeByBits(&bits, &bits, 1, table);
    EXPECT_EQ(f.getRecord(), keep.getRecord());
    EXPECT_EQ(table[5], 99u);

    uint32_t dropY = 0b011;
    // 0b011 keeps the reference clock and x, so y and every bound on it go, while the sharer keeps
    // all three clocks.
    f.resizeByBits(&bits, &dropY, 1, table);
    EXPECT_EQ(f.getDimension(), 2u);
    EXPECT_EQ(text(f), "(x<=2)");
    EXPECT_EQ(text(keep), "(1<=y && x<=2 && y<=3)");

    uint32_t onlyReference = 0b001;
    // With only the reference clock left, the zone is the shared reference block, and the table
    // maps the reference clock to index 0.
    f.resizeByBits(&dropY, &onlyReference, 1, table);
    EXPECT_EQ(f.getDimension(), 1u);
    EXPECT_EQ(f.head()->zone.getBlock(), referenceBlock());
    EXPECT_EQ(table[0], 0u);
}

TEST(Fed, SubtractionSplitsInTheSpecifiedOrder) {
    struct Case {
        const char* what;
        uint32_t dim;
        std::vector<Matrix> from;
        Matrix minus;
        const char* expected;
    } cases[] = {
        {"a hole", 2, {range(0, 3)}, range(1, 2), "(2<x && x<=3) || (x<1)"},
        {"everything", 2, {range(0, 3), range(5, 6)}, range(0, 9), "false"},
        {"only non-negativity", 2, {range(0, 3), atLeast(4)}, initial(2), "false"},
        // The unbounded cut x > 2 is taken first, so it is the older piece.
        {"unbounded direction first", 2, {atLeast(0)}, range(1, 2), "(x<1) || (2<x)"},
        // Disjoint zones move, unsplit, to the front: the list comes out reversed.
        {"nothing met", 2, {range(0, 1), range(3, 4)}, range(6, 7), "(3<=x && x<=4) || (x<=1)"},
        {"a corner of a box", 3, {box(0, 2, 0, 2)}, box(1, 3, 1, 3), "(1<=x && x<=2 && y<1) || (x<1 && y<=2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fed_t f(c.dim), zoneForm(c.dim);
        // f and zoneForm get identical lists, so the matrix form and the zone form of subtract can
        // be compared text for text.
        for (size_t k = c.from.size(); k-- > 0;) {
            f.prependNode(fed_t::newNode(zoneFrom(c.from[k], c.dim), nullptr));
            zoneForm.prependNode(fed_t::newNode(zoneFrom(c.from[k], c.dim), nullptr));
        }
        zoneForm.subtract(zoneFrom(c.minus, c.dim));
        f.subtract(c.minus.data());
        EXPECT_EQ(text(f), c.expected);
        for (const zone_t& z : f) EXPECT_TRUE(isClosed(z.getMatrix(), c.dim));
        // Both forms must split the zones into the same pieces, in the same order.
        EXPECT_EQ(text(zoneForm), text(f));
    }
}

TEST(Fed, SubtractionEdgeCases) {
    fed_t f = fedOf(2, {range(0, 3)});
    fed_t same = f;
    // Subtracting a sharer of the same record gives the empty set, and the sharer itself is left
    // whole.
    f.subtract(same);
    EXPECT_TRUE(f.isEmpty());
    EXPECT_EQ(text(same), "(x<=3)");

    fed_t one(1);
    one.setInit();
    // A dimension-1 federation has only the reference clock, and removing the reference zone
    // leaves nothing.
    one.subtract(zone_t::referenceZone());
    EXPECT_TRUE(one.isEmpty());

    EXPECT_EQ(text(fed_t::subtractMatrices(range(0, 3).data(), range(1, 2).data(), 2)), "(2<x && x<=3) || (x<1)");
    EXPECT_EQ(text(fed_t::subtractMatrices(range(0, 3).data(), range(5, 6).data(), 2)), "(x<=3)");
    EXPECT_TRUE(fed_t::subtractMatrices(range(1, 2).data(), range(0, 3).data(), 2).isEmpty());
    zone_t z = zoneFrom(range(0, 3), 2);
    fed_t whole = fed_t::subtractFromZone(z, range(5, 6).data(), 2);
    // A disjoint matrix leaves the zone whole, and the result reuses the zone's block.
    EXPECT_EQ(whole.head()->zone.getBlock(), z.getBlock());
    EXPECT_EQ(text(fed_t::subtractFromZone(z, range(1, 2).data(), 2)), "(2<x && x<=3) || (x<1)");
    EXPECT_TRUE(fed_t::subtractFromZone(zone_t(2), range(1, 2).data(), 2).isEmpty());
}

TEST(Fed, ApproximateAndExactRelations) {
    const Matrix A = range(0, 2), B = range(1, 3), H = range(0, 3);
    fed_t ab = fedOf(2, {A, B}), h = fedOf(2, {H});
    // Each zone of ab lies in H on its own, so the approximate test already finds Subset.
    EXPECT_EQ(ab.relation(h), Subset);
    // H lies in no single zone of ab, so the approximate relation misses the Subset bit; only the
    // exact form finds Equal.
    EXPECT_EQ(h.relation(ab), Superset);
    EXPECT_EQ(h.exactRelation(ab), Equal);
    EXPECT_EQ(ab.exactRelation(h), Equal);
    EXPECT_TRUE(h.isSubsetOf(ab));
    EXPECT_TRUE(isSubsetOf(zoneFrom(H, 2), ab));

    // Two zones each needing both zones of the other.
    fed_t split1 = fedOf(2, {range(0, 1), range(1, 3, true)});
    fed_t split2 = fedOf(2, {range(0, 2, false, true), range(2, 3)});
    // Neither zone of split1 fits inside one zone of split2, because each straddles x = 2 or x =
    // 1.
    EXPECT_EQ(split1.relation(split2), Different);
    EXPECT_EQ(split1.exactRelation(split2), Equal);

    fed_t empty(2);
    EXPECT_TRUE(empty.isSubsetOf(fed_t(2)));
    EXPECT_FALSE(h.isSubsetOf(empty));
    // Two empty federations compare as Equal, and an empty one is a Subset of any non-empty one.
    EXPECT_EQ(empty.relation(fed_t(2)), Equal);
    EXPECT_EQ(empty.relation(h), Subset);
    EXPECT_EQ(h.relation(empty), Superset);
    // A dimension mismatch gives Different in both forms.
    EXPECT_EQ(h.relation(fed_t(3)), Different);
    EXPECT_EQ(h.exactRelation(fed_t(3)), Different);

    // The Subset bit of the matrix form needs every zone inside the matrix.
    EXPECT_EQ(ab.exactRelation(range(2, 4).data(), 2), Different);
    // [0, 2] lies in ab, but [1, 3] sticks out beyond the matrix, so only Superset holds.
    EXPECT_EQ(ab.exactRelation(range(0, 2).data(), 2), Superset);
    EXPECT_EQ(ab.exactRelation(H.data(), 2), Equal);
    EXPECT_EQ(ab.exactRelation(range(0, 4).data(), 2), Subset);
    EXPECT_EQ(ab.exactRelation(range(1, 2).data(), 2), Superset);
    EXPECT_EQ(ab.exactRelation(zoneFrom(range(0, 4), 2)), Subset);
    EXPECT_EQ(ab.relation(range(1, 2).data(), 2), Superset);
}

TEST(Fed, PairwiseReduction) {
    struct Case {
        const char* what;
        std::vector<Matrix> zones;
        const char* expected;
    } cases[] = {
        {"touching halves merge", {range(0, 1, false, true), range(1, 2)}, "(x<=2)"},
        {"a missing point keeps both", {range(0, 1, false, true), range(1, 2, true)}, "(x<1) || (1<x && x<=2)"},
        {"apart keeps both in order", {range(4, 5), range(0, 1)}, "(4<=x && x<=5) || (x<=1)"},
        {"included goes", {range(1, 2), range(0, 3), range(2, 2)}, "(x<=3)"},
        {"a merge meets earlier zones again", {range(0, 1), range(3, 4), range(1, 3)}, "(x<=4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fed_t f(2);
        for (size_t k = c.zones.size(); k-- > 0;) f.prependNode(fed_t::newNode(zoneFrom(c.zones[k], 2), nullptr));
        // In the last case, [0, 1] and [1, 3] merge into [0, 3], which is then compared again and
        // merges with [3, 4], giving [0, 4].
        f.reduceByPairs();
        EXPECT_EQ(text(f), c.expected);
    }
    // Equal zones: the later one stays.
    fed_t f = fedOf(2, {range(0, 1), range(0, 1)});
    const zoneblock_t* second = f.head()->next->zone.getBlock();
    f.reduceByPairs();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f.head()->zone.getBlock(), second);
    // Merging keeps the first zone's node.
    fed_t g = fedOf(2, {range(0, 1, false, true), range(1, 2)});
    const fednode_t* firstNode = g.head();
    g.reduceByPairs();
    EXPECT_EQ(g.head(), firstNode);
}

TEST(Fed, ReductionsOnASharedRecordLeaveTheSharerAlone) {
    fed_t f = fedOf(2, {range(0, 1), range(1, 2), range(0, 2)});
    fed_t sharer = f;
    const uint32_t h = sharer.hash(0);
    f.reduceByPairs();
    // f ends up with the single zone [0, 2], while the sharer's list and hash must stay as they
    // were.
    f.removeRedundant();
    EXPECT_EQ(f.size(), 1u);
    EXPECT_EQ(sharer.size(), 3u);
    EXPECT_EQ(sharer.hash(0), h);
}

TEST(Fed, OtherReductions) {
    // Three boxes whose union is one box: only the hull-based and group passes see it in one go.
    const Matrix left = box(0, 1, 0, 2), right = box(1, 2, 0, 1), top = box(1, 2, 1, 2);
    for (int which = 0; which < 4; ++which) {
        SCOPED_TRACE(which);
        fed_t f = fedOf(3, {left, right, top});
        if (which == 0) f.reduceByHull();
        if (which == 1) f.reduceByAbsorption();
        if (which == 2) f.reduceByGroups();
        if (which == 3) {
            f = fedOf(3, {left, right, top, box(0, 2, 0, 2)});
            // Here the full box is listed explicitly, so the other three are redundant and
            // removeRedundant drops them.
            f.removeRedundant();
        }
        EXPECT_EQ(text(f), "(x<=2 && y<=2)");
    }
    fed_t f = fedOf(2, {range(0, 1), range(0, 3), range(2, 5), range(2, 3)});
    // Only zones inside another go: [0, 1] lies in [0, 3] and [2, 3] lies in [2, 5]; the
    // overlapping survivors are not merged.
    f.removeIncludedZones();
    EXPECT_EQ(text(f), "(x<=3) || (2<=x && x<=5)");
}

TEST(Fed, IntersectionOfFederations) {
    fed_t f = fedOf(2, {range(0, 2), range(4, 6)});
    fed_t same = f;
    f.intersectWith(same);
    // Intersecting with an equal sharer leaves the record as it is.
    EXPECT_EQ(f.getRecord(), same.getRecord());

    fed_t g = fedOf(2, {range(1, 5)});
    f.intersectWith(g); // f was shared: its own order is reversed first
    EXPECT_EQ(text(f), "(4<=x && x<=5) || (1<=x && x<=2)");
    EXPECT_EQ(text(same), "(x<=2) || (4<=x && x<=6)");

    // The pieces meet again in the pairwise reduction.
    fed_t h = fedOf(2, {range(0, 6)});
    // The intersection gives [0, 1), [1, 2] and [5, 6], and the first two, which touch, become [0,
    // 2].
    h.intersectWith(fedOf(2, {range(0, 1, false, true), range(1, 2), range(5, 8)}));
    EXPECT_EQ(text(h), "(x<=2) || (5<=x && x<=6)");

    f.intersectWith(fed_t(2));
    EXPECT_TRUE(f.isEmpty());
}

TEST(Fed, ExtrapolationKeepsDiagonalConstraints) {
    // x - y == 3 with y <= 1; maximal constant 2 for both clocks. Plain
    // extrapolation forgets the difference; the guards' sides come back.
    const Matrix z = zoneOf(3, {diff(1, 2, le(3)), diff(2, 1, le(-3)), upper(2, le(1))});
    const int32_t max[] = {0, 2, 2};
    const constraint_t guards[] = {diff(1, 2, le(3)), diff(1, 2, le(1))};
    fed_t plain = fedOf(3, {z});
    plain.extrapolateMaxConstants(max);
    // The lower bound 3 on x - y exceeds the maximal constant 2, so it relaxes to y - x < -2, and
    // the upper bound x - y <= 3 is lost.
    EXPECT_EQ(text(plain), "(y<=1 && y-x<-2)");
    fed_t f = fedOf(3, {z});
    f.constrainIndexed(guards, guards + 2, max);
    EXPECT_EQ(text(f), "(x-y<=3 && y<=1 && y-x<-2)");

    // A zone that a guard cuts is split along it; here the two sides,
    // extrapolated, have the whole space as their union and merge again.
    fed_t cut = fedOf(3, {box(0, 5, 0, 5)});
    const constraint_t diagonal[] = {diff(1, 2, le(0))};
    cut.constrainIndexed(diagonal, diagonal + 1, max);
    EXPECT_EQ(text(cut), "true");

    // An empty range: plain extrapolation, then the pairwise reduction.
    fed_t g = fedOf(3, {box(0, 5, 0, 5), box(3, 6, 3, 6)});
    g.constrainIndexed(diagonal, diagonal, max);
    EXPECT_EQ(text(g), "true");
}

TEST(Fed, TimedPredecessors) {
    fed_t good = fedOf(2, {range(3, 4)});
    fed_t expectPast = good;
    expectPast.past();
    good.timedPredecessor(zone_t(2));
    // With an empty zone to avoid, the timed predecessor is the plain past.
    EXPECT_EQ(text(good), text(expectPast));

    // Reaching 5 <= x <= 6 without passing through 2 <= x <= 3.
    fed_t f = fedOf(2, {range(5, 6)});
    f.timedPredecessor(zoneFrom(range(2, 3), 2));
    // Starting at x <= 3 the delay passes through [2, 3] before reaching 5, so only x > 3 remains.
    EXPECT_TRUE(f.exactRelation(fedOf(2, {range(3, 6, true)})) == Equal) << text(f);

    fed_t g = fedOf(2, {range(1, 2), range(5, 6)});
    g.timedPredecessor(fedOf(2, {range(3, 3), range(4, 4)}));
    // From below 3 the path hits the bad point 3, and from (3, 4] it hits 4, so [0, 2] comes from
    // [1, 2] and (4, 6] from [5, 6].
    EXPECT_EQ(g.exactRelation(fedOf(2, {range(0, 2), range(4, 6, true)})), Equal) << text(g);

    fed_t x = fedOf(2, {range(0, 1)});
    EXPECT_TRUE(x.isInTimedPredecessor(fedOf(2, {range(5, 6)}), fed_t(2)));
    EXPECT_FALSE(x.isInTimedPredecessor(fedOf(2, {range(5, 6)}), fedOf(2, {range(2, 3)})));
    // [0, 1] reaches [1, 2] before any bad point, so the inclusion holds even though the path to
    // [5, 6] is blocked.
    EXPECT_TRUE(x.isInTimedPredecessor(fedOf(2, {range(1, 2), range(5, 6)}), fedOf(2, {range(3, 3), range(4, 4)})));
}

TEST(Fed, AZoneOfTheFederationItselfAsTheArgument) {
    // Each operation writes or releases the nodes while it still reads the argument.
    const Matrix A = range(1, 2), B = range(4, 5);
    {
        fed_t f = fedOf(2, {range(5, 6), A}), expected = f;
        zone_t copy = zoneFrom(A, 2);
        expected.timedPredecessor(copy);
        // The argument is a zone of f itself; the result must match the one obtained from a
        // separately built copy of that zone.
        f.timedPredecessor(f.head()->next->zone);
        EXPECT_EQ(f.exactRelation(expected), Equal) << text(f) << " / " << text(expected);
    }
    {
        fed_t f = fedOf(2, {range(0, 3), B});
        f.subtract(f.head()->zone);
        EXPECT_EQ(text(f), "(4<=x && x<=5)");
        fed_t g = fedOf(2, {range(0, 3), B});
        g.intersectWith(g.head()->next->zone);
        EXPECT_EQ(text(g), "(4<=x && x<=5)");
        fed_t h = fedOf(2, {range(0, 3), range(1, 2)});
        // The head [0, 3] includes [1, 2], so the union with it drops that zone.
        h.unionWith(h.head()->zone);
        EXPECT_EQ(text(h), "(x<=3)");
    }
    {
        // The matrix form: the first zone lies inside the matrix and goes
        // first, yet the second zone must still be cut by the same matrix.
        fed_t f = fedOf(2, {A, range(0, 3)});
        f.subtract(f.head()->zone.getMatrix());
        EXPECT_EQ(text(f), "(2<x && x<=3) || (x<1)");
    }
}

TEST(Fed, RecordsAndNodesGoBackToTheirPools) {
    const size_t records = recordPool().taken(), nodes = nodePool().taken();
    {
        fed_t f = fedOf(3, {box(0, 2, 0, 2), box(1, 3, 1, 3), box(2, 4, 0, 4)});
        fed_t g = f;
        f.subtract(fedOf(3, {box(1, 1, 1, 1)}));
        f.reduceByGroups();
        g.intersectWith(f);
        fednode_t* taken[8];
        // takeNodes takes the list's nodes out into the array and returns their count, and
        // setNodes puts them back, so the pool counts checked below balance only if this round
        // trip loses no node.
        uint32_t n = g.takeNodes(taken);
        g.setNodes(taken, n);
    }
    EXPECT_EQ(recordPool().taken(), records);
    EXPECT_EQ(nodePool().taken(), nodes);
}
