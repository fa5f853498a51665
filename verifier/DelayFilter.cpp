#include "verifier/DelayFilter.h"

#include "runtime/SymbolicState.h"

bool DelayFilter::tryPut(SuccessorPair *pair) {
    SymbolicState *state = pair->first;
    try {
        if (!state->hasUrgentOrCommittedLocation() && !state->hasEnabledUrgentSync())
            state->delay();
        if (!state->satisfiesInvariants()) {
            SymbolicState::recycle(state);
            return false;
        }
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    return downstream->tryPut(pair);
}

pipeline::Connectable *createDelayFilter(FilterConfiguration *, const char *) {
    return new DelayFilter;
}
