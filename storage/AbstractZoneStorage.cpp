/*
 * Keeps the chained hash table the zone storages share: link puts a new entry at the head of its
 * chain with one sharer, share adds a sharer, and release drops one, unlinking and freeing the
 * block when the last goes. Callers run prepareInsert before writing a block for link; each
 * entry's back points at the slot that holds it, so release unlinks without walking the chain.
 */
#include "storage/AbstractZoneStorage.h"

#include "base/words.h"

#include <cassert>
#include <new>

namespace storage {

static_assert(AbstractZoneStorage::ENTRY_WORDS * sizeof(uint32_t) >=
                  sizeof(base::LinkedHashEntry *) * 2 + 4,
              "the stored zone follows the links and the count word");

AbstractZoneStorage::AbstractZoneStorage(base::DataAllocator *allocator, bool loadShift)
    : allocator(allocator), count(0), mask(INITIAL_MASK), loadShift(loadShift ? 1 : 0),
      growFlag(true), buckets(base::newArray<base::LinkedHashEntry *>(size_t(INITIAL_MASK) + 1)) {
    for (size_t i = 0; i <= mask; ++i)
        buckets[i] = nullptr;
}

AbstractZoneStorage::~AbstractZoneStorage() {
    base::deleteArray(buckets);
}

void AbstractZoneStorage::clear() {
    count = 0;
    for (size_t i = 0; i <= mask; ++i)
        buckets[i] = nullptr;
}

zone_handle_t AbstractZoneStorage::share(base::LinkedHashEntry *e) {
    if ((e->hash & 0xffff) != SATURATED)
        ++e->hash;
    return handleOf(e);
}

void AbstractZoneStorage::prepareInsert() {
    // Growing before the entry is written keeps the table whole when memory
    // runs out: nothing is counted that is not linked.
    if (growFlag && count + 1 > int64_t(mask >> loadShift)) {
        // With loadShift 1 and the initial mask 0xffff, growth comes at the insert that would make
        // the 32768th entry; with loadShift 0, at the 65536th.
        base::growLinkedHashTable(buckets, mask);
        growFlag = mask < MAX_MASK;
    }
}

zone_handle_t AbstractZoneStorage::link(uint32_t *block, uint32_t hash) {
    base::LinkedHashEntry *e = new (block) base::LinkedHashEntry;
    // Only the high half of the hash is kept; the low half becomes the share count.
    e->hash = (hash & 0xffff0000u) | 1;
    base::LinkedHashEntry **head = &buckets[hash & mask];
    e->next = *head;
    if (e->next != nullptr)
        e->next->back = &e->next;
    e->back = head;
    *head = e;
    ++count;
    return handleOf(e);
}

void AbstractZoneStorage::release(zone_handle_t handle) {
    if (handle == nullptr)
        return;
    base::LinkedHashEntry *e = entryOf(handle);
    const uint32_t sharers = e->hash & 0xffff;
    assert(sharers != 0);
    if (sharers == SATURATED)
        return;
    --e->hash;
    if (sharers > 1)
        return;
    *e->back = e->next;
    if (e->next != nullptr)
        e->next->back = e->back;
    --count;
    // entryWords gives what save allocated (save checks it in debug builds):
    // another size would corrupt the allocator's free lists.
    const size_t words = entryWords(handle);
    uint32_t *block = reinterpret_cast<uint32_t *>(e);
    allocator->deallocate(block, words);
}

} // namespace storage
