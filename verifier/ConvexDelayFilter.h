#ifndef TEMPEX_VERIFIER_CONVEXDELAYFILTER_H
#define TEMPEX_VERIFIER_CONVEXDELAYFILTER_H

#include "base/Object.h"
#include "runtime/Expression.h"
#include "verifier/SuccessorPair.h"
#include "verifier/pipeline.h"

class ClockRange;

/// Lets time pass from a state of a liveness search only as far as the
/// formula keeps holding, for a formula whose solutions are one convex zone:
/// restricting the delayed zone to the formula then drops exactly the points
/// reached after it failed. It owns the state until it offers the pair; a
/// dropped state goes back to the pool.
class ConvexDelayFilter : public pipeline::AbstractFilter<SuccessorPair, SuccessorPair> {
public:
    /// EXPRESSION: the formula (counted); CLOCK_RANGE: the range its states
    /// must keep (null for none); other keys are ignored.
    void setProperty(const char* key, void* value) override;
    /// False when the state was dropped, else the downstream's answer;
    /// ClockRangeExceeded (the state recycled) for a zone outside the range.
    bool tryPut(SuccessorPair* pair) override;

private:
    Ref<Expression> formula;
    const ClockRange* range = nullptr;
};

#endif
