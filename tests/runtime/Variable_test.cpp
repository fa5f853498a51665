/*
 * Tests the Variable kinds against a TestState: range checks on assignments, clock resets,
 * location tests, misuse raising Bug, and printed forms. VariableTest fills the integer, meta and
 * clock tables in SetUp, gives the state values that differ from the tables' initial values, and
 * empties the tables in TearDown, so the global tables never leak between tests.
 */
#include "runtime/Variable.h"

#include "TestState.h"
#include "runtime/ClockTable.h"
#include "runtime/Exceptions.h"
#include "runtime/Location.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

namespace {

class VariableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // x has the range [0, 3], y [-2, 2] and meta m [0, 3]; these ranges decide every setValue
        // result below.
        defineVariables({{"x", 0, 3, 1}, {"y", -2, 2, 0}}, {{"m", 0, 3, 2}});
        clearClocks();
        addClock("t(0)");
        addClock("x");
        addClock("y");
        state.integers = {3, 0};
        state.metas = {3};
        state.locations = {&l0, &l1};
    }
    void TearDown() override
    {
        defineVariables({});
        clearClocks();
    }

    // l0 is urgent and l1 committed; l2 is a second location of process 1 that the state never
    // holds.
    Location l0{0, 0, 0, "L0", false, true};
    Location l1{1, 1, 0, "L1", true, false};
    Location l2{2, 1, 1, "L2", false, false};
    TestState state;
};

std::string printed(const Variable& v)
{
    std::ostringstream out;
    v.print(out);
    return out.str();
}

} // namespace

// Assignments inside the range answer true and write; outside it they
// answer false and change nothing; increment tests the wrapped sum.
TEST_F(VariableTest, RangesOfAssignments)
{
    Ref<Variable> x = new RegularVariable(0);
    EXPECT_EQ(3, x->evaluate(&state));
    // 4 and -1 lie outside [0, 3], so both are refused and the slot keeps 3.
    EXPECT_FALSE(x->setValue(&state, 4));
    EXPECT_FALSE(x->setValue(&state, -1));
    EXPECT_EQ(3, state.integers[0]);
    // 3 + 1 = 4 is out of range, while 3 - 3 = 0 is in range and written.
    EXPECT_FALSE(x->increment(&state, 1));
    EXPECT_EQ(3, state.integers[0]);
    EXPECT_TRUE(x->increment(&state, -3));
    EXPECT_EQ(0, state.integers[0]);
    EXPECT_TRUE(x->setValue(&state, 3));
    EXPECT_EQ(3, state.integers[0]);

    Ref<Variable> y = new RegularVariable(1);
    EXPECT_TRUE(y->setValue(&state, -2));
    EXPECT_EQ(-2, state.integers[1]);

    Ref<Variable> m = new MetaVariable(0);
    EXPECT_EQ(3, m->evaluate(&state));
    EXPECT_FALSE(m->setValue(&state, 4));
    EXPECT_TRUE(m->setValue(&state, 0));
    EXPECT_EQ(0, state.metas[0]);
    // Writing the meta leaves the integer slots alone.
    EXPECT_EQ(3, state.integers[0]);

    Ref<Variable> s = new StaticVariable("s", -5, 5);
    // A static variable keeps its own value, starting at 0, so a state is neither needed nor read.
    EXPECT_EQ(0, s->evaluate(nullptr));
    EXPECT_FALSE(s->setValue(nullptr, 6));
    EXPECT_TRUE(s->setValue(nullptr, -5));
    EXPECT_EQ(-5, s->evaluate(&state));
    EXPECT_EQ(-5, s->evaluate(nullptr));
    EXPECT_FALSE(s->increment(nullptr, -1));
    EXPECT_EQ(-5, s->evaluate(nullptr));

    Ref<Variable> wide = new StaticVariable("w", INT_MIN, INT_MAX);
    EXPECT_TRUE(wide->setValue(nullptr, INT_MAX));
    // INT_MAX + 1 wraps to INT_MIN, which lies in the full range, so the increment succeeds.
    EXPECT_TRUE(wide->increment(nullptr, 1));
    EXPECT_EQ(INT_MIN, wide->evaluate(nullptr));
}

TEST_F(VariableTest, ClocksAndLocations)
{
    Ref<Variable> clock = new ClockVariable(2);
    // A clock evaluates to its clock number, with or without a state.
    EXPECT_EQ(2, clock->evaluate(nullptr));
    EXPECT_EQ(2, clock->evaluate(&state));
    // A negative reset is refused before reaching the state, so nothing is recorded.
    EXPECT_FALSE(clock->setValue(&state, -1));
    EXPECT_TRUE(state.resets.empty());
    EXPECT_TRUE(clock->setValue(&state, 0));
    EXPECT_TRUE(clock->setValue(&state, 7));
    // Accepted resets reach the state as (clock, value) pairs in call order.
    EXPECT_EQ((std::vector<std::pair<unsigned, int32_t>>{{2, 0}, {2, 7}}), state.resets);

    Ref<Variable> in1 = new LocationVariable(1, &l1);
    Ref<Variable> in0 = new LocationVariable(1, &l0);
    // A location variable answers 1 when its process's current location is that location and 0
    // otherwise; moving process 1 to l0 swaps the answers.
    EXPECT_EQ(1, in1->evaluate(&state));
    EXPECT_EQ(0, in0->evaluate(&state));
    state.locations[1] = &l0;
    EXPECT_EQ(0, in1->evaluate(&state));
    EXPECT_EQ(1, in0->evaluate(&state));
}

// Reading or writing the state's values without a state, or through a view
// that withholds them, and assigning what cannot be assigned, are Bugs.
TEST_F(VariableTest, MisuseIsABug)
{
    Ref<Variable> x = new RegularVariable(0);
    Ref<Variable> m = new MetaVariable(0);
    Ref<Variable> l = new LocationVariable(0, &l0);
    Ref<Variable> c = new ClockVariable(1);
    Ref<Variable> k = new ConstantVariable(5);
    EXPECT_THROW(x->evaluate(nullptr), Bug);
    EXPECT_THROW(x->setValue(nullptr, 1), Bug);
    EXPECT_THROW(m->evaluate(nullptr), Bug);
    EXPECT_THROW(m->increment(nullptr, 1), Bug);
    EXPECT_THROW(l->evaluate(nullptr), Bug);
    EXPECT_THROW(c->setValue(nullptr, 0), Bug);
    // From here on the state withholds its integer and meta values.
    state.values = false;
    EXPECT_THROW(x->evaluate(&state), Bug);
    EXPECT_THROW(x->setValue(&state, 1), Bug);
    EXPECT_THROW(m->evaluate(&state), Bug);
    EXPECT_THROW(m->setValue(&state, 1), Bug);
    // Constants and locations cannot be assigned at all, with or without values.
    for (Variable* v : {k.get(), l.get()}) {
        try {
            v->setValue(&state, 1);
            ADD_FAILURE();
        } catch (const Bug& e) {
            EXPECT_STREQ("Variable::setValue() should never be called.", e.what());
        }
    }
}

TEST_F(VariableTest, NamesPrintFormsAndConstancy)
{
    struct Case {
        Ref<Variable> variable;
        uint32_t index;
        std::string name;
        std::string line;
        bool constant;
    };
    const std::vector<Case> cases = {
        {new ConstantVariable(5), 3, "", "3:const:5", true},
        {new ConstantVariable(-5), 0, "", "0:const:-5", true},
        {new ClockVariable(2), 4, "y", "4:clock:2:y", true},
        {new RegularVariable(1), 5, "y", "5:var:-2:2:0:1:y", false},
        {new MetaVariable(0), 6, "m", "6:meta:0:3:2:0:m", false},
        {new StaticVariable("f.n", -5, 5), 7, "f.n", "7:static:-5:5:f.n", false},
        {new LocationVariable(0, &l0), 9, "L0", "9:location:urgent:L0", false},
        {new LocationVariable(1, &l1), 10, "L1", "10:location:committed:L1", false},
        {new LocationVariable(1, &l2), 11, "L2", "11:location::L2", false},
        {new ConstantVariable(1), 4294967295u, "", "4294967295:const:1", true},
    };
    for (const Case& c : cases) {
        // The index is set by hand, since it is printed first; 4294967295 shows the full unsigned
        // range.
        c.variable->index = c.index;
        EXPECT_EQ(c.name, c.variable->getName()) << c.line;
        EXPECT_EQ(c.line, printed(*c.variable));
        // Only constants and clocks count as constant.
        EXPECT_EQ(c.constant, c.variable->isConstant()) << c.line;
    }
}
