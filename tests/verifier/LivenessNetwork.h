#ifndef TEMPEX_TESTS_VERIFIER_LIVENESSNETWORK_H
#define TEMPEX_TESTS_VERIFIER_LIVENESSNETWORK_H

// Formulas and a driver for the liveness tests over the hand-built networks
// of ExplorationNetwork.h.

#include <vector>

#include "ExplorationNetwork.h"
#include "base/Object.h"
#include "runtime/ClockExpr.h"
#include "runtime/Expression.h"
#include "runtime/OrExpr.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/LivenessChecker.h"
#include "verifier/LivenessReport.h"
#include "verifier/PassedList.h"
#include "verifier/TraceStore.h"
#include "verifier/keys.h"

namespace live {

/// An edge from one local location to another with a clock guard and resets.
inline explore::EdgeShape edge(int from, int to, explore::Bounds guard = {},
                               std::vector<std::pair<int, int>> resets = {}) {
    explore::EdgeShape e;
    e.from = from;
    e.to = to;
    e.guard = std::move(guard);
    e.resets = std::move(resets);
    return e;
}

inline Ref<Expression> truth() { return Ref<Expression>(new Constant(1)); }

/// Process `process` is at local location `location`.
class At : public TrivialExpression {
public:
    At(int process, int location) : process(process), location(location) {}
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState* state) override { return state->getLocation(process)->getLocalIndex() == location; }
    int process, location;
};
inline Ref<Expression> at(int process, int location) { return Ref<Expression>(new At(process, location)); }
inline Ref<Expression> notAt(int process, int location) { return at(process, location)->negate(); }

/// Records the reports; stops its target at the first, as the model
/// checker's sink does.
class ReportSink : public pipeline::Sink<LivenessReport> {
public:
    std::vector<LivenessReport> reports;
    pipeline::Connectable* target = nullptr;
    bool tryPut(LivenessReport* report) override {
        reports.push_back(*report);
        bool yes = true;
        if (target != nullptr) target->setProperty(verifier::STOP, &yes);
        return true;
    }
};

/// The configuration's passed list for the checkers under test.
inline PassedList* storagePassedList() { return createStoragePassedList(); }

/// A liveness search over a system with a trace store, as the model checker
/// sets it up: keys, sink, init.
struct LivenessRun {
    Ref<System> system;
    Ref<FilterConfiguration> configuration = explore::configuration();
    Ref<TraceStore> store = new MemoryTraceStore();
    ReportSink sink;

    explicit LivenessRun(Ref<System> system) : system(system) {}

    /// Applies the settings of a search to element, then connects and
    /// initialises it.
    template <typename Element> void configure(Element* element, Expression* formula) {
        element->setProperty(verifier::PASSEDLISTFACTORY, reinterpret_cast<void*>(&storagePassedList));
        element->setProperty(verifier::SYSTEM, system.get());
        element->setProperty(verifier::TRACESTORE, store.get());
        element->setProperty(verifier::EXPRESSION, formula);
        element->connect(&sink);
        sink.target = element;
        element->init();
    }

    /// The initial state with its root trace record; the caller recycles it.
    SymbolicState* initial() {
        SymbolicState* s = system->getInitialState();
        s->traceId = store->push(ConstEdgeArray::empty(), -1);
        return s;
    }

    /// One E[] search of formula from the initial state; false when it ended
    /// without a report.
    bool check(Expression* formula) {
        LivenessChecker checker(configuration.get());
        configure(&checker, formula);
        SymbolicState* s = initial();
        try {
            checker.tryPut(s);
        } catch (...) {
            SymbolicState::recycle(s);
            checker.finish();
            throw;
        }
        SymbolicState::recycle(s);
        checker.finish();
        return !sink.reports.empty();
    }
};

} // namespace live

#endif
