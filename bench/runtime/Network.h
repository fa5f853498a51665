#ifndef TEMPEX_BENCH_RUNTIME_NETWORK_H
#define TEMPEX_BENCH_RUNTIME_NETWORK_H

// A hand-built network for the runtime benchmarks: P processes over C clocks
// and n integers. Process p has locations A (invariant x_c <= 1000, c = p mod
// C + 1) and B; its edge A -> B has the guard 0 <= i_p <= 5, the clock guard
// x_c >= 1 and the update i_p := 1, x_c := 0, and synchronises on the urgent
// channel u (even p send, odd p receive) with a guard that never holds, so
// that the urgency test looks at every pair. B -> A is an internal edge.

#include <string>
#include <vector>

#include "runtime/ChannelTable.h"
#include "runtime/ClockExpr.h"
#include "runtime/ClockTable.h"
#include "runtime/Edge.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/PublicState.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"

namespace bench {

class SetInt : public TrivialExpression {
public:
    SetInt(int slot, int value) : slot(slot), value(value) {}
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState* s) override { return s->getIntegers()[slot] = value, 1; }
    int slot, value;
};

class ResetClock : public TrivialExpression {
public:
    explicit ResetClock(unsigned clock) : clock(clock) {}
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState* s) override { return s->resetClock(clock, 0), 1; }
    unsigned clock;
};

class IntIn : public TrivialExpression {
public:
    IntIn(int slot, int lower, int upper) : slot(slot), lower(lower), upper(upper) {}
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState* s) override {
        int v = s->getIntegers()[slot];
        return lower <= v && v <= upper;
    }
    int slot, lower, upper;
};

inline Ref<Expression> constant(int v) { return Ref<Expression>(new Constant(v)); }

inline ClockConstraint constraint(int i, int j, int bound) {
    std::set<int> ci, cj;
    if (i) ci.insert(i);
    if (j) cj.insert(j);
    return ClockConstraint{constant(i), constant(j), constant(bound), false, ci, cj, bound, bound};
}

inline void clearTables() {
    clearChannels();
    clearClocks();
    integerVariableTable().clear();
    metaVariableTable().clear();
    tauClockIndex = -1;
    setStateMeasure(nullptr);
}

struct Network {
    Ref<System> system;
    std::vector<Edge*> moving; // A -> B of processes 0 and 1, null-terminated
    SymbolicState* initial;    // delayed: every clock equal

    Network(int processes, int clocks, int integers) {
        clearTables();
        for (int c = 0; c <= clocks; ++c) addClock(c ? "x" + std::to_string(c) : "t(0)");
        addChannel(true, false, "u");
        for (int k = 0; k < integers; ++k) integerVariableTable().add("i" + std::to_string(k), 0, 10, 0);
        system = new System(unsigned(2 * processes));
        for (int p = 0; p < processes; ++p) {
            Ref<Process> proc(new Process(2, "P" + std::to_string(p)));
            int c = p % clocks + 1;
            Location* a = system->addLocation(p, 0, "A", false, false);
            Location* b = system->addLocation(p, 1, "B", false, false);
            a->setInvariant(Ref<Expression>(new ClockExpr({constraint(c, 0, 1000)})), "");
            b->setInvariant(constant(1), "");
            proc->setLocation(0, a);
            proc->setLocation(1, b);
            proc->setInitial(a);
            Ref<Edge> go(new Edge()), back(new Edge()), urgent(new Edge());
            go->setSource(a);
            go->setTarget(b);
            go->setGuards(Ref<Expression>(new IntIn(p % integers, 0, 5)),
                          Ref<Expression>(new ClockExpr({constraint(0, c, -1)})), "");
            go->setSync(constant(0), {}, "tau");
            go->setUpdate(Ref<Expression>(new CommaExpression(Ref<Expression>(new SetInt(p % integers, 1)),
                                                              Ref<Expression>(new ResetClock(unsigned(c))))),
                          "");
            urgent->setSource(a);
            urgent->setTarget(b);
            urgent->setIndex(1);
            urgent->setGuards(Ref<Expression>(new IntIn(p % integers, 100, 100)), constant(1), "");
            int s = p % 2 ? -1 : 1;
            urgent->setSync(constant(s), {s}, "");
            urgent->setUpdate(constant(1), "");
            back->setSource(b);
            back->setTarget(a);
            back->setIndex(2);
            back->setGuards(constant(1), constant(1), "");
            back->setSync(constant(0), {}, "tau");
            back->setUpdate(constant(1), "");
            proc->setEdges({go, urgent, back});
            system->addProcess(proc);
        }
        system->finalize();
        for (int p = 0; p < processes && p < 2; ++p) moving.push_back(system->getProcess(p)->getEdges()[0].get());
        moving.push_back(nullptr);
        initial = system->getInitialState();
        initial->delay();
        initial->satisfiesInvariants();
    }
    ~Network() {
        SymbolicState::recycle(initial);
        system = nullptr;
        clearTables();
    }
};

} // namespace bench

#endif
