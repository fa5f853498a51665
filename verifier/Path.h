#ifndef TEMPEX_VERIFIER_PATH_H
#define TEMPEX_VERIFIER_PATH_H

// One state of a rebuilt diagnostic trace. The chain is held from its last
// element through the parent links; the next links are set by first() for
// printing from the initial state on.

#include "base/Object.h"
#include "runtime/ConstEdgeArray.h"

class SymbolicState;

class Path : public base::Object {
public:
    /// Takes ownership of state (may be null); parent null for the first
    /// element, edges empty for it.
    Path(const Ref<Path>& parent, ConstEdgeArray edges, SymbolicState* state)
        : parent(parent), edges(edges), state(state) {}
    /// Gives the state back to its system's pool. Parents held by this
    /// element alone are released one after the other, not recursively: a
    /// depth-first trace can be hundreds of thousands of states long.
    ~Path() override;
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;

    /// Walks from last along the parent links, setting each parent's next
    /// link to the element it was reached from; answers the first element.
    static Path* first(Path* last);

    Ref<Path> parent;      ///< the previous state's element; null for the first
    Path* next = nullptr;  ///< the following state's element, not counted
    ConstEdgeArray edges;  ///< the transition that led here
    SymbolicState* state;  ///< owned
};

#endif
