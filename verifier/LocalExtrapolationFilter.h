#ifndef TEMPEX_VERIFIER_LOCALEXTRAPOLATIONFILTER_H
#define TEMPEX_VERIFIER_LOCALEXTRAPOLATIONFILTER_H

// Extrapolation with one maximal constant per clock that depends on the
// current locations: the bounds of a location are those of its invariant, of
// its outgoing edges and of the query, carried back from every location that
// can be reached before the clock is assigned.

#include <cstdint>
#include <utility>
#include <vector>

#include "base/Object.h"
#include "runtime/ConstEdgeArray.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/ExtrapolationInfo.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/keys.h"
#include "verifier/pipeline.h"

class LocalExtrapolationFilter
    : public pipeline::AbstractFilter<std::pair<SymbolicState*, ConstEdgeArray>,
                                      std::pair<SymbolicState*, ConstEdgeArray>> {
public:
    using Item = std::pair<SymbolicState*, ConstEdgeArray>;

    /// "verifier:SYSTEM" and "verifier:EXPRESSION_INFO"; nothing is passed on.
    void setProperty(const char* key, void* value) override;
    /// Rebuilds the per-location bounds from the system and the query's information.
    void init() override;
    /// Extrapolates the state's federation in place and offers the pair.
    bool tryPut(Item* item) override;

    /// The n bounds of the location with this global index (after init).
    const int32_t* boundsOf(int globalIndex) const { return maxBounds.data() + size_t(globalIndex) * size_t(clocks); }

private:
    Ref<System> system;
    ExtrapolationInfo info;
    int clocks = 1;
    /// One row of n bounds per entry of the system's location table.
    std::vector<int32_t> maxBounds;
};

/// The factory registered as "local-extrapolation-filter".
pipeline::Connectable* createLocalExtrapolationFilter(FilterConfiguration* configuration, const char* name);

#endif
