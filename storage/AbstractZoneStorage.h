#ifndef TEMPEX_STORAGE_ABSTRACTZONESTORAGE_H
#define TEMPEX_STORAGE_ABSTRACTZONESTORAGE_H

#include "base/OpenHashTable.h"
#include "storage/ZoneStorage.h"

#include <cstddef>
#include <cstdint>

namespace storage {

/// The table the zone storages share. An entry is a pool block: the chain
/// link and the back-link (pointer-sized each), the word with the high half
/// of the hash in bits 16-31 and the share count in bits 0-15, then the
/// stored zone, whose address is the handle. A share count of 0xffff is
/// saturated: it never changes again and the entry stays until clear.
class AbstractZoneStorage : public ZoneStorage {
public:
    static constexpr uint32_t INITIAL_MASK = 0xffff;
    static constexpr uint32_t MAX_MASK = 0x3ffffff;
    static constexpr uint32_t SATURATED = 0xffff;
    /// Words in front of the stored zone.
    static constexpr size_t ENTRY_WORDS =
        (offsetof(base::LinkedHashEntry, hash) + sizeof(uint32_t)) / sizeof(uint32_t);

    AbstractZoneStorage(base::DataAllocator *allocator, bool loadShift);
    ~AbstractZoneStorage() override;
    AbstractZoneStorage(const AbstractZoneStorage &) = delete;
    AbstractZoneStorage &operator=(const AbstractZoneStorage &) = delete;

    void clear() override;
    void release(zone_handle_t handle) override;

    /// Number of stored zones.
    int64_t size() const { return count; }
    uint32_t bucketMask() const { return mask; }
    /// Sharers of a stored zone (not null).
    static uint32_t shareCount(zone_handle_t handle) { return entryOf(handle)->hash & 0xffff; }

protected:
    static base::LinkedHashEntry *entryOf(zone_handle_t handle) {
        return reinterpret_cast<base::LinkedHashEntry *>(handle - ENTRY_WORDS);
    }
    static zone_handle_t handleOf(base::LinkedHashEntry *e) {
        return reinterpret_cast<uint32_t *>(e) + ENTRY_WORDS;
    }

    /// First entry of the chain of hash.
    base::LinkedHashEntry *chain(uint32_t hash) const { return buckets[hash & mask]; }
    /// One more sharer of a stored zone, unless saturated.
    static zone_handle_t share(base::LinkedHashEntry *e);
    /// Grows the table when the next entry is due to make it.
    void prepareInsert();
    /// Links the written block of a new zone at the head of the chain of hash
    /// with one sharer; returns its handle.
    zone_handle_t link(uint32_t *block, uint32_t hash);
    /// Words of the entry that holds the stored zone, as save allocated them.
    virtual size_t entryWords(zone_handle_t handle) const = 0;

    Ref<base::DataAllocator> allocator;

private:
    int64_t count;
    uint32_t mask;
    uint32_t loadShift;
    bool growFlag;
    base::LinkedHashEntry **buckets;
};

} // namespace storage

#endif
