#ifndef TEMPEX_VERIFIER_ZONEPARTS_H
#define TEMPEX_VERIFIER_ZONEPARTS_H

// Stores keep one zone per entry; these helpers hand them the zones of a
// state of several zones one at a time, so that none is lost.

#include "runtime/SymbolicState.h"

#include <utility>

/// Calls f() once per zone with the state holding just that zone, in list
/// order, and gives the state its federation back; answers whether any call
/// answered true. A state of at most one zone gets one call as it is.
template <typename F>
bool forEachZone(SymbolicState* state, F f) {
    if (state->zone.size() <= 1) return f();
    const dbm::fed_t all = state->zone;
    bool any = false;
    try {
        for (const dbm::zone_t& z : all) {
            state->zone.assignZone(z);
            if (f()) any = true;
        }
    } catch (...) {
        state->zone = all;
        throw;
    }
    state->zone = all;
    return any;
}

/// Splits the pair's state of k > 1 zones as the extrapolation does: zones
/// 2..k go to copies of the discrete part (same stored flag and trace id),
/// offered to put in order, then the state keeps zone 1 and is offered last.
/// put owns each state it is given; answers whether put took any part.
template <typename Pair, typename Put>
bool putEachZone(Pair* pair, Put put) {
    SymbolicState* state = pair->first;
    const dbm::fed_t all = state->zone;
    bool any = false;
    try {
        auto z = all.begin();
        for (++z; z != all.end(); ++z) {
            SymbolicState* part = state->cloneDiscrete();
            part->zone.assignZone(*z);
            Pair item(part, pair->second);
            if (put(&item)) any = true;
        }
        state->zone.assignZone(*all.begin());
    } catch (...) {
        // The state itself was not offered yet: it is still ours.
        SymbolicState::recycle(state);
        throw;
    }
    if (put(pair)) any = true;
    return any;
}

#endif
