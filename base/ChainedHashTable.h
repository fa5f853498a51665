#ifndef TEMPEX_BASE_CHAINEDHASHTABLE_H
#define TEMPEX_BASE_CHAINEDHASHTABLE_H

#include "base/OpenHashTable.h"

#include <cstdint>

/// Intrusive chained hash set indexed by the top bits of the hash: a node
/// of hash h lives in bucket h >> shift. Nodes belong to the user, who
/// derives them from Node ({next, hash} then payload); the table only links
/// them. It has no lookup: a user walks buckets[h >> shift] comparing the
/// stored hash first, then the payload. It doubles when size exceeds
/// capacity and never shrinks; at MAX_BUCKETS it stops doubling and the
/// chains grow instead, so no count overflows.
class ChainedHashTable {
public:
    /// A node's header; tag fills the word that alignment leaves after the
    /// hash, and is the user's: the table never reads or writes it.
    struct Node {
        Node* next;
        uint32_t hash;
        uint32_t tag;
    };

    /// The table stops doubling at 2^30 buckets.
    static constexpr int32_t MAX_BUCKETS = int32_t(1) << 30;

    /// 4096 buckets, capacity 8192, shift 20.
    ChainedHashTable();
    /// 2^bits buckets, 1 <= bits <= 28.
    explicit ChainedHashTable(int bits);
    ~ChainedHashTable();
    ChainedHashTable(const ChainedHashTable&) = delete;
    ChainedHashTable& operator=(const ChainedHashTable&) = delete;

    /// Puts node (not in the table, its hash set) at the head of its bucket;
    /// doubles the table when size then exceeds capacity (below MAX_BUCKETS
    /// buckets). If that doubling
    /// runs out of memory, the node is taken out again and the table is left
    /// as it was before the call (std::bad_alloc).
    void insert(Node* node);
    /// Unlinks a node that is in the table and clears its next.
    void remove(Node* node);
    /// remove, told a node that may precede node in its chain: when it does,
    /// the chain is not walked. Returns the node that preceded it (null when
    /// it headed its chain).
    Node* remove(Node* node, Node* before);
    /// Empties every bucket; the nodes are not touched.
    void clear();

    /// Told, while the table doubles, which node now precedes each node in
    /// its chain (null: none), so that a user who keeps predecessors needs no
    /// walk of its own afterwards.
    class Observer {
    public:
        virtual void relinked(Node* node, Node* before) = 0;

    protected:
        ~Observer() = default;
    };
    Observer* observer = nullptr;
    /// Detaches the chain of bucket index and returns its first node (null
    /// when empty); the chain stays linked through its next fields.
    Node* takeBucket(int32_t index);

    Node** buckets;      // bucketCount heads
    int32_t bucketCount; // 2^bits
    int64_t capacity;    // 2 x bucketCount; no limit once at MAX_BUCKETS
    int32_t shift;       // 32 - bits
    int64_t size;        // nodes in the table

private:
    void grow();
};

#endif
