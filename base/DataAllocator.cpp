#include "base/DataAllocator.h"

#include <cassert>
#include <new>

namespace base {

namespace {

// Blocks are whole pointer-sized units so that each one is pointer-aligned
// and, once free, can hold its list link.
constexpr size_t UNIT_WORDS = sizeof(void*) / sizeof(uint32_t);
static_assert(UNIT_WORDS >= 1 && (UNIT_WORDS & (UNIT_WORDS - 1)) == 0, "odd pointer size");

inline size_t blockWords(size_t n) {
    return (n + (UNIT_WORDS - 1)) & ~(UNIT_WORDS - 1);
}

} // namespace

static_assert(sizeof(void*) % sizeof(uint32_t) == 0, "pointers are whole words");

DataAllocator::DataAllocator()
    : freeLists(newArray<FreeBlock*>(INITIAL_FREE_LISTS)), freeListCount(INITIAL_FREE_LISTS),
      pools(nullptr), next(nullptr), end(nullptr) {
    for (uint32_t i = 0; i < freeListCount; ++i) freeLists[i] = nullptr;
    try {
        pools = newPool(POOL_WORDS, nullptr);
    } catch (...) {
        deleteArray(freeLists);
        throw;
    }
    next = pools->space();
    end = next + POOL_WORDS;
}

DataAllocator::~DataAllocator() {
    while (pools != nullptr) {
        Pool* older = pools->previous;
        freeGuarded(pools);
        pools = older;
    }
    deleteArray(freeLists);
}

DataAllocator::Pool* DataAllocator::newPool(size_t words, Pool* previous) {
    static_assert(sizeof(Pool) % sizeof(void*) == 0, "pool space must stay pointer-aligned");
    // Sized in words so that the guard of the word allocation applies.
    const size_t headerWords = sizeof(Pool) / sizeof(uint32_t);
    if (words > MAX_GUARDED_ELEMENTS - headerWords) throw std::bad_alloc();
    Pool* pool = static_cast<Pool*>(allocateGuarded(headerWords + words, sizeof(uint32_t)));
    pool->previous = previous;
    pool->words = words;
    return pool;
}

size_t DataAllocator::getPoolCount() const {
    size_t count = 0;
    for (const Pool* p = pools; p != nullptr; p = p->previous) ++count;
    return count;
}

void DataAllocator::growFreeLists(size_t n) {
    // A table of n + 8 heads, the old ones copied and the new ones cleared.
    const size_t count = n + 8;
    FreeBlock** grown = newArray<FreeBlock*>(count);
    for (uint32_t i = 0; i < freeListCount; ++i) grown[i] = freeLists[i];
    for (size_t i = freeListCount; i < count; ++i) grown[i] = nullptr;
    deleteArray(freeLists);
    freeLists = grown;
    freeListCount = static_cast<uint32_t>(count);
}

void DataAllocator::push(uint32_t* block, size_t n) {
    assert(n >= UNIT_WORDS && n % UNIT_WORDS == 0);
    if (n >= freeListCount) growFreeLists(n);
    freeLists[n] = new (block) FreeBlock{freeLists[n]};
}

uint32_t* DataAllocator::allocate(size_t n) {
    if (n == 0) return nullptr;
    n = blockWords(n);
    uint32_t* block = take(n);
    usedWords += n;
    return block;
}

uint32_t* DataAllocator::take(size_t n) {
    if (n < freeListCount && freeLists[n] != nullptr) {
        FreeBlock* b = freeLists[n];
        freeLists[n] = b->next;
        return reinterpret_cast<uint32_t*>(b);
    }
    if (n <= size_t(end - next)) {
        uint32_t* block = next;
        next += n;
        return block;
    }
    if (n > POOL_WORDS) return allocateOversized(n);
    // The newest pool cannot hold the block: its rest becomes a free block
    // and a new pool takes over. Take the pool first so that a failure
    // leaves the allocator as it was.
    Pool* pool = newPool(POOL_WORDS, pools);
    const size_t rest = size_t(end - next);
    if (rest >= UNIT_WORDS) {
        try {
            push(next, rest);
        } catch (...) {
            freeGuarded(pool);
            throw;
        }
    }
    pools = pool;
    uint32_t* block = pool->space();
    next = block + n;
    end = block + POOL_WORDS;
    return block;
}

uint32_t* DataAllocator::allocateOversized(size_t n) {
    // A pool of its own, linked behind the newest so that the bump pointer
    // stays where it is.
    Pool* pool = newPool(n, pools->previous);
    pools->previous = pool;
    return pool->space();
}

void DataAllocator::releaseOversized(uint32_t* block, size_t n) {
    for (Pool** link = &pools->previous; *link != nullptr; link = &(*link)->previous) {
        Pool* pool = *link;
        if (pool->space() == block) {
            assert(pool->words == n);
            (void)n;
            *link = pool->previous;
            freeGuarded(pool);
            return;
        }
    }
    assert(!"oversized block not from this allocator");
}

void DataAllocator::deallocate(uint32_t* block, size_t n) {
    if (n == 0) return;
    assert(block != nullptr);
    n = blockWords(n);
    usedWords -= n;
    if (n > POOL_WORDS) {
        releaseOversized(block, n);
    } else if (block + n == next) {
        // The last block cut from the newest pool: only it is taken back.
        next = block;
    } else {
        push(block, n);
    }
}

void DataAllocator::reset() {
    Pool* older = pools->previous;
    while (older != nullptr) {
        Pool* p = older->previous;
        freeGuarded(older);
        older = p;
    }
    pools->previous = nullptr;
    usedWords = 0;
    next = pools->space();
    end = next + POOL_WORDS;
    for (uint32_t i = 0; i < freeListCount; ++i) freeLists[i] = nullptr;
}

bool DataAllocator::owns(const uint32_t* block, size_t n) const {
    if (block == nullptr) return false;
    const size_t words = blockWords(n);
    // Addresses of different pools are compared as integers: they are
    // separate allocations.
    const uintptr_t b = reinterpret_cast<uintptr_t>(block);
    const uintptr_t e = b + words * sizeof(uint32_t);
    auto within = [b, e](const uint32_t* from, const uint32_t* to) {
        return reinterpret_cast<uintptr_t>(from) <= b && e <= reinterpret_cast<uintptr_t>(to);
    };
    bool used = within(pools->space(), next);
    for (const Pool* p = pools->previous; !used && p != nullptr; p = p->previous) {
        used = within(p->space(), p->space() + p->words);
    }
    if (!used) return false;
    if (words < freeListCount) {
        for (const FreeBlock* f = freeLists[words]; f != nullptr; f = f->next) {
            if (reinterpret_cast<const uint32_t*>(f) == block) return false;
        }
    }
    return true;
}

uint32_t* poolAllocate(size_t n, void* allocator) {
    return static_cast<DataAllocator*>(allocator)->allocate(n);
}

void poolRelease(uint32_t* block, size_t n, void* allocator) {
    static_cast<DataAllocator*>(allocator)->deallocate(block, n);
}

const WordAllocator poolWordAllocator = {poolAllocate, poolRelease};

} // namespace base
