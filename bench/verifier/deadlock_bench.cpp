// The deadlock predicate on a state with many transitions: one broadcast
// sender and two receivers with range(0) selectable edges each, so
// range(0)^2 transitions from the one state of the model. range(1) is 0 when
// the sender's edge has no clock guard (every transition is guard-free) and
// 1 when it has one (the control: no transition is guard-free).
//
// - BM_BroadcastDeadlockPredicate: the deadlock predicate of the state, as
//   getTransitions and the searches evaluate it;
// - BM_BroadcastTransitions: the work of getTransitions without the text:
//   every transition with its successor, then the predicate;
// - BM_BroadcastNotDeadlock: the query A[] not deadlock (it holds).
//
// The large cases run one iteration, after one warm-up run that fills the
// pools and interns the transitions.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "model/TimedAutomataSystem.h"
#include "parser/SystemLoader.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "tests/verifier/ModelQueries.h"
#include "verifier/DeadlockExpr.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/ModelChecker.h"
#include "verifier/PropertyBuilder.h"
#include "verifier/SuccessorPair.h"
#include "verifier/keys.h"
#include "verifier/pipeline.h"

namespace {

/// The sender S1 broadcasts on b from its one location, resetting x, with
/// the guard x >= 1 when guarded; the receivers R1 and R2 each take one of
/// their selectable edges on b, edges of them.
std::string broadcastDocument(int edges, bool guarded) {
    return std::string(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<!DOCTYPE nta>\n"
               "<nta>\n"
               "  <declaration>broadcast chan b;\nclock x;</declaration>\n"
               "  <template>\n"
               "    <name>S</name>\n"
               "    <location id=\"id0\"><name>A</name></location>\n"
               "    <init ref=\"id0\"/>\n"
               "    <transition>\n"
               "      <source ref=\"id0\"/>\n"
               "      <target ref=\"id0\"/>\n") +
           (guarded ? "      <label kind=\"guard\">x &gt;= 1</label>\n" : "") +
           "      <label kind=\"synchronisation\">b!</label>\n"
           "      <label kind=\"assignment\">x = 0</label>\n"
           "    </transition>\n"
           "  </template>\n"
           "  <template>\n"
           "    <name>R</name>\n"
           "    <location id=\"id1\"><name>L</name></location>\n"
           "    <init ref=\"id1\"/>\n"
           "    <transition>\n"
           "      <source ref=\"id1\"/>\n"
           "      <target ref=\"id1\"/>\n"
           "      <label kind=\"select\">i : int[0," +
           std::to_string(edges - 1) +
           "]</label>\n"
           "      <label kind=\"synchronisation\">b?</label>\n"
           "    </transition>\n"
           "  </template>\n"
           "  <system>S1 = S();\nR1 = R();\nR2 = R();\nsystem S1, R1, R2;</system>\n"
           "</nta>\n";
}

/// The loaded model and its model checker, with reuse off.
struct Broadcast {
    std::unique_ptr<KELM::TimedAutomataSystem> model = std::make_unique<KELM::TimedAutomataSystem>();
    Ref<ModelChecker> checker;

    /// False, with the benchmark skipped, when the model is refused.
    bool load(benchmark::State& state) {
        const int edges = int(state.range(0));
        const bool guarded = state.range(1) != 0;
        state.SetLabel(std::to_string(edges) + "x" + std::to_string(edges) +
                       (guarded ? " guarded sender" : " guard-free"));
        KELM::loadXmlSystemBuffer(broadcastDocument(edges, guarded).c_str(), model.get(), true);
        if (model->hasErrors()) {
            state.SkipWithError(model->getErrors().front().message.c_str());
            return false;
        }
        checker = new ModelChecker(model.get(), ServerOptions());
        return true;
    }

    /// The initial state, delayed.
    SymbolicState* initialState() const {
        SymbolicState* s = checker->getSystem()->getInitialState();
        s->delay();
        s->satisfiesInvariants();
        return s;
    }
};

/// Counts the successors and gives them back to their pool.
class CountingSink : public pipeline::Sink<SuccessorPair> {
public:
    bool tryPut(SuccessorPair* pair) override {
        ++count;
        SymbolicState::recycle(pair->first);
        return true;
    }
    long count = 0;
};

/// Evaluates the predicate on a copy of s; false, with the benchmark
/// skipped, when s is found deadlocked.
bool notDeadlocked(benchmark::State& state, Expression* deadlock, SymbolicState* s) {
    SymbolicState* copy = s->clone();
    const int deadlocked = deadlock->evaluate(copy);
    SymbolicState::recycle(copy);
    if (deadlocked != 0) state.SkipWithError("the state is deadlocked");
    return deadlocked == 0;
}

void BM_BroadcastDeadlockPredicate(benchmark::State& state) {
    Broadcast broadcast;
    if (!broadcast.load(state)) return;
    System* system = broadcast.checker->getSystem().get();
    Ref<Expression> deadlock(new DeadlockExpr(broadcast.checker->getFilterConfiguration(), system));
    SymbolicState* s = broadcast.initialState();
    if (notDeadlocked(state, deadlock.get(), s)) { // warm-up
        const std::uint64_t allocationsBefore = allocation::count();
        for (auto _ : state)
            if (!notDeadlocked(state, deadlock.get(), s)) break;
        state.counters["allocs"] =
            double(allocation::count() - allocationsBefore) / double(state.iterations());
    }
    SymbolicState::recycle(s);
}

void BM_BroadcastTransitions(benchmark::State& state) {
    Broadcast broadcast;
    if (!broadcast.load(state)) return;
    System* system = broadcast.checker->getSystem().get();
    FilterConfiguration* configuration = broadcast.checker->getFilterConfiguration();

    // transition, copy, successor, delay, sink: the order of getTransitions.
    pipeline::ConnectableCollection parts;
    auto* transitions =
        configuration->createAs<pipeline::Filter<SymbolicState, SuccessorPair>>(verifier::TRANSITION_FILTER);
    parts.add(transitions);
    pipeline::Generator<SuccessorPair>* last = transitions;
    for (const char* name : {verifier::COPY_FILTER, verifier::SUCCESSOR_FILTER, verifier::DELAY_FILTER}) {
        auto* filter = configuration->createAs<pipeline::Filter<SuccessorPair, SuccessorPair>>(name);
        if (filter == nullptr) continue;
        parts.add(filter);
        last->connect(filter);
        last = filter;
    }
    auto* sink = new CountingSink;
    parts.add(sink);
    last->connect(sink);
    parts.setProperty(verifier::SYSTEM, system);
    parts.init();
    Ref<Expression> deadlock(new DeadlockExpr(configuration, system));

    SymbolicState* s = broadcast.initialState();
    auto once = [&] {
        transitions->tryPut(s->clone());
        return notDeadlocked(state, deadlock.get(), s);
    };
    if (once()) { // warm-up
        sink->count = 0;
        for (auto _ : state)
            if (!once()) break;
        state.counters["transitions"] = double(sink->count) / double(state.iterations());
    }
    SymbolicState::recycle(s);
    parts.finish();
}

void BM_BroadcastNotDeadlock(benchmark::State& state) {
    Broadcast broadcast;
    if (!broadcast.load(state)) return;
    Ref<PropertyBuilder> builder = broadcast.checker->createPropertyBuilder();
    builder->parseString("A[] not deadlock");
    if (broadcast.model->hasErrors() || builder->getProperties().size() != 1) {
        state.SkipWithError("the query is refused");
        return;
    }
    const PropertyRecord record = builder->getProperties().front();
    auto once = [&] {
        Ref<modelqueries::QueryJob> job = new modelqueries::QueryJob(record);
        broadcast.checker->run(job.get());
        if (job->status != 2) state.SkipWithError(("wrong status " + std::to_string(job->status)).c_str());
        return job->status == 2;
    };
    if (once()) { // warm-up
        for (auto _ : state)
            if (!once()) break;
    }
}

// 1024 x 1024 is the large case; 64 x 64 shows the cost per transition
// where the quadratic term is small.
void cases(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{64}, {0, 1}})->Unit(benchmark::kMillisecond);
}
void largeCases(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{1024}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_BroadcastDeadlockPredicate)->Apply(cases);
BENCHMARK(BM_BroadcastDeadlockPredicate)->Apply(largeCases);
BENCHMARK(BM_BroadcastTransitions)->Apply(cases);
BENCHMARK(BM_BroadcastTransitions)->Apply(largeCases);
BENCHMARK(BM_BroadcastNotDeadlock)->Apply(cases);
BENCHMARK(BM_BroadcastNotDeadlock)->Apply(largeCases);

} // namespace
