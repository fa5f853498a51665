// The closure, extrapolation and minimal-graph kernels against plain scalar
// loops that compute the same thing, on random zones of dimensions 1 to 20:
// infinite, strict and non-strict bounds, clocks at a fixed distance (zero
// cycles), bounds near the range the compiler allows, and empty matrices.
// The kernels must agree with them bit for bit, return values included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "base/SmallBuffer.h"
#include "dbm/dbm.h"
#include "dbm/mingraph.h"
#include "matrix_helpers.h"

using namespace dbm;
using namespace dbm_test;

namespace {

// ---- Reference loops ------------------------------------------------------

raw_t& at(Matrix& m, uint32_t dim, uint32_t i, uint32_t j) { return m[size_t(i) * dim + j]; }
// Cells are stored row by row, so cell (i, j) sits at i * dim + j; the size_t cast keeps that
// product from wrapping for large dimensions.
raw_t at(const Matrix& m, uint32_t dim, uint32_t i, uint32_t j) { return m[size_t(i) * dim + j]; }

// Adds two finite raw bounds, whose value sits above a low bit that is 1 for non-strict and 0 for
// strict. Subtracting (a | b) & 1 keeps the sum non-strict only when both are: rawLe(3) = 7 plus
// rawLt(2) = 4 gives 7 + 4 - 1 = 10 = rawLt(5). The sum is done in uint32_t so that it wraps
// rather than overflowing a signed type.
raw_t refSum(raw_t a, raw_t b) { return raw_t(uint32_t(a) + uint32_t(b) - uint32_t((a | b) & 1)); }

// One Floyd-Warshall pass through k; with checkDiagonal, false at the first
// row whose diagonal is non-positive.
bool refPivot(Matrix& m, uint32_t dim, uint32_t k, bool checkDiagonal) {
    for (uint32_t i = 0; i < dim; ++i) {
        // Row k is the pivot row and is not relaxed through itself.
        if (i == k) continue;
        const raw_t ik = at(m, dim, i, k);
        // An infinite i->k bound opens no path through k, so the whole row is skipped.
        if (isFinite(ik))
            for (uint32_t j = 0; j < dim; ++j) {
                const raw_t kj = at(m, dim, k, j);
                if (isFinite(kj) && refSum(ik, kj) < at(m, dim, i, j)) at(m, dim, i, j) = refSum(ik, kj);
            }
        // The diagonal is checked just after row i is relaxed. A raw value of 0 or below is a
        // negative or strict zero cycle, so the zone is empty. Returning at the first such row
        // leaves later rows untouched, and the kernels must stop at the same point.
        if (checkDiagonal && at(m, dim, i, i) <= 0) return false;
    }
    return true;
}

// Pivots run in index order 0 to dim-1, which the kernels must follow for the partly relaxed
// matrix of an empty zone to match cell for cell.
bool refClosure(Matrix& m, uint32_t dim) {
    for (uint32_t k = 0; k < dim; ++k)
        if (!refPivot(m, dim, k, true)) {
            // The caller compares the whole matrix, so the kernel must write the same -1 into cell
            // (0, 0) when it finds the zone empty.
            m[0] = -1;
            return false;
        }
    return true;
}

// Pivots only on clocks whose bit is set, with bit k in word k / 32. Dimensions 0 and 1 return
// true without any pivot. Unlike refClosure, a failure leaves cell (0, 0) as it is.
bool refClosureTouched(Matrix& m, uint32_t dim, const std::vector<uint32_t>& touched) {
    if (dim <= 1) return true;
    for (uint32_t k = 0; k < dim; ++k)
        if (((touched[k / 32] >> (k % 32)) & 1) && !refPivot(m, dim, k, true)) return false;
    return true;
}

// Pivots on every clock that has a lower or upper constant other than minusInfinity. Emptiness is
// not tested.
void refClosureActive(Matrix& m, uint32_t dim, const std::vector<int32_t>& lower, const std::vector<int32_t>& upper) {
    for (uint32_t k = 0; k < dim; ++k)
        if (lower[k] != minusInfinity || upper[k] != minusInfinity) refPivot(m, dim, k, false);
}

// Re-closes a closed zone after cell (i, j) is tightened to c, without a full Floyd-Warshall run.
void refClosePair(Matrix& m, uint32_t dim, uint32_t i, uint32_t j) {
    const raw_t c = at(m, dim, i, j);
    // Row i gets the paths i->j->x directly. In the loop below, r == i adds the diagonal rawLe(0)
    // = 1 to c, and refSum(1, c) = c is not below cell (i, j), so row i is skipped there.
    for (uint32_t x = 0; x < dim; ++x)
        if (isFinite(at(m, dim, j, x)) && refSum(c, at(m, dim, j, x)) < at(m, dim, i, x))
            at(m, dim, i, x) = refSum(c, at(m, dim, j, x));
    for (uint32_t r = 0; r < dim; ++r) {
        const raw_t ri = at(m, dim, r, i);
        if (isInfinite(ri)) continue;
        const raw_t s = refSum(ri, c);
        // The zone was closed before the change, so when r->i->j does not beat r->j, the new edge
        // improves nothing else in row r.
        if (s >= at(m, dim, r, j)) continue;
        at(m, dim, r, j) = s;
        for (uint32_t x = 0; x < dim; ++x)
            if (isFinite(at(m, dim, j, x)) && refSum(s, at(m, dim, j, x)) < at(m, dim, r, x))
                at(m, dim, r, x) = refSum(s, at(m, dim, j, x));
    }
}

void refExtrapolateLowerUpperDiagonal(Matrix& m, uint32_t dim, const std::vector<int32_t>& lower,
                                      const std::vector<int32_t>& upper) {
    bool changed = false;
    for (uint32_t i = 1; i < dim; ++i) {
        // Cell (0, i) bounds 0 - x_i, so a value below -lower[i] means x_i is always above its
        // lower constant. Negating in 64 bits keeps the negation of any int32 constant from
        // overflowing.
        const bool aboveLower = boundValue(m[i]) < -int64_t(lower[i]);
        for (uint32_t j = 0; j < dim; ++j) {
            if (j == i) continue;
            raw_t& ij = at(m, dim, i, j);
            // Rows of clocks above their lower constant lose every bound. This branch does not set
            // changed.
            if (aboveLower) {
                ij = INF;
            } else if (boundValue(ij) > lower[i] || boundValue(m[j]) < -int64_t(upper[j])) {
                // Only finite cells that are dropped need a new closure afterwards.
                if (isFinite(ij)) changed = true;
                ij = INF;
            }
        }
    }
    for (uint32_t i = 1; i < dim; ++i)
        if (boundValue(m[i]) < -int64_t(upper[i])) m[i] = upper[i] >= 0 ? raw_t(0u - (uint32_t(upper[i]) << 1)) : 1;
    if (changed) refClosureActive(m, dim, lower, upper);
}

// Classes of clocks at a fixed distance, then the leaders' edges that no
// path through a third leader implies, then each class's cycle.
uint32_t refMinimalGraph(const Matrix& m, uint32_t dim, std::vector<uint32_t>& bits) {
    // Bit i * dim + j of this bit matrix marks the kept edge i->j.
    bits.assign(bitMatrixWords(dim), 0);
    auto set = [&](uint32_t i, uint32_t j) { bits[(i * dim + j) / 32] |= 1u << ((i * dim + j) % 32); };
    std::vector<int32_t> next(dim, 0), leaders;
    // Each clock not yet in a class leads a new one. next[] chains the members in increasing
    // order, and -1 ends a chain. A value of 0 can serve as "unassigned" because clock 0 is always
    // a leader and is never linked as a member.
    for (uint32_t c = 0; c < dim; ++c) {
        if (next[c] != 0) continue;
        leaders.push_back(int32_t(c));
        uint32_t last = c;
        for (uint32_t j = c + 1; j < dim; ++j)
            if (next[j] == 0 && boundValue(at(m, dim, c, j)) + boundValue(at(m, dim, j, c)) == 0) {
                next[last] = int32_t(j);
                last = j;
            }
        next[last] = -1;
    }
    for (int32_t a : leaders)
        for (int32_t b : leaders) {
            // Only leaders are compared. An edge is implied when some third leader gives a path
            // whose raw sum, computed in 64 bits so huge bounds cannot overflow, is no greater.
            const raw_t ab = at(m, dim, a, b);
            if (a == b || isInfinite(ab)) continue;
            bool implied = false;
            for (int32_t k : leaders) {
                const raw_t ak = at(m, dim, a, k), kb = at(m, dim, k, b);
                if (k != a && k != b && isFinite(ak) && isFinite(kb) &&
                    int64_t(ak) + kb - ((ak | kb) & 1) <= ab)
                    implied = true;
            }
            if (!implied) set(uint32_t(a), uint32_t(b));
        }
    for (int32_t c : leaders) {
        // Singleton classes have no cycle. Larger ones get leader -> ... -> last -> leader, one
        // bit per link.
        if (next[c] == -1) continue;
        for (int32_t x = c;; x = next[x]) {
            set(uint32_t(x), uint32_t(next[x] == -1 ? c : next[x]));
            if (next[x] == -1) break;
        }
    }
    uint32_t n = 0;
    // This popcount is the edge count that findMinimalGraph must return.
    for (uint32_t w : bits) n += uint32_t(__builtin_popcount(w));
    return n;
}

// ---- Random zones ---------------------------------------------------------

struct Zones {
    // A fixed seed makes each run draw the same zones.
    std::mt19937 rng{20240611};

    // Draws from lo to hi, both ends included.
    int32_t pick(int32_t lo, int32_t hi) { return lo + int32_t(rng() % uint32_t(hi - lo + 1)); }

    // Unclosed constraints around a random point: bounds at, above or (for
    // an empty zone now and then) below the point's differences, some pairs
    // tied both ways, a scale that reaches near the largest allowed bounds.
    Matrix open(uint32_t dim) {
        // One zone in eight scales the point and its slacks by 2^23. Differences then reach up to
        // 26 * 2^23, still below 2^28.
        const int32_t scale = rng() % 8 == 0 ? (1 << 23) : 1;
        std::vector<int32_t> p(dim, 0);
        for (uint32_t i = 1; i < dim; ++i) p[i] = pick(0, 20) * scale;
        Matrix m = initial(dim);
        // Draws from 1 to 3 * dim constraints. Picks with i == j are skipped, so fewer may be
        // added.
        const uint32_t n = 1 + rng() % (3 * dim);
        for (uint32_t c = 0; c < n; ++c) {
            const uint32_t i = rng() % dim, j = rng() % dim;
            if (i == j) continue;
            const int32_t d = p[i] - p[j];
            // Kinds 0-2 bound exactly at the point's difference, kinds 3-8 lie above it, and only
            // kind 9 can exclude the point.
            const uint32_t kind = rng() % 10;
            raw_t r;
            if (kind < 3) r = rawLe(d);
            else if (kind < 6) r = rawLt(d + pick(1, 6) * scale);
            else if (kind < 9) r = rawLe(d + pick(0, 6) * scale);
            else r = rawLt(d - pick(0, 2));
            // Cells are only ever tightened, so a later looser pick cannot undo an earlier one.
            if (r < at(m, dim, i, j)) at(m, dim, i, j) = r;
            // Kind 0 also bounds the reverse pair at -d, which creates a fixed distance, or a zero
            // cycle.
            if (kind == 0 && at(m, dim, j, i) > rawLe(-d)) at(m, dim, j, i) = rawLe(-d);
        }
        return m;
    }

    // A closed non-empty zone.
    Matrix closed(uint32_t dim) {
        // Draws again until the reference closure finds the zone non-empty.
        for (;;) {
            Matrix m = open(dim);
            if (refClosure(m, dim)) return m;
        }
    }

    // A closed zone with its bounds' values multiplied by the largest power
    // of two that keeps them within (-2^29, 2^29): still closed, with the
    // same minimal graph, and bounds beyond 2^28.
    Matrix huge(uint32_t dim) {
        Matrix m = closed(dim);
        int64_t largest = 1;
        for (raw_t r : m)
            if (isFinite(r)) largest = std::max<int64_t>(largest, std::abs(int64_t(boundValue(r))));
        int64_t factor = 1;
        while (largest * factor * 2 < (int64_t(1) << 29)) factor *= 2;
        for (raw_t& r : m)
            if (isFinite(r)) r = raw_t(2 * boundValue(r) * factor + (r & 1));
        return m;
    }

    // Per-clock constants, some clocks without any.
    std::vector<int32_t> constants(uint32_t dim, int32_t scale) {
        std::vector<int32_t> c(dim, 0);
        // Clock 0 keeps 0. Each other clock has no constant one time in five.
        for (uint32_t k = 1; k < dim; ++k) c[k] = rng() % 5 == 0 ? minusInfinity : pick(0, 20) * scale;
        return c;
    }
};

constexpr int kRounds = 60;

// Labels each failure with its dimension and round.
std::string where(uint32_t dim, int round) { return "dim " + std::to_string(dim) + " round " + std::to_string(round); }

// ---- Tests ----------------------------------------------------------------

TEST(KernelReference, ClosuresMatchFloydWarshall) {
    Zones zones;
    for (uint32_t dim = 1; dim <= 20; ++dim)
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(where(dim, round));
            const Matrix open = zones.open(dim);
            Matrix expected = open, got = open;
            // Both the emptiness result and the full matrix must agree, including the partial
            // state an empty zone leaves behind.
            EXPECT_EQ(closure(got.data(), dim), refClosure(expected, dim));
            EXPECT_EQ(got, expected);

            // Touched pivots only: a random subset, the result compared whatever it is.
            std::vector<uint32_t> touched(bitWords(dim), 0);
            // Each pivot is chosen with even odds, with bits laid out as refClosureTouched reads
            // them.
            for (uint32_t k = 0; k < dim; ++k)
                if (zones.rng() % 2) touched[k / 32] |= 1u << (k % 32);
            expected = open;
            got = open;
            EXPECT_EQ(closureTouched(got.data(), dim, touched.data()), refClosureTouched(expected, dim, touched));
            EXPECT_EQ(got, expected);

            // The same pivots without the emptiness test.
            expected = open;
            got = open;
            closurePivots(got.data(), dim, touched.data());
            for (uint32_t k = 0; k < dim; ++k)
                if ((touched[k / 32] >> (k % 32)) & 1) refPivot(expected, dim, k, false);
            EXPECT_EQ(got, expected);

            const std::vector<int32_t> lower = zones.constants(dim, 1), upper = zones.constants(dim, 1);
            std::vector<int32_t> l = lower, u = upper;
            // Clock 0's constants are forced to 0, so both versions pivot on it.
            if (dim > 0) l[0] = u[0] = 0;
            expected = open;
            got = open;
            closureActive(got.data(), dim, l.data(), u.data());
            refClosureActive(expected, dim, l, u);
            EXPECT_EQ(got, expected);
        }
}

TEST(KernelReference, ClosePairMatchesScalarLoops) {
    Zones zones;
    for (uint32_t dim = 2; dim <= 20; ++dim)
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(where(dim, round));
            const Matrix z = zones.closed(dim);
            // j differs from i, because the offset 1 to dim-1 is taken modulo dim.
            const uint32_t i = zones.rng() % dim, j = (i + 1 + zones.rng() % (dim - 1)) % dim;
            // Tighten [i][j] to a random value strictly between its complement and itself.
            if (isInfinite(at(z, dim, j, i))) continue;
            const raw_t ij = at(z, dim, i, j), floor = rawComplement(at(z, dim, j, i)) + 1;
            // An infinite cell gets a range of 40 raw steps above the floor.
            const raw_t top = isFinite(ij) ? ij - 1 : floor + 40;
            // There is nothing to test when no value lies strictly below the current bound.
            if (top < floor) continue;
            const raw_t r = floor + raw_t(zones.rng() % uint32_t(top - floor + 1));
            Matrix expected = z, got = z;
            at(expected, dim, i, j) = at(got, dim, i, j) = r;
            refClosePair(expected, dim, i, j);
            closePair(got.data(), dim, i, j);
            EXPECT_EQ(got, expected);
            // Pair closure of a closed zone must also equal a full closure from scratch. The
            // assertion relies on values from the floor upward leaving the zone non-empty.
            Matrix full = z;
            at(full, dim, i, j) = r;
            ASSERT_TRUE(refClosure(full, dim));
            EXPECT_EQ(got, full);
        }
}

TEST(KernelReference, LowerUpperDiagonalMatchesScalarLoops) {
    Zones zones;
    for (uint32_t dim = 1; dim <= 20; ++dim)
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(where(dim, round));
            const Matrix z = zones.closed(dim);
            // One round in four uses constants scaled by 2^23.
            const int32_t scale = zones.rng() % 4 == 0 ? (1 << 23) : 1;
            std::vector<int32_t> lower = zones.constants(dim, scale), upper = zones.constants(dim, scale);
            lower[0] = upper[0] = 0;
            // In a third of rounds, both constant vectors are the same.
            if (zones.rng() % 3 == 0) upper = lower;
            Matrix expected = z, got = z;
            refExtrapolateLowerUpperDiagonal(expected, dim, lower, upper);
            extrapolateLowerUpperDiagonal(got.data(), dim, lower.data(), upper.data());
            EXPECT_EQ(got, expected);
        }
}

// The minimal graph and its count against refMinimalGraph, and every
// encoding read back to the matrix.
void checkGraphAndEncodings(const Matrix& z, uint32_t dim) {
    std::vector<uint32_t> expected;
    const uint32_t n = refMinimalGraph(z, dim, expected);
    // Filled with a nonzero pattern, so any word the kernel fails to write shows up in the
    // comparison.
    std::vector<uint32_t> got(bitMatrixWords(dim), 0xdeadbeef);
    EXPECT_EQ(findMinimalGraph(z.data(), dim, got.data()), n);
    EXPECT_EQ(got, expected);

    // Each of the four encodings, full or minimal and 32- or 16-bit, must read back to the same
    // matrix and report its dimension.
    for (bool minimal : {false, true})
        for (bool sixteen : {false, true}) {
            std::vector<uint32_t> block;
            // The block vector owns the encoding's words. The release callback does nothing, since
            // the vector frees them.
            auto allocate = [](size_t words, void* context) {
                auto* b = static_cast<std::vector<uint32_t>*>(context);
                b->assign(words, 0);
                return b->data();
            };
            const uint32_t* e =
                writeEncoded(z.data(), dim, minimal, sixteen, &block, allocate, [](uint32_t*, size_t, void*) {}, 0);
            Matrix back(z.size(), 0);
            EXPECT_EQ(readEncoded(back.data(), e), dim);
            EXPECT_EQ(back, z) << "minimal " << minimal << " sixteen " << sixteen;
        }
}

TEST(KernelReference, MinimalGraphsAndEncodingsMatch) {
    Zones zones;
    for (uint32_t dim = 3; dim <= 20; ++dim)
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(where(dim, round));
            checkGraphAndEncodings(zones.closed(dim), dim);
        }
}

// Bounds beyond 2^28, and more clocks than a word has bits, take the
// analysis off its 32-bit vector path; the answers must not change.
TEST(KernelReference, MinimalGraphsOfLargeBoundsAndManyClocksMatch) {
    Zones zones;
    for (uint32_t dim = 3; dim <= 20; ++dim)
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(where(dim, round) + " huge");
            checkGraphAndEncodings(zones.huge(dim), dim);
        }
    // Dimensions 30 to 36 go past 32 clocks, the bit count of one word.
    for (uint32_t dim = 30; dim <= 36; ++dim)
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(where(dim, round));
            checkGraphAndEncodings(zones.closed(dim), dim);
        }
}

} // namespace
