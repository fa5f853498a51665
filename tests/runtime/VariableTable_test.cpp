/*
 * Tests VariableTable: each add* returns an entry whose index is its position, clockNumbers and
 * integerIndices map table indices to clock numbers and integer slots, truncate drops entries from
 * a position onwards, and printing writes one line per entry. Tests that fill the global tables
 * clear them again at the end, since no fixture does it.
 */
#include "runtime/VariableTable.h"

#include "TestState.h"
#include "runtime/ClockTable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

TEST(VariableTable, AddNumbersTheEntries)
{
    Ref<VariableTable> table = new VariableTable();
    Variable* entries[] = {table->addConstant(4),     table->addClock(3),
                           table->addRegular(0),      table->addMeta(1),
                           table->addLocation(0, nullptr), table->addStatic("s", 0, 1)};
    const std::type_info* kinds[] = {&typeid(ConstantVariable), &typeid(ClockVariable),
                                     &typeid(RegularVariable),  &typeid(MetaVariable),
                                     &typeid(LocationVariable), &typeid(StaticVariable)};
    ASSERT_EQ(6u, table->size());
    for (uint32_t i = 0; i < 6; ++i) {
        // The index is the position of the entry, and get answers the same object that add*
        // returned.
        EXPECT_EQ(i, entries[i]->index);
        EXPECT_EQ(entries[i], table->get(i));
        EXPECT_TRUE(typeid(*table->get(i)) == *kinds[i]) << i;
    }
    // Constants and clocks evaluate without a state, to the value and to the clock number.
    EXPECT_EQ(4, table->get(0)->evaluate(nullptr));
    EXPECT_EQ(3, table->get(1)->evaluate(nullptr));
}

TEST(VariableTable, ClockNumbersAndIntegerSlots)
{
    Ref<VariableTable> table = new VariableTable();
    table->addConstant(3); // 0
    table->addClock(3);    // 1
    table->addRegular(5);  // 2
    table->addMeta(6);     // 3
    table->addClock(1);    // 4
    table->addStatic("s", 0, 9); // 5
    EXPECT_EQ((std::set<int32_t>{3}), table->clockNumbers({0, 1, 2}));
    // Only the clocks at indices 1 and 4 count; 99 and -1 are skipped without error.
    EXPECT_EQ((std::set<int32_t>{1, 3}), table->clockNumbers({0, 1, 2, 3, 4, 5, 99, -1}));
    EXPECT_EQ((std::set<int32_t>{5}), table->integerIndices({0, 1, 2, 3, 4, 5, 99, -1}));
    EXPECT_TRUE(table->integerIndices({}).empty());
}

// Truncation releases the entries from n on; a variable held elsewhere
// lives on.
TEST(VariableTable, Truncate)
{
    Ref<VariableTable> table = new VariableTable();
    table->addConstant(1);
    Ref<Variable> kept = table->addConstant(2);
    // Truncating to the current size or beyond leaves the table unchanged.
    table->truncate(2);
    EXPECT_EQ(2u, table->size());
    table->truncate(5);
    EXPECT_EQ(2u, table->size());
    table->truncate(1);
    EXPECT_EQ(1u, table->size());
    // The table released the entry, so kept's reference is the only one left and the value still
    // reads 2.
    EXPECT_EQ(1, kept->refcount);
    EXPECT_EQ(2, kept->evaluate(nullptr));
    // The next entry takes the index of the new size.
    EXPECT_EQ(1u, table->addConstant(3)->index);
    table->truncate(0);
    EXPECT_EQ(0u, table->size());
}

TEST(VariableTable, Dump)
{
    defineVariables({{"v", -1, 4, 2}});
    clearClocks();
    addClock("t(0)");
    Ref<VariableTable> table = new VariableTable();
    table->addClock(0);
    table->addConstant(-7);
    table->addRegular(0);
    table->addStatic("f.r", 0, 2147483647);
    std::ostringstream out;
    out << *table;
    // Each line starts with the index, then the kind; a clock adds its number and name, var adds
    // lower, upper, initial, slot and name, and static adds its bounds and name.
    EXPECT_EQ("0:clock:0:t(0)\n1:const:-7\n2:var:-1:4:2:0:v\n3:static:0:2147483647:f.r\n",
              out.str());
    defineVariables({});
    clearClocks();
}
