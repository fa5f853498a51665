#ifndef TEMPEX_VERIFIER_DEADLOCKHELPER_H
#define TEMPEX_VERIFIER_DEADLOCKHELPER_H

#include <utility>
#include <vector>

#include "base/Object.h"
#include "dbm/fed.h"
#include "runtime/ConstEdgeArray.h"
#include "verifier/pipeline.h"

class FilterConfiguration;
class SymbolicState;
class System;

/// Turns a state into the parts of its zone from which each of its enabled
/// transitions can be taken, now or after letting time pass when time may
/// pass. The state goes through the configuration's transition, copy and
/// successor filters; every successor that satisfies its invariants is
/// stepped back into the state's valuations and offered downstream. The
/// state is only borrowed: the helper never consumes or recycles it.
class DeadlockHelper : public pipeline::CompoundFilter<SymbolicState, dbm::fed_t> {
public:
    using Pair = std::pair<SymbolicState*, ConstEdgeArray>;

    /// Makes its parts from "transition-filter", "copy-filter" (both
    /// required, Bug otherwise) and "successor-filter" (optional).
    explicit DeadlockHelper(FilterConfiguration* configuration);
    ~DeadlockHelper() override;

    /// Every key goes to the parts; SYSTEM is also kept.
    void setProperty(const char* key, void* value) override;
    /// Offers the enabled parts of state's zone downstream, transitions
    /// without clock guard first; stops once the downstream refuses one.
    /// True unless the downstream asked to stop.
    bool tryPut(SymbolicState* state) override;

private:
    bool recordTransition(Pair* pair);
    /// Offers one transition of the examined state to the copy filter.
    void offer(const ConstEdgeArray& edges);
    bool emitEnabled(Pair* pair);

    /// Not owned: the model checker keeps its configuration as a member.
    FilterConfiguration* configuration;
    Ref<System> system;
    pipeline::Filter<SymbolicState, Pair>* transitionFilter = nullptr;
    pipeline::Filter<Pair, Pair>* copyFilter = nullptr;
    pipeline::Filter<Pair, Pair>* successorFilter = nullptr;
    /// The state under examination (borrowed).
    SymbolicState* examined = nullptr;
    /// The enabled transitions of the state, interned, in the order the
    /// transition filter gives them: those without clock guard and the
    /// others. They are offered in the reverse order of the first, then in
    /// the order of the second. Both keep their capacity from state to
    /// state, so that recording allocates nothing once they have grown.
    std::vector<ConstEdgeArray> guardFree;
    std::vector<ConstEdgeArray> guarded;
    /// The examined state has no urgent or committed location and no
    /// enabled urgent synchronisation.
    bool timeMayPass = false;
    bool done = false;
};

#endif
