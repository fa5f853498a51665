#include "base/ChainedHashTable.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

struct Item : ChainedHashTable::Node {
    int payload;
};

std::vector<Item> makeItems(size_t n) {
    std::vector<Item> items(n);
    for (size_t i = 0; i < n; ++i) {
        items[i].next = nullptr;
        items[i].hash = uint32_t(i * 2654435761u); // spread over the top bits
        items[i].payload = int(i);
    }
    return items;
}

// Every node sits in bucket hash >> shift and the chains hold size nodes.
void expectConsistent(const ChainedHashTable& t) {
    int32_t count = 0;
    for (int32_t b = 0; b < t.bucketCount; ++b) {
        for (const ChainedHashTable::Node* n = t.buckets[b]; n != nullptr; n = n->next) {
            ASSERT_EQ(int32_t(n->hash >> t.shift), b);
            ++count;
        }
    }
    EXPECT_EQ(count, t.size);
}

TEST(ChainedHashTable, DefaultTableDoublesOnTheInsertAfterCapacity) {
    ChainedHashTable t;
    EXPECT_EQ(t.bucketCount, 4096);
    EXPECT_EQ(t.capacity, 8192);
    EXPECT_EQ(t.shift, 20);
    EXPECT_EQ(t.size, 0);
    std::vector<Item> items = makeItems(8193);
    for (size_t i = 0; i < 8192; ++i) t.insert(&items[i]);
    EXPECT_EQ(t.bucketCount, 4096);
    t.insert(&items[8192]);
    EXPECT_EQ(t.bucketCount, 8192);
    EXPECT_EQ(t.capacity, 16384);
    EXPECT_EQ(t.shift, 19);
    EXPECT_EQ(t.size, 8193);
    expectConsistent(t);
}

TEST(ChainedHashTable, RemoveUnlinksAnywhereInAChain) {
    ChainedHashTable t(1); // two buckets: long chains
    std::vector<Item> items = makeItems(4);
    for (Item& it : items) it.hash = 0x80000000u | it.payload; // all in bucket 1
    for (Item& it : items) t.insert(&it);
    for (int victim : {1, 3, 0, 2}) { // middle, head, tail, last
        t.remove(&items[victim]);
        EXPECT_EQ(items[victim].next, nullptr);
        for (auto* n = t.buckets[1]; n != nullptr; n = n->next) EXPECT_NE(n, &items[victim]);
        expectConsistent(t);
    }
    EXPECT_EQ(t.size, 0);
    EXPECT_EQ(t.buckets[1], nullptr);
}

TEST(ChainedHashTable, TakeBucketAndClear) {
    ChainedHashTable t(4);
    std::vector<Item> items = makeItems(5);
    for (int i = 0; i < 3; ++i) items[i].hash = 0x30000000u + i; // bucket 3
    items[3].hash = items[4].hash = 0x50000000u;                 // bucket 5
    for (Item& it : items) t.insert(&it);

    EXPECT_EQ(t.takeBucket(0), nullptr);
    EXPECT_EQ(t.size, 5);
    ChainedHashTable::Node* chain = t.takeBucket(3);
    EXPECT_EQ(t.size, 2);
    EXPECT_EQ(t.buckets[3], nullptr);
    int linked = 0;
    for (auto* n = chain; n != nullptr; n = n->next) ++linked;
    EXPECT_EQ(linked, 3);

    t.clear();
    EXPECT_EQ(t.size, 0);
    EXPECT_EQ(t.buckets[5], nullptr);
    EXPECT_EQ(t.bucketCount, 16);
    EXPECT_EQ(t.capacity, 32);
    EXPECT_EQ(t.shift, 28);
}

TEST(ChainedHashTable, FailedDoublingLeavesTheTableAsItWas) {
    // A table that claims 2^28 buckets cannot double: the insert that would
    // do so must fail without linking its node or changing any field.
    ChainedHashTable t(1);
    std::vector<Item> items = makeItems(2);
    items[0].hash = 1;
    items[1].hash = 2;
    t.insert(&items[0]);
    const int64_t saved[] = {t.bucketCount, t.capacity, t.shift};
    t.bucketCount = 1 << 28;
    t.capacity = 1;
    t.shift = 31;
    EXPECT_THROW(t.insert(&items[1]), std::bad_alloc);
    EXPECT_EQ(t.size, 1);
    EXPECT_EQ(t.buckets[0], &items[0]);
    EXPECT_EQ(items[0].next, nullptr);
    EXPECT_EQ(t.bucketCount, 1 << 28);
    EXPECT_EQ(t.shift, 31);
    t.bucketCount = saved[0];
    t.capacity = saved[1];
    t.shift = saved[2];
    t.insert(&items[1]);
    expectConsistent(t);
}

TEST(ChainedHashTable, StopsDoublingAtTheBucketLimitAndLetsChainsGrow) {
    // A table that claims the largest bucket count keeps its buckets when
    // its capacity is passed, and its counts do not wrap.
    ChainedHashTable t(1);
    std::vector<Item> items = makeItems(3);
    for (size_t i = 0; i < items.size(); ++i) items[i].hash = uint32_t(i) << 31;
    const int32_t savedBuckets = t.bucketCount;
    t.bucketCount = ChainedHashTable::MAX_BUCKETS;
    t.capacity = 1;
    for (Item& item : items) t.insert(&item);
    EXPECT_EQ(t.size, 3);
    EXPECT_EQ(t.capacity, INT64_MAX);
    EXPECT_EQ(t.shift, 31);
    t.bucketCount = savedBuckets;
    expectConsistent(t);
}

} // namespace
