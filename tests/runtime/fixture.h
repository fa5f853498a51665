#ifndef TEMPEX_TESTS_RUNTIME_FIXTURE_H
#define TEMPEX_TESTS_RUNTIME_FIXTURE_H

// Hand-built runtime networks and small test expressions for the runtime
// tests: the process-wide tables are emptied around every test.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

namespace testing_runtime {

inline void resetTables() {
    clearChannels();
    clearClocks();
    integerVariableTable().clear();
    metaVariableTable().clear();
    tauClockIndex = -1;
    setStateMeasure(nullptr);
}

/// Empties the process-wide tables before and after each test.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { resetTables(); }
    void TearDown() override { resetTables(); }
};

inline Ref<Expression> constant(int v) { return Ref<Expression>(new Constant(v)); }

/// x_i - x_j < bound (strict) or <= bound, with constant operands.
inline ClockConstraint constraint(int i, int j, int bound, bool strict) {
    std::set<int> ci, cj;
    if (i != 0) ci.insert(i);
    if (j != 0) cj.insert(j);
    return ClockConstraint{constant(i), constant(j), constant(bound), strict, ci, cj, bound, bound};
}

inline Ref<Expression> clocks(std::vector<ClockConstraint> cs) { return Ref<Expression>(new ClockExpr(std::move(cs))); }

/// x_i <= b, x_i < b, x_i >= b and x_i > b.
inline ClockConstraint le(int i, int b) { return constraint(i, 0, b, false); }
inline ClockConstraint lt(int i, int b) { return constraint(i, 0, b, true); }
inline ClockConstraint ge(int i, int b) { return constraint(0, i, -b, false); }
inline ClockConstraint gt(int i, int b) { return constraint(0, i, -b, true); }

/// integers[slot] := value; answers 1.
class SetInt : public TrivialExpression {
public:
    SetInt(int slot, int value) : slot(slot), value(value) {}
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState* s) override { return s->getIntegers()[slot] = value, 1; }
    int slot, value;
};

/// Resets a clock through the view; answers 1.
class ResetClock : public TrivialExpression {
public:
    ResetClock(unsigned clock, int value) : clock(clock), value(value) {}
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState* s) override { return s->resetClock(clock, value), 1; }
    unsigned clock;
    int value;
};

/// lower <= integers[slot] <= upper.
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

/// Appends its tag to a log when evaluated; answers value.
class Logged : public TrivialExpression {
public:
    Logged(std::vector<int>* log, int tag, int value = 1) : log(log), tag(tag), value(value) {}
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState*) override { return log->push_back(tag), value; }
    std::vector<int>* log;
    int tag, value;
};

/// Fails as an evaluation error of compiled code does.
class Failing : public TrivialExpression {
public:
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState*) override { throw CannotEvaluateExpression("Division by zero", 3, 7); }
};

inline Ref<Expression> sequence(std::vector<Ref<Expression>> es) {
    Ref<Expression> r = es[0];
    for (size_t k = 1; k < es.size(); ++k) r = new CommaExpression(r, es[k]);
    return r;
}

/// Builds a network process by process.
class NetworkBuilder {
public:
    explicit NetworkBuilder(unsigned totalLocations) : system(new System(totalLocations)) {}

    /// A process with the given location names; flags per location: "c"
    /// committed, "u" urgent, "" plain. The first location is initial.
    Process* process(const std::string& name, const std::vector<std::string>& locations,
                     const std::vector<std::string>& flags = {}) {
        Ref<Process> p(new Process(unsigned(locations.size()), name));
        int index = system->getProcessCount();
        for (size_t k = 0; k < locations.size(); ++k) {
            std::string f = k < flags.size() ? flags[k] : "";
            Location* l = system->addLocation(index, int(k), locations[k], f == "c", f == "u");
            l->setInvariant(constant(1), "");
            p->setLocation(int(k), l);
        }
        p->setInitial(p->getLocation(0));
        system->addProcess(p);
        edges.emplace_back();
        return p.get();
    }

    /// An edge of the last process; guard and clock guard default to true,
    /// no synchronisation unless channels are given (sync answers syncValue).
    Edge* edge(int source, int target, Ref<Expression> guard = nullptr, Ref<Expression> clockGuard = nullptr,
               Ref<Expression> update = nullptr, std::set<int> channels = {}) {
        Process* p = system->getProcess(system->getProcessCount() - 1);
        Ref<Edge> e(new Edge());
        e->setSource(p->getLocation(source));
        e->setTarget(p->getLocation(target));
        e->setIndex(int(edges.back().size()));
        e->setGuards(guard ? guard : constant(1), clockGuard ? clockGuard : constant(1), "");
        int syncValue = channels.empty() ? 0 : *channels.begin();
        e->setSync(constant(syncValue), channels, channels.empty() ? "tau" : "");
        e->setUpdate(update ? update : constant(1), "");
        edges.back().push_back(e);
        p->setEdges(edges.back());
        return e.get();
    }

    Ref<System> finish() {
        system->finalize();
        return system;
    }

    Ref<System> system;
    std::vector<std::vector<Ref<Edge>>> edges;
};

/// The edges as a null-terminated array.
inline std::vector<Edge*> array(std::vector<Edge*> edges) {
    edges.push_back(nullptr);
    return edges;
}

/// Three processes over clocks x (1), y (2), channels a (urgent), b (urgent
/// broadcast), c (plain), integers i = 0 and j = 3, meta m = 7:
///   P: A -> B on a! when 0 <= i <= 1 and x >= 2, doing i := 1, x := 0; B -> A.
///   Q: C (invariant x <= 5) -> D (committed) on a?; C -> C on b! when i == 4.
///   R: E -> F (urgent) on b?; F -> E on c!.
struct ThreeProcesses {
    ThreeProcesses() : net(6) {
        addClock("t(0)");
        addClock("x");
        addClock("y");
        addChannel(true, false, "a");
        addChannel(true, true, "b");
        addChannel(false, false, "c");
        integerVariableTable().add("i", 0, 10, 0);
        integerVariableTable().add("j", 0, 10, 3);
        metaVariableTable().add("m", 0, 10, 7);

        net.process("P", {"A", "B"});
        pa = net.edge(0, 1, Ref<Expression>(new IntIn(0, 0, 1)), clocks({ge(1, 2)}),
                      sequence({Ref<Expression>(new SetInt(0, 1)), Ref<Expression>(new ResetClock(1, 0))}), {1});
        pb = net.edge(1, 0);
        net.process("Q", {"C", "D"}, {"", "c"});
        system()->getProcess(1)->getLocation(0)->setInvariant(clocks({le(1, 5)}), "x <= 5");
        qa = net.edge(0, 1, nullptr, nullptr, nullptr, {-1});
        qb = net.edge(0, 0, Ref<Expression>(new IntIn(0, 4, 4)), nullptr, nullptr, {2});
        net.process("R", {"E", "F"}, {"", "u"});
        rb = net.edge(0, 1, nullptr, nullptr, nullptr, {-2});
        rc = net.edge(1, 0, nullptr, nullptr, nullptr, {3});
        net.finish();
    }

    System* system() const { return net.system.get(); }
    Location* location(int process, int local) const { return system()->getProcess(process)->getLocation(local); }

    NetworkBuilder net;
    Edge *pa, *pb, *qa, *qb, *rb, *rc;
};

} // namespace testing_runtime

#endif
