/*
 * Tests ExtrapolationInfo, which gathers a lower and an upper constant per clock and an ordered
 * set of difference constraints from ClockConstraint values. Before each test the clock table is
 * reset to four clocks: the reference clock and x, y and z as 1, 2 and 3. Fresh informations
 * therefore hold four entries. The cases cover single constraints, including constants ranging
 * over an interval, clock sets of arrays, ordering and duplicates, merging, equality, and
 * gathering by visiting a system or a location.
 */
#include "verifier/ExtrapolationInfo.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestSystem.h"

namespace {

using testsystem::Bound;
using testsystem::constraintOf;
// Marks a clock that has no constant yet.
constexpr int32_t NONE = ExtrapolationInfo::minusInfinity;

struct Triple {
    uint32_t i, j;
    dbm::raw_t raw;
};

// Copies the differences in the set's own order, so the comparisons below check order as well as
// content.
std::vector<Triple> triples(const ExtrapolationInfo& info) {
    std::vector<Triple> out;
    for (const dbm::constraint_t& c : info.differences) out.push_back({c.i, c.j, c.raw});
    return out;
}

// Needed so that EXPECT_EQ can compare vectors of Triple.
bool operator==(const Triple& a, const Triple& b) { return a.i == b.i && a.j == b.j && a.raw == b.raw; }

class ExtrapolationInfoTest : public ::testing::Test {
protected:
    // An ExtrapolationInfo made inside the test takes its size from this four-clock table.
    void SetUp() override { testsystem::resetTables(4); }
};

TEST_F(ExtrapolationInfoTest, NewInformationHasNoConstantButClockZero) {
    ExtrapolationInfo info;
    EXPECT_EQ(info.lowerBounds, (std::vector<int32_t>{0, NONE, NONE, NONE}));
    EXPECT_EQ(info.upperBounds, (std::vector<int32_t>{0, NONE, NONE, NONE}));
    EXPECT_TRUE(info.differences.empty());
}

TEST_F(ExtrapolationInfoTest, ConstraintsGiveBoundsAndDifferences) {
    // x = 1, y = 2, z = 3.
    struct Case {
        const char* what;
        Bound bound;
        int low, high;
        std::vector<int32_t> lower, upper;
        std::vector<Triple> differences;
    };
    // Raw values are twice the constant, plus 1 when non-strict. For example, x - y < 2 is raw 4,
    // and the expected (2, 1, 2) for x - y <= -1 reads as y - x < 1. A difference raises clock i
    // by a positive constant and clock j by the size of a negative one: z - x < c with c in [-2,
    // -1] gives x the value 2.
    const Case cases[] = {
        {"x <= 5", {1, 0, 5}, 5, 5, {0, NONE, NONE, NONE}, {0, 5, NONE, NONE}, {}},
        {"x >= 3", {0, 1, -3}, -3, -3, {0, 3, NONE, NONE}, {0, NONE, NONE, NONE}, {}},
        {"x > 3", {0, 1, -3, true}, -3, -3, {0, 3, NONE, NONE}, {0, NONE, NONE, NONE}, {}},
        {"x < c, c in [1, 4]", {1, 0, 1, true}, 1, 4, {0, NONE, NONE, NONE}, {0, 4, NONE, NONE}, {}},
        {"x >= c, c in [2, 6]", {0, 1, -2}, -6, -2, {0, 6, NONE, NONE}, {0, NONE, NONE, NONE}, {}},
        {"x - y < 2", {1, 2, 2, true}, 2, 2, {0, 2, NONE, NONE}, {0, 2, NONE, NONE}, {{1, 2, 4}}},
        {"x - y <= -1", {1, 2, -1}, -1, -1, {0, NONE, 1, NONE}, {0, NONE, 1, NONE}, {{2, 1, 2}}},
        {"x - y <= 0", {1, 2, 0}, 0, 0, {0, 0, 0, NONE}, {0, 0, 0, NONE}, {{1, 2, 1}, {2, 1, 0}}},
        {"x - y <= c, c in [-1, 1]",
         {1, 2, 0},
         -1,
         1,
         {0, 1, 1, NONE},
         {0, 1, 1, NONE},
         {{1, 2, -1}, {1, 2, 1}, {1, 2, 3}, {2, 1, -2}, {2, 1, 0}, {2, 1, 2}}},
        {"z - x < c, c in [-2, -1]",
         {3, 1, 0, true},
         -2,
         -1,
         {0, 2, NONE, NONE},
         {0, 2, NONE, NONE},
         {{1, 3, 3}, {1, 3, 5}}},
    };
    for (const Case& c : cases) {
        ExtrapolationInfo info;
        // The low and high values give the range of the constant. For "x >= c" the bound is -c, so
        // the range is -6 to -2, and x's lower constant becomes 6.
        info.add(constraintOf(c.bound, c.low, c.high));
        EXPECT_EQ(info.lowerBounds, c.lower) << c.what;
        EXPECT_EQ(info.upperBounds, c.upper) << c.what;
        EXPECT_EQ(triples(info), c.differences) << c.what;
    }
}

TEST_F(ExtrapolationInfoTest, ClockSetsOfArraysRaiseEveryClock) {
    ClockConstraint c = constraintOf({1, 0, 4}, 4, 4);
    // The clock sets stand for an array spanning clocks 1 and 3, so both clocks are raised.
    c.clocksI = {1, 3};
    ClockConstraint d = constraintOf({1, 2, 1}, 1, 1);
    d.clocksI = {1, 3};
    d.clocksJ = {2};
    ExtrapolationInfo info;
    info.add(c);
    info.add(d);
    EXPECT_EQ(info.upperBounds, (std::vector<int32_t>{0, 4, NONE, 4}));
    EXPECT_EQ(info.lowerBounds, (std::vector<int32_t>{0, 1, NONE, 1}));
    // The positive difference raises only the i clocks, so clock 2 stays NONE, and one difference
    // is kept per clock of clocksI.
    EXPECT_EQ(triples(info), (std::vector<Triple>{{1, 2, 3}, {3, 2, 3}}));
}

TEST_F(ExtrapolationInfoTest, DifferencesAreOrderedByClocksThenSignedBound) {
    ExtrapolationInfo info;
    info.add(constraintOf({2, 1, 2}));
    info.add(constraintOf({1, 3, 1}));
    // The range -2 to 0 expects both a difference and its complement for every constant. For
    // example, c = -2 gives (1, 2, -3) and (2, 1, 4).
    info.add(constraintOf({1, 2, 0}, -2, 0));
    info.add(constraintOf({1, 2, 5}));
    // The differences form a set, so the second insertion adds nothing.
    info.add(constraintOf({1, 2, 5})); // held once
    EXPECT_EQ(triples(info), (std::vector<Triple>{{1, 2, -3},
                                                  {1, 2, -1},
                                                  {1, 2, 1},
                                                  {1, 2, 11},
                                                  {1, 3, 3},
                                                  {2, 1, 0},
                                                  {2, 1, 2},
                                                  {2, 1, 4},
                                                  {2, 1, 5}}));
}

TEST_F(ExtrapolationInfoTest, MergeRaisesBoundsOfClockOneAndUpAndUnitesDifferences) {
    ExtrapolationInfo a, b;
    a.add(constraintOf({1, 0, 5}));
    a.add(constraintOf({1, 2, 1}));
    b.add(constraintOf({1, 0, 3}));
    b.add(constraintOf({0, 3, -7}));
    b.add(constraintOf({2, 3, 0}));
    // Clock 0 is set to 9 only in the other, to show that merge leaves clock 0 of the target at 0.
    b.lowerBounds[0] = 9;
    b.upperBounds[0] = 9;
    a.merge(b);
    // Clock 3 takes the larger lower constant, 7 from x3 >= 7 over 0 from x2 - x3 <= 0. Clock 1
    // keeps its upper 5 over the other's 3.
    EXPECT_EQ(a.lowerBounds, (std::vector<int32_t>{0, 1, 0, 7}));
    EXPECT_EQ(a.upperBounds, (std::vector<int32_t>{0, 5, 0, 0}));
    EXPECT_EQ(triples(a), (std::vector<Triple>{{1, 2, 3}, {2, 3, 1}, {3, 2, 0}}));

    // A shorter other leaves the clocks it lacks alone.
    ExtrapolationInfo shorter = b;
    // Only clocks 0 and 1 remain in the other, so merge raises clock 1 to 20 and leaves clocks 2
    // and 3 at NONE.
    shorter.lowerBounds.resize(2);
    shorter.upperBounds.resize(2);
    shorter.lowerBounds[1] = 20;
    ExtrapolationInfo c;
    c.merge(shorter);
    EXPECT_EQ(c.lowerBounds, (std::vector<int32_t>{0, 20, NONE, NONE}));
}

TEST_F(ExtrapolationInfoTest, EqualityComparesVectorsAndDifferences) {
    ExtrapolationInfo a;
    a.add(constraintOf({1, 2, 1}));
    ExtrapolationInfo b = a;
    EXPECT_TRUE(a == b);
    b.differences.insert({1, 2, 5});
    EXPECT_TRUE(a != b);
    ExtrapolationInfo c = a;
    c.upperBounds[2] = 4;
    EXPECT_TRUE(a != c);
    ExtrapolationInfo d = a;
    // Vectors of different lengths compare unequal even when the extra entry is NONE.
    d.lowerBounds.push_back(NONE);
    d.upperBounds.push_back(NONE);
    EXPECT_TRUE(a != d);
}

TEST_F(ExtrapolationInfoTest, VisitingCollectsInvariantsGuardsAndNothingElse) {
    testsystem::ProcessShape p;
    p.invariants = {{testsystem::le(1, 5)}, {}};
    p.edges = {{0, 1, {testsystem::ge(2, 3), {1, 3, 2, true}}, {1}}};
    Ref<System> system = testsystem::buildSystem({p});
    ExtrapolationInfo info;
    system->accept(&info);
    // Upper bounds come from the invariant x1 <= 5. x1's lower 2 comes from the strict x1 - x3 <
    // 2, and x2's lower 3 comes from x2 >= 3.
    EXPECT_EQ(info.upperBounds, (std::vector<int32_t>{0, 5, NONE, NONE}));
    EXPECT_EQ(info.lowerBounds, (std::vector<int32_t>{0, 2, 3, NONE}));
    EXPECT_EQ(triples(info), (std::vector<Triple>{{1, 3, 4}}));

    ExtrapolationInfo location;
    // A location alone gives only its invariant, and no differences.
    system->getProcess(int(0))->getLocation(int(0))->accept(&location);
    EXPECT_EQ(location.upperBounds, (std::vector<int32_t>{0, 5, NONE, NONE}));
    EXPECT_TRUE(location.differences.empty());
    ExtrapolationInfo none;
    system->getProcess(int(0))->getLocation(int(1))->accept(&none);
    // Location 1 has no invariant, so its result equals a fresh information.
    EXPECT_TRUE(none == ExtrapolationInfo());
}

} // namespace
