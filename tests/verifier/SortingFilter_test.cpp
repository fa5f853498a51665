/*
 * Tests CostSortingFilter and RandomSortingFilter, which hold every pair given to tryPut and
 * release them downstream only in after. feed builds one state per cost in the one-integer counter
 * network and stores the cost in integer 0. PairProbe records what comes out, and poolDistinct
 * checks the pool after states are returned. The tests cover cost order, the random permutation
 * and when it draws, and the return of buffered states after an exception, finish and init.
 */
#include "verifier/SortingFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ExplorationNetwork.h"
#include "PipelineProbe.h"
#include "runtime/System.h"
#include "verifier/keys.h"

using namespace explore;

namespace {

// One clock, one integer and a single process with one location: just enough to carry a cost.
NetworkShape counter() {
    NetworkShape net;
    net.clocks = 1;
    net.integers = 1;
    ProcessShape p;
    p.locations.resize(1);
    net.processes.push_back(p);
    return net;
}

// Given to the filter as PRUNING, so the cost of a state is its first integer.
int costOf(SymbolicState* s) { return s->integers[0]; }

std::vector<int> costsSeen(const PairProbe& probe) {
    std::vector<int> out;
    for (auto& s : probe.seen) out.push_back(s.state->integers[0]);
    return out;
}

// Every tryPut is expected to accept, because the filter only buffers.
void feed(SortingFilter& filter, System& system, const std::vector<int>& costs) {
    for (int c : costs) {
        SymbolicState* s = makeState(system, {0});
        s->integers[0] = c;
        Pair pair(s, ConstEdgeArray::empty());
        EXPECT_TRUE(filter.tryPut(&pair));
    }
}

} // namespace

TEST(CostSortingFilter, ReleasesFromHighestCostDown) {
    Ref<System> system = build(counter());
    CostSortingFilter filter;
    PairProbe probe;
    filter.connect(&probe);
    filter.setProperty(verifier::PRUNING, reinterpret_cast<void*>(&costOf));
    struct Case {
        std::vector<int> costs, released;
    } cases[] = {{{5, 2, 7}, {7, 5, 2}}, {{}, {}}, {{-3, 4, -3, 0}, {4, 0, -3, -3}}, {{1}, {1}}};
    for (const Case& c : cases) {
        feed(filter, *system, c.costs);
        // Nothing may pass before after, because the filter must hold the whole batch to sort it.
        EXPECT_TRUE(probe.seen.empty());
        EXPECT_FALSE(filter.after(false));
        EXPECT_EQ(costsSeen(probe), c.released);
        probe.recycleAll();
    }
    EXPECT_TRUE(poolDistinct(*system));
}

TEST(RandomSortingFilter, ReleasesAPermutationDrawingOnlyWhenThereIsAChoice) {
    Ref<System> system = build(counter());
    RandomSortingFilter filter;
    PairProbe probe;
    filter.connect(&probe);
    for (size_t n : {0, 1, 2, 7}) {
        std::vector<int> costs;
        for (size_t k = 0; k < n; ++k) costs.push_back(int(k));
        // The seed is set, one number is recorded and the seed is set again. If the filter draws
        // nothing, the next lrand48 must repeat that first number.
        srand48(5);
        long first = lrand48();
        srand48(5);
        feed(filter, *system, costs);
        EXPECT_TRUE(filter.after(true));
        std::vector<int> seen = costsSeen(probe);
        if (n < 2) {
            EXPECT_EQ(lrand48(), first) << "no number drawn for " << n;
        }
        // Sorting first compares the release as a multiset, so any permutation passes.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, costs);
        probe.recycleAll();
    }
}

// What an interrupted release or expansion leaves behind goes back to the
// pool once: the pairs not yet passed on at an exception, the buffer at
// init and finish.
TEST(SortingFilter, BufferedStatesGoBackOnceAfterAnInterruption) {
    Ref<System> system = build(counter());
    CostSortingFilter cost;
    RandomSortingFilter random;
    cost.setProperty(verifier::PRUNING, reinterpret_cast<void*>(&costOf));
    for (SortingFilter* filter : {static_cast<SortingFilter*>(&cost), static_cast<SortingFilter*>(&random)}) {
        PairProbe probe;
        filter->connect(&probe);
        feed(*filter, *system, {1, 2, 3, 4});
        // The probe throws partway through the release, after one pair has been seen.
        probe.throwAt = 1;
        EXPECT_THROW(filter->after(true), std::runtime_error);
        EXPECT_EQ(probe.seen.size(), 1u);
        probe.recycleAll();
        EXPECT_TRUE(poolDistinct(*system));
        // {5, 6} are left buffered across finish and {7} across init. The after call that follows
        // must release nothing, so both calls emptied the buffer and poolDistinct shows no state
        // was returned twice.
        feed(*filter, *system, {5, 6});
        filter->finish();
        feed(*filter, *system, {7});
        filter->init();
        filter->after(true);
        EXPECT_TRUE(probe.seen.empty());
        EXPECT_TRUE(poolDistinct(*system));
    }
}
