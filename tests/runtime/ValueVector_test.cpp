#include "runtime/ValueVector.h"

#include <gtest/gtest.h>

#include <sstream>

#include "runtime/StateVariableTable.h"

namespace {

TEST(ValueVector, InitialValuesGoToTheirSlots) {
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

} // namespace
