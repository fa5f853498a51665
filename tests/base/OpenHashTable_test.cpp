/*
 * Tests table doubling for singly and doubly linked chains. Each test builds a 65536-bucket table
 * by hand, grows it, and then checks every entry. An entry must sit in its old bucket, or in that
 * bucket plus 0x10000 when bit 16 of its hash is set. For linked entries, back must point at the
 * link that holds it. A growth that would pass the allocation guard must throw and leave the table
 * and mask untouched.
 */
#include "base/OpenHashTable.h"

#include "base/words.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

const uint32_t OLD_MASK = 0xffff; // 65536 buckets

// Entries keep a count in the low 16 bits of the hash word, as the storages
// do, so the bucket follows from the full hash, not from the stored word.
uint32_t fullHash(size_t i) {
    // Multiplying spreads the bits of i, and the xor puts i into the upper half so that bit 16
    // varies. Example: i = 1 gives 0x9e3779b1 ^ 0x10000 = 0x9e2779b1, with bit 16 clear.
    return uint32_t(i * 0x9e3779b1u) ^ uint32_t(i << 16);
}
uint32_t storedWord(size_t i) {
    // The stored word keeps only the hash's high half, which holds bit 16, the one bit that
    // doubling from mask 0xffff reads. Example: i = 1 stores 0x9e270001.
    return (fullHash(i) & 0xffff0000u) | uint32_t(i & 0xffff);
}

template <typename Entry>
Entry** newTable(size_t n) {
    // Every slot must start null, because an empty bucket and the end of a chain are both a null
    // pointer.
    Entry** b = base::newArray<Entry*>(n);
    for (size_t i = 0; i < n; ++i) b[i] = nullptr;
    return b;
}

// 2000 entries over a few hundred buckets, so that chains have several.
const size_t ENTRIES = 2000;
size_t oldBucket(size_t i) {
    // Buckets are picked so that at most 256 are used, which packs 2000 entries into long chains.
    // The low 16 bits of the stored word are a count, so growth can only split by position and bit
    // 16. Example: i = 1 gives 0xb1 * 97 = 17169.
    return (fullHash(i) & 0xff) * 97 & OLD_MASK;
}

TEST(OpenHashTable, GrowthSplitsSinglyLinkedChainsByTheNextBit) {
    struct Entry : base::HashEntry {
        size_t id;
    };
    std::vector<Entry> entries(ENTRIES);
    base::HashEntry** buckets = newTable<base::HashEntry>(OLD_MASK + 1);
    for (size_t i = 0; i < ENTRIES; ++i) {
        entries[i].id = i;
        entries[i].hash = storedWord(i);
        size_t b = oldBucket(i);
        entries[i].next = buckets[b];
        buckets[b] = &entries[i];
    }
    uint32_t mask = OLD_MASK;
    // Growth replaces buckets with a table twice as large and widens the mask by one bit.
    base::growHashTable(buckets, mask);
    EXPECT_EQ(mask, 0x1ffffu);
    size_t seen = 0;
    for (size_t b = 0; b <= mask; ++b) {
        for (base::HashEntry* e = buckets[b]; e != nullptr; e = e->next) {
            size_t id = static_cast<Entry*>(e)->id;
            // Example: entry 1 has bit 16 clear, so it must stay in bucket 17169.
            size_t want = oldBucket(id) + ((fullHash(id) & 0x10000) ? 0x10000 : 0);
            ASSERT_EQ(b, want) << id;
            ++seen;
        }
    }
    EXPECT_EQ(seen, ENTRIES);
    // Frees the grown table that growHashTable left in buckets.
    base::deleteArray(buckets);
}

TEST(OpenHashTable, GrowthKeepsBackLinksOfDoublyLinkedChains) {
    struct Entry : base::LinkedHashEntry {
        size_t id;
    };
    std::vector<Entry> entries(ENTRIES);
    base::LinkedHashEntry** buckets = newTable<base::LinkedHashEntry>(OLD_MASK + 1);
    for (size_t i = 0; i < ENTRIES; ++i) {
        Entry& e = entries[i];
        e.id = i;
        e.hash = storedWord(i);
        base::LinkedHashEntry** head = &buckets[oldBucket(i)];
        e.next = *head;
        // back points at the link that holds the entry. Pushing at the head therefore moves the
        // old head's back to the new entry's next field.
        if (*head) (*head)->back = &e.next;
        *head = &e;
        e.back = head;
    }
    uint32_t mask = OLD_MASK;
    base::growLinkedHashTable(buckets, mask);
    EXPECT_EQ(mask, 0x1ffffu);
    size_t seen = 0;
    for (size_t b = 0; b <= mask; ++b) {
        base::LinkedHashEntry** link = &buckets[b];
        for (base::LinkedHashEntry* e = *link; e != nullptr; link = &e->next, e = e->next) {
            size_t id = static_cast<Entry*>(e)->id;
            size_t want = oldBucket(id) + ((fullHash(id) & 0x10000) ? 0x10000 : 0);
            ASSERT_EQ(b, want) << id;
            // After the split, back must equal the link the walk came through: the bucket slot for
            // a head, otherwise the previous entry's next field.
            ASSERT_EQ(e->back, link) << id;
            ++seen;
        }
    }
    EXPECT_EQ(seen, ENTRIES);
    base::deleteArray(buckets);
}

TEST(OpenHashTable, FailedGrowthLeavesTheTableAsItWas) {
    // A mask whose doubling passes the allocation guard: the growth must fail
    // before it reads or changes anything.
    base::HashEntry* single = nullptr;
    base::HashEntry** buckets = &single;
    uint32_t mask = 0x0fffffff;
    EXPECT_THROW(base::growHashTable(buckets, mask), std::bad_alloc);
    EXPECT_EQ(buckets, &single);
    // Both the pointer and the mask are checked, so the caller's table stays usable after the
    // throw.
    EXPECT_EQ(mask, 0x0fffffffu);

    base::LinkedHashEntry* head = nullptr;
    base::LinkedHashEntry** linked = &head;
    EXPECT_THROW(base::growLinkedHashTable(linked, mask), std::bad_alloc);
    EXPECT_EQ(linked, &head);
    EXPECT_EQ(mask, 0x0fffffffu);
}

} // namespace
