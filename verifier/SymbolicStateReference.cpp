/*
 * Restores a stored state into a pooled state, lets remove judge the restored copy before release,
 * and recycles it if either step throws.
 */
#include "verifier/SymbolicStateReference.h"

#include "runtime/SymbolicState.h"
#include "runtime/System.h"

SymbolicState* unpackFresh(System* system, SymbolicStateReference* reference,
                           bool (*remove)(const SymbolicState& state)) {
    SymbolicState* state = system->newState();
    try {
        reference->unpack(state);
        reference->release(remove(*state));
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    return state;
}
