/*
 * Keeps one shared heap copy of each distinct null-terminated array of Edge pointers, held in a
 * process-wide chained hash table. Each copy is a single malloc block: an InternNode header (chain
 * link, hash, entry count) followed directly by the entries and their null. intern hashes the
 * pointer words, searches the bucket, and on a miss allocates and inserts a new node.
 * releaseInterned frees every node but the empty array's, which it puts back, and the table's
 * destructor frees what remains at exit.
 */
#include "runtime/ConstEdgeArray.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/ChainedHashTable.h"
#include "base/SmallBuffer.h"
#include "base/hash.h"

namespace {

/// A canonical copy: the table's header, then the entries with their null.
struct InternNode : ChainedHashTable::Node {
    uint32_t count; ///< entries including the terminating null
};

// The entries start right after the header; the static_assert below keeps that address aligned for
// Edge pointers.
Edge** entriesOf(InternNode* node) {
    return reinterpret_cast<Edge**>(reinterpret_cast<char*>(node) + sizeof(InternNode));
}

static_assert(sizeof(InternNode) % alignof(Edge*) == 0, "entries follow the header aligned");

/// The process-wide table of canonical copies; it frees its nodes at exit.
struct InternTable {
    ChainedHashTable table;
    InternNode* emptyNode = nullptr;

    ~InternTable() {
        for (int32_t b = 0; b < table.bucketCount; ++b) {
            ChainedHashTable::Node* n = table.buckets[b];
            while (n != nullptr) {
                ChainedHashTable::Node* next = n->next;
                std::free(n);
                n = next;
            }
        }
    }
};

InternTable& internTable() {
    static InternTable t;
    return t;
}

// Counts the terminating null too: {a, b, null} gives 3, and an array holding only null gives 1.
size_t entryCount(Edge* const* edges) {
    size_t n = 1;
    while (edges[n - 1] != nullptr) ++n;
    return n;
}

/// The pointers hashed as the words that hold them.
uint32_t hashEntries(Edge* const* edges, size_t n) {
    // The hash depends on the pointer values themselves, not on the edges they point to.
    constexpr size_t wordsPerEntry = sizeof(Edge*) / sizeof(uint32_t);
    base::SmallBuffer<uint32_t, 32 * wordsPerEntry> words(n * wordsPerEntry);
    std::memcpy(words.data(), edges, n * sizeof(Edge*));
    return base::hashWords(words.data(), words.size(), 0);
}

} // namespace

// A null array reports 0, while the empty transition reports 1.
int ConstEdgeArray::size() const { return edges_ == nullptr ? 0 : int(entryCount(edges_)); }

Edge* const* ConstEdgeArray::end() const {
    if (edges_ == nullptr) return nullptr;
    Edge* const* p = edges_;
    while (*p != nullptr) ++p;
    return p;
}

bool ConstEdgeArray::operator==(const ConstEdgeArray& other) const {
    if (edges_ == other.edges_) return true;
    if (edges_ == nullptr || other.edges_ == nullptr) return false;
    // Arrays of different length differ where one has its null and the other an edge, so the loop
    // returns false there.
    for (size_t k = 0;; ++k) {
        if (edges_[k] != other.edges_[k]) return false;
        if (edges_[k] == nullptr) return true;
    }
}

ConstEdgeArray ConstEdgeArray::intern(Edge* const* edges) {
    InternTable& t = internTable();
    const size_t n = entryCount(edges);
    const uint32_t h = hashEntries(edges, n);
    // The bucket comes from the hash's high bits; a hit needs equal hash, equal count and
    // byte-equal entries.
    for (ChainedHashTable::Node* p = t.table.buckets[h >> t.table.shift]; p != nullptr; p = p->next) {
        InternNode* node = static_cast<InternNode*>(p);
        if (node->hash == h && node->count == n && std::memcmp(entriesOf(node), edges, n * sizeof(Edge*)) == 0)
            return ConstEdgeArray(entriesOf(node));
    }
    void* memory = std::malloc(sizeof(InternNode) + n * sizeof(Edge*));
    if (memory == nullptr) throw std::bad_alloc();
    // The block is released with free and no destructor runs, so the node must stay a plain
    // header.
    InternNode* node = new (memory) InternNode;
    node->next = nullptr;
    node->hash = h;
    node->count = uint32_t(n);
    std::memcpy(entriesOf(node), edges, n * sizeof(Edge*));
    // If insertion throws, the new block is freed before rethrowing, so it is not leaked.
    try {
        t.table.insert(node);
    } catch (...) {
        std::free(memory);
        throw;
    }
    // The one-entry array is the empty transition, and releaseInterned keeps it.
    if (n == 1) t.emptyNode = node;
    return ConstEdgeArray(entriesOf(node));
}

ConstEdgeArray ConstEdgeArray::empty() {
    // The caller gets the canonical copy, never this static array.
    static Edge* const none[1] = {nullptr};
    return intern(none);
}

size_t ConstEdgeArray::internedCount() { return size_t(internTable().table.size); }

void ConstEdgeArray::releaseInterned() {
    InternTable& t = internTable();
    for (int32_t b = 0; b < t.table.bucketCount; ++b) {
        ChainedHashTable::Node* n = t.table.takeBucket(b);
        while (n != nullptr) {
            ChainedHashTable::Node* next = n->next;
            if (n != t.emptyNode) std::free(n);
            n = next;
        }
    }
    // The empty node goes back into the table, so empty() keeps its address after a release.
    if (t.emptyNode != nullptr) {
        t.emptyNode->next = nullptr;
        t.table.insert(t.emptyNode);
    }
}
