#ifndef TEMPEX_VERIFIER_LIVENESSCHECKER_H
#define TEMPEX_VERIFIER_LIVENESSCHECKER_H

#include "verifier/LivenessReport.h"
#include "verifier/SuccessorPair.h"
#include "verifier/pipeline.h"

class ConvexDelayFilter;
class DFSStack;
class DeadlockDetector;
class FilterConfiguration;
class PassedList;
class RestrictedDelayFilter;
class SuccessorToSymbolicStateFilter;
class SymbolicState;
class UnboundednessDetector;
class WaitingStack;

/// Searches, depth first over the zone graph restricted to the formula, for
/// a path from a given state on which the formula holds forever: a loop
/// that can be run forever, a state where the path ends, or one in which
/// time passes for ever. A counter-example goes downstream as a pair of trace
/// identifiers; the search goes on until "verifier:STOP".
///
/// The start state is lent: the search works on a copy. States reached are
/// owned by the DFS stack and only lent to the transition filter, so each
/// goes back to the pool once, whichever way the search ends. The passed
/// list keeps the finished states across the start states of one search,
/// until finish.
class LivenessChecker : public pipeline::CompoundFilter<SymbolicState, LivenessReport> {
public:
    /// Makes the parts: the configuration's "successor-filter",
    /// "tracestore-filter", "extrapolation-filter" and "transition-filter"
    /// (each used only when present with the expected type), and its own.
    explicit LivenessChecker(FilterConfiguration* configuration);
    ~LivenessChecker() override;

    /// Every key goes to the parts first. Then STOP ends the search;
    /// EXPRESSION picks the delay filter (the convex one for a convex
    /// formula); PASSEDLISTFACTORY makes the passed list, which every part
    /// then learns as PASSEDLIST; TRACESTORE turns recording on when not null.
    void setProperty(const char* key, void* value) override;
    /// Wires the parts, then initialises them; may be called again.
    void init() override;
    /// One depth-first search from a copy of state; true.
    bool tryPut(SymbolicState* state) override;
    /// Empties both stacks and the passed list; the parts are not finished.
    void finish() override;

    /// States pushed on the DFS stack so far.
    long long pushedCount() const;
    PassedList* getPassedList() const { return passedList; }

private:
    void clearStacks();

    pipeline::Filter<SuccessorPair, SuccessorPair>* successorFilter = nullptr;
    pipeline::Filter<SuccessorPair, SuccessorPair>* traceStoreFilter = nullptr;
    pipeline::Filter<SuccessorPair, SuccessorPair>* extrapolationFilter = nullptr;
    pipeline::Filter<SymbolicState, SuccessorPair>* transitionFilter = nullptr;
    SuccessorToSymbolicStateFilter* forwarder;
    WaitingStack* waiting;
    RestrictedDelayFilter* restrictedDelay;
    ConvexDelayFilter* convexDelay;
    DFSStack* stack;
    DeadlockDetector* deadlockDetector;
    UnboundednessDetector* unboundednessDetector;
    pipeline::While<SuccessorPair>* fanOut;
    PassedList* passedList = nullptr;

    /// Where the successors of a waiting transition enter.
    pipeline::Sink<SuccessorPair>* successorEntry = nullptr;
    pipeline::Filter<SuccessorPair, SuccessorPair>* delayFilter;
    bool stop = false;
    bool traceOn = false;
};

LivenessChecker* createLivenessChecker(FilterConfiguration* configuration);

#endif
