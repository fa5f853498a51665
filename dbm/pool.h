#ifndef TEMPEX_DBM_POOL_H
#define TEMPEX_DBM_POOL_H

// Pools of the federation records and list nodes: fixed-size entries of
// pointer-sized words, taken from and returned to a free list, and grown one
// chunk at a time. Entries are never given back to the heap while the
// program runs; the chunks are freed at exit, or on the return of the last
// entry still taken at exit (a federation with static storage duration).

#include <cstddef>
#include <cstdint>

namespace dbm {

class pool_t {
public:
    /// entryWords pointer-sized words per entry (at least 1), perChunk
    /// entries per chunk.
    constexpr pool_t(size_t entryWords, size_t perChunk) noexcept : entryWords_(entryWords), perChunk_(perChunk) {}
    pool_t(const pool_t&) = delete;
    pool_t& operator=(const pool_t&) = delete;

    /// An entry; its contents are stale except word 0. std::bad_alloc when a
    /// new chunk cannot be had.
    void* take();
    /// Returns an entry of this pool to the head of its free list.
    void give(void* entry) noexcept;

    size_t entryBytes() const { return entryWords_ * sizeof(uintptr_t); }
    /// Number of entries taken and not yet returned.
    size_t taken() const { return taken_; }

    /// Frees every chunk when no entry is taken; else frees them when the last
    /// one comes back. Runs at exit.
    void tearDown() noexcept;

private:
    void grow();
    void freeChunks() noexcept;

    size_t entryWords_;
    size_t perChunk_;
    uintptr_t* chunks_ = nullptr; // word 0 of each chunk links the previous one
    uintptr_t* free_ = nullptr;   // entries linked through their word 0
    size_t taken_ = 0;
    bool tornDown_ = false;
};

/// Pool of federation records: four words per entry, 200 per chunk.
pool_t& recordPool();
/// Pool of federation list nodes: two words per entry, 600 per chunk.
pool_t& nodePool();

} // namespace dbm

#endif
