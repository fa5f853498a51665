/*
 * Reports a state that can delay and is unbounded downstream as its trace id twice; answers true
 * whatever the downstream says.
 */
#include "verifier/UnboundednessDetector.h"

#include "runtime/SymbolicState.h"

bool UnboundednessDetector::tryPut(SuccessorPair* pair) {
    SymbolicState* state = pair->first;
    if (!state->hasUrgentOrCommittedLocation() && !state->hasEnabledUrgentSync() && state->isUnbounded()) {
        std::pair<std::int64_t, std::int64_t> report(state->traceId, state->traceId);
        downstream->tryPut(&report);
    }
    return true;
}
