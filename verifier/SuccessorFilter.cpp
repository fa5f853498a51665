/*
 * Applies a successor's edges to its state, then passes the pair downstream: clock guards are
 * checked first, then target locations and updates are applied, and the state's stored mark is set
 * from the space option mode.
 */
#include "verifier/SuccessorFilter.h"

#include "runtime/Edge.h"
#include "runtime/Process.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/keys.h"

void SuccessorFilter::setProperty(const char *key, void *value) {
    if (key == verifier::SPACEOPT)
        mode = *static_cast<int *>(value);
}

bool SuccessorFilter::tryPut(SuccessorPair *pair) {
    SymbolicState *state = pair->first;
    const ConstEdgeArray edges = pair->second;
    try {
        for (Edge *const *e = edges.begin(); *e != nullptr; ++e)
            if (!(*e)->applyClockGuard(state)) {
                SymbolicState::recycle(state);
                return false;
            }
        for (Edge *const *e = edges.begin(); *e != nullptr; ++e)
            state->locations[(*e)->getProcess()->getIndex()] = (*e)->getTarget();
        state->owner->applyUpdates(state, edges);
        // Mode 0 marks every state stored; mode 1 leaves unmarked only states with a committed
        // location that reach no loop entry; any other mode leaves unmarked every state reaching
        // none.
        bool unmarked = false;
        if (mode == 1)
            unmarked = state->hasCommittedLocation() && state->reachesNoLoopEntry(edges);
        else if (mode != 0)
            unmarked = state->reachesNoLoopEntry(edges);
        state->stored = unmarked ? 0 : 1;
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    return downstream->tryPut(pair);
}

pipeline::Connectable *createSuccessorFilter(FilterConfiguration *, const char *) {
    return new SuccessorFilter;
}
