/*
 * Extrapolates each state's zone with the global maximal constants while keeping the collected
 * difference constraints, then sends each zone of the result on as its own state through the
 * active clock reduction. init gathers the constants once; tryPut applies them per state.
 */
#include "verifier/ExtrapolationFilter.h"

void ExtrapolationFilter::init() {
    ActiveClockReductionFilter::init();
    const size_t n = size_t(clocks);
    // A copy, so the query's information is left untouched by the padding and by the system's
    // constants.
    ExtrapolationInfo all(info);
    // The query's information may come from a smaller clock table.
    all.lowerBounds.resize(n, ExtrapolationInfo::minusInfinity);
    all.upperBounds.resize(n, ExtrapolationInfo::minusInfinity);
    system->accept(&all);
    globalMaxBounds.resize(n);
    for (size_t k = 0; k < n; ++k) globalMaxBounds[k] = all.maxBound(k);
    differenceArray.assign(all.differences.begin(), all.differences.end());
}

bool ExtrapolationFilter::tryPut(Item* item) {
    SymbolicState* state = item->first;
    bool accepted = false;
    try {
        state->zone.constrainIndexed(differenceArray.data(), differenceArray.data() + differenceArray.size(),
                                     globalMaxBounds.data());
        if (state->zone.size() > 1) {
            // The zones are copied out first, since the incoming state's zone is reassigned while
            // they are still walked.
            const dbm::fed_t parts(state->zone);
            dbm::fed_t::const_iterator zone = parts.begin();
            for (++zone; zone != parts.end(); ++zone) {
                SymbolicState* part = state->cloneDiscrete();
                try {
                    part->zone.assignZone(*zone);
                } catch (...) {
                    SymbolicState::recycle(part);
                    throw;
                }
                Item next(part, item->second);
                // By the qualified name: a virtual call would come back here.
                if (ActiveClockReductionFilter::tryPut(&next)) accepted = true;
            }
            state->zone.assignZone(*parts.begin());
        }
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    if (ActiveClockReductionFilter::tryPut(item)) accepted = true;
    // True if any offer was accepted, e.g. three zones with only the second taken.
    return accepted;
}

pipeline::Connectable* createExtrapolationFilter(FilterConfiguration*, const char*) {
    return new ExtrapolationFilter();
}
