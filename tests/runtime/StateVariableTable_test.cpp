/*
 * Checks that add returns each new entry's index and that find gives the latest index for a name,
 * or -1 when it is absent. The old entry keeps its bounds. clear empties both entries and names,
 * and the two process-wide tables are separate.
 */
#include "runtime/StateVariableTable.h"

#include <gtest/gtest.h>

namespace {

TEST(StateVariableTable, ARepeatedNameIsRedirectedAndTheOldEntryStays) {
    StateVariableTable t;
    EXPECT_EQ(t.add("x", 0, 1, 0), 0);
    EXPECT_EQ(t.add("y", -3, 3, 2), 1);
    EXPECT_EQ(t.add("x", 0, 9, 4), 2);
    EXPECT_EQ(t.find("x"), 2);
    EXPECT_EQ(t.find("y"), 1);
    EXPECT_EQ(t.find("z"), -1);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].name, "x");
    EXPECT_EQ(t[0].upper, 1);
    EXPECT_EQ(t[2].initial, 4);
    EXPECT_EQ(t[1].lower, -3);
    t.clear();
    EXPECT_EQ(t.size(), 0u);
    EXPECT_EQ(t.find("x"), -1);
}

TEST(StateVariableTable, TheTwoProcessWideTablesAreDistinct) {
    // Both tables live for the whole process, so they are cleared first and the integer one again
    // at the end.
    integerVariableTable().clear();
    metaVariableTable().clear();
    integerVariableTable().add("i", 0, 1, 0);
    EXPECT_EQ(metaVariableTable().find("i"), -1);
    EXPECT_EQ(integerVariableTable().find("i"), 0);
    integerVariableTable().clear();
}

} // namespace
