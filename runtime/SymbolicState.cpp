/*
 * Implements the symbolic state. A state is sized at construction from its owner's process count
 * and from the clock, integer and meta tables. The file also copies between pooled states and
 * supplies the discrete and zone comparisons, the queries over the current locations, and the text
 * protocol. States come from and go back to their System through newState and recycle, so clone
 * and cloneDiscrete never allocate on their own. A single process-wide function pointer, the state
 * measure, weighs the zone relation whenever one is installed. Clock indices of constraints are
 * checked against the zone dimension only in builds without NDEBUG.
 */
#include "runtime/SymbolicState.h"

#include <cassert>
#include <cstring>

#include "base/SmallBuffer.h"
#include "dbm/dbm.h"
#include "dbm/mingraph.h"
#include "runtime/ChannelTable.h"
#include "runtime/ClockTable.h"
#include "runtime/Edge.h"
#include "runtime/Exceptions.h"
#include "runtime/Expression.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/StateVariableTable.h"
#include "runtime/System.h"

namespace {

// Shared by every state of every system; relation reads it on each call, so installing or clearing
// it changes all later comparisons at once.
StateMeasure currentMeasure = nullptr;

// A zone always holds at least the reference clock, so an empty clock table still gives dimension
// 1.
uint32_t clockDimension() {
    size_t n = clockTable().size();
    return n == 0 ? 1u : uint32_t(n);
}

/// One clock constraint of the text form: the bound's lowest bit is flipped,
/// so that 1 marks a strict bound.
void writeEntry(std::ostream& out, uint32_t i, uint32_t j, dbm::raw_t raw) {
    out << i << '\n' << j << '\n' << (raw ^ 1) << '\n' << ".\n";
}

} // namespace

void setStateMeasure(StateMeasure measure) { currentMeasure = measure; }

StateMeasure getStateMeasure() { return currentMeasure; }

int stateMeasure(const SymbolicState& state) { return currentMeasure ? currentMeasure(state) : 0; }

// The location array always gets at least one slot, even for a system without processes. The value
// vectors are sized from the tables as they stand at this moment.
SymbolicState::SymbolicState(System* owner)
    : processCount(owner->getProcessCount()), locations(new Location*[size_t(processCount > 0 ? processCount : 1)]),
      zone(clockDimension()), integers(int(integerVariableTable().size())), metas(int(metaVariableTable().size())),
      stored(0), traceId(-1), owner(owner) {}

SymbolicState::~SymbolicState() { delete[] locations; }

bool SymbolicState::constrain(const dbm::constraint_t* constraints, unsigned n) {
#ifndef NDEBUG
    for (unsigned k = 0; k < n; ++k)
        assert(constraints[k].i < zone.getDimension() && constraints[k].j < zone.getDimension());
#endif
    return zone.constrain(constraints, n);
}

void SymbolicState::resetClock(unsigned clock, int value) {
    assert(clock < zone.getDimension());
    zone.resetClock(clock, value);
}

void SymbolicState::recycle(SymbolicState* state) { state->owner->recycle(state); }

// Requires equal process counts; memcpy copies the pointers only, so both states then point at the
// same entries of the owner's location table.
SymbolicState& SymbolicState::operator=(const SymbolicState& other) {
    assert(processCount == other.processCount);
    if (processCount > 0) std::memcpy(locations, other.locations, sizeof(Location*) * size_t(processCount));
    zone = other.zone;
    integers.assign(other.integers);
    metas.assign(other.metas);
    traceId = other.traceId;
    stored = other.stored;
    return *this;
}

SymbolicState* SymbolicState::clone() const {
    SymbolicState* s = owner->newState();
    *s = *this;
    return s;
}

// Unlike clone, the zone is not touched: the taken state keeps the zone of its previous use, or an
// empty one if newly built, so the caller must set it.
SymbolicState* SymbolicState::cloneDiscrete() const {
    SymbolicState* s = owner->newState();
    assert(s->processCount == processCount);
    if (processCount > 0) std::memcpy(s->locations, locations, sizeof(Location*) * size_t(processCount));
    s->integers.assign(integers);
    s->metas.assign(metas);
    s->traceId = traceId;
    s->stored = stored;
    return s;
}

// Comparing pointer bytes is enough, because equal locations are the same entries of the owner's
// table.
bool SymbolicState::equal(const SymbolicState& other) const {
    if (processCount > 0 && std::memcmp(locations, other.locations, sizeof(Location*) * size_t(processCount)) != 0)
        return false;
    return integers.equals(other.integers);
}

// Example: the zones give 1 (this is a superset), but the measure gives mine 7 and theirs 4; since
// the other is better, the answer drops to 0. For equal zones (3), theirs 4 < mine 7 answers 2, as
// if this state were the subset.
int SymbolicState::relation(const SymbolicState& other) const {
    if (!equal(other)) return 0;
    int r = int(zone.relation(other.zone));
    if (r < 0 || r > 3) throw Bug("Strange result from relation");
    if (currentMeasure == nullptr) return r;
    int mine = currentMeasure(*this);
    int theirs = currentMeasure(other);
    switch (r) {
    case 1: return theirs >= mine ? 1 : 0;
    case 2: return mine >= theirs ? 2 : 0;
    case 3: return theirs < mine ? 2 : (mine < theirs ? 1 : 3);
    default: return 0;
    }
}

// The locations are the owner's: a system without such locations needs no scan.
bool SymbolicState::hasUrgentOrCommittedLocation() const {
    if (!owner->hasUrgentOrCommittedLocations()) return false;
    for (int p = 0; p < processCount; ++p)
        if (locations[p]->isUrgent() || locations[p]->isCommitted()) return true;
    return false;
}

bool SymbolicState::hasCommittedLocation() const {
    if (!owner->hasCommittedLocations()) return false;
    for (int p = 0; p < processCount; ++p)
        if (locations[p]->isCommitted()) return true;
    return false;
}

// Example: with edges of processes 0 and 2, the answer is true only if neither of the two sits at
// a loop entry.
bool SymbolicState::reachesNoLoopEntry(ConstEdgeArray edges) const {
    if (edges.isEmpty()) return false;
    for (Edge* e : edges)
        if (locations[e->getProcess()->getIndex()]->isLoopEntry()) return false;
    return true;
}

// Two passes. Broadcast sends need no partner, so any urgent broadcast edge whose guard holds
// answers at once. The first pass also collects the processes with some urgent channel. The second
// pass then tries every unordered pair of those whose channel sets overlap.
bool SymbolicState::hasEnabledUrgentSync() {
    if (urgentChannelCount() == 0) return false;
    base::SmallBuffer<int, 256> candidates{size_t(processCount)};
    size_t count = 0;
    for (int j = 0; j < processCount; ++j) {
        Location* l = getLocation(j);
        for (const Ref<Edge>& e : l->getUrgentBroadcastSendEdges())
            if (e->checkGuard(this)) return true;
        if (l->getUrgentChannels().any()) candidates[count++] = j;
    }
    for (size_t a = 0; a < count; ++a) {
        Location* k = getLocation(candidates[a]);
        for (size_t b = a + 1; b < count; ++b) {
            Location* l = getLocation(candidates[b]);
            if (!k->getUrgentChannels().meets(l->getUrgentChannels())) continue;
            for (const Ref<Edge>& e : k->getUrgentBinaryEdges()) {
                // The sync is evaluated before the guard. A partner edge of l matches when its
                // sync equals the negation of s, formed through uint32_t arithmetic.
                int s = e->getSync()->evaluate(this);
                if (!e->checkGuard(this)) continue;
                for (const Ref<Edge>& f : l->getUrgentBinaryEdges())
                    if (f->getSync()->evaluate(this) == int(0u - uint32_t(s)) && f->checkGuard(this)) return true;
            }
        }
    }
    return false;
}

bool SymbolicState::satisfiesInvariants() {
    for (int p = 0; p < processCount; ++p) {
        Location* l = locations[p];
        // Locations whose invariant is trivial are skipped without evaluating anything.
        if (l->hasTrivialInvariant()) continue;
        if (l->getInvariant()->evaluate(this) == 0) return false;
    }
    return true;
}

// Three sections, each closed by a line ".": one local location index per process, the clock
// entries as four-line groups, and then the integers followed by the meta values.
void SymbolicState::writeProtocol(std::ostream& out, bool minimalGraph) const {
    for (int p = 0; p < processCount; ++p) out << locations[p]->getLocalIndex() << '\n';
    out << ".\n";

    const dbm::fednode_t* head = zone.head();
    if (head == nullptr) {
        // No zone at all: the single entry x0 - x0 < 0, which reads back as empty.
        writeEntry(out, 0, 0, dbm::rawLtZero);
    } else {
        const uint32_t dim = head->zone.getDimension();
        const dbm::raw_t* m = head->zone.getMatrix();
        // t is -1 when there is no tau clock or its index lies outside this zone; then i == t and
        // j != t never skip a real clock.
        const int64_t t = tauClockIndex >= 0 && uint32_t(tauClockIndex) < dim ? tauClockIndex : -1;
        if (minimalGraph) {
            const size_t cells = size_t(dim) * dim;
            base::SmallBuffer<dbm::raw_t, 256> copy(cells);
            std::memcpy(copy.data(), m, cells * sizeof(dbm::raw_t));
            // Freeing the tau clock on a copy keeps its bounds from shaping the minimal graph of
            // the other clocks, while the state's own zone stays unchanged.
            if (t >= 0) dbm::freeClock(copy.data(), dim, uint32_t(t));
            // One bit per matrix cell, rounded up to whole words: for dim 3, the 9 cells need (9 +
            // 31) / 32 = 1 word. The buffer is cleared so that only bits set by the analysis read
            // as kept.
            base::SmallBuffer<uint32_t, 16> bits((cells + 31) / 32);
            bits.clear();
            dbm::analyzeMinimalGraph(copy.data(), dim, bits.data());
            for (uint32_t i = 0; i < dim; ++i) {
                if (i == t) continue;
                for (uint32_t j = 0; j < dim; ++j) {
                    size_t bit = size_t(i) * dim + j;
                    if (j != t && (bits[bit >> 5] >> (bit & 31) & 1u))
                        writeEntry(out, i, j, dbm::cell(copy.data(), dim, i, j));
                }
            }
        } else {
            // Format 0 writes every finite bound, diagonal entries included.
            for (uint32_t i = 0; i < dim; ++i) {
                if (i == t) continue;
                for (uint32_t j = 0; j < dim; ++j)
                    if (j != t && dbm::isFinite(dbm::cell(m, dim, i, j))) writeEntry(out, i, j, dbm::cell(m, dim, i, j));
            }
        }
    }
    out << ".\n";

    for (int k = 0; k < integers.getCount(); ++k) out << integers[k] << '\n';
    // Metas are written in table order, not vector order. Names starting with '#' are internal and
    // left out, such as the "#depth" counter. Entries past the end of the vector are left out as
    // well.
    for (const StateVariableInfo& r : metaVariableTable())
        if ((r.name.empty() || r.name[0] != '#') && r.index < metas.getCount()) out << metas[r.index] << '\n';
    out << ".\n";
}
