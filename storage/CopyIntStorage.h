#ifndef TEMPEX_STORAGE_COPYINTSTORAGE_H
#define TEMPEX_STORAGE_COPYINTSTORAGE_H

#include "base/OpenHashTable.h"
#include "storage/DiscreteStorage.h"

#include <cstddef>
#include <cstdint>

namespace storage {

/// Integer storage keeping plain copies. An entry is a pool block: the chain
/// link (pointer-sized), the header word (high half of the hash in bits
/// 16-31, the length in bits 0-15, or 0x8000 and the length in the next
/// word), then the values. A handle is the address of the header word.
class CopyIntStorage : public DiscreteStorage {
public:
    /// Buckets at construction.
    static constexpr uint32_t INITIAL_MASK = 0xffff;
    /// The table stops growing at 2^26 buckets; chains grow from then on.
    static constexpr uint32_t MAX_MASK = 0x3ffffff;

    CopyIntStorage(base::DataAllocator *allocator, bool loadShift);
    ~CopyIntStorage() override;
    CopyIntStorage(const CopyIntStorage &) = delete;
    CopyIntStorage &operator=(const CopyIntStorage &) = delete;

    void unpackTable(TableRecord **table, TableRecord *records, int_handle_t handle) const override;
    uint32_t loadScaled(uintptr_t *out, int_handle_t handle, uintptr_t base) const override;
    int_handle_t saveScaled(const uintptr_t *values, uint32_t n, uint32_t hash,
                            uintptr_t base) override;
    bool equalsScaled(const uintptr_t *values, uint32_t n, uintptr_t base,
                      int_handle_t handle) const override;
    uint32_t load(int32_t *out, int_handle_t handle) const override;
    int_handle_t save(const int32_t *values, uint32_t n, uint32_t hash) override;
    bool equals(const int32_t *values, uint32_t n, int_handle_t handle) const override;
    uint32_t loadMasked(int32_t *out, uint32_t n, int_handle_t handle,
                        const uint32_t *mask) const override;
    int_handle_t saveMasked(const int32_t *values, uint32_t n, const uint32_t *mask,
                            uint32_t maskWords, uint32_t hash) override;
    bool equalsMasked(const int32_t *values, uint32_t n, int_handle_t handle, const uint32_t *mask,
                      uint32_t maskWords) const override;
    void clear() override;
    void release(int_handle_t handle) override;
    uint32_t getLength(int_handle_t handle) const override;

    /// Number of entries in the table.
    int64_t size() const { return count; }
    /// Number of buckets less one.
    uint32_t bucketMask() const { return mask; }

protected:
    /// Words in front of an entry's header word (the chain link).
    static constexpr size_t LINK_WORDS = sizeof(base::HashEntry *) / sizeof(uint32_t);

    /// First entry of the chain of hash.
    base::HashEntry *chain(uint32_t hash) const { return buckets[hash & mask]; }
    /// A new entry of `words` words (the link included) with this header at
    /// the head of the chain of hash; grows the table first when it is due.
    /// Returns the address of the header word.
    uint32_t *insert(uint32_t hash, uint32_t header, size_t words);

    static uint32_t *headerOf(base::HashEntry *e) { return &e->hash; }
    static const uint32_t *headerOf(const base::HashEntry *e) { return &e->hash; }
    static const uint32_t *handleWords(int_handle_t handle) {
        return reinterpret_cast<const uint32_t *>(handle);
    }

private:
    int_handle_t store(const uint32_t *words, uint32_t n, uint32_t hash);
    bool storedEquals(const uint32_t *words, uint32_t n, int_handle_t handle) const;
    static uint32_t storedLength(const uint32_t *header);
    static const uint32_t *storedValues(const uint32_t *header);

    int64_t count;
    uint32_t mask;
    uint32_t loadShift;
    bool growFlag;
    base::HashEntry **buckets;
};

} // namespace storage

#endif
