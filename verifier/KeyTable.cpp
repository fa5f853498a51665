/*
 * Interns word vectors in a chained hash table whose nodes come from the owner's allocator. Each
 * node holds the chain link, the hash, a length header and then the words, and intern returns the
 * address of those words.
 */
#include "verifier/KeyTable.h"

#include <cstring>

namespace {
// The node header, then the header word; the vector follows it.
constexpr size_t HEADER_WORDS = sizeof(ChainedHashTable::Node) / sizeof(uint32_t) + 1;
}

const uint32_t* KeyTable::intern(const uint32_t* words, uint32_t n, uint32_t hash) {
    const uint32_t header = n << 8;
    for (ChainedHashTable::Node* e = table.buckets[hash >> table.shift]; e != nullptr; e = e->next) {
        Node* node = static_cast<Node*>(e);
        if (node->hash == hash && node->header == header &&
            std::memcmp(node->words(), words, size_t(n) * sizeof(uint32_t)) == 0)
            return node->words();
    }
    const size_t size = HEADER_WORDS + n;
    Node* node = reinterpret_cast<Node*>(allocator->allocate(size));
    node->next = nullptr;
    node->hash = hash;
    node->header = header;
    if (n != 0) std::memcpy(node->words(), words, size_t(n) * sizeof(uint32_t));
    try {
        table.insert(node);
    } catch (...) {
        // A failed insert gives the whole node back to the allocator before rethrowing, so no
        // storage is kept for a vector the table does not hold.
        allocator->deallocate(reinterpret_cast<uint32_t*>(node), size);
        throw;
    }
    return node->words();
}
