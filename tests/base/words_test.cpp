/*
 * Exercises the word-array helpers: guarded allocation, which throws std::bad_alloc for counts
 * above MAX_GUARDED_ELEMENTS or whose byte size would wrap; copy, fill, equality and difference
 * checks at lengths around an unrolling by eight; sortWords checked against std::sort and run on a
 * small stack to bound its recursion depth; and indexSetBits, which gives each set bit its rank.
 * Buffers carry a sentinel word past the end so that writes beyond the length show up.
 */
#include "base/words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <pthread.h>
#include <random>
#include <vector>

namespace {

TEST(NewWords, GuardRefusesCountsAboveTheLimit) {
    EXPECT_THROW(base::newWords(base::MAX_GUARDED_ELEMENTS + 1), std::bad_alloc);
    // Counts whose byte size would wrap fail the same way.
    EXPECT_THROW(base::newWords(SIZE_MAX / 4 + 2), std::bad_alloc);
    // The same limit holds for newArray with pointer elements, whose size differs from a word.
    EXPECT_THROW(base::newArray<void*>(base::MAX_GUARDED_ELEMENTS + 1), std::bad_alloc);
}

TEST(NewWords, LimitItselfIsGranted) {
    // 0x7f000000 bytes, never touched.
    uint32_t* p = base::newWords(base::MAX_GUARDED_ELEMENTS);
    ASSERT_NE(p, nullptr);
    base::deleteWords(p);
}

TEST(NewWords, HeapPairServesAsCallbacks) {
    // The allocator is a pair of callbacks: allocate takes a count and a context, release the
    // pointer, count and context; the heap pair works with a null context.
    base::WordAllocator heap = base::heapWordAllocator;
    uint32_t* p = heap.allocate(5, nullptr);
    base::fillWords(p, 5, 7);
    // wordsDifferFrom returns zero when every word equals the value.
    EXPECT_EQ(base::wordsDifferFrom(p, 5, 7), 0u);
    heap.release(p, 5, nullptr);
    // deleteWords must accept null.
    base::deleteWords(nullptr);
}

// Lengths around the unrolling by eight.
const size_t LENGTHS[] = {0, 1, 7, 8, 9, 16, 17, 100};

TEST(WordArrays, CopyFillDifferEqualAcrossLengths) {
    for (size_t n : LENGTHS) {
        SCOPED_TRACE(n);
        // One extra word holds a sentinel, so a copy or fill running past n changes a value
        // checked below.
        std::vector<uint32_t> a(n + 1, 0xdead), b(n + 1, 0xbeef);
        for (size_t i = 0; i < n; ++i) a[i] = uint32_t(i * 2654435761u);
        base::copyWords(b.data(), a.data(), n);
        EXPECT_EQ(b[n], 0xbeefu) << "wrote past the end";
        EXPECT_TRUE(base::equalWords(a.data(), b.data(), n));
        // Changing one word at a time, each position in turn, shows that equalWords reads every
        // index, including those left over after blocks of eight.
        for (size_t i = 0; i < n; ++i) {
            b[i] ^= 1;
            EXPECT_FALSE(base::equalWords(a.data(), b.data(), n)) << i;
            b[i] ^= 1;
        }
        base::fillWords(a.data(), n, 42);
        EXPECT_EQ(a[n], 0xdeadu) << "filled past the end";
        EXPECT_EQ(base::wordsDifferFrom(a.data(), n, 42), 0u);
        // Likewise every position must count for wordsDifferFrom.
        for (size_t i = 0; i < n; ++i) {
            a[i] = 43;
            EXPECT_NE(base::wordsDifferFrom(a.data(), n, 42), 0u) << i;
            a[i] = 42;
        }
    }
}

// Two null arrays compare equal at any length; a null against a non-null array is unequal even at
// length zero; an array equals itself.
TEST(WordArrays, EqualWordsNulls) {
    uint32_t w = 1;
    EXPECT_TRUE(base::equalWords(nullptr, nullptr, 0));
    EXPECT_TRUE(base::equalWords(nullptr, nullptr, 100));
    EXPECT_FALSE(base::equalWords(nullptr, &w, 0));
    EXPECT_FALSE(base::equalWords(&w, nullptr, 0));
    EXPECT_TRUE(base::equalWords(&w, &w, 1));
}

// The last two cases mix values on both sides of 0x80000000, so a signed comparison would misorder
// them.
TEST(SortWords, SmallCases) {
    struct Case {
        std::vector<uint32_t> in, out;
    };
    const Case cases[] = {
        {{}, {}},
        {{5}, {5}},
        {{2, 1}, {1, 2}},
        {{1, 2}, {1, 2}},
        {{0xffffffffu, 1}, {1, 0xffffffffu}},
        {{3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}},
        {{3, 1, 2}, {1, 2, 3}},
        {{0x80000000u, 0x7fffffffu, 0, 0xffffffffu}, {0, 0x7fffffffu, 0x80000000u, 0xffffffffu}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> v = c.in;
        base::sortWords(v.data(), v.size());
        EXPECT_EQ(v, c.out);
    }
}

// A fixed seed keeps inputs repeatable; ranges 2 and 50 make many duplicates, while the full range
// takes raw generator output.
TEST(SortWords, MatchesStandardSort) {
    std::mt19937 rng(12345);
    for (size_t n : {2u, 3u, 10u, 100u, 1000u, 5000u}) {
        for (uint32_t range : {2u, 50u, 0xffffffffu}) {
            std::vector<uint32_t> v(n);
            for (auto& x : v) x = range == 0xffffffffu ? rng() : rng() % range;
            std::vector<uint32_t> want = v;
            std::sort(want.begin(), want.end());
            base::sortWords(v.data(), n);
            EXPECT_EQ(v, want) << n << " " << range;
        }
    }
}

// Sorts on a thread with a small stack, so that a recursion as deep as the
// input is long overflows it.
void sortOnSmallStack(std::vector<uint32_t>& v) {
    // A static member function gives pthread_create a plain entry point; the argument is the
    // vector to sort.
    struct Job {
        static void* run(void* arg) {
            auto* w = static_cast<std::vector<uint32_t>*>(arg);
            base::sortWords(w->data(), w->size());
            return nullptr;
        }
    };
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, Job::run, &v), 0);
    // A stack overflow on the thread ends the whole process, so reaching the comparison means the
    // sort fit in 256 KiB.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

TEST(SortWords, DepthStaysSmallOnAdverseInputs) {
    // Organ pipes put the largest value at the middle pivot each time, so one
    // part is always tiny; ordered and equal inputs are the usual suspects.
    const size_t n = 60000;
    // Ascending 0 to n - 1, descending n down to 1, a rise to n / 2 then a fall, and all equal.
    std::vector<uint32_t> asc(n), desc(n), pipe(n), equal(n, 9);
    for (size_t i = 0; i < n; ++i) {
        asc[i] = uint32_t(i);
        desc[i] = uint32_t(n - i);
        pipe[i] = uint32_t(i < n / 2 ? i : n - i);
    }
    for (std::vector<uint32_t>* v : {&asc, &desc, &pipe, &equal}) {
        std::vector<uint32_t> want = *v;
        std::sort(want.begin(), want.end());
        sortOnSmallStack(*v);
        EXPECT_EQ(*v, want);
    }
}

TEST(IndexSetBits, RanksSetBitsOnly) {
    const uint32_t untouched = 0xaaaaaaaa;
    std::vector<uint32_t> out(64, untouched);
    const uint32_t one[] = {0xb};
    // 0xb has bits 0, 1 and 3 set, ranked 0, 1 and 2; unset bits keep the fill value, and the
    // return is the number of set bits.
    EXPECT_EQ(base::indexSetBits(one, 1, out.data()), 3u);
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(out[1], 1u);
    EXPECT_EQ(out[2], untouched);
    EXPECT_EQ(out[3], 2u);
    EXPECT_EQ(out[4], untouched);

    // Zero words give zero set bits.
    EXPECT_EQ(base::indexSetBits(one, 0, out.data()), 0u);

    std::fill(out.begin(), out.end(), untouched);
    const uint32_t two[] = {0x80000000u, 0x80000001u};
    // Bits 31, 32 and 63 span both words and are ranked across them, so positions continue from 32
    // in the second word.
    EXPECT_EQ(base::indexSetBits(two, 2, out.data()), 3u);
    EXPECT_EQ(out[31], 0u);
    EXPECT_EQ(out[32], 1u);
    EXPECT_EQ(out[63], 2u);
    for (size_t k : {0u, 30u, 33u, 62u}) EXPECT_EQ(out[k], untouched) << k;
}

} // namespace
