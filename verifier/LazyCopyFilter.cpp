#include "verifier/LazyCopyFilter.h"

#include "runtime/SymbolicState.h"

bool LazyCopyFilter::tryPut(std::pair<SymbolicState*, ConstEdgeArray>* pair) {
    SymbolicState* state = pair->first;
    try {
        if (!pair->second.isEmpty()) {
            if (!held.isEmpty()) {
                std::pair<SymbolicState*, ConstEdgeArray> out(state->clone(), held);
                downstream->tryPut(&out);
            }
            held = ConstEdgeArray::intern(pair->second);
        } else if (!held.isEmpty()) {
            std::pair<SymbolicState*, ConstEdgeArray> out(state, held);
            held = ConstEdgeArray::empty();
            downstream->tryPut(&out);
        } else {
            SymbolicState::recycle(state);
        }
    } catch (...) {
        // The offered states belong downstream; a lent state is not ours. A
        // transition held now would be taken by the next state.
        held = ConstEdgeArray::empty();
        throw;
    }
    return true;
}

pipeline::Connectable* createLazyCopyFilter(FilterConfiguration*, const char*) { return new LazyCopyFilter(); }
