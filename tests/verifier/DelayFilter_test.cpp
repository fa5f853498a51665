/*
 * Checks the filter that lets time pass in a state, applies the location invariants and then
 * offers the pair downstream. The cases cover which kinds of location, or an enabled urgent
 * handshake, stop the delay. They also cover which state the filter returns to the pool when it
 * rejects or fails, and that it can be created from its registry key.
 */
#include "verifier/DelayFilter.h"

#include "dbm/constraints.h"
#include "network.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/keys.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testnet::Network;

// Counts the offers it gets and accepts each one, or throws when told to, so a case can see
// whether the filter reached downstream.
class Keeper : public pipeline::Sink<SuccessorPair> {
public:
    bool tryPut(SuccessorPair *) override {
        ++offers;
        if (throws)
            throw std::runtime_error("downstream");
        return true;
    }
    int offers = 0;
    bool throws = false;
};

// The point {0, x} holds the reference clock at 0, so this asks whether clock 1 can equal x in the
// zone.
bool holdsX(SymbolicState *s, int x) {
    const int32_t point[] = {0, x};
    return s->zone.containsPoint(point, 2);
}

// Process 0 stands in a location of the given kind with the invariant
// x1 <= 5; process 1 may offer an urgent handshake to process 0.
TEST(DelayFilter, LetsTimePassUnlessFrozenAndAppliesTheInvariantsAlways) {
    const struct {
        const char *title;
        char kind;
        bool urgentSync;
        int startUpper; // x1 in [0, startUpper] before the filter
        bool holds3, holds7;
    } cases[] = {
        {"normal location: delayed, then cut by the invariant", 'n', false, 0, true, false},
        {"urgent location: not delayed", 'u', false, 0, false, false},
        {"committed location: not delayed", 'c', false, 0, false, false},
        {"enabled urgent synchronisation: not delayed", 'n', true, 0, false, false},
        {"not delayed, still cut by the invariant", 'c', false, 10, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Network net("u", 1);
        net.process(std::string(1, c.kind));
        net.process("n");
        // Only this row adds the pair of edges with sync 1 and -1, which the row expects to stop
        // the delay.
        if (c.urgentSync) {
            net.edge("s", 0, 0, 0, 1);
            net.edge("r", 1, 0, 0, -1);
        }
        net.build();
        net.location(0, 0)->setInvariant(testnet::clockBound(1, 0, 5), "x1 <= 5");
        DelayFilter filter;
        Keeper keeper;
        filter.connect(&keeper);
        SymbolicState *s = net.state({0, 0});
        // A positive startUpper widens the zone to 0 <= x1 <= startUpper before filtering. With
        // 10, point 3 holds even without delay, while the invariant x1 <= 5 still removes 7.
        if (c.startUpper > 0) {
            s->zone.delay();
            s->zone.constrain(1, 0, dbm::rawLe(c.startUpper));
        }
        SuccessorPair pair(s, ConstEdgeArray::empty());
        EXPECT_TRUE(filter.tryPut(&pair));
        EXPECT_EQ(keeper.offers, 1);
        EXPECT_TRUE(holdsX(s, 0));
        // In normal rows the start zone is x1 = 0, and delay then the invariant give 0..5, so 3 is
        // in and 7 is out; rows that do not delay keep only 0.
        EXPECT_EQ(holdsX(s, 3), c.holds3);
        EXPECT_EQ(holdsX(s, 7), c.holds7);
        SymbolicState::recycle(s);
    }
}

// pooled is the pool size after the call. It is 1 when the filter rejected or failed on its own
// and gave s back, and 0 when downstream threw, in which case the test recycles s itself.
TEST(DelayFilter, RecyclesWhatItOwnsOnly) {
    const struct {
        const char *title;
        bool invariantFails, downstreamThrows, answer;
        size_t pooled;
    } cases[] = {
        {"the invariant excludes the whole zone", false, false, false, 1},
        {"the invariant cannot be evaluated", true, false, false, 1},
        {"downstream throws", false, true, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Network net("", 1);
        net.process("c"); // not delayed: x1 stays 3
        net.build();
        // The state starts at x1 = 3. The bound x1 <= 2 empties the zone, x1 <= 5 keeps it so the
        // offer reaches the throwing keeper, and Fails makes the invariant throw.
        net.location(0, 0)->setInvariant(c.invariantFails     ? Ref<Expression>(new testnet::Fails)
                                         : c.downstreamThrows ? testnet::clockBound(1, 0, 5)
                                                              : testnet::clockBound(1, 0, 2),
                                         "");
        DelayFilter filter;
        Keeper keeper;
        keeper.throws = c.downstreamThrows;
        filter.connect(&keeper);
        SymbolicState *s = net.state({0});
        s->zone.resetClock(1, 3);
        SuccessorPair pair(s, ConstEdgeArray::empty());
        if (c.invariantFails || c.downstreamThrows)
            EXPECT_ANY_THROW(filter.tryPut(&pair));
        else
            EXPECT_FALSE(filter.tryPut(&pair));
        // Only the row where downstream throws gets as far as the keeper.
        EXPECT_EQ(keeper.offers, c.downstreamThrows ? 1 : 0);
        EXPECT_EQ(net.system->getPoolSize(), c.pooled);
        if (c.pooled == 0)
            SymbolicState::recycle(s);
    }
}

TEST(DelayFilter, IsRegisteredByName) {
    Ref<FilterConfiguration> configuration(new FilterConfiguration);
    // createAs finds the filter under DELAY_FILTER and hands it to the caller, who deletes it.
    DelayFilter *filter = configuration->createAs<DelayFilter>(verifier::DELAY_FILTER);
    EXPECT_NE(filter, nullptr);
    delete filter;
}

} // namespace
