/*
 * Gives evaluation private copies of a state's integer and meta values, so writes land in these
 * buffers and not in the state.
 */
#include "runtime/SimulatingStateDecorator.h"

#include <cstring>

#include "runtime/SymbolicState.h"

SimulatingStateDecorator::SimulatingStateDecorator(SymbolicState* inner) : ConstStateDecorator(inner) {
    if (inner != nullptr) rebind(inner);
}

// Sizes both buffers from the state before copying, so the copy cannot overrun; state must not be
// null.
void SimulatingStateDecorator::rebind(SymbolicState* state) {
    inner = state;
    integers.resize(size_t(state->integers.getCount()));
    metas.resize(size_t(state->metas.getCount()));
    if (integers.size())
        std::memcpy(integers.data(), state->integers.getValues(), integers.size() * sizeof(int));
    if (metas.size()) std::memcpy(metas.data(), state->metas.getValues(), metas.size() * sizeof(int));
}
