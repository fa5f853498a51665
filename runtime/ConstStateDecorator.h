#ifndef TEMPEX_RUNTIME_CONSTSTATEDECORATOR_H
#define TEMPEX_RUNTIME_CONSTSTATEDECORATOR_H

// A read-only view of another view: no variable access, clock operations
// ignored, the symbolic state hidden.

#include "runtime/PublicState.h"

class ConstStateDecorator : public PublicState {
public:
    /// The inner view is not owned.
    explicit ConstStateDecorator(PublicState* inner) : inner(inner) {}

    int* getIntegers() override { return nullptr; }
    int* getMetas() override { return nullptr; }
    /// Changes nothing and answers true.
    bool constrain(const dbm::constraint_t*, unsigned) override { return true; }
    void resetClock(unsigned, int) override {}
    Location* getLocation(int process) override { return inner->getLocation(process); }
    SymbolicState* getSymbolicState() override { return nullptr; }
    std::int64_t getTraceId() override { return inner->getTraceId(); }

protected:
    PublicState* inner;
};

#endif
