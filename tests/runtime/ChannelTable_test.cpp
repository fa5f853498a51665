/*
 * Checks the runtime's channel and clock tables through the RuntimeTest fixture. Channel
 * identifiers count from 1 and restart after clearing, and urgent channels are counted. Clock
 * indices are table positions from 0.
 */
#include "runtime/ChannelTable.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using testing_runtime::RuntimeTest;

using ChannelTable = RuntimeTest;

TEST_F(ChannelTable, IdentifiersCountFromOneAndUrgentChannelsAreCounted) {
    EXPECT_TRUE(channelTable().empty());
    EXPECT_EQ(urgentChannelCount(), 0);
    EXPECT_EQ(addChannel(true, false, "a"), 1);
    EXPECT_EQ(addChannel(false, true, "b"), 2);
    EXPECT_EQ(addChannel(true, true, "c"), 3);
    ASSERT_EQ(channelTable().size(), 3u);
    EXPECT_EQ(channelTable()[1].id, 2);
    EXPECT_TRUE(channelTable()[1].broadcast);
    EXPECT_FALSE(channelTable()[1].urgent);
    EXPECT_EQ(channelTable()[2].name, "c");
    EXPECT_EQ(urgentChannelCount(), 2);

    // Clearing drops the entries and resets the urgent count, so numbering starts again at 1, as
    // the last line checks.
    clearChannels();
    EXPECT_TRUE(channelTable().empty());
    EXPECT_EQ(urgentChannelCount(), 0);
    EXPECT_EQ(addChannel(false, false, "d"), 1);
}

TEST_F(ChannelTable, ClockIndicesArePositions) {
    // No clock has been added when this is read; the first one, t(0), then takes position 0.
    EXPECT_EQ(tauClockIndex, -1);
    EXPECT_EQ(addClock("t(0)"), 0);
    EXPECT_EQ(addClock("x"), 1);
    EXPECT_EQ(clockTable()[1].name, "x");
    clearClocks();
    EXPECT_TRUE(clockTable().empty());
    EXPECT_EQ(addClock("y"), 0);
}

} // namespace
