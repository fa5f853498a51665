// The extrapolation filters, the active-clock reduction and the symmetry
// filter's canonical form, per state, against the bare zone operations.
//
// BM_Bare* make the zone operations that the filter makes for the same state
// (for the global filter, with the freeing of its inactive clocks); every
// iteration first gives the state a private copy of its zone. "allocs"
// counts calls of the global operator new per call, after a warm-up (the
// zone pools only grow while the states' zones do).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <set>
#include <vector>

#include "dbm/dbm.h"
#include "dbm/fed.h"
#include "runtime/ClockExpr.h"
#include "runtime/ClockTable.h"
#include "runtime/Edge.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/ScalarsetInfoBuilder.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "verifier/ActiveClockReductionFilter.h"
#include "verifier/ExtrapolationFilter.h"
#include "verifier/LULocalExtrapolationFilter.h"
#include "verifier/LocalExtrapolationFilter.h"
#include "verifier/SymmetryFilter.h"

namespace {
std::atomic<long> allocations{0};
}

// Counting replacements of the global allocation functions; they pass on
// to malloc and free, which is what the compiler's check cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using Item = std::pair<SymbolicState*, ConstEdgeArray>;

ClockConstraint constraint(int i, int j, int c) {
    ClockConstraint k;
    k.clockI = new Constant(i);
    k.clockJ = new Constant(j);
    k.bound = new Constant(c);
    k.strict = false;
    if (i != 0) k.clocksI.insert(i);
    if (j != 0) k.clocksJ.insert(j);
    k.boundLow = k.boundHigh = c;
    return k;
}

/// clocks clocks, processes processes of three locations in a cycle; clock k
/// belongs to location l of process p when (k - 1) mod 3 * processes is
/// 3p + l, which bounds it from below and above with different constants;
/// every edge resets its process's clocks, so that each location has its own
/// clocks active and a state a third of them; the
/// first edge of process 0 carries the differences (x_i - x_{i+1} <= 1).
Ref<System> benchSystem(int clocks, int processes, int differences) {
    clearClocks();
    tauClockIndex = -1;
    addClock("t(0)");
    for (int k = 1; k <= clocks; ++k) addClock("x" + std::to_string(k));
    Ref<System> system = new System(unsigned(3 * processes));
    for (int p = 0; p < processes; ++p) {
        Ref<Process> process = new Process(3, "P" + std::to_string(p));
        for (int l = 0; l < 3; ++l) {
            Location* location = system->addLocation(p, l, "L", false, false);
            std::vector<ClockConstraint> cs;
            for (int k = 1 + 3 * p + l; k <= clocks; k += 3 * processes) {
                cs.push_back(constraint(k, 0, 10 + k + l));
                cs.push_back(constraint(0, k, -(3 + l)));
            }
            if (!cs.empty()) location->setInvariant(new ClockExpr(cs), "");
            process->setLocation(l, location);
        }
        process->setInitial(process->getLocations()[0]);
        std::vector<Ref<Edge>> edges;
        for (int l = 0; l < 3; ++l) {
            Ref<Edge> edge = new Edge();
            edge->setSource(process->getLocations()[size_t(l)]);
            edge->setTarget(process->getLocations()[size_t((l + 1) % 3)]);
            edge->setIndex(l);
            std::vector<ClockConstraint> guard;
            if (p == 0 && l == 0)
                for (int d = 0; d < differences; ++d) guard.push_back(constraint(1 + d, 2 + d, 1));
            Ref<Expression> clockGuard = guard.empty() ? Ref<Expression>(new Constant(1)) : new ClockExpr(guard);
            edge->setGuards(new Constant(1), clockGuard, "");
            edge->setSync(new Constant(0), std::set<int>(), "tau");
            edge->setUpdate(new Constant(0), "");
            std::set<int> resets;
            for (int k = 1; k <= clocks; ++k)
                if ((k - 1) % (3 * processes) / 3 == p) resets.insert(k);
            edge->setClockResets(std::set<int>(), resets);
            edges.push_back(edge);
        }
        process->setEdges(edges);
        system->addProcess(process);
    }
    system->finalize();
    return system;
}

/// Clock i in [i, 25 + 2i], x_i - x_{i+1} <= 6: beyond some constants, within others.
std::vector<dbm::raw_t> benchZone(uint32_t dim) {
    std::vector<dbm::raw_t> m(size_t(dim) * dim);
    dbm::init(m.data(), dim);
    for (uint32_t i = 1; i < dim; ++i) {
        dbm::constrainOne(m.data(), dim, 0, i, dbm::rawLe(-int32_t(i)));
        dbm::constrainOne(m.data(), dim, i, 0, dbm::rawLe(25 + 2 * int32_t(i)));
        if (i + 1 < dim) dbm::constrainOne(m.data(), dim, i, i + 1, dbm::rawLe(6));
    }
    return m;
}

/// Gives back every state but the one the benchmark owns.
class RecyclingSink : public pipeline::Sink<Item> {
public:
    SymbolicState* own = nullptr;
    bool tryPut(Item* item) override {
        if (item->first != own) SymbolicState::recycle(item->first);
        return true;
    }
};

enum Which { Local, LowerUpper, Global, Active, BareDiagonal, BareLowerUpper, BareIndexed, BareFree };

void runFilter(benchmark::State& state, Which which, int differences) {
    const int clocks = int(state.range(0)), processes = int(state.range(1));
    Ref<System> system = benchSystem(clocks, processes, differences);
    const uint32_t dim = uint32_t(clocks + 1);
    const std::vector<dbm::raw_t> zone = benchZone(dim);

    pipeline::AbstractFilter<Item, Item>* filter = nullptr;
    if (which == Local) filter = new LocalExtrapolationFilter();
    if (which == LowerUpper) filter = new LULocalExtrapolationFilter();
    if (which == Global || which == BareIndexed) filter = new ExtrapolationFilter();
    if (which == Active || which == BareFree) filter = new ActiveClockReductionFilter();
    if (which == BareDiagonal || which == BareLowerUpper) filter = new LocalExtrapolationFilter();
    filter->setProperty(verifier::SYSTEM, system.get());
    filter->init();
    RecyclingSink sink;
    filter->connect(&sink);

    SymbolicState* s = system->newState();
    sink.own = s;
    for (int p = 0; p < processes; ++p) s->locations[p] = system->getProcess(int(size_t(p)))->getLocation(int(size_t(p % 3)));
    Item item(s, ConstEdgeArray());

    // What the filter computes for this state, for the bare operations.
    std::vector<int32_t> max(dim, dbm::minusInfinity), lower(max), upper(max);
    max[0] = lower[0] = upper[0] = 0;
    std::vector<dbm::constraint_t> diffs;
    std::vector<uint32_t> inactive;
    if (which == BareDiagonal) {
        for (int p = 0; p < processes; ++p) {
            const int32_t* row = static_cast<LocalExtrapolationFilter*>(filter)->boundsOf(s->locations[p]->getGlobalIndex());
            for (uint32_t k = 1; k < dim; ++k) max[k] = std::max(max[k], row[k]);
        }
    }
    if (which == BareLowerUpper) {
        LULocalExtrapolationFilter lu;
        lu.setProperty(verifier::SYSTEM, system.get());
        lu.init();
        for (int p = 0; p < processes; ++p) {
            size_t count;
            const LULocalExtrapolationFilter::Bound* b = lu.boundsOf(s->locations[p]->getGlobalIndex(), count);
            for (size_t e = 0; e < count; ++e) {
                lower[size_t(b[e].clock)] = std::max(lower[size_t(b[e].clock)], b[e].lower);
                upper[size_t(b[e].clock)] = std::max(upper[size_t(b[e].clock)], b[e].upper);
            }
        }
    }
    if (which == BareIndexed) {
        max = static_cast<ExtrapolationFilter*>(filter)->getMaxBounds();
        diffs = static_cast<ExtrapolationFilter*>(filter)->getDifferences();
    }
    if (which == BareFree || which == BareIndexed) {
        for (uint32_t k = 1; k < dim; ++k) {
            bool active = false;
            for (int p = 0; p < processes; ++p)
                active = active || static_cast<ActiveClockReductionFilter*>(filter)->isActive(s->locations[p]->getGlobalIndex(), int(k));
            if (!active) inactive.push_back(k);
        }
    }
    long before = 0;
    int64_t n = 0;
    for (auto _ : state) {
        if (n == 8) before = allocations.load();
        s->zone.assignMatrix(zone.data());
        switch (which) {
        case BareDiagonal: s->zone.extrapolateMaxConstantsDiagonal(max.data()); break;
        case BareLowerUpper: s->zone.extrapolateLowerUpperDiagonal(lower.data(), upper.data()); break;
        case BareIndexed:
            s->zone.constrainIndexed(diffs.data(), diffs.data() + diffs.size(), max.data());
            for (uint32_t k : inactive) s->zone.freeClock(k);
            break;
        case BareFree:
            for (uint32_t k : inactive) s->zone.freeClock(k);
            break;
        default: filter->tryPut(&item);
        }
        benchmark::DoNotOptimize(s->zone.head());
        ++n;
    }
    state.counters["allocs"] = n > 8 ? double(allocations.load() - before) / double(n - 8) : 0;
    SymbolicState::recycle(s);
    delete filter;
}

void BM_LocalFilter(benchmark::State& s) { runFilter(s, Local, 0); }
void BM_BareDiagonal(benchmark::State& s) { runFilter(s, BareDiagonal, 0); }
void BM_LowerUpperFilter(benchmark::State& s) { runFilter(s, LowerUpper, 0); }
void BM_BareLowerUpper(benchmark::State& s) { runFilter(s, BareLowerUpper, 0); }
void BM_GlobalFilter0(benchmark::State& s) { runFilter(s, Global, 0); }
void BM_BareIndexed0(benchmark::State& s) { runFilter(s, BareIndexed, 0); }
void BM_GlobalFilter4(benchmark::State& s) { runFilter(s, Global, 4); }
void BM_BareIndexed4(benchmark::State& s) { runFilter(s, BareIndexed, 4); }
void BM_ActiveClockFilter(benchmark::State& s) { runFilter(s, Active, 0); }
void BM_BareFree(benchmark::State& s) { runFilter(s, BareFree, 0); }

#define SHAPES Args({5, 2})->Args({10, 3})->Args({20, 4})
BENCHMARK(BM_LocalFilter)->SHAPES;
BENCHMARK(BM_BareDiagonal)->SHAPES;
BENCHMARK(BM_LowerUpperFilter)->SHAPES;
BENCHMARK(BM_BareLowerUpper)->SHAPES;
BENCHMARK(BM_GlobalFilter0)->SHAPES;
BENCHMARK(BM_BareIndexed0)->SHAPES;
BENCHMARK(BM_GlobalFilter4)->SHAPES;
BENCHMARK(BM_BareIndexed4)->SHAPES;
BENCHMARK(BM_ActiveClockFilter)->SHAPES;
BENCHMARK(BM_BareFree)->SHAPES;

// canonicalise on a set of n processes, each with a location among 4, a
// local variable and a clock, and an array indexed by the set; the input is
// the canonical state, or one of its permutations.
void BM_Canonicalise(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool shuffled = state.range(1) != 0;
    clearClocks();
    tauClockIndex = -1;
    integerVariableTable().clear();
    metaVariableTable().clear();
    addClock("t(0)");
    for (int v = 0; v < n; ++v) addClock("c" + std::to_string(v));
    for (int k = 0; k < 2 * n; ++k) integerVariableTable().add("v" + std::to_string(k), 0, 100, 0);
    Ref<System> system = new System(unsigned(4 * n));
    ScalarsetInfoBuilder builder;
    ScalarsetInfo set;
    set.size = n;
    for (int v = 0; v < n; ++v) {
        Ref<Process> process = new Process(4, "P");
        for (int l = 0; l < 4; ++l) process->setLocation(l, system->addLocation(v, l, "L", false, false));
        process->setInitial(process->getLocations()[0]);
        process->setEdges({});
        system->addProcess(process);
        ScalarsetElement e;
        e.element = v;
        e.locations = {v};
        e.variables = {v, n + v};
        e.clocks = {1 + v};
        set.elements.push_back(e);
    }
    system->finalize();
    builder.sets.push_back(set);
    SymmetryFilter filter;
    filter.setProperty(verifier::SCALARSET_INFO, &builder);
    filter.setProperty(verifier::SYSTEM, system.get());
    filter.init();

    // A random state, canonicalised; then shuffled by a random permutation.
    std::mt19937 rng(170);
    SymbolicState* input = system->newState();
    for (int v = 0; v < n; ++v) input->locations[v] = system->getProcess(int(size_t(v)))->getLocation(int(size_t(rng() % 4)));
    for (int k = 0; k < 2 * n; ++k) input->integers.getValues()[k] = int(rng() % 3);
    input->zone = dbm::fed_t(uint32_t(n + 1));
    input->zone.setZero();
    for (uint32_t k = 1; k <= uint32_t(n); ++k) {
        input->zone.delay();
        if (rng() % 2) input->zone.resetClock(k, 0);
    }
    filter.canonicalise(input);
    if (shuffled) {
        std::vector<int> pi(static_cast<size_t>(n));
        for (int v = 0; v < n; ++v) pi[size_t(v)] = v;
        std::shuffle(pi.begin(), pi.end(), rng);
        SymbolicState* copy = input->clone();
        for (int v = 0; v < n; ++v) {
            const int w = pi[size_t(v)];
            input->locations[w] = copy->locations[v];
            input->integers.getValues()[w] = copy->integers.getValues()[v];
            input->integers.getValues()[n + w] = copy->integers.getValues()[n + v];
        }
        SymbolicState::recycle(copy);
        // The clocks follow their processes.
        std::vector<int> at(static_cast<size_t>(n)); // position of original clock v
        for (int v = 0; v < n; ++v) at[size_t(v)] = v;
        for (int v = 0; v < n; ++v) {
            int w = pi[size_t(v)];
            int cur = at[size_t(v)];
            if (cur != w) {
                input->zone.swapClocks(uint32_t(1 + cur), uint32_t(1 + w));
                for (int u = 0; u < n; ++u)
                    if (at[size_t(u)] == w) at[size_t(u)] = cur;
                at[size_t(v)] = w;
            }
        }
    }
    SymbolicState* s = input->clone();
    for (auto _ : state) {
        *s = *input;
        filter.canonicalise(s);
        benchmark::DoNotOptimize(s->locations[0]);
    }
    SymbolicState::recycle(s);
    SymbolicState::recycle(input);
}
BENCHMARK(BM_Canonicalise)->ArgsProduct({{4, 8, 16}, {0, 1}});

} // namespace
