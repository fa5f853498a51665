/*
 * Pins the exact encodings that CompressIntStorage produces: the handle values of vectors stored
 * inline, and the header and words of vectors stored in the table. It also checks that load,
 * equals and repeated saves agree with save on fixed and random vectors. The masked and scaled
 * variants are tested the same way. Every case builds a fresh Fixture, so size() counts only the
 * entries of that case.
 */
#include "storage/CompressIntStorage.h"

#include "base/hash.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

using storage::CompressIntStorage;
using storage::int_handle_t;

// The store is built on its own allocator. Each test constructs its fixture locally, so nothing is
// shared between cases.
struct Fixture {
    Ref<base::DataAllocator> allocator{new base::DataAllocator};
    Ref<CompressIntStorage> store{new CompressIntStorage(allocator, false)};
};

uint32_t hashOf(const std::vector<int32_t> &v) {
    // The hash runs over the raw 32-bit words of the values, so equal vectors always get equal
    // hashes.
    return base::hashWords(reinterpret_cast<const uint32_t *>(v.data()), v.size(), 0);
}

std::vector<int32_t> loaded(const storage::DiscreteStorage &s, int_handle_t h) {
    // The vector has one slot more than getLength reports and is filled with a marker value. It is
    // then cut to the count that load returns, so the comparison sees exactly what load claims to
    // have written.
    std::vector<int32_t> out(s.getLength(h) + 1, 0x5a5a5a5a);
    out.resize(s.load(out.data(), h));
    return out;
}

// 0, -1, 0, -1, ...: the magnitude bits are 0 but the values are not a run.
std::vector<int32_t> alternating(size_t n) {
    // Element i is -(i & 1), so even positions hold 0 and odd positions hold -1.
    std::vector<int32_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = -int32_t(i & 1);
    return v;
}

TEST(CompressIntStorage, HandleFormsAreBitExact) {
    struct Case {
        std::vector<int32_t> values;
        int_handle_t handle;
    };
    const Case cases[] = {
        {{}, 0},
        {{0, 0, 0, 0, 0}, 21},
        {{-1, -1, -1, -1, -1}, 0x80000015},
        {{-3}, 0xffffff4e},
        {{(1 << 25) - 1}, 0x7fffffce},
        {{-(1 << 25)}, 0x8000000e},
        {{1, -1, 0}, 0xd36},
        {{5, 0}, 0x2aa},
        {{100, -100}, 0x27192e},
        {{0, -1, 0, -1}, 0x1442},
        {alternating(23), 0x55555572},
    };
    // Every case first checks the handle word itself, then that load and equals accept it, and
    // finally that the table stayed empty.
    for (const Case &c : cases) {
        Fixture f;
        const int_handle_t h =
            f.store->save(c.values.data(), uint32_t(c.values.size()), hashOf(c.values));
        EXPECT_EQ(h, c.handle) << "length " << c.values.size();
        EXPECT_EQ(loaded(*f.store, h), c.values);
        EXPECT_TRUE(f.store->equals(c.values.data(), uint32_t(c.values.size()), h));
        EXPECT_EQ(f.store->size(), 0) << "inline forms never enter the table";
    }
}

TEST(CompressIntStorage, PooledEntriesAreBitExact) {
    struct Case {
        std::vector<int32_t> values;
        uint32_t hash;
        uint32_t header;
        std::vector<uint32_t> words;
    };
    std::vector<int32_t> zeroOnes(24);
    for (size_t i = 0; i < zeroOnes.size(); ++i)
        zeroOnes[i] = int32_t(i & 1);
    const Case cases[] = {
        {{1000, -5, 7, 300}, 0xabcd0003, 0xabcd0084, {0xfffb03e8, 0x012c0007}},
        {{70000, 1}, 0x11110005, 0x11110045, {70000, 1}},
        {std::vector<int32_t>(30, 3),
         0x00000007,
         0x000003c2,
         {0x33333333, 0x33333333, 0x33333333, 0x00333333}},
        {{1 << 25}, 0x12340000, 0x12340025, {1u << 25}},
        {{100, -100, 5, 7}, 0, 0x83, {0x07059c64}},
        {std::vector<int32_t>(23, 1), 0, 0x2e1, {0x55555555, 0x1555}},
        {alternating(24), 0x00010000, 0x00010301, {0xcccccccc, 0x0000cccc}},
        {zeroOnes, 0xffff0000, 0xffff0301, {0x44444444, 0x00004444}},
    };
    // A pooled handle is the address of its header word, so it is nonzero with its two low bits
    // clear. In every case listed, the header's top 16 bits repeat those of the given hash.
    for (const Case &c : cases) {
        Fixture f;
        const uint32_t n = uint32_t(c.values.size());
        const int_handle_t h = f.store->save(c.values.data(), n, c.hash);
        ASSERT_NE(h, 0u);
        ASSERT_EQ(h & 3, 0u);
        const uint32_t *header = reinterpret_cast<const uint32_t *>(h);
        EXPECT_EQ(header[0], c.header);
        EXPECT_EQ(std::vector<uint32_t>(header + 1, header + 1 + c.words.size()), c.words);
        EXPECT_EQ(loaded(*f.store, h), c.values);
        EXPECT_EQ(f.store->size(), 1);
        // Saving the same values with the same hash again returns the existing entry and adds
        // nothing to the table.
        EXPECT_EQ(f.store->save(c.values.data(), n, c.hash), h) << "saved twice, stored once";
        EXPECT_EQ(f.store->size(), 1);
    }
}

TEST(CompressIntStorage, EmptyHandleEqualsOnlyTheEmptyVector) {
    Fixture f;
    const int32_t one = 0;
    // Length 0 gives handle 0 whatever the hash is. load on handle 0 returns 0 without writing, so
    // a null buffer is acceptable there.
    EXPECT_EQ(f.store->save(&one, 0, 7), 0u);
    EXPECT_EQ(f.store->load(nullptr, 0), 0u);
    EXPECT_TRUE(f.store->equals(&one, 0, 0));
    EXPECT_FALSE(f.store->equals(&one, 1, 0));
    // A run of one zero is not the empty vector.
    const int_handle_t h = f.store->save(&one, 1, 7);
    EXPECT_EQ(h, 5u);
    EXPECT_FALSE(f.store->equals(&one, 0, h));
}

// Random vectors of every width: load gives back what was saved, equal
// vectors share a handle, different vectors never do, and a changed value
// is never reported equal.
TEST(CompressIntStorage, RandomVectorsRoundTripAndShareHandles) {
    Fixture f;
    // The fixed seed makes the 3000 rounds the same on every run.
    std::mt19937 rng(12345);
    const int32_t ranges[] = {0, 1, 2, 8, 128, 0x8000, 0x2000000, 0x7fffffff};
    std::map<std::vector<int32_t>, int_handle_t> seen;
    for (int round = 0; round < 3000; ++round) {
        const size_t n = 1 + rng() % 40;
        const int32_t r = ranges[rng() % 8];
        std::vector<int32_t> v(n);
        for (int32_t &x : v)
            x = r == 0 ? -int32_t(rng() & 1) : int32_t(int64_t(rng() % (2 * uint64_t(r))) - r);
        const int_handle_t h = f.store->save(v.data(), uint32_t(n), hashOf(v));
        ASSERT_EQ(loaded(*f.store, h), v);
        ASSERT_TRUE(f.store->equals(v.data(), uint32_t(n), h));
        std::vector<int32_t> w = v;
        // Flipping one random bit of one element must make equals fail, and so must a length one
        // shorter.
        w[rng() % n] ^= int32_t(1u << (rng() % 32));
        ASSERT_FALSE(f.store->equals(w.data(), uint32_t(n), h));
        ASSERT_FALSE(f.store->equals(v.data(), uint32_t(n - 1), h));
        // If v came up before, emplace keeps the first handle, so the assertion checks that the
        // new save returned it again.
        auto it = seen.emplace(v, h).first;
        ASSERT_EQ(it->second, h);
    }
    std::map<int_handle_t, std::vector<int32_t>> byHandle;
    // After all rounds, no handle may belong to two different vectors.
    for (const auto &e : seen)
        ASSERT_TRUE(byHandle.emplace(e.second, e.first).second);
}

TEST(CompressIntStorage, MaskedValuesRoundTrip) {
    struct Case {
        std::vector<int32_t> values;
        uint32_t mask;
        std::vector<int32_t> stored;
    };
    const Case cases[] = {
        {{7, 0, 9, 0}, 0x5, {7, 9}},
        {{0, 0, 0, 0}, 0xe, {0, 0, 0}},
        {{-1, -1, -1}, 0x2, {-1}},
        {{0, 0, 0, 0}, 0x8, {0}},
        {{1 << 28, 0, 5}, 0x1, {1 << 28}}, // too wide for the single form
        {{3, 4, 5}, 0x0, {}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
         0xaaaaa,
         {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}},
    };
    for (const Case &c : cases) {
        Fixture f;
        const uint32_t n = uint32_t(c.values.size());
        // Mask bit i selects values[i]. The mask is one word long and the hash is 99. For example,
        // {7, 0, 9, 0} with mask 0x5 keeps positions 0 and 2 and stores {7, 9}.
        const int_handle_t h = f.store->saveMasked(c.values.data(), n, &c.mask, 1, 99);
        EXPECT_EQ(f.store->getLength(h), c.stored.size());
        EXPECT_EQ(loaded(*f.store, h), c.stored);
        // The output is prefilled with 77, so the loop below proves that loadMasked writes zero
        // into every unselected position.
        std::vector<int32_t> out(n, 77);
        EXPECT_EQ(f.store->loadMasked(out.data(), n, h, &c.mask), c.stored.size());
        for (uint32_t i = 0; i < n; ++i)
            EXPECT_EQ(out[i], (c.mask >> i & 1) ? c.values[i] : 0);
        EXPECT_TRUE(f.store->equalsMasked(c.values.data(), n, h, &c.mask, 1));
        // A single stored value within ±2^25 must give the inline handle (value << 6) | 0xe, even
        // when it came from a run of equal values.
        if (c.stored.size() == 1 && c.stored[0] < (1 << 25) && c.stored[0] >= -(1 << 25)) {
            EXPECT_EQ(h, (int_handle_t(uint32_t(c.stored[0]) << 6) | 0xe))
                << "one selected value takes the single form, also out of a run";
        }
        std::vector<int32_t> other = c.values;
        if (c.mask) {
            // The lowest set mask bit selects the first stored value. Changing that value must
            // break equalsMasked.
            other[__builtin_ctz(c.mask)] += 1;
            EXPECT_FALSE(f.store->equalsMasked(other.data(), n, h, &c.mask, 1));
        }
    }
}

TEST(CompressIntStorage, ScaledFormsPickDirectOrDelta) {
    const uintptr_t base = 0x10000;
    struct Case {
        std::vector<uint32_t> indices;
        int_handle_t handle; // 0: pooled
        uint32_t headerLow;  // pooled header bits 0-15
    };
    std::vector<uint32_t> ramp(30);
    for (uint32_t i = 0; i < 30; ++i)
        ramp[i] = 1000 + i;
    const Case cases[] = {
        {{5}, 0x14e, 0},
        {{0x400000}, 0, 0x25},
        {{0, 3}, 0xc26, 0},
        {{10, 11, 12, 13}, 0x88d4b, 0},
        {ramp, 0, 0x3d4}, // k = 4, delta
        {{70000, 70001, 90000}, 0, 0x65 | 0x10},
    };
    for (const Case &c : cases) {
        Fixture f;
        std::vector<uintptr_t> v;
        // Each value is base plus a multiple of 100, so the scaled forms store indices rather than
        // addresses.
        for (uint32_t s : c.indices)
            v.push_back(base + 100 * uintptr_t(s));
        const uint32_t n = uint32_t(v.size());
        const int_handle_t h = f.store->saveScaled(v.data(), n, 0x00030000, base);
        // A handle of 0 in the table stands for a pooled entry, and only the low 16 header bits
        // are compared for it.
        if (c.handle != 0)
            EXPECT_EQ(h, c.handle);
        else
            EXPECT_EQ(reinterpret_cast<const uint32_t *>(h)[0] & 0xffff, c.headerLow);
        std::vector<uintptr_t> out(n);
        EXPECT_EQ(f.store->loadScaled(out.data(), h, base), n);
        EXPECT_EQ(out, v);
        EXPECT_TRUE(f.store->equalsScaled(v.data(), n, base, h));
        // Adding 100 moves the last element one index step, which equalsScaled must reject.
        v.back() += 100;
        EXPECT_FALSE(f.store->equalsScaled(v.data(), n, base, h));
        // Saving the loaded values again must return the same handle, whether it is inline or
        // pooled.
        EXPECT_EQ(f.store->saveScaled(out.data(), n, 0x00030000, base), h);
    }
}

} // namespace
