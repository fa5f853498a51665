#ifndef TEMPEX_VERIFIER_UNBOUNDEDNESSDETECTOR_H
#define TEMPEX_VERIFIER_UNBOUNDEDNESSDETECTOR_H

#include <cstdint>
#include <utility>

#include "verifier/SuccessorPair.h"
#include "verifier/pipeline.h"

/// Reports a state of a liveness search in which time can pass and some
/// zone bounds no clock from above: time passes forever under the formula.
/// The report is the state's trace identifier twice; the state stays its
/// owner's. Ignores every key.
class UnboundednessDetector
    : public pipeline::AbstractFilter<SuccessorPair, std::pair<std::int64_t, std::int64_t>> {
public:
    /// True.
    bool tryPut(SuccessorPair* pair) override;
};

#endif
