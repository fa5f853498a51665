// Federation reductions (fewer zones, the same valuations), the intersection
// of two federations, the extrapolation that keeps diagonal constraints and
// the timed predecessors.

#include <cassert>
#include <utility>

#include "base/SmallBuffer.h"
#include "dbm/dbm.h"
#include "dbm/fed.h"

namespace dbm {

namespace {

// How two zones of one list stand to each other in the pairwise reduction.
enum class Pair { Apart, FirstInSecond, SecondInFirst, Mergeable, Other };

// The bounds a on x_i - x_j and b on x_j - x_i (both finite) leave not even
// a boundary point: a + b - (a & b & 1) <= 0.
inline bool neitherMeetNorTouch(raw_t a, raw_t b) {
    // The sum is taken in 64 bits so that two large finite bounds cannot overflow. The low-bit
    // term is subtracted only when both bounds have it set. For example, a = 3 and b = -3 give 0 -
    // 1 = -1, so the zones are apart. a = 2 and b = -2 give 0, also apart. a = 3 and b = -2 give 1
    // - 0 = 1, so they are not apart.
    return int64_t(a) + b - (a & b & 1) <= 0;
}

// Reads the lower triangle and its mirror only, and stops at the first cell
// that shows the two zones apart.
Pair comparePair(const raw_t* a, const raw_t* b, uint32_t dim) {
    // Both flags start true and are cleared by any cell pair where one zone's bound exceeds the
    // other's. Equal zones keep both flags set, and because aInB is tested first they report
    // FirstInSecond.
    bool aInB = true, bInA = true;
    uint32_t equalRows = 0;
    for (uint32_t i = 1; i < dim; ++i) {
        bool equalPair = false;
        for (uint32_t j = 0; j < i; ++j) {
            raw_t aij = cell(a, dim, i, j), aji = cell(a, dim, j, i);
            raw_t bij = cell(b, dim, i, j), bji = cell(b, dim, j, i);
            // Either crossing of one zone's bound with the other zone's opposite bound proves the
            // zones disjoint, so the result is returned before inclusion is decided. Infinite
            // bounds are skipped because they never separate.
            if ((isFinite(aij) && isFinite(bji) && neitherMeetNorTouch(aij, bji)) ||
                (isFinite(bij) && isFinite(aji) && neitherMeetNorTouch(bij, aji)))
                return Pair::Apart;
            aInB = aInB && aij <= bij && aji <= bji;
            bInA = bInA && bij <= aij && bji <= aji;
            equalPair = equalPair || (aij == bij && aji == bji);
        }
        // equalRows counts the rows i in which at least one column j < i has both a_ij = b_ij and
        // a_ji = b_ji.
        if (equalPair) ++equalRows;
    }
    if (aInB) return Pair::FirstInSecond;
    if (bInA) return Pair::SecondInFirst;
    // At most one row lacks a cell pair where both bounds agree.
    if (equalRows + 2 >= dim) return Pair::Mergeable;
    return Pair::Other;
}

// The hull is exactly the union of the two zones.
bool hullIsUnion(const zone_t& hull, const zone_t& a, const zone_t& b, uint32_t dim) {
    // The hull always contains both zones, so the zones cover it exactly when subtracting each of
    // them leaves nothing.
    fed_t rest(dim);
    rest.assignZone(hull);
    rest.subtract(a);
    rest.subtract(b);
    return rest.isEmpty();
}

// How a zone stands to the growing hull of the absorption pass.
enum class Hull { Apart, HullInside, Inside, EqualPair, EqualBound, Other };

// This is the same scan as comparePair, but against the running hull and with a finer grading. The
// first case that holds, in the order HullInside, Inside, EqualPair, EqualBound, is returned. With
// dim <= 2 there is at most one cell pair, so both equality flags start true, and any zone that is
// neither apart nor ordered by inclusion counts as EqualPair.
Hull compareWithHull(const raw_t* h, const raw_t* b, uint32_t dim) {
    bool hInB = true, bInH = true;
    bool equalPair = dim <= 2, equalBound = dim <= 2;
    for (uint32_t i = 1; i < dim; ++i) {
        for (uint32_t j = 0; j < i; ++j) {
            raw_t hij = cell(h, dim, i, j), hji = cell(h, dim, j, i);
            raw_t bij = cell(b, dim, i, j), bji = cell(b, dim, j, i);
            // Apart even with every bound read non-strict.
            if ((isFinite(hij) && isFinite(bji) && 1 - int64_t(hij | 1) >= int64_t(bji | 1)) ||
                (isFinite(hji) && isFinite(bij) && 1 - int64_t(hji | 1) >= int64_t(bij | 1)))
                return Hull::Apart;
            hInB = hInB && hij <= bij && hji <= bji;
            bInH = bInH && bij <= hij && bji <= hji;
            equalPair = equalPair || (hij == bij && hji == bji);
            // equalBound needs only one of the two bounds of some pair to agree, while equalPair
            // needs both.
            equalBound = equalBound || hij == bij || hji == bji;
        }
    }
    if (hInB) return Hull::HullInside;
    if (bInH) return Hull::Inside;
    if (equalPair) return Hull::EqualPair;
    if (equalBound) return Hull::EqualBound;
    return Hull::Other;
}

// Links the other record's list behind the last node of rec's list and
// leaves the other empty.
void linkBehind(fedrecord_t* rec, fedrecord_t* other) {
    // This walks to the end of rec's list, so its cost grows with that list's length.
    fednode_t** tail = &rec->head;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = other->head;
    rec->count += other->count;
    other->head = nullptr;
    other->count = 0;
}

// Unlinks the node at *link and puts it at the front of the other record.
void moveToFront(fedrecord_t* rec, fednode_t** link, fedrecord_t* other) {
    // Afterwards *link holds the next node, so a caller walking with link must not advance it.
    fednode_t* n = *link;
    *link = n->next;
    --rec->count;
    n->next = other->head;
    other->head = n;
    ++other->count;
}

} // namespace

// ---- Pairwise reduction -------------------------------------------------------

void fed_t::reduceByPairs(fedrecord_t* rec, uint32_t dim, uint32_t skip) {
    // Fewer than two zones leave nothing to compare. skip counts pair comparisons, not zones: the
    // first skip pairs the walk meets are stepped over without being compared.
    if (rec->count < 2) return;
    uint32_t passOver = skip;
    for (fednode_t** linkA = &rec->head; *linkA != nullptr;) {
        fednode_t* a = *linkA;
        bool aRemoved = false;
        fednode_t** linkB = &a->next;
        while (*linkB != nullptr) {
            fednode_t* b = *linkB;
            // Without this jump, the rescan from the list head after a merge would compare A with
            // itself.
            if (b == a) { // after a merge the walk covers the whole list but A
                linkB = &a->next;
                continue;
            }
            if (passOver > 0) { // pairs examined by an earlier reduction
                --passOver;
                linkB = &b->next;
                continue;
            }
            Pair pr = comparePair(a->zone.getMatrix(), b->zone.getMatrix(), dim);
            if (pr == Pair::FirstInSecond) { // equal zones included: B stays
                *linkA = a->next;
                // Unlinking before freeing leaves *linkA on A's successor. The outer loop examines
                // that successor next, because aRemoved stops linkA from advancing.
                freeNode(a);
                --rec->count;
                aRemoved = true;
                break;
            }
            bool removeB = pr == Pair::SecondInFirst;
            bool merged = false;
            // Only a Mergeable pair tries a hull. A takes the hull only when the hull adds no
            // valuation outside A and B; otherwise both zones stay.
            if (pr == Pair::Mergeable) {
                zone_t hull(a->zone);
                hull.convexHull(b->zone);
                if (hullIsUnion(hull, a->zone, b->zone, dim)) {
                    a->zone = std::move(hull);
                    removeB = merged = true;
                }
            }
            if (removeB) {
                // Once B is freed, &b->next would dangle. linkB is the pointer that held B, and
                // after the unlink it holds A, so it becomes A's new link.
                if (linkA == &b->next) linkA = linkB; // B stood right before A
                *linkB = b->next;
                freeNode(b);
                --rec->count;
                // The merged A meets every other zone again, earlier ones too.
                if (merged) linkB = &rec->head;
                // Without a merge, *linkB already holds B's successor, so the walk resumes there
                // without advancing.
                continue;
            }
            linkB = &b->next;
        }
        if (!aRemoved) linkA = &a->next;
    }
}

void fed_t::reduceByPairs() {
    // The list is edited in place below, with nodes unlinked and freed, so makePrivate is called
    // before reduceByPairs.
    makePrivate();
    reduceByPairs(rec_, getDimension(), 0);
}

// ---- Removal of included zones ------------------------------------------------

void fed_t::removeIncludedZones(fedrecord_t* rec, uint32_t dim) {
    if (rec->count < 2) return;
    for (fednode_t** linkA = &rec->head; *linkA != nullptr;) {
        fednode_t* a = *linkA;
        bool aRemoved = false;
        // A is compared only with the zones after it; each zone before A was compared with A while
        // it was itself the outer zone.
        for (fednode_t** linkB = &a->next; *linkB != nullptr;) {
            fednode_t* b = *linkB;
            relation_t r = compareZones(a->zone.getMatrix(), b->zone.getMatrix(), dim);
            // compareZones' result is tested as bits, so an Equal result, which has the Superset
            // bit, drops B and keeps the earlier A. Only a strict Subset drops A.
            if (r & Superset) { // Superset or Equal
                *linkB = b->next;
                freeNode(b);
                --rec->count;
            } else if (r == Subset) {
                *linkA = a->next;
                freeNode(a);
                --rec->count;
                aRemoved = true;
                break;
            } else {
                linkB = &b->next;
            }
        }
        if (!aRemoved) linkA = &a->next;
    }
}

void fed_t::removeIncludedZones() {
    makePrivate();
    removeIncludedZones(rec_, getDimension());
}

// Each zone is unlinked in turn and tested against the rest. If it contains all of them, it alone
// remains. If the rest cover it exactly, it is dropped. Otherwise it is relinked in its place and
// the walk moves on.
void fed_t::removeRedundantPrivate() {
    if (rec_->count < 2) return;
    for (fednode_t** link = &rec_->head; *link != nullptr;) {
        fednode_t* z = *link;
        *link = z->next;
        --rec_->count;
        if (allZonesIn(z->zone)) {
            // Everything left in the record is every zone except z, so freeing the whole list
            // leaves z as the only zone.
            freeList(rec_->head);
            z->next = nullptr;
            rec_->head = z;
            rec_->count = 1;
            return;
        }
        if (dbm::isSubsetOf(z->zone, *this)) {
            freeNode(z);
            // Dropping z leaves *link on its successor, so the loop continues without advancing
            // link.
            if (rec_->count < 2) return;
            continue;
        }
        z->next = *link; // back in its place
        *link = z;
        ++rec_->count;
        link = &z->next;
    }
}

void fed_t::removeRedundant() {
    makePrivate();
    removeRedundantPrivate();
}

// ---- Reduction by the hull ------------------------------------------------------

void fed_t::reduceByHullPrivate() {
    if (rec_->count < 2) return;
    uint32_t dim = getDimension();
    // The hull of all zones is the smallest zone that contains the whole federation.
    zone_t hull(rec_->head->zone);
    for (const fednode_t* n = rec_->head->next; n != nullptr; n = n->next) hull.convexHull(n->zone);
    // Reducing this difference first gives a cut of the complement inside the hull, and the next
    // subtraction follows that cut.
    fed_t outside(dim); // the hull less this federation
    outside.assignZone(hull);
    outside.subtract(*this);
    reduceByPairs(outside.rec_, dim, 0);
    // Subtracting outside from the hull gives back exactly this federation's valuations, cut along
    // outside's zones, which may take fewer zones than the current list.
    fed_t inside(dim); // the hull less that: this federation's set again
    inside.assignZone(hull);
    inside.subtract(outside);
    reduceByPairs(inside.rec_, dim, 0);
    // The new cut is kept only when it has strictly fewer zones. The swap hands the old list to
    // inside, whose lifetime ends at the end of this method.
    if (inside.rec_->count < rec_->count) {
        std::swap(rec_->head, inside.rec_->head);
        std::swap(rec_->count, inside.rec_->count);
    }
}

void fed_t::reduceByHull() {
    makePrivate();
    reduceByHullPrivate();
}

// ---- Reduction by absorption ------------------------------------------------------

void fed_t::reduceByAbsorptionPrivate() {
    if (rec_->count < 2) return;
    uint32_t dim = getDimension();
    // cur is the link to the zone A under work. It advances only when A is settled. After A is
    // removed or replaced it stays put, so the zone now at *cur is examined next.
    fednode_t** cur = &rec_->head;
    while (*cur != nullptr) {
        fednode_t* a = *cur;
        // absorbed is rebuilt for each A. m is its record, so moving nodes into m fills absorbed.
        // The zones left in it are either freed or linked back behind the list before the next A.
        fed_t absorbed(dim);
        fedrecord_t* m = absorbed.rec_;
        zone_t hull(a->zone);
        bool restart = false; // A was removed: start again at cur
        for (fednode_t** link = &a->next; !restart && *link != nullptr;) {
            fednode_t* b = *link;
            // Each later zone is graded against the hull of A and the zones absorbed so far. The
            // hull only grows while the scan goes on, except after an exact merge, when it is
            // reset to A.
            switch (compareWithHull(hull.getMatrix(), b->zone.getMatrix(), dim)) {
            case Hull::Apart:
            case Hull::Other:
                link = &b->next;
                break;
            // B contains the hull, and so contains A and everything absorbed. A is freed, the
            // absorbed zones return to the list's end, and the pass restarts at cur, which now
            // holds A's successor.
            case Hull::HullInside:
                *cur = a->next;
                freeNode(a);
                --rec_->count;
                linkBehind(rec_, m);
                restart = true;
                break;
            case Hull::Inside: // adds nothing to the hull: held with the absorbed zones
                moveToFront(rec_, link, m);
                break;
            // An exact merge grows A itself. The zones absorbed so far go back to the list, and
            // the scan restarts right after A, because the larger A may now relate to them
            // differently.
            case Hull::EqualPair: {
                zone_t joined(a->zone);
                joined.convexHull(b->zone);
                if (hullIsUnion(joined, a->zone, b->zone, dim)) {
                    a->zone = std::move(joined);
                    *link = b->next;
                    freeNode(b);
                    --rec_->count;
                    linkBehind(rec_, m);
                    hull = a->zone;
                    link = &a->next;
                    break;
                }
                // When the hull of A and B holds extra valuations, B is still absorbed and the
                // hull widened. The gap test after the scan decides whether this pays off.
                hull.convexHull(b->zone);
                moveToFront(rec_, link, m);
                break;
            }
            case Hull::EqualBound:
                hull.convexHull(b->zone);
                moveToFront(rec_, link, m);
                break;
            }
        }
        if (restart) continue;
        // Nothing was absorbed, so A stays as it is and the pass moves to the next zone.
        if (m->count == 0) {
            cur = &a->next;
            continue;
        }
        // The hull may have grown after some zones were passed over, so any later zone that now
        // lies inside it joins the absorbed ones too.
        for (fednode_t** link = &a->next; *link != nullptr;) {
            if (dbm::isIncluded((*link)->zone.getMatrix(), hull.getMatrix(), dim))
                moveToFront(rec_, link, m);
            else
                link = &(*link)->next;
        }
        reduceByPairs(m, dim, 0);
        // gap is the hull less A and less every absorbed zone.
        fed_t gap(dim); // what the hull holds beyond A and the absorbed zones
        gap.assignZone(hull);
        gap.subtract(a->zone);
        gap.subtract(absorbed);
        // An empty gap means the zones cover the hull exactly, so A becomes the hull and the
        // absorbed zones, all within it, are discarded. cur is not advanced, so the grown A is
        // scanned again unless it is the only zone left.
        if (gap.isEmpty()) {
            a->zone = hull;
            absorbed.setEmpty();
            if (rec_->count == 1) return;
            continue;
        }
        reduceByPairs(gap.rec_, dim, 0);
        // covered holds the same valuations as A together with the absorbed zones, cut anew along
        // gap's zones.
        fed_t covered(dim); // A and the absorbed zones, cut anew
        covered.assignZone(hull);
        covered.subtract(gap);
        reduceByPairs(covered.rec_, dim, 0);
        // covered replaces A and the absorbed zones when it needs no more zones than absorbed
        // alone, which is at least one fewer than before. For example, A with three absorbed
        // zones, four in all, is replaced by three. Its zones go to the list's end, and cur then
        // holds A's successor.
        if (covered.rec_->count <= m->count) {
            *cur = a->next;
            freeNode(a);
            --rec_->count;
            linkBehind(rec_, covered.rec_);
            continue;
        }
        // Otherwise a copy of A is put in front of the absorbed zones, and redundant zones are
        // removed within that set alone, which may drop A's copy or keep it.
        m->head = newNode(a->zone, m->head);
        ++m->count;
        absorbed.removeRedundantPrivate();
        // A front node whose getWord matches A's is taken as A's copy having survived. That copy
        // is freed and A stays in the list; otherwise A is freed and the surviving zones take its
        // place.
        if (m->head != nullptr && m->head->zone.getWord() == a->zone.getWord()) {
            fednode_t* f = m->head; // A stays in the list
            m->head = f->next;
            --m->count;
            freeNode(f);
            cur = &a->next;
        } else {
            *cur = a->next;
            freeNode(a);
            --rec_->count;
        }
        // Whatever remains absorbed is appended to the list's end, so those zones are met again
        // later as zone A.
        linkBehind(rec_, m);
    }
}

void fed_t::reduceByAbsorption() {
    makePrivate();
    reduceByAbsorptionPrivate();
}

// ---- Reduction by groups ----------------------------------------------------------

void fed_t::reduceByGroups() {
    makePrivate();
    if (rec_->count < 2) return;
    // With two zones there is only one possible group, so the absorption pass is used directly.
    if (rec_->count == 2) {
        reduceByAbsorptionPrivate();
        return;
    }
    uint32_t dim = getDimension();
    // scratch is passed only as intersectRelaxed's output area; only the flag it returns is read.
    base::SmallBuffer<raw_t, 64> scratch(size_t(dim) * dim);
    fed_t result(dim), group(dim);
    fedrecord_t* g = group.rec_;
    while (rec_->head != nullptr) {
        fednode_t* tail = rec_->head;
        rec_->head = tail->next;
        --rec_->count;
        tail->next = nullptr;
        g->head = tail;
        g->count = 1;
        // Every zone that touches a member joins the group, in finding order.
        for (const fednode_t* member = g->head; member != nullptr; member = member->next) {
            // The outer walk over g's list also reaches zones appended during it, so zones that
            // join later are tested against the remaining list too. The group is closed when no
            // member satisfies intersectRelaxed with any zone still outside it.
            for (fednode_t** link = &rec_->head; *link != nullptr;) {
                fednode_t* f = *link;
                if (intersectRelaxed(scratch.data(), member->zone.getMatrix(), f->zone.getMatrix(), dim)) {
                    *link = f->next;
                    --rec_->count;
                    f->next = nullptr;
                    tail->next = f;
                    tail = f;
                    ++g->count;
                } else {
                    link = &f->next;
                }
            }
        }
        // Each group is reduced on its own, first by absorption and then by hull, so zones in
        // different groups are never merged with each other.
        group.reduceByAbsorptionPrivate();
        group.reduceByHullPrivate();
        result.append(group);
    }
    // By now rec_ has been drained to empty, and the swap installs the reduced groups.
    std::swap(rec_->head, result.rec_->head);
    std::swap(rec_->count, result.rec_->count);
}

// ---- Intersection of two federations ------------------------------------------------

void fed_t::intersectWith(const fed_t& other) {
    assert(getDimension() == other.getDimension());
    // A federation intersected with itself is unchanged.
    if (rec_ == other.rec_) return;
    if (other.rec_->count == 0) {
        setEmpty();
        return;
    }
    if (rec_->count == 0) return;
    makePrivate();
    uint32_t dim = getDimension();
    fed_t result(dim);
    fedrecord_t* r = result.rec_;
    uint32_t skip = 0;
    // The zones of other after the first are handled on copies of this federation. The first zone
    // is left for this federation itself at the end, so its own list is reused.
    for (const fednode_t* g = other.rec_->head->next; g != nullptr; g = g->next) {
        fed_t part(*this);
        part.intersectWith(g->zone);
        // After the nodes are handed to r, part's record is emptied so that those nodes belong to
        // r alone.
        concatenate(r->head, r->count, part.rec_->head, part.rec_->count);
        part.rec_->head = nullptr;
        part.rec_->count = 0;
        // The count after the previous reduction is passed as skip, so that many of the first
        // pairs in the next walk are not compared again.
        reduceByPairs(r, dim, skip);
        skip = r->count;
    }
    // Finally this federation is cut by other's first zone, joined with every collected part, and
    // reduced as a whole with nothing skipped.
    intersectWith(other.rec_->head->zone);
    concatenate(rec_->head, rec_->count, r->head, r->count);
    r->head = nullptr;
    r->count = 0;
    reduceByPairs(rec_, dim, 0);
}

// ---- Extrapolation keeping diagonal constraints --------------------------------------

void fed_t::constrainIndexed(const constraint_t* first, const constraint_t* last, const int32_t* max) {
    makePrivate();
    uint32_t dim = getDimension();
    // Each constraint in turn splits every zone that lies on both sides of it into a part
    // satisfying (i, j, raw) and a part satisfying the negation (j, i, 1 - raw). For example, raw
    // = 7 has negation -6.
    for (const constraint_t* c = first; c != last; ++c) {
        raw_t negation = raw_t(1u - uint32_t(c->raw));
        for (fednode_t* n = rec_->head; n != nullptr;) {
            const raw_t* z = n->zone.getMatrix();
            if (c->raw < cell(z, dim, c->i, c->j) && negation < cell(z, dim, c->j, c->i)) {
                fednode_t* piece = newNode(n->zone, n->next);
                n->next = piece;
                ++rec_->count;
                piece->zone.constrain(c->i, c->j, c->raw);
                n->zone.constrain(c->j, c->i, negation);
                // The new piece sits right after n and already satisfies c, so the walk jumps past
                // it instead of splitting it again.
                n = piece->next;
            } else {
                n = n->next;
            }
        }
    }
    size_t k = size_t(last - first);
    base::SmallBuffer<constraint_t, 16> sides(k);
    // After the splits, each zone lies wholly on one side of every constraint. sides records which
    // side for this zone, so the choice can be restored after extrapolation.
    for (fednode_t* n = rec_->head; n != nullptr; n = n->next) {
        const raw_t* z = n->zone.getMatrix();
        for (size_t q = 0; q < k; ++q) {
            const constraint_t& c = first[q];
            raw_t negation = raw_t(1u - uint32_t(c.raw));
            // A zone whose bound on (i, j) is looser than c lies on the negation's side, and that
            // side's bound is recorded; any other zone keeps c itself.
            if (c.raw < cell(z, dim, c.i, c.j) && negation >= cell(z, dim, c.j, c.i))
                sides[q] = {c.j, c.i, negation};
            else
                sides[q] = c;
        }
        // Extrapolation against the per-clock max constants widens the zone and can loosen the
        // diagonal bounds, which the next loop puts back.
        dbm::extrapolateMaxConstants(makeWritable(n->zone), dim, max);
        // The recorded sides are applied again, from last to first.
        for (size_t q = k; q-- > 0;) {
            bool nonEmpty = n->zone.constrain(sides[q].i, sides[q].j, sides[q].raw);
            assert(nonEmpty); // extrapolation only widens the zone
            (void)nonEmpty;
        }
    }
    // Pieces that the splits cut apart may now merge again, so the list is reduced once more.
    reduceByPairs(rec_, dim, 0);
}

// ---- Timed predecessors ----------------------------------------------------------------

void fed_t::timedPredecessor(const zone_t& badZone) {
    // With no bad zone, the result is the plain past.
    if (badZone.isEmpty()) {
        past();
        return;
    }
    if (rec_->count == 0) return;
    assert(badZone.getDimension() == getDimension());
    const zone_t bad(badZone); // the zone may be held by one of our own nodes, which past() writes
    // The result is past(this) less past(bad), joined with past((this ∩ past(bad)) less bad).
    zone_t badPast(bad);
    badPast.past();
    // meeting copies the original zones before past() below widens them.
    fed_t meeting(*this);
    meeting.intersectWith(badPast);
    past();
    subtract(badPast);
    if (!meeting.isEmpty()) {
        meeting.subtract(bad);
        meeting.past();
        mergeWith(meeting);
    }
}

void fed_t::timedPredecessor(const raw_t* bad, uint32_t dim) {
    assert(dim == getDimension());
    zone_t z(dim);
    z.assign(bad, dim);
    timedPredecessor(z);
}

void fed_t::timedPredecessor(const fed_t& bad) {
    assert(getDimension() == bad.getDimension());
    // When good and bad are the same federation nothing escapes bad, so the result is empty.
    if (rec_ == bad.rec_) {
        setEmpty();
        return;
    }
    // With one bad zone, the single-zone formula applies directly.
    if (bad.rec_->count == 1) {
        timedPredecessor(bad.rec_->head->zone);
        return;
    }
    if (bad.rec_->count == 0) {
        past();
        return;
    }
    if (rec_->count == 0) return;
    uint32_t dim = getDimension();
    // good keeps the original zones and goodPast their past. Both are reused for every further bad
    // zone.
    fed_t good(*this);
    past();
    fed_t goodPast(*this);
    const fednode_t* b = bad.rec_->head;
    {
        // The first bad zone is handled in place, exactly as in the single-zone case, and the
        // result is reduced.
        zone_t badPast(b->zone);
        badPast.past();
        fed_t meeting(good);
        meeting.intersectWith(badPast);
        subtract(badPast);
        if (!meeting.isEmpty()) {
            meeting.subtract(b->zone);
            meeting.past();
            mergeWith(meeting);
        }
        makePrivate();
        reduceByPairs(rec_, dim, 0);
    }
    // Each further bad zone gives its own allowed set from the same good and goodPast, and this
    // federation is cut down to it. The result is therefore the intersection over all bad zones,
    // and the loop stops once it is empty.
    for (b = b->next; b != nullptr && rec_->count != 0; b = b->next) {
        zone_t badPast(b->zone);
        badPast.past();
        fed_t meeting(good);
        meeting.intersectWith(badPast);
        fed_t allowed(goodPast);
        allowed.subtract(badPast);
        if (!meeting.isEmpty()) {
            meeting.subtract(b->zone);
            meeting.past();
            allowed.mergeWith(meeting);
        }
        intersectWith(allowed);
    }
}

// Tests whether this federation lies in the timed predecessor of good avoiding bad, built as in
// timedPredecessor but checked per bad zone so it can stop early.
bool fed_t::isInTimedPredecessor(const fed_t& good, const fed_t& bad) const {
    assert(getDimension() == good.getDimension() && good.getDimension() == bad.getDimension());
    // An empty federation lies in anything. An empty good, or good equal to bad, gives an empty
    // predecessor, which no non-empty federation fits.
    if (rec_->count == 0) return true;
    if (good.rec_->count == 0 || good.rec_ == bad.rec_) return false;
    fed_t goodPast(good);
    goodPast.past();
    // relation gives the zone-wise test; when bad has no zones, its answer is returned as it
    // stands.
    bool inside = (relation(goodPast) & Subset) != 0;
    if (bad.rec_->count == 0 || !inside) return inside;
    const fednode_t* b = bad.rec_->head;
    fed_t pred(good);
    pred.timedPredecessor(b->zone);
    if (bad.rec_->count == 1) return isSubsetOf(pred);
    // Each per-zone predecessor must already hold this federation by the zone-wise test, or the
    // answer is false.
    if (!(relation(pred) & Subset)) return false;
    for (b = b->next; b != nullptr; b = b->next) {
        // An empty running intersection cannot hold a non-empty federation.
        if (pred.isEmpty()) return false;
        fed_t next(good);
        next.timedPredecessor(b->zone);
        if (!(relation(next) & Subset)) return false;
        pred.intersectWith(next);
    }
    // Only the last step uses the exact inclusion test.
    return isSubsetOf(pred);
}

} // namespace dbm
