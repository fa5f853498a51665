#ifndef TEMPEX_VERIFIER_DFSSTACK_H
#define TEMPEX_VERIFIER_DFSSTACK_H

#include <cstdint>
#include <vector>

#include "base/ChainedHashTable.h"
#include "base/Object.h"
#include "dbm/fed.h"
#include "verifier/LivenessReport.h"
#include "verifier/SuccessorPair.h"
#include "verifier/pipeline.h"

class PassedList;
class SymbolicState;
class System;

/// The states of a depth-first liveness search that are not finished yet,
/// each with the transition that led to it and its predecessor on the
/// search path. A new state that closes a loop along its path, which can be
/// run forever, is reported as (the stacked state's trace identifier, the new
/// state's) and not pushed; any other is pushed. The stack owns its states;
/// a finished one goes to the passed list and back to the pool.
///
/// The path is kept apart from the stack order: a successor that the
/// extrapolation splits leaves sibling states one above another, and a
/// sibling is not a predecessor. Every loop walks predecessor links, and
/// every walk is a loop, so the depth of the search costs no call depth.
class DFSStack : public pipeline::AbstractFilter<SuccessorPair, LivenessReport> {
public:
    struct Entry : ChainedHashTable::Node {
        SymbolicState* state;
        /// The transition that led to the state.
        ConstEdgeArray edges;
        /// The entry below on the stack; the free list's link.
        Entry* below;
        /// The source of that transition, null for the start state.
        Entry* predecessor;
        /// Length of the path to the state.
        std::int64_t depth;
    };

    DFSStack();
    ~DFSStack() override;

    /// SYSTEM (counted) and PASSEDLIST (not owned); other keys are ignored.
    void setProperty(const char* key, void* value) override;
    /// Closes a loop or pushes the pair's state, which the stack takes; true.
    bool tryPut(SuccessorPair* pair) override;

    /// Finishes entries (passed list, pool) until state is on top; the top
    /// becomes the source of the next successors. False, with nothing
    /// popped, for a state that closed a loop and was kept aside.
    bool popTo(SymbolicState* state);
    /// Finishes every entry; the next state starts a new path.
    void popAll();
    /// Gives every state back to the pool, the ones kept aside too, without
    /// adding any to the passed list; the next state starts a new path.
    void clear();

    bool empty() const { return top == nullptr; }
    SymbolicState* topState() const { return top ? top->state : nullptr; }
    /// States pushed since construction.
    std::int64_t pushedCount() const { return pushed; }

private:
    struct LoopElement {
        SymbolicState* state;
        ConstEdgeArray edges;
        dbm::fed_t zone;
    };

    static std::uint32_t discreteHash(const SymbolicState& state);
    void push(SuccessorPair* pair, std::uint32_t hash);
    void pop();
    bool onPath(const Entry* entry) const;
    bool closesCycle(Entry* entry, SuccessorPair* pair);
    static bool timePasses(SymbolicState* state);
    void appendLoop(SymbolicState* state, ConstEdgeArray edges, const dbm::fed_t& zone);
    Entry* takeEntry();
    void releaseEntry(Entry* entry);

    ChainedHashTable table;
    Entry* top = nullptr;
    /// The entry whose transitions are being explored.
    Entry* source = nullptr;
    /// Entries for reuse, linked through below.
    Entry* freeEntries = nullptr;
    /// States that closed a loop: not pushed, still used by the rest of the
    /// search step, given back when the search ends.
    std::vector<SymbolicState*> aside;
    /// The loop list; elements past loopSize are kept for reuse.
    std::vector<LoopElement> loop;
    std::size_t loopSize = 0;
    Ref<System> system;
    PassedList* passed = nullptr;
    std::int64_t pushed = 0;
};

#endif
