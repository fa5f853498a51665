#ifndef TEMPEX_VERIFIER_TRACERECONSTRUCTION_H
#define TEMPEX_VERIFIER_TRACERECONSTRUCTION_H

// Rebuilds the states of a diagnostic trace by replaying its transitions
// from the initial state with the exact successor and delay computation (no
// extrapolation, no other abstraction), so that every printed state carries
// the zone really reachable along the trace.

#include <list>

#include "base/Object.h"
#include "verifier/Path.h"
#include "verifier/SuccessorPair.h"
#include "verifier/Trace.h"

class ClockRange;
class Expression;
class FilterConfiguration;
class SymbolicState;

/// Sink function of the replay: each pair becomes a path whose parent is
/// the candidate at the front of the list, appended at its end.
class append {
public:
    explicit append(std::list<Ref<Path>>& candidates) : candidates(&candidates) {}
    /// Takes the pair's state; always true.
    bool operator()(SuccessorPair* pair) const;

private:
    std::list<Ref<Path>>* candidates;
};

/// Leaves in candidates the paths whose last state the whole trace reaches,
/// the maximal ones only. The pipeline is the configuration's
/// "successor-filter" and "delay-filter". A step that leaves no candidate
/// writes a line break to standard output (flushed) and throws the Bug
/// "Cannot generate the trace".
///
/// With a range, no step starts from a zone that the range does not admit:
/// the replay stops at the first step that reaches one, leaves in candidates
/// the state it was taken from (a candidate of the step before, exact) and
/// answers false. Otherwise it answers true.
bool reconstructTrace(FilterConfiguration* configuration, const SymbolicState* initial,
                      const Ref<Trace>& trace, std::list<Ref<Path>>& candidates,
                      const ClockRange* range = nullptr);

/// The last element of the rebuilt chain, null when there is none. With an
/// expression, the first candidate whose state satisfies it (evaluated on a
/// copy, so the candidate's zone stays as it is); null when none does.
///
/// With a range, a replay that reaches a zone outside it sets *cut and
/// answers the chain of the exact states before that zone, without judging
/// the expression; *cut is cleared otherwise.
Ref<Path> buildTracePath(FilterConfiguration* configuration, const SymbolicState* initial,
                         const Ref<Trace>& trace, const Ref<Expression>& expression,
                         const ClockRange* range = nullptr, bool* cut = nullptr);

#endif
