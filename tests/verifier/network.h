#ifndef TEMPEX_TESTS_VERIFIER_NETWORK_H
#define TEMPEX_TESTS_VERIFIER_NETWORK_H

// Small runtime networks built by hand for the filter tests: channels,
// clocks and integer variables in the global tables, processes of named
// edges with constant or test-made expressions, states at chosen locations,
// a recording sink and a copy filter.

#include "ExplorationNetwork.h"
#include "runtime/ChannelTable.h"
#include "runtime/ClockExpr.h"
#include "runtime/ClockTable.h"
#include "runtime/Edge.h"
#include "runtime/Exceptions.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "verifier/SuccessorPair.h"
#include "verifier/pipeline.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace testnet {

// ---- Expressions over the integer values --------------------------------

class Test : public TrivialExpression {
public:
    void accept(ExpressionVisitor *) override {}
};

/// integers[slot] == value.
class IntIs : public Test {
public:
    IntIs(int slot, int value) : slot(slot), value(value) {}
    int evaluate(PublicState *s) override { return s->getIntegers()[slot] == value; }
    int slot, value;
};

/// values[integers[slot]]: a channel chosen by an index, with the index
/// fault of compiled code when it is out of range.
class Pick : public Test {
public:
    Pick(int slot, std::vector<int> values) : slot(slot), values(std::move(values)) {}
    int evaluate(PublicState *s) override {
        const int i = s->getIntegers()[slot];
        if (i < 0 || i >= int(values.size()))
            throw CannotEvaluateExpression("Index out of range", 0, 0);
        return values[size_t(i)];
    }
    int slot;
    std::vector<int> values;
};

/// The evaluation error of a division by zero.
class Fails : public Test {
public:
    int evaluate(PublicState *) override {
        throw CannotEvaluateExpression("Division by zero", 0, 0);
    }
};

/// integers[slot] = integers[slot] * 10 + digit: leaves a trace of the order
/// in which updates ran.
class Append : public Test {
public:
    Append(int slot, int digit) : slot(slot), digit(digit) {}
    int evaluate(PublicState *s) override {
        s->getIntegers()[slot] = s->getIntegers()[slot] * 10 + digit;
        return 0;
    }
    int slot, digit;
};

/// Sets the clock to 0.
class Reset : public Test {
public:
    explicit Reset(unsigned clock) : clock(clock) {}
    int evaluate(PublicState *s) override {
        s->resetClock(clock, 0);
        return 0;
    }
    unsigned clock;
};

/// x_i - x_j <= bound (or < when strict).
inline Ref<Expression> clockBound(int i, int j, int bound, bool strict = false) {
    return explore::clockFormula({{i, j, bound, strict}});
}

// ---- Networks -------------------------------------------------------------

struct EdgeShape {
    std::string name;
    int process, from, to;
    Ref<Expression> guard, clockGuard, sync, update;
    std::set<int> channels;
};

/// Location flags: 'n' normal, 'c' committed, 'u' urgent.
class Network {
public:
    /// channels: one letter per channel, 'b' binary, 'B' broadcast, 'u'
    /// urgent binary, 'U' urgent broadcast. The reference clock is added
    /// before the clocks.
    explicit Network(const std::string &channels, int clocks = 0, int integers = 1) {
        clearChannels();
        clearClocks();
        integerVariableTable().clear();
        metaVariableTable().clear();
        for (char k : channels)
            addChannel(k == 'u' || k == 'U', k == 'B' || k == 'U', std::string(1, k));
        addClock("t(0)");
        for (int c = 1; c <= clocks; ++c)
            addClock("x" + std::to_string(c));
        for (int v = 0; v < integers; ++v)
            integerVariableTable().add("v" + std::to_string(v), -1000000, 1000000, 0);
    }

    int process(const std::string &flags) {
        processes.push_back(flags);
        return int(processes.size()) - 1;
    }

    /// An edge with a true guard and the constant synchronisation sync.
    EdgeShape &edge(const std::string &name, int process, int from, int to, int sync = 0) {
        EdgeShape e{name,    process, from, to, new Constant(1), new Constant(1), new Constant(sync),
                   nullptr, {}};
        if (sync != 0)
            e.channels.insert(sync);
        edges.push_back(e);
        return edges.back();
    }

    void build() {
        size_t total = 0;
        for (const std::string &p : processes)
            total += p.size();
        system = new System(unsigned(total));
        for (size_t p = 0; p < processes.size(); ++p) {
            const std::string &flags = processes[p];
            Ref<Process> process(new Process(unsigned(flags.size()), "P" + std::to_string(p)));
            for (size_t l = 0; l < flags.size(); ++l)
                process->setLocation(int(l),
                                     system->addLocation(int(p), int(l), "L" + std::to_string(l),
                                                         flags[l] == 'c', flags[l] == 'u'));
            process->setInitial(process->getLocation(0));
            std::vector<Ref<Edge>> own;
            for (const EdgeShape &shape : edges) {
                if (shape.process != int(p))
                    continue;
                Ref<Edge> e(new Edge);
                e->setSource(process->getLocation(shape.from));
                e->setTarget(process->getLocation(shape.to));
                e->setIndex(int(own.size()));
                e->setGuards(shape.guard, shape.clockGuard, "");
                e->setSync(shape.sync, shape.channels, shape.name);
                if (shape.update != nullptr)
                    e->setUpdate(shape.update, "");
                names[e.get()] = shape.name;
                byName[shape.name] = e.get();
                own.push_back(e);
            }
            process->setEdges(own);
            system->addProcess(process);
        }
        system->finalize();
    }

    Location *location(int process, int local) {
        return system->getProcess(process)->getLocation(local);
    }

    /// A state at the given local locations with the given leading integer
    /// values (the rest 0) and every clock at 0.
    SymbolicState *state(const std::vector<int> &locals, const std::vector<int> &ints = {}) {
        SymbolicState *s = system->newState();
        for (size_t p = 0; p < locals.size(); ++p)
            s->locations[p] = location(int(p), locals[p]);
        s->zone.setZero();
        for (int k = 0; k < s->integers.getCount(); ++k)
            s->integers.getValues()[k] = k < int(ints.size()) ? ints[size_t(k)] : 0;
        for (int k = 0; k < s->metas.getCount(); ++k)
            s->metas.getValues()[k] = 0;
        s->stored = 0;
        s->traceId = -1;
        return s;
    }

    /// The edge names of a transition joined by ".", "end" for the empty one.
    std::string text(ConstEdgeArray edges) const {
        if (edges.isEmpty())
            return "end";
        std::string out;
        for (Edge *e : edges)
            out += (out.empty() ? "" : ".") + names.at(e);
        return out;
    }

    Ref<System> system;
    std::vector<std::string> processes;
    std::vector<EdgeShape> edges;
    std::map<const Edge *, std::string> names;
    std::map<std::string, Edge *> byName;
};

// ---- Pipeline elements ------------------------------------------------------

/// Records every pair as text; owns what it is handed (the closing pair of
/// a transition filter, or each pair behind a copy filter) when told to,
/// and recycles it.
class Recorder : public pipeline::Sink<SuccessorPair> {
public:
    Recorder(const Network &net, bool ownsEvery) : net(net), ownsEvery(ownsEvery) {}
    bool tryPut(SuccessorPair *pair) override {
        log.push_back(net.text(pair->second));
        states.push_back(pair->first);
        if (ownsEvery || pair->second.isEmpty())
            SymbolicState::recycle(pair->first);
        return answer;
    }
    const Network &net;
    bool ownsEvery;
    bool answer = true;
    std::vector<std::string> log;
    std::vector<SymbolicState *> states;
};

/// Gives each transition a state of its own, handing it on one step late:
/// the last transition gets the state itself, the closing pair is consumed.
class CopyFilter : public pipeline::AbstractFilter<SuccessorPair, SuccessorPair> {
public:
    bool tryPut(SuccessorPair *pair) override {
        if (!pair->second.isEmpty()) {
            if (!held.isEmpty()) {
                SuccessorPair copy(pair->first->clone(), held);
                held = ConstEdgeArray::empty();
                downstream->tryPut(&copy);
            }
            held = ConstEdgeArray::intern(pair->second);
        } else if (!held.isEmpty()) {
            SuccessorPair last(pair->first, held);
            held = ConstEdgeArray::empty();
            downstream->tryPut(&last);
        } else {
            SymbolicState::recycle(pair->first);
        }
        return true;
    }
    ConstEdgeArray held = ConstEdgeArray::empty();
};

} // namespace testnet

#endif
