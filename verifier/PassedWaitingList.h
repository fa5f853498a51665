#ifndef TEMPEX_VERIFIER_PASSEDWAITINGLIST_H
#define TEMPEX_VERIFIER_PASSEDWAITINGLIST_H

#include "runtime/ConstEdgeArray.h"
#include "verifier/pipeline.h"
#include "verifier/SymbolicStateReference.h"

#include <cstdint>
#include <utility>

/// The store at the centre of a reachability search: a sink of successor
/// pairs that keeps each state unless a stored one covers it, queues it and
/// passes it on downstream; and a source of the waiting states, one out at a
/// time through a SymbolicStateReference that stays valid until the next get.
class PassedWaitingList
    : public pipeline::Generator<std::pair<SymbolicState*, ConstEdgeArray>>,
      public pipeline::Buffer<std::pair<SymbolicState*, ConstEdgeArray>, SymbolicStateReference*> {
public:
    using Successor = std::pair<SymbolicState*, ConstEdgeArray>;
    /// The cost of a state ("verifier:PRUNING").
    using CostFunction = int (*)(SymbolicState*);
    /// A cost bound at or above this means none.
    static constexpr int NO_BOUND = 0x3fffffff;

    /// A walk over the stored states for re-examination, or null when the list
    /// cannot restore them; the caller deletes it.
    virtual pipeline::Source<SymbolicStateReference*>* createEnumerator() = 0;
    /// Records the state as passed without queueing it; true when it was new.
    virtual bool addPassed(SymbolicState* state) = 0;
    /// Gives up every waiting state and every unmarked stored one, lifts the
    /// cost bound.
    virtual void reset() = 0;
    virtual int64_t storedCount() const { return 0; }
};

/// The value of PWLISTFACTORY: makes a new, empty passed/waiting list.
using PassedWaitingListFactory = PassedWaitingList* (*)();

/// A list whose parts (its state set and order) receive every init, finish
/// and key, and die with it.
class CompoundPassedWaitingList : public PassedWaitingList {
public:
    void connect(pipeline::Sink<Successor>* sink) override { downstream = sink; }
    void init() override { parts.init(); }
    void finish() override { parts.finish(); }
    void setProperty(const char* key, void* value) override { parts.setProperty(key, value); }

protected:
    pipeline::ConnectableCollection parts;
    pipeline::Sink<Successor>* downstream = nullptr;
};

#endif
