/*
 * Links caller-owned nodes into power-of-two bucket chains chosen by the top bits of each hash, so
 * doubling sends bucket i to bucket 2i or 2i + 1 by the next hash bit. insert pushes at a chain
 * head and calls grow once size passes capacity; grow rebuilds into a new array and reports each
 * new predecessor to the observer, when one is set. remove and takeBucket unlink nodes without
 * freeing them.
 */
#include "base/ChainedHashTable.h"

#include "base/words.h"

#include <cassert>
#include <new>

namespace {
constexpr int DEFAULT_BITS = 12;
}

ChainedHashTable::ChainedHashTable() : ChainedHashTable(DEFAULT_BITS) {}

ChainedHashTable::ChainedHashTable(int bits) {
    assert(bits >= 1 && bits <= 28);
    // With bits = 3 there are 8 buckets, capacity is 16 and shift is 29, so hash 0xE0000000 lands
    // in bucket 7.
    bucketCount = int32_t(1) << bits;
    buckets = base::newArray<Node*>(size_t(bucketCount));
    for (int32_t i = 0; i < bucketCount; ++i) buckets[i] = nullptr;
    capacity = 2 * int64_t(bucketCount);
    shift = 32 - bits;
    size = 0;
}

ChainedHashTable::~ChainedHashTable() {
    base::deleteArray(buckets);
}

void ChainedHashTable::insert(Node* node) {
    assert(node != nullptr);
    Node** head = &buckets[node->hash >> shift];
    node->next = *head;
    *head = node;
    ++size;
    if (size > capacity) {
        if (bucketCount >= MAX_BUCKETS) {
            capacity = INT64_MAX;
            return;
        }
        // head still points into the old array because grow allocates before it touches buckets,
        // so the rollback below can unlink node through it.
        try {
            grow();
        } catch (const std::bad_alloc&) {
            // Leave the table as it was before this insert.
            *head = node->next;
            node->next = nullptr;
            --size;
            throw;
        }
    }
}

void ChainedHashTable::grow() {
    // Allocate first: on failure nothing has changed yet.
    Node** grown = base::newArray<Node*>(2 * size_t(bucketCount));
    const int32_t newShift = shift - 1;
    for (int32_t i = 0; i < bucketCount; ++i) {
        grown[2 * i] = nullptr;
        grown[2 * i + 1] = nullptr;
        Node* n = buckets[i];
        while (n != nullptr) {
            Node* following = n->next;
            Node** head = &grown[2 * i + ((n->hash >> newShift) & 1)];
            n->next = *head;
            *head = n;
            // Pushing at the head reverses each chain's order; at this moment n has no
            // predecessor, and the former head now has n as its predecessor.
            if (observer != nullptr) {
                observer->relinked(n, nullptr);
                if (n->next != nullptr) observer->relinked(n->next, n);
            }
            n = following;
        }
    }
    base::deleteArray(buckets);
    buckets = grown;
    shift = newShift;
    bucketCount *= 2;
    capacity *= 2;
}

void ChainedHashTable::remove(Node* node) { remove(node, nullptr); }

ChainedHashTable::Node* ChainedHashTable::remove(Node* node, Node* before) {
    assert(node != nullptr);
    Node* previous = nullptr;
    if (before != nullptr && before->next == node) {
        previous = before;
    } else {
        // Without a usable hint the chain is walked from its head.
        for (Node* n = buckets[node->hash >> shift]; n != node; n = n->next) {
            assert(n != nullptr && "node is not in the table");
            previous = n;
        }
    }
    (previous != nullptr ? previous->next : buckets[node->hash >> shift]) = node->next;
    node->next = nullptr;
    --size;
    return previous;
}

void ChainedHashTable::clear() {
    for (int32_t i = 0; i < bucketCount; ++i) buckets[i] = nullptr;
    size = 0;
}

ChainedHashTable::Node* ChainedHashTable::takeBucket(int32_t index) {
    assert(index >= 0 && index < bucketCount);
    Node* first = buckets[index];
    buckets[index] = nullptr;
    for (Node* n = first; n != nullptr; n = n->next) --size;
    return first;
}
