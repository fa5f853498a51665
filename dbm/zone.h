#ifndef TEMPEX_DBM_ZONE_H
#define TEMPEX_DBM_ZONE_H

// The one-word zone handle: a counted, copy-on-write share of a matrix block,
// or the empty zone of a given dimension encoded in the word itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dbm/constraints.h"
#include "dbm/zoneblock.h"

namespace dbm {

/// Source of the clock names that the text form of a zone prints.
class ClockNames {
public:
    virtual ~ClockNames() = default;
    /// Name of clock i (i >= 1).
    virtual std::string getName(uint32_t clock) const = 0;
};

/// A zone: an even word is a zoneblock_t* holding one count of the block; an
/// odd word (dim << 1) | 1 is the empty zone of dimension dim. A handle never
/// refers to an empty matrix: an operation whose result is empty gives up the
/// block and keeps the empty tag of the same dimension.
///
/// Operations marked "non-empty only" must not be called on an empty zone.
/// Every mutating operation copies a shared block (or takes an interned one
/// out of the intern table) only when it really changes the matrix.
class zone_t {
public:
    /// The empty zone of dimension 1.
    constexpr zone_t() noexcept : word_(3) {}
    /// The empty zone of dimension dim; std::length_error above maxZoneDimension.
    explicit zone_t(uint32_t dim);
    /// A handle that takes over the caller's count of block.
    static zone_t adopt(zoneblock_t* block) noexcept {
        zone_t z;
        z.word_ = reinterpret_cast<uintptr_t>(block);
        return z;
    }
    /// A new handle sharing the zone of the reference clock alone.
    static zone_t referenceZone();

    zone_t(const zone_t& other) noexcept : word_(other.word_) {
        if (!other.isEmpty()) ++other.block()->refcount;
    }
    zone_t(zone_t&& other) noexcept : word_(other.word_) { other.word_ = emptyWord(other.getDimension()); }
    zone_t& operator=(const zone_t& other) noexcept {
        if (!other.isEmpty()) ++other.block()->refcount;
        release();
        word_ = other.word_;
        return *this;
    }
    zone_t& operator=(zone_t&& other) noexcept {
        if (this != &other) {
            release();
            word_ = other.word_;
            other.word_ = emptyWord(other.getDimension());
        }
        return *this;
    }
    ~zone_t() { release(); }

    void swap(zone_t& other) noexcept {
        uintptr_t w = word_;
        word_ = other.word_;
        other.word_ = w;
    }

    // ---- Representation ---------------------------------------------------

    bool isEmpty() const { return (word_ & 1) != 0; }
    uint32_t getDimension() const { return isEmpty() ? uint32_t(word_ >> 1) : block()->dim(); }
    /// The block, null for an empty zone.
    zoneblock_t* getBlock() const { return isEmpty() ? nullptr : block(); }
    /// The matrix, null for an empty zone.
    const raw_t* getMatrix() const { return isEmpty() ? nullptr : block()->matrix(); }
    /// The handle's word: equal words are the same block or the same empty tag.
    uintptr_t getWord() const { return word_; }
    /// Gives up the block; the zone becomes empty with its dimension.
    void setEmpty() noexcept {
        uint32_t dim = getDimension();
        release();
        word_ = emptyWord(dim);
    }

    // ---- Assignment -------------------------------------------------------

    /// All clocks >= 0; for dimension 1 the shared reference zone.
    void setInit();
    /// Every clock 0; for dimension 1 the shared reference zone.
    void setZero();
    /// A copy of the closed, non-empty matrix of dimension dim.
    void assign(const raw_t* dbm, uint32_t dim);
    /// Copies the matrix into out; an empty zone writes -1 into out[0] only.
    void copyTo(raw_t* out) const;

    // ---- Comparison -------------------------------------------------------

    /// Same word, or both non-empty of one dimension with equal cells.
    bool operator==(const zone_t& other) const;
    bool operator!=(const zone_t& other) const { return !(*this == other); }
    /// Non-empty and equal to the matrix (of this zone's dimension).
    bool equals(const raw_t* dbm) const;
    /// Inclusion; false for zones of different dimensions.
    bool isSubsetOf(const zone_t& other) const;
    /// Exact relation; Different for zones of different dimensions.
    relation_t relation(const zone_t& other) const;
    relation_t relation(const raw_t* dbm, uint32_t dim) const;
    bool isStrictSubsetOf(const raw_t* dbm) const;
    bool isStrictSupersetOf(const raw_t* dbm) const;
    /// The point where every clock is 0 lies in the zone.
    bool containsZero() const;
    /// Largest v([i][0]) - v([i][k]) over the clocks with an upper bound;
    /// 2^30 - 1 when none has one; minusInfinity for an empty zone.
    int32_t maxLowerDistance(uint32_t k) const;

    // ---- Hull and intersection --------------------------------------------

    /// Cellwise maximum with a matrix of the same dimension. Non-empty only.
    void convexHullNonEmpty(const raw_t* dbm, uint32_t dim);
    void convexHull(const raw_t* dbm);
    void convexHull(const zone_t& other);
    /// Intersects with a matrix of the same dimension. Non-empty only. True
    /// means the matrix lies strictly inside this shared zone, which was left
    /// alone so that the caller can put the matrix in its place.
    bool intersectWith(const raw_t* dbm, uint32_t dim);
    /// Intersects with a zone of the same dimension (shares it when it is the result).
    void intersectWith(const zone_t& other);
    /// Intersects with a matrix, taking a private copy of it when it is the result.
    void intersectWithCopy(const raw_t* dbm);
    /// The zones (of one dimension) share a point.
    bool intersects(const zone_t& other) const;
    bool intersects(const raw_t* dbm) const;

    // ---- Constraints (non-empty only; false when the zone became empty) ----

    bool constrain(uint32_t i, uint32_t j, raw_t raw);
    /// x_k = v, k >= 1.
    bool constrainClockValue(uint32_t k, int32_t v);
    bool constrainMany(const constraint_t* constraints, size_t n);
    /// constrainMany with clock indices mapped through table.
    bool constrainManyIndexed(const int32_t* table, const constraint_t* constraints, size_t n);

    // ---- Time and clock operations (non-empty only) ------------------------

    void delay();
    void past();
    void freeClock(uint32_t k);
    void dropUpperBounds(uint32_t k);
    void dropLowerBounds(uint32_t k);
    void dropAllUpperBounds();
    void dropAllLowerBounds();
    /// x_k := v, k >= 1.
    void resetClock(uint32_t k, int32_t v);
    /// x_a := x_b.
    void copyClock(uint32_t a, uint32_t b);
    /// x_a := x_b + c.
    void assignClockSum(uint32_t a, uint32_t b, int32_t c);
    /// x_a := x_b + c; nothing for an empty zone.
    void updateClock(uint32_t a, uint32_t b, int32_t c);
    void weakenColumn(uint32_t k);
    void weakenRow(uint32_t k);
    void weakenAll();
    void swapClocks(uint32_t a, uint32_t b);

    // ---- Points -----------------------------------------------------------
    // A point has one value per clock, the reference clock's (0) first; one of
    // another dimension than the zone's is not contained.

    bool containsPoint(const std::vector<int32_t>& point) const;
    bool containsPoint(const int32_t* point, uint32_t dim) const;
    bool containsRealPoint(const std::vector<double>& point) const;
    bool containsRealPoint(const double* point, uint32_t dim) const;
    /// Least delay after which the point (of this zone's dimension) lies in
    /// the zone: true with delay set, or false with the largest double.
    bool delayToEnter(const double* point, uint32_t dim, double& delay) const;
    /// A valuation in the zone: valuation is resized to the dimension; the
    /// clocks whose flag is set (all when freeFlags is null) are computed and
    /// their flags cleared, the others keep their given values.
    /// std::out_of_range for an empty zone or when no valuation is found.
    std::vector<double>& getValuation(std::vector<double>& valuation, bool* freeFlags = nullptr) const;

    // ---- Resizing ---------------------------------------------------------

    /// Moves the zone to the clock set newBits (bit strings of words words);
    /// positionTable receives the new index of every new position.
    void resize(const uint32_t* oldBits, const uint32_t* newBits, size_t words, uint32_t* positionTable);
    /// Moves the zone to newDim clocks; oldIndex gives the old index of each
    /// new clock (-1 for a new, unconstrained clock).
    void resizeByTable(const int32_t* oldIndex, uint32_t newDim);

    // ---- Text -------------------------------------------------------------

    /// "false", "true", or the constraints of the minimal graph joined by
    /// " && " in parentheses, such as "(x<=3 && y-x==2)".
    std::string toString(const ClockNames& names) const;

private:
    static uintptr_t emptyWord(uint32_t dim) { return (uintptr_t(dim) << 1) | 1; }
    zoneblock_t* block() const { return reinterpret_cast<zoneblock_t*>(word_); }
    raw_t* cells() const { return block()->matrix(); }
    void release() noexcept {
        if (!isEmpty()) releaseBlock(block());
    }
    /// Gives up the block and becomes empty (after an empty result).
    void becomeEmpty(uint32_t dim) noexcept {
        release();
        word_ = emptyWord(dim);
    }
    /// Drops a private block that an operation found empty.
    void discardPrivate(uint32_t dim) noexcept {
        pushFreeBlock(block());
        word_ = emptyWord(dim);
    }
    /// Holds the block: the old one, if any, is released.
    void take(zoneblock_t* b) noexcept {
        release();
        word_ = reinterpret_cast<uintptr_t>(b);
    }
    /// The block is shared or interned, so a change must go through makeWritable.
    bool guarded() const { return block()->refcount > 1 || block()->isInterned(); }
    bool intersectPrivate(const raw_t* dbm, uint32_t dim);
    bool constrainManyPrivate(const int32_t* table, const constraint_t* constraints, size_t n);
    bool constrainManyShared(const int32_t* table, const constraint_t* constraints, size_t n);
    void takeReference();

    friend void internZone(zone_t& zone);
    friend raw_t* makeWritable(zone_t& zone);
    friend raw_t* makeWritableOrAllocate(zone_t& zone);

    uintptr_t word_;
};

static_assert(sizeof(zone_t) == sizeof(void*), "a zone handle is one pointer-sized word");

/// Puts the zone's matrix into the global intern table: the handle moves to
/// an equal interned block when there is one. Nothing for an empty zone or
/// an interned block.
void internZone(zone_t& zone);

/// A matrix of the (non-empty) zone that the caller may change: a shared
/// block is replaced by a private copy, a private interned block leaves the
/// intern table. The new block is taken before the shared one loses its
/// count, so std::bad_alloc leaves the handle as it was.
raw_t* makeWritable(zone_t& zone);

/// As makeWritable; an empty zone takes a fresh block of its dimension whose
/// matrix is left for the caller to fill with a closed, non-empty matrix.
raw_t* makeWritableOrAllocate(zone_t& zone);

/// The constraint when the zone implies it or meets it; its negation
/// {j, i, 1 - raw} when the zone lies wholly outside it or is empty.
constraint_t pickSatisfiableConstraint(const zone_t& zone, constraint_t constraint);

} // namespace dbm

#endif
