#include "base/DataAllocator.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

using base::DataAllocator;
const size_t POOL = DataAllocator::POOL_WORDS;

TEST(DataAllocator, ZeroWordsDoNothing) {
    DataAllocator a;
    uint32_t* first = a.allocate(4);
    EXPECT_EQ(a.allocate(0), nullptr);
    a.deallocate(first, 0);
    EXPECT_EQ(a.allocate(4), first + 4);
    EXPECT_TRUE(a.owns(first, 4));
}

TEST(DataAllocator, LastBlockGoesBackToTheBumpPointer) {
    DataAllocator a;
    uint32_t* x = a.allocate(6);
    uint32_t* y = a.allocate(6);
    a.deallocate(y, 6);
    EXPECT_EQ(a.allocate(6), y);
    // x goes on its list; then y is the last block cut and only it is taken
    // back: x stays on its list and serves first.
    a.deallocate(x, 6);
    a.deallocate(y, 6);
    EXPECT_EQ(a.allocate(6), x);
    EXPECT_EQ(a.allocate(6), y);
}

TEST(DataAllocator, FreeListsServeExactSizesOnly) {
    DataAllocator a;
    uint32_t* b = a.allocate(8);
    a.allocate(2); // keep b from being the last block
    a.deallocate(b, 8);
    EXPECT_FALSE(a.owns(b, 8));
    uint32_t* other = a.allocate(6);
    EXPECT_NE(other, b);
    EXPECT_EQ(a.allocate(8), b);
    EXPECT_TRUE(a.owns(b, 8));
}

TEST(DataAllocator, LargeSizeGrowsTheListTable) {
    DataAllocator a;
    EXPECT_EQ(a.getFreeListCount(), 145u);
    uint32_t* b = a.allocate(200);
    a.allocate(2);
    a.deallocate(b, 200);
    EXPECT_EQ(a.getFreeListCount(), 208u);
    EXPECT_EQ(a.allocate(200), b);
}

TEST(DataAllocator, BlocksArePointerAlignedAndHoldALink) {
    DataAllocator a;
    std::vector<uint32_t*> blocks;
    for (size_t n = 1; n <= 9; ++n) {
        uint32_t* b = a.allocate(n);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % alignof(void*), 0u) << n;
        blocks.push_back(b);
    }
    // One-word blocks still take a whole link each when given back.
    uint32_t* p = a.allocate(1);
    uint32_t* q = a.allocate(1);
    EXPECT_GE(q - p, ptrdiff_t(sizeof(void*) / 4));
    a.deallocate(p, 1);
    a.deallocate(blocks[0], 1);
    EXPECT_EQ(a.allocate(1), blocks[0]);
    EXPECT_EQ(a.allocate(1), p);
}

TEST(DataAllocator, FullPoolLeavesItsRestOnAList) {
    DataAllocator a;
    uint32_t* first = a.allocate(POOL - 10);
    EXPECT_EQ(a.getPoolCount(), 1u);
    uint32_t* fresh = a.allocate(11);
    EXPECT_EQ(a.getPoolCount(), 2u);
    EXPECT_EQ(a.allocate(10), first + (POOL - 10));
    EXPECT_TRUE(a.owns(first, POOL - 10));
    EXPECT_TRUE(a.owns(fresh, 11));

    a.reset();
    EXPECT_EQ(a.getPoolCount(), 1u);
    EXPECT_FALSE(a.owns(fresh, 11));
    EXPECT_FALSE(a.owns(first, POOL - 10));
    // The newest pool stays and is cut from its start again; the old rest
    // is no longer on a list.
    EXPECT_EQ(a.allocate(10), fresh);
}

TEST(DataAllocator, WholePoolBlockFits) {
    DataAllocator a;
    a.allocate(2);
    uint32_t* whole = a.allocate(POOL); // the largest block a shared pool holds
    EXPECT_EQ(a.getPoolCount(), 2u);
    whole[0] = 1;
    whole[POOL - 1] = 2;
    a.deallocate(whole, POOL);
    EXPECT_EQ(a.allocate(2), whole);
}

TEST(DataAllocator, OversizedBlockGetsAPoolOfItsOwn) {
    DataAllocator a;
    uint32_t* before = a.allocate(4);
    const size_t n = POOL + 3;
    uint32_t* big = a.allocate(n);
    ASSERT_NE(big, nullptr);
    big[0] = 1;
    big[n - 1] = 2; // the whole block is writable
    EXPECT_EQ(a.getPoolCount(), 2u);
    EXPECT_TRUE(a.owns(big, n));
    EXPECT_EQ(a.allocate(4), before + 4) << "the bump pointer moved";
    a.deallocate(big, n);
    EXPECT_EQ(a.getPoolCount(), 1u);
    EXPECT_FALSE(a.owns(big, n));

    // Reset frees an oversized pool too, and the guard still holds.
    a.allocate(n);
    a.reset();
    EXPECT_EQ(a.getPoolCount(), 1u);
    EXPECT_THROW(a.allocate(base::MAX_GUARDED_ELEMENTS + 1), std::bad_alloc);
    EXPECT_EQ(a.getPoolCount(), 1u);
}

TEST(DataAllocator, CallbacksAndCountedHolders) {
    Ref<DataAllocator> holder(new DataAllocator);
    Ref<DataAllocator> other = holder;
    EXPECT_EQ(holder->refcount, 2);
    const base::WordAllocator& pool = base::poolWordAllocator;
    uint32_t* b = pool.allocate(5, holder.get());
    EXPECT_TRUE(holder->owns(b, 5));
    pool.release(b, 5, holder.get());
    EXPECT_EQ(base::poolAllocate(5, holder.get()), b);
    base::poolRelease(b, 5, holder.get());
    other = nullptr;
    // The last holder takes every pool with it (the leak check sees it).
}

TEST(DataAllocator, RandomTrafficNeverHandsOutAWordTwice) {
    // Blocks are stamped with their id; any overlap or list corruption
    // shows as a changed stamp.
    DataAllocator a;
    std::mt19937 rng(7);
    struct Live {
        uint32_t* block;
        size_t n;
        uint32_t stamp;
    };
    std::vector<Live> live;
    uint32_t stamp = 0;
    auto check = [](const Live& l) {
        for (size_t i = 0; i < l.n; ++i) {
            if (l.block[i] != l.stamp) return false;
        }
        return true;
    };
    for (int step = 0; step < 200000; ++step) {
        if (live.empty() || rng() % 100 < 60) {
            size_t n = 1 + rng() % 40;
            if (rng() % 500 == 0) n = 150 + rng() % 100;
            uint32_t* b = a.allocate(n);
            ++stamp;
            for (size_t i = 0; i < n; ++i) b[i] = stamp;
            live.push_back({b, n, stamp});
        } else {
            size_t k = rng() % live.size();
            ASSERT_TRUE(check(live[k])) << step;
            ASSERT_TRUE(a.owns(live[k].block, live[k].n));
            a.deallocate(live[k].block, live[k].n);
            live[k] = live.back();
            live.pop_back();
        }
    }
    for (const Live& l : live) ASSERT_TRUE(check(l));
}

} // namespace
