/*
 * Tests the plain integer storage and the factory that also builds the compressing variant. The
 * plain storage keeps each vector in one pooled entry with a header word and finds equal vectors
 * again through a hash table. Each test makes a fresh allocator and store, saves vectors with an
 * explicit hash, and checks handles, headers, lookups and table growth through the store's own
 * accessors. The last test drives unpackTable, which expands stored record indices into a table of
 * records reached through their next links.
 */
#include "storage/CopyIntStorage.h"

#include "base/hash.h"
#include "storage/CompressIntStorage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using storage::CopyIntStorage;
using storage::int_handle_t;

// Hashes the vector's words as unsigned with seed 0, so equal vectors always give equal hashes and
// can meet in one bucket.
uint32_t hashOf(const std::vector<int32_t> &v) {
    return base::hashWords(reinterpret_cast<const uint32_t *>(v.data()), v.size(), 0);
}

TEST(CopyIntStorage, EntriesHoldHeaderAndPlainValues) {
    struct Case {
        size_t n;
        uint32_t headerLow;
        bool lengthWord;
    };
    // The header keeps the hash's upper half and puts the length in the low half while it fits in
    // 15 bits. From 0x8000 on, the low half is the flag 0x8000 and the length moves to a second
    // word: 0x9001 values give 0xbeef8000, then 0x9001, with the values starting at word 2.
    const Case cases[] = {{1, 1, false},
                          {3, 3, false},
                          {0x7fff, 0x7fff, false},
                          {0x8000, 0x8000, true},
                          {0x9001, 0x8000, true}};
    for (const Case &c : cases) {
        Ref<base::DataAllocator> allocator(new base::DataAllocator);
        Ref<CopyIntStorage> store(new CopyIntStorage(allocator, false));
        std::vector<int32_t> v(c.n);
        for (size_t i = 0; i < c.n; ++i)
            v[i] = int32_t(i * 2654435761u);
        // The hash's low half, 5, is replaced by the length in the header, as the expectations
        // below show.
        const int_handle_t h = store->save(v.data(), uint32_t(c.n), 0xbeef0000 | 5);
        const uint32_t *header = reinterpret_cast<const uint32_t *>(h);
        EXPECT_EQ(header[0], 0xbeef0000 | c.headerLow);
        if (c.lengthWord) {
            EXPECT_EQ(header[1], c.n);
        }
        // Values follow the header unchanged.
        EXPECT_EQ(header[c.lengthWord ? 2 : 1], uint32_t(v[0]));
        EXPECT_EQ(store->getLength(h), c.n);
        std::vector<int32_t> out(c.n);
        EXPECT_EQ(store->load(out.data(), h), c.n);
        EXPECT_EQ(out, v);
        EXPECT_TRUE(store->equals(v.data(), uint32_t(c.n), h));
        // Saving an equal vector again returns the existing handle and adds no entry.
        EXPECT_EQ(store->save(v.data(), uint32_t(c.n), 0xbeef0000 | 5), h);
        // For n = 1 this changes the only value. The changed vector must get a new entry, so the
        // store ends with exactly two.
        v[c.n / 2] += 1;
        EXPECT_FALSE(store->equals(v.data(), uint32_t(c.n), h));
        EXPECT_NE(store->save(v.data(), uint32_t(c.n), 0xbeef0000 | 5), h);
        EXPECT_EQ(store->size(), 2);
    }
}

// The table doubles when the 65536th entry enters it (load shift 0), or the
// 32768th (load shift 1), and every entry is found again afterwards; inline
// handles of the compressing storage never enter it.
TEST(CopyIntStorage, TableDoublesAndKeepsEveryEntry) {
    for (int kind = 0; kind < 2; ++kind) {
        for (bool loadShift : {false, true}) {
            Ref<base::DataAllocator> allocator(new base::DataAllocator);
            Ref<CopyIntStorage> store(static_cast<CopyIntStorage *>(
                storage::createIntStorage(allocator, loadShift, kind)));
            // With load shift 0 the table of 0x10000 buckets doubles on the 0x10000th entry; with
            // shift 1 this happens at half that count.
            const int32_t threshold = loadShift ? 0x8000 : 0x10000;
            std::vector<int_handle_t> handles;
            int32_t small[2] = {1, 2};
            // The copying kind stores this pair as a table entry, while the compressing kind keeps
            // it inline in the handle, hence inTable.
            store->save(small, 2, 0);
            const int32_t inTable = kind == 1 ? 0 : 1;
            for (int32_t i = 0; i < threshold + 10; ++i) {
                // Every pair here enters the table in both kinds, as the size check below
                // requires, and no two are equal.
                std::vector<int32_t> v = {i * 1000 + 70000, 3};
                // For example, kind 0 with shift 0: the small pair is entry 1, so i = 0xfffe saves
                // entry 0x10000 and the mask goes from 0xffff to 0x1ffff. Kind 1 reaches that
                // point at i = 0xffff.
                const bool doubling =
                    i + inTable + 1 == threshold; // this save makes the threshold-th entry
                if (doubling) {
                    EXPECT_EQ(store->bucketMask(), 0xffffu);
                }
                handles.push_back(store->save(v.data(), 2, hashOf(v)));
                if (doubling) {
                    EXPECT_EQ(store->bucketMask(), 0x1ffffu);
                }
            }
            for (int32_t i = 0; i < threshold + 10; ++i) {
                std::vector<int32_t> v = {i * 1000 + 70000, 3};
                // Re-saving after the doubling must find each old entry, which shows the rehash
                // moved all of them; ASSERT stops at the first miss.
                ASSERT_EQ(store->save(v.data(), 2, hashOf(v)), handles[size_t(i)]);
            }
            EXPECT_EQ(store->size(), threshold + 10 + inTable);
            store->clear();
            EXPECT_EQ(store->size(), 0);
            EXPECT_EQ(store->bucketMask(), 0x1ffffu) << "clear keeps the table size";
        }
    }
}

TEST(CopyIntStorage, MaskedAndScaledFamiliesRoundTrip) {
    Ref<base::DataAllocator> allocator(new base::DataAllocator);
    Ref<CopyIntStorage> store(new CopyIntStorage(allocator, false));
    const int32_t values[] = {4, -8, 15, 16, 23, 42};
    const uint32_t mask = 0x2d; // 0, 2, 3, 5
    // Only positions whose mask bit is set are stored, in order, so the entry holds four values
    // and plain equals sees exactly them.
    const int_handle_t h = store->saveMasked(values, 6, &mask, 1, 1);
    const int32_t stored[] = {4, 15, 16, 42};
    EXPECT_TRUE(store->equals(stored, 4, h));
    EXPECT_TRUE(store->equalsMasked(values, 6, h, &mask, 1));
    int32_t out[6];
    // loadMasked writes zero to every unselected position and returns the number of stored values.
    EXPECT_EQ(store->loadMasked(out, 6, h, &mask), 4u);
    const int32_t expected[] = {4, 0, 15, 16, 0, 42};
    EXPECT_TRUE(std::equal(out, out + 6, expected));
    const uint32_t none = 0;
    // An empty selection stores nothing and yields the null handle 0.
    EXPECT_EQ(store->saveMasked(values, 6, &none, 1, 1), 0u);

    const uintptr_t base = 0x100000;
    // Offsets from base are 500, 0 and 7000000, all multiples of 100. The index test below uses
    // the same step, turning record index s into 100 * s.
    const uintptr_t records[] = {base + 500, base, base + 100 * 70000};
    const int_handle_t s = store->saveScaled(records, 3, 2, base);
    uintptr_t back[3];
    // The pointers come back exactly, base included.
    EXPECT_EQ(store->loadScaled(back, s, base), 3u);
    EXPECT_TRUE(std::equal(back, back + 3, records));
    EXPECT_TRUE(store->equalsScaled(records, 3, base, s));
    // A shorter input is unequal even though its two pointers match the stored prefix.
    EXPECT_FALSE(store->equalsScaled(records, 2, base, s));
}

TEST(IntStorage, KindsAndNames) {
    struct Case {
        int kind;
        const char *name;
        bool compress;
    };
    // Kind 7 is unknown and falls back to the copying storage and its name.
    const Case cases[] = {
        {0, "Copy integers", false}, {1, "Compress integers", true}, {7, "Copy integers", false}};
    Ref<base::DataAllocator> allocator(new base::DataAllocator);
    for (const Case &c : cases) {
        EXPECT_STREQ(storage::intStorageName(c.kind), c.name);
        Ref<storage::DiscreteStorage> s(storage::createIntStorage(allocator, false, c.kind));
        EXPECT_EQ(dynamic_cast<storage::CompressIntStorage *>(s.get()) != nullptr, c.compress);
        // A new store of either kind starts empty.
        EXPECT_EQ(static_cast<CopyIntStorage *>(s.get())->size(), 0);
    }
    // Position 0 and 1 map to kind 0, position 2 to kind 1.
    EXPECT_EQ(storage::intStorageKindAt(0), 0);
    EXPECT_EQ(storage::intStorageKindAt(1), 0);
    EXPECT_EQ(storage::intStorageKindAt(2), 1);
}

} // namespace

namespace {

// Stored values are record indices: each selects a chain of records, and
// every record of the chain lands in the table at its key.
TEST(IntStorage, UnpackTableWalksTheChainOfEveryStoredIndex) {
    struct Case {
        int kind;
        bool scaled;
        std::vector<uint32_t> indices;
    };
    const Case cases[] = {
        {0, false, {0, 2}},
        {1, false, {0, 2}},
        {1, false, {0, 0, 0}}, // a run
        {1, false, {13}},
        {1, true, {10, 11, 12, 13}}, // delta form
        {1, true, {13, 2, 7, 0, 13}},
        {1, false, std::vector<uint32_t>(30, 12)}, // pooled
        {0, true, {1, 13}},
    };
    for (const Case &c : cases) {
        // Fourteen records with key 13 - i, each even record linked to the next odd one. So index
        // 0 reaches keys 13 and 12, index 12 reaches keys 1 and 0, and an odd index such as 13
        // reaches only its own key 0.
        std::vector<storage::TableRecord> records(14);
        for (uint32_t i = 0; i < 14; ++i) {
            records[i].key = 13 - i;
            records[i].next = i % 2 == 0 && i + 1 < 14 ? &records[i + 1] : nullptr;
        }
        Ref<base::DataAllocator> allocator(new base::DataAllocator);
        Ref<storage::DiscreteStorage> store(storage::createIntStorage(allocator, false, c.kind));
        const uint32_t n = uint32_t(c.indices.size());
        int_handle_t h;
        if (c.scaled) {
            std::vector<uintptr_t> v;
            for (uint32_t s : c.indices)
                v.push_back(100 * uintptr_t(s));
            // With base 0, index s is passed as 100 * s; the expected table shows the stored
            // values act as the indices again.
            h = store->saveScaled(v.data(), n, 1, 0);
        } else {
            // Unscaled cases pass the indices as signed ints with hash 1.
            h = store->save(reinterpret_cast<const int32_t *>(c.indices.data()), n, 1);
        }
        std::vector<storage::TableRecord *> table(14, nullptr), expected(14, nullptr);
        // Every record on the chain of every index sits at its key; repeated indices write the
        // same records again.
        for (uint32_t s : c.indices)
            for (storage::TableRecord *r = &records[s]; r != nullptr; r = r->next)
                expected[r->key] = r;
        // Slots reached by no index must stay null.
        store->unpackTable(table.data(), records.data(), h);
        EXPECT_EQ(table, expected) << "kind " << c.kind << ", " << n << " indices";
    }
}

} // namespace
