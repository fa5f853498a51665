#ifndef TEMPEX_VERIFIER_CONVEXHULLSTATESET_H
#define TEMPEX_VERIFIER_CONVEXHULLSTATESET_H

#include "verifier/StorageStateSet.h"

/// State set keeping one entry per discrete part: a state whose zone is not
/// inside the stored one widens the entry to the convex hull of both. An
/// over-approximation; state measures take no part.
class ConvexHullStateSet : public StorageStateSet {
public:
    ConvexHullStateSet() { indexParts = false; }

    /// Also makes the zone storage answer exact relations.
    void init() override;
    /// A state of several zones is first widened to their hull.
    bool contains(SymbolicState* state) override;
    StateSet* clone() override;

protected:
    ConvexHullStateSet(const ConvexHullStateSet& prototype, int tag)
        : StorageStateSet(prototype, tag) {
        indexParts = false;
    }
    int compare(Entry* entry, Probe& probe) override;
    /// Widens the state to the hull with the stored zone when the two are
    /// incomparable (and answers false then).
    bool includes(Entry* entry, Probe& probe) override;

private:
    /// The probe's state becomes the hull of its zone and the entry's, in
    /// matrix; the probe follows the new zone.
    void widen(const Entry* entry, Probe& probe, dbm::raw_t* matrix);
};

StateSet<void const*>* createConvexHullStateSet();

#endif
