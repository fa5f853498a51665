#ifndef TEMPEX_VERIFIER_PASSEDLIST_H
#define TEMPEX_VERIFIER_PASSEDLIST_H

#include "runtime/ConstEdgeArray.h"
#include "verifier/pipeline.h"

#include <utility>

class SymbolicState;

/// The states a depth-first search has finished with, as a filter over
/// successor pairs: a pair whose state is passed is refused (and its state
/// given back to the pool), any other goes on downstream.
class PassedList
    : public pipeline::AbstractFilter<std::pair<SymbolicState*, ConstEdgeArray>,
                                      std::pair<SymbolicState*, ConstEdgeArray>> {
public:
    using Successor = std::pair<SymbolicState*, ConstEdgeArray>;

    /// Forgets every passed state.
    virtual void clear() = 0;
    /// Records the state (all its zones) as passed.
    virtual void add(SymbolicState* state) = 0;
};

/// The value of PASSEDLISTFACTORY: makes a new, empty passed list.
using PassedListFactory = PassedList* (*)();

/// Exact list over a new StorageStateSet.
PassedList* createStoragePassedList();
/// Exact list over a new ConvexHullStateSet.
PassedList* createConvexHullPassedList();
/// Bit-state list of 2^27 bits.
PassedList* createBitStatePassedList();

#endif
