#include "verifier/LocalExtrapolationFilter.h"

#include <algorithm>
#include <cassert>

#include "base/SmallBuffer.h"

namespace {

void raiseRow(int32_t* row, size_t n, const ExtrapolationInfo& info) {
    size_t m = std::min(n, info.lowerBounds.size());
    for (size_t k = 0; k < m; ++k) row[k] = std::max(row[k], info.maxBound(k));
}

} // namespace

void LocalExtrapolationFilter::setProperty(const char* key, void* value) {
    if (key == pipeline::SYSTEM) {
        system = static_cast<System*>(value);
    } else if (key == pipeline::EXPRESSION_INFO) {
        const ExtrapolationInfo& other = *static_cast<const ExtrapolationInfo*>(value);
        info.lowerBounds = other.lowerBounds;
        info.upperBounds = other.upperBounds;
        info.differences = other.differences;
    }
}

void LocalExtrapolationFilter::init() {
    const size_t n = size_t(std::max(1, int(clockCount())));
    clocks = int(n);
    maxBounds.assign(system->locations.size() * n, ExtrapolationInfo::minusInfinity);
    for (const Ref<Process>& process : system->processes) {
        for (size_t l = 0; l < process->locations.size(); ++l) {
            Location* location = process->locations[l];
            int32_t* row = &maxBounds[size_t(location->globalIndex) * n];
            raiseRow(row, n, info);
            ExtrapolationInfo own;
            location->accept(&own);
            raiseRow(row, n, own);
            for (const Ref<Edge>& edge : process->outgoing[l]) {
                ExtrapolationInfo guard;
                edge->accept(&guard);
                raiseRow(row, n, guard);
            }
        }
        // A bound is carried back over every edge that leaves the clock alone.
        for (bool changed = true; changed;) {
            changed = false;
            for (const Ref<Edge>& edge : process->edges) {
                int32_t* source = &maxBounds[size_t(edge->source->globalIndex) * n];
                const int32_t* target = &maxBounds[size_t(edge->target->globalIndex) * n];
                for (size_t k = 0; k < n; ++k) {
                    if (source[k] < target[k] && edge->clockResets.count(int(k)) == 0) {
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
            const int32_t* row = boundsOf(state->locations[p]->globalIndex);
            for (size_t k = 1; k < n; ++k) max[k] = std::max(max[k], row[k]);
        }
        state->zone.extrapolateMaxConstantsDiagonal(max.data());
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    return downstream->tryPut(item);
}

pipeline::Connectable* createLocalExtrapolationFilter(FilterConfiguration*, const char*) {
    return new LocalExtrapolationFilter();
}
