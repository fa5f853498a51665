/*
 * Decides whether a state is deadlocked by subtracting from a copy of its zone each enabled part
 * that the helper reports through a member-function sink, then removing the points that can delay
 * out of the zone. The helper and the adapter are owned by parts. remaining is shared by
 * isDeadlocked and removeEnabled only during one check and is reset to an empty one-dimensional
 * federation afterwards.
 */
#include "verifier/DeadlockDetector.h"

#include "runtime/SymbolicState.h"
#include "verifier/DeadlockHelper.h"

DeadlockDetector::DeadlockDetector(FilterConfiguration* configuration) : remaining(1) {
    helper = new DeadlockHelper(configuration);
    parts.add(helper);
    pipeline::Sink<dbm::fed_t>* adapter =
        new pipeline::FunctionToSinkAdapter<pipeline::MemberFunction<DeadlockDetector, dbm::fed_t>, dbm::fed_t>(
            pipeline::MemberFunction<DeadlockDetector, dbm::fed_t>(&DeadlockDetector::removeEnabled, this));
    parts.add(adapter);
    helper->connect(adapter);
}

bool DeadlockDetector::removeEnabled(dbm::fed_t* enabled) {
    remaining.subtract(*enabled);
    return !remaining.isEmpty();
}

bool DeadlockDetector::isDeadlocked(SymbolicState* state) {
    // The helper is lent the copy and never gives it back itself, so the
    // copy returns to the pool here on every path.
    SymbolicState* copy = state->clone();
    bool deadlocked;
    try {
        const bool timePasses = !copy->hasUrgentOrCommittedLocation() && !copy->hasEnabledUrgentSync();
        if (timePasses) {
            copy->delay();
            // The delayed copy is cut back to the invariants; the returned answer is not needed.
            copy->satisfiesInvariants();
        }
        remaining = state->zone;
        helper->tryPut(copy);
        if (remaining.isEmpty()) {
            deadlocked = false;
        } else {
            // Points from which a delay leaves the state's zone can go on.
            copy->zone.subtract(state->zone);
            // Taking the past of the delayed points that lie outside the original zone gives the
            // points that can leave the zone by waiting.
            copy->zone.past();
            remaining.subtract(copy->zone);
            deadlocked = !remaining.isEmpty();
        }
    } catch (...) {
        remaining.setEmptyWithDimension(1);
        SymbolicState::recycle(copy);
        throw;
    }
    remaining.setEmptyWithDimension(1);
    SymbolicState::recycle(copy);
    return deadlocked;
}

bool DeadlockDetector::tryPut(SuccessorPair* pair) {
    SymbolicState* state = pair->first;
    if (isDeadlocked(state)) {
        std::pair<std::int64_t, std::int64_t> report(state->traceId, state->traceId);
        downstream->tryPut(&report);
    }
    return true;
}
