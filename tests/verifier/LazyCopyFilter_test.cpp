#include "verifier/LazyCopyFilter.h"

#include <gtest/gtest.h>

#include "ExplorationNetwork.h"
#include "PipelineProbe.h"
#include "runtime/Edge.h"
#include "runtime/Process.h"
#include "runtime/System.h"

using namespace explore;

namespace {

NetworkShape threeEdges() {
    NetworkShape net;
    net.clocks = 1;
    ProcessShape p;
    p.locations.resize(2);
    EdgeShape e;
    e.to = 1;
    p.edges.assign(3, e);
    net.processes.push_back(p);
    return net;
}

/// A transition as the transition filter offers it: a scratch array.
struct Scratch {
    Edge* edges[2] = {nullptr, nullptr};
    explicit Scratch(Edge* e) { edges[0] = e; }
    ConstEdgeArray array() const { return ConstEdgeArray(edges); }
};

} // namespace

// Each transition is handed on one step late: clones for all but the last,
// the state itself for the last, nothing for the closing pair; the held
// transitions are the interned copies.
TEST(LazyCopyFilter, HandsEachTransitionOnOneStepLate) {
    Ref<System> system = build(threeEdges());
    LazyCopyFilter filter;
    PairProbe probe;
    filter.connect(&probe);
    SymbolicState* s = makeState(*system, {0});
    std::vector<Scratch> t;
    for (auto& e : system->getProcess(0)->getEdges()) t.emplace_back(e.get());
    for (int k = 0; k < 3; ++k) {
        Pair pair(s, t[size_t(k)].array());
        EXPECT_TRUE(filter.tryPut(&pair));
        EXPECT_EQ(probe.seen.size(), size_t(k)) << "one step late";
    }
    Pair closing(s, ConstEdgeArray::empty());
    EXPECT_TRUE(filter.tryPut(&closing));
    ASSERT_EQ(probe.seen.size(), 3u);
    EXPECT_NE(probe.seen[0].state, s);
    EXPECT_NE(probe.seen[1].state, s);
    EXPECT_NE(probe.seen[0].state, probe.seen[1].state);
    EXPECT_EQ(probe.seen[2].state, s);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(probe.seen[size_t(k)].edges.get(), ConstEdgeArray::intern(t[size_t(k)].array()).get());
        EXPECT_EQ(probe.seen[size_t(k)].zone.getRecord(), s->zone.getRecord());
    }
    probe.recycleAll();

    // Without transitions the closing pair's state goes back to the pool.
    size_t pooled = system->getPoolSize();
    SymbolicState* lone = makeState(*system, {1});
    Pair alone(lone, ConstEdgeArray::empty());
    filter.tryPut(&alone);
    EXPECT_TRUE(probe.seen.empty());
    EXPECT_EQ(system->getPoolSize(), pooled);
    EXPECT_TRUE(poolDistinct(*system));
}

// An exception from downstream leaves no transition held: the next state's
// closing pair must not carry a stale transition of another state.
TEST(LazyCopyFilter, HoldsNothingAfterAnException) {
    Ref<System> system = build(threeEdges());
    LazyCopyFilter filter;
    PairProbe probe;
    filter.connect(&probe);
    SymbolicState* s = makeState(*system, {0});
    Scratch t1(system->getProcess(0)->getEdges()[0].get()), t2(system->getProcess(0)->getEdges()[1].get());
    Scratch t3(system->getProcess(0)->getEdges()[2].get());
    probe.throwAt = 0;
    Pair a(s, t1.array()), b(s, t2.array()), c(s, t3.array());
    filter.tryPut(&a);
    EXPECT_THROW(filter.tryPut(&b), std::runtime_error);
    // The lent state is the caller's to recycle.
    SymbolicState::recycle(s);
    EXPECT_TRUE(poolDistinct(*system));

    SymbolicState* next = makeState(*system, {1});
    Pair closing(next, ConstEdgeArray::empty());
    size_t pooled = system->getPoolSize();
    filter.tryPut(&closing);
    EXPECT_TRUE(probe.seen.empty());
    EXPECT_EQ(system->getPoolSize(), pooled + 1);

    // Exception on the last transition, which carries the owned state.
    SymbolicState* third = makeState(*system, {0});
    Pair x(third, t3.array()), end(third, ConstEdgeArray::empty());
    filter.tryPut(&x);
    probe.throwAt = 0;
    EXPECT_THROW(filter.tryPut(&end), std::runtime_error);
    EXPECT_TRUE(poolDistinct(*system));
    filter.init();
}
