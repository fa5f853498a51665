/*
 * Canonicalises each successor's state under permutations of scalar-set values: for each set in
 * turn, the set's element indices are sorted by how the state treats each element, then the state
 * is rewritten by pairwise exchanges until that order is the identity. setProperty supplies the
 * sets and, from the system, per-process location tables that let a location move between
 * processes by local index. The permutations vector is the only state kept between items, and init
 * must follow setProperty(SCALARSET_INFO), since it sizes one identity per set.
 */
#include "verifier/SymmetryFilter.h"

#include <cassert>
#include <utility>

#include "runtime/ClockTable.h"
#include "runtime/Exceptions.h"
#include "runtime/ScalarsetInfoBuilder.h"
#include "runtime/StateVariableTable.h"
#include "runtime/System.h"

namespace {

/// Index lists of one kind have one length over a set's elements, and every
/// index lies inside the state's vectors (processes only once the system is known).
[[maybe_unused]] bool wellFormed(const std::vector<ScalarsetInfo>& sets, size_t processes) {
    const size_t integers = integerVariableTable().size(), metas = metaVariableTable().size(),
                 clocks = clockTable().size();
    auto inside = [](const std::vector<int>& list, size_t limit) {
        for (int k : list)
            if (k < 0 || size_t(k) >= limit) return false;
        return true;
    };
    for (const ScalarsetInfo& set : sets) {
        if (set.elements.size() != size_t(set.size)) return false;
        if (!inside(set.data, integers) || !inside(set.metadata, metas)) return false;
        // Each element is measured against the first, so per-kind list lengths agree across the
        // set; the body runs only when elements is non-empty.
        for (const ScalarsetElement& e : set.elements) {
            const ScalarsetElement& first = set.elements.front();
            if (e.locations.size() != first.locations.size() || e.variables.size() != first.variables.size() ||
                e.metaVariables.size() != first.metaVariables.size() || e.clocks.size() != first.clocks.size())
                return false;
            if ((processes != 0 && !inside(e.locations, processes)) || !inside(e.variables, integers) ||
                !inside(e.metaVariables, metas) || !inside(e.clocks, clocks))
                return false;
        }
    }
    return true;
}

/// Walks the slots d of the set-valued variables and A's own slots a (with
/// B's b at the same position) in index order; the first difference decides.
int compareValues(const int* v, const std::vector<int>& data, const std::vector<int>& va, const std::vector<int>& vb,
                  int av, int bv) {
    // A merge of two index lists: each step takes the smaller of data[x] and va[y], or both when
    // equal; 1 means A ranks first, -1 means B does. Example: data {3}, va {3,5}, vb {4,6}: slot 3
    // is in both, so v[3] is compared with v[4] relabelled, then v[5] with v[6].
    size_t x = 0, y = 0;
    while (x < data.size() || y < va.size()) {
        const bool takeData = y == va.size() || (x < data.size() && data[x] <= va[y]);
        const bool takeOwn = x == data.size() || (y < va.size() && va[y] <= data[x]);
        if (takeData && takeOwn) {
            // A's own variable holds a value of the set: compare it with B's
            // as it would read with A and B exchanged.
            const int a = v[va[y]];
            int w = v[vb[y]];
            if (w == av)
                w = bv;
            else if (w == bv)
                w = av;
            if (a != w) return a < w ? 1 : -1;
            ++x;
            ++y;
        } else if (takeData) {
            const int d = v[data[x]];
            if (d == av) return 1;
            if (d == bv) return -1;
            ++x;
        } else {
            const int a = v[va[y]], b = v[vb[y]];
            if (a != b) return a < b ? 1 : -1;
            ++y;
        }
    }
    return 0;
}

/// x_a < x_b in the whole zone, or x_a <= x_b without the two being equal.
bool clockLess(const dbm::raw_t* m, uint32_t dim, int a, int b) {
    // m[a*dim+b] bounds x_a - x_b; a raw value below rawLeZero is a negative or strict zero bound,
    // so x_a < x_b throughout.
    const dbm::raw_t ab = m[size_t(a) * dim + size_t(b)];
    if (ab != dbm::rawLeZero) return ab < dbm::rawLeZero;
    return m[size_t(b) * dim + size_t(a)] != dbm::rawLeZero;
}

} // namespace

void SymmetryFilter::setProperty(const char* key, void* value) {
    if (key == verifier::SCALARSET_INFO) {
        const ScalarsetInfoBuilder& builder = *static_cast<const ScalarsetInfoBuilder*>(value);
        sets.assign(builder.sets.begin(), builder.sets.end());
        // Until SYSTEM is set, locationTables is empty and location indices go unchecked; the
        // SYSTEM branch checks again, so either key may come first.
        assert(wellFormed(sets, locationTables.size()));
    } else if (key == verifier::SYSTEM) {
        System& system = *static_cast<System*>(value);
        // Built aside and swapped in only when complete, so a Bug or an out_of_range from at()
        // leaves the previous tables in place.
        std::vector<std::vector<Location*>> tables(system.getProcesses().size());
        for (int g = 0; g < system.getLocationCount(); ++g) {
            Location* location = system.getLocation(g);
            std::vector<Location*>& table = tables.at(size_t(location->getProcessIndex()));
            // Locations arrive in global order; a process's next location must carry the next
            // local index, so table[k] holds local index k.
            if (table.size() != size_t(location->getLocalIndex())) throw Bug("Location index mismatch in SymmetryFilter");
            table.push_back(location);
        }
        locationTables.swap(tables);
        assert(wellFormed(sets, locationTables.size()));
    }
}

void SymmetryFilter::init() {
    resetPermutations();
}

void SymmetryFilter::resetPermutations() {
    permutations.resize(sets.size());
    for (size_t i = 0; i < sets.size(); ++i) {
        permutations[i].resize(size_t(sets[i].size));
        for (int k = 0; k < sets[i].size; ++k) permutations[i][size_t(k)] = k;
    }
}

bool SymmetryFilter::tryPut(Item* item) {
    try {
        canonicalise(item->first);
    } catch (...) {
        // The filter owns the state until the offer, so a failing canonicalisation returns it to
        // the pool.
        SymbolicState::recycle(item->first);
        resetPermutations(); // one left half applied is not the identity
        throw;
    }
    return downstream->tryPut(item);
}

void SymmetryFilter::canonicalise(SymbolicState* state) {
    for (size_t i = 0; i < sets.size(); ++i) {
        const ScalarsetInfo& set = sets[i];
        const std::vector<ScalarsetElement>& e = set.elements;
        std::vector<int>& p = permutations[i];
        // Cocktail shaker sort of the permutation; the state is read, not changed.
        size_t lo = 1, hi = size_t(set.size);
        // Bubble passes forward, then backward; a swap happens only when compareElements is true,
        // so equal elements keep index order. Example: three elements whose processes sit at local
        // locations 2, 0, 1: the forward pass turns p from [0,1,2] into [1,2,0], the backward pass
        // changes nothing, and p then lists the elements by ascending location.
        while (lo < hi) {
            bool swapped = false;
            for (size_t l = lo; l < hi; ++l) {
                if (compareElements(state, set, e[size_t(p[l - 1])], e[size_t(p[l])])) {
                    std::swap(p[l - 1], p[l]);
                    swapped = true;
                }
            }
            --hi;
            if (!swapped) break;
            // lo is at least 1, so the descending unsigned index stops at lo-1 without wrapping.
            for (size_t m = hi - 1; m >= lo; --m)
                if (compareElements(state, set, e[size_t(p[m - 1])], e[size_t(p[m])])) std::swap(p[m - 1], p[m]);
            ++lo;
        }
        // Only now is the state changed, so every comparison above read the unpermuted state.
        applyPermutation(state, i);
    }
}

bool SymmetryFilter::compareElements(const SymbolicState* state, const ScalarsetInfo& set, const ScalarsetElement& a,
                                     const ScalarsetElement& b) const {
    // Keys in order: locations of the elements' processes (lower local index first), integers,
    // metas, then clocks; the first difference decides.
    for (size_t k = 0; k < a.locations.size(); ++k) {
        const int la = state->locations[a.locations[k]]->getLocalIndex();
        const int lb = state->locations[b.locations[k]]->getLocalIndex();
        if (la != lb) return la > lb;
    }
    int r = compareValues(state->integers.getValues(), set.data, a.variables, b.variables, a.element, b.element);
    if (r != 0) return r < 0;
    r = compareValues(state->metas.getValues(), set.metadata, a.metaVariables, b.metaVariables, a.element, b.element);
    if (r != 0) return r < 0;
    const dbm::fed_t& fed = state->zone;
    if (fed.isEmpty()) return false;
    // Only the first DBM of the federation is read.
    const dbm::raw_t* m = fed.head()->zone.getMatrix();
    const uint32_t dim = fed.getDimension();
    for (size_t k = 0; k < a.clocks.size(); ++k) {
        if (clockLess(m, dim, a.clocks[k], b.clocks[k])) return false;
        if (clockLess(m, dim, b.clocks[k], a.clocks[k])) return true;
    }
    return false;
}

void SymmetryFilter::swapElements(SymbolicState* state, const ScalarsetInfo& set, const ScalarsetElement& a,
                                  const ScalarsetElement& b) const {
    const int av = a.element, bv = b.element;
    int* integers = state->integers.getValues();
    int* metas = state->metas.getValues();
    // Values are relabelled before the slots are exchanged, so a slot in both set.data and
    // a.variables ends with its partner's relabelled value, the same value compareValues compares
    // against.
    for (int d : set.data) {
        if (integers[d] == av)
            integers[d] = bv;
        else if (integers[d] == bv)
            integers[d] = av;
    }
    for (int d : set.metadata) {
        if (metas[d] == av)
            metas[d] = bv;
        else if (metas[d] == bv)
            metas[d] = av;
    }
    for (size_t k = 0; k < a.locations.size(); ++k) {
        const int pa = a.locations[k], pb = b.locations[k];
        // Each process takes the other's local index, looked up in its own table; both indices are
        // read before either slot is written.
        const int la = state->locations[pa]->getLocalIndex(), lb = state->locations[pb]->getLocalIndex();
        state->locations[pa] = locationTables[size_t(pa)][size_t(lb)];
        state->locations[pb] = locationTables[size_t(pb)][size_t(la)];
    }
    // Pair by pair in list order: lists of nested arrays repeat slots, and
    // the exchanges compose to the permutation only in this order.
    for (size_t k = 0; k < a.variables.size(); ++k) std::swap(integers[a.variables[k]], integers[b.variables[k]]);
    for (size_t k = 0; k < a.metaVariables.size(); ++k) std::swap(metas[a.metaVariables[k]], metas[b.metaVariables[k]]);
    for (size_t k = 0; k < a.clocks.size(); ++k) state->zone.swapClocks(uint32_t(a.clocks[k]), uint32_t(b.clocks[k]));
}

void SymmetryFilter::applyPermutation(SymbolicState* state, size_t i) {
    const ScalarsetInfo& set = sets[i];
    std::vector<int>& p = permutations[i];
    const size_t n = size_t(set.size);
    // Invariant: p[k] names the element whose data belongs at k, and positions below pos already
    // hold their own. Example: from p [1,2,0], pos 0 swaps elements 1 and 0 and p becomes [0,2,1];
    // pos 1 swaps 2 and 1, reaching the identity after two exchanges.
    for (size_t pos = 0; pos < n; ++pos) {
        const int e = p[pos];
        if (e == int(pos)) continue;
        // Positions below pos are fixed points, so the position that wants element pos lies above
        // it and the search stays inside p.
        size_t q = pos + 1;
        while (p[q] != int(pos)) ++q;
        swapElements(state, set, set.elements[size_t(e)], set.elements[pos]);
        p[q] = e;
        p[pos] = int(pos);
    }
}

// The configuration and name go unused; each call allocates a new filter.
pipeline::Connectable* createSymmetryFilter(FilterConfiguration*, const char*) {
    return new SymmetryFilter();
}
