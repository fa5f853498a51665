#include "verifier/DeadlockHelper.h"

#include <gtest/gtest.h>

#include <vector>

#include "ExplorationNetwork.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/keys.h"

using namespace explore;

namespace {

/// Records the largest integer x of every federation it is offered (-1
/// when it holds none up to 10) and accepts them all.
class UpperBounds : public pipeline::Sink<dbm::fed_t> {
public:
    bool tryPut(dbm::fed_t* enabled) override {
        int bound = -1;
        for (long x = 0; x <= 10; ++x)
            if (contains(*enabled, {0, x}, 1)) bound = int(x);
        bounds.push_back(bound);
        return true;
    }
    std::vector<int> bounds;
};

} // namespace

// The parts come out as the transitions are offered: those without clock
// guard first, the one the transition filter lists last first, then those
// with a clock guard in the order listed. Each edge is told by its part of
// the zone: x <= c from the invariant of its target (guard-free edges) or
// from its guard.
TEST(DeadlockHelper, OffersGuardFreeTransitionsFirstLastListedFirst) {
    NetworkShape net;
    net.clocks = 1;
    ProcessShape p;
    p.locations.resize(4);
    for (int c = 1; c <= 3; ++c) p.locations[size_t(c)].invariant = {{1, 0, c}};
    auto edge = [](int to, Bounds guard) {
        EdgeShape e;
        e.to = to;
        e.guard = guard;
        return e;
    };
    // Listed: guarded x <= 4, free to x <= 1, guarded x <= 5, free to
    // x <= 2, free to x <= 3, guarded x <= 6.
    p.edges = {edge(0, {{1, 0, 4}}), edge(1, {}), edge(0, {{1, 0, 5}}),
               edge(2, {}),          edge(3, {}), edge(0, {{1, 0, 6}})};
    net.processes.push_back(p);
    Ref<System> system = build(net);
    Ref<FilterConfiguration> config = configuration();

    DeadlockHelper helper(config.get());
    UpperBounds sink;
    helper.connect(&sink);
    helper.setProperty(verifier::SYSTEM, system.get());
    helper.init();
    for (int round = 0; round < 2; ++round) { // the same order when used again
        sink.bounds.clear();
        SymbolicState* s = makeState(*system, {0});
        EXPECT_TRUE(helper.tryPut(s));
        SymbolicState::recycle(s);
        EXPECT_EQ(sink.bounds, (std::vector<int>{3, 2, 1, 4, 5, 6})) << "round " << round;
    }
    helper.finish();
    EXPECT_TRUE(poolDistinct(*system));
}
