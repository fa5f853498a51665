// Federation records and lists: sharing, assignment, unions, intersection
// with one zone, constraints, the zone-by-zone operations, queries, the hash,
// the text form and the list utilities.

#include "dbm/fed.h"

#include <cassert>
#include <cfloat>
#include <new>
#include <stdexcept>

#include "base/SmallBuffer.h"
#include "base/hash.h"
#include "base/words.h"
#include "dbm/dbm.h"
#include "dbm/pool.h"

namespace dbm {

namespace {

// Message of the std::out_of_range that getValuation throws when the federation holds no zone.
const char* const noValuationForEmptyFederation = "No clock valuation for empty federations";

inline size_t cellCount(uint32_t dim) {
    // Widened to size_t before multiplying so a large dimension cannot overflow 32-bit arithmetic;
    // dim 3 gives 9 cells.
    return size_t(dim) * dim;
}

// Counts the clocks of a clock set, the reference clock included; for example, the single word
// 0b1011 gives 3.
uint32_t countBits(const uint32_t* bits, size_t words) {
    uint32_t n = 0;
    for (size_t w = 0; w < words; ++w) n += uint32_t(__builtin_popcount(bits[w]));
    return n;
}

} // namespace

// ---- Records and nodes ----------------------------------------------------------

fednode_t* fed_t::newNode(const zone_t& zone, fednode_t* next) {
    // Builds the node in place in a raw pool entry, with the given next link and the zone; the
    // caller links it in and counts it.
    void* entry = nodePool().take();
    return new (entry) fednode_t{next, zone};
}

// The node must already be unlinked from any list, because its memory goes straight back to the
// node pool.
void fed_t::freeNode(fednode_t* node) noexcept {
    node->zone = zone_t(); // releases the block; the pool entry keeps the tag 3
    nodePool().give(node);
}

void fed_t::freeList(fednode_t* node) noexcept {
    while (node != nullptr) {
        // The next link is read before freeNode, since afterwards the entry belongs to the pool
        // again.
        fednode_t* next = node->next;
        freeNode(node);
        node = next;
    }
}

fedrecord_t* fed_t::newRecord(uint32_t dim, uint32_t count, fednode_t* head) {
    void* entry = recordPool().take();
    // A new record has one owner (refcount 1), and its dimension is stored as int32_t.
    return new (entry) fedrecord_t{count, head, 1, int32_t(dim)};
}

void fed_t::freeRecord(fedrecord_t* rec) noexcept {
    // Every node of the list is released together with the record.
    freeList(rec->head);
    recordPool().give(rec);
}

fed_t::fed_t(uint32_t dim) : rec_(newRecord(dim, 0, nullptr)) {
    // A new federation is empty, owning a fresh record with no nodes.
    assert(dim >= 1);
}

void fed_t::makePrivate() {
    // Copy-on-write: a record owned only by this federation is already private.
    if (rec_->refcount == 1) return;
    fednode_t* head = nullptr;
    try {
        // Copying prepends, so the private list is reversed: A, B, C becomes C, B, A. Order
        // carries no meaning for a federation.
        for (fednode_t* n = rec_->head; n != nullptr; n = n->next) head = newNode(n->zone, head);
        fedrecord_t* copy = newRecord(uint32_t(rec_->dim), rec_->count, head);
        // The shared record loses this owner only after every copy succeeded, so a failure leaves
        // this federation on the old record, unchanged.
        --rec_->refcount;
        rec_ = copy;
    } catch (...) {
        // The partial copy is freed so nothing leaks, and the exception goes on to the caller.
        freeList(head);
        throw;
    }
}

// ---- Assignment ---------------------------------------------------------------

void fed_t::setEmpty() {
    // An already empty federation keeps its record, even a shared one.
    if (rec_->count == 0) return;
    setEmptyWithDimension(getDimension());
}

void fed_t::setEmptyWithDimension(uint32_t dim) {
    assert(dim >= 1);
    // A sole owner reuses its record in place. A shared record is left intact for its other
    // owners, and this federation moves to a fresh empty one.
    if (rec_->refcount == 1) {
        freeList(rec_->head);
        rec_->head = nullptr;
        rec_->count = 0;
        rec_->dim = int32_t(dim);
        return;
    }
    fedrecord_t* fresh = newRecord(dim, 0, nullptr);
    --rec_->refcount;
    rec_ = fresh;
}

// Makes the node the whole list, with the node's dimension, giving up a
// shared record rather than copying it.
static void takeSingle(fedrecord_t*& rec, fednode_t* node, fedrecord_t* (*make)(uint32_t, uint32_t, fednode_t*)) {
    // The record takes the node's dimension, so assigning a zone can change the federation's
    // dimension.
    uint32_t dim = node->zone.getDimension();
    if (rec->refcount == 1) {
        fednode_t* old = rec->head;
        rec->head = node;
        rec->count = 1;
        rec->dim = int32_t(dim);
        while (old != nullptr) {
            fednode_t* next = old->next;
            fed_t::freeNode(old);
            old = next;
        }
        return;
    }
    fedrecord_t* fresh;
    // Only the shared case allocates. If that fails, the new node is freed and the record stays as
    // it was.
    try {
        fresh = make(dim, 1, node);
    } catch (...) {
        fed_t::freeNode(node);
        throw;
    }
    // The old record loses this owner only once the replacement exists.
    --rec->refcount;
    rec = fresh;
}

void fed_t::assignZone(const zone_t& zone) {
    // An empty zone gives an empty federation that adopts the zone's dimension.
    if (zone.isEmpty()) {
        setEmptyWithDimension(zone.getDimension());
        return;
    }
    // The node is built before takeSingle frees the old list, so a zone held by one of our own
    // nodes is copied while it is still alive.
    takeSingle(rec_, newNode(zone, nullptr), &fed_t::newRecord);
}

void fed_t::assignMatrix(const raw_t* dbm) {
    // The matrix is read at the current dimension, so it must be dim x dim. It is copied into a
    // new block before any node is touched, because it may lie inside one of our own zones.
    uint32_t dim = getDimension();
    zoneblock_t* b = newBlock(dim);
    base::copyWords(reinterpret_cast<uint32_t*>(b->matrix()), reinterpret_cast<const uint32_t*>(dbm), cellCount(dim));
    zone_t z = zone_t::adopt(b);
    // Fast path: a private single-zone federation just replaces that node's zone, with no node
    // allocated.
    if (rec_->refcount == 1 && rec_->count == 1) {
        rec_->head->zone = std::move(z);
        return;
    }
    takeSingle(rec_, newNode(z, nullptr), &fed_t::newRecord);
}

void fed_t::setZero() {
    uint32_t dim = getDimension();
    // Skips the rebuild when the only zone already has every cell equal to rawLeZero, as reported
    // by wordsDifferFrom.
    if (rec_->count == 1 &&
        base::wordsDifferFrom(reinterpret_cast<const uint32_t*>(rec_->head->zone.getMatrix()), cellCount(dim),
                              uint32_t(rawLeZero)) == 0)
        return;
    zone_t z(dim);
    z.setZero();
    assignZone(z);
}

void fed_t::setInit() {
    uint32_t dim = getDimension();
    // The same shortcut, using isInit: an unchanged single initial zone keeps its record.
    if (rec_->count == 1 && dbm::isInit(rec_->head->zone.getMatrix(), dim)) return;
    zone_t z(dim);
    z.setInit();
    assignZone(z);
}

// ---- Unions -------------------------------------------------------------------

bool fed_t::admitZone(const raw_t* dbm) {
    // Needs a private record, because nodes are unlinked and freed in place. The caller prepends
    // the zone only when true is returned.
    assert(rec_->refcount == 1);
    uint32_t dim = getDimension();
    bool add = true;
    for (fednode_t** link = &rec_->head; *link != nullptr;) {
        fednode_t* y = *link;
        // The walk goes on after a Superset is found. Any later node inside the new zone also lies
        // inside that superset, so removing it loses no points.
        switch (compareZones(y->zone.getMatrix(), dbm, dim)) {
        case Different:
            link = &y->next;
            break;
        case Superset:
            add = false;
            link = &y->next;
            break;
        default: // y lies in the new zone (an equal one is replaced by it)
            *link = y->next;
            freeNode(y);
            --rec_->count;
        }
    }
    return add;
}

void fed_t::unionWith(const fed_t& other) {
    // A federation sharing this record is the same set, and its union with itself changes nothing.
    assert(getDimension() == other.getDimension());
    if (rec_ == other.rec_) return;
    if (rec_->count == 0) {
        *this = other;
        return;
    }
    if (other.rec_->count == 0) return;
    // Made private before the loop because admitZone asserts sole ownership.
    makePrivate();
    for (fednode_t* g = other.rec_->head; g != nullptr; g = g->next) {
        // Each admitted zone is prepended, so later zones of other are also tested against zones
        // of other already added, not only against our original ones.
        if (admitZone(g->zone.getMatrix())) {
            rec_->head = newNode(g->zone, rec_->head);
            ++rec_->count;
        }
    }
}

void fed_t::unionWith(const zone_t& zone) {
    // On an empty federation, assignZone also covers an empty zone, which then sets the dimension.
    if (rec_->count == 0) {
        assignZone(zone);
        return;
    }
    if (zone.isEmpty()) return;
    assert(zone.getDimension() == getDimension());
    zone_t keep(zone); // the zone may be held by one of our own nodes
    makePrivate();
    if (admitZone(keep.getMatrix())) {
        rec_->head = newNode(keep, rec_->head);
        ++rec_->count;
    }
}

void fed_t::unionWith(const raw_t* dbm) {
    // An empty federation takes the matrix as its single zone, at its current dimension.
    if (rec_->count == 0) {
        assignMatrix(dbm);
        return;
    }
    uint32_t dim = getDimension();
    zoneblock_t* b = newBlock(dim); // copied first: the matrix may be one of ours
    base::copyWords(reinterpret_cast<uint32_t*>(b->matrix()), reinterpret_cast<const uint32_t*>(dbm), cellCount(dim));
    zone_t z = zone_t::adopt(b);
    makePrivate();
    if (admitZone(z.getMatrix())) {
        rec_->head = newNode(z, rec_->head);
        ++rec_->count;
    }
}

void fed_t::removeMutuallyIncluded(fednode_t*& a, uint32_t& countA, fednode_t*& b, uint32_t& countB) {
    // For each zone x of a, zones of b strictly inside x are dropped; x itself is dropped at the
    // first zone of b that includes or equals it. Afterwards no zone of one list lies inside a
    // zone of the other, and of an equal pair the zone of b is kept.
    for (fednode_t** la = &a; *la != nullptr;) {
        fednode_t* x = *la;
        bool removed = false;
        for (fednode_t** lb = &b; *lb != nullptr;) {
            fednode_t* y = *lb;
            relation_t r = x->zone.relation(y->zone);
            if (r == Superset) {
                *lb = y->next;
                freeNode(y);
                --countB;
            } else if (r & Subset) { // included or equal: the zone of b survives
                *la = x->next;
                freeNode(x);
                --countA;
                removed = true;
                break;
            } else {
                lb = &y->next;
            }
        }
        if (!removed) la = &x->next;
    }
}

void fed_t::concatenate(fednode_t*& a, uint32_t& countA, fednode_t* b, uint32_t countB) {
    fednode_t* first = a;
    fednode_t* second = b;
    // The longer list is hung after the shorter one, so only the shorter is walked to its tail;
    // with countA 5 and countB 2, just b's two nodes are visited. The counts must therefore be
    // exact.
    if (countB < countA) {
        first = b;
        second = a;
    }
    if (first == nullptr) {
        a = second;
    } else {
        fednode_t* last = first;
        while (last->next != nullptr) last = last->next;
        last->next = second;
        a = first;
    }
    // b's head pointer is not cleared here; the caller must stop using it as a separate list.
    countA += countB;
}

void fed_t::mergeWith(fed_t& other) {
    assert(getDimension() == other.getDimension());
    if (this == &other || other.rec_->count == 0) return;
    // Both sides are made private because nodes move from other into this list rather than being
    // copied. other ends empty but keeps its record and dimension.
    makePrivate();
    other.makePrivate();
    fedrecord_t* o = other.rec_;
    removeMutuallyIncluded(rec_->head, rec_->count, o->head, o->count);
    concatenate(rec_->head, rec_->count, o->head, o->count);
    o->head = nullptr;
    o->count = 0;
}

void fed_t::append(fed_t& other) {
    assert(getDimension() == other.getDimension());
    if (this == &other || other.rec_->count == 0) return;
    // Unlike mergeWith, no inclusion test is made, so the result may hold zones that lie inside
    // others.
    makePrivate();
    other.makePrivate();
    fedrecord_t* o = other.rec_;
    concatenate(rec_->head, rec_->count, o->head, o->count);
    o->head = nullptr;
    o->count = 0;
}

void fed_t::convexHull() {
    // With fewer than two zones the hull is the federation itself.
    if (rec_->count < 2) return;
    makePrivate();
    fednode_t* first = rec_->head;
    fednode_t* n = first->next;
    while (n != nullptr) {
        // Each later zone is folded into the first and freed at once. first->next points at freed
        // entries until it is reset after the loop.
        first->zone.convexHull(n->zone);
        fednode_t* next = n->next;
        freeNode(n);
        n = next;
    }
    first->next = nullptr;
    rec_->count = 1;
}

void fed_t::convexUnion(const fed_t& other) {
    assert(getDimension() == other.getDimension());
    // This federation is reduced to its hull first. other's hull is then built in a separate zone,
    // so other is read in full before this record is written to again.
    convexHull();
    if (other.rec_->count == 0) return;
    zone_t hull(other.rec_->head->zone);
    for (fednode_t* n = other.rec_->head->next; n != nullptr; n = n->next) hull.convexHull(n->zone);
    if (rec_->count == 0) {
        assignZone(hull);
        return;
    }
    makePrivate();
    rec_->head->zone.convexHull(hull);
}

void fed_t::convexUnion(const zone_t& zone) {
    const zone_t keep(zone); // the zone may be held by a node that the hull releases
    convexHull();
    // The emptiness test comes after the hull, so an empty zone still leaves this federation
    // reduced to one zone.
    if (keep.isEmpty()) return;
    if (rec_->count == 0) {
        assignZone(keep);
        return;
    }
    assert(keep.getDimension() == getDimension());
    makePrivate();
    rec_->head->zone.convexHull(keep);
}

zone_t fed_t::holderOf(const raw_t* dbm) const {
    // Matches by address of the matrix, not by contents. A default zone is returned when no node
    // holds dbm.
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next)
        if (n->zone.getMatrix() == dbm) return n->zone;
    return zone_t();
}

void fed_t::convexUnion(const raw_t* dbm) {
    const zone_t keep = holderOf(dbm); // the hull may release the zone holding dbm
    convexHull();
    // The hull left nothing, so the matrix becomes the only zone; keep keeps its block alive while
    // it is copied.
    if (rec_->count == 0) {
        assignMatrix(dbm);
        return;
    }
    makePrivate();
    // The hull of the single remaining zone with the raw matrix, given at the federation's
    // dimension.
    rec_->head->zone.convexHullNonEmpty(dbm, getDimension());
}

// ---- Intersection and constraints ---------------------------------------------

void fed_t::intersectEach(const raw_t* dbm, const zone_t* share) {
    // Each zone is intersected in place. A zone whose result is empty is unlinked, and so is every
    // zone after the first whose result became dbm itself.
    makePrivate();
    uint32_t dim = getDimension();
    // Set once one node holds the matrix; any later node whose result is the matrix is a
    // duplicate.
    bool replaced = false;
    for (fednode_t** link = &rec_->head; *link != nullptr;) {
        fednode_t* n = *link;
        if (n->zone.intersectWith(dbm, dim)) {
            // The shared zone strictly includes the matrix: the intersection
            // is the matrix itself, which the list needs only once.
            if (!replaced) {
                // With a shared zone the node takes it over instead of building another copy of
                // dbm.
                if (share != nullptr)
                    n->zone = *share;
                else
                    n->zone.assign(dbm, dim);
                replaced = true;
                link = &n->next;
                continue;
            }
        } else if (!n->zone.isEmpty()) {
            // A zone narrowed to a non-empty part stays; an empty one falls through to removal.
            link = &n->next;
            continue;
        }
        *link = n->next;
        freeNode(n);
        --rec_->count;
    }
}

void fed_t::intersectWith(const zone_t& zone) {
    if (zone.isEmpty()) {
        // An empty zone empties the federation, which keeps its own dimension rather than taking
        // the zone's.
        setEmpty();
        return;
    }
    if (rec_->count == 0) return;
    assert(zone.getDimension() == getDimension());
    // The local copy outlives any node freed during the walk that held the argument's block, and
    // it is the zone shared into the list.
    zone_t keep(zone);
    intersectEach(keep.getMatrix(), &keep);
}

void fed_t::intersectWith(const raw_t* dbm) {
    // No zone is shared here, so a replaced node gets its own copy of dbm.
    if (rec_->count == 0) return;
    intersectEach(dbm, nullptr);
}

template <typename F>
bool fed_t::constrainEach(F f) {
    // An empty federation returns false without calling f.
    if (rec_->count == 0) return false;
    makePrivate();
    for (fednode_t** link = &rec_->head; *link != nullptr;) {
        fednode_t* n = *link;
        // f reports whether its zone is still non-empty. The result tells whether any zone
        // remains.
        if (f(n->zone)) {
            link = &n->next;
        } else { // the zone operation left the empty tag
            *link = n->next;
            freeNode(n);
            --rec_->count;
        }
    }
    return rec_->count != 0;
}

bool fed_t::constrain(uint32_t i, uint32_t j, raw_t raw) {
    return constrainEach([&](zone_t& z) { return z.constrain(i, j, raw); });
}

bool fed_t::constrain(const constraint_t* constraints, size_t n) {
    // A single constraint takes the pair form, which has no array to walk.
    if (n == 1) return constrain(constraints[0].i, constraints[0].j, constraints[0].raw);
    return constrainEach([&](zone_t& z) { return z.constrainMany(constraints, n); });
}

bool fed_t::constrainMapped(const int32_t* table, const constraint_t* constraints, size_t n) {
    // Clock indices are mapped through table for every zone.
    return constrainEach([&](zone_t& z) { return z.constrainManyIndexed(table, constraints, n); });
}

bool fed_t::constrainMapped(const int32_t* table, const std::vector<constraint_t>& constraints) {
    return constrainMapped(table, constraints.data(), constraints.size());
}

bool fed_t::constrainClockValue(uint32_t k, int32_t v) {
    // Zones in which x_k cannot equal v are removed.
    return constrainEach([&](zone_t& z) { return z.constrainClockValue(k, v); });
}

// ---- Zone by zone ---------------------------------------------------------------

template <typename F>
void fed_t::forEachZone(F f) {
    // Made private first, since every zone is changed in place.
    makePrivate();
    for (fednode_t* n = rec_->head; n != nullptr; n = n->next) f(n->zone);
}

void fed_t::delay() {
    forEachZone([](zone_t& z) { z.delay(); });
}
void fed_t::past() {
    forEachZone([](zone_t& z) { z.past(); });
}
void fed_t::freeClock(uint32_t k) {
    forEachZone([k](zone_t& z) { z.freeClock(k); });
}
void fed_t::dropUpperBounds(uint32_t k) {
    forEachZone([k](zone_t& z) { z.dropUpperBounds(k); });
}
void fed_t::dropLowerBounds(uint32_t k) {
    forEachZone([k](zone_t& z) { z.dropLowerBounds(k); });
}
void fed_t::dropAllUpperBounds() {
    forEachZone([](zone_t& z) { z.dropAllUpperBounds(); });
}
void fed_t::dropAllLowerBounds() {
    forEachZone([](zone_t& z) { z.dropAllLowerBounds(); });
}
void fed_t::resetClock(uint32_t k, int32_t v) {
    forEachZone([k, v](zone_t& z) { z.resetClock(k, v); });
}
void fed_t::copyClock(uint32_t a, uint32_t b) {
    // Copying a clock onto itself changes nothing.
    if (a == b) return;
    forEachZone([a, b](zone_t& z) { z.copyClock(a, b); });
}
void fed_t::shiftClock(uint32_t k, int32_t c) {
    // A shift by zero changes nothing. Otherwise the shift runs on the raw matrix obtained through
    // makeWritable at the federation's dimension.
    if (c == 0) return;
    uint32_t dim = getDimension();
    forEachZone([k, c, dim](zone_t& z) { dbm::shiftClock(makeWritable(z), dim, k, c); });
}
void fed_t::assignClockSum(uint32_t a, uint32_t b, int32_t c) {
    // Two cases reduce to simpler operations. With c = 0 it is a copy, and with a == b, x_a := x_a
    // + 3 is a shift by 3; only distinct clocks with a non-zero c need the full assignment.
    if (c == 0) {
        copyClock(a, b);
    } else if (a == b) {
        shiftClock(a, c);
    } else {
        forEachZone([a, b, c](zone_t& z) { z.assignClockSum(a, b, c); });
    }
}
void fed_t::weakenRow(uint32_t k) {
    forEachZone([k](zone_t& z) { z.weakenRow(k); });
}
void fed_t::weakenColumn(uint32_t k) {
    forEachZone([k](zone_t& z) { z.weakenColumn(k); });
}
void fed_t::weakenAll() {
    forEachZone([](zone_t& z) { z.weakenAll(); });
}
void fed_t::swapClocks(uint32_t a, uint32_t b) {
    forEachZone([a, b](zone_t& z) { z.swapClocks(a, b); });
}
void fed_t::extrapolateMaxConstants(const int32_t* max) {
    // The constant array needs one entry per clock, and dim is read once for all zones.
    uint32_t dim = getDimension();
    forEachZone([=](zone_t& z) { dbm::extrapolateMaxConstants(makeWritable(z), dim, max); });
}
void fed_t::extrapolateMaxConstantsDiagonal(const int32_t* max) {
    uint32_t dim = getDimension();
    forEachZone([=](zone_t& z) { dbm::extrapolateMaxConstantsDiagonal(makeWritable(z), dim, max); });
}
void fed_t::extrapolateLowerUpper(const int32_t* lower, const int32_t* upper) {
    uint32_t dim = getDimension();
    forEachZone([=](zone_t& z) { dbm::extrapolateLowerUpper(makeWritable(z), dim, lower, upper); });
}
void fed_t::extrapolateLowerUpperDiagonal(const int32_t* lower, const int32_t* upper) {
    uint32_t dim = getDimension();
    forEachZone([=](zone_t& z) { dbm::extrapolateLowerUpperDiagonal(makeWritable(z), dim, lower, upper); });
}

// ---- Queries --------------------------------------------------------------------

bool fed_t::intersects(const fed_t& other) const {
    assert(getDimension() == other.getDimension());
    // Sharing a record means the same set, which meets itself exactly when it is non-empty.
    if (rec_ == other.rec_) return rec_->count != 0;
    if (rec_->count == 0 || other.rec_->count == 0) return false;
    uint32_t dim = getDimension();
    // other's matrices are gathered once, inline for up to 32, so its list is not walked again for
    // every zone of ours. The search stops at the first pair of zones that share a point.
    base::SmallBuffer<const raw_t*, 32> theirs(other.rec_->count);
    size_t k = 0;
    for (const fednode_t* n = other.rec_->head; n != nullptr; n = n->next) theirs[k++] = n->zone.getMatrix();
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next) {
        const raw_t* m = n->zone.getMatrix();
        for (size_t q = 0; q < k; ++q)
            if (dbm::intersects(m, theirs[q], dim)) return true;
    }
    return false;
}

bool fed_t::intersects(const raw_t* dbm, uint32_t dim) const {
    assert(dim == getDimension());
    // True as soon as one zone shares a point with the matrix.
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next)
        if (dbm::intersects(n->zone.getMatrix(), dbm, dim)) return true;
    return false;
}

bool fed_t::intersects(const zone_t& zone) const {
    // An empty zone meets nothing.
    if (zone.isEmpty()) return false;
    return intersects(zone.getMatrix(), getDimension());
}

bool fed_t::satisfies(uint32_t i, uint32_t j, raw_t raw) const {
    uint32_t dim = getDimension();
    // Computed in unsigned arithmetic so the subtraction wraps instead of overflowing a signed
    // value.
    raw_t negation = raw_t(1u - uint32_t(raw));
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next) {
        const raw_t* m = n->zone.getMatrix();
        // True as soon as one zone has [i][j] at most raw or [j][i] greater than negation.
        if (cell(m, dim, i, j) <= raw || negation < cell(m, dim, j, i)) return true;
    }
    return false;
}

bool fed_t::isUnbounded() const {
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next)
        if (dbm::isUnbounded(n->zone.getMatrix(), getDimension())) return true;
    return false;
}

bool fed_t::containsPoint(const int32_t* point, uint32_t dim) const {
    // True when any zone holds the integer point.
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next)
        if (n->zone.containsPoint(point, dim)) return true;
    return false;
}

bool fed_t::containsRealPoint(const double* point, uint32_t dim) const {
    // True when any zone holds the real point, within the zones' tolerance.
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next)
        if (n->zone.containsRealPoint(point, dim)) return true;
    return false;
}

bool fed_t::minDelayToEnter(const double* point, uint32_t dim, double& delay) const {
    // With only the reference clock there is no time to wait: the delay is 0 when any zone exists,
    // else DBL_MAX.
    if (dim == 1) {
        delay = rec_->count != 0 ? 0.0 : DBL_MAX;
        return rec_->count != 0;
    }
    delay = DBL_MAX;
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next) {
        double d;
        n->zone.delayToEnter(point, dim, d);
        if (d < delay) delay = d;
        if (d < 0.001) break; // close enough: later zones are not looked at
    }
    // False only when no zone gave a delay below DBL_MAX, for instance on an empty federation.
    return delay < DBL_MAX;
}

std::vector<double>& fed_t::getValuation(std::vector<double>& valuation, bool* freeFlags) const {
    // The valuation comes from the head zone only; an empty federation throws instead.
    if (rec_->count == 0) throw std::out_of_range(noValuationForEmptyFederation);
    return rec_->head->zone.getValuation(valuation, freeFlags);
}

bool fed_t::hasEqualZone(const zone_t& zone) const {
    // An empty zone counts as held by any federation of its dimension, empty or not.
    if (zone.isEmpty()) return zone.getDimension() == getDimension();
    if (zone.getDimension() != getDimension()) return false;
    // Compares contents zone by zone.
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next)
        if (n->zone == zone) return true;
    return false;
}

bool fed_t::hasEqualZone(const raw_t* dbm, uint32_t dim) const {
    assert(dim == getDimension());
    (void)dim;
    // Compares contents with the raw matrix, whose dimension must match.
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next)
        if (n->zone.equals(dbm)) return true;
    return false;
}

bool fed_t::holdsZone(const zone_t& zone) const {
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next)
        if (n->zone.getWord() == zone.getWord()) return true;
    return false;
}

bool fed_t::hasZeroPoint() const {
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next)
        if (n->zone.containsZero()) return true;
    return false;
}

int32_t fed_t::maxLowerDistance(uint32_t k) const {
    // An empty federation gives minusInfinity, while non-empty zones with no usable value give
    // boundInfinity. For zone values 5, boundInfinity and 3, only 5 and 3 count and 5 is returned.
    if (rec_->count == 0) return minusInfinity;
    int32_t best = minusInfinity;
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next) {
        int32_t v = n->zone.maxLowerDistance(k);
        if (v <= boundInfinity - 1 && v > best) best = v;
    }
    return best == minusInfinity ? boundInfinity : best;
}

bool fed_t::hasEmptyZone() const {
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next)
        if (n->zone.isEmpty()) return true;
    return false;
}

uint32_t fed_t::hash(uint32_t seed) const {
    uint32_t dim = getDimension();
    uint32_t cells = uint32_t(cellCount(dim));
    // Each zone is hashed with its cell count as seed.
    base::SmallBuffer<uint32_t, 32> h(rec_->count);
    size_t k = 0;
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next)
        h[k++] = base::hashWords(reinterpret_cast<const uint32_t*>(n->zone.getMatrix()), cells, cells);
    // Sorting the per-zone hashes makes the result independent of list order, so A, B and B, A
    // hash alike.
    base::sortWords(h.data(), k);
    return base::hashWords(h.data(), k, seed);
}

std::string fed_t::toString(const ClockNames& names) const {
    // An empty federation prints as "false"; otherwise the zones are joined by " || ".
    if (rec_->count == 0) return "false";
    std::string out;
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next) {
        if (n != rec_->head) out += " || ";
        out += n->zone.toString(names);
    }
    return out;
}

// ---- List utilities ---------------------------------------------------------------

void fed_t::prependNode(fednode_t* node) {
    // The node must be detached and of this dimension. Ownership passes to the list, and the
    // dimension is not checked.
    makePrivate();
    node->next = rec_->head;
    rec_->head = node;
    ++rec_->count;
}

uint32_t fed_t::takeNodes(fednode_t** out) {
    makePrivate();
    uint32_t k = 0;
    // out needs room for count entries. The nodes keep their next links and now belong to the
    // caller, while the record keeps its dimension.
    for (fednode_t* n = rec_->head; n != nullptr; n = n->next) out[k++] = n;
    rec_->head = nullptr;
    rec_->count = 0;
    return k;
}

void fed_t::setNodes(fednode_t* const* nodes, uint32_t n) {
    assert(n >= 1);
    // Current zones are freed first, so the array must hold detached nodes, such as those from
    // takeNodes. The list is then relinked in array order.
    setEmpty();
    makePrivate();
    for (uint32_t k = 0; k + 1 < n; ++k) nodes[k]->next = nodes[k + 1];
    nodes[n - 1]->next = nullptr;
    rec_->head = nodes[0];
    rec_->count = n;
}

void fed_t::getMatrices(const raw_t** out) const {
    // out needs room for count pointers, written in list order.
    for (const fednode_t* n = rec_->head; n != nullptr; n = n->next) *out++ = n->zone.getMatrix();
}

bool fed_t::removeZone(const zone_t& zone) {
    makePrivate();
    // Matches by getWord, and only the first matching node is removed.
    for (fednode_t** link = &rec_->head; *link != nullptr; link = &(*link)->next) {
        fednode_t* n = *link;
        if (n->zone.getWord() == zone.getWord()) {
            *link = n->next;
            freeNode(n);
            --rec_->count;
            return true;
        }
    }
    return false;
}

void fed_t::removeEmptyZones() {
    makePrivate();
    // Drops every zone left empty, keeping the others in order.
    for (fednode_t** link = &rec_->head; *link != nullptr;) {
        fednode_t* n = *link;
        if (n->zone.isEmpty()) {
            *link = n->next;
            freeNode(n);
            --rec_->count;
        } else {
            link = &n->next;
        }
    }
}

void fed_t::removeIncludedIn(const fed_t& other) {
    assert(getDimension() == other.getDimension());
    // Every zone of a federation lies in itself, so removing them all empties it.
    if (rec_ == other.rec_) {
        setEmpty();
        return;
    }
    if (other.rec_->count == 0) return;
    makePrivate();
    uint32_t dim = getDimension();
    for (fednode_t** link = &rec_->head; *link != nullptr;) {
        fednode_t* n = *link;
        // A zone is dropped when other.relationToMatrix reports Superset for it, equality
        // included.
        if (other.relationToMatrix(n->zone.getMatrix(), dim) & Superset) {
            *link = n->next;
            freeNode(n);
            --rec_->count;
        } else {
            link = &n->next;
        }
    }
}

void fed_t::intern() {
    // Each zone is passed to internZone in turn.
    for (fednode_t* n = rec_->head; n != nullptr; n = n->next) internZone(n->zone);
}

void fed_t::resizeByBits(const uint32_t* currentBits, const uint32_t* newBits, size_t words, uint32_t* indexTable) {
    // Equal clock sets return at once, leaving indexTable untouched.
    if (base::equalWords(currentBits, newBits, words)) return;
    // The new dimension is the number of set bits, the reference clock included.
    uint32_t d = countBits(newBits, words);
    // An empty federation only fills indexTable and takes the new dimension, at least 1.
    if (rec_->count == 0) {
        base::indexSetBits(newBits, words, indexTable);
        setEmptyWithDimension(d < 1 ? 1 : d);
        return;
    }
    // Only the reference clock is left, so the result is the reference zone.
    if (d < 2) {
        assignZone(zone_t::referenceZone());
        indexTable[0] = 0;
        return;
    }
    base::SmallBuffer<int32_t, 32> oldIndex(d);
    // For old bits 0b0111 and new bits 0b1011, d is 3 and oldIndex becomes {0, 1, -1}: clock 2 is
    // dropped and clock 3 enters free.
    buildResizeTable(currentBits, newBits, words, indexTable, oldIndex.data());
    resizeByTable(oldIndex.data(), d);
}

void fed_t::resizeByTable(const int32_t* oldIndex, uint32_t newDim) {
    if (rec_->count == 0) {
        setEmptyWithDimension(newDim < 1 ? 1 : newDim);
        return;
    }
    // A dimension below 2 keeps only the reference clock.
    if (newDim < 2) {
        assignZone(zone_t::referenceZone());
        return;
    }
    makePrivate();
    uint32_t oldDim = getDimension();
    for (fednode_t* n = rec_->head; n != nullptr; n = n->next) {
        zoneblock_t* b = newBlock(newDim);
        // Each zone is copied into a new block of the new dimension, through oldIndex.
        copyResized(b->matrix(), n->zone.getMatrix(), newDim, oldDim, oldIndex);
        n->zone = zone_t::adopt(b);
    }
    // The record's dimension changes only after every zone has been rebuilt.
    rec_->dim = int32_t(newDim);
}

} // namespace dbm
