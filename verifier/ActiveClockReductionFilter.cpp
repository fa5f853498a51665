/*
 * Frees the clocks that no invariant, guard or query can read before they are next reset. init
 * builds one bit row per global location and works in two steps: it first seeds each row directly,
 * then spreads the bits backwards along edges until nothing changes. tryPut then joins the rows of
 * a state's current locations and frees every clock missing from that join. It forwards the state
 * only when it succeeds, and recycles the state on failure. init must run after setProperty has
 * supplied the system, or the rows cannot be built.
 */
#include "verifier/ActiveClockReductionFilter.h"

#include <algorithm>
#include <cassert>

#include "base/SmallBuffer.h"
#include "runtime/ClockTable.h"
#include "runtime/Edge.h"
#include "runtime/Location.h"
#include "runtime/Process.h"

namespace {

void setBit(uint32_t* bits, size_t k) {
    bits[k / 32] |= 1u << (k % 32);
}

/// Sets the clocks of an information: those with a constant on some side,
/// clock 0 among them, and both clocks of every difference.
void addClocksOf(uint32_t* bits, size_t n, const ExtrapolationInfo& info) {
    // Clocks beyond the information's bound vectors are skipped. A clock counts as soon as it is
    // bounded on either side.
    size_t m = std::min(n, info.lowerBounds.size());
    for (size_t k = 0; k < m; ++k)
        if (info.maxBound(k) != ExtrapolationInfo::minusInfinity) setBit(bits, k);
    for (const dbm::constraint_t& c : info.differences) {
        // An index at or past n would make setBit write outside the row.
        assert(c.i < n && c.j < n);
        setBit(bits, c.i);
        setBit(bits, c.j);
    }
}

/// Every zone leaves clock k unconstrained but for k >= 0, as freeClock
/// would leave it.
bool isFree(const dbm::fed_t& fed, uint32_t k) {
    const uint32_t dim = fed.getDimension();
    for (const dbm::zone_t& zone : fed) {
        const dbm::raw_t* m = zone.getMatrix();
        for (uint32_t i = 0; i < dim; ++i) {
            // Clock k is free when row k is all infinite, so it has no upper bound against any
            // clock. Column k must also equal column 0 (m[i * dim] is x_i - x_0), so it is bounded
            // only as the reference clock is.
            if (i == k) continue;
            if (!dbm::isInfinite(m[k * dim + i]) || m[i * dim + k] != m[i * dim]) return false;
        }
    }
    return true;
}

} // namespace

void ActiveClockReductionFilter::setProperty(const char* key, void* value) {
    // Keys are compared as pointers, so only the shared key constants match, not equal strings.
    if (key == verifier::SYSTEM) {
        system = static_cast<System*>(value);
    } else if (key == verifier::EXPRESSION_INFO) {
        const ExtrapolationInfo& other = *static_cast<const ExtrapolationInfo*>(value);
        info.lowerBounds = other.lowerBounds;
        info.upperBounds = other.upperBounds;
        info.differences = other.differences;
    }
}

void ActiveClockReductionFilter::init() {
    // At least one clock is counted, so words is at least 1 even with an empty clock table. For
    // example, 33 clocks give (33 + 31) / 32 = 2 words per row.
    const size_t n = size_t(std::max(1, int(clockTable().size())));
    clocks = int(n);
    words = (n + 31) / 32;
    activeClocks.assign(size_t(system->getLocationCount()) * words, 0);
    std::vector<uint32_t> query(words, 0);
    addClocksOf(query.data(), n, info);
    std::vector<uint32_t> assigned;
    for (const Ref<Process>& process : system->getProcesses()) {
        // Collects the guards of every edge of this one process, for the pass below that applies
        // their differences to all of its locations.
        ExtrapolationInfo differences;
        for (size_t l = 0; l < size_t(process->getLocationCount()); ++l) {
            uint32_t* row = &activeClocks[size_t(process->getLocation(int(l))->getGlobalIndex()) * words];
            // The query's clocks are active in every location.
            for (size_t w = 0; w < words; ++w) row[w] |= query[w];
            ExtrapolationInfo own;
            process->getLocation(int(l))->accept(&own);
            addClocksOf(row, n, own);
            for (const Ref<Edge>& edge : process->getOutgoing(int(l))) {
                ExtrapolationInfo guard;
                edge->accept(&guard);
                differences.merge(guard);
                addClocksOf(row, n, guard);
            }
        }
        // A difference on any edge keeps both clocks active all over the process.
        for (Location* location : process->getLocations()) {
            uint32_t* row = &activeClocks[size_t(location->getGlobalIndex()) * words];
            for (const dbm::constraint_t& c : differences.differences) {
                setBit(row, c.i);
                setBit(row, c.j);
            }
        }
        const std::vector<Ref<Edge>>& edges = process->getEdges();
        // One reset bit row per edge of this process. Reset indices that are negative or not below
        // n are ignored.
        assigned.assign(edges.size() * words, 0);
        for (size_t e = 0; e < edges.size(); ++e)
            for (int k : edges[e]->getClockResets())
                if (k >= 0 && size_t(k) < n) setBit(&assigned[e * words], size_t(k));
        // A clock active after an edge that leaves it alone is active before it.
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t e = 0; e < edges.size(); ++e) {
                uint32_t* source = &activeClocks[size_t(edges[e]->getSource()->getGlobalIndex()) * words];
                const uint32_t* target = &activeClocks[size_t(edges[e]->getTarget()->getGlobalIndex()) * words];
                for (size_t w = 0; w < words; ++w) {
                    // Bits active at the target that the edge does not reset and that the source
                    // lacks. For example, target 0b110, reset 0b010, source 0b000 gives 0b100.
                    uint32_t added = target[w] & ~assigned[e * words + w] & ~source[w];
                    if (added != 0) {
                        source[w] |= added;
                        changed = true;
                    }
                }
            }
        }
    }
}

bool ActiveClockReductionFilter::tryPut(Item* item) {
    SymbolicState* state = item->first;
    try {
        assert(state->zone.getDimension() == uint32_t(clocks));
        base::SmallBuffer<uint32_t, 4> marked(words);
        marked.clear();
        for (int p = 0; p < state->processCount; ++p) {
            const uint32_t* row = &activeClocks[size_t(state->locations[p]->getGlobalIndex()) * words];
            for (size_t w = 0; w < words; ++w) marked[w] |= row[w];
        }
        if (tauClockIndex >= 0) setBit(marked.data(), size_t(tauClockIndex));
        // Starts at 1, so the reference clock is never freed.
        for (uint32_t k = 1; k < uint32_t(clocks); ++k) {
            if (((marked[k / 32] >> (k % 32)) & 1u) != 0) continue;
            // Freeing writes through a private copy of a shared federation
            // even when it changes nothing.
            if (state->zone.getRecord()->refcount > 1 && isFree(state->zone, k)) continue;
            state->zone.freeClock(k);
        }
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    return downstream->tryPut(item);
}
