#ifndef TEMPEX_VERIFIER_DELAYFILTER_H
#define TEMPEX_VERIFIER_DELAYFILTER_H

#include "verifier/SuccessorPair.h"
#include "verifier/pipeline.h"

class ClockRange;
class FilterConfiguration;

/// Lets time pass in the state of a pair unless time is frozen (an urgent
/// or committed location, an enabled urgent synchronisation), then applies
/// the invariants of the current locations; a state left empty goes back to
/// the pool. The edges are not looked at. It owns the state until it offers
/// the pair. Where nothing extrapolates the states it passes, it is given
/// the range their zones must keep.
class DelayFilter : public pipeline::AbstractFilter<SuccessorPair, SuccessorPair> {
public:
    /// CLOCK_RANGE: the range (null for none); other keys are ignored.
    void setProperty(const char *key, void *value) override;
    /// False when the state was dropped, else the downstream's answer;
    /// ClockRangeExceeded (the state recycled) for a zone outside the range.
    bool tryPut(SuccessorPair *pair) override;

private:
    const ClockRange *range = nullptr;
};

/// Factory of "delay-filter".
pipeline::Connectable *createDelayFilter(FilterConfiguration *configuration, const char *name);

#endif
