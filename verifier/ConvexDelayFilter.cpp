/*
 * Filters the successor pairs of a liveness search: a state that fails the formula is dropped;
 * otherwise, when time may pass, its zone is delayed and cut back to the formula, then checked
 * against the invariants and the clock range before the pair goes downstream.
 */
#include "verifier/ConvexDelayFilter.h"

#include "runtime/ClockRange.h"
#include "runtime/SymbolicState.h"
#include "verifier/keys.h"

void ConvexDelayFilter::setProperty(const char* key, void* value) {
    if (key == verifier::EXPRESSION) formula = static_cast<Expression*>(value);
    if (key == verifier::CLOCK_RANGE) range = static_cast<const ClockRange*>(value);
}

bool ConvexDelayFilter::tryPut(SuccessorPair* pair) {
    SymbolicState* state = pair->first;
    // Any exception recycles the state before it is rethrown, since the filter owns the state
    // until it offers the pair.
    try {
        if (!formula->evaluate(state)) {
            SymbolicState::recycle(state);
            return false;
        }
        if (!state->hasUrgentOrCommittedLocation() && !state->hasEnabledUrgentSync()) {
            state->delay();
            // The zone keeps the points where the formula still holds; the
            // answer is true, as the undelayed points satisfy it.
            formula->evaluate(state);
        }
        if (!state->satisfiesInvariants()) {
            SymbolicState::recycle(state);
            return false;
        }
        if (range != nullptr) range->require(state->zone);
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    return downstream->tryPut(pair);
}
