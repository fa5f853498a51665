/*
 * Tests that SmallBuffer copies its contents when it moves from inline to heap storage, and that
 * an impossible size throws bad_alloc and leaves the buffer empty.
 */
#include "base/SmallBuffer.h"

#include <gtest/gtest.h>

#include <new>

namespace {

TEST(SmallBuffer, GrowingToTheHeapKeepsTheContents) {
    base::SmallBuffer<uint32_t, 4> buf(3);
    for (uint32_t i = 0; i < 3; ++i) buf[i] = i + 10;
    uint32_t* inlineData = buf.data();
    // 1000 elements exceed the 4 inline ones, so the first three values must be carried over to a
    // heap block.
    buf.resize(1000);
    EXPECT_NE(buf.data(), inlineData);
    EXPECT_EQ(buf.size(), 1000u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(buf[i], i + 10);
    buf[999] = 1;
    buf.resize(2); // shrinking keeps the heap block
    EXPECT_EQ(buf[1], 11u);
    buf.clear();
    EXPECT_EQ(buf[0], 0u);
    EXPECT_EQ(buf[1], 0u);
}

TEST(SmallBuffer, ImpossibleSizeFailsAsOutOfMemory) {
    base::SmallBuffer<uint64_t, 2> buf;
    // SIZE_MAX / 4 elements of 8 bytes overflow a byte count held in size_t.
    EXPECT_THROW(buf.resize(SIZE_MAX / 4), std::bad_alloc);
    EXPECT_EQ(buf.size(), 0u);
}

} // namespace
