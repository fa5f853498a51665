#ifndef TEMPEX_STORAGE_DISCRETESTORAGE_H
#define TEMPEX_STORAGE_DISCRETESTORAGE_H

// Hash-consed storage of short integer vectors (the discrete part of stored
// states) in the pools of a base::DataAllocator.

#include "base/DataAllocator.h"
#include "base/Object.h"

#include <cstddef>
#include <cstdint>

namespace storage {

/// Names a stored vector in one word. 0 is the empty vector; equal vectors
/// saved with the same family in one storage have equal handles.
using int_handle_t = uintptr_t;

/// A record of the tables unpackTable fills: 40 bytes that begin with the
/// record's key and the next record of its chain (null at the end).
struct TableRecord {
    uint32_t key;
    TableRecord *next;
    unsigned char data[40 - 2 * sizeof(void *)];
};
static_assert(sizeof(TableRecord) == 40, "records are 40 bytes");

/// Interface of the integer-vector storages. A handle is read only by the
/// storage and the family (plain, scaled, masked) that wrote it.
class DiscreteStorage : public base::Object {
public:
    /// allocator may be null only for a storage that never stores anything.
    explicit DiscreteStorage(base::DataAllocator *allocator) : allocator(allocator) {}

    /// For each stored value s, read as an unsigned record index (running
    /// sums for the delta forms, 0 for each value of a run), walks the chain
    /// that starts at records[s] and sets table[key] to each of its records.
    virtual void unpackTable(TableRecord **table, TableRecord *records,
                             int_handle_t handle) const = 0;

    /// Scaled family: vectors of addresses base + 100 x s into an array of
    /// 100-byte records. Every v - base must be a non-negative multiple of
    /// 100 below 100 x 2^32.
    virtual uint32_t loadScaled(uintptr_t *out, int_handle_t handle, uintptr_t base) const = 0;
    virtual int_handle_t saveScaled(const uintptr_t *values, uint32_t n, uint32_t hash,
                                    uintptr_t base) = 0;
    virtual bool equalsScaled(const uintptr_t *values, uint32_t n, uintptr_t base,
                              int_handle_t handle) const = 0;

    /// Writes the stored values to out (room for getLength(handle)); returns
    /// their number.
    virtual uint32_t load(int32_t *out, int_handle_t handle) const = 0;
    /// Stores the n values (hash: the caller's hash of them) and returns the
    /// handle; an equal stored vector is shared. n = 0 gives 0.
    virtual int_handle_t save(const int32_t *values, uint32_t n, uint32_t hash) = 0;
    /// The stored vector has length n and these values.
    virtual bool equals(const int32_t *values, uint32_t n, int_handle_t handle) const = 0;

    /// Masked family: only the values at the set bits of mask (a bit string
    /// of maskWords words, covering the n values) are stored. loadMasked
    /// writes n values, zero at clear bits, and returns the stored length.
    virtual uint32_t loadMasked(int32_t *out, uint32_t n, int_handle_t handle,
                                const uint32_t *mask) const = 0;
    virtual int_handle_t saveMasked(const int32_t *values, uint32_t n, const uint32_t *mask,
                                    uint32_t maskWords, uint32_t hash) = 0;
    virtual bool equalsMasked(const int32_t *values, uint32_t n, int_handle_t handle,
                              const uint32_t *mask, uint32_t maskWords) const = 0;

    /// Forgets every entry; their words stay in the allocator.
    virtual void clear() = 0;
    /// Stored vectors are never freed one by one: does nothing.
    virtual void release(int_handle_t handle) = 0;
    /// Number of stored values (0 for the null handle).
    virtual uint32_t getLength(int_handle_t handle) const = 0;

protected:
    Ref<base::DataAllocator> allocator;
};

/// A new, empty storage: CompressIntStorage for kind 1, CopyIntStorage for
/// any other kind. With loadShift the table grows at half load.
DiscreteStorage *createIntStorage(base::DataAllocator *allocator, bool loadShift, int kind);
/// "Compress integers" for kind 1, "Copy integers" otherwise.
const char *intStorageName(int kind);
/// The kinds in the order they are offered (0, 0, 1) for index 0 to 2.
int intStorageKindAt(int index);

} // namespace storage

#endif
