/*
 * Gives the storage-backed state set a single zone per discrete part. compare answers 1 when the
 * stored zone already covers the probe, 0 after it replaced the stored zone by the probe's or by
 * the hull of both, and 2 for another discrete part or any other relation. includes widens the
 * probe, not the entry, when the two zones are incomparable. contains first merges a state of
 * several zones into one hull, so every comparison works on one matrix.
 */
#include "verifier/ConvexHullStateSet.h"

#include "base/SmallBuffer.h"
#include "runtime/SymbolicState.h"
#include "verifier/StateHash.h"

void ConvexHullStateSet::init() {
    StorageStateSet::init();
    // relation() must tell Superset apart from Different, so the zone storage is asked for exact
    // answers.
    const bool exact = true;
    zones->setProperty(base::EXACT_RELATION, &exact);
}

bool ConvexHullStateSet::contains(SymbolicState* state) {
    // A state with one zone is left unchanged.
    if (state->zone.size() > 1) state->zone.convexHull();
    return StorageStateSet::contains(state);
}

void ConvexHullStateSet::widen(const Entry* entry, Probe& probe, dbm::raw_t* matrix) {
    // The matrix has clockCount squared cells, for example 9 for a clockCount of 3, and starts as
    // a copy of the probe's zone.
    const size_t cells = size_t(clockCount) * size_t(clockCount);
    const dbm::raw_t* own = probe.zone->getMatrix();
    for (size_t c = 0; c < cells; ++c) matrix[c] = own[c];
    // parts[3] holds the handle of the stored zone, and the hull is computed in place in matrix.
    zones->convexHull(matrix, uint32_t(clockCount),
                      reinterpret_cast<storage::zone_handle_t>(entry->parts[3]));
    probe.state->zone.assignMatrix(matrix);
    // The probe's zone pointer is taken again because assignMatrix replaced the zone it pointed
    // into.
    probe.zone = &*probe.state->zone.begin();
}

int ConvexHullStateSet::compare(Entry* entry, Probe& probe) {
    if (!sameDiscrete(entry, probe)) return 2;
    const auto stored = reinterpret_cast<storage::zone_handle_t>(entry->parts[3]);
    switch (relation(entry, probe)) {
    case dbm::Subset:
    case dbm::Equal:
        return 1;
    case dbm::Superset: {
        // The new zone is saved before the old handle is released, so if save throws the entry
        // still holds its old handle.
        const storage::zone_handle_t saved =
            zones->save(probe.zone->getMatrix(), uint32_t(clockCount), zoneHash(*probe.zone));
        zones->release(stored);
        entry->parts[3] = reinterpret_cast<uintptr_t>(saved);
        return 0;
    }
    case dbm::Different: {
        base::SmallBuffer<dbm::raw_t, 64> matrix(size_t(clockCount) * size_t(clockCount));
        widen(entry, probe, matrix.data());
        const storage::zone_handle_t saved =
            zones->save(matrix.data(), uint32_t(clockCount), zoneHash(*probe.zone));
        zones->release(stored);
        entry->parts[3] = reinterpret_cast<uintptr_t>(saved);
        return 0;
    }
    default:
        return 2;
    }
}

bool ConvexHullStateSet::includes(Entry* entry, Probe& probe) {
    if (!sameDiscrete(entry, probe)) return false;
    switch (relation(entry, probe)) {
    case dbm::Subset:
    case dbm::Equal:
        return true;
    case dbm::Different: {
        base::SmallBuffer<dbm::raw_t, 64> matrix(size_t(clockCount) * size_t(clockCount));
        // The state goes on as the hull even though includes answers false.
        widen(entry, probe, matrix.data());
        return false;
    }
    default:
        return false;
    }
}

AbstractStateSet::StateSet* ConvexHullStateSet::clone() {
    return new ConvexHullStateSet(*this, 0);
}

StateSet<void const*>* createConvexHullStateSet() {
    return new ConvexHullStateSet();
}
