#include "verifier/TraceReconstruction.h"

#include "ExplorationNetwork.h"
#include "network.h"
#include "runtime/Exceptions.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/DelayFilter.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/keys.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace {

using explore::Bound;

// One process, clock x: L0 (x <= 5) -[x >= 2, x := 0]-> L1 (x <= 3)
// -[x >= 1]-> L2 -[x >= 4]-> L3, and L1 -[x >= 4]-> L3, which the
// invariant of L1 never allows.
explore::NetworkShape chain() {
    explore::NetworkShape net;
    net.clocks = 1;
    explore::ProcessShape p;
    p.locations.resize(4);
    p.locations[0].invariant = {Bound{1, 0, 5}};
    p.locations[1].invariant = {Bound{1, 0, 3}};
    p.edges.resize(4);
    p.edges[0].from = 0, p.edges[0].to = 1, p.edges[0].guard = {Bound{0, 1, -2}}, p.edges[0].resets = {{1, 0}};
    p.edges[1].from = 1, p.edges[1].to = 2, p.edges[1].guard = {Bound{0, 1, -1}};
    p.edges[2].from = 2, p.edges[2].to = 3, p.edges[2].guard = {Bound{0, 1, -4}};
    p.edges[3].from = 1, p.edges[3].to = 3, p.edges[3].guard = {Bound{0, 1, -4}};
    net.processes.push_back(p);
    return net;
}

class TraceReconstruction : public ::testing::Test {
protected:
    void SetUp() override {
        system = explore::build(chain());
        config = explore::configuration();
        initial = system->getInitialState();
        for (const Ref<Edge>& e : system->getProcess(0)->getEdges()) {
            Edge* single[] = {e.get(), nullptr};
            edges.push_back(ConstEdgeArray::intern(single));
        }
    }
    void TearDown() override { SymbolicState::recycle(initial); }

    Ref<Trace> trace(const std::vector<int>& steps) {
        std::vector<ConstEdgeArray> items;
        for (int k : steps) items.push_back(edges[size_t(k)]);
        return new MTSTrace(items);
    }
    const Location* location(int l) { return system->getProcess(0)->getLocation(l); }
    // Whether the state's zone holds x = value (scaled by 2).
    bool holds(const Path* p, long twiceX) { return explore::contains(p->state->zone, {0, twiceX}, 2); }

    Ref<System> system;
    Ref<FilterConfiguration> config;
    SymbolicState* initial = nullptr;
    std::vector<ConstEdgeArray> edges;
};

TEST_F(TraceReconstruction, AnEmptyTraceGivesTheDelayedInitialState) {
    Ref<Path> path = buildTracePath(config.get(), initial, new NullTrace(), Ref<Expression>());
    ASSERT_NE(path.get(), nullptr);
    EXPECT_EQ(path->parent.get(), nullptr);
    EXPECT_EQ(path->edges.get(), ConstEdgeArray::empty().get());
    EXPECT_EQ(path->state->locations[0], location(0));
    EXPECT_TRUE(holds(path.get(), 10));  // x = 5: time passed up to the invariant
    EXPECT_FALSE(holds(path.get(), 11));
    EXPECT_EQ(Path::first(path.get()), path.get());
}

TEST_F(TraceReconstruction, ThreeTransitionsGiveAChainOfFourExactStates) {
    Ref<Path> last = buildTracePath(config.get(), initial, trace({0, 1, 2}), Ref<Expression>());
    ASSERT_NE(last.get(), nullptr);
    Path* first = Path::first(last.get());
    std::vector<Path*> chainElements;
    for (Path* p = first; p != nullptr; p = p->next) chainElements.push_back(p);
    ASSERT_EQ(chainElements.size(), 4u);
    EXPECT_EQ(chainElements.back(), last.get());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(chainElements[size_t(k)]->state->locations[0], location(k));
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(chainElements[size_t(k)]->edges.get(), edges[size_t(k - 1)].get());
    // L1 is entered at x = 0 and left by x <= 3; L2 from x >= 1 and up.
    EXPECT_TRUE(holds(chainElements[1], 0));
    EXPECT_FALSE(holds(chainElements[1], 7));
    EXPECT_FALSE(holds(chainElements[2], 1));
    EXPECT_TRUE(holds(chainElements[2], 2));
    EXPECT_FALSE(holds(chainElements[3], 7));
    EXPECT_TRUE(holds(chainElements[3], 8));
}

TEST_F(TraceReconstruction, TheExpressionPicksTheResultOnACopy) {
    // x <= 1 holds in a part of L1's zone only: the result is found and its
    // zone stays whole.
    Ref<Path> found = buildTracePath(config.get(), initial, trace({0}), testnet::clockBound(1, 0, 1));
    ASSERT_NE(found.get(), nullptr);
    EXPECT_TRUE(holds(found.get(), 6));
    // x <= 0 in L2 never holds.
    Ref<Path> none = buildTracePath(config.get(), initial, trace({0, 1}), testnet::clockBound(1, 0, 0));
    EXPECT_EQ(none.get(), nullptr);
}

TEST_F(TraceReconstruction, AnImpossibleStepWritesALineBreakAndFails) {
    const size_t pooled = system->getPoolSize();
    testing::internal::CaptureStdout();
    try {
        buildTracePath(config.get(), initial, trace({0, 3}), Ref<Expression>());
        ADD_FAILURE() << "no failure";
    } catch (const Bug& e) {
        EXPECT_STREQ(e.what(), "Cannot generate the trace");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
    // Every state of the replay is back in the pool.
    EXPECT_GE(system->getPoolSize(), pooled);
}

// Delays like the delay filter, then offers each delayed state three times:
// narrowed to x <= 1, itself, and an equal copy. The replay keeps one
// maximal state per step, the earlier of equal ones.
class TripleSink : public pipeline::Sink<SuccessorPair> {
public:
    bool tryPut(SuccessorPair* pair) override {
        SymbolicState* smaller = pair->first->clone();
        SymbolicState* equal = pair->first->clone();
        const dbm::constraint_t atMostOne{1, 0, 3};
        smaller->constrain(&atMostOne, 1);
        SuccessorPair a(smaller, pair->second), c(equal, pair->second);
        next->tryPut(&a);
        next->tryPut(pair);
        return next->tryPut(&c);
    }
    pipeline::Sink<SuccessorPair>* next = nullptr;
};

class TriplingDelay : public pipeline::AbstractFilter<SuccessorPair, SuccessorPair> {
public:
    void connect(pipeline::Sink<SuccessorPair>* sink) override {
        triple.next = sink;
        delay.connect(&triple);
    }
    bool tryPut(SuccessorPair* pair) override { return delay.tryPut(pair); }
    DelayFilter delay;
    TripleSink triple;
};

pipeline::Connectable* createTriplingDelay(FilterConfiguration*, const char*) { return new TriplingDelay; }

TEST_F(TraceReconstruction, EachStepKeepsTheMaximalCandidates) {
    config->setFactory(verifier::DELAY_FILTER, createTriplingDelay);
    std::list<Ref<Path>> candidates;
    reconstructTrace(config.get(), initial, trace({0, 1}), candidates);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates.front()->state->locations[0], location(2));
    EXPECT_TRUE(holds(candidates.front().get(), 10));
    // Before the first step nothing is pruned: three delayed initial states.
    candidates.clear();
    reconstructTrace(config.get(), initial, new NullTrace(), candidates);
    EXPECT_EQ(candidates.size(), 3u);
}

TEST(PathRelease, LongChainsAreReleasedWithoutRecursion) {
    Ref<System> system = explore::build(chain());
    const size_t pooled = system->getPoolSize();
    Ref<Path> last;
    for (int k = 0; k < 200000; ++k) last = new Path(last, ConstEdgeArray::empty(), k % 1000 == 0 ? system->newState() : nullptr);
    Ref<Path> middle = last.get();
    for (int k = 0; k < 100000; ++k) middle = middle->parent;
    last = nullptr; // the upper half goes; the lower half is still held
    EXPECT_EQ(middle->refcount, 1);
    EXPECT_EQ(Path::first(middle.get())->parent.get(), nullptr);
    middle = nullptr;
    EXPECT_EQ(system->getPoolSize(), pooled + 200);
}

} // namespace
