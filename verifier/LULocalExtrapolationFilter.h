#ifndef TEMPEX_VERIFIER_LULOCALEXTRAPOLATIONFILTER_H
#define TEMPEX_VERIFIER_LULOCALEXTRAPOLATIONFILTER_H

// Extrapolation with separate maximal lower and upper constants per clock
// that depend on the current locations, gathered and carried back like those
// of LocalExtrapolationFilter; only clocks with a constant are listed.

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

class LULocalExtrapolationFilter
    : public pipeline::AbstractFilter<std::pair<SymbolicState*, ConstEdgeArray>,
                                      std::pair<SymbolicState*, ConstEdgeArray>> {
public:
    using Item = std::pair<SymbolicState*, ConstEdgeArray>;

    struct Bound {
        int32_t clock;
        int32_t lower;
        int32_t upper;
    };
    /// The bounds of one location, in order of first insertion.
    using BoundList = std::vector<Bound>;

    /// "verifier:SYSTEM", "verifier:EXPRESSION_INFO" and
    /// "verifier:EXTRAPOLATE_LU"; nothing is passed on.
    void setProperty(const char* key, void* value) override;
    /// Rebuilds the per-location lists from the system and the query's information.
    void init() override;
    /// Extrapolates the state's federation in place and offers the pair.
    bool tryPut(Item* item) override;

    /// Raises the clock's entry to the given bounds, appending one when the
    /// list has none; false when the entry already covered both.
    static bool addBound(BoundList& list, int32_t clock, int32_t lower, int32_t upper);
    /// addBound for every clock of the information with a finite bound
    /// (clock 0 only when one of its bounds is above 0).
    void addBounds(BoundList& list, const ExtrapolationInfo& information) const;

    /// The list of the location with this global index (after init): count
    /// entries from the returned pointer.
    const Bound* boundsOf(int globalIndex, size_t& count) const {
        count = offsets[size_t(globalIndex) + 1] - offsets[size_t(globalIndex)];
        return entries.data() + offsets[size_t(globalIndex)];
    }

private:
    Ref<System> system;
    ExtrapolationInfo info;
    int clocks = 1;
    int processes = 0;
    bool useLowerUpper = true;
    /// The lists of all locations one after another: location g holds
    /// entries [offsets[g], offsets[g + 1]).
    std::vector<Bound> entries;
    std::vector<uint32_t> offsets;
};

/// The factory registered as "lu-local-extrapolation-filter".
pipeline::Connectable* createLULocalExtrapolationFilter(FilterConfiguration* configuration, const char* name);

#endif
