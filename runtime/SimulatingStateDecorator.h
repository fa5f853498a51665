#ifndef TEMPEX_RUNTIME_SIMULATINGSTATEDECORATOR_H
#define TEMPEX_RUNTIME_SIMULATINGSTATEDECORATOR_H

// A view that evaluates on private copies of a state's integer and meta
// values: updates run through it leave the state itself unchanged.

#include "base/SmallBuffer.h"
#include "runtime/ConstStateDecorator.h"

class SimulatingStateDecorator : public ConstStateDecorator {
public:
    /// Copies the state's values into buffers of its own, sized from the
    /// state, so that no buffer can be too short. Without a state the view
    /// is unbound until rebind.
    explicit SimulatingStateDecorator(SymbolicState* inner = nullptr);
    SimulatingStateDecorator(const SimulatingStateDecorator&) = delete;
    SimulatingStateDecorator& operator=(const SimulatingStateDecorator&) = delete;

    int* getIntegers() override { return integers.data(); }
    int* getMetas() override { return metas.data(); }

    /// Views inner instead, with fresh copies of its values; the buffers keep
    /// their capacity, so a view reused over states of one model allocates
    /// nothing.
    void rebind(SymbolicState* inner);

protected:
    base::SmallBuffer<int, 64> integers;
    base::SmallBuffer<int, 16> metas;
};

#endif
