/*
 * Tests the filter that works out, for each global location, which clocks are active, and frees
 * the inactive ones in states passed through it. Each test resets the shared tables to a clock
 * count, builds a small system from process shapes, and hands it to the filter through
 * setProperty. init is called before any query or tryPut. Global locations number the locations of
 * process 0 first, then those of later processes, and clock 0 is the reference clock.
 */
#include "verifier/ActiveClockReductionFilter.h"

#include <gtest/gtest.h>

#include <vector>

#include "CollectingSink.h"
#include "TestSystem.h"

namespace {

using namespace testsystem;

/// The active clocks of every location as strings of '0' and '1' per clock.
std::vector<std::string> activeSets(const ActiveClockReductionFilter& filter, size_t locations, int clocks) {
    // One string per global location, with character k for clock k.
    std::vector<std::string> out;
    for (size_t g = 0; g < locations; ++g) {
        std::string s;
        for (int k = 0; k < clocks; ++k) s += filter.isActive(int(g), k) ? '1' : '0';
        out.push_back(s);
    }
    return out;
}

TEST(ActiveClockReductionFilterTest, ActiveClocksPerLocation) {
    struct Case {
        const char* what;
        std::vector<ProcessShape> processes;
        std::vector<std::string> active; // clocks 0..3 per global location
    };
    // A clock is active where it is tested, and in the source of a guard on it. It also stays
    // active back over edges that do not reset it, while a reset ends it.
    const Case cases[] = {
        {"nothing mentioned: only the reference clock", {{{{}, {}}, {{0, 1, {}, {}}}}}, {"1000", "1000"}},
        {"tested only after an edge that assigns it",
         {{{{}, {le(1, 5)}}, {{0, 1, {}, {1}}}}},
         {"1000", "1100"}},
        {"carried back over edges that leave it alone",
         {{{{}, {}, {le(2, 5)}}, {{0, 1, {}, {1}}, {1, 2, {}, {}}}}},
         {"1010", "1010", "1010"}},
        {"guards count for the source",
         {{{{}, {}}, {{0, 1, {ge(3, 2)}, {3}}}}},
         {"1001", "1000"}},
        {"a difference on any edge is active all over its process",
         {{{{}, {}, {}}, {{0, 1, {}, {1, 2}}, {1, 2, {{1, 2, 3}}, {}}}},
          {{{}}, {}}},
         {"1110", "1110", "1110", "1000"}},
    };
    for (const Case& c : cases) {
        // Tables are reset for every case, so each system starts fresh with four clocks.
        resetTables(4);
        Ref<System> system = buildSystem(c.processes);
        ActiveClockReductionFilter filter;
        filter.setProperty(verifier::SYSTEM, system.get());
        filter.init();
        EXPECT_EQ(activeSets(filter, c.active.size(), 4), c.active) << c.what;
    }
}

TEST(ActiveClockReductionFilterTest, QueryClocksAreActiveEverywhere) {
    resetTables(4);
    Ref<System> system = buildSystem({{{{}, {}}, {{0, 1, {}, {1, 2, 3}}}}});
    ExtrapolationInfo query;
    // The query tests clocks 1, 2 and 3 although no location does, and init must mark them active
    // in both locations.
    query.add(constraintOf(le(1, 3)));
    query.add(constraintOf({2, 3, 0, true}));
    ActiveClockReductionFilter filter;
    filter.setProperty(verifier::SYSTEM, system.get());
    filter.setProperty(verifier::EXPRESSION_INFO, &query);
    filter.init();
    EXPECT_EQ(activeSets(filter, 2, 4), (std::vector<std::string>{"1111", "1111"}));
}

// Box zone: clock k+1 lies between 1 and upper[k], from the bound on x - 0 and the bound 0 - x <=
// -1.
dbm::fed_t boxZone(const std::vector<int>& upper) {
    dbm::fed_t f(uint32_t(upper.size() + 1));
    f.setInit();
    for (size_t k = 0; k < upper.size(); ++k) {
        f.constrain(uint32_t(k + 1), 0, dbm::rawLe(upper[k]));
        f.constrain(0, uint32_t(k + 1), dbm::rawLe(-1));
    }
    return f;
}

TEST(ActiveClockReductionFilterTest, FreesInactiveClocksButTheHiddenOne) {
    resetTables(4);
    // Clock 3 is the hidden clock: it is tested nowhere, yet must never be freed. It is reset to
    // -1 at the end so later tests see no hidden clock.
    tauClockIndex = 3;
    // x1 active in location 1 of process 0, x2 in location 0 of process 1.
    Ref<System> system = buildSystem({{{{}, {le(1, 5)}}, {{0, 1, {}, {1}}}}, {{{le(2, 1)}}, {}}});
    ActiveClockReductionFilter filter;
    filter.setProperty(verifier::SYSTEM, system.get());
    filter.init();
    CollectingSink sink;
    // The sink answers true, then false, and tryPut passes each answer back, as the cases expect.
    sink.answers = {true, false};
    filter.connect(&sink);

    struct Case {
        int location;
        std::vector<int> upperAfter; // -1: freed
        bool answer;
    };
    // At location 0 of process 0, clock 1 is inactive and freed; clock 2 stays for process 1's
    // invariant, and clock 3 stays as the hidden clock. At location 1, clock 1 is tested and
    // nothing changes.
    const Case cases[] = {{0, {-1, 4, 4}, true}, {1, {4, 4, 4}, false}};
    for (const Case& c : cases) {
        SymbolicState* s = stateAt(*system, {c.location, 0}, boxZone({4, 4, 4}));
        std::pair<SymbolicState*, ConstEdgeArray> item(s, ConstEdgeArray());
        EXPECT_EQ(filter.tryPut(&item), c.answer);
        dbm::fed_t expected = boxZone({4, 4, 4});
        for (size_t k = 0; k < c.upperAfter.size(); ++k)
            if (c.upperAfter[k] < 0) expected.freeClock(uint32_t(k + 1));
        EXPECT_EQ(s->zone.relation(expected), dbm::Equal) << "process 0 at " << c.location;
        SymbolicState::recycle(s);
    }
    tauClockIndex = -1;
}

TEST(ActiveClockReductionFilterTest, AClockAlreadyFreeLeavesASharedZoneShared) {
    resetTables(3);
    Ref<System> system = buildSystem({{{{le(1, 5)}}, {}}});
    ActiveClockReductionFilter filter;
    filter.setProperty(verifier::SYSTEM, system.get());
    filter.init();
    CollectingSink sink;
    filter.connect(&sink);
    // Clock 2 is inactive but already free and clock 1 is active, so there is nothing to free.
    dbm::fed_t zone = boxZone({4, 4});
    zone.freeClock(2);
    // other shares the zone's record, and the check below shows the filter left that record
    // unwritten instead of making a private copy.
    const dbm::fed_t other(zone);
    SymbolicState* s = stateAt(*system, {0}, zone);
    std::pair<SymbolicState*, ConstEdgeArray> item(s, ConstEdgeArray());
    filter.tryPut(&item);
    EXPECT_EQ(s->zone.getRecord(), other.getRecord());
    SymbolicState::recycle(s);
}

} // namespace
