#ifndef TEMPEX_VERIFIER_SUCCESSORFILTER_H
#define TEMPEX_VERIFIER_SUCCESSORFILTER_H

#include "verifier/SuccessorPair.h"
#include "verifier/pipeline.h"

class FilterConfiguration;

/// Turns the state of a pair into the discrete successor over the pair's
/// edges, in place: clock guards, target locations, updates (before-update,
/// each edge's, after-update), then the storing mark. It owns the state
/// until it offers the pair: a state whose guard empties the zone, or one
/// that an exception meets before the offer, goes back to the pool.
class SuccessorFilter : public pipeline::AbstractFilter<SuccessorPair, SuccessorPair> {
public:
    /// verifier::SPACEOPT (int*) selects which successors are marked for
    /// storing: 0 every one; 1 all but those in a committed location whose
    /// moved processes reach no loop entry; 2 all but those whose moved
    /// processes reach no loop entry. Other keys are ignored.
    void setProperty(const char *key, void *value) override;
    /// False when the state was dropped, else the downstream's answer.
    bool tryPut(SuccessorPair *pair) override;

private:
    int mode = 1;
};

/// Factory of "successor-filter".
pipeline::Connectable *createSuccessorFilter(FilterConfiguration *configuration, const char *name);

#endif
