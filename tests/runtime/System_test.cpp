/*
 * Exercises System end to end: the location limit and table, the order in which updates run, the
 * depth counter, how the initial state is computed and what happens to the state pool when that
 * fails, stepping back over edges, and channel priorities. Most tests build the ThreeProcesses
 * network from fixture.h, and RuntimeTest empties the process-wide clock, channel and variable
 * tables around each test, so meta and integer indices start at 0.
 */
#include "runtime/System.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "runtime/StepBackRecorder.h"

namespace {

using namespace testing_runtime;

using Systems = RuntimeTest;

TEST_F(Systems, LocationTableLimits) {
    // 16777216 is the largest accepted count; one more is rejected by the constructor with the
    // message checked below.
    EXPECT_NO_THROW(System::checkLocationLimit(16777216));
    try {
        System s(16777217);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_STREQ(e.what(), "Cannot handle systems with more than 16777216 locations");
    }
    // The System whose construction threw is not counted as live.
    EXPECT_EQ(System::liveCount(), 0u);

    // With room for two locations, a third addLocation is a Bug and leaves the table and the
    // earlier pointers as they were.
    System two(2);
    Location* a = two.addLocation(0, 0, "A", false, true);
    // The arguments are process, local index, name, committed and urgent, as the flag checks below
    // show.
    Location* b = two.addLocation(0, 1, "B", true, false);
    EXPECT_THROW(two.addLocation(0, 2, "C", false, false), Bug);
    EXPECT_EQ(two.getLocationCount(), 2);
    EXPECT_EQ(two.getLocation(0), a); // no pointer moved
    // The global index counts additions across the whole system; the local index is the one passed
    // in.
    EXPECT_EQ(b->getGlobalIndex(), 1);
    EXPECT_EQ(b->getLocalIndex(), 1);
    EXPECT_TRUE(b->isCommitted());
    EXPECT_TRUE(a->isUrgent());
    EXPECT_EQ(a->getName(), "A");
}

// applyUpdates runs the before updates, then each edge's update in array order, then the after
// updates in the order they were added; here pb logs 2 and qa logs 3 while rb adds nothing.
TEST_F(Systems, UpdatesRunBeforeTheEdgesAfterInOrderOfAddition) {
    ThreeProcesses net;
    std::vector<int> log;
    System* sys = net.system();
    sys->addBeforeUpdate(Ref<Expression>(new Logged(&log, 1)));
    sys->addAfterUpdate(Ref<Expression>(new Logged(&log, 4)));
    sys->addAfterUpdate(Ref<Expression>(new Logged(&log, 5)));
    // A second after update is chained to the first with a CommaExpression.
    EXPECT_NE(dynamic_cast<CommaExpression*>(sys->getAfterUpdate().get()), nullptr);
    net.pb->setUpdate(Ref<Expression>(new Logged(&log, 2)), "");
    net.qa->setUpdate(Ref<Expression>(new Logged(&log, 3)), "");
    net.rb->setUpdate(nullptr, "");
    // array appends the null terminator that ConstEdgeArray reads up to.
    std::vector<Edge*> edges = array({net.pb, net.rb, net.qa});
    SymbolicState* s = sys->getInitialState();
    sys->applyUpdates(s, ConstEdgeArray(edges.data()));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4, 5}));
    SymbolicState::recycle(s);
}

TEST_F(Systems, DepthCounterIsAddedOnce) {
    ThreeProcesses net;
    System* sys = net.system();
    // The second call finds "#depth" already present and adds neither a row nor a second
    // increment.
    sys->addDepthCounter();
    sys->addDepthCounter();
    // Row 0 is the network's meta m, so "#depth" lands at index 1.
    EXPECT_EQ(metaVariableTable().size(), 2u);
    int depth = metaVariableTable().find("#depth");
    ASSERT_EQ(depth, 1);
    EXPECT_EQ(metaVariableTable()[1].upper, 2147483647);
    // With no other after update, the after update is the IncrementMeta itself.
    IncrementMeta* inc = dynamic_cast<IncrementMeta*>(sys->getAfterUpdate().get());
    ASSERT_NE(inc, nullptr);
    EXPECT_EQ(inc->getMetaIndex(), depth);

    SymbolicState* s = sys->getInitialState();
    EXPECT_EQ(s->metas[depth], 0);
    // An empty edge array still runs the after updates, so each call adds one: 0, 1, 2.
    sys->applyUpdates(s, ConstEdgeArray::empty());
    sys->applyUpdates(s, ConstEdgeArray::empty());
    EXPECT_EQ(s->metas[depth], 2);
    SymbolicState::recycle(s);
}

TEST_F(Systems, InitialState) {
    ThreeProcesses net;
    System* sys = net.system();
    SymbolicState* s = sys->getInitialState();
    EXPECT_EQ(s->locations[0], net.location(0, 0));
    EXPECT_EQ(s->locations[1], net.location(1, 0));
    EXPECT_EQ(s->locations[2], net.location(2, 0));
    // Dimension 3 covers the reference clock t(0) plus x and y.
    dbm::fed_t zero(3);
    zero.setZero();
    EXPECT_EQ(s->zone.exactRelation(zero), dbm::Equal); // x <= 5 holds at zero
    EXPECT_EQ(s->integers[0], 0);
    EXPECT_EQ(s->integers[1], 3);
    EXPECT_EQ(s->metas[0], 7);
    SymbolicState::recycle(s);

    // Each case swaps the invariant of R's initial location E: x <= 0 and evaluation errors keep
    // the zero point, while x > 0 and false exclude it.
    struct Case {
        const char* what;
        Ref<Expression> invariant;
        bool undefined;
    } cases[] = {
        {"x <= 0", clocks({le(1, 0)}), false},
        {"x > 0", clocks({gt(1, 0)}), true},
        {"false", constant(0), true},
        {"evaluation error", Ref<Expression>(new Failing()), false},
    };
    for (const Case& c : cases) {
        net.location(2, 0)->setInvariant(c.invariant, c.what);
        // The state recycled above keeps this pool non-empty, so pool - 1 cannot wrap on the first
        // case.
        size_t pool = sys->getPoolSize();
        try {
            SymbolicState* t = sys->getInitialState();
            EXPECT_EQ(sys->getPoolSize(), pool - 1) << c.what;
            EXPECT_EQ(t->zone.exactRelation(zero), dbm::Equal) << c.what;
            SymbolicState::recycle(t);
            EXPECT_FALSE(c.undefined) << c.what;
        } catch (const InitialStateUndefinedException& e) {
            EXPECT_TRUE(c.undefined) << c.what;
            EXPECT_STREQ(e.what(), "The initial state is undefined");
            // A failed initial state goes back to the pool, leaving its size unchanged.
            EXPECT_EQ(sys->getPoolSize(), pool) << c.what;
        } catch (const CannotEvaluateExpression& e) {
            // The position given to CannotEvaluateExpression by Failing reaches the caller
            // unchanged.
            EXPECT_EQ(e.getPosition(), std::make_pair(3, 7));
            EXPECT_EQ(sys->getPoolSize(), pool) << c.what;
        }
    }
}

// Even when the pool starts empty, the state made for the failed attempt is kept, so the pool
// grows from 0 to 1.
TEST_F(Systems, InitialStateOfAnEmptyPoolGrowsThePoolOnFailure) {
    ThreeProcesses net;
    System* sys = net.system();
    net.location(0, 0)->setInvariant(constant(0), "false");
    EXPECT_EQ(sys->getPoolSize(), 0u);
    EXPECT_THROW(sys->getInitialState(), InitialStateUndefinedException);
    EXPECT_EQ(sys->getPoolSize(), 1u);
}

// Index 0 is the reference clock, held at 0; x and y fill dimensions 1 and 2.
bool contains(const dbm::fed_t& f, double x, double y) {
    double p[3] = {0, x, y};
    return f.containsRealPoint(p, 3);
}

TEST_F(Systems, StepBackOverAGuardAndAReset) {
    addClock("t(0)");
    addClock("x");
    addClock("y");
    NetworkBuilder net(2);
    net.process("P", {"A", "B"});
    // Guard x >= 2 and update x := 0 on the only edge of P.
    Edge* e = net.edge(0, 1, nullptr, clocks({ge(1, 2)}), Ref<Expression>(new ResetClock(1, 0)));
    net.finish();
    SymbolicState* source = net.system->getInitialState();
    std::vector<Edge*> edges = array({e});

    dbm::fed_t zone(3);
    zone.setInit();
    // x - t(0) <= 0 with non-negative clocks pins x to 0 while y stays free.
    zone.constrain(1, 0, dbm::rawLe(0)); // x == 0
    // Undoing x := 0 frees x and the guard then cuts it to x >= 2; the points test both sides of 2
    // and leave y unconstrained.
    EXPECT_TRUE(net.system->stepBack(*source, ConstEdgeArray(edges.data()), zone));
    struct Point {
        double x, y;
        bool inside;
    } points[] = {{2, 0, true}, {7, 3, true}, {100, 0, true}, {1.9, 0, false}, {0, 5, false}};
    for (const Point& p : points) EXPECT_EQ(contains(zone, p.x, p.y), p.inside) << p.x << " " << p.y;
    SymbolicState::recycle(source);
}

TEST_F(Systems, StepBackWithInvariantsPartnersAndPrivateUpdates) {
    ThreeProcesses net;
    System* sys = net.system();
    // Stepping back over pa and qa applies pa's guard x >= 2 and C's invariant x <= 5 and keeps y
    // <= 1 from the target.
    SymbolicState* source = sys->getInitialState(); // A, C (x <= 5), E
    std::vector<Edge*> edges = array({net.pa, net.qa});
    dbm::fed_t zone(3);
    zone.setInit();
    zone.constrain(1, 0, dbm::rawLe(0));
    zone.constrain(2, 0, dbm::rawLe(1)); // x == 0, y <= 1
    sys->stepBack(*source, ConstEdgeArray(edges.data()), zone);
    struct Point {
        double x, y;
        bool inside;
    } points[] = {{2, 0, true},    {5, 1, true},    {3.5, 0.5, true},
                    {5.5, 1, false}, {1.5, 0, false}, {3, 1.5, false}};
    for (const Point& p : points) EXPECT_EQ(contains(zone, p.x, p.y), p.inside) << p.x << " " << p.y;
    // Stepping back evaluates pa's integer update on a copy, so the source keeps i == 0.
    EXPECT_EQ(source->integers[0], 0); // i := 1 went to the private copy

    // Resets are undone last first: x := 1, x := 0 steps back from x == 0.
    net.pb->setUpdate(sequence({Ref<Expression>(new ResetClock(1, 1)), Ref<Expression>(new ResetClock(1, 0))}), "");
    // P is moved to B, pb's source, while Q stays in C.
    source->locations[0] = net.location(0, 1);
    std::vector<Edge*> back = array({net.pb});
    dbm::fed_t z(3);
    z.setInit();
    z.constrain(1, 0, dbm::rawLe(0));
    sys->stepBack(*source, ConstEdgeArray(back.data()), z);
    EXPECT_TRUE(contains(z, 4, 0));
    EXPECT_FALSE(contains(z, 6, 0)); // C's invariant
    SymbolicState::recycle(source);
}

TEST_F(Systems, ChannelPriorities) {
    // Channels are numbered from 1 (a = 1, b = 2, c = 3), and 0 stands for the default priority in
    // the declarations.
    for (int k = 0; k < 3; ++k) addChannel(false, false, std::string(1, char('a' + k)));
    struct Case {
        const char* what;
        std::vector<std::pair<std::vector<int>, std::vector<int>>> declarations; // (higher, lower)
        std::vector<bool> declared;                                              // empty: none applied
        bool consistent, total;
        const char* message;
    } cases[] = {
        {"a < b and b < a", {{{2}, {1}}, {{1}, {2}}}, {}, false, false,
         "$Inconsistent_priorities_for_channels 1 $and 1"},
        {"b < c and c < b", {{{3}, {2}}, {{2}, {3}}}, {}, false, false,
         "$Inconsistent_priorities_for_channels 2 $and 2"},
        {"a < b, c undeclared", {{{2}, {1}}}, {}, true, false, ""},
        {"default < a < b, applied to c", {{{1}, {0}}, {{2}, {1}}}, {true, true, true, false}, true, true, ""},
        {"default < a < b, not applied", {{{1}, {0}}, {{2}, {1}}}, {}, true, false, ""},
        {"nothing declared", {}, {}, true, true, ""},
    };
    for (const Case& c : cases) {
        Ref<System> sys(new System(0));
        for (auto& d : c.declarations) sys->addChannelPriorities(d.first, d.second);
        // An empty declared list skips applyDefaultChannelPriority; otherwise the entries are read
        // per channel index from 0 and false for c gives c the default.
        if (!c.declared.empty()) sys->applyDefaultChannelPriority(c.declared);
        std::string message;
        EXPECT_EQ(sys->checkChannelPriorities(message), c.consistent) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        // The order is total only when every channel is placed, so it fails while c is left
        // undeclared.
        EXPECT_EQ(sys->isPriorityOrderTotal(), c.total) << c.what;
    }

    // The closure is visible to the priority filter.
    Ref<System> sys(new System(0));
    sys->addChannelPriorities({1}, {0});
    sys->addChannelPriorities({2}, {1});
    std::string message;
    ASSERT_TRUE(sys->checkChannelPriorities(message));
    // 2 > 1 and 1 > 0 give 2 > 0 through the closure, and the reverse is false.
    EXPECT_TRUE(sys->hasHigherPriority(2, 0));
    EXPECT_FALSE(sys->hasHigherPriority(0, 2));
    // Channels with no declared relation answer false.
    EXPECT_FALSE(sys->hasHigherPriority(3, 9));
    // A declaration naming channel 4 at this point is a Bug.
    EXPECT_THROW(sys->addChannelPriorities({4}, {0}), Bug);
}

} // namespace
