// Federation subtraction (splitting zones along the subtrahend's minimal
// graph), exact inclusion and the approximate and exact relations.
//
// The split's choices fix how many zones a difference has and their order,
// which callers observe, so the heuristic below is followed to the letter.

#include <cassert>

#include "base/SmallBuffer.h"
#include "dbm/dbm.h"
#include "dbm/fed.h"
#include "dbm/mingraph.h"

namespace dbm {

namespace {

// The subtraction is done in unsigned arithmetic, so its wrap is defined. Applying it twice gives
// b back, for example 7 to -6 and back to 7.
inline raw_t negate(raw_t b) {
    return raw_t(1u - uint32_t(b));
}

// Scratch for one subtrahend's splitting constraints: its minimal graph less
// the trivial lower bounds, computed on first need.
struct SplitConstraints {
    // A bit matrix over S's cells, with one set bit per splitting constraint kept.
    base::SmallBuffer<uint32_t, 32> bits;
    // count is the number of set bits left after the trivial lower bounds are dropped; splitInto
    // stops reading after that many bits.
    uint32_t count = 0;
    bool known = false;

    // Called at most once per subtrahend, guarded by known, and only when some zone actually meets
    // S.
    void compute(const raw_t* s, uint32_t dim) {
        bits.resize(bitMatrixWords(dim));
        count = analyzeMinimalGraph(s, dim, bits.data());
        count = dropTrivialLowerBounds(s, dim, bits.data(), count);
        known = true;
    }
};

// A path through a third clock k, mixing one bound of the zone and one of the
// subtrahend (both read non-strict), is already at least as tight as the cut
// b on x_i - x_j. Scores are 32-bit with wrap-around.
bool impliedThroughThird(const raw_t* z, const raw_t* s, uint32_t dim, uint32_t i, uint32_t j, raw_t b) {
    // ORing in the low bit reads b non-strict. Each path adds one zone bound and one subtrahend
    // bound, both also read non-strict, and the difference is cast to int32 so a wrapped sum still
    // compares by sign. For example, b = 5, zik = 3 and skj = 1 give 5 - (3 + 1) = 1 >= 0, so the
    // cut is implied.
    const uint32_t weakB = uint32_t(b) | 1;
    for (uint32_t k = 0; k < dim; ++k) {
        // Paths through i or j are the bound itself, not a path through a third clock.
        if (k == i || k == j) continue;
        raw_t skj = cell(s, dim, k, j), zik = cell(z, dim, i, k);
        if (isFinite(skj) && isFinite(zik) && int32_t(weakB - ((uint32_t(zik) | 1) + (uint32_t(skj) | 1))) >= 0)
            return true;
        raw_t sik = cell(s, dim, i, k), zkj = cell(z, dim, k, j);
        if (isFinite(sik) && isFinite(zkj) && int32_t(weakB - ((uint32_t(zkj) | 1) + (uint32_t(sik) | 1))) >= 0)
            return true;
    }
    return false;
}

} // namespace

// ---- Splitting ----------------------------------------------------------------

void fed_t::splitZone(fednode_t* node, const raw_t* s, uint32_t dim, const uint32_t* bits, uint32_t n,
                      fednode_t*& out, uint32_t& outCount) {
    // node is consumed on every path: it is freed, or it is handed back at the front of out.
    assert(dim >= 2 && n >= 1 && !node->zone.isEmpty());
    // out and outCount are cleared first, so they stay empty if splitInto throws.
    out = nullptr;
    outCount = 0;
    fednode_t* pieces = nullptr;
    try {
        splitInto(node, s, dim, bits, n, pieces, out, outCount);
    } catch (...) { // out of memory: the zone and the pieces made so far go
        freeList(pieces);
        freeNode(node);
        throw;
    }
}

void fed_t::splitInto(fednode_t* node, const raw_t* s, uint32_t dim, const uint32_t* bits, uint32_t n,
                      fednode_t*& pieces, fednode_t*& out, uint32_t& outCount) {
    // Candidates: the constraints of S that cut into Z, in bit order.
    base::SmallBuffer<uint32_t, 64> work(n);
    uint32_t len = 0;
    {
        const raw_t* z = node->zone.getMatrix();
        uint32_t seen = 0;
        // Set bits are read word by word, lowest first, and reading stops after n of them. Bit k
        // stands for cell (k / dim, k % dim); with dim = 3, bit 5 is cell (1, 2).
        for (size_t w = 0; seen < n; ++w) {
            for (uint32_t word = bits[w]; word != 0 && seen < n; word &= word - 1, ++seen) {
                uint32_t k = uint32_t(w * 32 + uint32_t(__builtin_ctz(word)));
                uint32_t i = k / dim, j = k % dim;
                // Only constraints of S strictly tighter than Z's bound can cut Z. The indices i
                // and j are packed into 16 bits each.
                if (cell(s, dim, i, j) < cell(z, dim, i, j)) work[len++] = i | (j << 16);
            }
        }
    }
    if (len == 0) { // Z lies inside S
        freeNode(node);
        return;
    }

    uint32_t pieceCount = 0;
    for (;;) {
        // Z tightens each round, so its matrix is read again and every remaining candidate is
        // tested again.
        const raw_t* z = node->zone.getMatrix();
        int32_t best = 0x7fffffff;
        uint32_t chosen = 0;
        bool found = false;
        for (uint32_t p = 0; p < len;) {
            uint32_t i = work[p] & 0xffff, j = work[p] >> 16;
            raw_t b = cell(s, dim, i, j);
            // The remaining part of Z cannot meet S's bound here, so it is kept whole in front of
            // the pieces made so far and the split ends.
            if (negate(b) >= cell(z, dim, j, i)) { // Z and S share no point
                node->next = pieces;
                out = node;
                outCount = pieceCount + 1;
                return;
            }
            raw_t c = cell(z, dim, i, j);
            if (b >= c) { // Z satisfies this constraint now
                // The entry is removed by moving the last entry into its place, which is then
                // tested at the same position. This changes the candidate order and so which of
                // two equal scores wins later.
                work[p] = work[--len];
                if (len == 0) {
                    freeNode(node);
                    out = pieces;
                    outCount = pieceCount;
                    return;
                }
                continue;
            }
            // best falls below this threshold only once an unbounded candidate is taken. After
            // that no more scoring is done, but the remaining entries are still checked for the
            // two early exits above.
            if (best >= -0x7ffffffd) {
                if (isInfinite(c)) { // an unbounded direction: taken at once
                    chosen = p;
                    found = true;
                    best = -0x7ffffffe;
                } else {
                    // A cut already implied through a third clock scores rawInfinity and is chosen
                    // last. Otherwise the score measures how far b lies below c, and a deeper cut
                    // is more negative. For example, b = 3 and c = 9 score -6, which beats b = 7
                    // and c = 9 at -2; on equal scores the earlier entry stays chosen.
                    int32_t score = impliedThroughThird(z, s, dim, i, j, b)
                                        ? rawInfinity
                                        : int32_t((uint32_t(b) | 1) - uint32_t(c));
                    if (score < best) {
                        best = score;
                        chosen = p;
                        found = true;
                    }
                }
            }
            ++p;
        }
        if (!found) { // cannot happen: every entry left cuts Z
            freeNode(node);
            out = pieces;
            outCount = pieceCount;
            return;
        }

        uint32_t i = work[chosen] & 0xffff, j = work[chosen] >> 16;
        work[chosen] = work[--len];
        raw_t b = cell(s, dim, i, j);
        // The side of this last cut that lies within S falls wholly inside S, so only the other
        // side is kept, in node itself.
        if (len == 0) { // the last piece is Z itself, on the negative side
            raw_t* m = makeWritable(node->zone);
            cell(m, dim, j, i) = negate(b);
            closePairIfNeeded(m, dim, j, i);
            node->next = pieces;
            out = node;
            outCount = pieceCount + 1;
            return;
        }
        // The piece is a copy of Z with the negated bound on (j, i), so it lies outside S. Z keeps
        // the side within the cut and goes on to the next round. Pieces are pushed at the front,
        // so the newest piece comes first.
        zoneblock_t* block = newBlock(dim);
        raw_t* piece = block->matrix();
        for (size_t c = 0, cells = size_t(dim) * dim; c < cells; ++c) piece[c] = z[c];
        cell(piece, dim, j, i) = negate(b);
        closePairIfNeeded(piece, dim, j, i);
        pieces = newNode(zone_t::adopt(block), pieces);
        ++pieceCount;
        raw_t* m = makeWritable(node->zone);
        cell(m, dim, i, j) = b;
        closePairIfNeeded(m, dim, i, j);
    }
}

// ---- Subtraction ----------------------------------------------------------------

void fed_t::subtractMatrix(const raw_t* s, uint32_t dim) {
    // Nodes are unlinked and freed in place, so the record must not be shared.
    assert(rec_->refcount == 1);
    // A dimension of one or less empties the federation, whatever s holds.
    if (dim <= 1) {
        setEmpty();
        return;
    }
    fednode_t* result = nullptr;
    uint32_t resultCount = 0;
    SplitConstraints split;
    fednode_t* n = rec_->head;
    // The list is detached and rebuilt. Zones that miss S are pushed at the front of result, so
    // their order is reversed.
    rec_->head = nullptr;
    rec_->count = 0;
    while (n != nullptr) {
        fednode_t* next = n->next;
        if (!dbm::intersects(n->zone.getMatrix(), s, dim)) {
            n->next = result;
            result = n;
            ++resultCount;
        } else {
            if (!split.known) split.compute(s, dim);
            if (split.count == 0) { // S is every non-negative valuation
                // n still links to every unprocessed zone, so freeList(n) releases those zones
                // too, and rec_ is left empty.
                freeList(n);
                freeList(result);
                return;
            }
            fednode_t* pieces;
            uint32_t pieceCount;
            try {
                splitZone(n, s, dim, split.bits.data(), split.count, pieces, pieceCount);
            } catch (...) { // out of memory: keep what is left, losing the zone being split
                concatenate(result, resultCount, next, 0);
                // concatenate is given 0 as next's count, so the count is made up by walking that
                // list.
                for (fednode_t* m = next; m != nullptr; m = m->next) ++resultCount;
                rec_->head = result;
                rec_->count = resultCount;
                throw;
            }
            // removeMutuallyIncluded is given the result so far and the new pieces before the two
            // are joined.
            removeMutuallyIncluded(result, resultCount, pieces, pieceCount);
            concatenate(result, resultCount, pieces, pieceCount);
        }
        n = next;
    }
    rec_->head = result;
    rec_->count = resultCount;
}

void fed_t::subtract(const raw_t* dbm) {
    if (rec_->count == 0) return;
    // A dimension of one is handled the same way as in subtractMatrix.
    if (getDimension() == 1) {
        setEmpty();
        return;
    }
    // The matrix may be one of our own zones, which the split releases while
    // later zones still read it: hold a share of that zone meanwhile.
    const zone_t keep = holderOf(dbm);
    makePrivate();
    subtractMatrix(dbm, getDimension());
}

// An empty zone removes nothing.
void fed_t::subtract(const zone_t& zone) {
    if (rec_->count == 0 || zone.isEmpty()) return;
    assert(zone.getDimension() == getDimension());
    if (getDimension() == 1) {
        setEmpty();
        return;
    }
    zone_t keep(zone); // the zone may be held by one of our own nodes
    makePrivate();
    subtractMatrix(keep.getMatrix(), getDimension());
}

void fed_t::subtract(const fed_t& other) {
    assert(getDimension() == other.getDimension());
    if (rec_ == other.rec_) {
        setEmpty();
        return;
    }
    if (rec_->count == 0 || other.rec_->count == 0) return;
    makePrivate();
    uint32_t dim = getDimension();
    // other's zones are subtracted one by one, and the loop stops as soon as nothing is left.
    for (const fednode_t* g = other.rec_->head; g != nullptr && rec_->count != 0; g = g->next)
        subtractMatrix(g->zone.getMatrix(), dim);
}

// Builds a minus b as a fresh federation without changing either matrix. Its cases follow
// subtractMatrix for a single zone.
fed_t fed_t::subtractMatrices(const raw_t* a, const raw_t* b, uint32_t dim) {
    fed_t result(dim);
    if (dim <= 1) return result;
    zone_t za(dim);
    za.assign(a, dim);
    if (!dbm::intersects(a, b, dim)) {
        result.assignZone(za);
        return result;
    }
    SplitConstraints split;
    split.compute(b, dim);
    if (split.count == 0) return result;
    fednode_t* node = newNode(za, nullptr);
    // splitZone writes straight into result's record, which is still empty at this point.
    splitZone(node, b, dim, split.bits.data(), split.count, result.rec_->head, result.rec_->count);
    return result;
}

// Same as subtractMatrices, for a zone that is already held as a zone_t.
fed_t fed_t::subtractFromZone(const zone_t& zone, const raw_t* b, uint32_t dim) {
    fed_t result(dim);
    if (zone.isEmpty() || dim <= 1) return result;
    assert(zone.getDimension() == dim);
    if (!dbm::intersects(zone.getMatrix(), b, dim)) {
        result.assignZone(zone);
        return result;
    }
    SplitConstraints split;
    split.compute(b, dim);
    if (split.count == 0) return result;
    fednode_t* node = newNode(zone, nullptr);
    splitZone(node, b, dim, split.bits.data(), split.count, result.rec_->head, result.rec_->count);
    return result;
}

// ---- Inclusion ------------------------------------------------------------------

bool isSubsetOf(const zone_t& zone, const fed_t& fed) {
    // An empty zone lies in anything, and a non-empty zone never lies in an empty federation.
    if (zone.isEmpty()) return true;
    if (fed.isEmpty()) return false;
    assert(zone.getDimension() == fed.getDimension());
    uint32_t dim = fed.getDimension();
    // Lying inside the first zone settles the question at once; only otherwise does it fall back
    // to exact subtraction.
    if (dbm::isIncluded(zone.getMatrix(), fed.head()->zone.getMatrix(), dim)) return true;
    if (fed.size() == 1) return false;
    fed_t rest(dim);
    rest.assignZone(zone);
    rest.subtract(fed);
    return rest.isEmpty();
}

bool intersects(const zone_t& zone, const fed_t& fed) {
    if (zone.isEmpty() || fed.isEmpty()) return false;
    return fed.intersects(zone);
}

void convexHull(zone_t& zone, const fed_t& fed) {
    // Each zone widens zone in turn; an empty federation leaves it unchanged.
    for (const zone_t& z : fed) zone.convexHull(z);
}

bool fed_t::isSubsetOf(const fed_t& other) const {
    assert(getDimension() == other.getDimension());
    if (rec_->count == 0 || rec_ == other.rec_) return true;
    if (other.rec_->count == 0) return false;
    if (rec_->count == 1) return dbm::isSubsetOf(rec_->head->zone, other);
    uint32_t dim = getDimension();
    // When every zone of this lies in other's first zone, inclusion holds without any subtraction.
    if (relationToMatrix(other.rec_->head->zone.getMatrix(), dim) & Subset) return true;
    if (other.rec_->count == 1) return false;
    fed_t rest(*this);
    rest.subtract(other);
    return rest.isEmpty();
}

bool fed_t::coversMatrix(const raw_t* dbm, uint32_t dim) const {
    if (rec_->count == 0) return false;
    assert(dim == getDimension());
    // With dim < 2, any matrix counts as covered by a non-empty federation.
    if (dim < 2 || dbm::isIncluded(dbm, rec_->head->zone.getMatrix(), dim)) return true;
    if (rec_->count == 1) return false;
    fed_t rest(dim);
    rest.assignMatrix(dbm);
    rest.subtract(*this);
    return rest.isEmpty();
}

// zone is convex, so the union lies in it exactly when each zone does, which makes this test
// exact.
bool fed_t::allZonesIn(const zone_t& zone) const {
    if (rec_->count == 0) return true;
    if (zone.isEmpty()) return false;
    return allZonesIn(zone.getMatrix(), zone.getDimension());
}

bool fed_t::allZonesIn(const raw_t* dbm, uint32_t dim) const {
    assert(rec_->count == 0 || dim == getDimension());
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next)
        if (!dbm::isIncluded(n->zone.getMatrix(), dbm, dim)) return false;
    return true;
}

bool fed_t::someZoneContains(const zone_t& zone) const {
    if (zone.isEmpty()) return true;
    if (rec_->count == 0) return false;
    return someZoneContains(zone.getMatrix(), zone.getDimension());
}

// Returns true only when a single zone holds all of dbm; a matrix covered only by several zones
// together gives false.
bool fed_t::someZoneContains(const raw_t* dbm, uint32_t dim) const {
    assert(rec_->count == 0 || dim == getDimension());
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next)
        if (dbm::isIncluded(dbm, n->zone.getMatrix(), dim)) return true;
    return false;
}

// ---- Relations ----------------------------------------------------------------------

relation_t fed_t::relationToMatrix(const raw_t* dbm, uint32_t dim) const {
    // One zone gives compareZones' answer. Otherwise Subset means every zone lies in dbm and
    // Superset that some single zone holds dbm, so a dbm covered only by several zones together is
    // not reported as Superset. An empty list yields Subset.
    if (rec_->count == 1) return compareZones(rec_->head->zone.getMatrix(), dbm, dim);
    bool subset = true, superset = false;
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next) {
        const raw_t* m = n->zone.getMatrix();
        if (subset && !dbm::isIncluded(m, dbm, dim)) subset = false;
        if (!superset && dbm::isIncluded(dbm, m, dim)) superset = true;
    }
    return relation_t((subset ? Subset : 0) | (superset ? Superset : 0));
}

relation_t fed_t::relation(const fed_t& other) const {
    if (rec_ == other.rec_) return Equal;
    if (getDimension() != other.getDimension()) return Different;
    if (rec_->count == 0) return other.rec_->count == 0 ? Equal : Subset;
    if (other.rec_->count == 0) return Superset;
    uint32_t dim = getDimension();
    if (other.rec_->count == 1) return relationToMatrix(other.rec_->head->zone.getMatrix(), dim);

    // One flag word per list position, shared by both lists: bit 1 says that
    // zone p of this lies in some zone of the other, bit 0 that zone q of the
    // other lies in some zone of this.
    uint32_t mine = rec_->count, theirs = other.rec_->count;
    // The buffer is sized for the longer list, so both p and q can index it; each index uses only
    // its own bit.
    base::SmallBuffer<uint32_t, 32> flags(mine > theirs ? mine : theirs);
    flags.clear();
    uint32_t p = 0;
    for (const fednode_t* a = rec_->head; a != nullptr; a = a->next, ++p) {
        uint32_t q = 0;
        for (const fednode_t* b = other.rec_->head; b != nullptr; b = b->next, ++q) {
            // Once both bits are known, the pair is not compared.
            if ((flags[p] & 2) && (flags[q] & 1)) continue;
            uint32_t r = compareZones(a->zone.getMatrix(), b->zone.getMatrix(), dim);
            // The value-2 bit of compareZones' result is taken for zone p inside zone q, and the
            // value-1 bit for q inside p, matching the flag bits.
            flags[p] |= r & 2;
            flags[q] |= r & 1;
        }
    }
    // Subset remains only if every zone of this found a container, and Superset only if every zone
    // of other did. For example, this {A, B} with A inside other's C but B inside no single zone
    // gives no Subset, even if A ∪ B lies within C ∪ D.
    uint32_t result = Subset | Superset;
    for (p = 0; p < mine; ++p)
        if (!(flags[p] & 2)) result &= ~uint32_t(Subset);
    for (uint32_t q = 0; q < theirs; ++q)
        if (!(flags[q] & 1)) result &= ~uint32_t(Superset);
    return relation_t(result);
}

relation_t fed_t::relation(const zone_t& zone) const {
    if (zone.getDimension() != getDimension()) return Different;
    if (rec_->count == 0) return zone.isEmpty() ? Equal : Subset;
    if (zone.isEmpty()) return Superset;
    return relationToMatrix(zone.getMatrix(), getDimension());
}

relation_t fed_t::relation(const raw_t* dbm, uint32_t dim) const {
    if (dim != getDimension()) return Different;
    // An empty federation reports Subset without examining dbm.
    if (rec_->count == 0) return Subset;
    return relationToMatrix(dbm, dim);
}

relation_t fed_t::exactRelation(const fed_t& other) const {
    if (rec_ == other.rec_) return Equal;
    if (getDimension() != other.getDimension()) return Different;
    // Exact in both directions, at the cost of up to two federation subtractions.
    return relation_t((isSubsetOf(other) ? Subset : 0) | (other.isSubsetOf(*this) ? Superset : 0));
}

relation_t fed_t::exactRelation(const zone_t& zone) const {
    if (zone.getDimension() != getDimension()) return Different;
    // allZonesIn is exact because zone is convex, and isSubsetOf decides exactly whether the union
    // covers zone.
    return relation_t((allZonesIn(zone) ? Subset : 0) | (dbm::isSubsetOf(zone, *this) ? Superset : 0));
}

relation_t fed_t::exactRelation(const raw_t* dbm, uint32_t dim) const {
    if (dim != getDimension()) return Different;
    // Same as for a zone, with coversMatrix giving the exact covering test for the matrix.
    return relation_t((allZonesIn(dbm, dim) ? Subset : 0) | (coversMatrix(dbm, dim) ? Superset : 0));
}

} // namespace dbm
