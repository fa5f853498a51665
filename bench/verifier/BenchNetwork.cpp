/*
 * Builds hand-made timed networks from runtime objects, and a filter configuration whose
 * extrapolation uses one largest constant for every clock. Each network builder first clears the
 * global clock, channel and variable tables and refills them, so the system it returns owns the
 * tables in force. It then adds processes to a System and calls finalize last. The extrapolation
 * filter reads the static maxConstant at each tryPut, so the latest configuration call sets the
 * bound for every such filter.
 */
#include "BenchNetwork.h"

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
#include "verifier/FilterConfiguration.h"
#include "verifier/pipeline.h"

namespace bench {
namespace {

Ref<Expression> constant(int v) { return Ref<Expression>(new Constant(v)); }

/// x_i - x_j <= c (or < c).
ClockConstraint bound(int i, int j, int c, bool strict = false) {
    ClockConstraint k;
    k.clockI = constant(i);
    k.clockJ = constant(j);
    k.bound = constant(c);
    k.strict = strict;
    if (i) k.clocksI.insert(i);
    if (j) k.clocksJ.insert(j);
    k.boundLow = k.boundHigh = c;
    return k;
}

Ref<Expression> clocks(std::vector<ClockConstraint> c) {
    // An empty list becomes the constant 1, a condition that always holds.
    return c.empty() ? constant(1) : Ref<Expression>(new ClockExpr(c));
}

/// ints[0] == value, or != value.
struct IdTest : TrivialExpression {
    int value;
    bool equal;
    IdTest(int value, bool equal) : value(value), equal(equal) {}
    void accept(ExpressionVisitor*) override {}
    // Yields 1 when the test on ints[0] agrees with equal: IdTest(0, true) holds only while id is
    // 0.
    int evaluate(PublicState* s) override { return (s->getIntegers()[0] == value) == equal; }
};

/// Resets a clock (when > 0) and sets id (when >= 0).
struct Assign : TrivialExpression {
    int clock, id;
    Assign(int clock, int id) : clock(clock), id(id) {}
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState* s) override {
        // Clock 0 means no reset and id -1 means no write, so Assign(0, 0) only sets id to 0 and
        // Assign(x, -1) only resets x.
        if (clock > 0) s->resetClock(unsigned(clock), 0);
        if (id >= 0) s->getIntegers()[0] = id;
        return 0;
    }
};

void resetTables(int clockCount) {
    clearClocks();
    clearChannels();
    integerVariableTable().clear();
    metaVariableTable().clear();
    // t(0) is added first, so x1..xN get indices 1..N and the constant(i) clock numbers in bound
    // refer to them.
    addClock("t(0)");
    for (int c = 1; c <= clockCount; ++c) addClock("x" + std::to_string(c));
}

Ref<Edge> edge(Location* from, Location* to, Ref<Expression> guard, Ref<Expression> clockGuard, Ref<Expression> update,
               int index) {
    Ref<Edge> e(new Edge());
    e->setSource(from);
    e->setTarget(to);
    e->setIndex(index);
    e->setGuards(guard, clockGuard, "");
    e->setSync(constant(0), {}, "tau");
    e->setUpdate(update, "");
    return e;
}

/// The largest constant as the bound of every clock.
class MaxExtrapolation : public pipeline::AbstractFilter<std::pair<SymbolicState*, ConstEdgeArray>,
                                                         std::pair<SymbolicState*, ConstEdgeArray>> {
public:
    bool tryPut(std::pair<SymbolicState*, ConstEdgeArray>* pair) override {
        dbm::fed_t& zone = pair->first->zone;
        // The bound vector is refilled at each state's dimension before the diagonal max-constant
        // extrapolation, and the pair then goes on downstream.
        max.assign(zone.getDimension(), maxConstant);
        zone.extrapolateMaxConstantsDiagonal(max.data());
        return downstream->tryPut(pair);
    }
    static int maxConstant;

private:
    std::vector<int32_t> max;
};
int MaxExtrapolation::maxConstant = 0;

pipeline::Connectable* createMaxExtrapolation(FilterConfiguration*, const char*) { return new MaxExtrapolation(); }

} // namespace

Ref<System> fischer(int n, int k) {
    resetTables(n);
    integerVariableTable().add("id", 0, n, 0);
    Ref<System> system(new System(unsigned(4 * n)));
    for (int p = 0; p < n; ++p) {
        // Process p uses clock p + 1 and writes p + 1 as its id, keeping id 0 for the free state
        // that the IdTest(0, true) guards look for.
        int x = p + 1, pid = p + 1;
        Ref<Process> process(new Process(4, "P" + std::to_string(p)));
        Location* l[4];
        const char* names[4] = {"idle", "req", "wait", "cs"};
        for (int i = 0; i < 4; ++i) {
            l[i] = system->addLocation(p, i, names[i], false, false);
            // Only req (index 1) gets an invariant, x <= k, and the other locations get the
            // constant 1.
            l[i]->setInvariant(i == 1 ? clocks({bound(x, 0, k)}) : constant(1), "");
            process->setLocation(i, l[i]);
        }
        process->setInitial(l[0]);
        Ref<Expression> any = constant(1);
        process->setEdges({
            edge(l[0], l[1], new IdTest(0, true), any, new Assign(x, -1), 0),
            edge(l[1], l[2], any, clocks({bound(x, 0, k)}), new Assign(x, pid), 1),
            edge(l[2], l[3], new IdTest(pid, true), clocks({bound(0, x, -k, true)}), new Assign(0, -1), 2),
            edge(l[2], l[1], new IdTest(0, true), any, new Assign(x, -1), 3),
            edge(l[3], l[0], any, any, new Assign(0, 0), 4),
        });
        system->addProcess(process);
    }
    system->finalize();
    return system;
}

Ref<System> loops(int edges, int clockCount) {
    resetTables(clockCount);
    Ref<System> system(new System(1));
    Ref<Process> process(new Process(1, "P"));
    Location* l = system->addLocation(0, 0, "L", false, false);
    std::vector<ClockConstraint> invariant;
    for (int c = 1; c <= clockCount; ++c) invariant.push_back(bound(c, 0, 10));
    l->setInvariant(clocks(invariant), "");
    process->setLocation(0, l);
    process->setInitial(l);
    std::vector<Ref<Edge>> list;
    for (int e = 0; e < edges; ++e) {
        // Clocks are taken in turn and the lower bound cycles through 0, 1, 2. With 3 clocks, edge
        // 4 guards x2 by 0 - x2 <= -1, that is x2 >= 1.
        int x = e % clockCount + 1;
        list.push_back(edge(l, l, constant(1), clocks({bound(0, x, -(e % 3))}), new Assign(x, -1), e));
    }
    process->setEdges(list);
    system->addProcess(process);
    system->finalize();
    return system;
}

Ref<FilterConfiguration> configuration(int maxConstant) {
    Ref<FilterConfiguration> config(new FilterConfiguration());
    // The static bound is set here and is read later by each filter the factory creates.
    MaxExtrapolation::maxConstant = maxConstant;
    config->setFactory(verifier::EXTRAPOLATION_FILTER, createMaxExtrapolation);
    return config;
}

} // namespace bench
