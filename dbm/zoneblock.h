#ifndef TEMPEX_DBM_ZONEBLOCK_H
#define TEMPEX_DBM_ZONEBLOCK_H

// Memory of the zone library: matrix blocks recycled through one free list
// per dimension, and the global intern table in which equal matrices share
// one block.
//
// The tables are built on first use and torn down at exit. A block released
// after the tear-down (say by a zone with static storage duration) goes
// straight back to the heap, so late releases never touch freed tables.

#include <cstddef>
#include <cstdint>

#include "base/OpenHashTable.h"
#include "dbm/constraints.h"

namespace dbm {

/// Largest dimension a zone can have: the info word keeps it in 15 bits.
constexpr uint32_t maxZoneDimension = 0x7fff;

/// A reference-counted matrix block. The base's hash word is the info word:
/// bits 0-14 the dimension, bits 15-30 bits 15-30 of the matrix's hash
/// (meaningful while interned), bit 31 set while in the intern table. next
/// links the block into its free list while free and into its bucket chain
/// while interned; back is the address of the word that points to it while
/// interned. The dim x dim matrix follows the header, always closed and
/// non-empty while a handle refers to the block.
struct zoneblock_t : base::LinkedHashEntry {
    int32_t refcount; ///< number of holders; 1 for a fresh block

    static constexpr uint32_t dimensionMask = 0x7fff;
    static constexpr uint32_t hashMask = 0x7fff8000;
    static constexpr uint32_t internedFlag = 0x80000000;

    uint32_t& info() { return hash; }
    uint32_t info() const { return hash; }
    uint32_t dim() const { return hash & dimensionMask; }
    bool isInterned() const { return (hash & internedFlag) != 0; }
    raw_t* matrix() { return reinterpret_cast<raw_t*>(this + 1); }
    const raw_t* matrix() const { return reinterpret_cast<const raw_t*>(this + 1); }
    zoneblock_t* nextBlock() const { return static_cast<zoneblock_t*>(next); }
};

/// A block for a matrix of dimension dim (1 <= dim <= maxZoneDimension): the
/// head of the free list of dim, else a new one from the heap. The caller sets
/// info() := dim and refcount := 1. std::length_error for a dimension above
/// maxZoneDimension; std::bad_alloc when memory is out.
zoneblock_t* allocateBlock(uint32_t dim);

/// A block as allocateBlock gives it, with info() = dim and refcount = 1.
zoneblock_t* newBlock(uint32_t dim);

/// Puts a block that nobody holds at the head of the free list of its
/// dimension, growing the list heads to dimension + 8 when needed. Never
/// throws: should the heads not grow, the block goes back to the heap.
void pushFreeBlock(zoneblock_t* block) noexcept;

/// Frees a block whose count reached 0: unlinks it from the intern table
/// when interned, then pushFreeBlock.
void freeBlock(zoneblock_t* block) noexcept;

/// Drops one count of a block and frees it at 0.
inline void releaseBlock(zoneblock_t* block) noexcept {
    if (--block->refcount == 0) freeBlock(block);
}

/// Takes an interned block out of the intern table (bit 31 cleared).
void unlinkInterned(zoneblock_t* block) noexcept;

/// Interns a block that the caller holds one count of: returns the block now
/// holding the matrix, either this one (inserted into the table) or an equal
/// interned one, which gains a count while this one loses the caller's.
/// An interned block is returned as it is.
zoneblock_t* internBlock(zoneblock_t* block);

/// The block of the zone of the reference clock alone (dimension 1, cell
/// <=0), interned and held by the tables; null after the tear-down. The
/// caller takes a count when it keeps it.
zoneblock_t* referenceBlock();

/// Gives every block of every free list back to the heap.
void clearFreeLists() noexcept;

// Observation of the tables (built on first use), for diagnostics and tests.

/// Number of blocks in the intern table.
uint32_t internedBlockCount();
/// Number of buckets of the intern table (32768 at start).
uint32_t internBucketCount();
/// Number of free-list heads (16 at start).
uint32_t freeListHeadCount();
/// Head of the free list of dim, null when that list is empty or absent.
zoneblock_t* freeListHead(uint32_t dim);

} // namespace dbm

#endif
