/*
 * Builds the hashes in layers: the hash of the location indices seeds the hash of the integers,
 * and bitStateHash passes that on as the seed of the zone hash.
 */
#include "verifier/StateHash.h"

#include "base/SmallBuffer.h"
#include "base/hash.h"
#include "runtime/Location.h"

uint32_t hashLocations(const SymbolicState& state, int32_t* out) {
    const int n = state.processCount;
    for (int p = 0; p < n; ++p) out[p] = state.locations[p]->getGlobalIndex();
    // The int32 indices are read as 32-bit words for hashing.
    return base::hashWords(reinterpret_cast<const uint32_t*>(out), size_t(n), 0);
}

uint32_t stateHash(const SymbolicState& state) {
    base::SmallBuffer<int32_t, 64> locations(static_cast<size_t>(state.processCount));
    const uint32_t seed = hashLocations(state, locations.data());
    return base::hashWords(reinterpret_cast<const uint32_t*>(state.integers.getValues()),
                           size_t(state.integers.getCount()), seed);
}

uint32_t zoneHash(const dbm::zone_t& zone) {
    return zoneHash(zone.getMatrix(), zone.getDimension());
}

uint32_t zoneHash(const dbm::raw_t* matrix, uint32_t dim) {
    const uint32_t cells = dim * dim;
    // The dim × dim cells are hashed with their count as the seed, and that one word is hashed
    // again with seed 0. For dim 3, nine words are hashed with seed 9.
    const uint32_t h = base::hashWords(reinterpret_cast<const uint32_t*>(matrix), cells, cells);
    return base::hashWords(&h, 1, 0);
}

uint32_t bitStateHash(const SymbolicState& state) {
    return state.zone.hash(stateHash(state));
}
