#ifndef TEMPEX_VERIFIER_DELAYFILTER_H
#define TEMPEX_VERIFIER_DELAYFILTER_H

#include "verifier/SuccessorPair.h"
#include "verifier/pipeline.h"

class FilterConfiguration;

/// Lets time pass in the state of a pair unless time is frozen (an urgent
/// or committed location, an enabled urgent synchronisation), then applies
/// the invariants of the current locations; a state left empty goes back to
/// the pool. The edges are not looked at. It owns the state until it offers
/// the pair. Ignores every key.
class DelayFilter : public pipeline::AbstractFilter<SuccessorPair, SuccessorPair> {
public:
    /// False when the state was dropped, else the downstream's answer.
    bool tryPut(SuccessorPair *pair) override;
};

/// Factory of "delay-filter".
pipeline::Connectable *createDelayFilter(FilterConfiguration *configuration, const char *name);

#endif
