// Whole queries through the model checker: every query of the example models
// (leads-to included), and on Fischer's protocol mutual exclusion for 6 to
// 10 processes, A[] not deadlock and a leads-to property for 6 to 8, under
// the compact representation (1, the default) and the exact one (0). Reuse
// is off, so every iteration compiles and explores anew.
// Peak RSS is the process's: run one case per process (--benchmark_filter)
// for peakB/state, (peak RSS - RSS of the prepared model) / stored states of
// the first search. heapB/state is the heap the search leaves held, its list
// with the stored states, per stored state.
//
// The rows for 7 and 8 processes of A[] not deadlock and leads-to run one
// iteration and no warm-up: today each takes from tens of seconds to several
// minutes. Leave them out with
// --benchmark_filter='-BM_Fischer(Deadlock|LeadsTo)/[78]/' or run one at a
// time, e.g. --benchmark_filter='BM_FischerDeadlock/7/1/'.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "model/TimedAutomataSystem.h"
#include "parser/SystemLoader.h"
#include "tests/verifier/ModelQueries.h"
#include "verifier/ModelChecker.h"
#include "verifier/PropertyBuilder.h"

namespace {

using modelqueries::QueryJob;

long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long rssKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// Runs one query of a model document with reuse off under the options'
/// representation and reports its figures; expected is the status it must
/// answer. Without warm-up the first timed iteration is the first search.
void runQuery(benchmark::State& state, const std::string& document, const std::string& query, int expected,
              int representation = 1, bool warmUp = true) {
    auto model = std::make_unique<KELM::TimedAutomataSystem>();
    KELM::loadXmlSystemBuffer(document.c_str(), model.get(), true);
    if (model->hasErrors()) {
        state.SkipWithError(model->getErrors().front().message.c_str());
        return;
    }
    ServerOptions options;
    options.representation = representation;
    Ref<ModelChecker> checker = new ModelChecker(model.get(), options);
    Ref<PropertyBuilder> builder = checker->createPropertyBuilder();
    builder->parseString(query.c_str());
    if (model->hasErrors() || builder->getProperties().size() != 1) {
        state.SkipWithError("the query is refused");
        return;
    }
    const PropertyRecord record = builder->getProperties().front();

    // Only a search that raised the peak tells its own size: the first of
    // the process's first case. Its peak RSS beyond the prepared model.
    double peakBytesPerState = 0;
    bool first = true;
    auto measurePeak = [&](long prepared, long peakBefore, std::int64_t stored) {
        if (first && stored > 0 && peakRssKiB() > peakBefore)
            peakBytesPerState = double(peakRssKiB() - prepared) * 1024 / double(stored);
        first = false;
    };

    // Warm-up: pools and interned arrays grow to their size.
    if (warmUp) {
        const long prepared = rssKiB();
        const long peakBefore = peakRssKiB();
        Ref<QueryJob> job = new QueryJob(record);
        checker->run(job.get());
        if (job->status != expected) {
            state.SkipWithError(("wrong status " + std::to_string(job->status)).c_str());
            return;
        }
        measurePeak(prepared, peakBefore, job->stored());
    }

    std::int64_t stored = 0;
    double heapBytes = 0, prepareSeconds = 0, allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The compiled model and empty pipeline as the query's own
        // preparation builds them: the fixed base of the figures per state.
        const std::uint64_t prepareAllocationsBefore = allocation::count();
        const auto start = std::chrono::steady_clock::now();
        checker->prepare(ExtrapolationInfo(), true);
        prepareSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The run compiles once more, as many blocks as this preparation.
        const std::uint64_t prepareAllocations = allocation::count() - prepareAllocationsBefore;
        const std::uint64_t allocationsBefore = allocation::count();
        const std::int64_t heapBefore = allocation::liveBytes();
        const long prepared = rssKiB();
        const long peakBefore = peakRssKiB();
        Ref<QueryJob> job = new QueryJob(record);
        state.ResumeTiming();

        checker->run(job.get());

        state.PauseTiming();
        // The list of the search lives until the next preparation. A leads-to
        // query counts its reachability part; the liveness lists keep no count.
        stored = job->stored();
        measurePeak(prepared, peakBefore, stored);
        heapBytes += double(allocation::liveBytes() - heapBefore);
        allocations += double(allocation::count() - allocationsBefore) - double(prepareAllocations);
        if (job->status != expected) state.SkipWithError("the status changed");
        job = nullptr;
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["stored"] = double(stored);
    if (stored > 0) {
        state.counters["heapB/state"] = heapBytes / iterations / double(stored);
        if (peakBytesPerState > 0) state.counters["peakB/state"] = peakBytesPerState;
        state.counters["allocs/state"] = allocations / iterations / double(stored);
    }
    state.counters["prepare_ms"] = prepareSeconds / iterations * 1000;
    state.counters["peakRSS_KiB"] = double(peakRssKiB());
}

const char* const exampleNames[] = {"fischer_4", "fischer_6", "traingate_4"};
// Statuses of the queries of each file: 2 satisfied, 3 not satisfied.
const int exampleStatuses[][8] = {
    {3, 2, 2, 3, 2, 2, 2, 3},
    {3, 2, 2, 3, 2, 2, 2, 3},
    {3, 2, 2, 2, 2, 2, 3, 2},
};

/// Query range(1) (from 1) of example model range(0).
void BM_ExampleQuery(benchmark::State& state) {
    const int m = int(state.range(0));
    const int number = int(state.range(1));
    const std::string base = std::string(TEMPEX_MODELS_DIR) + "/" + exampleNames[m];
    const std::vector<std::string> lines = modelqueries::queryLines(modelqueries::readFile(base + ".q"));
    if (lines.size() < size_t(number)) {
        state.SkipWithError("no such query");
        return;
    }
    state.SetLabel(std::string(exampleNames[m]) + " " + lines[size_t(number - 1)].substr(0, 40));
    runQuery(state, modelqueries::readFile(base + ".xml"), lines[size_t(number - 1)], exampleStatuses[m][number - 1]);
}
BENCHMARK(BM_ExampleQuery)
    ->ArgsProduct({{0, 1, 2}, {1, 2, 3, 4, 5, 6, 7, 8}})
    ->Unit(benchmark::kMillisecond);

/// A Fischer row: range(0) processes under representation range(1).
void runFischer(benchmark::State& state, const std::string& query, int expected, bool warmUp) {
    const int representation = int(state.range(1));
    state.SetLabel("rep " + std::to_string(representation));
    runQuery(state, modelqueries::fischerDocument(int(state.range(0))), query, expected, representation, warmUp);
}

/// Mutual exclusion of every pair on Fischer's protocol for range(0)
/// processes; it holds.
void BM_FischerMutualExclusion(benchmark::State& state) {
    runFischer(state, modelqueries::fischerMutualExclusion(int(state.range(0))), 2, true);
}
BENCHMARK(BM_FischerMutualExclusion)
    ->ArgsProduct({benchmark::CreateDenseRange(6, 10, 1), {1}})
    ->Args({6, 0})
    ->Args({10, 0})
    ->Unit(benchmark::kMillisecond);

/// No deadlock on Fischer's protocol for range(0) processes; it holds. A
/// deadlock query allows no lower/upper extrapolation, so each discrete part
/// holds many zones. From 7 processes on, one iteration without warm-up.
void BM_FischerDeadlock(benchmark::State& state) { runFischer(state, "A[] not deadlock", 2, state.range(0) < 7); }
BENCHMARK(BM_FischerDeadlock)->Args({6, 1})->Args({6, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FischerDeadlock)->ArgsProduct({{7, 8}, {1, 0}})->Unit(benchmark::kMillisecond)->Iterations(1);

/// A requesting first process goes on to wait, on Fischer's protocol for
/// range(0) processes; it holds. Leads-to allows no lower/upper
/// extrapolation and its stores hold many zones per discrete part. From 7
/// processes on, one iteration without warm-up.
void BM_FischerLeadsTo(benchmark::State& state) { runFischer(state, "P1.req --> P1.wait", 2, state.range(0) < 7); }
BENCHMARK(BM_FischerLeadsTo)->Args({6, 1})->Args({6, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FischerLeadsTo)->ArgsProduct({{7, 8}, {1, 0}})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
