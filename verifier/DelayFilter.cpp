/*
 * Readies the state of each pair for the next stage: a delay unless time is frozen, the invariants
 * of its locations, then the optional clock range, before the pair goes on unchanged.
 */
#include "verifier/DelayFilter.h"

#include "runtime/ClockRange.h"
#include "runtime/SymbolicState.h"
#include "verifier/keys.h"

void DelayFilter::setProperty(const char *key, void *value) {
    // Matched by address, so only the constant verifier::CLOCK_RANGE itself sets the range.
    if (key == verifier::CLOCK_RANGE)
        range = static_cast<const ClockRange *>(value);
}

bool DelayFilter::tryPut(SuccessorPair *pair) {
    SymbolicState *state = pair->first;
    try {
        if (!state->hasUrgentOrCommittedLocation() && !state->hasEnabledUrgentSync())
            state->delay();
        if (!state->satisfiesInvariants()) {
            SymbolicState::recycle(state);
            return false;
        }
        if (range != nullptr)
            range->require(state->zone);
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    return downstream->tryPut(pair);
}

pipeline::Connectable *createDelayFilter(FilterConfiguration *, const char *) {
    return new DelayFilter;
}
