// Randomised cross-check of federation operations against a brute-force
// model: a federation is the set of grid points that some zone of its list
// contains. Points lie on the quarter grid (integer and half-integer points
// included), which is fine enough to tell apart sets built from zones of up
// to three clocks with integer constants; the seed is fixed.

#include "dbm/fed.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "dbm/dbm.h"
#include "dbm/pool.h"
#include "matrix_helpers.h"

using namespace dbm;
using namespace dbm_test;

namespace {

constexpr int64_t S = 4; // grid units per time unit
// Constants lie in [-M, M]; candidates have every clock in [0, BOX], far
// enough for a chain of differences x_1 > M, x_2 - x_1 > M, ... to show.
int32_t M = 2;
int64_t BOX = 3;

void setRange(uint32_t dim, int32_t maxConstant) {
    M = maxConstant;
    BOX = int64_t(dim - 1) * M + 1;
}

using Point = std::vector<int64_t>; // point[0] = 0, values in quarters
using PointSet = std::vector<bool>; // one flag per candidate, in enumeration order

// The point, in 1/scale units, lies in the matrix.
bool inMatrix(const raw_t* m, uint32_t dim, const Point& p, int64_t scale = S) {
    for (uint32_t i = 0; i < dim; ++i)
        for (uint32_t j = 0; j < dim; ++j) {
            const raw_t r = m[i * dim + j];
            if (isInfinite(r)) continue;
            const int64_t c = int64_t(boundValue(r)) * scale, d = p[i] - p[j];
            if (isStrict(r) ? d >= c : d > c) return false;
        }
    return true;
}

void forEachCandidate(uint32_t dim, const std::function<void(const Point&)>& f) {
    Point p(dim, 0);
    for (;;) {
        f(p);
        uint32_t k = 1;
        while (k < dim && p[k] == BOX * S) p[k++] = 0;
        if (k == dim) return;
        ++p[k];
    }
}

PointSet pointsOf(const fed_t& f) {
    const uint32_t dim = f.getDimension();
    PointSet s;
    forEachCandidate(dim, [&](const Point& p) {
        bool in = false;
        for (const zone_t& z : f) in = in || inMatrix(z.getMatrix(), dim, p);
        s.push_back(in);
    });
    return s;
}

PointSet combine(const PointSet& a, const PointSet& b, const std::function<bool(bool, bool)>& op) {
    PointSet s(a.size());
    for (size_t k = 0; k < a.size(); ++k) s[k] = op(a[k], b[k]);
    return s;
}

bool subsetOf(const PointSet& a, const PointSet& b) {
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k] && !b[k]) return false;
    return true;
}

// Every federation an operation hands back: count matches the list, every
// zone a closed, valid, non-empty block of the dimension.
void expectWellFormed(const fed_t& f) {
    uint32_t n = 0;
    for (const zone_t& z : f) {
        ++n;
        ASSERT_FALSE(z.isEmpty());
        ASSERT_EQ(z.getDimension(), f.getDimension());
        EXPECT_TRUE(isValid(z.getMatrix(), f.getDimension()));
    }
    EXPECT_EQ(n, f.size());
}

class FedPointModel : public ::testing::Test {
protected:
    std::mt19937 rng{20261215};

    int32_t pick(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); }

    Matrix randomZone(uint32_t dim) {
        for (;;) {
            Matrix m = initial(dim);
            const int n = pick(1, 2 * int(dim));
            bool ok = true;
            for (int k = 0; k < n && ok; ++k) {
                const uint32_t i = uint32_t(pick(0, int32_t(dim) - 1));
                uint32_t j = uint32_t(pick(0, int32_t(dim) - 2));
                if (j >= i) ++j;
                const int32_t c = i == 0 ? pick(-M, 0) : j == 0 ? pick(0, M) : pick(-M, M);
                ok = constrainOne(m.data(), dim, i, j, makeRaw(c, pick(0, 1) == 1));
            }
            if (!ok) continue;
            if (pick(0, 4) == 0) delay(m.data(), dim);
            return m;
        }
    }

    zone_t randomZoneHandle(uint32_t dim) {
        zone_t z(dim);
        Matrix m = randomZone(dim);
        z.assign(m.data(), dim);
        return z;
    }

    // A list of overlapping zones, as unions and subtractions leave them.
    fed_t randomFed(uint32_t dim, int maxZones) {
        fed_t f(dim);
        const int n = pick(1, maxZones);
        for (int k = 0; k < n; ++k) f.prependNode(fed_t::newNode(randomZoneHandle(dim), nullptr));
        return f;
    }

    void run(uint32_t dim, int trials, int maxZones);
};

void FedPointModel::run(uint32_t dim, int trials, int maxZones) {
    setRange(dim, dim < 4 ? 2 : 1);
    const size_t records = recordPool().taken(), nodes = nodePool().taken();
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(testing::Message() << "dim " << dim << " trial " << trial);
        const fed_t f = randomFed(dim, maxZones), g = randomFed(dim, maxZones);
        const zone_t z = f.head()->zone; // shares a block with f
        const zone_t other = randomZoneHandle(dim);
        fed_t zf(dim);
        zf.assignZone(other);
        fed_t zOnly(dim);
        zOnly.assignZone(z);
        const PointSet pf = pointsOf(f), pg = pointsOf(g), pz = pointsOf(zf);
        const uint32_t hashF = f.hash(0), hashG = g.hash(0);

        const PointSet fOrG = combine(pf, pg, [](bool a, bool b) { return a || b; });
        const PointSet fAndG = combine(pf, pg, [](bool a, bool b) { return a && b; });
        const PointSet fLessG = combine(pf, pg, [](bool a, bool b) { return a && !b; });

        struct Op {
            const char* what;
            std::function<void(fed_t&)> apply;
            PointSet expected;
            bool reduces = false;
        };
        const std::vector<Op> ops = {
            {"union", [&](fed_t& r) { r.unionWith(g); }, fOrG},
            {"union with a zone", [&](fed_t& r) { r.unionWith(other); },
             combine(pf, pz, [](bool a, bool b) { return a || b; })},
            {"merge", [&](fed_t& r) { fed_t t = g; r.mergeWith(t); EXPECT_TRUE(t.isEmpty()); }, fOrG},
            {"append", [&](fed_t& r) { fed_t t = g; r.append(t); }, fOrG},
            {"intersection", [&](fed_t& r) { r.intersectWith(g); }, fAndG},
            {"intersection with a zone", [&](fed_t& r) { r.intersectWith(other); },
             combine(pf, pz, [](bool a, bool b) { return a && b; })},
            {"subtraction", [&](fed_t& r) { r.subtract(g); }, fLessG},
            {"subtraction of an own zone", [&](fed_t& r) { r.subtract(z); },
             combine(pf, pointsOf(zOnly), [](bool a, bool b) { return a && !b; })},
            {"reduce by pairs", [](fed_t& r) { r.reduceByPairs(); }, pf, true},
            {"remove included zones", [](fed_t& r) { r.removeIncludedZones(); }, pf, true},
            {"remove redundant", [](fed_t& r) { r.removeRedundant(); }, pf, true},
            {"reduce by hull", [](fed_t& r) { r.reduceByHull(); }, pf, true},
            {"reduce by absorption", [](fed_t& r) { r.reduceByAbsorption(); }, pf, true},
            {"reduce by groups", [](fed_t& r) { r.reduceByGroups(); }, pf, true},
        };
        for (const Op& op : ops) {
            SCOPED_TRACE(op.what);
            fed_t r = f; // shared with f: the write must not reach f
            op.apply(r);
            expectWellFormed(r);
            const PointSet got = pointsOf(r);
            EXPECT_TRUE(got == op.expected);
            if (op.reduces) {
                EXPECT_LE(r.size(), f.size());
            }
        }
        EXPECT_EQ(f.hash(0), hashF);
        EXPECT_EQ(g.hash(0), hashG);

        // The reductions on a list that unions and subtractions typically leave.
        {
            fed_t u = f;
            fed_t t = g;
            u.append(t);
            fed_t cut = u;
            cut.subtract(other);
            fed_t inside = u;
            inside.intersectWith(other);
            cut.append(inside); // the same set as u, in more pieces
            const PointSet pu = pointsOf(u);
            EXPECT_TRUE(pointsOf(cut) == pu);
            for (int which = 0; which < 6; ++which) {
                SCOPED_TRACE(which);
                fed_t r = cut;
                switch (which) {
                case 0: r.reduceByPairs(); break;
                case 1: r.removeIncludedZones(); break;
                case 2: r.removeRedundant(); break;
                case 3: r.reduceByHull(); break;
                case 4: r.reduceByAbsorption(); break;
                case 5: r.reduceByGroups(); break;
                }
                expectWellFormed(r);
                EXPECT_TRUE(pointsOf(r) == pu);
                EXPECT_LE(r.size(), cut.size());
            }
            // Exact inclusion and relation see through the different cuts.
            EXPECT_EQ(cut.exactRelation(u), Equal);
            EXPECT_TRUE(f.isSubsetOf(u));
            fed_t withOther = u;
            withOther.unionWith(other);
            EXPECT_TRUE(isSubsetOf(other, withOther));
            EXPECT_TRUE(withOther.coversMatrix(other.getMatrix(), dim));
        }

        // Inclusion and relations against the model.
        const bool fInG = subsetOf(pf, pg), gInF = subsetOf(pg, pf);
        EXPECT_EQ(f.isSubsetOf(g), fInG);
        EXPECT_EQ(f.exactRelation(g), relation_t((fInG ? Subset : 0) | (gInF ? Superset : 0)));
        EXPECT_EQ(isSubsetOf(other, f), subsetOf(pz, pf));
        EXPECT_EQ(f.coversMatrix(other.getMatrix(), dim), subsetOf(pz, pf));
        EXPECT_EQ(f.exactRelation(other),
                  relation_t((subsetOf(pf, pz) ? Subset : 0) | (subsetOf(pz, pf) ? Superset : 0)));
        const relation_t approx = f.relation(g);
        EXPECT_TRUE(!(approx & Subset) || fInG);
        EXPECT_TRUE(!(approx & Superset) || gInF);
        // The approximate relation sees what single zones show.
        auto eachInOne = [dim](const fed_t& a, const fed_t& b) {
            for (const zone_t& x : a) {
                bool in = false;
                for (const zone_t& y : b) in = in || isIncluded(x.getMatrix(), y.getMatrix(), dim);
                if (!in) return false;
            }
            return true;
        };
        EXPECT_EQ((approx & Subset) != 0, eachInOne(f, g));
        EXPECT_EQ((approx & Superset) != 0, eachInOne(g, f));
        EXPECT_EQ(f.intersects(g), fAndG != PointSet(pf.size(), false));
    }
    EXPECT_EQ(recordPool().taken(), records);
    EXPECT_EQ(nodePool().taken(), nodes);
}

TEST_F(FedPointModel, OneClock) {
    run(2, 300, 4);
}

TEST_F(FedPointModel, TwoClocks) {
    run(3, 150, 4);
}

TEST_F(FedPointModel, ThreeClocks) {
    run(4, 30, 3);
}

// x lies in the timed predecessor of good avoiding bad when some delay
// t >= 0 takes x into good and no delay in [0, t] takes it into bad. Delays
// on the eighth grid suffice: along a ray from a quarter point every
// boundary lies on the quarter grid.
bool reachesAvoiding(const Point& x, const fed_t& good, const fed_t& bad) {
    const uint32_t dim = good.getDimension();
    Point q(dim, 0);
    for (int64_t t = 0; t <= (BOX + M + 2) * 2 * S; ++t) {
        for (uint32_t k = 1; k < dim; ++k) q[k] = 2 * x[k] + t;
        for (const zone_t& z : bad)
            if (inMatrix(z.getMatrix(), dim, q, 2 * S)) return false;
        for (const zone_t& z : good)
            if (inMatrix(z.getMatrix(), dim, q, 2 * S)) return true;
    }
    return false;
}

TEST_F(FedPointModel, TimedPredecessorAgreesWithDelays) {
    const size_t records = recordPool().taken(), nodes = nodePool().taken();
    for (uint32_t dim : {2u, 3u}) {
        setRange(dim, 2);
        for (int trial = 0; trial < (dim == 2 ? 120 : 50); ++trial) {
            SCOPED_TRACE(testing::Message() << "dim " << dim << " trial " << trial);
            const fed_t good = randomFed(dim, 3), bad = randomFed(dim, 2), x = randomFed(dim, 2);
            fed_t firstBad(dim);
            firstBad.assignZone(bad.head()->zone);
            struct Case {
                const char* what;
                fed_t result;
                const fed_t& avoided;
            } cases[] = {{"bad federation", good, bad}, {"first bad zone", good, firstBad}};
            cases[0].result.timedPredecessor(bad);
            cases[1].result.timedPredecessor(bad.head()->zone);
            for (const Case& c : cases) {
                SCOPED_TRACE(c.what);
                expectWellFormed(c.result);
                PointSet expected;
                forEachCandidate(dim, [&](const Point& p) { expected.push_back(reachesAvoiding(p, good, c.avoided)); });
                EXPECT_TRUE(pointsOf(c.result) == expected);
                // The inclusion test may miss an inclusion, never invent one.
                EXPECT_TRUE(!x.isInTimedPredecessor(good, c.avoided) || subsetOf(pointsOf(x), expected));
            }
        }
    }
    EXPECT_EQ(recordPool().taken(), records);
    EXPECT_EQ(nodePool().taken(), nodes);
}

} // namespace
