#ifndef TEMPEX_VERIFIER_REACHABILITYFILTER_H
#define TEMPEX_VERIFIER_REACHABILITYFILTER_H

#include <utility>

#include "base/Object.h"
#include "runtime/ConstEdgeArray.h"
#include "verifier/pipeline.h"

class ExpansionFilter;
class FilterConfiguration;
class PassedWaitingList;
class SortingFilter;
class SuccessorToSymbolicStateFilter;
class SymbolicState;
class System;

/// A reachability search. Offered the initial state, it explores the state
/// space in the order of its passed/waiting list and offers every newly
/// reached state that satisfies the query to its downstream, one zone at a
/// time. The pipeline is assembled from named parts, so the configuration
/// decides which filters take part; the list survives between searches,
/// and its stored states are searched first for a new query.
class ReachabilityFilter : public pipeline::CompoundFilter<SymbolicState, SymbolicState> {
public:
    using Pair = std::pair<SymbolicState*, ConstEdgeArray>;

    explicit ReachabilityFilter(FilterConfiguration* configuration);

    /// STOP, SILENT, SYSTEM, TRACESTORE and PWLISTFACTORY (the list, once)
    /// are handled first; then every key goes to the parts.
    void setProperty(const char* key, void* value) override;
    /// Wires the parts, then initialises them.
    void init() override;
    /// Runs the search; the initial state stays with the caller. True.
    bool tryPut(SymbolicState* initial) override;

private:
    pipeline::Filter<SymbolicState, Pair>* transitionFilter = nullptr;
    pipeline::Filter<SymbolicState, SymbolicState>* progressFilter = nullptr;
    pipeline::Filter<SymbolicState, SymbolicState>* queryFilter = nullptr;
    pipeline::Filter<Pair, Pair>* copyFilter = nullptr;
    pipeline::Filter<Pair, Pair>* successorFilter = nullptr;
    pipeline::Filter<Pair, Pair>* traceStoreFilter = nullptr;
    pipeline::Filter<Pair, Pair>* delayFilter = nullptr;
    pipeline::Filter<Pair, Pair>* symmetryFilter = nullptr;
    pipeline::Filter<Pair, Pair>* extrapolationFilter = nullptr;
    SortingFilter* sortingFilter = nullptr;
    ExpansionFilter* expansionFilter = nullptr;
    SuccessorToSymbolicStateFilter* toState = nullptr;
    pipeline::ObservableFilter<SymbolicState>* observable = nullptr;
    PassedWaitingList* list = nullptr;
    Ref<System> system;
    bool silent = true;
    bool stop = false;
    bool traceStoreOn = false;
    /// Receives every state taken from the waiting list.
    pipeline::Sink<SymbolicState>* front = nullptr;
};

ReachabilityFilter* createReachabilityFilter(FilterConfiguration* configuration);

#endif
