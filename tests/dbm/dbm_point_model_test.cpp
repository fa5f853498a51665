// Randomised cross-check of the matrix operations against a brute-force
// model: a zone is the set of grid points it contains. Points are held in
// eighths of a time unit; candidates lie on the quarter grid (fine enough to
// tell apart the zones of up to three clocks with integer constants), and
// existential witnesses (a delay, a clock's former value) on the eighth grid.

#include "dbm/dbm.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "matrix_helpers.h"

using namespace dbm;
using namespace dbm_test;

namespace {

// With S = 8 the candidate step of 2 is a quarter unit, and existential searches step by one
// eighth.
constexpr int64_t S = 8;   // grid units per time unit
// Random constants lie in [-M, M], except upper bounds, which reach M + 1.
constexpr int32_t M = 2;   // constants lie in [-M, M]
constexpr int64_t BOX = 3; // candidates have every clock in [0, BOX]

using Point = std::vector<int64_t>; // point[0] = 0, values in eighths

// Each finite cell must hold: p[i] - p[j], in eighths, is compared with the constant times S, and
// a strict bound also excludes equality. A cell < 3 gives 24, so a difference of 24 is outside and
// 23 inside.
bool inZone(const Matrix& m, uint32_t dim, const Point& p) {
    for (uint32_t i = 0; i < dim; ++i)
        for (uint32_t j = 0; j < dim; ++j) {
            const raw_t r = m[i * dim + j];
            if (isInfinite(r)) continue;
            const int64_t c = int64_t(boundValue(r)) * S, d = p[i] - p[j];
            if (isStrict(r) ? d >= c : d > c) return false;
        }
    return true;
}

// Calls f for every candidate point (quarter grid in [0, BOX]).
void forEachCandidate(uint32_t dim, const std::function<void(const Point&)>& f) {
    // Clock 0 stays at 0; the others count like an odometer from 0 to BOX * S in steps of 2, clock
    // 1 fastest, 13 values each: 169 candidates for three clocks, 2197 for four.
    Point p(dim, 0);
    for (;;) {
        f(p);
        uint32_t k = 1;
        while (k < dim && p[k] == BOX * S) p[k++] = 0;
        if (k == dim) return;
        p[k] += 2;
    }
}

// Some w in [0, limit] (eighths) satisfies f.
bool exists(int64_t limit, const std::function<bool(int64_t)>& f) {
    // Tries every eighth from 0 to limit inclusive.
    for (int64_t w = 0; w <= limit; ++w)
        if (f(w)) return true;
    return false;
}

// Search bound for witnesses in eighths; for three clocks (3 + 3 * 2 + 2) * 8 = 88.
int64_t witnessLimit(uint32_t dim) { return (BOX + int64_t(dim) * M + 2) * S; }

class PointModel : public ::testing::Test {
protected:
    // A fixed seed makes each trial repeatable, and the traces name the dimension and trial.
    std::mt19937 rng{20240601};

    int32_t pick(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); }

    // Draws j from one fewer value and steps past i, so j never equals i: for three clocks and i =
    // 1, a draw of 1 becomes 2.
    constraint_t randomConstraint(uint32_t dim) {
        const uint32_t i = uint32_t(pick(0, int32_t(dim) - 1));
        uint32_t j = uint32_t(pick(0, int32_t(dim) - 2));
        if (j >= i) ++j;
        // Row 0 holds lower bounds, so their constants are at most 0; column 0 holds upper bounds
        // from 0 to M + 1; differences take any constant in [-M, M]. Strictness is a coin flip.
        const int32_t c = i == 0 ? pick(-M, 0) : j == 0 ? pick(0, M + 1) : pick(-M, M);
        return {i, j, makeRaw(c, pick(0, 1) == 1)};
    }

    // A non-empty closed zone from a few random constraints, sometimes delayed.
    Matrix randomZone(uint32_t dim) {
        for (;;) {
            Matrix m = initial(dim);
            const int n = pick(1, 2 * int(dim));
            bool ok = true;
            for (int k = 0; k < n && ok; ++k) {
                const constraint_t c = randomConstraint(dim);
                ok = constrainOne(m.data(), dim, c.i, c.j, c.raw);
            }
            if (!ok) continue;
            if (pick(0, 3) == 0) delay(m.data(), dim);
            return m;
        }
    }

    // Compares the zone with the model on every candidate. A false nonEmpty
    // means the operation reported emptiness: then no candidate may satisfy it.
    // A non-empty result must be closed, and valid (clocks >= 0) unless a
    // shift by a negative constant may have left it otherwise.
    void expectModel(const char* what, const Matrix& m, uint32_t dim, bool nonEmpty,
                     const std::function<bool(const Point&)>& model, bool mayBeNegative = false) {
        SCOPED_TRACE(what);
        // Only the first mismatching point is reported, with the matrix; the counter keeps later
        // mismatches from adding failures.
        int mismatches = 0;
        forEachCandidate(dim, [&](const Point& p) {
            const bool expected = model(p);
            // A result reported empty contains no point, whatever its cells hold.
            const bool actual = nonEmpty && inZone(m, dim, p);
            if (expected != actual && mismatches++ == 0) {
                std::string s;
                for (int64_t v : p) s += std::to_string(v) + "/8 ";
                ADD_FAILURE() << "point " << s << (expected ? "missing from" : "wrongly in") << " the result\n"
                              << show(m, dim);
            }
        });
        if (nonEmpty) {
            EXPECT_TRUE(isClosed(m.data(), dim)) << show(m, dim);
            EXPECT_FALSE(isMarkedEmpty(m.data(), dim));
            EXPECT_TRUE(mayBeNegative || isValid(m.data(), dim)) << show(m, dim);
        }
    }
};

// One to three random constraints go to a random zone by several routes that must agree with the
// model and with each other: constrainMany, constrainOne in turn, constrainMarking then
// closureTouched, and plain tightening followed by full closure, pivot closures or the
// active-clock closure.
TEST_F(PointModel, ConstrainingAgreesWithPointsAndAcrossClosures) {
    for (uint32_t dim : {2u, 3u, 4u}) {
        for (int trial = 0; trial < (dim == 4 ? 40 : 150); ++trial) {
            SCOPED_TRACE(testing::Message() << "dim " << dim << " trial " << trial);
            const Matrix z = randomZone(dim);
            std::vector<constraint_t> cs(size_t(pick(1, 3)));
            for (constraint_t& c : cs) c = randomConstraint(dim);
            auto satisfies = [&](const Point& p) {
                for (const constraint_t& c : cs) {
                    const int64_t b = int64_t(boundValue(c.raw)) * S, d = p[c.i] - p[c.j];
                    if (isStrict(c.raw) ? d >= b : d > b) return false;
                }
                return true;
            };

            Matrix many = z;
            const bool nonEmpty = constrainMany(many.data(), dim, cs.data(), cs.size());
            expectModel("constrainMany", many, dim, nonEmpty, [&](const Point& p) { return inZone(z, dim, p) && satisfies(p); });

            // One by one, marking then closing the touched clocks, and the full closure.
            Matrix one = z, marked = z, open = z;
            bool oneOk = true, markedOk = true;
            std::vector<uint32_t> bits(bitWords(dim), 0);
            for (const constraint_t& c : cs) {
                // After a step reports emptiness, later steps on that copy are skipped.
                if (oneOk) oneOk = constrainOne(one.data(), dim, c.i, c.j, c.raw);
                if (markedOk) markedOk = constrainMarking(marked.data(), dim, c.i, c.j, c.raw, bits.data());
                raw_t& cell = open[c.i * dim + c.j];
                // Tightening without closure: a smaller raw is tighter, so the cell keeps the
                // minimum.
                if (c.raw < cell) cell = c.raw;
            }
            // Only the clocks marked by constrainMarking are closed here.
            if (markedOk) markedOk = closureTouched(marked.data(), dim, bits.data());
            const Matrix unclosed = open;
            const bool openOk = closure(open.data(), dim);
            EXPECT_EQ(oneOk, nonEmpty);
            EXPECT_EQ(markedOk, nonEmpty);
            EXPECT_EQ(openOk, nonEmpty);
            // A non-empty closed matrix has one form, so every route must give identical cells.
            if (nonEmpty) {
                EXPECT_EQ(one, many);
                EXPECT_EQ(marked, many);
                EXPECT_EQ(open, many);
                Matrix pivots = unclosed, active = unclosed;
                // Closing on each pivot in turn, from 0 to dim - 1, must equal the full closure.
                for (uint32_t k = 0; k < dim; ++k) EXPECT_TRUE(closePivot(pivots.data(), dim, k));
                EXPECT_EQ(pivots, many);
                const std::vector<int32_t> constants(dim, 0); // every clock active
                closureActive(active.data(), dim, constants.data(), constants.data());
                EXPECT_EQ(active, many);
            }

            // The same constraints as a zone to intersect with.
            Matrix czone = initial(dim);
            if (constrainMany(czone.data(), dim, cs.data(), cs.size())) {
                Matrix both = z;
                const bool ok = intersect(both.data(), czone.data(), dim);
                EXPECT_EQ(ok, nonEmpty);
                if (ok && nonEmpty) {
                    EXPECT_EQ(both, many);
                }
                // intersects must report the same emptiness as intersect.
                EXPECT_EQ(intersects(z.data(), czone.data(), dim), nonEmpty);
            }

            if (dim > 1) {
                const uint32_t k = uint32_t(pick(1, int32_t(dim) - 1));
                const int32_t v = pick(0, M + 1);
                Matrix fixed = z;
                // Fixes clock k at v, which may be one above the largest constant; an empty result
                // must leave both [0][0] and the diagonal cell of k negative.
                const bool ok = constrainClockValue(fixed.data(), dim, k, v);
                expectModel("constrainClockValue", fixed, dim, ok,
                            [&](const Point& p) { return inZone(z, dim, p) && p[k] == v * S; });
                if (!ok) {
                    EXPECT_LT(fixed[0], 0);
                    EXPECT_LT(fixed[k * dim + k], 0);
                }
            }
        }
    }
}

// Each time and clock operation is checked against an existential description: a point is in the
// result when some earlier or later point, or some former value of the changed clock, puts it in
// z, searched up to witnessLimit.
TEST_F(PointModel, TimeAndClockOperationsAgreeWithPoints) {
    for (uint32_t dim : {2u, 3u, 4u}) {
        for (int trial = 0; trial < (dim == 4 ? 25 : 100); ++trial) {
            SCOPED_TRACE(testing::Message() << "dim " << dim << " trial " << trial);
            const Matrix z = randomZone(dim);
            const int64_t limit = witnessLimit(dim);
            auto in = [&](Point p) { return inZone(z, dim, p); };
            const uint32_t a = uint32_t(pick(1, int32_t(dim) - 1));
            uint32_t b = uint32_t(pick(1, int32_t(dim) - 1));
            // With more than two clocks a clash moves b to the next clock, wrapping: a = b = 3 of
            // four clocks gives b = 1. With two clocks both are 1 and the two-clock operations are
            // skipped.
            if (dim > 2 && b == a) b = a % (dim - 1) + 1;
            const int32_t v = pick(0, M), c = pick(-M, M);

            Matrix m = z;
            delay(m.data(), dim);
            // p is in delay(z) when p - t lies in z for some delay t; t runs only up to p's
            // smallest clock, as a larger one would take a clock below zero.
            expectModel("delay", m, dim, true, [&](const Point& p) {
                int64_t lowest = limit;
                for (uint32_t k = 1; k < dim; ++k) lowest = std::min(lowest, p[k]);
                return exists(lowest, [&](int64_t t) {
                    Point q = p;
                    for (uint32_t k = 1; k < dim; ++k) q[k] -= t;
                    return in(q);
                });
            });

            m = z;
            past(m.data(), dim);
            // p is in past(z) when p + t lies in z for some t up to the limit.
            expectModel("past", m, dim, true, [&](const Point& p) {
                return exists(limit, [&](int64_t t) {
                    Point q = p;
                    for (uint32_t k = 1; k < dim; ++k) q[k] += t;
                    return in(q);
                });
            });
            if (dim < 2) continue;

            // Some value u for clock k puts p in z: the points of z with clock k forgotten.
            auto withWitness = [&](const Point& p, uint32_t k) {
                return exists(limit, [&](int64_t u) {
                    Point q = p;
                    q[k] = u;
                    return in(q);
                });
            };
            m = z;
            freeClock(m.data(), dim, a);
            expectModel("freeClock", m, dim, true, [&](const Point& p) { return withWitness(p, a); });

            m = z;
            resetClock(m.data(), dim, a, v);
            // A reset point has a at v and a former value of a that puts it in z.
            expectModel("resetClock", m, dim, true, [&](const Point& p) { return p[a] == v * S && withWitness(p, a); });

            m = z;
            shiftClock(m.data(), dim, a, c);
            // p is in the result when p with c units taken off a lies in z; a negative c can take
            // a below zero, so validity is not required.
            expectModel("shiftClock", m, dim, true, [&](const Point& p) {
                Point q = p;
                q[a] -= c * S;
                return in(q);
            }, c < 0);

            if (a != b) {
                m = z;
                copyClock(m.data(), dim, a, b);
                // A copy has a equal to b and some former a in z; a sum assignment has a equal to
                // b plus c, where a negative c may leave a below zero.
                expectModel("copyClock", m, dim, true, [&](const Point& p) { return p[a] == p[b] && withWitness(p, a); });

                m = z;
                assignClockSum(m.data(), dim, a, b, c);
                expectModel("assignClockSum", m, dim, true,
                            [&](const Point& p) { return p[a] == p[b] + c * S && withWitness(p, a); }, c < 0);

                m = z;
                swapClocks(m.data(), dim, a, b);
                // Swapping is its own inverse, so p is in the result when p with a and b exchanged
                // lies in z.
                expectModel("swapClocks", m, dim, true, [&](const Point& p) {
                    Point q = p;
                    std::swap(q[a], q[b]);
                    return in(q);
                });
            }
        }
    }
}

// Checks relations and inclusion against an inclusion built from emptiness tests, then
// intersection, relaxed intersection, hull and point membership on every candidate.
TEST_F(PointModel, RelationsInclusionHullAndPointTests) {
    for (uint32_t dim : {2u, 3u, 4u}) {
        for (int trial = 0; trial < (dim == 4 ? 40 : 150); ++trial) {
            SCOPED_TRACE(testing::Message() << "dim " << dim << " trial " << trial);
            const Matrix a = randomZone(dim);
            // Often a relative of a, so that inclusions occur.
            Matrix b = a;
            // b is a random zone, a delay of a (a superset), a tightening of a (a subset, or a
            // itself if the constraint empties it), or a itself.
            switch (pick(0, 3)) {
            case 0: b = randomZone(dim); break;
            case 1: delay(b.data(), dim); break;
            case 2: {
                const constraint_t c = randomConstraint(dim);
                if (!constrainOne(b.data(), dim, c.i, c.j, c.raw)) b = a;
                break;
            }
            default: break;
            }

            // Exact inclusion: a meets the complement of no bound of b.
            auto included = [&](const Matrix& x, const Matrix& y) {
                for (uint32_t i = 0; i < dim; ++i)
                    for (uint32_t j = 0; j < dim; ++j) {
                        const raw_t r = y[i * dim + j];
                        if (i == j || isInfinite(r)) continue;
                        Matrix t = x;
                        if (constrainOne(t.data(), dim, j, i, rawComplement(r))) return false;
                    }
                return true;
            };
            const bool ab = included(a, b), ba = included(b, a);
            EXPECT_EQ(isIncluded(a.data(), b.data(), dim), ab);
            EXPECT_EQ(isIncluded(b.data(), a.data(), dim), ba);
            // Subset means a within b and Superset b within a, so equal zones set both bits.
            EXPECT_EQ(compareZones(a.data(), b.data(), dim), relation_t((ab ? Subset : 0) | (ba ? Superset : 0)));

            Matrix meet = a;
            const bool touching = intersect(meet.data(), b.data(), dim);
            EXPECT_EQ(intersects(a.data(), b.data(), dim), touching);

            auto weak = [&](Matrix x) {
                // Setting the low bit keeps the constant and makes a finite bound non-strict: a
                // strict 3 (raw 6) becomes a non-strict 3 (raw 7).
                for (raw_t& r : x)
                    if (isFinite(r)) r |= 1;
                return x;
            };
            const Matrix wa = weak(a), wb = weak(b);
            Matrix relaxed(a.size());
            // intersectRelaxed writes the meet of the non-strict versions of a and b into a
            // separate matrix.
            const bool relaxedOk = intersectRelaxed(relaxed.data(), a.data(), b.data(), dim);
            expectModel("intersectRelaxed", relaxed, dim, relaxedOk,
                        [&](const Point& p) { return inZone(wa, dim, p) && inZone(wb, dim, p); });
            // Relaxing only grows the zones, so the relaxed meet is non-empty whenever the exact
            // one is.
            EXPECT_TRUE(relaxedOk || !touching);

            Matrix hull = a;
            // Only closure and containment of both zones are checked, since the hull may hold
            // points in neither zone.
            convexHull(hull.data(), b.data(), dim);
            EXPECT_TRUE(isClosed(hull.data(), dim));
            EXPECT_TRUE(isIncluded(a.data(), hull.data(), dim));
            EXPECT_TRUE(isIncluded(b.data(), hull.data(), dim));

            forEachCandidate(dim, [&](const Point& p) {
                const bool inA = inZone(a, dim, p);
                // Inclusion must hold pointwise, and a point in both zones means they intersect.
                EXPECT_TRUE(!inA || !ab || inZone(b, dim, p));
                EXPECT_TRUE(!inA || !inZone(b, dim, p) || touching);
                // Coordinates go to time units for containsRealPoint; containsPoint is tried only
                // when every coordinate is a whole unit.
                std::vector<double> real(p.begin(), p.end());
                for (double& x : real) x /= S;
                EXPECT_EQ(containsRealPoint(real.data(), a.data(), dim), inA);
                if (p == Point(p.size(), 0) || std::all_of(p.begin(), p.end(), [](int64_t x) { return x % S == 0; })) {
                    std::vector<int32_t> whole(p.begin(), p.end());
                    for (int32_t& x : whole) x /= int32_t(S);
                    EXPECT_EQ(containsPoint(whole.data(), a.data(), dim), inA);
                }
            });
        }
    }
}

// Each extrapolation must only widen a zone: the result stays closed and valid and includes the
// original. One time in five a clock gets minusInfinity in place of a constant.
TEST_F(PointModel, ExtrapolationsOnlyWiden) {
    for (uint32_t dim : {2u, 3u, 4u}) {
        for (int trial = 0; trial < 100; ++trial) {
            SCOPED_TRACE(testing::Message() << "dim " << dim << " trial " << trial);
            const Matrix z = randomZone(dim);
            std::vector<int32_t> lo(dim, 0), up(dim, 0), mx(dim, 0);
            for (uint32_t k = 1; k < dim; ++k) {
                lo[k] = pick(0, 4) == 0 ? minusInfinity : pick(0, M);
                up[k] = pick(0, 4) == 0 ? minusInfinity : pick(0, M);
                mx[k] = pick(0, 4) == 0 ? minusInfinity : pick(0, M);
            }
            struct Op {
                const char* name;
                std::function<void(raw_t*)> run;
            } ops[] = {
                {"max", [&](raw_t* m) { extrapolateMaxConstants(m, dim, mx.data()); }},
                {"max diagonal", [&](raw_t* m) { extrapolateMaxConstantsDiagonal(m, dim, mx.data()); }},
                {"lower upper", [&](raw_t* m) { extrapolateLowerUpper(m, dim, lo.data(), up.data()); }},
                {"lower upper diagonal", [&](raw_t* m) { extrapolateLowerUpperDiagonal(m, dim, lo.data(), up.data()); }},
            };
            for (const Op& op : ops) {
                SCOPED_TRACE(op.name);
                Matrix m = z;
                op.run(m.data());
                EXPECT_TRUE(isClosed(m.data(), dim)) << show(z, dim) << "->\n" << show(m, dim);
                EXPECT_TRUE(isValid(m.data(), dim));
                EXPECT_TRUE(isIncluded(z.data(), m.data(), dim));
            }
        }
    }
}

} // namespace
