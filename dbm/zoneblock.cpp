/*
 * Keeps the memory behind zone handles: matrix blocks come from per-dimension free lists or the
 * heap, and the intern table chains equal matrices into one shared block. Both tables live in
 * namespace globals that build creates on first use and tearDown destroys at exit. The phase
 * steers every path: while live, freed blocks go to free lists and interning works; once torn
 * down, blocks go straight to the heap and internBlock returns its argument. A block's next and
 * back fields serve as its free-list link or its bucket-chain links, depending on whether it is
 * free or interned.
 */
#include "dbm/zoneblock.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "base/hash.h"
#include "base/words.h"

namespace dbm {

namespace {

// Header words in front of the matrix of a block.
constexpr size_t headerWords = sizeof(zoneblock_t) / sizeof(uint32_t);
// The matrix's first word sits right after the header, so heapBlock can size a block in whole
// words and matrix() can point at this + 1.
static_assert(sizeof(zoneblock_t) % sizeof(uint32_t) == 0, "matrix follows the header word-aligned");

constexpr uint32_t initialBucketMask = 0x7fff;    // 32768 buckets
constexpr uint32_t largestBucketMask = 0x3ffffff; // growth stops at 2^26 buckets
constexpr uint32_t initialHeadCount = 16;
constexpr uint32_t headSlack = 8;

const char* const dimensionTooLarge = "zone dimension exceeds 32767 clocks";

// Unbuilt until first use; live while the program runs; torn down at exit,
// after which blocks come from and go back to the heap directly.
enum class Phase : uint8_t { unbuilt, live, tornDown };

// heads[d] is the newest free block of dimension d, linked through next; reference holds the
// tables' own count of the interned dimension-1 block.
struct FreeLists {
    zoneblock_t** heads;
    uint32_t headCount;
    zoneblock_t* reference;
};

// mask is the bucket count minus one; the table grows when count exceeds mask >> shift, and only
// while grow is set.
struct InternTable {
    uint32_t count;
    uint32_t mask;
    uint32_t shift;
    bool grow;
    base::LinkedHashEntry** buckets;
};

// Constant-initialised, so valid before any dynamic initialiser runs.
Phase phase = Phase::unbuilt;
FreeLists freeLists = {nullptr, 0, nullptr};
InternTable internTable = {0, 0, 0, false, nullptr};

zoneblock_t* heapBlock(uint32_t dim) {
    uint32_t* words = base::newWords(headerWords + size_t(dim) * dim);
    return new (words) zoneblock_t;
}

void heapFree(zoneblock_t* block) noexcept {
    block->~zoneblock_t();
    base::deleteWords(reinterpret_cast<uint32_t*>(block));
}

void tearDown();

// Every allocation and the atexit registration happen before any global changes, so a throw frees
// what was taken and leaves the phase unbuilt for the next call to retry. The phase is set live
// before interning because internBlock returns its argument unchanged in any other phase.
void build() {
    base::LinkedHashEntry** buckets = base::newArray<base::LinkedHashEntry*>(initialBucketMask + 1);
    std::memset(buckets, 0, sizeof(*buckets) * (initialBucketMask + 1));
    auto** heads = static_cast<zoneblock_t**>(std::calloc(initialHeadCount, sizeof(zoneblock_t*)));
    zoneblock_t* reference = nullptr;
    try {
        if (heads == nullptr) throw std::bad_alloc();
        reference = heapBlock(1);
        if (std::atexit(tearDown) != 0) throw std::bad_alloc();
    } catch (...) {
        if (reference != nullptr) heapFree(reference);
        std::free(heads);
        base::deleteArray(buckets);
        throw;
    }
    internTable = {0, initialBucketMask, 0, true, buckets};
    freeLists = {heads, initialHeadCount, nullptr};
    phase = Phase::live;
    reference->info() = 1;
    // This count belongs to freeLists.reference and is given up only in tearDown.
    reference->refcount = 1;
    reference->matrix()[0] = rawLeZero;
    // A single block never makes the table grow, so this cannot throw.
    freeLists.reference = internBlock(reference);
}

inline void ensureBuilt() {
    if (phase == Phase::unbuilt) build();
}

// The reference block loses the tables' count while the phase is still live, so if nobody else
// holds it, freeBlock unlinks it and clearFreeLists below returns it to the heap.
void tearDown() {
    if (phase != Phase::live) return;
    zoneblock_t* reference = freeLists.reference;
    freeLists.reference = nullptr;
    releaseBlock(reference);
    // Blocks still held elsewhere leave the table; their last release then
    // finds them neither interned nor with a free list to go to.
    for (uint32_t i = 0; i <= internTable.mask; ++i) {
        for (base::LinkedHashEntry* e = internTable.buckets[i]; e != nullptr; e = e->next) {
            // Clearing the flag keeps a later freeBlock from writing through back into the bucket
            // array deleted below.
            static_cast<zoneblock_t*>(e)->info() &= ~zoneblock_t::internedFlag;
        }
    }
    base::deleteArray(internTable.buckets);
    internTable = {0, 0, 0, false, nullptr};
    clearFreeLists();
    std::free(freeLists.heads);
    freeLists = {nullptr, 0, nullptr};
    phase = Phase::tornDown;
}

} // namespace

// A block reused from a free list keeps its old info and links, which is why the caller must set
// info and refcount; a dimension at or past headCount has no list and always comes from the heap.
zoneblock_t* allocateBlock(uint32_t dim) {
    assert(dim >= 1);
    if (dim > maxZoneDimension) throw std::length_error(dimensionTooLarge);
    ensureBuilt();
    if (dim < freeLists.headCount) {
        zoneblock_t* block = freeLists.heads[dim];
        if (block != nullptr) {
            freeLists.heads[dim] = block->nextBlock();
            return block;
        }
    }
    return heapBlock(dim);
}

zoneblock_t* newBlock(uint32_t dim) {
    zoneblock_t* block = allocateBlock(dim);
    block->info() = dim;
    block->refcount = 1;
    return block;
}

// For example, a dimension-20 block with 16 heads grows them to 28 and zeroes heads 16 to 27; if
// realloc fails, the old heads stay valid and only this block goes to the heap.
void pushFreeBlock(zoneblock_t* block) noexcept {
    uint32_t dim = block->dim();
    if (phase != Phase::live) {
        heapFree(block);
        return;
    }
    if (dim >= freeLists.headCount) {
        uint32_t count = dim + headSlack;
        auto** heads = static_cast<zoneblock_t**>(std::realloc(freeLists.heads, sizeof(zoneblock_t*) * count));
        if (heads == nullptr) {
            heapFree(block);
            return;
        }
        std::memset(heads + freeLists.headCount, 0, sizeof(zoneblock_t*) * (count - freeLists.headCount));
        freeLists.heads = heads;
        freeLists.headCount = count;
    }
    block->next = freeLists.heads[dim];
    freeLists.heads[dim] = block;
}

// back is the address of the bucket slot or of the previous block's next, so unlinking needs no
// search of the chain.
void unlinkInterned(zoneblock_t* block) noexcept {
    assert(block->isInterned());
    *block->back = block->next;
    if (block->next != nullptr) block->next->back = block->back;
    --internTable.count;
    block->info() &= ~zoneblock_t::internedFlag;
}

void freeBlock(zoneblock_t* block) noexcept {
    assert(block->refcount == 0);
    if (block->isInterned()) {
        *block->back = block->next;
        if (block->next != nullptr) block->next->back = block->back;
        --internTable.count;
    }
    pushFreeBlock(block);
}

// The hash is folded into info before the search, so comparing info words first matches dimension
// and hash bits before any cells are compared. With shift 0, a table of 32768 buckets grows when
// the 32768th block goes in.
zoneblock_t* internBlock(zoneblock_t* block) {
    if (block->isInterned() || phase != Phase::live) return block;
    uint32_t dim = block->dim();
    size_t cells = size_t(dim) * dim;
    const auto* words = reinterpret_cast<const uint32_t*>(block->matrix());
    uint32_t h = base::hashWords(words, cells, 0);
    block->info() =
        (h & zoneblock_t::hashMask) | ((block->info() | zoneblock_t::internedFlag) & ~zoneblock_t::hashMask);

    base::LinkedHashEntry** bucket = &internTable.buckets[h & internTable.mask];
    for (base::LinkedHashEntry* e = *bucket; e != nullptr; e = e->next) {
        auto* other = static_cast<zoneblock_t*>(e);
        if (other->info() == block->info() &&
            base::equalWords(reinterpret_cast<const uint32_t*>(other->matrix()), words, cells)) {
            ++other->refcount;
            // The flag set above must be cleared before the release, or freeBlock would unlink a
            // block that was never put in a chain.
            block->info() &= ~zoneblock_t::internedFlag;
            releaseBlock(block);
            return other;
        }
    }
    block->back = bucket;
    block->next = *bucket;
    if (block->next != nullptr) block->next->back = &block->next;
    *bucket = block;
    ++internTable.count;
    if (internTable.count > (internTable.mask >> internTable.shift) && internTable.grow) {
        // Leaves the table as it was if the new bucket array cannot be had.
        base::growLinkedHashTable(internTable.buckets, internTable.mask);
        // grow is recomputed from the mask after growth, so insertion stops growing the table once
        // the mask reaches largestBucketMask.
        internTable.grow = internTable.mask < largestBucketMask;
    }
    return block;
}

// After tearDown the phase is no longer unbuilt, so ensureBuilt does nothing and this returns
// null.
zoneblock_t* referenceBlock() {
    ensureBuilt();
    return freeLists.reference;
}

void clearFreeLists() noexcept {
    for (uint32_t dim = 0; dim < freeLists.headCount; ++dim) {
        zoneblock_t* block = freeLists.heads[dim];
        while (block != nullptr) {
            zoneblock_t* next = block->nextBlock();
            heapFree(block);
            block = next;
        }
        freeLists.heads[dim] = nullptr;
    }
}

uint32_t internedBlockCount() {
    ensureBuilt();
    return internTable.count;
}

uint32_t internBucketCount() {
    ensureBuilt();
    return phase == Phase::live ? internTable.mask + 1 : 0;
}

uint32_t freeListHeadCount() {
    ensureBuilt();
    return freeLists.headCount;
}

zoneblock_t* freeListHead(uint32_t dim) {
    ensureBuilt();
    return dim < freeLists.headCount ? freeLists.heads[dim] : nullptr;
}

} // namespace dbm
