#ifndef TEMPEX_VERIFIER_STATEHASH_H
#define TEMPEX_VERIFIER_STATEHASH_H

// Hashes of the discrete part of a symbolic state, shared by the state sets
// and the bit-state stores. A location counts by its global index, never by
// its address, so that stored location vectors fit 32-bit words.

#include "runtime/SymbolicState.h"

#include <cstdint>

/// Writes the global index of each process's location to out (room for the
/// state's process count) and answers their hash (seed 0).
uint32_t hashLocations(const SymbolicState& state, int32_t* out);

/// The hash of the integer values, seeded with the hash of the location
/// vector (hashLocations). Zones and meta values take no part.
uint32_t stateHash(const SymbolicState& state);

/// The hash of a single-zone federation of this zone (what fed_t::hash with
/// seed 0 answers for it).
uint32_t zoneHash(const dbm::zone_t& zone);
/// The same hash of a dim x dim matrix.
uint32_t zoneHash(const dbm::raw_t* matrix, uint32_t dim);

/// The hash of the state's federation, seeded with stateHash.
uint32_t bitStateHash(const SymbolicState& state);

#endif
