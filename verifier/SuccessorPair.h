#ifndef TEMPEX_VERIFIER_SUCCESSORPAIR_H
#define TEMPEX_VERIFIER_SUCCESSORPAIR_H

#include "runtime/ConstEdgeArray.h"

#include <utility>

class SymbolicState;

/// The item of most pipelines: a state and the edges of one transition
/// (before the successor filter the transition to take from the state, after
/// it the one that produced the state). An empty edge array closes the
/// transitions of one state.
using SuccessorPair = std::pair<SymbolicState *, ConstEdgeArray>;

#endif
