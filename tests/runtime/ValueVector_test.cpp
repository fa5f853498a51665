/*
 * Tests ValueVector: setInitial copies each table row's initial value into the slot of the same
 * position, print writes "name=value " in table order, and assign, copy assignment and equals act
 * on every value, even for zero length.
 */
#include "runtime/ValueVector.h"

#include <gtest/gtest.h>

#include <sstream>

#include "runtime/StateVariableTable.h"

namespace {

TEST(ValueVector, InitialValuesGoToTheirSlotsAndPrintInTableOrder) {
    StateVariableTable table;
    table.add("a", -5, 5, 3);
    table.add("b", -1, 1, -1);
    ValueVector v(2);
    v.setInitial(table);
    EXPECT_EQ(v[0], 3);
    EXPECT_EQ(v[1], -1);
    std::ostringstream out;
    v.print(table, out);
    EXPECT_EQ(out.str(), "a=3 b=-1 ");
}

TEST(ValueVector, AssignCopiesAndEqualsComparesEveryValue) {
    ValueVector a(3), b(3);
    for (int k = 0; k < 3; ++k) a[k] = k * 10;
    b.assign(a);
    EXPECT_TRUE(b.equals(a));
    b[2] = 21;
    EXPECT_FALSE(b.equals(a));
    b = a;
    EXPECT_TRUE(a.equals(b));

    ValueVector none1(0), none2(0);
    EXPECT_TRUE(none1.equals(none2));
    // A zero-length vector still answers a non-null pointer.
    EXPECT_NE(none1.getValues(), nullptr); // a view of zero values still answers access
}

} // namespace
