#ifndef TEMPEX_VERIFIER_EXPANSIONFILTER_H
#define TEMPEX_VERIFIER_EXPANSIONFILTER_H

#include <utility>

#include "base/Object.h"
#include "runtime/ConstEdgeArray.h"
#include "verifier/pipeline.h"

class FilterConfiguration;
class PassedWaitingList;
class SuccessorToSymbolicStateFilter;
class SymbolicState;
class System;

/// Regenerates, from a stored state, the successors that the space
/// optimisation left unstored, so that a reused state space can be searched
/// for a new query: the downstream sees every unstored state reachable from
/// the state through unstored states, then the state itself. Mode 0 (every
/// state stored) forwards the state alone.
class ExpansionFilter : public pipeline::CompoundFilter<SymbolicState, SymbolicState> {
public:
    using Pair = std::pair<SymbolicState*, ConstEdgeArray>;

    explicit ExpansionFilter(FilterConfiguration* configuration);

    /// STATISTICS stops here. Every other key goes to the parts first;
    /// then SYSTEM, TRACESTORE, PWLISTFACTORY (the own list, once) and
    /// SPACEOPT are kept.
    void setProperty(const char* key, void* value) override;
    /// The parts' init, then the wiring.
    void init() override;
    /// Answers the downstream's answer for the state itself.
    bool tryPut(SymbolicState* state) override;

private:
    /// Moves the processes to the targets and passes on the successors that
    /// the successor filter leaves unmarked; recycles the others.
    bool forwardUnstored(Pair* pair);

    pipeline::Filter<SymbolicState, Pair>* transitionFilter = nullptr;
    pipeline::Filter<Pair, Pair>* copyFilter = nullptr;
    pipeline::Filter<Pair, Pair>* successorFilter = nullptr;
    pipeline::Filter<Pair, Pair>* delayFilter = nullptr;
    SuccessorToSymbolicStateFilter* toState = nullptr;
    pipeline::Filter<Pair, Pair>* traceStoreFilter = nullptr;
    PassedWaitingList* list = nullptr;
    Ref<System> system;
    int mode = 1;
    bool traceStoreOn = false;
};

ExpansionFilter* createExpansionFilter(FilterConfiguration* configuration);

#endif
