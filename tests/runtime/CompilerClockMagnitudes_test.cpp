// Models whose clock constants could make a closed zone bound overflow are
// refused at the constraint or assignment that brings the sum of the clocks'
// largest constants to 2^29; everything below is accepted.

#include "CompilerFixture.h"

#include "runtime/Exceptions.h"
#include "runtime/System.h"

#include <vector>

namespace {

// Every case reloads these declarations. big reaches 2^29 and v has no declared range. far sets y
// to 1000 and is reached through near, any assigns 7 through a clock reference, and loop assigns x
// the values 0 to 3.
const char* const declarations =
    "clock x, y, z, w; int[0,10] n; int[0,1] i; clock c[2]; int v; int[0,536870912] big;"
    "void far() { y = 1000; } void near() { far(); } void any(clock &k) { k = 7; }"
    "void loop() { for (j : int[0,3]) { x = j; } }";

struct Step {
    const char* text;
    bool update; // compileUpdate, else compileClockConstraint
    bool refused;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

class CompilerClockMagnitudesTest : public CompilerFixture {};

// A step is refused when the sum over all clocks of each clock's largest constant reaches 2^29. In
// two large differences, the accepted steps leave x and y at 1e8 and z and w at 1.5e8. w - x <=
// 170000000 would raise w and x to 1.7e8, a sum of 5.9e8.
TEST_F(CompilerClockMagnitudesTest, TheSumOfTheClocksLargestConstantsStaysBelow2To29) {
    // Steps run in order on one load, so the charges add up. In the first case x charges 268435456
    // and y 268435455, the strict bound counting as its value, so z <= 1 reaches 536870912. x = v
    // charges 32767, since 536870912 - 536838145 leaves that. any(x) charges 7 to each of the six
    // clocks, so x <= 536870877 plus the other five clocks' 35 reaches 2^29.
    const Case cases[] = {
        {"single clocks up to the limit",
         {{"x <= 268435456", false, false},
          {"y < 268435455", false, false},
          {"z <= 1", false, true},        // 2^29 reached
          {"z <= 0", false, false},       // the refused one counted nothing
          {"y >= 268435455", false, false}, // no clock's maximum grows
          {"x - y <= 268435455", false, false},
          {"w == 1", false, true}}},
        {"a difference counts for both clocks",
         {{"x - y <= 268435456", false, true}, {"x - y < 268435455", false, false}}},
        {"two large differences",
         {{"x - y <= 1073741808", false, true}, {"x - y <= 100000000", false, false},
          {"y - z <= 100000000", false, false}, {"z - w <= 150000000", false, false},
          {"w - x <= 170000000", false, true}, {"w - x <= 100000000", false, false}}},
        {"lower bounds and ranges count by magnitude",
         {{"x >= 536870901", false, false}, {"y - x >= -n", false, false},
          {"y > n", false, false}, {"z <= 1", false, true}}},
        {"an array of clocks counts for every element",
         {{"c[i] <= 268435456", false, true}, {"c[i] <= 268435455", false, false},
          {"x <= 2", false, true}, {"x <= 1", false, false}}},
        {"assignments of updates",
         {{"x = 536870911", true, false}, {"y = 1", true, true},
          {"y = 0", true, false}, {"y = n", true, true}}},
        {"the range of an assigned value",
         {{"x = big", true, true}, {"x = v", true, false}, {"y <= 536838145", false, true},
          {"y <= 536838144", false, false}}},
        {"assignments of called functions",
         {{"near()", true, false}, {"x <= 536869912", false, true}, {"x <= 536869911", false, false}}},
        {"a clock reference may be any clock",
         {{"any(x)", true, false}, {"x <= 536870877", false, true}, {"x <= 536870876", false, false}}},
        {"iteration values in function bodies",
         {{"loop()", true, false}, {"x <= 536870912", false, true}, {"x <= 536870911", false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh load: the later steps of two large differences are only
        // accepted because no earlier case's charges remain.
        load(declarations);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.text);
            const KELM::expression_t e = parse(step.text);
            try {
                if (step.update) {
                    compiler->compileUpdate(e);
                } else {
                    compiler->compileClockConstraint(e);
                }
                EXPECT_FALSE(step.refused) << "accepted";
            } catch (const CompileError& error) {
                EXPECT_TRUE(step.refused) << error.what();
                EXPECT_STREQ("$Out_of_range_clock_constraint", error.what());
                // A refused update that is a comma list reports the span of its first part. Other
                // expressions report their own span.
                const KELM::position_t span =
                    step.update && e.getKind() == KELM::COMMA ? e[0].getPosition() : e.getPosition();
                // For calls the reported position is not compared.
                if (e.getKind() != KELM::CALL) {
                    EXPECT_EQ(span.start, error.start);
                    EXPECT_EQ(span.end, error.end);
                }
            }
        }
    }
}

// The system keeps the count of the model's own constants, which the server
// holds a client's zone to; a query compiled later counts for itself only.
TEST_F(CompilerClockMagnitudesTest, TheSystemKeepsTheModelsLargestConstantOfEachClock) {
    // Invariant x <= 4, guard y - x >= -7 and x >= 2, and assignment z = 500. The guard charges 7
    // to both x and y.
    loadDocument("<nta><declaration>clock x, y, z, w;</declaration><template><name>P</name>"
                 "<location id=\"a\"><name>A</name><label kind=\"invariant\">x &lt;= 4</label></location>"
                 "<location id=\"b\"><name>B</name></location><init ref=\"a\"/>"
                 "<transition><source ref=\"a\"/><target ref=\"b\"/>"
                 "<label kind=\"guard\">y - x &gt;= -7 &amp;&amp; x &gt;= 2</label>"
                 "<label kind=\"assignment\">z = 500</label></transition>"
                 "</template><system>system P;</system></nta>");
    Ref<System> system = compiler->compile();
    ASSERT_NE(system.get(), nullptr);
    // This is compiled after compile(), so it must not change the magnitudes the system recorded.
    compiler->compileClockConstraint(parse("w <= 1000"));
    // Index 0 is the reference clock, which no constraint charges.
    EXPECT_EQ(system->getClockMagnitude(0), 0);
    EXPECT_EQ(system->getClockMagnitude(1), 7); // x: 4, 7, 2
    EXPECT_EQ(system->getClockMagnitude(2), 7); // y: 7
    EXPECT_EQ(system->getClockMagnitude(3), 500);
    EXPECT_EQ(system->getClockMagnitude(4), 0); // the query's 1000 is not the model's
    EXPECT_EQ(system->getClockMagnitude(5), 0); // beyond the clocks
}

} // namespace
