#ifndef TEMPEX_VERIFIER_EXTRAPOLATIONFILTER_H
#define TEMPEX_VERIFIER_EXTRAPOLATIONFILTER_H

// Extrapolation with one global maximal constant per clock that keeps the
// model's and the query's difference constraints exact; the result is split
// into one state per zone, each then reduced to its active clocks.

#include <cstdint>
#include <vector>

#include "verifier/ActiveClockReductionFilter.h"

class ExtrapolationFilter : public ActiveClockReductionFilter {
public:
    /// The active clocks, then the global bounds and differences of the
    /// whole system and the query.
    void init() override;
    /// Extrapolates, then offers one state per zone: new states for zones 2
    /// to m in list order, last the incoming state with zone 1, all with its
    /// trace identifier. True when some downstream accepted one.
    bool tryPut(Item* item) override;

    const std::vector<dbm::constraint_t>& getDifferences() const { return differenceArray; }
    const std::vector<int32_t>& getMaxBounds() const { return globalMaxBounds; }

private:
    /// In the order of ExtrapolationInfo::differences.
    std::vector<dbm::constraint_t> differenceArray;
    std::vector<int32_t> globalMaxBounds;
};

/// The factory registered as "extrapolation-filter" and "difference-extrapolation-filter".
pipeline::Connectable* createExtrapolationFilter(FilterConfiguration* configuration, const char* name);

#endif
