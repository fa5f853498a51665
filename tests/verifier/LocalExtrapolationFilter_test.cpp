/*
 * Tests the filter that keeps one bound per clock for each global location and extrapolates zones
 * with the largest bound among the current locations. The table cases fix how init derives bounds
 * from invariants, guards, resets and cycles. The query test checks that bounds from the checked
 * expression reach every location and that a second init recomputes from scratch. The last two
 * push states through tryPut and compare the resulting zones.
 */
#include "verifier/LocalExtrapolationFilter.h"

#include <gtest/gtest.h>

#include <vector>

#include "CollectingSink.h"
#include "TestSystem.h"

namespace {

using namespace testsystem;
constexpr int32_t NONE = ExtrapolationInfo::minusInfinity;

struct TableCase {
    const char* what;
    std::vector<ProcessShape> processes;
    /// Bounds of clocks 1 and 2, per global location.
    std::vector<std::vector<int32_t>> bounds;
};

// Clocks x1, x2. Every case has one or two processes.
const std::vector<TableCase>& tableCases() {
    // Global locations are numbered process by process, so in the last case index 0 is process 0's
    // only location and 1 and 2 are process 1's. A bound is carried back over an edge unless that
    // edge resets the clock: in the fifth case both edges into location 2 reset x1, so its 6 stops
    // there.
    static const std::vector<TableCase> cases = {
        {"no clock constraint", {{{{}, {}}, {{0, 1, {}, {}}}}}, {{NONE, NONE}, {NONE, NONE}}},
        {"invariant and guard of the source, lower bounds count",
         {{{{le(1, 4)}, {}}, {{0, 1, {ge(2, 6)}, {}}}}},
         {{4, 6}, {NONE, NONE}}},
        {"a reset stops the clock it assigns only",
         {{{{}, {le(1, 5), le(2, 7)}}, {{0, 1, {}, {1}}}}},
         {{NONE, 7}, {5, 7}}},
        {"a clock never assigned carries the largest bound around a cycle",
         {{{{ge(1, 4)}, {}, {le(1, 9)}}, {{0, 1, {}, {}}, {1, 2, {}, {}}, {2, 0, {}, {}}}}},
         {{9, NONE}, {9, NONE}, {9, NONE}}},
        {"assigned on every edge into a location",
         {{{{}, {}, {le(1, 6)}}, {{0, 1, {}, {}}, {0, 2, {}, {1}}, {1, 2, {}, {1}}}}},
         {{NONE, NONE}, {NONE, NONE}, {6, NONE}}},
        {"processes keep their own tables",
         {{{{le(1, 3)}}, {}}, {{{le(2, 8)}, {}}, {{1, 0, {}, {}}}}},
         {{3, NONE}, {NONE, 8}, {NONE, 8}}},
    };
    return cases;
}

TEST(LocalExtrapolationFilterTest, BoundsPerLocation) {
    for (const TableCase& c : tableCases()) {
        resetTables(3);
        Ref<System> system = buildSystem(c.processes);
        LocalExtrapolationFilter filter;
        filter.setProperty(verifier::SYSTEM, system.get());
        filter.init();
        for (size_t g = 0; g < c.bounds.size(); ++g) {
            const int32_t* row = filter.boundsOf(int(g));
            // Entry 0 of each row belongs to the reference clock and is expected to be 0
            // throughout.
            EXPECT_EQ(std::vector<int32_t>(row, row + 3), (std::vector<int32_t>{0, c.bounds[g][0], c.bounds[g][1]}))
                << c.what << ", location " << g;
        }
    }
}

TEST(LocalExtrapolationFilterTest, QueryBoundsReachEveryLocationAndInitRebuilds) {
    resetTables(3);
    Ref<System> system = buildSystem({{{{le(1, 2)}, {}}, {{0, 1, {}, {1, 2}}}}});
    LocalExtrapolationFilter filter;
    filter.setProperty(verifier::SYSTEM, system.get());
    ExtrapolationInfo query;
    query.add(constraintOf(ge(2, 5)));
    filter.setProperty(verifier::EXPRESSION_INFO, &query);
    filter.init();
    EXPECT_EQ(std::vector<int32_t>(filter.boundsOf(0), filter.boundsOf(0) + 3), (std::vector<int32_t>{0, 2, 5}));
    // The query's x2 >= 5 shows at location 1 even though the edge into it resets x2, while x1's
    // invariant bound 2 does not, since that edge resets x1.
    EXPECT_EQ(std::vector<int32_t>(filter.boundsOf(1), filter.boundsOf(1) + 3), (std::vector<int32_t>{0, NONE, 5}));
    ExtrapolationInfo empty;
    filter.setProperty(verifier::EXPRESSION_INFO, &empty);
    filter.init();
    EXPECT_EQ(std::vector<int32_t>(filter.boundsOf(1), filter.boundsOf(1) + 3), (std::vector<int32_t>{0, NONE, NONE}));
}

// Starts from the initial zone over every clock in the table and applies each bound as a DBM
// constraint with its strictness.
dbm::fed_t zoneOf(const std::vector<Bound>& bounds) {
    dbm::fed_t f(static_cast<uint32_t>(clockTable().size()));
    f.setInit();
    for (const Bound& b : bounds) f.constrain(uint32_t(b.i), uint32_t(b.j), dbm::makeRaw(b.c, b.strict));
    return f;
}

TEST(LocalExtrapolationFilterTest, ExtrapolatesWithTheLargestBoundOfTheCurrentLocations) {
    resetTables(3);
    // x1 <= 2 in process 0, x1 <= 10 in process 1; x2 is never compared.
    Ref<System> system = buildSystem({{{{le(1, 2)}}, {}}, {{{le(1, 10)}}, {}}});
    LocalExtrapolationFilter filter;
    filter.setProperty(verifier::SYSTEM, system.get());
    filter.init();
    CollectingSink sink;
    sink.answers = {false};
    filter.connect(&sink);

    // x1 in [4, 5] lies under the larger bound 10 of the two current locations and is kept; x2 has
    // no bound anywhere, so x2 <= 3 is dropped.
    const dbm::fed_t zone = zoneOf({ge(1, 4), le(1, 5), le(2, 3)});
    SymbolicState* s = stateAt(*system, {0, 0}, zone);
    std::pair<SymbolicState*, ConstEdgeArray> item(s, ConstEdgeArray());
    EXPECT_FALSE(filter.tryPut(&item)); // the downstream's answer
    ASSERT_EQ(sink.offered.size(), 1u);
    EXPECT_EQ(sink.offered[0].state, s);
    EXPECT_EQ(s->zone.relation(zoneOf({ge(1, 4), le(1, 5)})), dbm::Equal);

    // Two zones stay two zones.
    dbm::fed_t two = zoneOf({le(1, 1)});
    // Both parts stay under x1's bound 10, so extrapolation does not merge them into one zone.
    two.unionWith(zoneOf({ge(1, 3), le(1, 4)}));
    s->zone = two;
    EXPECT_TRUE(filter.tryPut(&item));
    EXPECT_EQ(s->zone.size(), 2u);
    SymbolicState::recycle(s);
}

TEST(LocalExtrapolationFilterTest, WithoutClockConstraintsEveryClockIsFreed) {
    resetTables(4);
    Ref<System> system = buildSystem({{{{}, {}}, {{0, 1, {}, {}}}}});
    LocalExtrapolationFilter filter;
    filter.setProperty(verifier::SYSTEM, system.get());
    filter.init();
    CollectingSink sink;
    filter.connect(&sink);
    SymbolicState* s = stateAt(*system, {1}, zoneOf({ge(1, 4), le(1, 5), {2, 3, -1}, le(3, 9)}));
    std::pair<SymbolicState*, ConstEdgeArray> item(s, ConstEdgeArray());
    EXPECT_TRUE(filter.tryPut(&item));
    // With no bound for any clock, every constraint, the diagonal one included, is freed, leaving
    // the zone setInit gives.
    EXPECT_EQ(s->zone.relation(zoneOf({})), dbm::Equal);
    SymbolicState::recycle(s);
}

} // namespace
