/*
 * Checks SuccessorFilter, which takes a state paired with the edges of one transition, moves each
 * edge's process to its target, runs the system's before-updates, the edges' updates and the
 * after-updates in that order, marks the result for storing according to the space optimisation
 * mode, and offers it to the connected sink. Keeper stands in for that sink: it records what it
 * was offered and can throw, so the tests can tell whether the filter handed the state on, dropped
 * it or lost it to an exception, and so who must recycle it afterwards.
 */
#include "verifier/SuccessorFilter.h"

#include "network.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testnet::Network;

// Keeps what it is offered without recycling it, or throws.
class Keeper : public pipeline::Sink<SuccessorPair> {
public:
    // Records the offer before any throw, so last and offers count an offer even when it ends in
    // an exception.
    bool tryPut(SuccessorPair *pair) override {
        last = pair->first;
        ++offers;
        if (throws)
            throw std::runtime_error("downstream");
        return true;
    }
    SymbolicState *last = nullptr;
    int offers = 0;
    bool throws = false;
};

// Process 0 moves from location 0 to one of: 1 committed, 2 normal, 3 a loop
// entry, 4 a committed loop entry.
Network targets() {
    Network net("");
    net.process("ncnnc");
    for (int t = 1; t <= 4; ++t)
        net.edge("to" + std::to_string(t), 0, 0, t);
    // The self-loops are what make locations 3 and 4 loop entries; edges to1 to to4 all leave
    // location 0.
    net.edge("loop3", 0, 3, 3);
    net.edge("loop4", 0, 4, 4);
    return net;
}

TEST(SuccessorFilter, MarksSuccessorsForStoringByMode) {
    // Traced from the table: mode 0 marks every target, mode 1 leaves only the committed target 1
    // unmarked, and mode 2 marks only the loop entries 3 and 4.
    const struct {
        int mode;
        int stored[4]; // for targets 1..4
    } cases[] = {
        {0, {1, 1, 1, 1}},
        {1, {0, 1, 1, 1}},
        {2, {0, 0, 1, 1}},
    };
    Network net = targets();
    net.build();
    for (const auto &c : cases)
        for (int t = 1; t <= 4; ++t) {
            // A fresh filter and sink for each case, so no mode or recorded offer carries over
            // between targets.
            SuccessorFilter filter;
            int mode = c.mode;
            // The filter takes the mode through a pointer; overwriting mode right after shows the
            // value is read during this call.
            filter.setProperty(verifier::SPACEOPT, &mode);
            mode = 99; // copied at once
            Keeper keeper;
            filter.connect(&keeper);
            // The edge array is null-terminated and holds the single edge to target t.
            Edge *edges[] = {net.byName["to" + std::to_string(t)], nullptr};
            SymbolicState *s = net.state({0});
            SuccessorPair pair(s, ConstEdgeArray(edges));
            EXPECT_TRUE(filter.tryPut(&pair));
            EXPECT_EQ(keeper.last, s);
            EXPECT_EQ(s->locations[0], net.location(0, t));
            EXPECT_EQ(s->stored, c.stored[t - 1]) << "mode " << c.mode << " target " << t;
            SymbolicState::recycle(s);
        }
}

TEST(SuccessorFilter, SpaceOptimisationKeyIsMatchedByAddress) {
    Network net = targets();
    net.build();
    SuccessorFilter filter;
    int mode = 2;
    const std::string sameText = verifier::SPACEOPT;
    filter.setProperty(sameText.c_str(), &mode);
    Keeper keeper;
    filter.connect(&keeper);
    // Target 2 is normal: per the first test it is stored under mode 1 but not under mode 2, so
    // the stored flag shows which mode took effect.
    Edge *edges[] = {net.byName["to2"], nullptr};
    SymbolicState *s = net.state({0});
    SuccessorPair pair(s, ConstEdgeArray(edges));
    filter.tryPut(&pair);
    EXPECT_EQ(s->stored, 1); // still mode 1
    SymbolicState::recycle(s);
}

// Two processes, each moving; clock x1 is 0 in the state offered.
Network twoMoving(bool secondGuardHolds) {
    Network net("", 1);
    net.process("nn");
    // Each update appends a digit to integer 0, a the 2 and b the 3, so the final value records
    // the order in which the updates ran.
    net.edge("a", 0, 0, 1).update = new testnet::Append(0, 2);
    net.process("nn");
    testnet::EdgeShape &b = net.edge("b", 1, 0, 1);
    b.update = new testnet::Append(0, 3);
    if (!secondGuardHolds)
        b.clockGuard = testnet::clockBound(0, 1, -1); // x1 >= 1
    return net;
}

TEST(SuccessorFilter, MovesAndUpdatesInOrderAroundTheEdgesUpdates) {
    Network net = twoMoving(true);
    net.build();
    net.system->addBeforeUpdate(new testnet::Append(0, 1));
    net.system->addAfterUpdate(new testnet::Append(0, 4));
    SuccessorFilter filter;
    Keeper keeper;
    filter.connect(&keeper);
    Edge *edges[] = {net.byName["a"], net.byName["b"], nullptr};
    SymbolicState *s = net.state({0, 0});
    SuccessorPair pair(s, ConstEdgeArray(edges));
    EXPECT_TRUE(filter.tryPut(&pair));
    // Traced: before-update 1, edge a 2, edge b 3, after-update 4 give 1234; any other order would
    // give other digits.
    EXPECT_EQ(s->integers.getValues()[0], 1234);
    EXPECT_EQ(s->locations[0], net.location(0, 1));
    EXPECT_EQ(s->locations[1], net.location(1, 1));
    SymbolicState::recycle(s);
}

TEST(SuccessorFilter, EmptyTransitionRunsTheGlobalUpdatesAndIsMarkedInEveryMode) {
    Network net = twoMoving(true);
    net.build();
    net.system->addBeforeUpdate(new testnet::Append(0, 1));
    net.system->addAfterUpdate(new testnet::Append(0, 4));
    for (int mode : {0, 1, 2}) {
        SuccessorFilter filter;
        filter.setProperty(verifier::SPACEOPT, &mode);
        Keeper keeper;
        filter.connect(&keeper);
        SymbolicState *s = net.state({0, 0});
        SuccessorPair pair(s, ConstEdgeArray::empty());
        EXPECT_TRUE(filter.tryPut(&pair));
        EXPECT_EQ(s->stored, 1);
        // With no edges only the two global updates run, giving 14, and both processes stay where
        // they were.
        EXPECT_EQ(s->integers.getValues()[0], 14);
        EXPECT_EQ(s->locations[0], net.location(0, 0));
        SymbolicState::recycle(s);
    }
}

// The state goes back to the pool when the filter drops it or an exception
// meets it before the offer; once offered, it is the downstream's.
TEST(SuccessorFilter, RecyclesWhatItOwnsOnly) {
    // Each case names what goes wrong and how many states the pool holds afterwards: one when the
    // filter still owned the state, none when it had reached the downstream before the throw.
    const struct {
        const char *title;
        bool guardHolds, updateFails, downstreamThrows;
        size_t pooled;
    } cases[] = {
        {"second clock guard unsatisfiable", false, false, false, 1},
        {"update fails", true, true, false, 1},
        {"downstream throws", true, false, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Network net = twoMoving(c.guardHolds);
        // Replaces the update of edge b with one that throws.
        if (c.updateFails)
            net.edges[1].update = new testnet::Fails;
        net.build();
        SuccessorFilter filter;
        Keeper keeper;
        keeper.throws = c.downstreamThrows;
        filter.connect(&keeper);
        Edge *edges[] = {net.byName["a"], net.byName["b"], nullptr};
        SymbolicState *s = net.state({0, 0});
        SuccessorPair pair(s, ConstEdgeArray(edges));
        if (c.updateFails || c.downstreamThrows)
            EXPECT_ANY_THROW(filter.tryPut(&pair));
        else
            EXPECT_FALSE(filter.tryPut(&pair));
        // Only the throwing downstream is ever reached; the failing guard and the failing update
        // stop the filter before its offer.
        EXPECT_EQ(keeper.offers, c.downstreamThrows ? 1 : 0);
        EXPECT_EQ(net.system->getPoolSize(), c.pooled);
        // Here the state was handed on, so the test returns it to the pool itself.
        if (c.pooled == 0)
            SymbolicState::recycle(s);
    }
}

TEST(SuccessorFilter, IsRegisteredByName) {
    Ref<FilterConfiguration> configuration(new FilterConfiguration);
    // Built through the configuration by the registered key; the caller owns the result and
    // deletes it.
    SuccessorFilter *filter = configuration->createAs<SuccessorFilter>(verifier::SUCCESSOR_FILTER);
    EXPECT_NE(filter, nullptr);
    delete filter;
}

} // namespace
