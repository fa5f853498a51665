/*
 * Pools of fixed-size entries threaded into a free list. Each chunk is one heap array: word 0
 * links the previously allocated chunk, and the entries follow. take pops the free-list head and
 * give pushes onto it. The chunks are freed only through tearDown, which is registered with atexit
 * the first time any pool grows.
 */
#include "dbm/pool.h"

#include <cassert>
#include <cstdlib>
#include <new>

#include "base/words.h"

namespace dbm {

namespace {

// Constant-initialised, so usable from any dynamic initialiser.
pool_t records(4, 200);
pool_t nodes(2, 600);
bool tearDownRegistered = false;

void tearDownPools() {
    records.tearDown();
    nodes.tearDown();
}

} // namespace

pool_t& recordPool() {
    return records;
}
pool_t& nodePool() {
    return nodes;
}

void pool_t::grow() {
    if (!tearDownRegistered) {
        // Registration happens before the first chunk is allocated, so every allocated chunk is
        // covered by the exit handler; an atexit failure is reported as bad_alloc.
        if (std::atexit(tearDownPools) != 0) throw std::bad_alloc();
        tearDownRegistered = true;
    }
    // The extra word holds the chunk link; a record chunk is 4 * 200 + 1 = 801 words.
    auto* chunk = base::newArray<uintptr_t>(perChunk_ * entryWords_ + 1);
    chunk[0] = reinterpret_cast<uintptr_t>(chunks_);
    chunks_ = chunk;
    uintptr_t* entry = chunk + 1;
    // This chains each entry to the one entryWords_ after it, and the last entry is terminated at
    // the next line. The new chunk's entries replace the free list, which is empty when grow is
    // called.
    for (size_t e = 0; e + 1 < perChunk_; ++e, entry += entryWords_)
        entry[0] = reinterpret_cast<uintptr_t>(entry + entryWords_);
    entry[0] = 0;
    free_ = chunk + 1;
}

void* pool_t::take() {
    if (free_ == nullptr) grow();
    uintptr_t* entry = free_;
    free_ = reinterpret_cast<uintptr_t*>(entry[0]);
    ++taken_;
    return entry;
}

void pool_t::give(void* entry) noexcept {
    assert(taken_ > 0);
    auto* e = static_cast<uintptr_t*>(entry);
    e[0] = reinterpret_cast<uintptr_t>(free_);
    free_ = e;
    // After tearDown, the chunks outlive exit until the last outstanding entry comes back.
    if (--taken_ == 0 && tornDown_) freeChunks();
}

void pool_t::tearDown() noexcept {
    tornDown_ = true;
    if (taken_ == 0) freeChunks();
}

void pool_t::freeChunks() noexcept {
    while (chunks_ != nullptr) {
        uintptr_t* previous = reinterpret_cast<uintptr_t*>(chunks_[0]);
        base::deleteArray(chunks_);
        chunks_ = previous;
    }
    free_ = nullptr;
}

} // namespace dbm
