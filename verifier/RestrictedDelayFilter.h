#ifndef TEMPEX_VERIFIER_RESTRICTEDDELAYFILTER_H
#define TEMPEX_VERIFIER_RESTRICTEDDELAYFILTER_H

#include "base/Object.h"
#include "runtime/Expression.h"
#include "verifier/SuccessorPair.h"
#include "verifier/pipeline.h"

class ClockRange;

/// Lets time pass from a state of a liveness search only as far as the
/// formula keeps holding, for any formula: per zone of the delayed state it
/// keeps the points where the formula holds and that no delay from a point
/// violating it reaches. The state may come out with several zones. It owns
/// the state until it offers the pair; a dropped state goes back to the pool.
class RestrictedDelayFilter : public pipeline::AbstractFilter<SuccessorPair, SuccessorPair> {
public:
    /// EXPRESSION: the formula (counted) and, made at once, its negation;
    /// CLOCK_RANGE: the range its states must keep (null for none); other
    /// keys are ignored.
    void setProperty(const char* key, void* value) override;
    /// False when the state was dropped, else the downstream's answer;
    /// ClockRangeExceeded (the state recycled) for a zone outside the range.
    bool tryPut(SuccessorPair* pair) override;

private:
    /// The delayed zone restricted as above; false when nothing is left.
    bool restrict(SymbolicState* state);

    Ref<Expression> formula;
    const ClockRange* range = nullptr;
    Ref<Expression> negation;
};

#endif
