/*
 * Tests ExtrapolationFilter on a one-process system whose edge guard is x1 <= 10 and x1 - x2 <= 0,
 * with a query that compares x2 with 2. The fixture builds the tables and the system, gives the
 * system and the query to the filter, runs init and connects a CollectingSink. The sink records
 * every offered state, answers from a list and can throw at a chosen offer. The tests check the
 * derived bounds and differences, and the splitting of a federation into one state per zone with
 * the incoming state reused last. They also check that the answer is true when any part is
 * accepted, what goes back to the pool on a throw, and that each part is reduced to its active
 * clocks.
 */
#include "verifier/ExtrapolationFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CollectingSink.h"
#include "TestSystem.h"

namespace {

using namespace testsystem;
using Item = std::pair<SymbolicState*, ConstEdgeArray>;

// Starts from the initial zone, where every clock is >= 0, over the current clock table, then
// applies each bound as a raw DBM constraint.
dbm::fed_t zoneOf(const std::vector<Bound>& bounds) {
    dbm::fed_t f(static_cast<uint32_t>(clockTable().size()));
    f.setInit();
    for (const Bound& b : bounds) f.constrain(uint32_t(b.i), uint32_t(b.j), dbm::makeRaw(b.c, b.strict));
    return f;
}

/// x1 in [0, 1], [3, 4] and [6, 7], x2 = x1: three zones that stay apart.
dbm::fed_t threeZones() {
    // Dimension 3 is the reference clock plus x1 and x2.
    dbm::fed_t f(3);
    for (int lo : {6, 3, 0}) f.unionWith(zoneOf({ge(1, lo), le(1, lo + 1), {1, 2, 0}, {2, 1, 0}}));
    return f;
}

class ExtrapolationFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetTables(3);
        // The member was constructed before resetTables ran, so reassigning it sizes its vectors
        // for the three-clock table.
        query = ExtrapolationInfo();
        // x1 <= 10 and x1 - x2 <= 0 on an edge; x2 compared with 2 by the query.
        system = buildSystem({{{{le(1, 10)}, {}}, {{0, 1, {{1, 2, 0}}, {}}}}});
        // Gives x2 its constant 2.
        query.add(constraintOf(ge(2, 2)));
        filter.setProperty(verifier::SYSTEM, system.get());
        filter.setProperty(verifier::EXPRESSION_INFO, &query);
        filter.init();
        filter.connect(&sink);
    }

    SymbolicState* state(const dbm::fed_t& zone) {
        SymbolicState* s = stateAt(*system, {0}, zone);
        // Distinctive values, so each split part can be checked to carry the incoming state's
        // traceId and stored flag.
        s->traceId = 17;
        s->stored = 1;
        return s;
    }

    Ref<System> system;
    ExtrapolationInfo query;
    ExtrapolationFilter filter;
    CollectingSink sink;
};

TEST_F(ExtrapolationFilterTest, GlobalBoundsAndDifferencesOfModelAndQuery) {
    // Clock 0 keeps 0, x1 takes 10 from the guard and x2 takes 2 from the query.
    EXPECT_EQ(filter.getMaxBounds(), (std::vector<int32_t>{0, 10, 2}));
    const std::vector<dbm::constraint_t>& d = filter.getDifferences();
    ASSERT_EQ(d.size(), 2u);
    // Raw values are twice the constant, plus 1 when non-strict: x1 - x2 <= 0 gives (1, 2, raw 1),
    // and its complement x2 - x1 < 0 gives (2, 1, raw 0).
    EXPECT_EQ((std::vector<uint32_t>{d[0].i, d[0].j, uint32_t(d[0].raw)}), (std::vector<uint32_t>{1, 2, 1}));
    EXPECT_EQ((std::vector<uint32_t>{d[1].i, d[1].j, uint32_t(d[1].raw)}), (std::vector<uint32_t>{2, 1, 0}));
}

TEST_F(ExtrapolationFilterTest, SplitsIntoOneStatePerZoneIncomingStateLast) {
    SymbolicState* s = state(threeZones());
    dbm::fed_t expected = threeZones();
    // The expected parts are the three zones cut by the same differences and bounds the filter
    // uses; the cut still leaves three zones.
    expected.constrainIndexed(filter.getDifferences().data(),
                              filter.getDifferences().data() + filter.getDifferences().size(),
                              filter.getMaxBounds().data());
    ASSERT_EQ(expected.size(), 3u);
    std::vector<dbm::zone_t> zones;
    for (const dbm::zone_t& z : expected) zones.push_back(z);

    Item item(s, ConstEdgeArray());
    EXPECT_TRUE(filter.tryPut(&item));
    ASSERT_EQ(sink.offered.size(), 3u);
    // The k-th offered zone equals expected zone order[k]: the two new states take zones 1 and 2
    // first, and the incoming state takes zone 0 and goes last.
    const size_t order[] = {1, 2, 0};
    for (size_t k = 0; k < 3; ++k) {
        const Offered& o = sink.offered[k];
        EXPECT_EQ(o.state == s, k == 2) << k;
        EXPECT_EQ(o.traceId, 17);
        EXPECT_EQ(o.state->stored, 1);
        EXPECT_EQ(o.state->locations[0], s->locations[0]);
        ASSERT_EQ(o.zone.size(), 1u);
        EXPECT_EQ(o.zone.relation(zones[order[k]]), dbm::Equal) << k;
    }
    // The sink keeps every offered state, so the test recycles them.
    for (const Offered& o : sink.offered) SymbolicState::recycle(o.state);
}

TEST_F(ExtrapolationFilterTest, AnswersTrueWhenAnyPartWasAccepted) {
    struct Case {
        std::vector<bool> answers;
        bool expected;
    };
    // Answers are per offer, in offer order. Every case still sees all three offers, so a true
    // answer does not cut the splitting short.
    const Case cases[] = {
        {{false, false, false}, false},
        {{false, true, false}, true},
        {{false, false, true}, true},
        {{true, true, true}, true},
    };
    for (const Case& c : cases) {
        sink.offered.clear();
        sink.answers = c.answers;
        Item item(state(threeZones()), ConstEdgeArray());
        EXPECT_EQ(filter.tryPut(&item), c.expected);
        EXPECT_EQ(sink.offered.size(), 3u);
        for (const Offered& o : sink.offered) SymbolicState::recycle(o.state);
    }
}

TEST_F(ExtrapolationFilterTest, AnExceptionRecyclesOnlyTheStateNotYetOffered) {
    // throwAt is the index of the offer that throws; that offer is recorded before it throws,
    // hence throwAt + 1 entries.
    for (int throwAt : {1, 2}) {
        sink.offered.clear();
        sink.throwAt = throwAt;
        SymbolicState* s = state(threeZones());
        Item item(s, ConstEdgeArray());
        EXPECT_THROW(filter.tryPut(&item), std::runtime_error);
        // The incoming state comes back only when it had not been offered yet.
        ASSERT_EQ(sink.offered.size(), size_t(throwAt + 1));
        std::vector<SymbolicState*> pool;
        while (system->getPoolSize() > 0) pool.push_back(system->newState());
        // With throwAt 1 the incoming state, offered last, was never reached and is back in the
        // pool. With throwAt 2 the throw is on its own offer, so it is not.
        EXPECT_EQ(std::count(pool.begin(), pool.end(), s), throwAt == 1 ? 1 : 0) << throwAt;
        for (const Offered& o : sink.offered) EXPECT_EQ(std::count(pool.begin(), pool.end(), o.state), 0);
        for (SymbolicState* p : pool) SymbolicState::recycle(p);
        for (const Offered& o : sink.offered) SymbolicState::recycle(o.state);
    }
}

TEST_F(ExtrapolationFilterTest, EveryPartIsReducedToItsActiveClocks) {
    // In location 1 no clock is active but those of the difference and the query.
    resetTables(4);
    // Location 0 has the invariant x3 <= 1 and location 1 has none; the edge guard is x1 - x2 <=
    // 0.
    system = buildSystem({{{{le(3, 1)}, {}}, {{0, 1, {{1, 2, 0}}, {}}}}});
    // init runs again for the new system, while the query set in SetUp, still sized for three
    // clocks, stays in place.
    filter.setProperty(verifier::SYSTEM, system.get());
    filter.init();
    dbm::fed_t zone(4);
    for (int lo : {6, 0}) zone.unionWith(zoneOf({ge(1, lo), le(1, lo + 1), {1, 2, 0}, {2, 1, 0}, le(3, 1)}));
    SymbolicState* s = stateAt(*system, {1}, zone);
    Item item(s, ConstEdgeArray());
    filter.tryPut(&item);
    ASSERT_EQ(sink.offered.size(), 2u);
    for (const Offered& o : sink.offered) {
        dbm::fed_t freed(o.zone);
        // Freeing x3 changes nothing, so x3 was already unconstrained in each part.
        freed.freeClock(3);
        EXPECT_EQ(o.zone.relation(freed), dbm::Equal);
        SymbolicState::recycle(o.state);
    }
    // x1 gets 0 from the difference, x2 gets 2 from the query and x3 gets 1 from the invariant.
    EXPECT_EQ(filter.getMaxBounds(), (std::vector<int32_t>{0, 0, 2, 1}));
}

} // namespace
