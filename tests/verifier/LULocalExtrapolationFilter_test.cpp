/*
 * Tests the filter that gives each location its own list of per-clock lower and upper bounds and
 * extrapolates zones with them. addBound is checked as the merge step the lists are built from.
 * init is then checked on small systems, with bounds carried back over edges and around cycles,
 * and with the tau clock present and lower/upper extrapolation switched off. Last, tryPut must
 * extrapolate a state's zone with the bounds of every process's current location and pass it
 * downstream.
 */
#include "verifier/LULocalExtrapolationFilter.h"

#include <gtest/gtest.h>

#include <vector>

#include "CollectingSink.h"
#include "TestSystem.h"

namespace {

using namespace testsystem;
using BoundList = LULocalExtrapolationFilter::BoundList;
// Stands for a side of a bound that no constraint sets; the lists use it for a missing lower or
// upper bound.
constexpr int32_t NONE = ExtrapolationInfo::minusInfinity;

struct Entry {
    int32_t clock, lower, upper;
};
bool operator==(const Entry& a, const Entry& b) {
    return a.clock == b.clock && a.lower == b.lower && a.upper == b.upper;
}
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << "{" << e.clock << ", " << e.lower << ", " << e.upper << "}";
}

// Copies location g's bounds out of the filter's pointer-and-count view into Entry values, so
// gtest can compare whole lists and print them on failure.
std::vector<Entry> listOf(const LULocalExtrapolationFilter& filter, int g) {
    size_t count;
    const LULocalExtrapolationFilter::Bound* b = filter.boundsOf(g, count);
    std::vector<Entry> out;
    for (size_t k = 0; k < count; ++k) out.push_back({b[k].clock, b[k].lower, b[k].upper});
    return out;
}

TEST(LULocalExtrapolationFilterTest, AddBoundRaisesOrAppends) {
    BoundList list;
    struct Step {
        int32_t clock, lower, upper;
        bool changed;
    };
    // The steps run in order against one list. A new clock is appended, and a known clock only has
    // each side raised to the larger value; changed tells whether anything moved. The last step
    // raises clock 2's lower bound from 3 to 7 but keeps its upper 5 over 0, giving {2, 7, 5}.
    const Step steps[] = {
        {2, 3, NONE, true},  {2, 1, NONE, false}, {1, NONE, 4, true},
        {2, 3, 5, true},     {2, 3, 5, false},    {2, 7, 0, true},
    };
    for (const Step& s : steps) EXPECT_EQ(LULocalExtrapolationFilter::addBound(list, s.clock, s.lower, s.upper), s.changed);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ((Entry{list[0].clock, list[0].lower, list[0].upper}), (Entry{2, 7, 5}));
    EXPECT_EQ((Entry{list[1].clock, list[1].lower, list[1].upper}), (Entry{1, NONE, 4}));
}

TEST(LULocalExtrapolationFilterTest, ListsPerLocation) {
    struct Case {
        const char* what;
        std::vector<ProcessShape> processes;
        std::vector<std::vector<Entry>> lists;
    };
    // In the third case the edge 0 -> 1 resets clock 1, so only clock 2's bound from location 1
    // reaches location 0.
    const Case cases[] = {
        {"no clock constraint", {{{{}, {}}, {{0, 1, {}, {}}}}}, {{}, {}}},
        {"invariant, then guards, in order of first insertion",
         {{{{le(2, 4)}, {}}, {{0, 1, {ge(1, 6), ge(2, 1)}, {}}}}},
         {{{2, 1, 4}, {1, 6, NONE}}, {}}},
        {"carried back over edges that leave the clock alone",
         {{{{}, {le(1, 5), ge(2, 7)}}, {{0, 1, {}, {1}}}}},
         {{{2, 7, NONE}}, {{1, NONE, 5}, {2, 7, NONE}}}},
        {"around a cycle",
         {{{{ge(1, 4)}, {}, {le(1, 9)}}, {{0, 1, {}, {}}, {1, 2, {}, {}}, {2, 0, {}, {}}}}},
         {{{1, 4, 9}}, {{1, 4, 9}}, {{1, 4, 9}}}},
    };
    for (const Case& c : cases) {
        resetTables(3);
        Ref<System> system = buildSystem(c.processes);
        LULocalExtrapolationFilter filter;
        filter.setProperty(verifier::SYSTEM, system.get());
        filter.init();
        for (size_t g = 0; g < c.lists.size(); ++g) EXPECT_EQ(listOf(filter, int(g)), c.lists[g]) << c.what << ", location " << g;
    }
}

TEST(LULocalExtrapolationFilterTest, WithoutLowerUpperEveryClockButTauTakesTheLargerBound) {
    resetTables(4);
    tauClockIndex = 3;
    Ref<System> system = buildSystem({{{{ge(1, 4), le(1, 2), le(2, 6)}}, {}}});
    ExtrapolationInfo query;
    query.upperBounds[3] = 0x3fffffff;
    LULocalExtrapolationFilter filter;
    filter.setProperty(verifier::SYSTEM, system.get());
    filter.setProperty(verifier::EXPRESSION_INFO, &query);
    bool lu = false;
    filter.setProperty(verifier::EXTRAPOLATE_LU, &lu);
    filter.init();
    // With lu off, each clock takes the larger of its two sides for both (clock 1: max(4, 2) = 4),
    // but the tau clock keeps the query's upper bound alone.
    EXPECT_EQ(listOf(filter, 0), (std::vector<Entry>{{3, NONE, 0x3fffffff}, {1, 4, 4}, {2, 6, 6}}));
    lu = true;
    filter.setProperty(verifier::EXTRAPOLATE_LU, &lu);
    filter.init();
    EXPECT_EQ(listOf(filter, 0), (std::vector<Entry>{{3, NONE, 0x3fffffff}, {1, 4, 2}, {2, NONE, 6}}));
    // tauClockIndex is shared by all tests and is put back to -1 so later tests don't inherit it.
    tauClockIndex = -1;
}

TEST(LULocalExtrapolationFilterTest, ExtrapolatesWithTheCurrentLocationsBounds) {
    resetTables(3);
    // Process 0 compares x1 from below with 2, process 1 from above with 10.
    Ref<System> system = buildSystem({{{{ge(1, 2)}}, {}}, {{{le(1, 10)}, {}}, {{1, 0, {}, {1}}}}});
    LULocalExtrapolationFilter filter;
    filter.setProperty(verifier::SYSTEM, system.get());
    filter.init();
    CollectingSink sink;
    sink.answers = {false};
    filter.connect(&sink);
    dbm::fed_t zone(3);
    zone.setInit();
    zone.constrain(0, 1, dbm::rawLe(-4));
    zone.constrain(1, 0, dbm::rawLe(5));
    zone.constrain(2, 0, dbm::rawLe(1));
    for (int at : {0, 1}) {
        SymbolicState* s = stateAt(*system, {0, at}, zone);
        std::pair<SymbolicState*, ConstEdgeArray> item(s, ConstEdgeArray());
        filter.tryPut(&item);
        dbm::fed_t expected(zone);
        const int32_t lower[] = {0, 2, NONE};
        // Process 1's edge out of location 1 resets x1, so its bound 10 reaches only location 0;
        // the lower bound 2 comes from process 0 in both rounds.
        const int32_t upper[] = {0, at == 0 ? 10 : NONE, NONE};
        expected.extrapolateLowerUpperDiagonal(lower, upper);
        EXPECT_EQ(s->zone.relation(expected), dbm::Equal) << "process 1 at " << at;
        SymbolicState::recycle(s);
    }
    EXPECT_EQ(sink.offered.size(), 2u);
}

} // namespace
