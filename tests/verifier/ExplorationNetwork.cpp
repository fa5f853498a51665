/*
 * Builds runtime System objects from plain NetworkShape descriptions, and gives the exploration
 * tests oracles and state helpers that work on them. build clears and refills the process-wide
 * clock, channel and variable tables. It then makes one Process per shape, with location
 * invariants from clockFormula and edges whose discrete guard and update are local
 * TrivialExpression subclasses reading a copied EdgeShape. holds and contains test a scaled
 * integer point against bounds or against every DBM of a federation, so symbolic results can be
 * checked by brute force. Because the tables are process-wide, each build resets what earlier
 * systems read, and makeState sizes its variables from whatever was built last.
 */
#include "ExplorationNetwork.h"

#include <set>

#include "runtime/ChannelTable.h"
#include "runtime/ClockExpr.h"
#include "runtime/ClockTable.h"
#include "runtime/Edge.h"
#include "runtime/Exceptions.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/PublicState.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "verifier/FilterConfiguration.h"

namespace explore {

// Read on every guard evaluation, so a test can switch it between build and exploration without
// rebuilding the system.
bool divisionArmed = true;

namespace {

// Wraps an int as a Constant expression; used for clock indices, bounds and sync identifiers
// alike.
Ref<Expression> constant(int v) { return Ref<Expression>(new Constant(v)); }

/// The discrete guard of an edge: a variable test and a division by zero on demand.
class DiscreteGuard : public TrivialExpression {
public:
    // The shape is held by value, so the guard does not depend on the lifetime of the NetworkShape
    // it was built from.
    explicit DiscreteGuard(const EdgeShape& e) : e(e) {}
    // Does nothing, so visitors collect no constraints from the discrete guard.
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState* state) override {
        const int* ints = state->getIntegers();
        // The throw check runs before the guard test, so an armed edge throws on its throw value
        // even when its guard would be false.
        if (divisionArmed && e.throwVar >= 0 && ints[e.throwVar] == e.throwValue) throw CannotEvaluateExpression("Division by zero", 3, 7);
        // Yields 1 when there is no guard variable (guardVar -1); otherwise, for example, guardVar
        // 0 and guardValue 2 yield 1 only while ints[0] is 2.
        return e.guardVar < 0 || ints[e.guardVar] == e.guardValue;
    }

private:
    EdgeShape e;
};

// The update applies all clock resets and then the single integer assignment directly on the
// state; its result value carries nothing.
class Update : public TrivialExpression {
public:
    explicit Update(const EdgeShape& e) : e(e) {}
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState* state) override {
        // Each pair is (clock index, value); build also puts the same clock indices into the
        // edge's reset set.
        for (auto& r : e.resets) state->resetClock(unsigned(r.first), r.second);
        if (e.setVar >= 0) state->getIntegers()[e.setVar] = e.setValue;
        return 0;
    }

private:
    EdgeShape e;
};

} // namespace

// An empty list gives constant 1 rather than an empty ClockExpr. Each Bound becomes one
// ClockConstraint with a fixed constant, so boundLow equals boundHigh. Clock 0 is left out of the
// clock sets: {1, 0, 5} gives clocksI {1} and an empty clocksJ.
Ref<Expression> clockFormula(const Bounds& bounds) {
    if (bounds.empty()) return constant(1);
    std::vector<ClockConstraint> constraints;
    for (const Bound& b : bounds) {
        ClockConstraint c;
        c.clockI = constant(b.i);
        c.clockJ = constant(b.j);
        c.bound = constant(b.c);
        c.strict = b.strict;
        if (b.i != 0) c.clocksI.insert(b.i);
        if (b.j != 0) c.clocksJ.insert(b.j);
        c.boundLow = c.boundHigh = b.c;
        constraints.push_back(c);
    }
    return Ref<Expression>(new ClockExpr(constraints));
}

Ref<System> build(const NetworkShape& shape) {
    // All four global tables are emptied first, so tables left over from a previous network cannot
    // leak into this one.
    clearClocks();
    clearChannels();
    integerVariableTable().clear();
    metaVariableTable().clear();
    // The reference clock is added first, so clock xc of the shape gets table index c, matching
    // Bound indices.
    addClock("t(0)");
    for (int c = 1; c <= shape.clocks; ++c) addClock("x" + std::to_string(c));
    for (const ChannelShape& c : shape.channels) addChannel(c.urgent, c.broadcast, "c");
    // Each integer is named v and its index, ranged 0 to 100 and initialised to 0.
    for (int i = 0; i < shape.integers; ++i) integerVariableTable().add("v" + std::to_string(i), 0, 100, 0);

    // The System is sized by the total location count of all processes; for example, processes
    // with 2 and 3 locations give 5.
    unsigned total = 0;
    for (const ProcessShape& p : shape.processes) total += unsigned(p.locations.size());
    Ref<System> system(new System(total));
    for (size_t pi = 0; pi < shape.processes.size(); ++pi) {
        const ProcessShape& p = shape.processes[pi];
        Ref<Process> process(new Process(unsigned(p.locations.size()), "P" + std::to_string(pi)));
        process->setPriority(p.priority);
        for (size_t li = 0; li < p.locations.size(); ++li) {
            const LocationShape& l = p.locations[li];
            Location* location = system->addLocation(int(pi), int(li), "L" + std::to_string(li), l.committed, l.urgent);
            location->setInvariant(clockFormula(l.invariant), "");
            process->setLocation(int(li), location);
        }
        // Location 0 is always each process's initial location.
        process->setInitial(process->getLocation(0));
        std::vector<Ref<Edge>> edges;
        for (size_t ei = 0; ei < p.edges.size(); ++ei) {
            const EdgeShape& e = p.edges[ei];
            Ref<Edge> edge(new Edge());
            edge->setSource(process->getLocation(e.from));
            edge->setTarget(process->getLocation(e.to));
            // An edge's index is its position in the shape's edge list.
            edge->setIndex(int(ei));
            edge->setGuards(Ref<Expression>(new DiscreteGuard(e)), clockFormula(e.guard), "");
            std::set<int> channels;
            // Sync 0 means internal: no channel in the set and the label "tau". Any other value,
            // sign included, is passed on unchanged.
            if (e.sync != 0) channels.insert(e.sync);
            edge->setSync(constant(e.sync), channels, e.sync == 0 ? "tau" : "c");
            edge->setUpdate(Ref<Expression>(new Update(e)), "");
            std::set<int> reset;
            for (auto& r : e.resets) reset.insert(r.first);
            // Only the reset clock indices go here; the values are written by Update when the edge
            // fires.
            edge->setClockResets({}, reset);
            edges.push_back(edge);
        }
        process->setEdges(edges);
        system->addProcess(process);
    }
    // Channel priorities are set up only when some are given; the message from the check is not
    // inspected.
    if (!shape.priorities.empty()) {
        for (auto& pr : shape.priorities) system->addChannelPriorities({pr.first}, {pr.second});
        std::string message;
        system->checkChannelPriorities(message);
        system->setHasChannelPriorities(true);
    }
    // Finalised only after every process has been added.
    system->finalize();
    return system;
}

// Compares point[i] - point[j] with c times scale. With scale 2, point {0, 3, 1} and bound {1, 2,
// 1}, d is 2 and c is 2, so the non-strict bound holds and the strict one fails.
bool holds(const Bounds& bounds, const std::vector<long>& point, long scale) {
    for (const Bound& b : bounds) {
        long d = point[size_t(b.i)] - point[size_t(b.j)];
        long c = long(b.c) * scale;
        if (b.strict ? !(d < c) : !(d <= c)) return false;
    }
    return true;
}

// Infinite DBM entries impose nothing and are skipped. The first zone that holds the point answers
// true, and an empty federation answers false.
bool contains(const dbm::fed_t& fed, const std::vector<long>& point, long scale) {
    for (const dbm::zone_t& zone : fed) {
        const dbm::raw_t* m = zone.getMatrix();
        size_t dim = zone.getDimension();
        bool inside = true;
        for (size_t i = 0; i < dim && inside; ++i)
            for (size_t j = 0; j < dim && inside; ++j) {
                dbm::raw_t r = m[i * dim + j];
                if (dbm::isInfinite(r)) continue;
                long d = point[i] - point[j];
                long c = long(dbm::boundValue(r)) * scale;
                inside = dbm::isStrict(r) ? d < c : d <= c;
            }
        if (inside) return true;
    }
    return false;
}

SymbolicState* makeState(System& system, const std::vector<int>& locations) {
    SymbolicState* s = system.newState();
    // Only processes 0 to locations.size()-1 are set; the remaining entries keep what newState
    // gave them.
    for (size_t p = 0; p < locations.size(); ++p) s->locations[p] = system.getProcess(int(p))->getLocation(locations[p]);
    // Sized from the current global tables, so the system passed in should be the last one built.
    for (size_t i = 0; i < integerVariableTable().size(); ++i) s->integers.getValues()[i] = 0;
    for (size_t i = 0; i < metaVariableTable().size(); ++i) s->metas.getValues()[i] = 0;
    s->zone.setInit();
    s->stored = 1;
    // -1 marks the state as having no trace identifier.
    s->traceId = -1;
    return s;
}

Ref<FilterConfiguration> configuration() {
    Ref<FilterConfiguration> config(new FilterConfiguration());
    // The networks bound every clock: searched without extrapolation.
    config->remove(verifier::EXTRAPOLATION_FILTER);
    return config;
}

size_t poolSize(System& system) { return system.getPoolSize(); }

// Takes exactly as many states as the pool reports and recycles them all in reverse order. If one
// state had been recycled into the pool twice, the set would hold fewer than n entries.
bool poolDistinct(System& system) {
    size_t n = system.getPoolSize();
    std::vector<SymbolicState*> taken;
    for (size_t k = 0; k < n; ++k) taken.push_back(system.newState());
    std::set<SymbolicState*> distinct(taken.begin(), taken.end());
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) SymbolicState::recycle(*it);
    return distinct.size() == n;
}

} // namespace explore
