#include "verifier/ExpansionFilter.h"

#include <gtest/gtest.h>

#include <memory>

#include "ExplorationNetwork.h"
#include "PipelineProbe.h"
#include "runtime/System.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/PassedWaitingList.h"
#include "verifier/SimplePassedWaitingList.h"
#include "verifier/keys.h"

using namespace explore;

namespace {

std::vector<const char*> keysSeen;

/// A stand-in part that records the keys it is given and passes states on.
struct KeySpy : pipeline::AbstractFilter<SymbolicState, Pair> {
    void setProperty(const char* key, void*) override { keysSeen.push_back(key); }
    bool tryPut(SymbolicState*) override { return true; }
};

pipeline::Connectable* createKeySpy(FilterConfiguration*, const char*) { return new KeySpy(); }

} // namespace

TEST(ExpansionFilter, ModeZeroForwardsTheStateAndStatisticsStopHere) {
    NetworkShape net;
    net.clocks = 1;
    ProcessShape p;
    p.locations.resize(2);
    p.edges.push_back(EdgeShape{});
    p.edges[0].to = 1;
    net.processes.push_back(p);
    Ref<System> system = build(net);
    Ref<FilterConfiguration> config = configuration();
    config->setFactory(verifier::TRANSITION_FILTER, createKeySpy);
    std::unique_ptr<ExpansionFilter> filter(createExpansionFilter(config.get()));
    keysSeen.clear();
    int mode = 0;
    filter->setProperty(verifier::STATISTICS, nullptr);
    filter->setProperty(verifier::SYSTEM, system.get());
    filter->setProperty(verifier::SPACEOPT, &mode);
    EXPECT_EQ(keysSeen, (std::vector<const char*>{verifier::SYSTEM, verifier::SPACEOPT}));

    StateProbe probe;
    filter->connect(&probe);
    filter->init();
    SymbolicState* s = makeState(*system, {0});
    EXPECT_TRUE(filter->tryPut(s));
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0].first, s);
    EXPECT_EQ(probe.seen[0].second.getRecord(), s->zone.getRecord());
    SymbolicState::recycle(s);
}

namespace {

/// Records the local location of process 0 of every state and recycles
/// it, as the query filter behind the expansion filter does.
struct LocationProbe : pipeline::Sink<SymbolicState> {
    std::vector<int> seen;
    bool tryPut(SymbolicState* state) override {
        seen.push_back(state->locations[0]->getLocalIndex());
        SymbolicState::recycle(state);
        return true;
    }
};

PassedWaitingList* queueList() { return createStoragePassedWaitingList(0, 0); }

} // namespace

// One process 0 -> 1 (committed) -> 2 -> 3 -> 0, so 0 is its only loop
// entry. The expanded state's successors are judged as the successor
// filter marks them, committed on the targets: mode 1 leaves the move into
// the committed location unstored (and not the move out of it), mode 2
// every move that does not enter 0. The query sees the unstored states
// first, then the state itself.
TEST(ExpansionFilter, ExpandsExactlyWhatTheSuccessorFilterLeavesUnstored) {
    NetworkShape net;
    net.clocks = 1;
    ProcessShape p;
    p.locations.resize(4);
    p.locations[1].committed = true;
    for (int l = 0; l < 4; ++l) {
        EdgeShape e;
        e.from = l;
        e.to = (l + 1) % 4;
        p.edges.push_back(e);
    }
    net.processes.push_back(p);
    Ref<System> system = build(net);
    ASSERT_TRUE(system->getProcess(0)->getLocation(0)->isLoopEntry());

    struct Case {
        int mode;
        int start;
        std::vector<int> seen;
    };
    const Case cases[] = {
        {1, 0, {1, 0}},       {1, 1, {1}}, {1, 2, {2}}, {1, 3, {3}},
        {2, 0, {1, 2, 3, 0}}, {2, 1, {2, 3, 1}}, {2, 2, {3, 2}}, {2, 3, {3}},
    };
    for (const Case& c : cases) {
        Ref<FilterConfiguration> config = configuration();
        std::unique_ptr<ExpansionFilter> filter(createExpansionFilter(config.get()));
        int mode = c.mode;
        filter->setProperty(verifier::PWLISTFACTORY, reinterpret_cast<void*>(&queueList));
        filter->setProperty(verifier::SYSTEM, system.get());
        filter->setProperty(verifier::SPACEOPT, &mode);
        LocationProbe probe;
        filter->connect(&probe);
        filter->init();
        EXPECT_TRUE(filter->tryPut(makeState(*system, {c.start})));
        EXPECT_EQ(probe.seen, c.seen) << "mode " << c.mode << " from " << c.start;
        filter->finish();
        EXPECT_TRUE(poolDistinct(*system));
    }
}
