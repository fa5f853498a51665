#ifndef TEMPEX_BENCH_VERIFIER_FISCHERSTATES_H
#define TEMPEX_BENCH_VERIFIER_FISCHERSTATES_H

// A Fischer-like network built by hand for the store benchmarks: n
// processes, one clock each, one shared integer id; locations idle, req,
// wait, cs; constant k = 2; max-constant extrapolation. Its successors are
// computed here directly on the states, without the transition pipeline.

#include "dbm/fed.h"
#include "runtime/ClockTable.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"

#include <string>
#include <vector>

class FischerNetwork {
public:
    static constexpr int K = 2;
    enum { IDLE, REQ, WAIT, CS };

    explicit FischerNetwork(int processes) : n(processes), max(size_t(processes) + 1, K) {
        clearClocks();
        addClock("t(0)");
        for (int p = 0; p < n; ++p) addClock("x" + std::to_string(p));
        integerVariableTable().clear();
        integerVariableTable().add("id", 0, n, 0);
        metaVariableTable().clear();
        max[0] = 0;
        system = new System(unsigned(4 * n));
        for (int p = 0; p < n; ++p) {
            Ref<Process> process = new Process(4, "P" + std::to_string(p));
            for (int l = 0; l < 4; ++l) process->setLocation(l, system->addLocation(p, l, "L", false, false));
            process->setInitial(process->getLocation(IDLE));
            system->addProcess(process);
        }
    }

    SymbolicState* initial() {
        SymbolicState* s = system->newState();
        for (int p = 0; p < n; ++p) s->locations[p] = location(p, IDLE);
        s->integers[0] = 0;
        s->zone = dbm::fed_t(uint32_t(n + 1));
        s->zone.setZero();
        s->zone.delay();
        s->stored = 1;
        s->traceId = -1;
        return s;
    }

    /// Calls put with each successor (a state of the pool that put owns).
    template <typename Put>
    void successors(const SymbolicState& s, Put put) {
        const int id = s.integers[0];
        for (int p = 0; p < n; ++p) {
            const uint32_t x = uint32_t(p + 1);
            switch (s.locations[p]->getLocalIndex()) {
            case IDLE:
                if (id == 0) step(s, p, REQ, -1, true, 0, 0, put);
                break;
            case REQ:
                step(s, p, WAIT, p + 1, true, x, dbm::rawLe(K), put);
                break;
            case WAIT:
                if (id == 0) step(s, p, REQ, -1, true, 0, 0, put);
                if (id == p + 1) step(s, p, CS, -1, false, 0, dbm::rawLt(-K), put, true);
                break;
            default:
                step(s, p, IDLE, 0, false, 0, 0, put);
            }
        }
    }

    Location* location(int p, int l) { return system->getProcess(p)->getLocation(l); }

    const int n;
    Ref<System> system;

private:
    // Moves p to target: optional clock guard (x_p <= bound, or with lower
    // x_p > -bound), id := newId unless -1, reset of x_p, delay, invariant
    // x_q <= K in req, extrapolation.
    template <typename Put>
    void step(const SymbolicState& s, int p, int target, int newId, bool reset, uint32_t upperClock,
              dbm::raw_t bound, Put put, bool lower = false) {
        SymbolicState* t = s.clone();
        const uint32_t x = uint32_t(p + 1);
        bool ok = true;
        if (upperClock != 0) ok = t->zone.constrain(upperClock, 0, bound);
        if (lower) ok = t->zone.constrain(0, x, bound);
        if (!ok) {
            SymbolicState::recycle(t);
            return;
        }
        t->locations[p] = location(p, target);
        if (newId >= 0) t->integers[0] = newId;
        if (reset) t->zone.resetClock(x, 0);
        t->zone.delay();
        for (int q = 0; q < n; ++q)
            if (t->locations[q]->getLocalIndex() == REQ) ok = ok && t->zone.constrain(uint32_t(q + 1), 0, dbm::rawLe(K));
        if (!ok) {
            SymbolicState::recycle(t);
            return;
        }
        t->zone.extrapolateMaxConstants(max.data());
        put(t);
    }

    std::vector<int32_t> max;
};

#endif
