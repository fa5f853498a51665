#ifndef TEMPEX_DBM_FED_H
#define TEMPEX_DBM_FED_H

// Federations: finite unions of zones of one dimension, held as a shared,
// counted, copy-on-write record with a singly linked list of zone handles.
//
// The list is not canonical and its order is observable (the text form, the
// first zone, callers that emit one state per zone), so every operation says
// where it puts zones. A write through a shared record first takes a private
// copy of the list in reverse order. Two federations in one operation have
// the same dimension (asserted in debug builds) unless a comment says that a
// difference is answered.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dbm/constraints.h"
#include "dbm/zone.h"

namespace dbm {

/// A list node, from the node pool: the next node (null at the end) and one
/// zone handle. A node in a federation's list never holds an empty tag.
struct fednode_t {
    fednode_t* next;
    zone_t zone;
};

/// The shared record of a federation, from the record pool.
struct fedrecord_t {
    uint32_t count;  ///< number of nodes in the list
    fednode_t* head; ///< first node, null when empty
    int32_t refcount;
    int32_t dim; ///< dimension of every zone of the list
};

static_assert(sizeof(fednode_t) <= 2 * sizeof(void*), "a node fits a node-pool entry");
static_assert(sizeof(fedrecord_t) <= 4 * sizeof(void*), "a record fits a record-pool entry");

class fed_t {
public:
    /// The empty federation of dimension dim (dim >= 1).
    explicit fed_t(uint32_t dim = 1);
    fed_t(const fed_t& other) noexcept : rec_(other.rec_) { ++rec_->refcount; }
    fed_t& operator=(const fed_t& other) noexcept {
        ++other.rec_->refcount;
        release(rec_);
        rec_ = other.rec_;
        return *this;
    }
    ~fed_t() { release(rec_); }

    // ---- Representation ---------------------------------------------------

    uint32_t getDimension() const { return uint32_t(rec_->dim); }
    uint32_t size() const { return rec_->count; }
    bool isEmpty() const { return rec_->count == 0; }
    /// The record (identity of a share; for diagnostics and tests).
    const fedrecord_t* getRecord() const { return rec_; }
    /// First node of the list, null when empty; the list ends at null.
    const fednode_t* head() const { return rec_->head; }

    /// Iterates over the zones in list order.
    class const_iterator {
    public:
        explicit const_iterator(const fednode_t* n) : node_(n) {}
        const zone_t& operator*() const { return node_->zone; }
        const zone_t* operator->() const { return &node_->zone; }
        const_iterator& operator++() {
            node_ = node_->next;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return node_ != o.node_; }
        bool operator==(const const_iterator& o) const { return node_ == o.node_; }

    private:
        const fednode_t* node_;
    };
    const_iterator begin() const { return const_iterator(rec_->head); }
    const_iterator end() const { return const_iterator(nullptr); }

    /// A node from the pool holding a share of zone (non-empty or not), linked to next.
    static fednode_t* newNode(const zone_t& zone, fednode_t* next);
    /// Releases the node's zone and returns the node to the pool.
    static void freeNode(fednode_t* node) noexcept;

    // ---- Assignment -------------------------------------------------------

    /// Empties the federation (a shared record is given up, not emptied).
    void setEmpty();
    /// Empties it and sets its dimension to dim.
    void setEmptyWithDimension(uint32_t dim);
    /// The single zone, shared; an empty tag empties it with the tag's dimension.
    void assignZone(const zone_t& zone);
    /// The single zone holding a private copy of the closed, non-empty matrix
    /// of this federation's dimension.
    void assignMatrix(const raw_t* dbm);
    /// The zone where every clock is 0.
    void setZero();
    /// All clocks >= 0.
    void setInit();

    // ---- Unions -----------------------------------------------------------
    // The argument's zones are shared. An admitted zone is prepended; zones of
    // this federation that it includes (or equals) are removed.

    void unionWith(const fed_t& other);
    void unionWith(const zone_t& zone);
    /// A closed, non-empty matrix of this dimension.
    void unionWith(const raw_t* dbm);
    /// Takes the other's zones after mutual removal of included zones, then
    /// concatenates (the shorter list first); the other is left empty.
    void mergeWith(fed_t& other);
    /// Plain concatenation (the shorter list first); the other is left empty.
    void append(fed_t& other);
    /// This becomes the convex hull of its zones and the argument's.
    void convexUnion(const fed_t& other);
    void convexUnion(const zone_t& zone);
    void convexUnion(const raw_t* dbm);
    /// Replaces two or more zones by their convex hull.
    void convexHull();

    // ---- Intersection and constraints -------------------------------------
    // Zones that become empty are removed; a truth value tells whether the
    // federation is non-empty afterwards.

    void intersectWith(const zone_t& zone);
    void intersectWith(const raw_t* dbm);
    /// Intersection with another federation, reduced by pairs.
    void intersectWith(const fed_t& other);
    bool constrain(uint32_t i, uint32_t j, raw_t raw);
    bool constrain(const constraint_t* constraints, size_t n);
    /// Clock indices of the constraints pass through table.
    bool constrainMapped(const int32_t* table, const constraint_t* constraints, size_t n);
    bool constrainMapped(const int32_t* table, const std::vector<constraint_t>& constraints);
    /// x_k = v, k >= 1.
    bool constrainClockValue(uint32_t k, int32_t v);

    // ---- Zone by zone ------------------------------------------------------

    void delay();
    void past();
    void freeClock(uint32_t k);
    void dropUpperBounds(uint32_t k);
    void dropLowerBounds(uint32_t k);
    void dropAllUpperBounds();
    void dropAllLowerBounds();
    void resetClock(uint32_t k, int32_t v);
    /// x_a := x_b; nothing at all when a = b.
    void copyClock(uint32_t a, uint32_t b);
    /// x_k := x_k + c; nothing at all when c = 0.
    void shiftClock(uint32_t k, int32_t c);
    /// x_a := x_b + c.
    void assignClockSum(uint32_t a, uint32_t b, int32_t c);
    void weakenRow(uint32_t k);
    void weakenColumn(uint32_t k);
    void weakenAll();
    void swapClocks(uint32_t a, uint32_t b);
    /// Constant arrays have one entry per clock (read only).
    void extrapolateMaxConstants(const int32_t* max);
    void extrapolateMaxConstantsDiagonal(const int32_t* max);
    void extrapolateLowerUpper(const int32_t* lower, const int32_t* upper);
    void extrapolateLowerUpperDiagonal(const int32_t* lower, const int32_t* upper);
    /// Max-constant extrapolation that keeps the diagonal constraints of
    /// [first, last): zones they cut are split first, each zone is narrowed
    /// back to its sides afterwards; ends with the pairwise reduction.
    void constrainIndexed(const constraint_t* first, const constraint_t* last, const int32_t* max);

    // ---- Queries ------------------------------------------------------------

    bool intersects(const fed_t& other) const;
    bool intersects(const raw_t* dbm, uint32_t dim) const;
    bool intersects(const zone_t& zone) const;
    /// Some zone has a point with x_i - x_j bounded by raw.
    bool satisfies(uint32_t i, uint32_t j, raw_t raw) const;
    bool isUnbounded() const;
    bool containsPoint(const int32_t* point, uint32_t dim) const;
    bool containsRealPoint(const double* point, uint32_t dim) const;
    /// Least delay after which the point lies in the federation: true with
    /// delay set, else false with the largest double. Stops at the first
    /// zone whose delay is below 0.001.
    bool minDelayToEnter(const double* point, uint32_t dim, double& delay) const;
    /// A valuation of the first zone (see zone_t::getValuation);
    /// std::out_of_range for an empty federation.
    std::vector<double>& getValuation(std::vector<double>& valuation, bool* freeFlags = nullptr) const;
    bool hasEqualZone(const zone_t& zone) const;
    bool hasEqualZone(const raw_t* dbm, uint32_t dim) const;
    /// Some node holds this very handle's block.
    bool holdsZone(const zone_t& zone) const;
    bool hasZeroPoint() const;
    int32_t maxLowerDistance(uint32_t k) const;
    bool hasEmptyZone() const;
    /// Independent of the list's order, dependent on the list.
    uint32_t hash(uint32_t seed) const;
    /// "false", or the zones' texts in list order joined by " || ".
    std::string toString(const ClockNames& names) const;

    // ---- List utilities -----------------------------------------------------

    /// Links a pool node (holding a non-empty zone of this dimension) first.
    void prependNode(fednode_t* node);
    /// Hands the nodes in list order to the caller (out has size() entries)
    /// and leaves the federation empty; returns their number.
    uint32_t takeNodes(fednode_t** out);
    /// The n >= 1 nodes become the list, in array order.
    void setNodes(fednode_t* const* nodes, uint32_t n);
    /// Each zone's matrix, in list order (out has size() entries).
    void getMatrices(const raw_t** out) const;
    /// Removes the first node holding this handle's block; false when none.
    bool removeZone(const zone_t& zone);
    void removeEmptyZones();
    /// Removes every zone included in a single zone of the other.
    void removeIncludedIn(const fed_t& other);
    /// Interns every zone's matrix.
    void intern();
    /// Moves to the clock set newBits (bit strings of words words);
    /// indexTable receives the new index at every set bit of newBits.
    void resizeByBits(const uint32_t* currentBits, const uint32_t* newBits, size_t words, uint32_t* indexTable);
    /// Moves to newDim clocks; oldIndex gives the old index of each new clock
    /// (-1 for a new, unconstrained clock).
    void resizeByTable(const int32_t* oldIndex, uint32_t newDim);

    // ---- Subtraction --------------------------------------------------------

    void subtract(const fed_t& other);
    void subtract(const zone_t& zone);
    /// A closed, non-empty matrix of this dimension.
    void subtract(const raw_t* dbm);
    /// a minus b, closed non-empty matrices of dimension dim.
    static fed_t subtractMatrices(const raw_t* a, const raw_t* b, uint32_t dim);
    /// zone minus b (the zone shared where it survives whole).
    static fed_t subtractFromZone(const zone_t& zone, const raw_t* b, uint32_t dim);

    // ---- Inclusion and relations --------------------------------------------

    /// Exact inclusion.
    bool isSubsetOf(const fed_t& other) const;
    /// The matrix is included in this federation (exact).
    bool coversMatrix(const raw_t* dbm, uint32_t dim) const;
    /// Every zone is included in the zone / matrix.
    bool allZonesIn(const zone_t& zone) const;
    bool allZonesIn(const raw_t* dbm, uint32_t dim) const;
    /// The zone / matrix is included in a single zone of this.
    bool someZoneContains(const zone_t& zone) const;
    bool someZoneContains(const raw_t* dbm, uint32_t dim) const;
    /// Approximate: a zone counts as included only inside a single zone of
    /// the other. Different dimensions give Different.
    relation_t relation(const fed_t& other) const;
    relation_t relation(const zone_t& zone) const;
    relation_t relation(const raw_t* dbm, uint32_t dim) const;
    /// One zone: exact; several: Subset when every zone is in the matrix,
    /// Superset when some zone includes it.
    relation_t relationToMatrix(const raw_t* dbm, uint32_t dim) const;
    /// Exact relations (by subtraction). Different dimensions give Different.
    relation_t exactRelation(const fed_t& other) const;
    relation_t exactRelation(const zone_t& zone) const;
    relation_t exactRelation(const raw_t* dbm, uint32_t dim) const;

    // ---- Reductions (the set of valuations stays the same) ------------------
    // Each works on the list in place; a shared record is made private first
    // so that no sharer (which may sit in a hashed container) sees its list,
    // and so its hash, change.

    /// Removes zones included in another and merges pairs whose hull is
    /// exactly their union.
    void reduceByPairs();
    /// Removes every zone included in one other zone.
    void removeIncludedZones();
    /// Removes every zone included in the union of the others.
    void removeRedundant();
    /// Takes hull minus (hull minus this) when that has fewer zones.
    void reduceByHull();
    void reduceByAbsorption();
    void reduceByGroups();

    // ---- Timed predecessors -------------------------------------------------

    /// This (the good set) becomes the valuations that reach it by delay
    /// without passing through the bad zone.
    void timedPredecessor(const zone_t& bad);
    void timedPredecessor(const raw_t* bad, uint32_t dim);
    void timedPredecessor(const fed_t& bad);
    /// This federation lies in the timed predecessor of good avoiding bad.
    bool isInTimedPredecessor(const fed_t& good, const fed_t& bad) const;

private:
    static fedrecord_t* newRecord(uint32_t dim, uint32_t count, fednode_t* head);
    static void freeRecord(fedrecord_t* rec) noexcept;
    static void release(fedrecord_t* rec) noexcept {
        if (--rec->refcount == 0) freeRecord(rec);
    }
    static void freeList(fednode_t* node) noexcept;

    /// Copy-on-write: a shared record is replaced by a private one whose list
    /// is the old list reversed (sharing the blocks).
    void makePrivate();
    /// A share of the zone whose block holds the matrix, or the empty handle:
    /// operations that release zones while they still read a matrix argument
    /// hold it, since callers may pass one of our own zones' matrices.
    zone_t holderOf(const raw_t* dbm) const;
    /// Removes the zones that the matrix includes; false when a zone strictly
    /// includes it (it is then not to be added). The record is private.
    bool admitZone(const raw_t* dbm);
    /// Intersects every zone with the matrix; the first zone that strictly
    /// includes it takes share (when given) or a private copy of the matrix.
    void intersectEach(const raw_t* dbm, const zone_t* share);
    template <typename F>
    void forEachZone(F f);
    template <typename F>
    bool constrainEach(F f);

    static void removeMutuallyIncluded(fednode_t*& a, uint32_t& countA, fednode_t*& b, uint32_t& countB);
    /// The shorter list first, a first on a tie; result in a.
    static void concatenate(fednode_t*& a, uint32_t& countA, fednode_t* b, uint32_t countB);
    static void splitZone(fednode_t* node, const raw_t* s, uint32_t dim, const uint32_t* bits, uint32_t n,
                          fednode_t*& out, uint32_t& outCount);
    static void splitInto(fednode_t* node, const raw_t* s, uint32_t dim, const uint32_t* bits, uint32_t n,
                          fednode_t*& pieces, fednode_t*& out, uint32_t& outCount);
    void subtractMatrix(const raw_t* s, uint32_t dim);
    static void reduceByPairs(fedrecord_t* rec, uint32_t dim, uint32_t skip);
    static void removeIncludedZones(fedrecord_t* rec, uint32_t dim);
    void removeRedundantPrivate();
    void reduceByHullPrivate();
    void reduceByAbsorptionPrivate();

    fedrecord_t* rec_;
};

static_assert(sizeof(fed_t) == sizeof(void*), "a federation handle is one pointer");

/// The zone is included in the federation (exact; by subtraction when no
/// single zone of it holds the zone).
bool isSubsetOf(const zone_t& zone, const fed_t& fed);
/// The zone meets some zone of the federation.
bool intersects(const zone_t& zone, const fed_t& fed);
/// zone := the hull of the zone and every zone of the federation.
void convexHull(zone_t& zone, const fed_t& fed);

} // namespace dbm

#endif
