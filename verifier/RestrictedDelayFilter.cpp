/*
 * Checks each successor of a liveness search against its formula: a state where the formula fails,
 * whose restricted delay leaves no point, or that breaks an invariant goes back to the pool. A
 * surviving state is checked against the clock range, if one is set, and then offered downstream.
 */
#include "verifier/RestrictedDelayFilter.h"

#include "runtime/ClockRange.h"
#include "runtime/SymbolicState.h"
#include "verifier/keys.h"

void RestrictedDelayFilter::setProperty(const char* key, void* value) {
    if (key == verifier::CLOCK_RANGE) range = static_cast<const ClockRange*>(value);
    if (key != verifier::EXPRESSION) return;
    formula = static_cast<Expression*>(value);
    // The negation is built once per formula so that restrict can evaluate it per zone; a null
    // formula leaves the negation null.
    negation = formula ? formula->negate() : Ref<Expression>();
}

bool RestrictedDelayFilter::restrict(SymbolicState* state) {
    state->delay();
    const dbm::fed_t delayed = state->zone;
    // kept starts empty, with the dimension of the delayed federation, and collects the surviving
    // part of each zone.
    dbm::fed_t kept(delayed.getDimension());
    for (const dbm::zone_t& zone : delayed) {
        state->zone.assignZone(zone);
        if (!formula->evaluate(state)) continue;
        // After evaluating the formula the zone holds the points where it holds; the zone is then
        // reset so the negation is evaluated on the whole zone.
        dbm::fed_t part = state->zone;
        state->zone.assignZone(zone);
        if (negation->evaluate(state)) {
            // Points after a violation are not on a path where the formula
            // holds all the time.
            state->zone.delay();
            part.subtract(state->zone);
        }
        kept.unionWith(part);
    }
    state->zone = kept;
    return !kept.isEmpty();
}

bool RestrictedDelayFilter::tryPut(SuccessorPair* pair) {
    SymbolicState* state = pair->first;
    try {
        bool alive = formula->evaluate(state) != 0;
        // States in an urgent or committed location, or with an enabled urgent synchronisation,
        // are not restricted here.
        if (alive && !state->hasUrgentOrCommittedLocation() && !state->hasEnabledUrgentSync())
            alive = restrict(state);
        if (!alive || !state->satisfiesInvariants()) {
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
