#ifndef TEMPEX_BASE_DATAALLOCATOR_H
#define TEMPEX_BASE_DATAALLOCATOR_H

#include "base/Object.h"
#include "base/words.h"

#include <cstddef>
#include <cstdint>

namespace base {

/// Pool allocator of word blocks for stored states: 16 MiB pools cut with a
/// bump pointer, given-back blocks kept on exact-size free lists, no header
/// per block. Memory goes back to the heap only when the allocator is
/// destroyed (or reset). Shared through counted holders.
///
/// Every block is a whole number of pointer-sized units (an odd request gets
/// one word more) and pointer-aligned, so it can hold pointers and, once
/// free, its list link. The caller gives a block back with the size it asked
/// for. A request larger than a pool gets a pool of its own, which goes back
/// to the heap when the block is given back.
class DataAllocator : public Object {
public:
    /// Words of block space in one pool.
    static constexpr size_t POOL_WORDS = 0x400000;
    /// Free-list heads at construction (sizes 0 to 144).
    static constexpr uint32_t INITIAL_FREE_LISTS = 145;

    DataAllocator();
    ~DataAllocator() override;
    DataAllocator(const DataAllocator&) = delete;
    DataAllocator& operator=(const DataAllocator&) = delete;

    /// A block of n words, contents undefined; null for n = 0.
    uint32_t* allocate(size_t n);
    /// Gives back a block of n words from allocate(n); nothing for n = 0.
    void deallocate(uint32_t* block, size_t n);
    /// Makes every block free at once: keeps the newest pool only, empties
    /// the free lists.
    void reset();
    /// Debugging check: the block lies in the used part of a pool and is not
    /// on the free list of its size.
    bool owns(const uint32_t* block, size_t n) const;

    uint32_t getFreeListCount() const { return freeListCount; }
    size_t getPoolCount() const;
    /// Words in blocks handed out and not given back (for measurements).
    size_t getUsedWords() const { return usedWords; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Pool {
        Pool* previous; // older pool, null for the oldest
        size_t words;   // block space, POOL_WORDS except for oversized blocks
        uint32_t* space() { return reinterpret_cast<uint32_t*>(this + 1); }
        const uint32_t* space() const { return reinterpret_cast<const uint32_t*>(this + 1); }
    };

    static Pool* newPool(size_t words, Pool* previous);
    /// A block of n (rounded) words.
    uint32_t* take(size_t n);
    void push(uint32_t* block, size_t n);
    void growFreeLists(size_t n);
    uint32_t* allocateOversized(size_t n);
    void releaseOversized(uint32_t* block, size_t n);

    FreeBlock** freeLists;  // head per size in words; entry 0 unused
    uint32_t freeListCount; // entries of freeLists
    Pool* pools;            // newest pool first
    uint32_t* next;         // bump pointer in the newest pool
    uint32_t* end;          // end of the newest pool's space
    size_t usedWords = 0;   // in blocks handed out
};

/// Callback pair placing encoded matrices in a pool; context is the
/// DataAllocator.
uint32_t* poolAllocate(size_t n, void* allocator);
void poolRelease(uint32_t* block, size_t n, void* allocator);

/// The pool pair {poolAllocate, poolRelease}.
extern const WordAllocator poolWordAllocator;

} // namespace base

#endif
