/*
 * Implements zone_t, a handle that either points to a reference-counted matrix block or holds an
 * empty word that records only the dimension. Every mutator follows one copy-on-write path. A
 * private block is written in place after it is taken out of the intern table. When guarded()
 * holds, the method first checks whether the operation would change any cell, and only then calls
 * makeWritable to copy a shared block. A matrix that empties during an in-place operation is given
 * up through discardPrivate. Comparison, point and text methods only read cells() and treat an
 * empty zone as containing nothing.
 */
#include "dbm/zone.h"

#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "base/SmallBuffer.h"
#include "base/words.h"
#include "dbm/dbm.h"
#include "dbm/mingraph.h"

namespace dbm {

namespace {

// Exception messages: the first two are thrown by getValuation, the third by the constructor and
// the two resize methods.
const char* const noValuationForEmpty = "No clock valuation for empty DBMs";
const char* const noValuationFound = "Clock valuation";
const char* const dimensionTooLarge = "zone dimension exceeds 32767 clocks";

// Scratch sizes kept inline (on the stack); larger requests go to the heap.
constexpr size_t inlineWords = 32;
// Sizes the per-clock buffers and also the list of tightening constraint indices in
// constrainManyShared, which is sized by the constraint count rather than by the dimension.
constexpr size_t inlineClocks = 64;

// Widened to size_t before the multiplication, so the product never wraps in 32 bits.
inline size_t cellCount(uint32_t dim) {
    return size_t(dim) * dim;
}

// Copies and compares whole matrices as dim*dim 32-bit words, one word per raw.
inline void copyMatrix(raw_t* dst, const raw_t* src, uint32_t dim) {
    base::copyWords(reinterpret_cast<uint32_t*>(dst), reinterpret_cast<const uint32_t*>(src), cellCount(dim));
}

inline bool equalMatrix(const raw_t* a, const raw_t* b, uint32_t dim) {
    return base::equalWords(reinterpret_cast<const uint32_t*>(a), reinterpret_cast<const uint32_t*>(b), cellCount(dim));
}

// Bit k is stored in word k/32 at position k%32; for example, k=37 is bit 5 of word 1.
inline void setBit(uint32_t* bits, size_t k) {
    bits[k >> 5] |= 1u << (k & 31);
}
inline bool testBit(const uint32_t* bits, size_t k) {
    return (bits[k >> 5] >> (k & 31)) & 1u;
}
inline void clearBit(uint32_t* bits, size_t k) {
    bits[k >> 5] &= ~(1u << (k & 31));
}

// A raw moved by 2c with wrap-around (infinity unchanged): only compared, so
// a bound pushed out of the encoding cannot make the comparison undefined.
inline raw_t shiftedOrInfinite(raw_t r, int32_t c) {
    // Adding 2c leaves the lowest bit of the raw unchanged; for example, c=3 adds 6 to the raw.
    return isInfinite(r) ? r : raw_t(uint32_t(r) + (uint32_t(c) << 1));
}

// Whether dbm::weakenColumn would change some cell. Until the first change
// the matrix is the given one, so reading it as it is gives the exact answer.
bool weakenColumnChanges(const raw_t* m, uint32_t dim, uint32_t k) {
    // For each finite strict cell (i,k), computes the value the weakened cell would take and
    // compares it with the current raw.
    for (uint32_t i = 0; i < dim; ++i) {
        raw_t r = cell(m, dim, i, k);
        if (isInfinite(r) || isNonStrict(r)) continue;
        // The candidate starts as the raw with its lowest bit set. The first x whose finite path
        // i->x->k gives a smaller sum replaces it and ends the inner scan.
        int64_t w = r | 1;
        for (uint32_t x = 0; x < dim; ++x) {
            if (x == i || x == k) continue;
            raw_t a = cell(m, dim, i, x), b = cell(m, dim, x, k);
            // The sum is formed in 64 bits, so two finite raws cannot overflow.
            if (isFinite(a) && isFinite(b) && int64_t(a) + (b | 1) - 1 < w) {
                w = int64_t(a) + (b | 1) - 1;
                break;
            }
        }
        // A single differing cell is enough to say the column changes, so the scan stops there.
        if (w != r) return true;
    }
    return false;
}

// The same test for row k. The path is k->x->j, and the lowest bit is set on the first leg (a)
// instead of the second.
bool weakenRowChanges(const raw_t* m, uint32_t dim, uint32_t k) {
    for (uint32_t j = 0; j < dim; ++j) {
        raw_t r = cell(m, dim, k, j);
        if (isInfinite(r) || isNonStrict(r)) continue;
        int64_t w = r | 1;
        for (uint32_t x = 0; x < dim; ++x) {
            if (x == j || x == k) continue;
            raw_t a = cell(m, dim, k, x), b = cell(m, dim, x, j);
            if (isFinite(a) && isFinite(b) && int64_t(b) + (a | 1) - 1 < w) {
                w = int64_t(b) + (a | 1) - 1;
                break;
            }
        }
        if (w != r) return true;
    }
    return false;
}

// A 32-byte buffer leaves room for any int32 value and a short operator; format must take exactly
// one %d.
std::string formatInt(const char* format, int32_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, int(value));
    return buffer;
}

std::string formatOpInt(const char* op, int32_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%d", op, int(value));
    return buffer;
}

std::string formatIntOp(int32_t value, const char* op) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d%s", int(value), op);
    return buffer;
}

inline const char* comparison(raw_t r) {
    return isStrict(r) ? "<" : "<=";
}

} // namespace

// ---- Handle and block memory ------------------------------------------------

zone_t::zone_t(uint32_t dim) {
    // No block is allocated: the new zone is empty, and its dimension lives in the handle word.
    assert(dim >= 1);
    if (dim > maxZoneDimension) throw std::length_error(dimensionTooLarge);
    word_ = emptyWord(dim);
}

zone_t zone_t::referenceZone() {
    // The shared 1x1 block gains one reference. The fallback block is owned by this zone alone.
    zoneblock_t* b = referenceBlock();
    if (b == nullptr) { // the tables are gone (exit): a private stand-in
        b = newBlock(1);
        b->matrix()[0] = rawLeZero;
    } else {
        ++b->refcount;
    }
    return adopt(b);
}

void internZone(zone_t& zone) {
    // An empty zone has no block to intern. Otherwise the handle points at whatever block
    // internBlock returns for the current one.
    if (zone.isEmpty()) return;
    zone.word_ = reinterpret_cast<uintptr_t>(internBlock(zone.block()));
}

raw_t* makeWritable(zone_t& zone) {
    assert(!zone.isEmpty());
    zoneblock_t* b = zone.block();
    // A shared block is copied. Dropping one reference from the original cannot free it, because
    // its count was above 1.
    if (b->refcount > 1) {
        uint32_t dim = b->dim();
        zoneblock_t* copy = newBlock(dim);
        copyMatrix(copy->matrix(), b->matrix(), dim);
        --b->refcount;
        zone.word_ = reinterpret_cast<uintptr_t>(copy);
        return copy->matrix();
    }
    // A sole owner keeps its block, but takes it out of the intern table before the caller writes
    // to it.
    if (b->isInterned()) unlinkInterned(b);
    return b->matrix();
}

raw_t* makeWritableOrAllocate(zone_t& zone) {
    if (!zone.isEmpty()) return makeWritable(zone);
    // An empty zone gets a fresh block of its dimension. This function does not set the cells; the
    // caller fills them.
    zoneblock_t* b = newBlock(zone.getDimension());
    zone.word_ = reinterpret_cast<uintptr_t>(b);
    return b->matrix();
}

constraint_t pickSatisfiableConstraint(const zone_t& zone, constraint_t c) {
    // The negation swaps i and j and uses 1 - raw. The subtraction is done on unsigned values, so
    // it wraps instead of overflowing.
    constraint_t negation = {c.j, c.i, raw_t(1u - uint32_t(c.raw))};
    if (zone.isEmpty()) return negation;
    const raw_t* m = zone.getMatrix();
    uint32_t dim = zone.getDimension();
    // c is returned when the zone already implies it, or when the zone does not contradict it.
    // Otherwise, and always for an empty zone, the negation is returned.
    if (cell(m, dim, c.i, c.j) <= c.raw || rawComplement(c.raw) < cell(m, dim, c.j, c.i)) return c;
    return negation;
}

// ---- Assignment ---------------------------------------------------------------

// The matrix to overwrite wholesale: a private block (out of the intern
// table) or a fresh one in place of a shared block. Its contents are stale.
static raw_t* overwritable(zone_t& zone) {
    zoneblock_t* b = zone.getBlock();
    // A sole owner is reused. A shared block is swapped into fresh and released with it on return,
    // so the other holders keep their contents.
    if (b->refcount == 1) {
        if (b->isInterned()) unlinkInterned(b);
        return b->matrix();
    }
    zone_t fresh = zone_t::adopt(newBlock(b->dim()));
    zone.swap(fresh);
    return zone.getBlock()->matrix();
}

void zone_t::setInit() {
    uint32_t dim = getDimension();
    // An empty zone of dimension 1 shares the reference block. Larger empty zones get a new block
    // filled by dbm::init.
    if (isEmpty()) {
        if (dim == 1) {
            *this = referenceZone();
            return;
        }
        zoneblock_t* b = newBlock(dim);
        dbm::init(b->matrix(), dim);
        word_ = reinterpret_cast<uintptr_t>(b);
        return;
    }
    // Testing first avoids copying a shared block, or unlinking an interned one, when the matrix
    // is already the initial one.
    if (dbm::isInit(cells(), dim)) return;
    dbm::init(overwritable(*this), dim);
}

void zone_t::setZero() {
    uint32_t dim = getDimension();
    if (isEmpty()) {
        if (dim == 1) {
            *this = referenceZone();
            return;
        }
        zoneblock_t* b = newBlock(dim);
        // Every cell is set to <=0, which is the single point where all clocks are zero.
        base::fillWords(reinterpret_cast<uint32_t*>(b->matrix()), cellCount(dim), uint32_t(rawLeZero));
        word_ = reinterpret_cast<uintptr_t>(b);
        return;
    }
    // A result of 0 is taken to mean that every cell already holds rawLeZero, so the block stays
    // shared and interned.
    if (base::wordsDifferFrom(reinterpret_cast<const uint32_t*>(cells()), cellCount(dim), uint32_t(rawLeZero)) == 0)
        return;
    base::fillWords(reinterpret_cast<uint32_t*>(overwritable(*this)), cellCount(dim), uint32_t(rawLeZero));
}

void zone_t::assign(const raw_t* dbm, uint32_t dim) {
    // With the same dimension, an equal matrix keeps the current block as it is; a different one
    // overwrites it.
    if (!isEmpty() && getDimension() == dim) {
        if (equalMatrix(cells(), dbm, dim)) return;
        copyMatrix(overwritable(*this), dbm, dim);
        return;
    }
    // A different dimension, or an empty zone, gets a new block, which take() installs in place of
    // the current one.
    zoneblock_t* b = newBlock(dim);
    copyMatrix(b->matrix(), dbm, dim);
    take(b);
}

void zone_t::copyTo(raw_t* out) const {
    // An empty zone writes -1 into the first cell only. A non-empty zone writes dim*dim cells into
    // out.
    if (isEmpty())
        out[0] = -1;
    else
        copyMatrix(out, cells(), getDimension());
}

// ---- Comparison ---------------------------------------------------------------

bool zone_t::operator==(const zone_t& other) const {
    // Identical words mean the same block or the same empty encoding. If the words differ, an
    // empty side makes the zones unequal.
    if (word_ == other.word_) return true;
    if (isEmpty() || other.isEmpty()) return false;
    uint32_t dim = getDimension();
    return dim == other.getDimension() && equalMatrix(cells(), other.cells(), dim);
}

bool zone_t::equals(const raw_t* dbm) const {
    // An empty zone never equals a matrix.
    return !isEmpty() && equalMatrix(cells(), dbm, getDimension());
}

bool zone_t::isSubsetOf(const zone_t& other) const {
    // Checked in this order: the same word, then the dimension, then emptiness. An empty zone is a
    // subset of any zone of its dimension.
    if (word_ == other.word_) return true;
    if (getDimension() != other.getDimension()) return false;
    if (isEmpty()) return true;
    if (other.isEmpty()) return false;
    return dbm::isIncluded(cells(), other.cells(), getDimension());
}

relation_t zone_t::relation(const zone_t& other) const {
    // When the words differ, an empty this is a Subset and an empty other is a Superset; otherwise
    // the matrices are compared cell by cell.
    if (word_ == other.word_) return Equal;
    if (getDimension() != other.getDimension()) return Different;
    if (isEmpty()) return Subset;
    if (other.isEmpty()) return Superset;
    return dbm::compareZones(cells(), other.cells(), getDimension());
}

relation_t zone_t::relation(const raw_t* dbm, uint32_t dim) const {
    // The given matrix is taken to be non-empty.
    if (dim != getDimension()) return Different;
    if (isEmpty()) return Subset;
    return dbm::compareZones(cells(), dbm, dim);
}

bool zone_t::isStrictSubsetOf(const raw_t* dbm) const {
    // An empty zone counts as a strict subset of any matrix.
    return isEmpty() || dbm::compareZones(cells(), dbm, getDimension()) == Subset;
}

bool zone_t::isStrictSupersetOf(const raw_t* dbm) const {
    return !isEmpty() && dbm::compareZones(cells(), dbm, getDimension()) == Superset;
}

bool zone_t::containsZero() const {
    // The zero valuation needs every cell (0,i) in row 0 to be above raw 0. The first cell that is
    // not rules out the origin.
    if (isEmpty()) return false;
    uint32_t dim = getDimension();
    const raw_t* m = cells();
    for (uint32_t i = 1; i < dim; ++i) {
        if (m[i] <= 0) return false;
    }
    return true;
}

int32_t zone_t::maxLowerDistance(uint32_t k) const {
    // Takes the largest value of upper(i) - bound(i,k) over the clocks i whose upper bound is
    // finite. For example, an upper bound of 5 and cell (i,k) of 2 give 3. An empty zone gives
    // minusInfinity; no finite upper bound gives boundInfinity.
    if (isEmpty()) return minusInfinity;
    uint32_t dim = getDimension();
    const raw_t* m = cells();
    bool found = false;
    int64_t best = 0;
    for (uint32_t i = 1; i < dim; ++i) {
        raw_t upper = cell(m, dim, i, 0);
        if (isInfinite(upper)) continue;
        // Subtracting in 64 bits keeps the difference exact.
        int64_t d = int64_t(boundValue(upper)) - boundValue(cell(m, dim, i, k));
        if (!found || d > best) best = d;
        found = true;
    }
    return found ? int32_t(best) : boundInfinity;
}

// ---- Hull and intersection ----------------------------------------------------

void zone_t::convexHullNonEmpty(const raw_t* dbm, uint32_t dim) {
    assert(!isEmpty() && dim == getDimension());
    raw_t* m = cells();
    // Cells 0 and dim*dim-1 are the first and last diagonal cells and are skipped; for dim 3,
    // cells 1..7 are checked. If none of the argument's cells is larger, the hull equals this zone
    // and nothing is copied.
    if (guarded()) {
        size_t last = cellCount(dim) - 1;
        size_t c = 1;
        while (c < last && dbm[c] <= m[c]) ++c;
        if (c >= last) return;
        m = makeWritable(*this);
    }
    dbm::convexHull(m, dbm, dim);
}

void zone_t::convexHull(const raw_t* dbm) {
    // An empty zone takes its own copy of the matrix.
    if (isEmpty())
        assign(dbm, getDimension());
    else
        convexHullNonEmpty(dbm, getDimension());
}

void zone_t::convexHull(const zone_t& other) {
    // An empty argument, or the same block, leaves the zone as it is. An empty this shares the
    // other zone's block instead of copying it.
    if (other.isEmpty() || word_ == other.word_) return;
    if (isEmpty()) {
        *this = other;
        return;
    }
    convexHullNonEmpty(other.cells(), getDimension());
}

bool zone_t::intersectPrivate(const raw_t* dbm, uint32_t dim) {
    // Always returns false: the result is in this zone's own block, so the caller has nothing to
    // install. A matrix that empties is discarded.
    zoneblock_t* b = block();
    if (b->isInterned()) unlinkInterned(b);
    if (!dbm::intersect(b->matrix(), dbm, dim)) discardPrivate(dim);
    return false;
}

bool zone_t::intersectWith(const raw_t* dbm, uint32_t dim) {
    assert(!isEmpty() && dim == getDimension());
    // A private block is intersected in place. A shared one is compared first, so it is copied
    // only when the result differs from both operands.
    if (block()->refcount < 2) return intersectPrivate(dbm, dim);
    switch (dbm::compareZones(cells(), dbm, dim)) {
    case Superset:
        // true means the result equals the argument matrix, which the caller installs:
        // intersectWith(zone_t) shares the other block, and intersectWithCopy copies the matrix.
        return true;
    case Subset:
    case Equal:
        return false;
    case Different:
        break;
    }
    // Disjoint operands make the zone empty without copying the shared block.
    if (!dbm::intersects(cells(), dbm, dim)) {
        becomeEmpty(dim);
        return false;
    }
    // After the copy the block is private, so intersectPrivate can write to it.
    makeWritable(*this);
    return intersectPrivate(dbm, dim);
}

void zone_t::intersectWith(const zone_t& other) {
    if (isEmpty() || word_ == other.word_) return;
    assert(getDimension() == other.getDimension());
    if (other.isEmpty()) {
        setEmpty();
        return;
    }
    // When the argument lies inside this zone, the other zone's block is shared instead of written
    // into ours.
    if (intersectWith(other.cells(), getDimension())) *this = other;
}

void zone_t::intersectWithCopy(const raw_t* dbm) {
    if (isEmpty()) return;
    uint32_t dim = getDimension();
    if (!intersectWith(dbm, dim)) return;
    zoneblock_t* b = newBlock(dim);
    copyMatrix(b->matrix(), dbm, dim);
    take(b);
}

bool zone_t::intersects(const zone_t& other) const {
    if (isEmpty() || other.isEmpty() || getDimension() != other.getDimension()) return false;
    return dbm::intersects(cells(), other.cells(), getDimension());
}

bool zone_t::intersects(const raw_t* dbm) const {
    return !isEmpty() && dbm::intersects(cells(), dbm, getDimension());
}

// ---- Constraints --------------------------------------------------------------

bool zone_t::constrain(uint32_t i, uint32_t j, raw_t raw) {
    assert(!isEmpty());
    uint32_t dim = getDimension();
    raw_t* m = cells();
    // A constraint the zone already implies returns true and copies nothing.
    if (raw >= cell(m, dim, i, j)) return true;
    // If the complement is at least the opposite cell, the two constraints cannot both hold, so
    // the zone becomes empty.
    if (rawComplement(raw) >= cell(m, dim, j, i)) {
        becomeEmpty(dim);
        return false;
    }
    m = makeWritable(*this);
    cell(m, dim, i, j) = raw;
    // Only the pair (i,j) has changed, so closure is restricted to it.
    dbm::closePairIfNeeded(m, dim, i, j);
    return true;
}

bool zone_t::constrainClockValue(uint32_t k, int32_t v) {
    assert(!isEmpty() && k >= 1);
    uint32_t dim = getDimension();
    raw_t* m = cells();
    // Pins clock k to v: the upper cell becomes <=v and the lower cell <=-v. For example, v=3
    // gives <=3 and <=-3.
    raw_t upper = rawLe(v), lower = rawLe(-v);
    bool tightenUpper = cell(m, dim, k, 0) > upper;
    bool tightenLower = cell(m, dim, 0, k) > lower;
    if (!tightenUpper && !tightenLower) return true;
    m = makeWritable(*this);
    if (tightenUpper) cell(m, dim, k, 0) = upper;
    if (tightenLower) cell(m, dim, 0, k) = lower;
    // The upper and lower bounds must still leave room for a value before closure through pivots 0
    // and k is attempted. The && stops at the first failure, and any failure empties the zone.
    if (rawComplement(cell(m, dim, k, 0)) < cell(m, dim, 0, k) && dbm::closePivot(m, dim, 0) &&
        dbm::closePivot(m, dim, k))
        return true;
    discardPrivate(dim);
    return false;
}

bool zone_t::constrainManyPrivate(const int32_t* table, const constraint_t* constraints, size_t n) {
    zoneblock_t* b = block();
    uint32_t dim = b->dim();
    if (b->isInterned()) unlinkInterned(b);
    // With a table, the constraint indices are mapped through it before cells are read.
    bool ok = table ? dbm::constrainManyIndexed(b->matrix(), dim, table, constraints, n)
                    : dbm::constrainMany(b->matrix(), dim, constraints, n);
    if (!ok) discardPrivate(dim);
    return ok;
}

bool zone_t::constrainManyShared(const int32_t* table, const constraint_t* constraints, size_t n) {
    uint32_t dim = getDimension();
    const raw_t* shared = cells();
    // First pass over the shared matrix: which constraints tighten it, and
    // does one of them contradict it on its own?
    base::SmallBuffer<uint32_t, inlineClocks> tightening(n);
    size_t count = 0;
    for (size_t c = 0; c < n; ++c) {
        uint32_t i = table ? uint32_t(table[constraints[c].i]) : constraints[c].i;
        uint32_t j = table ? uint32_t(table[constraints[c].j]) : constraints[c].j;
        raw_t raw = constraints[c].raw;
        // The first pass compares against the unchanged shared matrix. It only finds a constraint
        // that is contradictory on its own; contradictions between several constraints show up in
        // the closure.
        if (raw >= cell(shared, dim, i, j)) continue;
        if (rawComplement(raw) >= cell(shared, dim, j, i)) {
            becomeEmpty(dim);
            return false;
        }
        tightening[count++] = uint32_t(c);
    }
    // No constraint tightens the matrix, so the block stays shared and untouched.
    if (count == 0) return true;
    raw_t* m = makeWritable(*this);
    // A single tightening constraint takes the same path as constrain().
    if (count == 1) {
        const constraint_t& c = constraints[tightening[0]];
        uint32_t i = table ? uint32_t(table[c.i]) : c.i;
        uint32_t j = table ? uint32_t(table[c.j]) : c.j;
        cell(m, dim, i, j) = c.raw;
        dbm::closePairIfNeeded(m, dim, i, j);
        return true;
    }
    base::SmallBuffer<uint32_t, inlineWords> touched(bitWords(dim));
    touched.clear();
    for (size_t t = 0; t < count; ++t) {
        const constraint_t& c = constraints[tightening[t]];
        uint32_t i = table ? uint32_t(table[c.i]) : c.i;
        uint32_t j = table ? uint32_t(table[c.j]) : c.j;
        raw_t& target = cell(m, dim, i, j);
        // Two constraints may hit the same cell, so only the tighter one is kept.
        if (c.raw < target) target = c.raw;
        // Rows and columns i and j are marked, so closure revisits only the clocks the constraints
        // touched.
        setBit(touched.data(), i);
        setBit(touched.data(), j);
    }
    if (dbm::closureTouched(m, dim, touched.data())) return true;
    discardPrivate(dim);
    return false;
}

bool zone_t::constrainMany(const constraint_t* constraints, size_t n) {
    assert(!isEmpty());
    if (block()->refcount < 2) return constrainManyPrivate(nullptr, constraints, n);
    return constrainManyShared(nullptr, constraints, n);
}

bool zone_t::constrainManyIndexed(const int32_t* table, const constraint_t* constraints, size_t n) {
    assert(!isEmpty() && table != nullptr);
    if (block()->refcount < 2) return constrainManyPrivate(table, constraints, n);
    return constrainManyShared(table, constraints, n);
}

// ---- Time and clock operations -----------------------------------------------
// A shared or interned block is first tested for a change, so that a block
// that stays equal is neither copied nor taken out of the intern table.

void zone_t::delay() {
    assert(!isEmpty());
    uint32_t dim = getDimension();
    raw_t* m = cells();
    if (guarded()) {
        // If every clock already has an infinite upper bound, delay changes nothing and the block
        // is not copied.
        uint32_t i = 1;
        while (i < dim && isInfinite(cell(m, dim, i, 0))) ++i;
        if (i == dim) return;
        m = makeWritable(*this);
    }
    dbm::delay(m, dim);
}

void zone_t::past() {
    assert(!isEmpty());
    uint32_t dim = getDimension();
    raw_t* m = cells();
    // A private block gets dbm::past directly, with no test.
    if (!guarded()) {
        dbm::past(m, dim, 1);
        return;
    }
    for (uint32_t i = 1; i < dim; ++i) {
        raw_t lower = cell(m, dim, 0, i);
        // Lower cells with a raw above 0 are skipped. For the others, relaxed is the minimum of
        // column i over j>=1, starting from rawLeZero, and if it equals the current cell the
        // column is unchanged.
        if (lower > 0) continue;
        raw_t relaxed = rawLeZero;
        for (uint32_t j = 1; j < dim; ++j) {
            if (cell(m, dim, j, i) < relaxed) relaxed = cell(m, dim, j, i);
        }
        if (relaxed == lower) continue;
        // The columns before i stay as they are, so the full past on the
        // copy gives what continuing from column i would.
        dbm::past(makeWritable(*this), dim, 1);
        return;
    }
}

void zone_t::freeClock(uint32_t k) {
    assert(!isEmpty());
    uint32_t dim = getDimension();
    raw_t* m = cells();
    if (guarded()) {
        uint32_t i = 0;
        while (i < dim && (i == k || (isInfinite(cell(m, dim, k, i)) && cell(m, dim, i, k) == cell(m, dim, i, 0)))) ++i;
        if (i == dim) return;
        m = makeWritable(*this);
    }
    dbm::freeClock(m, dim, k);
}

void zone_t::dropUpperBounds(uint32_t k) {
    assert(!isEmpty());
    uint32_t dim = getDimension();
    raw_t* m = cells();
    if (guarded()) {
        uint32_t i = 0;
        while (i < dim && (i == k || isInfinite(cell(m, dim, k, i)))) ++i;
        if (i == dim) return;
        m = makeWritable(*this);
    }
    dbm::dropUpperBounds(m, dim, k);
}

void zone_t::dropLowerBounds(uint32_t k) {
    assert(!isEmpty());
    uint32_t dim = getDimension();
    raw_t* m = cells();
    if (guarded()) {
        uint32_t i = 0;
        while (i < dim && (i == k || cell(m, dim, i, k) == cell(m, dim, i, 0))) ++i;
        if (i == dim) return;
        m = makeWritable(*this);
    }
    dbm::dropLowerBounds(m, dim, k);
}

void zone_t::dropAllUpperBounds() {
    assert(!isEmpty());
    uint32_t dim = getDimension();
    raw_t* m = cells();
    if (guarded()) {
        if (dbm::hasOnlyLowerBounds(m, dim)) return;
        m = makeWritable(*this);
    }
    dbm::dropAllUpperBounds(m, dim);
}

void zone_t::dropAllLowerBounds() {
    assert(!isEmpty());
    uint32_t dim = getDimension();
    raw_t* m = cells();
    if (guarded()) {
        // A result of 0 from findLowerBoundToDrop is taken to mean there is no lower bound to
        // drop.
        if (dbm::findLowerBoundToDrop(m, dim) == 0) return;
        m = makeWritable(*this);
    }
    dbm::dropAllLowerBounds(m, dim);
}

void zone_t::resetClock(uint32_t k, int32_t v) {
    assert(!isEmpty() && k >= 1);
    uint32_t dim = getDimension();
    raw_t* m = cells();
    if (guarded()) {
        raw_t upper = rawLe(v), lower = rawLe(-v);
        // Predicts the reset matrix: cell (k,0) must be <=v, cell (0,k) <=-v, row k must be row 0
        // plus upper, and column k must be column 0 plus lower. The block is copied only when some
        // cell differs.
        bool changes = cell(m, dim, k, 0) != upper || cell(m, dim, 0, k) != lower;
        for (uint32_t x = 1; x < dim && !changes; ++x) {
            if (x == k) continue;
            changes = cell(m, dim, k, x) != rawAdd(cell(m, dim, 0, x), upper) ||
                      cell(m, dim, x, k) != rawAdd(cell(m, dim, x, 0), lower);
        }
        if (!changes) return;
        m = makeWritable(*this);
    }
    dbm::resetClock(m, dim, k, v);
}

void zone_t::copyClock(uint32_t a, uint32_t b) {
    assert(!isEmpty());
    // Copying a clock onto itself is a no-op.
    if (a == b) return;
    uint32_t dim = getDimension();
    raw_t* m = cells();
    if (guarded()) {
        uint32_t i = 0;
        // The copy changes nothing when row a equals row b and column a equals column b at every
        // index except a.
        while (i < dim &&
               (i == a || (cell(m, dim, a, i) == cell(m, dim, b, i) && cell(m, dim, i, a) == cell(m, dim, i, b))))
            ++i;
        if (i == dim) return;
        m = makeWritable(*this);
    }
    dbm::copyClock(m, dim, a, b);
}

void zone_t::assignClockSum(uint32_t a, uint32_t b, int32_t c) {
    assert(!isEmpty());
    // A zero offset is a plain copy, so it gets copyClock's cheaper test.
    if (c == 0) {
        copyClock(a, b);
        return;
    }
    uint32_t dim = getDimension();
    raw_t* m = cells();
    if (guarded() && a != b) {
        uint32_t i = 0;
        // Unchanged when row a equals row b shifted by c, and column a equals column b shifted by
        // -c. The shifts wrap instead of overflowing.
        while (i < dim && (i == a || (cell(m, dim, a, i) == shiftedOrInfinite(cell(m, dim, b, i), c) &&
                                      cell(m, dim, i, a) == shiftedOrInfinite(cell(m, dim, i, b), -c))))
            ++i;
        if (i == dim) return;
    }
    // A shift by c != 0 always moves the clock's lower bound.
    m = makeWritable(*this);
    dbm::assignClockSum(m, dim, a, b, c);
}

void zone_t::updateClock(uint32_t a, uint32_t b, int32_t c) {
    if (isEmpty()) return;
    // An empty zone and a zero self-shift are no-ops. A self-shift by c != 0 is applied without a
    // change test.
    if (a != b) {
        if (c == 0)
            copyClock(a, b);
        else
            assignClockSum(a, b, c);
    } else if (c != 0) {
        dbm::shiftClock(makeWritable(*this), getDimension(), a, c);
    }
}

void zone_t::weakenColumn(uint32_t k) {
    assert(!isEmpty());
    uint32_t dim = getDimension();
    raw_t* m = cells();
    if (guarded()) {
        if (!weakenColumnChanges(m, dim, k)) return;
        m = makeWritable(*this);
    }
    dbm::weakenColumn(m, dim, k);
}

void zone_t::weakenRow(uint32_t k) {
    assert(!isEmpty());
    uint32_t dim = getDimension();
    raw_t* m = cells();
    if (guarded()) {
        if (!weakenRowChanges(m, dim, k)) return;
        m = makeWritable(*this);
    }
    dbm::weakenRow(m, dim, k);
}

void zone_t::weakenAll() {
    assert(!isEmpty());
    uint32_t dim = getDimension();
    raw_t* m = cells();
    if (guarded()) {
        size_t last = cellCount(dim) - 1;
        size_t c = 1;
        while (c < last && (isInfinite(m[c]) || isNonStrict(m[c]))) ++c;
        if (c >= last) return;
        m = makeWritable(*this);
    }
    dbm::weakenAll(m, dim);
}

void zone_t::swapClocks(uint32_t a, uint32_t b) {
    assert(!isEmpty());
    uint32_t dim = getDimension();
    const raw_t* m = cells();
    // Both differences being <=0 means the two clocks are equal, so swapping changes nothing. This
    // test is done whether or not the block is guarded.
    if (cell(m, dim, a, b) == rawLeZero && cell(m, dim, b, a) == rawLeZero) return;
    dbm::swapClocks(makeWritable(*this), dim, a, b);
}

// ---- Points -------------------------------------------------------------------

bool zone_t::containsPoint(const std::vector<int32_t>& point) const {
    // The vector size sets the dimension, and a size that differs from the zone's dimension gives
    // false.
    return containsPoint(point.data(), uint32_t(point.size()));
}

bool zone_t::containsPoint(const int32_t* point, uint32_t dim) const {
    return !isEmpty() && dim == getDimension() && dbm::containsPoint(point, cells(), dim);
}

bool zone_t::containsRealPoint(const std::vector<double>& point) const {
    return containsRealPoint(point.data(), uint32_t(point.size()));
}

bool zone_t::containsRealPoint(const double* point, uint32_t dim) const {
    return !isEmpty() && dim == getDimension() && dbm::containsRealPoint(point, cells(), dim);
}

// Finds the smallest delay e at which point, with its reference coordinate lowered by e, enters
// the zone. The search tries only the delays that bring it exactly onto the lower bound of some
// clock. For example, point[0]=0, point[i]=2 and a lower bound of value -5 give e=3, so p[0]=-3.
bool zone_t::delayToEnter(const double* point, uint32_t dim, double& delay) const {
    constexpr double never = DBL_MAX;
    constexpr double tolerance = 10 * DBL_EPSILON; // 10 x 2^-52
    if (isEmpty() || dim != getDimension()) {
        delay = never;
        return false;
    }
    const raw_t* m = cells();
    if (dbm::containsRealPoint(point, m, dim)) {
        delay = 0;
        return true;
    }
    delay = never;
    // With only the reference clock there is nothing to delay, so delay stays DBL_MAX.
    if (dim <= 1) return false;
    base::SmallBuffer<double, inlineClocks> p(dim);
    for (uint32_t i = 0; i < dim; ++i) p[i] = point[i];
    for (uint32_t i = 1; i < dim; ++i) {
        raw_t lower = cell(m, dim, 0, i);
        double e = point[0] - point[i] - boundValue(lower);
        if (e < 0) continue;
        // A strict lower bound is not reached exactly, so e is pushed just past it by the
        // tolerance.
        if (isStrict(lower)) e += tolerance;
        // A candidate no smaller than the best found so far is skipped without testing the point.
        if (e >= delay) continue;
        p[0] = point[0] - e;
        if (dbm::containsRealPoint(p.data(), m, dim)) delay = e;
        p[0] = point[0];
    }
    return delay < never;
}

std::vector<double>& zone_t::getValuation(std::vector<double>& valuation, bool* freeFlags) const {
    if (isEmpty()) throw std::out_of_range(noValuationForEmpty);
    uint32_t dim = getDimension();
    const raw_t* m = cells();
    valuation.resize(dim);
    // The buffer is empty when the caller passes flags. Those flags are written: each clock that
    // gets a value is marked not free.
    base::SmallBuffer<bool, inlineClocks> allFree(freeFlags ? 0 : dim);
    if (freeFlags == nullptr) {
        for (uint32_t i = 0; i < dim; ++i) allFree[i] = true;
        freeFlags = allFree.data();
    }
    // Entries of clocks that are not free keep the caller's values. Every free clock starts at 0.
    valuation[0] = 0;
    for (uint32_t i = 1; i < dim; ++i) {
        if (freeFlags[i]) valuation[i] = 0;
    }
    for (uint32_t i = 1; i < dim; ++i) {
        if (!freeFlags[i]) continue;
        // Starts from the clock's own bounds, then tightens them with every clock fixed so far,
        // including the clocks fixed earlier in this loop.
        raw_t upperRaw = cell(m, dim, i, 0), lowerRaw = cell(m, dim, 0, i);
        long double upper = boundValue(upperRaw), lower = -(long double)boundValue(lowerRaw);
        bool upperStrict = isStrict(upperRaw), lowerStrict = isStrict(lowerRaw);
        for (uint32_t j = 1; j < dim; ++j) {
            if (freeFlags[j]) continue;
            raw_t toJ = cell(m, dim, i, j), fromJ = cell(m, dim, j, i);
            long double u = valuation[j] + (long double)boundValue(toJ);
            if (u < upper || (u == upper && !upperStrict)) {
                upper = u;
                upperStrict = isStrict(toJ);
            }
            long double l = valuation[j] - (long double)boundValue(fromJ);
            if (l > lower || (l == lower && !lowerStrict)) {
                lower = l;
                lowerStrict = isStrict(fromJ);
            }
        }
        long double value;
        // Takes an integral non-strict lower bound. Otherwise takes the next integer above lower
        // if it fits under upper. If upper is strict it takes the midpoint, else upper itself. For
        // example, <2 and <3 give next=3, which equals the strict upper bound, so the value is
        // 2.5.
        if (!lowerStrict && lower == std::floor(lower)) {
            value = lower;
        } else {
            long double next = std::floor(lower + 1);
            if (upper > next || (upper == next && !upperStrict))
                value = next;
            else if (upperStrict)
                value = (upper + lower) / 2;
            else
                value = upper;
        }
        valuation[i] = double(value);
        freeFlags[i] = false;
    }
    // The assembled point is checked against the whole matrix, and the method throws if it lies
    // outside.
    if (!dbm::containsRealPoint(valuation.data(), m, dim)) throw std::out_of_range(noValuationFound);
    return valuation;
}

// ---- Resizing -------------------------------------------------------------------

void zone_t::resize(const uint32_t* oldBits, const uint32_t* newBits, size_t words, uint32_t* positionTable) {
    // Identical clock sets need no work, and positionTable is then left unfilled.
    if (base::equalWords(oldBits, newBits, words)) return;
    uint32_t newDim = 0;
    // The new dimension is the number of set bits in newBits.
    for (size_t w = 0; w < words; ++w) newDim += uint32_t(__builtin_popcount(newBits[w]));
    if (newDim > maxZoneDimension) throw std::length_error(dimensionTooLarge);
    if (isEmpty()) {
        base::indexSetBits(newBits, words, positionTable);
        word_ = emptyWord(newDim);
        return;
    }
    // With fewer than 2 clocks the zone becomes the shared 1x1 reference zone, and only entry 0 of
    // the table is set.
    if (newDim < 2) {
        *this = referenceZone();
        positionTable[0] = 0;
        return;
    }
    zoneblock_t* b = newBlock(newDim);
    // The new block is filled from the old matrix before take() replaces the handle, so the old
    // cells are still readable here.
    dbm::resize(cells(), b->matrix(), getDimension(), oldBits, newBits, words, positionTable);
    take(b);
}

void zone_t::resizeByTable(const int32_t* oldIndex, uint32_t newDim) {
    // Checks the new dimension against the limit, then takes the same paths as resize: an empty
    // zone is re-encoded and fewer than 2 clocks give the reference zone.
    if (newDim > maxZoneDimension) throw std::length_error(dimensionTooLarge);
    if (isEmpty()) {
        word_ = emptyWord(newDim);
        return;
    }
    if (newDim < 2) {
        *this = referenceZone();
        return;
    }
    zoneblock_t* b = newBlock(newDim);
    dbm::copyResized(b->matrix(), cells(), newDim, getDimension(), oldIndex);
    take(b);
}

// ---- Text -----------------------------------------------------------------------

std::string zone_t::toString(const ClockNames& names) const {
    if (isEmpty()) return "false";
    uint32_t dim = getDimension();
    const raw_t* m = cells();
    // One bit per cell, rounded up to whole words; for example, dim 5 needs 25 bits, which is one
    // word.
    base::SmallBuffer<uint32_t, inlineWords> bits((cellCount(dim) + 31) / 32);
    uint32_t count = dbm::analyzeMinimalGraph(m, dim, bits.data());
    // A count of 0 after the trivial lower bounds are dropped means no constraint remains, so the
    // text is "true".
    count = dbm::dropTrivialLowerBounds(m, dim, bits.data(), count);
    if (count == 0) return "true";

    std::string text = "(";
    bool first = true;
    // Cells are visited in row-major order, and the loops stop as soon as every counted edge has
    // been printed.
    for (uint32_t i = 0; i < dim && count > 0; ++i) {
        for (uint32_t j = 0; j < dim && count > 0; ++j) {
            if (!testBit(bits.data(), size_t(i) * dim + j)) continue;
            --count;
            if (!first) text += " && ";
            first = false;
            raw_t r = cell(m, dim, i, j);
            if (i == 0) { // a lower bound of clock j
                raw_t upper = cell(m, dim, j, 0);
                // A lower bound whose sum with the clock's finite upper bound is <=0 is printed as
                // an equality, such as "x==3". The matching upper edge (j,0) is then cleared and
                // counted, so it is not printed again.
                if (isFinite(upper) && rawSum(r, upper) == rawLeZero) {
                    if (testBit(bits.data(), size_t(j) * dim)) {
                        clearBit(bits.data(), size_t(j) * dim);
                        --count;
                    }
                    text += names.getName(j);
                    text += formatInt("==%d", -boundValue(r));
                } else {
                    // Otherwise the lower bound is printed as a value, an operator and the name,
                    // such as "3<x".
                    text += formatIntOp(-boundValue(r), comparison(r));
                    text += names.getName(j);
                }
                continue;
            }
            raw_t s = cell(m, dim, j, i);
            text += names.getName(i);
            // The pair (i,j) and (j,i) forms an equality. The reverse edge is consumed here, so
            // the output is "x==y", "x-y==2" or "x==2" when j is 0.
            if (isFinite(s) && rawSum(r, s) == rawLeZero) { // an equality
                size_t reverse = size_t(j) * dim + i;
                if (testBit(bits.data(), reverse)) {
                    clearBit(bits.data(), reverse);
                    --count;
                }
                if (j >= 1 && r == rawLeZero) {
                    text += "==";
                    text += names.getName(j);
                } else {
                    if (j >= 1) {
                        text += "-";
                        text += names.getName(j);
                    }
                    text += formatInt("==%d", boundValue(r));
                }
            } else if (j >= 1 && boundValue(r) == 0) {
                text += comparison(r);
                text += names.getName(j);
            } else {
                // The general case prints "x-y<=5", or "x<5" when j is 0.
                if (j >= 1) {
                    text += "-";
                    text += names.getName(j);
                }
                text += formatOpInt(comparison(r), boundValue(r));
            }
        }
    }
    text += ")";
    return text;
}

} // namespace dbm
