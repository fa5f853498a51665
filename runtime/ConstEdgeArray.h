#ifndef TEMPEX_RUNTIME_CONSTEDGEARRAY_H
#define TEMPEX_RUNTIME_CONSTEDGEARRAY_H

// The edges taken together in one transition: a pointer to a null-terminated
// array of Edge*. Interned arrays are canonical, so transitions are stored
// and compared as one pointer.

#include <cstddef>

class Edge;

class ConstEdgeArray {
public:
    /// The null array (no array at all).
    ConstEdgeArray() : edges_(nullptr) {}
    /// Refers to a null-terminated array (not copied, not interned).
    explicit ConstEdgeArray(Edge* const* edges) : edges_(edges) {}

    /// Entries including the terminating null: 1 for the empty transition.
    int size() const;
    /// Same array, or both non-null with pairwise equal entries up to and
    /// including the first null.
    bool operator==(const ConstEdgeArray& other) const;
    bool operator!=(const ConstEdgeArray& other) const { return !(*this == other); }

    bool isNull() const { return edges_ == nullptr; }
    /// No array, or the empty transition.
    bool isEmpty() const { return edges_ == nullptr || edges_[0] == nullptr; }
    Edge* operator[](int i) const { return edges_[i]; }
    Edge* const* get() const { return edges_; }
    /// Iteration over the edges, up to the terminating null.
    Edge* const* begin() const { return edges_; }
    Edge* const* end() const;

    /// The canonical copy of a null-terminated array: equal arrays give the
    /// same address. Canonical copies of edges of live systems are kept;
    /// when the last System is destroyed every copy but the empty
    /// transition's is freed.
    static ConstEdgeArray intern(Edge* const* edges);
    static ConstEdgeArray intern(ConstEdgeArray edges) { return intern(edges.edges_); }
    /// The canonical empty transition.
    static ConstEdgeArray empty();
    /// Number of canonical copies held.
    static size_t internedCount();

    /// Frees every canonical copy but the empty transition's; called when
    /// the last System dies.
    static void releaseInterned();

private:
    Edge* const* edges_;
};

#endif
