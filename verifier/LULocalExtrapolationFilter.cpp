/*
 * Gathers separate lower and upper clock bounds per location from the query, the location's
 * invariant and its outgoing edges, and carries them back over edges that do not reset the clock.
 * init flattens the per-location lists into entries and offsets. tryPut merges the lists of the
 * state's current locations into per-clock maxima and hands them to the zone's extrapolation. The
 * system must be set before init, and init must run before tryPut.
 */
#include "verifier/LULocalExtrapolationFilter.h"

#include <algorithm>
#include <cassert>

#include "base/SmallBuffer.h"
#include "runtime/ClockTable.h"
#include "runtime/Edge.h"
#include "runtime/Location.h"
#include "runtime/Process.h"

namespace {

// Linear search by clock; null when the list has no entry for it.
LULocalExtrapolationFilter::Bound* find(LULocalExtrapolationFilter::BoundList& list, int32_t clock) {
    for (LULocalExtrapolationFilter::Bound& b : list)
        if (b.clock == clock) return &b;
    return nullptr;
}

} // namespace

void LULocalExtrapolationFilter::setProperty(const char* key, void* value) {
    if (key == verifier::SYSTEM) {
        system = static_cast<System*>(value);
    } else if (key == verifier::EXPRESSION_INFO) {
        const ExtrapolationInfo& other = *static_cast<const ExtrapolationInfo*>(value);
        info.lowerBounds = other.lowerBounds;
        info.upperBounds = other.upperBounds;
        info.differences = other.differences;
    } else if (key == verifier::EXTRAPOLATE_LU) {
        useLowerUpper = *static_cast<const bool*>(value);
    }
}

bool LULocalExtrapolationFilter::addBound(BoundList& list, int32_t clock, int32_t lower, int32_t upper) {
    Bound* b = find(list, clock);
    if (b == nullptr) {
        list.push_back({clock, lower, upper});
        return true;
    }
    // Example: an entry (lower 3, upper 5) given (2, 7) is not covered, becomes (3, 7) and true is
    // returned; given (2, 4) nothing changes and false is returned, which is what lets the
    // back-propagation stop.
    if (b->lower >= lower && b->upper >= upper) return false;
    b->lower = std::max(b->lower, lower);
    b->upper = std::max(b->upper, upper);
    return true;
}

void LULocalExtrapolationFilter::addBounds(BoundList& list, const ExtrapolationInfo& information) const {
    const size_t n = std::min(size_t(clocks), information.lowerBounds.size());
    if (n == 0) return;
    // Clock 0 is tested against 0 rather than for finiteness, so it appears only with a positive
    // bound.
    if (information.lowerBounds[0] > 0 || information.upperBounds[0] > 0)
        addBound(list, 0, information.lowerBounds[0], information.upperBounds[0]);
    for (size_t k = 1; k < n; ++k) {
        if (ExtrapolationInfo::isFinite(information.lowerBounds[k]) ||
            ExtrapolationInfo::isFinite(information.upperBounds[k]))
            addBound(list, int32_t(k), information.lowerBounds[k], information.upperBounds[k]);
    }
}

void LULocalExtrapolationFilter::init() {
    // At least one clock even with an empty clock table; clocks is also the dimension tryPut
    // expects of every zone.
    const size_t n = size_t(std::max(1, int(clockTable().size())));
    clocks = int(n);
    processes = int(system->getProcesses().size());
    std::vector<BoundList> lists(size_t(system->getLocationCount()));
    for (const Ref<Process>& process : system->getProcesses()) {
        for (size_t l = 0; l < size_t(process->getLocationCount()); ++l) {
            Location* location = process->getLocation(int(l));
            BoundList& list = lists[size_t(location->getGlobalIndex())];
            addBounds(list, info);
            ExtrapolationInfo own;
            location->accept(&own);
            addBounds(list, own);
            for (const Ref<Edge>& edge : process->getOutgoing(int(l))) {
                ExtrapolationInfo guard;
                edge->accept(&guard);
                addBounds(list, guard);
            }
        }
        // A bound is carried back over every edge that leaves the clock alone.
        for (bool changed = true; changed;) {
            // Passes repeat until none adds or raises a bound; bounds only grow to values already
            // gathered, so the loop ends.
            changed = false;
            for (const Ref<Edge>& edge : process->getEdges()) {
                BoundList& source = lists[size_t(edge->getSource()->getGlobalIndex())];
                BoundList& target = lists[size_t(edge->getTarget()->getGlobalIndex())];
                for (size_t k = 0; k < n; ++k) {
                    // The edge assigns this clock, so the target's bound says nothing about the
                    // clock's value before the edge.
                    if (edge->getClockResets().count(int(k)) != 0) continue;
                    const Bound* b = find(target, int32_t(k));
                    if (b == nullptr) continue;
                    const Bound copy = *b; // source may be target, and may grow
                    if (addBound(source, copy.clock, copy.lower, copy.upper)) changed = true;
                }
            }
        }
    }
    // Without separate lower and upper bounds each clock's pair merges into its maximum, e.g. (3,
    // 7) becomes (7, 7).
    if (!useLowerUpper) {
        // The hidden clock keeps its separate bounds: its upper bounds are
        // never to be abstracted.
        for (BoundList& list : lists)
            for (Bound& b : list)
                if (b.clock != tauClockIndex) b.lower = b.upper = std::max(b.lower, b.upper);
    }
    // Lists are laid out in global-index order: sizes 2, 0 and 1 give offsets 0, 2, 2, 3, so
    // location 1 has an empty range.
    entries.clear();
    offsets.assign(1, 0);
    for (const BoundList& list : lists) {
        entries.insert(entries.end(), list.begin(), list.end());
        offsets.push_back(uint32_t(entries.size()));
    }
}

bool LULocalExtrapolationFilter::tryPut(Item* item) {
    SymbolicState* state = item->first;
    try {
        const size_t n = size_t(clocks);
        assert(state->zone.getDimension() == n);
        // Clocks no current location bounds stay at minus infinity; clock 0 is held at 0.
        base::SmallBuffer<int32_t, 32> lower(n), upper(n);
        lower[0] = upper[0] = 0;
        for (size_t k = 1; k < n; ++k) lower[k] = upper[k] = ExtrapolationInfo::minusInfinity;
        for (int p = 0; p < processes; ++p) {
            size_t count;
            const Bound* b = boundsOf(state->locations[p]->getGlobalIndex(), count);
            for (const Bound* e = b + count; b != e; ++b) {
                // Each clock takes the largest bound over the current locations: upper bounds 4
                // and 9 for clock 2 give 9.
                lower[size_t(b->clock)] = std::max(lower[size_t(b->clock)], b->lower);
                upper[size_t(b->clock)] = std::max(upper[size_t(b->clock)], b->upper);
            }
        }
        state->zone.extrapolateLowerUpperDiagonal(lower.data(), upper.data());
    } catch (...) {
        // The state goes back to the pool and nothing is offered downstream.
        SymbolicState::recycle(state);
        throw;
    }
    return downstream->tryPut(item);
}

pipeline::Connectable* createLULocalExtrapolationFilter(FilterConfiguration*, const char*) {
    return new LULocalExtrapolationFilter();
}
