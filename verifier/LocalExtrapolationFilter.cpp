/*
 * Precomputes one row of maximal clock constants per location from the query, the location's
 * invariant and its outgoing guards, then carries them back over edges until no row changes.
 * tryPut merges the rows of the state's current locations by maximum and extrapolates the zone
 * with the result. The system must be set before init, and init must run before tryPut.
 */
#include "verifier/LocalExtrapolationFilter.h"

#include <algorithm>
#include <cassert>

#include "base/SmallBuffer.h"
#include "runtime/ClockTable.h"
#include "runtime/Edge.h"
#include "runtime/Location.h"
#include "runtime/Process.h"

namespace {

void raiseRow(int32_t* row, size_t n, const ExtrapolationInfo& info) {
    size_t m = std::min(n, info.lowerBounds.size());
    // Entries only rise; clocks beyond n or beyond the information's length keep their value.
    for (size_t k = 0; k < m; ++k) row[k] = std::max(row[k], info.maxBound(k));
}

} // namespace

void LocalExtrapolationFilter::setProperty(const char* key, void* value) {
    if (key == verifier::SYSTEM) {
        system = static_cast<System*>(value);
    } else if (key == verifier::EXPRESSION_INFO) {
        const ExtrapolationInfo& other = *static_cast<const ExtrapolationInfo*>(value);
        info.lowerBounds = other.lowerBounds;
        info.upperBounds = other.upperBounds;
        info.differences = other.differences;
    }
}

void LocalExtrapolationFilter::init() {
    const size_t n = size_t(std::max(1, int(clockTable().size())));
    clocks = int(n);
    // Every entry starts at minus infinity, clock 0 included; tryPut ignores entry 0 of each row
    // and uses 0 for that clock.
    maxBounds.assign(size_t(system->getLocationCount()) * n, ExtrapolationInfo::minusInfinity);
    for (const Ref<Process>& process : system->getProcesses()) {
        for (size_t l = 0; l < size_t(process->getLocationCount()); ++l) {
            Location* location = process->getLocation(int(l));
            int32_t* row = &maxBounds[size_t(location->getGlobalIndex()) * n];
            raiseRow(row, n, info);
            ExtrapolationInfo own;
            location->accept(&own);
            raiseRow(row, n, own);
            for (const Ref<Edge>& edge : process->getOutgoing(int(l))) {
                ExtrapolationInfo guard;
                edge->accept(&guard);
                raiseRow(row, n, guard);
            }
        }
        // A bound is carried back over every edge that leaves the clock alone.
        for (bool changed = true; changed;) {
            // Example: if location B bounds clock 1 by 10 and an edge from A to B leaves clock 1
            // alone, A's entry rises to 10; passes repeat until none changes a row.
            changed = false;
            for (const Ref<Edge>& edge : process->getEdges()) {
                int32_t* source = &maxBounds[size_t(edge->getSource()->getGlobalIndex()) * n];
                const int32_t* target = &maxBounds[size_t(edge->getTarget()->getGlobalIndex()) * n];
                for (size_t k = 0; k < n; ++k) {
                    if (source[k] < target[k] && edge->getClockResets().count(int(k)) == 0) {
                        source[k] = target[k];
                        changed = true;
                    }
                }
            }
        }
    }
}

bool LocalExtrapolationFilter::tryPut(Item* item) {
    SymbolicState* state = item->first;
    try {
        const size_t n = size_t(clocks);
        assert(state->zone.getDimension() == n);
        base::SmallBuffer<int32_t, 32> max(n);
        max[0] = 0;
        for (size_t k = 1; k < n; ++k) max[k] = ExtrapolationInfo::minusInfinity;
        for (int p = 0; p < state->processCount; ++p) {
            const int32_t* row = boundsOf(state->locations[p]->getGlobalIndex());
            // Starting at k = 1 keeps clock 0 at 0 whatever the rows hold.
            for (size_t k = 1; k < n; ++k) max[k] = std::max(max[k], row[k]);
        }
        state->zone.extrapolateMaxConstantsDiagonal(max.data());
    } catch (...) {
        // The state goes back to the pool and the exception propagates without the item being
        // offered downstream.
        SymbolicState::recycle(state);
        throw;
    }
    return downstream->tryPut(item);
}

pipeline::Connectable* createLocalExtrapolationFilter(FilterConfiguration*, const char*) {
    return new LocalExtrapolationFilter();
}
