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
void reconstructTrace(FilterConfiguration* configuration, const SymbolicState* initial,
                      const Ref<Trace>& trace, std::list<Ref<Path>>& candidates);

/// The last element of the rebuilt chain, null when there is none. With an
/// expression, the first candidate whose state satisfies it (evaluated on a
/// copy, so the candidate's zone stays as it is); null when none does.
Ref<Path> buildTracePath(FilterConfiguration* configuration, const SymbolicState* initial,
                         const Ref<Trace>& trace, const Ref<Expression>& expression);

#endif
