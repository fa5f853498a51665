#ifndef TEMPEX_VERIFIER_SUCCESSORTOSYMBOLICSTATEFILTER_H
#define TEMPEX_VERIFIER_SUCCESSORTOSYMBOLICSTATEFILTER_H

#include <utility>

#include "runtime/ConstEdgeArray.h"
#include "verifier/pipeline.h"

class SymbolicState;

/// Offers the state of each successor pair on its own; answers the
/// downstream's answer.
class SuccessorToSymbolicStateFilter
    : public pipeline::AbstractFilter<std::pair<SymbolicState*, ConstEdgeArray>, SymbolicState> {
public:
    bool tryPut(std::pair<SymbolicState*, ConstEdgeArray>* pair) override { return downstream->tryPut(pair->first); }
};

SuccessorToSymbolicStateFilter* createSuccessorToSymbolicStateFilter();

#endif
