#ifndef TEMPEX_STORAGE_COMPRESSINTSTORAGE_H
#define TEMPEX_STORAGE_COMPRESSINTSTORAGE_H

#include "storage/CopyIntStorage.h"

namespace storage {

/// Integer storage packing the values by their range. Short vectors of small
/// values, and runs of zeros or of -1, live in the handle itself; the rest go
/// to the pool as packed fields of 2^k bits (k = 0 to 5). Handle forms, by
/// the low two bits of the handle's low 32 bits:
///   0 (and 0 itself)  empty vector, or the address of a pooled header word;
///   01  run: bits 2-30 the length, bit 31 set for -1 values, clear for zeros;
///   10  inline: bits 2-3 k, the count at bits 4 to 8 - k, value i in the
///       2^k-bit field from bit 9 - k + i x 2^k; with k = 3 and count 0 the
///       single form, one value in bits 6-31;
///   11  inline delta (scaled family only).
/// A pooled header: bits 0-2 k, bit 3 long count (the length in the next
/// word), bit 4 delta form, bits 5-15 the length below 2048, bits 16-31 the
/// high half of the hash.
class CompressIntStorage : public CopyIntStorage {
public:
    CompressIntStorage(base::DataAllocator *allocator, bool loadShift)
        : CopyIntStorage(allocator, loadShift) {}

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
    uint32_t getLength(int_handle_t handle) const override;

private:
    /// Stores count plain values; m is the OR of their magnitude bits (over
    /// the whole vector for the masked family) and run tells that the whole
    /// vector is zeros (runBits 0) or -1 values (runBits 0x80000000).
    int_handle_t encode(const uint32_t *values, uint32_t count, uint32_t m, bool run,
                        uint32_t runBits, uint32_t hash);
    /// Finds or stores a pooled entry of n fields of 2^k bits.
    int_handle_t storePooled(const uint32_t *fields, uint32_t n, uint32_t k, uint32_t flags,
                             uint32_t hash);
};

} // namespace storage

#endif
