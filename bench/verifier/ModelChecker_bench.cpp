// Whole queries through the model checker: every query of the example models
// (leads-to included), mutual exclusion on Fischer's protocol for 6 to 10
// processes and a leads-to property of it for 6 and 7. Reuse is off, so every iteration compiles and explores anew.
// Peak RSS is the process's: run one case per process (--benchmark_filter)
// for peakB/state, (peak RSS - RSS of the prepared model) / stored states of
// the first search. heapB/state is the heap the search leaves held, its list
// with the stored states, per stored state.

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

/// Runs one query of a model document with reuse off and reports its
/// figures; expected is the status it must answer.
void runQuery(benchmark::State& state, const std::string& document, const std::string& query, int expected) {
    auto model = std::make_unique<KELM::TimedAutomataSystem>();
    KELM::loadXmlSystemBuffer(document.c_str(), model.get(), true);
    if (model->hasErrors()) {
        state.SkipWithError(model->getErrors().front().message.c_str());
        return;
    }
    Ref<ModelChecker> checker = new ModelChecker(model.get(), ServerOptions());
    Ref<PropertyBuilder> builder = checker->createPropertyBuilder();
    builder->parseString(query.c_str());
    if (model->hasErrors() || builder->getProperties().size() != 1) {
        state.SkipWithError("the query is refused");
        return;
    }
    const PropertyRecord record = builder->getProperties().front();

    // Warm-up: pools and interned arrays grow to their size. Its peak RSS
    // beyond the prepared model is the first search's, when this case is
    // the process's first.
    double peakBytesPerState = 0;
    {
        const long prepared = rssKiB();
        const long peakBefore = peakRssKiB();
        Ref<QueryJob> job = new QueryJob(record);
        checker->run(job.get());
        if (job->status != expected) {
            state.SkipWithError(("wrong status " + std::to_string(job->status)).c_str());
            return;
        }
        // Only a search that raised the peak tells its own size.
        if (job->stored() > 0 && peakRssKiB() > peakBefore)
            peakBytesPerState = double(peakRssKiB() - prepared) * 1024 / double(job->stored());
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
        Ref<QueryJob> job = new QueryJob(record);
        state.ResumeTiming();

        checker->run(job.get());

        state.PauseTiming();
        // The list of the search lives until the next preparation. A leads-to
        // query counts its reachability part; the liveness lists keep no count.
        stored = job->stored();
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

/// Mutual exclusion of every pair on Fischer's protocol for range(0)
/// processes; it holds.
void BM_FischerMutualExclusion(benchmark::State& state) {
    const int n = int(state.range(0));
    runQuery(state, modelqueries::fischerDocument(n), modelqueries::fischerMutualExclusion(n), 2);
}
BENCHMARK(BM_FischerMutualExclusion)->DenseRange(6, 10)->Unit(benchmark::kMillisecond);

/// A requesting first process goes on to wait, on Fischer's protocol for
/// range(0) processes; it holds. Leads-to allows no lower/upper
/// extrapolation and its stores hold many zones per discrete part: from 7
/// processes on one iteration takes a minute and more.
void BM_FischerLeadsTo(benchmark::State& state) {
    runQuery(state, modelqueries::fischerDocument(int(state.range(0))), "P1.req --> P1.wait", 2);
}
BENCHMARK(BM_FischerLeadsTo)->DenseRange(6, 7)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
