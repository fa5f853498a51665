// The leads-to search on Fischer's protocol: P0.req --> P0.wait holds, so
// every reachable state with P0 in req starts a liveness search that must
// explore to its end.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

#include "AllocationCounter.h"
#include "BenchNetwork.h"
#include "runtime/Location.h"
#include "runtime/OrExpr.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/LeadsToChecker.h"
#include "verifier/LivenessChecker.h"
#include "verifier/LivenessReport.h"
#include "verifier/PassedList.h"
#include "verifier/PassedWaitingList.h"
#include "verifier/ReachabilityFilter.h"
#include "verifier/SimplePassedList.h"
#include "verifier/SimplePassedWaitingList.h"
#include "verifier/keys.h"

namespace {

/// Process 0 is at the local location.
class At : public TrivialExpression {
public:
    explicit At(int location) : location(location) {}
    void accept(ExpressionVisitor*) override {}
    // Yields 1 when process 0's local location index equals the stored one, else 0; accept ignores
    // its visitor.
    int evaluate(PublicState* state) override { return state->getLocation(0)->getLocalIndex() == location; }

private:
    int location;
};

constexpr int REQ = 1, WAIT = 2;

class Reports : public pipeline::Sink<LivenessReport> {
public:
    pipeline::Connectable* target = nullptr;
    int count = 0;
    // Each report is counted and sets STOP on target, so target must be set before the checker can
    // send a report.
    bool tryPut(LivenessReport*) override {
        ++count;
        bool yes = true;
        target->setProperty(verifier::STOP, &yes);
        return true;
    }
};

// Handed to the filters as void pointers through setProperty; each call makes a new list.
PassedWaitingList* breadthFirst() { return createStoragePassedWaitingList(0, 0); }
PassedList* passedList() { return createStoragePassedList(); }

struct Figures {
    long long pushed = 0;
    long long passed = 0;
    int reports = 0;
};

/// One leads-to search; the reachability part is fresh, like the model
/// checker's after preparation.
Figures leadsTo(System* system, FilterConfiguration* configuration) {
    // A new reachability filter on every call, so no passed states carry over from an earlier
    // search.
    std::unique_ptr<ReachabilityFilter> reachability(createReachabilityFilter(configuration));
    reachability->setProperty(verifier::PWLISTFACTORY, reinterpret_cast<void*>(&breadthFirst));
    bool silent = true;
    reachability->setProperty(verifier::SILENT, &silent);
    LeadsToChecker checker(reachability.get(), configuration);
    checker.setProperty(verifier::PASSEDLISTFACTORY, reinterpret_cast<void*>(&passedList));
    checker.setProperty(verifier::SYSTEM, system);
    checker.setProperty(verifier::TRACESTORE, nullptr);
    // The formula holds when process 0 is at REQ or at WAIT.
    Ref<Expression> formula(new OrExpr(Ref<Expression>(new At(REQ)), Ref<Expression>(new At(WAIT))));
    checker.setProperty(verifier::EXPRESSION, formula.get());
    Reports sink;
    sink.target = &checker;
    checker.connect(&sink);
    // Called after all properties are set and the sink is connected.
    checker.init();
    SymbolicState* initial = system->getInitialState();
    // The whole search runs inside this one call; the counts are read afterwards and before
    // finish.
    checker.tryPut(initial);
    SymbolicState::recycle(initial);
    Figures figures;
    figures.pushed = checker.getLivenessChecker()->pushedCount();
    // The cast relies on the passedList factory having produced a SimplePassedList.
    auto* passed = static_cast<SimplePassedList*>(checker.getLivenessChecker()->getPassedList());
    figures.passed = passed->getSet().size();
    figures.reports = sink.count;
    checker.finish();
    return figures;
}

long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Peak resident size of the whole process, which getrusage reports in kilobytes on Linux.
    return usage.ru_maxrss;
}

void BM_LeadsToFischer(benchmark::State& state) {
    const int n = int(state.range(0));
    Ref<System> system = bench::fischer(n, 2);
    Ref<FilterConfiguration> configuration = bench::configuration(2);
    // The warm-up's figures are overwritten by every timed search, so the counters show the last
    // one.
    Figures figures = leadsTo(system.get(), configuration.get()); // warm-up
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = allocation::count();
        figures = leadsTo(system.get(), configuration.get());
        allocations += allocation::count() - before;
    }
    state.counters["pushed"] = double(figures.pushed);
    state.counters["passed"] = double(figures.passed);
    state.counters["reports"] = figures.reports;
    // Allocations per search divided by pushed states; for example, 30000 allocations over 3
    // iterations with 1000 pushed gives 10.
    state.counters["allocs/pushed"] = double(allocations) / double(state.iterations()) / double(figures.pushed);
    state.counters["peakRSS_KiB"] = double(peakRssKiB());
}
// One run for each of 3, 4 and 5 processes.
BENCHMARK(BM_LeadsToFischer)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);

} // namespace
