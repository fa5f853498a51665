#ifndef TEMPEX_TESTS_VERIFIER_TESTSYSTEM_H
#define TEMPEX_TESTS_VERIFIER_TESTSYSTEM_H

// Runtime systems built by hand for filter tests: processes of locations with
// clock invariants and edges with clock guards and clock resets.

#include <set>
#include <string>
#include <vector>

#include "runtime/ChannelTable.h"
#include "runtime/ClockExpr.h"
#include "runtime/ClockTable.h"
#include "runtime/Edge.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"

namespace testsystem {

/// x_i - x_j < c (strict) or <= c; clock 0 is the reference clock.
struct Bound {
    int i;
    int j;
    int c;
    bool strict = false;
};

struct EdgeShape {
    int source;
    int target;
    std::vector<Bound> guard;
    std::set<int> resets;
};

struct ProcessShape {
    /// One invariant per location (empty: none).
    std::vector<std::vector<Bound>> invariants;
    std::vector<EdgeShape> edges;
};

/// Upper bound x_k <= c and lower bound x_k >= c.
inline Bound le(int k, int c) { return {k, 0, c, false}; }
inline Bound ge(int k, int c) { return {0, k, -c, false}; }

/// A constraint over fixed clocks and one constant (or a range of them).
inline ClockConstraint constraintOf(const Bound& b, int low, int high) {
    ClockConstraint c;
    c.clockI = new Constant(b.i);
    c.clockJ = new Constant(b.j);
    c.bound = new Constant(b.c);
    c.strict = b.strict;
    if (b.i != 0) c.clocksI.insert(b.i);
    if (b.j != 0) c.clocksJ.insert(b.j);
    c.boundLow = low;
    c.boundHigh = high;
    return c;
}
inline ClockConstraint constraintOf(const Bound& b) { return constraintOf(b, b.c, b.c); }

/// The conjunction as one clock expression; null for none.
inline Ref<Expression> clockExpr(const std::vector<Bound>& bounds) {
    if (bounds.empty()) return Ref<Expression>();
    std::vector<ClockConstraint> cs;
    for (const Bound& b : bounds) cs.push_back(constraintOf(b));
    return new ClockExpr(cs);
}

/// Empties the runtime tables and declares the reference clock and clocks
/// x1 .. x(clocks - 1), and the integer and meta variables named.
inline void resetTables(int clocks, int integers = 0, int metas = 0) {
    clearChannels();
    clearClocks();
    integerVariableTable().clear();
    metaVariableTable().clear();
    tauClockIndex = -1;
    addClock("t(0)");
    for (int k = 1; k < clocks; ++k) addClock("x" + std::to_string(k));
    for (int k = 0; k < integers; ++k) integerVariableTable().add("v" + std::to_string(k), -100, 100, 0);
    for (int k = 0; k < metas; ++k) metaVariableTable().add("m" + std::to_string(k), -100, 100, 0);
}

/// A finalised system of the processes (the tables must be set already).
inline Ref<System> buildSystem(const std::vector<ProcessShape>& shapes) {
    unsigned total = 0;
    for (const ProcessShape& p : shapes) total += unsigned(p.invariants.size());
    Ref<System> system = new System(total);
    for (size_t p = 0; p < shapes.size(); ++p) {
        const ProcessShape& shape = shapes[p];
        Ref<Process> process = new Process(unsigned(shape.invariants.size()), "P" + std::to_string(p));
        for (size_t l = 0; l < shape.invariants.size(); ++l) {
            Location* location = system->addLocation(int(p), int(l), "L" + std::to_string(l), false, false);
            Ref<Expression> invariant = clockExpr(shape.invariants[l]);
            if (invariant) location->setInvariant(invariant, "");
            process->setLocation(int(l), location);
        }
        process->setInitial(process->getLocations()[0]);
        std::vector<Ref<Edge>> edges;
        for (size_t e = 0; e < shape.edges.size(); ++e) {
            const EdgeShape& es = shape.edges[e];
            Ref<Edge> edge = new Edge();
            edge->setSource(process->getLocations()[size_t(es.source)]);
            edge->setTarget(process->getLocations()[size_t(es.target)]);
            edge->setIndex(int(e));
            Ref<Expression> guard = clockExpr(es.guard);
            edge->setGuards(new Constant(1), guard ? guard : Ref<Expression>(new Constant(1)), "");
            edge->setSync(new Constant(0), std::set<int>(), "tau");
            edge->setUpdate(new Constant(0), "");
            edge->setClockResets(std::set<int>(), es.resets);
            edges.push_back(edge);
        }
        process->setEdges(edges);
        system->addProcess(process);
    }
    system->finalize();
    return system;
}

/// A state of the system at the given local locations, with the zone given.
inline SymbolicState* stateAt(System& system, const std::vector<int>& locals, const dbm::fed_t& zone) {
    SymbolicState* s = system.newState();
    for (size_t p = 0; p < locals.size(); ++p) s->locations[p] = system.getProcess(int(p))->getLocation(locals[p]);
    s->zone = zone;
    for (int k = 0; k < s->integers.getCount(); ++k) s->integers.getValues()[k] = 0;
    for (int k = 0; k < s->metas.getCount(); ++k) s->metas.getValues()[k] = 0;
    s->stored = 0;
    s->traceId = -1;
    return s;
}

} // namespace testsystem

#endif
