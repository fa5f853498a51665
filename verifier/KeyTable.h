#ifndef TEMPEX_VERIFIER_KEYTABLE_H
#define TEMPEX_VERIFIER_KEYTABLE_H

#include "base/ChainedHashTable.h"
#include "base/DataAllocator.h"

#include <cstdint>

/// Interns word vectors: equal vectors get one stored copy, whose address
/// names them. Nodes are never freed one by one; they live in the pool of
/// the allocator until it goes.
class KeyTable {
public:
    explicit KeyTable(base::DataAllocator* allocator) : allocator(allocator) {}
    KeyTable(const KeyTable&) = delete;
    KeyTable& operator=(const KeyTable&) = delete;

    /// The stored copy of the n words (hash: the caller's hash of them).
    const uint32_t* intern(const uint32_t* words, uint32_t n, uint32_t hash);
    /// Number of stored vectors.
    int64_t size() const { return table.size; }
    /// Bytes of the bucket array.
    size_t bucketBytes() const { return size_t(table.bucketCount) * sizeof(void*); }

private:
    struct Node : ChainedHashTable::Node {
        uint32_t header; // length << 8
        uint32_t* words() { return &header + 1; }
    };

    ChainedHashTable table;
    base::DataAllocator* allocator; // held by the owner
};

#endif
