/*
 * Checks the stop sinks against a Target that records each property key passed to it. StopSink
 * keeps its own copy of the goal state and sends STOP. MinCostSink keeps the cheapest goal and
 * reports each new minimum through MINCOST without stopping. TraceStopSink keeps a liveness
 * report's two values and sends STOP. State costs are read from the first integer through
 * valueCost.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LivenessNetwork.h"
#include "verifier/StopSink.h"
#include "verifier/TraceStopSink.h"

using namespace explore;

namespace {

/// Records the keys it is given, and the cost that MINCOST points to.
struct Target : pipeline::Connectable {
    std::vector<const char*> keys;
    std::vector<int> minCosts;
    void setProperty(const char* key, void* value) override {
        keys.push_back(key);
        // Keys are compared by pointer, so only the MINCOST constant itself is caught; its value
        // is read as an int.
        if (key == verifier::MINCOST) minCosts.push_back(*static_cast<int*>(value));
    }
};

int valueCost(SymbolicState* s) { return s->integers[0]; }

// A system of one process with one location and one integer variable.
struct Net {
    Ref<System> system;
    Net() {
        NetworkShape shape;
        shape.integers = 1;
        shape.processes.resize(1);
        shape.processes[0].locations.resize(1);
        system = build(shape);
    }
    SymbolicState* state(int value) {
        SymbolicState* s = makeState(*system, {0});
        s->integers[0] = value;
        return s;
    }
};

TEST(StopSinkTest, KeepsACopyOfTheGoalAndStops) {
    Net net;
    Target target;
    {
        StopSink sink(&target, valueCost);
        SymbolicState* s = net.state(4);
        EXPECT_TRUE(sink.tryPut(s));
        ASSERT_NE(sink.getGoal(), nullptr);
        // The goal is a separate state, so recycling s leaves it valid.
        EXPECT_NE(sink.getGoal(), s);
        EXPECT_EQ(sink.getCost(), 4);
        SymbolicState::recycle(s);
    }
    // Checked after the sink is destroyed: exactly one key, STOP; poolDistinct follows.
    EXPECT_EQ(target.keys, std::vector<const char*>{verifier::STOP});
    EXPECT_TRUE(poolDistinct(*net.system));
}

TEST(StopSinkTest, TheMinCostSinkKeepsTheCheapestGoalAndNeverStops) {
    Net net;
    Target target;
    {
        MinCostSink sink(&target, valueCost);
        // Only 5 and then 3 improve the minimum; 7, the second 3 and 9 report nothing.
        for (int value : {5, 7, 3, 3, 9}) {
            SymbolicState* s = net.state(value);
            EXPECT_TRUE(sink.tryPut(s));
            SymbolicState::recycle(s);
        }
        EXPECT_EQ(sink.getGoal()->integers[0], 3);
        EXPECT_EQ(sink.getMinCost(), 3);
    }
    // At construction, then at each improvement; never a stop.
    EXPECT_EQ(target.minCosts, (std::vector<int>{0x3fffffff, 5, 3}));
    for (const char* key : target.keys) EXPECT_NE(key, verifier::STOP);
    EXPECT_TRUE(poolDistinct(*net.system));
}

TEST(StopSinkTest, TheTraceStopSinkKeepsTheReportAndStops) {
    Target target;
    TraceStopSink sink(&target);
    // The first value passes 2^31, so it must be kept as 64 bits.
    LivenessReport report(std::int64_t(1) << 40, 7);
    EXPECT_TRUE(sink.tryPut(&report));
    EXPECT_TRUE(sink.found);
    EXPECT_EQ(sink.first, std::int64_t(1) << 40);
    EXPECT_EQ(sink.second, 7);
    EXPECT_EQ(target.keys, std::vector<const char*>{verifier::STOP});
}

} // namespace
