/*
 * Operations on difference-bound matrices, each held row-major as dim × dim raws with index 0 for
 * the zero clock, so that cell [i][j] bounds x_i - x_j. Most entry points assert a closed,
 * non-empty input and return it closed. Emptiness is recorded by making a diagonal cell negative,
 * usually dbm[0] = -1, which isMarkedEmpty detects. Closure runs pivot passes whose row relaxation
 * works on vectors of four raws, or of eight when the processor has AVX2 and dim is at least 8.
 * Constraining and intersecting lower cells in place and record the clocks they touch in a bit
 * string, so that only those pivots are passed again; a single tightened cell instead gets the
 * cheaper closePair.
 */
#include "dbm/dbm.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "base/SmallBuffer.h"
#include "dbm/raw4.h"

namespace dbm {

namespace {

// Scratch for a touched-clock bit string: 8 words (256 clocks) inline.
using BitScratch = base::SmallBuffer<uint32_t, 8>;

// Cell [i][j] is at i * dim + j; the product is taken in size_t so that it cannot wrap in 32 bits.
inline raw_t* row(raw_t* dbm, uint32_t dim, uint32_t i) { return dbm + size_t(i) * dim; }
inline const raw_t* row(const raw_t* dbm, uint32_t dim, uint32_t i) { return dbm + size_t(i) * dim; }

// Clock k is bit k % 32 of word k / 32; for example, k = 37 sets bit 5 of word 1.
inline void markBit(uint32_t* bits, uint32_t k) { bits[k >> 5] |= 1u << (k & 31); }

// Raw sum with wrap-around and no range check: for loops that compute a sum
// unconditionally and keep it only when both operands are finite.
inline raw_t wrapSum(raw_t a, raw_t b) { return raw_t(uint32_t(a) + uint32_t(b) - uint32_t((a | b) & 1)); }

#ifndef NDEBUG
bool closedNonEmpty(const raw_t* dbm, uint32_t dim) { return dim >= 1 && isClosed(dbm, dim) && !isMarkedEmpty(dbm, dim); }
#endif

// min(r, via + k) lane by lane where k is finite: wrapSum, kept only when
// it is tighter and the pivot's bound finite.
inline raw4 relax4(raw4 r, raw4 k, word4 via) {
    // The sum is computed for every lane, including lanes whose k is infinite, and the keep mask
    // then discards those lanes.
    const word4 uk = word4(k);
    const raw4 s = raw4(via + uk - ((via | uk) & 1u));
    // Vector comparisons give all bits set in true lanes and 0 in false ones, so keep works as a
    // bit mask in the select below.
    const raw4 keep = (k <= rawMaxFinite) & (s < r);
#ifndef NDEBUG
    for (int l = 0; l < 4; ++l) {
        const raw_t a = raw_t(via[l]);
        assert(!keep[l] || rawInRange(int64_t(a) + k[l] - ((a | k[l]) & 1)));
    }
#endif
    return (s & keep) | (r & ~keep);
}

// One relaxation of row i through pivot row k: rowi[j] := min(rowi[j], ik + rowk[j])
// for every finite rowk[j]; ik is finite and i != k, so the rows never overlap.
// From four clocks on, the row goes by vectors of four, the last one ending at
// the row's end and overlapping its predecessor: a lane done twice gets the
// same minimum again. The last vector is computed before any store so that
// its load does not wait on the stores it overlaps.
inline void relaxRow(raw_t* __restrict rowi, const raw_t* __restrict rowk, raw_t ik, uint32_t dim) {
    if (dim < 4) {
        for (uint32_t j = 0; j < dim; ++j) {
            const raw_t kj = rowk[j];
            const raw_t s = wrapSum(ik, kj);
            if (isFinite(kj) && s < rowi[j]) rowi[j] = s;
        }
        return;
    }
    const word4 via = word4{} + uint32_t(ik);
    // Example: with dim = 6, last = 2; the tail covers lanes 2..5 and the loop covers 0..3. With
    // dim = 4, the loop does not run and only the tail is stored.
    const uint32_t last = dim - 4;
    const raw4 tail = relax4(load4(rowi + last), load4(rowk + last), via);
    for (uint32_t j = 0; j < last; j += 4) store4(rowi + j, relax4(load4(rowi + j), load4(rowk + j), via));
    store4(rowi + last, tail);
}

// Whether a pass through pivot k can change anything: row k holds a finite
// bound off the diagonal, or a diagonal below <= 0. From four clocks on the
// row is read by vectors of four, the last ending at the row's end.
inline bool pivotRelaxes(const raw_t* rowk, uint32_t dim, uint32_t k) {
    // A diagonal below <= 0 must still be passed so that the emptiness it means spreads and is
    // seen.
    if (rowk[k] < rawLeZero) return true;
    if (dim < 4) {
        bool finite = false;
        for (uint32_t j = 0; j < dim; ++j) finite |= j != k && isFinite(rowk[j]);
        return finite;
    }
    // Comparing lane indices against k leaves the diagonal cell out of the finiteness test.
    const raw4 lanes = {0, 1, 2, 3}, diagonal = raw4{} + raw_t(k);
    const uint32_t last = dim - 4;
    raw4 finite = (load4(rowk + last) <= rawMaxFinite) & (lanes + raw_t(last) != diagonal);
    for (uint32_t j = 0; j < last; j += 4) finite |= (load4(rowk + j) <= rawMaxFinite) & (lanes + raw_t(j) != diagonal);
    return (finite[0] | finite[1] | finite[2] | finite[3]) != 0;
}

// One closure pass through pivot k, each row relaxed by relax. With
// checkDiagonal, stops at the first row whose diagonal became non-positive
// and returns false. Inlined into each pass, so that a relaxation of a wider
// unit is compiled for it.
using RowRelaxation = void (*)(raw_t* __restrict, const raw_t* __restrict, raw_t, uint32_t);

// Returns false only with checkDiagonal, and only after some rowi[i] has become <= 0 (a negative
// bound), so the matrix is then already marked empty.
template <bool checkDiagonal, RowRelaxation relax>
__attribute__((always_inline)) inline bool pivotPassWith(raw_t* dbm, uint32_t dim, uint32_t k) {
    const raw_t* rowk = row(dbm, dim, k);
    // When row k has no finite cell off its diagonal and a diagonal of at least <= 0, every sum
    // rowi[k] + rowk[j] is infinite or no smaller than rowi[k], so the pass would change nothing.
    if (!pivotRelaxes(rowk, dim, k)) {
        // Nothing moves; only the diagonals are left to look at.
        if (checkDiagonal)
            for (uint32_t i = 0; i < dim; ++i)
                if (i != k && cell(dbm, dim, i, i) <= 0) return false;
        return true;
    }
    for (uint32_t i = 0; i < dim; ++i) {
        // Row k would not tighten through itself. Skipping it also keeps rowi and rowk distinct,
        // as the __restrict parameters require.
        if (i == k) continue;
        raw_t* rowi = row(dbm, dim, i);
        const raw_t ik = rowi[k];
        // An infinite [i][k] gives no path through k, so the row is left alone.
        if (isFinite(ik)) relax(rowi, rowk, ik, dim);
        if (checkDiagonal && rowi[i] <= 0) return false;
    }
    return true;
}

template <bool checkDiagonal>
inline bool pivotPass(raw_t* dbm, uint32_t dim, uint32_t k) {
    return pivotPassWith<checkDiagonal, relaxRow>(dbm, dim, k);
}

#if defined(__x86_64__) || defined(__i386__)
#define TEMPEX_DBM_AVX2 1

// Eight raws in one AVX2 register, for the closures' passes when the
// processor has it: rows of 9 to 16 clocks take two vector steps instead of
// three or four. Only functions compiled for AVX2 touch these types.
typedef int32_t raw8 __attribute__((vector_size(32)));
typedef uint32_t word8 __attribute__((vector_size(32)));

// relax4 on eight lanes, from memory to memory.
__attribute__((target("avx2"))) inline void relax8(raw_t* out, const raw_t* rowi, const raw_t* rowk, raw_t ik) {
    raw8 r, k;
    // memcpy does not require the 32-byte alignment of the vector type, and it loads both rows
    // before out is written, so out may equal rowi.
    std::memcpy(&r, rowi, sizeof r);
    std::memcpy(&k, rowk, sizeof k);
    const word8 via = word8{} + uint32_t(ik), uk = word8(k);
    const raw8 s = raw8(via + uk - ((via | uk) & 1u));
    const raw8 keep = (k <= rawMaxFinite) & (s < r);
#ifndef NDEBUG
    for (int l = 0; l < 8; ++l) {
        const raw_t a = raw_t(via[l]);
        assert(!keep[l] || rawInRange(int64_t(a) + k[l] - ((a | k[l]) & 1)));
    }
#endif
    const raw8 v = (s & keep) | (r & ~keep);
    std::memcpy(out, &v, sizeof v);
}

// relaxRow by vectors of eight from eight clocks on, the last one ending at
// the row's end and, as there, computed before any store.
__attribute__((target("avx2"))) inline void relaxRow8(raw_t* __restrict rowi, const raw_t* __restrict rowk, raw_t ik,
                                                       uint32_t dim) {
    // Below eight clocks, the four-lane version handles the whole row.
    if (dim < 8) {
        relaxRow(rowi, rowk, ik, dim);
        return;
    }
    const uint32_t last = dim - 8;
    raw_t tail[8];
    relax8(tail, rowi + last, rowk + last, ik);
    for (uint32_t j = 0; j < last; j += 8) relax8(rowi + j, rowi + j, rowk + j, ik);
    std::memcpy(rowi + last, tail, sizeof tail);
}

// pivotPass with rows relaxed by relaxRow8.
template <bool checkDiagonal>
__attribute__((target("avx2"))) bool pivotPassAvx2(raw_t* dbm, uint32_t dim, uint32_t k) {
    return pivotPassWith<checkDiagonal, relaxRow8>(dbm, dim, k);
}

// __builtin_cpu_init fills the CPU feature data that __builtin_cpu_supports reads.
bool detectAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

// Whether the closures' passes go by eight lanes for this dimension.
inline bool wideRows(uint32_t dim) {
#ifdef TEMPEX_DBM_AVX2
    // A function-local static, so detection runs once, on the first call.
    static const bool avx2 = detectAvx2();
    return dim >= 8 && avx2;
#else
    (void)dim;
    return false;
#endif
}

// The closures' loops over their pivots, for either kind of pass.
using PivotPass = bool (*)(raw_t*, uint32_t, uint32_t);

// Passes every pivot in order. On emptiness it writes -1 into [0][0], so that the mark also sits
// at the place callers look first.
template <PivotPass pass>
bool closeAll(raw_t* dbm, uint32_t dim) {
    for (uint32_t k = 0; k < dim; ++k) {
        if (!pass(dbm, dim, k)) {
            dbm[0] = -1;
            return false;
        }
    }
    return true;
}

// Walks the set bits from the lowest up: bits &= bits - 1 clears the bit just handled. For
// example, word 1 = 0b1010 gives pivots 33 and then 35. On failure dbm[0] is not written, because
// the failing row's own diagonal already marks the matrix empty.
template <PivotPass pass>
bool closeMarked(raw_t* dbm, uint32_t dim, const uint32_t* marked) {
    const size_t words = bitWords(dim);
    for (size_t w = 0; w < words; ++w) {
        for (uint32_t bits = marked[w]; bits != 0; bits &= bits - 1) {
            const uint32_t k = uint32_t(w * 32) + uint32_t(__builtin_ctz(bits));
            assert(k < dim);
            if (!pass(dbm, dim, k)) return false;
        }
    }
    return true;
}

// Pivots whose lower and upper constants are both the marker are skipped. Callers pass
// non-checking passes, so the results are ignored.
template <PivotPass pass>
void closeActive(raw_t* dbm, uint32_t dim, const int32_t* lower, const int32_t* upper) {
    for (uint32_t k = 0; k < dim; ++k) {
        if (lower[k] == minusInfinity && upper[k] == minusInfinity) continue;
        pass(dbm, dim, k);
    }
}

// Shared body of the constrain-many operations; index maps a constraint's
// clock index to the matrix's.
template <typename Index>
bool constrainAll(raw_t* dbm, uint32_t dim, const constraint_t* constraints, size_t n, Index index) {
    // With no constraints, the matrix stays as it is and no scratch is built.
    if (n == 0) return true;
    BitScratch touched(bitWords(dim));
    touched.clear();
    size_t tightened = 0;
    uint32_t lastI = 0, lastJ = 0;
    for (size_t c = 0; c < n; ++c) {
        const uint32_t i = index(constraints[c].i), j = index(constraints[c].j);
        assert(i < dim && j < dim);
        const raw_t raw = constraints[c].raw;
        raw_t& ij = cell(dbm, dim, i, j);
        // A constraint no tighter than its cell changes nothing and is not counted.
        if (raw >= ij) continue;
        ij = raw;
        // Only the opposite cell is checked here. Contradictions that need longer paths show up as
        // a negative diagonal during the closure at the end.
        if (contradicts(raw, cell(dbm, dim, j, i))) {
            dbm[0] = -1;
            return false;
        }
        markBit(touched.data(), i);
        markBit(touched.data(), j);
        ++tightened;
        lastI = i;
        lastJ = j;
    }
    // Counting distinguishes three cases: 0 leaves the closed matrix as it was; 1 needs only the
    // pair closure of the last cell; 2 or more, including the same pair tightened twice, needs
    // passes through every touched clock.
    if (tightened == 0) return true;
    if (tightened == 1) {
        closePairIfNeeded(dbm, dim, lastI, lastJ);
        return true;
    }
    return closureTouched(dbm, dim, touched.data());
}

// Ends an intersection: nothing, the pair closure, or the touched closure.
bool closeTightened(raw_t* dbm, uint32_t dim, size_t tightened, uint32_t i, uint32_t j, const uint32_t* touched) {
    if (tightened == 0) return true;
    if (tightened == 1) {
        closePairIfNeeded(dbm, dim, i, j);
        return true;
    }
    return closureTouched(dbm, dim, touched);
}

// 2v + 1 and 1 - 2v, the bounds of x_k = v, computed without signed overflow.
inline raw_t upperOfValue(int32_t v) {
    // Example: v = 3 gives upper 7 ("<= 3" on x_k - 0) and lower -5 ("<= -3" on 0 - x_k). The
    // unsigned shift avoids signed overflow.
    assert(rawInRange(2 * int64_t(v) + 1) && rawInRange(1 - 2 * int64_t(v)));
    return raw_t((uint32_t(v) << 1) + 1u);
}
inline raw_t lowerOfValue(int32_t v) { return raw_t(1u - (uint32_t(v) << 1)); }

// The raw of "< -c", the bound an extrapolation puts in place of a lower
// bound above the constant c; <= 0 for a negative constant.
inline raw_t strictMinus(int32_t c) { return c >= 0 ? raw_t(0u - (uint32_t(c) << 1)) : rawLeZero; }
// The raw of "< -c" for any constant but the marker: a bound on a clock
// difference below -c widens to it even when c is negative.
inline raw_t rawStrictMinus(int32_t c) { return raw_t(0u - (uint32_t(c) << 1)); }

} // namespace

// ---- Closures -------------------------------------------------------------

bool closure(raw_t* dbm, uint32_t dim) {
    assert(dim >= 1);
#ifdef TEMPEX_DBM_AVX2
    if (wideRows(dim)) {
        if (!closeAll<pivotPassAvx2<true>>(dbm, dim)) return false;
        assert(isClosed(dbm, dim));
        return true;
    }
#endif
    // On failure closeAll has already marked dbm[0].
    if (!closeAll<pivotPass<true>>(dbm, dim)) return false;
    assert(isClosed(dbm, dim));
    return true;
}

// Restores closure in O(dim^2) after [i][j] alone was lowered to c in a closed matrix. Row i is
// first relaxed through row j. Then each row r with a finite [r][i] gets the path r → i → j, and
// through j every cell of row r.
void closePair(raw_t* dbm, uint32_t dim, uint32_t i, uint32_t j) {
    assert(dim >= 1 && i < dim && j < dim && i != j);
    const raw_t c = cell(dbm, dim, i, j);
    assert(isFinite(c) && !contradicts(c, cell(dbm, dim, j, i)));
    const raw_t* rowj = row(dbm, dim, j);
    // Row i is relaxed before the loop reads rowr[i]. For r = i, the path adds [i][i] = <= 0 and
    // then stops at the test below.
    relaxRow(row(dbm, dim, i), rowj, c, dim);
    for (uint32_t r = 0; r < dim; ++r) {
        raw_t* rowr = row(dbm, dim, r);
        const raw_t ri = rowr[i];
        if (isInfinite(ri)) continue;
        const raw_t s = rawSum(ri, c);
        // If the path through i does not lower [r][j], no cell of row r can improve through j,
        // because the matrix was closed before.
        if (s >= rowr[j]) continue;
        // r != j keeps the __restrict rows distinct. For r = j, s is never below [j][j] when no
        // contradiction exists, so that row is skipped above anyway.
        if (r != j && rowj[j] == rawLeZero) {
            // The relaxation writes s into [r][j] itself (s + [j][j] = s);
            // storing it first would stall the vector loads on that store.
            relaxRow(rowr, rowj, s, dim);
            continue;
        }
        rowr[j] = s;
        // Row j through itself, or a diagonal other than <= 0: in order.
        for (uint32_t m = 0; m < dim; ++m) {
            if (isFinite(rowj[m])) {
                const raw_t t = rawSum(s, rowj[m]);
                if (t < rowr[m]) rowr[m] = t;
            }
        }
    }
    assert(closedNonEmpty(dbm, dim));
}

void closePairIfNeeded(raw_t* dbm, uint32_t dim, uint32_t i, uint32_t j) {
    // With two clocks or fewer, any path from i to j through a third index is missing, and the
    // only other path, i → j → i, is the opposite-cell check that callers have already made.
    if (dim > 2) closePair(dbm, dim, i, j);
}

bool closureTouched(raw_t* dbm, uint32_t dim, const uint32_t* touched) {
    if (dim <= 1) return true;
#ifdef TEMPEX_DBM_AVX2
    // A failed pass leaves its row's diagonal negative, and that marks the matrix empty.
    if (wideRows(dim)) return closeMarked<pivotPassAvx2<true>>(dbm, dim, touched);
#endif
    return closeMarked<pivotPass<true>>(dbm, dim, touched);
}

// Passes only the marked pivots, without checking the diagonals; it returns nothing.
void closurePivots(raw_t* dbm, uint32_t dim, const uint32_t* pivots) {
#ifdef TEMPEX_DBM_AVX2
    if (wideRows(dim)) {
        closeMarked<pivotPassAvx2<false>>(dbm, dim, pivots);
        return;
    }
#endif
    closeMarked<pivotPass<false>>(dbm, dim, pivots);
}

void closureActive(raw_t* dbm, uint32_t dim, const int32_t* lower, const int32_t* upper) {
    assert(dim >= 1);
#ifdef TEMPEX_DBM_AVX2
    if (wideRows(dim)) {
        closeActive<pivotPassAvx2<false>>(dbm, dim, lower, upper);
        return;
    }
#endif
    closeActive<pivotPass<false>>(dbm, dim, lower, upper);
}

// One checking pass through k. Unlike closeMarked, it writes the empty mark into dbm[0] itself.
bool closePivot(raw_t* dbm, uint32_t dim, uint32_t k) {
    assert(k < dim);
    if (pivotPass<true>(dbm, dim, k)) return true;
    dbm[0] = -1;
    return false;
}

// ---- Initial zone ---------------------------------------------------------

void init(raw_t* dbm, uint32_t dim) {
    assert(dim >= 1);
    // Every cell infinite, four at a time, then row 0 and the diagonal.
    const size_t cells = size_t(dim) * dim;
    const raw4 infinite = raw4{} + rawInfinity;
    size_t k = 0;
    // Four cells per store, then the rest one by one; for example, dim = 3 gives 9 cells: two
    // vector stores and one scalar store.
    for (; k + 4 <= cells; k += 4) store4(dbm + k, infinite);
    for (; k < cells; ++k) dbm[k] = rawInfinity;
    // Row 0 all <= 0 makes every clock non-negative. With the diagonals <= 0 and every other cell
    // infinite, the zone is all non-negative valuations.
    for (uint32_t j = 0; j < dim; ++j) dbm[j] = rawLeZero;
    for (uint32_t i = 1; i < dim; ++i) cell(dbm, dim, i, i) = rawLeZero;
}

bool isInit(const raw_t* dbm, uint32_t dim) {
    assert(dim >= 1);
    for (uint32_t j = 0; j < dim; ++j)
        if (dbm[j] != rawLeZero) return false;
    for (uint32_t i = 1; i < dim; ++i) {
        const raw_t* rowi = row(dbm, dim, i);
        for (uint32_t j = 0; j < dim; ++j)
            if (rowi[j] != (i == j ? rawLeZero : rawInfinity)) return false;
    }
    return true;
}

// ---- Constraining and intersection ----------------------------------------

bool constrainOne(raw_t* dbm, uint32_t dim, uint32_t i, uint32_t j, raw_t raw) {
    assert(closedNonEmpty(dbm, dim) && i < dim && j < dim);
    raw_t& ij = cell(dbm, dim, i, j);
    // A bound no tighter than the current one leaves the matrix closed as it is.
    if (raw >= ij) return true;
    ij = raw;
    // Returns false with the matrix marked empty when the reversed bound already excludes raw.
    if (contradicts(raw, cell(dbm, dim, j, i))) {
        dbm[0] = -1;
        return false;
    }
    closePairIfNeeded(dbm, dim, i, j);
    return true;
}

// Neither closes the matrix nor marks it empty. On contradiction [i][j] has already been lowered,
// and the result is false. The touched bits tell a later closure, such as closureTouched, which
// pivots to pass.
bool constrainMarking(raw_t* dbm, uint32_t dim, uint32_t i, uint32_t j, raw_t raw, uint32_t* touched) {
    assert(dim >= 1 && i < dim && j < dim);
    raw_t& ij = cell(dbm, dim, i, j);
    if (raw >= ij) return true;
    ij = raw;
    if (contradicts(raw, cell(dbm, dim, j, i))) return false;
    markBit(touched, i);
    markBit(touched, j);
    return true;
}

bool constrainMany(raw_t* dbm, uint32_t dim, const constraint_t* constraints, size_t n) {
    assert(closedNonEmpty(dbm, dim));
    return constrainAll(dbm, dim, constraints, n, [](uint32_t k) { return k; });
}

bool constrainManyIndexed(raw_t* dbm, uint32_t dim, const int32_t* table, const constraint_t* constraints,
                          size_t n) {
    assert(closedNonEmpty(dbm, dim));
    // Each constraint's clock numbers are looked up in table to give matrix indices. The indices
    // are checked against dim only by the debug assertion in constrainAll.
    return constrainAll(dbm, dim, constraints, n, [table](uint32_t k) { return uint32_t(table[k]); });
}

bool constrainClockValue(raw_t* dbm, uint32_t dim, uint32_t k, int32_t v) {
    assert(closedNonEmpty(dbm, dim) && k >= 1 && k < dim);
    // Fixes x_k to exactly v by lowering both cells between k and the zero clock.
    const raw_t upper = upperOfValue(v), lower = lowerOfValue(v);
    raw_t& k0 = cell(dbm, dim, k, 0);
    raw_t& zk = cell(dbm, dim, 0, k);
    bool changed = false, empty = false;
    if (k0 > upper) {
        k0 = upper;
        changed = true;
        // Example: v = 3 gives upper 7 and rawComplement(7) = -6, "< -3" on 0 - x_k. A [0][k] at
        // or below it means x_k > 3, which is empty.
        empty = zk <= rawComplement(upper);
    }
    if (!empty && zk > lower) {
        zk = lower;
        changed = true;
        empty = k0 <= rawComplement(lower);
    }
    if (!empty) {
        if (!changed) return true;
        // Only [k][0] and [0][k] changed, so passes through pivots 0 and k re-close the matrix.
        // Each pass marks dbm[0] if it finds emptiness.
        if (closePivot(dbm, dim, 0) && closePivot(dbm, dim, k)) return true;
    }
    dbm[0] = -1;
    // Emptiness found by the value checks is marked both in [0][0] and in [k][k].
    cell(dbm, dim, k, k) = -1;
    return false;
}

// Lowers each cell of dst to src's where src is tighter, checking every lowered cell against dst's
// current opposite cell, and then closes as constrainAll does.
bool intersect(raw_t* dst, const raw_t* src, uint32_t dim) {
    assert(closedNonEmpty(dst, dim) && closedNonEmpty(src, dim));
    if (dim <= 1) return true;
    BitScratch touched(bitWords(dim));
    touched.clear();
    size_t tightened = 0;
    uint32_t lastI = 0, lastJ = 0;
    for (uint32_t i = 0; i < dim; ++i) {
        raw_t* d = row(dst, dim, i);
        const raw_t* s = row(src, dim, i);
        for (uint32_t j = 0; j < dim; ++j) {
            if (s[j] >= d[j]) continue;
            d[j] = s[j];
            if (contradicts(d[j], cell(dst, dim, j, i))) {
                dst[0] = -1;
                return false;
            }
            markBit(touched.data(), i);
            markBit(touched.data(), j);
            ++tightened;
            lastI = i;
            lastJ = j;
        }
    }
    return closeTightened(dst, dim, tightened, lastI, lastJ, touched.data());
}

// Writes into out the intersection of a and b after every finite bound of both has been made
// non-strict. On contradiction it returns early, leaving out partly written, with out[0] = -1.
bool intersectRelaxed(raw_t* out, const raw_t* a, const raw_t* b, uint32_t dim) {
    assert(closedNonEmpty(a, dim) && closedNonEmpty(b, dim));
    if (dim == 0) return true;
    BitScratch touched(bitWords(dim));
    touched.clear();
    size_t tightened = 0;
    uint32_t lastI = 0, lastJ = 0;
    for (uint32_t i = 0; i < dim; ++i) {
        for (uint32_t j = 0; j < dim; ++j) {
            raw_t& o = cell(out, dim, i, j);
            o = rawWeak(cell(a, dim, i, j));
            const raw_t bw = cell(b, dim, i, j) | 1; // an infinite b gives 0x7fffffff and never wins
            if (bw >= o) continue;
            o = bw;
            // The lowered cell is checked against a's weakened opposite cell.
            if ((cell(a, dim, j, i) | 1) <= rawComplement(bw)) {
                out[0] = -1;
                return false;
            }
            markBit(touched.data(), i);
            markBit(touched.data(), j);
            ++tightened;
            lastI = i;
            lastJ = j;
        }
    }
    return closeTightened(out, dim, tightened, lastI, lastJ, touched.data());
}

// Returns false when some pair of opposite cells, one from each zone, contradicts. No intersection
// matrix is built. With dim below 2 no pair exists and the result is true.
bool intersects(const raw_t* a, const raw_t* b, uint32_t dim) {
    assert(closedNonEmpty(a, dim) && closedNonEmpty(b, dim));
    for (uint32_t i = 1; i < dim; ++i) {
        for (uint32_t j = 0; j < i; ++j) {
            const raw_t aij = cell(a, dim, i, j), bij = cell(b, dim, i, j);
            if (isFinite(aij) && cell(b, dim, j, i) <= rawComplement(aij)) return false;
            if (isFinite(bij) && cell(a, dim, j, i) <= rawComplement(bij)) return false;
        }
    }
    return true;
}

void convexHull(raw_t* dst, const raw_t* src, uint32_t dim) {
    assert(closedNonEmpty(dst, dim) && closedNonEmpty(src, dim));
    if (dim <= 1) return;
    // Cells 0 and dim*dim-1 are diagonal cells, <= 0 in both matrices, so the cellwise maximum can
    // skip them.
    const size_t last = size_t(dim) * dim - 1;
    for (size_t c = 1; c < last; ++c)
        if (src[c] > dst[c]) dst[c] = src[c];
    assert(closedNonEmpty(dst, dim));
}

// ---- Time and clock operations --------------------------------------------

void delay(raw_t* dbm, uint32_t dim) {
    assert(closedNonEmpty(dbm, dim));
    // Removing every upper bound x_i - 0 lets time pass without limit. The asserts check that the
    // matrix stays closed.
    for (uint32_t i = 1; i < dim; ++i) cell(dbm, dim, i, 0) = rawInfinity;
    assert(closedNonEmpty(dbm, dim));
}

// Lowers each clock's lower bound, from clock first on, to the least of <= 0 and the bounds in its
// column. Closure is asserted only when first is 1.
void past(raw_t* dbm, uint32_t dim, uint32_t first) {
    assert(closedNonEmpty(dbm, dim));
    for (uint32_t j = first; j < dim; ++j) {
        raw_t& zj = dbm[j];
        // A raw above 0 is "<= 0" or looser, so x_j has no positive lower bound to relax.
        if (zj > 0) continue; // no lower bound above 0 to relax
        zj = rawLeZero;
        for (uint32_t i = 1; i < dim; ++i) {
            const raw_t ij = cell(dbm, dim, i, j);
            if (ij < zj) zj = ij;
        }
    }
    assert(first != 1 || closedNonEmpty(dbm, dim));
}

// Makes x_k unconstrained apart from x_k >= 0. Row k becomes infinite, and [i][k] takes [i][0],
// because x_i - x_k is at most x_i - 0.
void freeClock(raw_t* dbm, uint32_t dim, uint32_t k) {
    assert(closedNonEmpty(dbm, dim) && k < dim);
    raw_t* rowk = row(dbm, dim, k);
    for (uint32_t i = 0; i < dim; ++i) {
        if (i == k) continue;
        rowk[i] = rawInfinity;
        cell(dbm, dim, i, k) = cell(dbm, dim, i, 0);
    }
}

// Only row k changes: every upper bound on x_k - x_i is removed, and the diagonal is kept.
void dropUpperBounds(raw_t* dbm, uint32_t dim, uint32_t k) {
    assert(closedNonEmpty(dbm, dim) && k < dim);
    raw_t* rowk = row(dbm, dim, k);
    for (uint32_t i = 0; i < dim; ++i)
        if (i != k) rowk[i] = rawInfinity;
}

// Column k is copied from column 0, which bounds x_i - x_k as x_i - 0 does when x_k only has to be
// non-negative.
void dropLowerBounds(raw_t* dbm, uint32_t dim, uint32_t k) {
    assert(closedNonEmpty(dbm, dim) && k < dim);
    for (uint32_t i = 0; i < dim; ++i)
        if (i != k) cell(dbm, dim, i, k) = cell(dbm, dim, i, 0);
}

// Row 0, the lower bounds, is kept. Every other row loses everything but its diagonal.
void dropAllUpperBounds(raw_t* dbm, uint32_t dim) {
    assert(closedNonEmpty(dbm, dim));
    for (uint32_t i = 1; i < dim; ++i) {
        raw_t* rowi = row(dbm, dim, i);
        for (uint32_t j = 0; j < dim; ++j) rowi[j] = rawInfinity;
        rowi[i] = rawLeZero;
    }
}

// Holds when [0][0] is <= 0 and every row from 1 on holds only <= 0 on its diagonal and infinity
// elsewhere. The other cells of row 0 may be anything.
bool hasOnlyLowerBounds(const raw_t* dbm, uint32_t dim) {
    assert(dim >= 1);
    if (dbm[0] != rawLeZero) return false;
    for (uint32_t i = 1; i < dim; ++i) {
        const raw_t* rowi = row(dbm, dim, i);
        for (uint32_t j = 0; j < dim; ++j)
            if (rowi[j] != (i == j ? rawLeZero : rawInfinity)) return false;
    }
    return true;
}

// In every row, including row 0, each column from 1 on takes the row's column-0 value, except on
// the diagonal.
void dropAllLowerBounds(raw_t* dbm, uint32_t dim) {
    assert(closedNonEmpty(dbm, dim));
    for (uint32_t i = 0; i < dim; ++i) {
        raw_t* rowi = row(dbm, dim, i);
        for (uint32_t j = 1; j < dim; ++j)
            if (j != i) rowi[j] = rowi[0];
    }
}

// Returns the first cell [i][j], with j from 1, that differs from its row's [i][0], packed as i |
// (j << 16). Since j >= 1, the result 0 means that no cell differs.
uint32_t findLowerBoundToDrop(const raw_t* dbm, uint32_t dim) {
    assert(dim >= 1);
    for (uint32_t i = 0; i < dim; ++i) {
        const raw_t* rowi = row(dbm, dim, i);
        for (uint32_t j = 1; j < dim; ++j)
            if (j != i && rowi[j] != rowi[0]) return i | (j << 16);
    }
    return 0;
}

void resetClock(raw_t* dbm, uint32_t dim, uint32_t k, int32_t v) {
    assert(closedNonEmpty(dbm, dim) && k >= 1 && k < dim);
    raw_t* rowk = row(dbm, dim, k);
    const raw_t upper = upperOfValue(v), lower = lowerOfValue(v);
    // [0][k] must be written before the loop, because at m = k the loop reads it: rawAdd(lower,
    // upper) = (1 - 2v) + (2v + 1) - 1 = 1, so [k][k] ends <= 0. For example, v = 2 gives 5 + (-3)
    // - 1 = 1.
    rowk[0] = upper;
    dbm[k] = lower;
    for (uint32_t m = 1; m < dim; ++m) {
        // x_k - x_m = v - x_m is bounded by v plus the bound on 0 - x_m, and x_m - x_k by the
        // bound on x_m - 0 minus v.
        rowk[m] = rawAdd(dbm[m], upper);
        raw_t* rowm = row(dbm, dim, m);
        rowm[k] = rawAdd(rowm[0], lower);
    }
    assert(closedNonEmpty(dbm, dim));
}

// Makes x_a equal x_b: row a copies row b and column a copies column b. [a][a] is skipped, so
// [a][b] and [b][a] both become [b][b], <= 0.
void copyClock(raw_t* dbm, uint32_t dim, uint32_t a, uint32_t b) {
    assert(closedNonEmpty(dbm, dim) && a < dim && b < dim);
    if (a == b) return;
    raw_t* rowa = row(dbm, dim, a);
    const raw_t* rowb = row(dbm, dim, b);
    for (uint32_t i = 0; i < dim; ++i) {
        if (i == a) continue;
        rowa[i] = rowb[i];
        raw_t* rowi = row(dbm, dim, i);
        rowi[a] = rowi[b];
    }
    assert(closedNonEmpty(dbm, dim));
}

void shiftClock(raw_t* dbm, uint32_t dim, uint32_t k, int32_t c) {
    assert(closedNonEmpty(dbm, dim) && k < dim);
    // With c = 0 the matrix is unchanged.
    if (c == 0 || dim == 0) return;
    raw_t* rowk = row(dbm, dim, k);
    for (uint32_t m = 0; m < dim; ++m) {
        // At m = k the diagonal is first raised by c and then lowered by c, so it ends as it was.
        if (isFinite(rowk[m])) rowk[m] = rawShift(rowk[m], c);
        raw_t& mk = cell(dbm, dim, m, k);
        if (isFinite(mk)) mk = rawShift(mk, -c);
    }
    assert(closedNonEmpty(dbm, dim));
}

void assignClockSum(raw_t* dbm, uint32_t dim, uint32_t a, uint32_t b, int32_t c) {
    assert(closedNonEmpty(dbm, dim) && a < dim && b < dim);
    // x_a := x_a + c is a shift, and x_a := x_b + 0 is a copy.
    if (a == b) {
        shiftClock(dbm, dim, a, c);
        return;
    }
    if (c == 0) {
        copyClock(dbm, dim, a, b);
        return;
    }
    raw_t* rowa = row(dbm, dim, a);
    const raw_t* rowb = row(dbm, dim, b);
    // Each value bound moves by 2c in raw form; for example, c = 3 gives 6, so [a][b] = <= 0 + 6 =
    // 7 ("<= 3") and [b][a] = 1 - 6 = -5 ("<= -3"). Unsigned arithmetic avoids signed overflow.
    const uint32_t twice = uint32_t(c) << 1;
    for (uint32_t i = 0; i < dim; ++i) {
        // Cell [a][a] passes through intermediate values here and is reset below.
        const raw_t bi = rowb[i];
        if (isFinite(bi)) {
            assert(i == a || rawInRange(int64_t(bi) + 2 * int64_t(c)));
            rowa[i] = raw_t(uint32_t(bi) + twice);
        } else {
            rowa[i] = bi;
        }
        raw_t* rowi = row(dbm, dim, i);
        const raw_t ib = rowi[b];
        if (isFinite(ib)) {
            assert(i == a || rawInRange(int64_t(ib) - 2 * int64_t(c)));
            rowi[a] = raw_t(uint32_t(ib) - twice);
        } else {
            rowi[a] = ib;
        }
    }
    rowa[a] = rawLeZero;
    assert(closedNonEmpty(dbm, dim));
}

// Columns a and b are swapped first, then rows a and b; together they exchange the two clocks,
// diagonals included.
void swapClocks(raw_t* dbm, uint32_t dim, uint32_t a, uint32_t b) {
    assert(closedNonEmpty(dbm, dim) && a < dim && b < dim);
    for (uint32_t i = 0; i < dim; ++i) {
        raw_t* rowi = row(dbm, dim, i);
        const raw_t t = rowi[a];
        rowi[a] = rowi[b];
        rowi[b] = t;
    }
    raw_t* rowa = row(dbm, dim, a);
    raw_t* rowb = row(dbm, dim, b);
    for (uint32_t j = 0; j < dim; ++j) {
        const raw_t t = rowa[j];
        rowa[j] = rowb[j];
        rowb[j] = t;
    }
    assert(closedNonEmpty(dbm, dim));
}

void weakenAll(raw_t* dbm, uint32_t dim) {
    assert(dim >= 1);
    const size_t cells = size_t(dim) * dim;
    // Every finite strict bound becomes non-strict, without re-closing. [0][0] is skipped, and the
    // <= 0 diagonals already have bit 0 set.
    for (size_t c = 1; c < cells; ++c)
        if (isFinite(dbm[c])) dbm[c] |= 1;
}

// For each strict finite [i][k] the cell becomes non-strict, and then the first m whose path
// [i][m] + weakened [m][k] is tighter gives the cell's value. The paths through m = i and m = k
// only give the cell back.
void weakenColumn(raw_t* dbm, uint32_t dim, uint32_t k) {
    assert(dim >= 1 && k < dim);
    for (uint32_t i = 0; i < dim; ++i) {
        raw_t* rowi = row(dbm, dim, i);
        if (isInfinite(rowi[k]) || isNonStrict(rowi[k])) continue;
        rowi[k] |= 1;
        for (uint32_t m = 0; m < dim; ++m) {
            const raw_t im = rowi[m], mk = cell(dbm, dim, m, k);
            if (isInfinite(im) || isInfinite(mk)) continue;
            const raw_t s = rawSum(im, mk | 1);
            if (s < rowi[k]) {
                rowi[k] = s;
                break;
            }
        }
    }
}

// The row counterpart of weakenColumn: strict finite cells of row k are weakened, each then taking
// the first tighter path [m][j] + weakened [k][m].
void weakenRow(raw_t* dbm, uint32_t dim, uint32_t k) {
    assert(dim >= 1 && k < dim);
    raw_t* rowk = row(dbm, dim, k);
    for (uint32_t j = 0; j < dim; ++j) {
        if (isInfinite(rowk[j]) || isNonStrict(rowk[j])) continue;
        rowk[j] |= 1;
        for (uint32_t m = 0; m < dim; ++m) {
            const raw_t km = rowk[m], mj = cell(dbm, dim, m, j);
            if (isInfinite(km) || isInfinite(mj)) continue;
            const raw_t s = rawSum(mj, km | 1);
            if (s < rowk[j]) {
                rowk[j] = s;
                break;
            }
        }
    }
}

// ---- Extrapolations -------------------------------------------------------

void extrapolateMaxConstants(raw_t* dbm, uint32_t dim, const int32_t* max) {
    // The maximal-constant extrapolation is the lower/upper one with both arrays equal to max.
    extrapolateLowerUpper(dbm, dim, max, max);
}

void extrapolateMaxConstantsDiagonal(raw_t* dbm, uint32_t dim, const int32_t* max) {
    assert(closedNonEmpty(dbm, dim) && max[0] == 0);
    bool changed = false;
    for (uint32_t i = 1; i < dim; ++i) {
        raw_t* rowi = row(dbm, dim, i);
        // When the lower bound of x_i exceeds max[i], only "x_i > max[i]" is kept. For a clock
        // marked minusInfinity, -max[i] exceeds every finite bound value, so it takes this branch
        // whenever [0][i] is finite and gets [0][i] = <= 0.
        if (boundValue(dbm[i]) < -int64_t(max[i])) {
            // Every point has x_i above its constant: x_i is bounded only from below.
            rowi[0] = rawInfinity;
            dbm[i] = strictMinus(max[i]);
            for (uint32_t j = 1; j < dim; ++j) {
                if (j == i) continue;
                rowi[j] = rawInfinity;
                raw_t& ji = cell(dbm, dim, j, i);
                if (isFinite(ji)) changed = true;
                ji = rawInfinity;
            }
        } else {
            for (uint32_t j = 0; j < dim; ++j) {
                // Upper bounds x_i - x_j with a value above max[i] are dropped.
                if (j != i && isFinite(rowi[j]) && boundValue(rowi[j]) > max[i]) {
                    rowi[j] = rawInfinity;
                    changed = true;
                }
            }
        }
    }
    // Only pivots of clocks that have a constant are passed again.
    if (changed) closureActive(dbm, dim, max, max);
}

void extrapolateLowerUpper(raw_t* dbm, uint32_t dim, const int32_t* lower, const int32_t* upper) {
    assert(closedNonEmpty(dbm, dim) && lower[0] == 0 && upper[0] == 0);
    bool changed = false;
    for (uint32_t i = 1; i < dim; ++i) {
        // A lower bound on x_i above upper[i] becomes "< -upper[i]"; for a marker it becomes <= 0,
        // and that does not count as a change.
        if (boundValue(dbm[i]) < -int64_t(upper[i])) {
            dbm[i] = strictMinus(upper[i]);
            if (upper[i] != minusInfinity) changed = true;
        }
    }
    for (uint32_t i = 1; i < dim; ++i) {
        raw_t* rowi = row(dbm, dim, i);
        for (uint32_t j = 0; j < dim; ++j) {
            if (j == i) continue;
            raw_t& ij = rowi[j];
            // The marker test comes first, so rawStrictMinus never receives the marker. A column
            // of a clock without constant takes the row's bound on x_i - 0.
            if (upper[j] == minusInfinity) {
                ij = rowi[0];
            } else if (isFinite(ij) && boundValue(ij) > lower[i]) {
                ij = rawInfinity;
                if (lower[i] != minusInfinity) changed = true;
            } else if (boundValue(ij) < -int64_t(upper[j])) {
                ij = rawStrictMinus(upper[j]);
                changed = true;
            }
        }
    }
    if (changed) closureActive(dbm, dim, lower, upper);
}

void extrapolateLowerUpperDiagonal(raw_t* dbm, uint32_t dim, const int32_t* lower, const int32_t* upper) {
    assert(closedNonEmpty(dbm, dim) && lower[0] == 0 && upper[0] == 0);
    // The clocks whose lower bound lies above their upper constant lose
    // every bound of their column but [0][j]: -1 marks them, 0 the others.
    base::SmallBuffer<raw_t, 64> dropped(dim);
    dropped[0] = 0;
    // Each dropped entry is -1, all bits set, so a load of four works directly as a lane mask in
    // widen.
    for (uint32_t j = 1; j < dim; ++j) dropped[j] = boundValue(dbm[j]) < -int64_t(upper[j]) ? -1 : 0;
    raw4 changed = raw4{};
    for (uint32_t i = 1; i < dim; ++i) {
        raw_t* rowi = row(dbm, dim, i);
        const raw_t diagonal = rowi[i];
        // A clock whose lower constant is the marker takes this branch whenever [0][i] is finite.
        // Row i loses every bound, [i][0] included, without counting as a change.
        if (boundValue(dbm[i]) < -int64_t(lower[i])) {
            // Every point has x_i above its lower constant: no upper bound is kept.
            for (uint32_t j = 0; j < dim; ++j) rowi[j] = rawInfinity;
            rowi[i] = diagonal;
            continue;
        }
        // boundValue(r) > lower[i] is r > 2 lower[i] + 1, held in 32 bits: a
        // constant too large for it keeps every bound. The diagonal is made
        // infinite meanwhile so that it neither changes nor counts.
        const int64_t above = 2 * int64_t(lower[i]) + 1;
        // Example: lower[i] = 2^30 makes above exceed INT32_MAX, so the limit is clamped and no
        // raw lies above it.
        const raw_t limit = above > INT32_MAX ? INT32_MAX : raw_t(above);
        rowi[i] = rawInfinity;
        if (dim < 4) {
            for (uint32_t j = 0; j < dim; ++j) {
                const raw_t r = rowi[j];
                // Column 0 is never dropped, since dropped[0] is 0. Only finite cells that become
                // infinite count as a change.
                const bool gone = r > limit || dropped[j] != 0;
                changed[0] |= gone && isFinite(r);
                rowi[j] = gone ? rawInfinity : r;
            }
        } else {
            // Vectors of four, the last one overlapping as in relaxRow: the
            // operation is idempotent.
            const raw4 lim = raw4{} + limit, inf = raw4{} + rawInfinity;
            auto widen = [&](uint32_t j) {
                const raw4 r = load4(rowi + j);
                const raw4 gone = (r > lim) | load4(dropped.data() + j);
                changed |= gone & (r <= rawMaxFinite);
                return (inf & gone) | (r & ~gone);
            };
            const uint32_t last = dim - 4;
            const raw4 tail = widen(last);
            // Example: dim = 5 gives last = 1; the tail covers lanes 1..4 and the loop covers
            // 0..3.
            for (uint32_t j = 0; j < last; j += 4) store4(rowi + j, widen(j));
            store4(rowi + last, tail);
        }
        rowi[i] = diagonal;
    }
    for (uint32_t i = 1; i < dim; ++i)
        if (dropped[i] != 0) dbm[i] = strictMinus(upper[i]);
    // Re-closes only when some finite cell became infinite, and then only through active pivots.
    if ((changed[0] | changed[1] | changed[2] | changed[3]) != 0) closureActive(dbm, dim, lower, upper);
}

// ---- Comparison -----------------------------------------------------------

// Both tests look at cells 1 to dim*dim-2: [0][0] and the last diagonal cell
// are <= 0 in every valid matrix. They scan in blocks without a branch per cell
// and stop after the first block that decides.
constexpr size_t scanBlock = 16;

relation_t compareZones(const raw_t* a, const raw_t* b, uint32_t dim) {
    if (dim < 2 || a == b) return Equal;
    assert(closedNonEmpty(a, dim) && closedNonEmpty(b, dim));
    const size_t last = size_t(dim) * dim - 1;
    // looser means some cell of a is above b's, so a is not inside b; tighter means some cell of a
    // is below b's, so b is not inside a.
    bool looser = false, tighter = false; // some cell of a above / below b's
    for (size_t c = 1; c < last; c += scanBlock) {
        const size_t end = std::min(c + scanBlock, last);
        int above = 0, below = 0;
        for (size_t k = c; k < end; ++k) {
            above |= a[k] > b[k];
            below |= a[k] < b[k];
        }
        looser = looser || above;
        tighter = tighter || below;
        // Only Different can be decided before the scan ends.
        if (looser && tighter) return Different;
    }
    // Superset is set when no cell of a is tighter, and Subset when none is looser. Identical
    // matrices give Equal (3).
    return relation_t((tighter ? 0 : Superset) | (looser ? 0 : Subset));
}

bool isIncluded(const raw_t* a, const raw_t* b, uint32_t dim) {
    if (dim <= 1 || a == b) return true;
    assert(closedNonEmpty(a, dim) && closedNonEmpty(b, dim));
    const size_t last = size_t(dim) * dim - 1;
    for (size_t c = 1; c < last; c += scanBlock) {
        const size_t end = std::min(c + scanBlock, last);
        int above = 0;
        for (size_t k = c; k < end; ++k) above |= a[k] > b[k];
        // The first block holding a cell of a looser than b's decides false.
        if (above) return false;
    }
    return true;
}

bool containsPoint(const int32_t* point, const raw_t* dbm, uint32_t dim) {
    for (uint32_t i = 0; i < dim; ++i) {
        const raw_t* rowi = row(dbm, dim, i);
        for (uint32_t j = 0; j < dim; ++j)
            if (rowi[j] < 2 * (int64_t(point[i]) - point[j]) + 1) return false;
    }
    return true;
}

bool containsRealPoint(const double* point, const raw_t* dbm, uint32_t dim) {
    // A tolerance of ten units of the double epsilon, stored as a float.
    static const float eps = float(10 * 0x1p-52);
    for (uint32_t i = 0; i < dim; ++i) {
        const raw_t* rowi = row(dbm, dim, i);
        for (uint32_t j = 0; j < dim; ++j) {
            const raw_t r = rowi[j];
            const long double d = (long double)point[i] - point[j] - boundValue(r);
            // d is the difference minus the bound's value. A strict bound needs d at most -eps,
            // and a non-strict one allows d up to eps.
            if (isStrict(r) ? d > -eps : d > eps) return false;
        }
    }
    return true;
}

// ---- Resizing to another clock set ----------------------------------------

uint32_t resize(const raw_t* src, raw_t* dst, uint32_t oldDim, const uint32_t* oldBits, const uint32_t* newBits,
                size_t words, uint32_t* positionTable) {
    // At most words * 32 clocks can be in the new set, so the index map is sized for that.
    base::SmallBuffer<int32_t, 256> oldIndex(words * 32);
    const uint32_t newDim = buildResizeTable(oldBits, newBits, words, positionTable, oldIndex.data());
    copyResized(dst, src, newDim, oldDim, oldIndex.data());
    return newDim;
}

void copyResized(raw_t* dst, const raw_t* src, uint32_t newDim, uint32_t oldDim, const int32_t* oldIndex) {
    assert(closedNonEmpty(src, oldDim) && newDim >= 1);
    // The zero clock is index 0 in both matrices.
    dst[0] = rawLeZero;
    if (newDim < 2) return;
    // A clock new to the set gets the lower bound <= 0, that is, only x >= 0.
    for (uint32_t j = 1; j < newDim; ++j) dst[j] = oldIndex[j] < 0 ? rawLeZero : src[oldIndex[j]];
    for (uint32_t i = 1; i < newDim; ++i) {
        raw_t* d = row(dst, newDim, i);
        if (oldIndex[i] < 0) {
            // A new clock has no upper bound. Its column, filled from r[0] in the other rows,
            // bounds x_i - x_new as x_i - 0.
            for (uint32_t j = 0; j < newDim; ++j) d[j] = rawInfinity;
        } else {
            const raw_t* r = row(src, oldDim, uint32_t(oldIndex[i]));
            d[0] = r[0];
            for (uint32_t j = 1; j < newDim; ++j) d[j] = oldIndex[j] < 0 ? r[0] : r[oldIndex[j]];
        }
        d[i] = rawLeZero;
    }
    assert(closedNonEmpty(dst, newDim));
}

// Gives each clock of the new set its position, in bit order, in positionTable, and in oldIndex
// that position's index in the old matrix, or -1 for a clock that is new. Positions of clocks
// outside the new set are left unwritten. Example: old 0b1011 and new 0b1101 give positions 0, 1,
// 2 for bits 0, 2, 3, oldIndex {0, -1, 2}, and return 3.
uint32_t buildResizeTable(const uint32_t* oldBits, const uint32_t* newBits, size_t words, uint32_t* positionTable,
                          int32_t* oldIndex) {
    uint32_t n = 0, o = 0;
    for (size_t w = 0; w < words; ++w) {
        const uint32_t ob = oldBits[w], nb = newBits[w];
        // A word stops being scanned once neither set has a higher bit, and b < 32 keeps the shift
        // defined.
        for (uint32_t b = 0; b < 32 && ((ob | nb) >> b) != 0; ++b) {
            const bool inOld = (ob >> b) & 1, inNew = (nb >> b) & 1;
            if (inNew) {
                positionTable[w * 32 + b] = n;
                oldIndex[n] = inOld ? int32_t(o) : -1;
                ++n;
            }
            if (inOld) ++o;
        }
    }
    return n;
}

// ---- Checks ---------------------------------------------------------------

bool isClosed(const raw_t* dbm, uint32_t dim) {
    // Checks every path i → k → j in O(dim^3), skipping paths through an infinite [i][k].
    for (uint32_t k = 0; k < dim; ++k) {
        const raw_t* rowk = row(dbm, dim, k);
        for (uint32_t i = 0; i < dim; ++i) {
            const raw_t ik = cell(dbm, dim, i, k);
            if (isInfinite(ik)) continue;
            const raw_t* rowi = row(dbm, dim, i);
            for (uint32_t j = 0; j < dim; ++j) {
                const raw_t kj = rowk[j];
                // 64-bit sum: the matrix under test may hold any raws.
                if (isFinite(kj) && int64_t(ik) + kj - ((ik | kj) & 1) < rowi[j]) return false;
            }
        }
    }
    return true;
}

// Holds when every diagonal is at least <= 0, no lower bound in row 0 is looser than <= 0 (so
// every clock is non-negative), and the matrix is closed.
bool isValid(const raw_t* dbm, uint32_t dim) {
    for (uint32_t i = 0; i < dim; ++i)
        if (cell(dbm, dim, i, i) <= 0) return false;
    for (uint32_t j = 0; j < dim; ++j)
        if (dbm[j] > rawLeZero) return false;
    return isClosed(dbm, dim);
}

// A diagonal raw of 0 or below is "< 0" or tighter, which no valuation meets. The dbm[0] = -1 mark
// is of this kind.
bool isMarkedEmpty(const raw_t* dbm, uint32_t dim) {
    for (uint32_t i = 0; i < dim; ++i)
        if (cell(dbm, dim, i, i) <= 0) return true;
    return false;
}

bool diagonalAtMostZero(const raw_t* dbm, uint32_t dim) {
    for (uint32_t i = 0; i < dim; ++i)
        if (cell(dbm, dim, i, i) > rawLeZero) return false;
    return true;
}

// Holds when no clock has a finite upper bound x_i - 0; with dim 1 there is no clock and the
// result is true.
bool isUnbounded(const raw_t* dbm, uint32_t dim) {
    for (uint32_t i = 1; i < dim; ++i)
        if (isFinite(cell(dbm, dim, i, 0))) return false;
    return true;
}

} // namespace dbm
