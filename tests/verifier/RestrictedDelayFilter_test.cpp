/*
 * Checks that ConvexDelayFilter and RestrictedDelayFilter let time pass from a state only while a
 * clock formula holds. ClockPair builds a one-process network whose two clocks start equal. offer
 * sets the formula, connects a CollectingSink and calls tryPut on one state. Each test then reads
 * the zone the sink received through has. A state a filter refuses must go back to the system's
 * pool, which the first test checks by counting.
 */
#include <gtest/gtest.h>

#include "CollectingSink.h"
#include "LivenessNetwork.h"
#include "verifier/ConvexDelayFilter.h"
#include "verifier/RestrictedDelayFilter.h"

using namespace explore;

namespace {

// Clocks x (1) and y (2), equal throughout: the state starts at x = y = 0.
struct ClockPair {
    Ref<System> system;
    explicit ClockPair(bool committed) {
        NetworkShape shape;
        shape.clocks = 2;
        shape.processes.resize(1);
        // The single location takes the committed flag and the bound {1, 0, 20}, written in the
        // same form as the formulas below, so x <= 20 there.
        shape.processes[0].locations.push_back(LocationShape{committed, false, {{1, 0, 20}}});
        system = build(shape);
    }
    // Only setZero is applied, with no delay, so the state is the single point x = y = 0 and any
    // delaying is left to the filter.
    SymbolicState* zero() {
        SymbolicState* s = makeState(*system, {0});
        s->zone.setZero();
        return s;
    }
};

// The property is set before the sink is connected and tryPut is called. The formula stays owned
// by the caller's Ref. The pair lives only for this call.
template <typename Filter> bool offer(Filter& filter, Expression* formula, SymbolicState* s, CollectingSink& sink) {
    filter.setProperty(verifier::EXPRESSION, formula);
    filter.connect(&sink);
    SuccessorPair pair(s, ConstEdgeArray::empty());
    return filter.tryPut(&pair);
}

// Tests whether the point with the reference clock at 0 and x = y = t lies in the zone; since the
// clocks stay equal, t is enough to name a point.
bool has(const dbm::fed_t& zone, long t) { return contains(zone, {0, t, t}, 1); }

TEST(DelayFiltersTest, AFalseFormulaDropsTheState) {
    ClockPair net(false);
    // The formula cannot hold at x = 0, so both filters must refuse the state.
    Ref<Expression> never = explore::clockFormula({{1, 0, -1}}); // x <= -1
    SymbolicState* a = net.zero();
    SymbolicState* b = net.zero();
    size_t pool = poolSize(*net.system);
    CollectingSink sink;
    ConvexDelayFilter convex;
    RestrictedDelayFilter restricted;
    EXPECT_FALSE(offer(convex, never.get(), a, sink));
    EXPECT_FALSE(offer(restricted, never.get(), b, sink));
    EXPECT_TRUE(sink.offered.empty());
    // Each refused state is returned once, so the pool grows by exactly two.
    EXPECT_EQ(poolSize(*net.system), pool + 2);
}

TEST(DelayFiltersTest, TimePassesOnlyWhileTheFormulaHolds) {
    ClockPair net(false);
    Ref<Expression> upTo3 = explore::clockFormula({{1, 0, 3}});
    // {0, 2, -5} reads 0 - y <= -5, so y >= 5. The disjunction holds on [0, 3] and again from 5
    // on, but delay from 0 must stop at 3, where it first fails.
    Ref<Expression> either(new OrExpr(upTo3, explore::clockFormula({{0, 2, -5}}))); // x <= 3 || y >= 5
    struct Row {
        const char* name;
        bool restricted;
        Expression* formula;
    } rows[] = {{"convex", false, upTo3.get()}, {"restricted, convex formula", true, upTo3.get()},
                {"restricted, disjunction", true, either.get()}};
    for (const Row& row : rows) {
        CollectingSink sink;
        ConvexDelayFilter convex;
        RestrictedDelayFilter restricted;
        bool answer = row.restricted ? offer(restricted, row.formula, net.zero(), sink)
                                     : offer(convex, row.formula, net.zero(), sink);
        ASSERT_TRUE(answer) << row.name;
        ASSERT_EQ(sink.offered.size(), 1u) << row.name;
        const dbm::fed_t& zone = sink.offered[0].zone;
        // Kept up to 3; never the points after the formula failed at 3 < t < 5.
        EXPECT_TRUE(has(zone, 0) && has(zone, 3)) << row.name;
        // 20 lies inside the location bound and satisfies y >= 5, yet must be absent because the
        // gap at 4 cuts it off from 0.
        EXPECT_FALSE(has(zone, 4) || has(zone, 6) || has(zone, 20)) << row.name;
        SymbolicState::recycle(sink.offered[0].state);
    }
}

TEST(DelayFiltersTest, ACommittedStateKeepsItsZoneUnderFormulaAndInvariant) {
    ClockPair net(true);
    Ref<Expression> upTo3 = explore::clockFormula({{1, 0, 3}});
    for (bool restricted : {false, true}) {
        CollectingSink sink;
        ConvexDelayFilter convexFilter;
        RestrictedDelayFilter restrictedFilter;
        // After setZero and delay, the zone is the whole diagonal x = y >= 0. Because the location
        // is committed, no filter may add delay; the formula may only cut this zone down to x <=
        // 3.
        SymbolicState* s = makeState(*net.system, {0}); // x = y >= 0, any value
        s->zone.setZero();
        s->zone.delay();
        ASSERT_TRUE(restricted ? offer(restrictedFilter, upTo3.get(), s, sink) : offer(convexFilter, upTo3.get(), s, sink));
        const dbm::fed_t& zone = sink.offered[0].zone;
        EXPECT_TRUE(has(zone, 3));
        EXPECT_FALSE(has(zone, 4));
        SymbolicState::recycle(s);
    }
}

} // namespace
