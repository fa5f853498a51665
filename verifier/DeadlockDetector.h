#ifndef TEMPEX_VERIFIER_DEADLOCKDETECTOR_H
#define TEMPEX_VERIFIER_DEADLOCKDETECTOR_H

#include <cstdint>
#include <utility>

#include "dbm/fed.h"
#include "verifier/SuccessorPair.h"
#include "verifier/pipeline.h"

class DeadlockHelper;
class FilterConfiguration;
class SymbolicState;

/// Reports a state of a liveness search in which some point can neither
/// take a transition nor let time pass out of the state's zone: a path that
/// ends there keeps the formula forever. The report is the state's trace
/// identifier twice. The state is only looked at; it stays its owner's.
class DeadlockDetector
    : public pipeline::CompoundFilter<SuccessorPair, std::pair<std::int64_t, std::int64_t>> {
public:
    /// Makes its helper from the configuration's transition, copy and
    /// successor filters.
    explicit DeadlockDetector(FilterConfiguration* configuration);

    /// Reports the state when it is deadlocked; true.
    bool tryPut(SuccessorPair* pair) override;
    /// Some point of the state can neither take a transition nor delay out
    /// of the state's zone. Evaluation errors propagate.
    bool isDeadlocked(SymbolicState* state);
    /// Removes an enabled part from what is left; false once nothing is.
    bool removeEnabled(dbm::fed_t* enabled);

private:
    DeadlockHelper* helper;
    dbm::fed_t remaining;
};

#endif
