#ifndef TEMPEX_RUNTIME_STEPBACKRECORDER_H
#define TEMPEX_RUNTIME_STEPBACKRECORDER_H

// A simulating view that records the clock constraints and clock resets of
// an evaluation instead of applying them; the step back over a transition
// replays them on a zone. One recorder can serve many steps back (rebind):
// its vectors keep their capacity, so the steps allocate nothing once they
// have grown to the model's needs.

#include <utility>
#include <vector>

#include "dbm/constraints.h"
#include "runtime/SimulatingStateDecorator.h"

class StepBackRecorder : public SimulatingStateDecorator {
public:
    /// Without a state the recorder is unbound until rebind.
    explicit StepBackRecorder(SymbolicState* inner = nullptr) : SimulatingStateDecorator(inner) {}

    /// Records anew on inner: its values copied again, nothing recorded.
    void rebind(SymbolicState* inner) {
        SimulatingStateDecorator::rebind(inner);
        constraints.clear();
        resets.clear();
    }

    /// Records the constraints and answers true.
    bool constrain(const dbm::constraint_t* c, unsigned n) override {
        constraints.insert(constraints.end(), c, c + n);
        return true;
    }
    /// Records (clock, value).
    void resetClock(unsigned clock, int value) override { resets.emplace_back(int(clock), value); }

    /// In recording order.
    std::vector<dbm::constraint_t> constraints;
    std::vector<std::pair<int, int>> resets;
};

#endif
