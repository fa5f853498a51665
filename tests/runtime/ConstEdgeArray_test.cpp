/*
 * Checks null-terminated edge arrays: sizes that count the terminator, equality on the entries
 * before the first null, interning into one canonical copy per content, and the freeing of
 * interned arrays once the last System is gone. Edges come either as distinct pointer values or
 * from the fixture's three-process network.
 */
#include "runtime/ConstEdgeArray.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using namespace testing_runtime;

using EdgeArrays = RuntimeTest;

TEST_F(EdgeArrays, SizeAndContentEquality) {
    // Distinct pointer values that only serve as identities in comparisons.
    Edge* a = reinterpret_cast<Edge*>(0x1000);
    Edge* b = reinterpret_cast<Edge*>(0x2000);
    Edge* none1[] = {nullptr};
    Edge* none2[] = {nullptr, a};
    Edge* ab1[] = {a, b, nullptr};
    Edge* ab2[] = {a, b, nullptr, a};
    Edge* ba[] = {b, a, nullptr};
    Edge* abc[] = {a, b, a, nullptr};
    // The size counts the terminating null: one for none1, three for ab1.
    EXPECT_EQ(ConstEdgeArray(none1).size(), 1);
    EXPECT_EQ(ConstEdgeArray(ab1).size(), 3);
    // Entries after the first null are ignored, so these pairs compare equal.
    EXPECT_EQ(ConstEdgeArray(none1), ConstEdgeArray(none2));
    EXPECT_EQ(ConstEdgeArray(ab1), ConstEdgeArray(ab2));
    EXPECT_NE(ConstEdgeArray(ab1), ConstEdgeArray(ba));
    // Arrays of different length differ, checked in both orders.
    EXPECT_NE(ConstEdgeArray(ab1), ConstEdgeArray(abc));
    EXPECT_NE(ConstEdgeArray(abc), ConstEdgeArray(ab1));
    // A default array differs from a filled one but equals another default array.
    EXPECT_NE(ConstEdgeArray(ab1), ConstEdgeArray());
    EXPECT_EQ(ConstEdgeArray(), ConstEdgeArray());
    // An array holding only the terminator is empty.
    EXPECT_TRUE(ConstEdgeArray(none1).isEmpty());
    EXPECT_FALSE(ConstEdgeArray(ab1).isEmpty());
}

TEST_F(EdgeArrays, InterningAnswersOneCanonicalCopy) {
    ThreeProcesses net;
    // The fixture's array helper adds the terminator, as the size of 3 for two edges below shows.
    std::vector<Edge*> first = array({net.pa, net.qa});
    std::vector<Edge*> second = array({net.pa, net.qa});
    std::vector<Edge*> other = array({net.qa, net.pa});
    ConstEdgeArray empty = ConstEdgeArray::empty();
    size_t before = ConstEdgeArray::internedCount();
    ConstEdgeArray x = ConstEdgeArray::intern(first.data());
    // Interning copies the contents: the result does not point at the caller's buffer.
    EXPECT_NE(x.get(), first.data());
    // Equal contents give the same copy and add one interned entry only.
    EXPECT_EQ(ConstEdgeArray::intern(second.data()).get(), x.get());
    EXPECT_EQ(ConstEdgeArray::internedCount(), before + 1);
    // Order counts: the reversed array becomes a second entry.
    EXPECT_NE(ConstEdgeArray::intern(other.data()).get(), x.get());
    EXPECT_EQ(ConstEdgeArray::internedCount(), before + 2);
    // The empty array, and any array holding only a null, both intern to the shared empty array.
    EXPECT_EQ(ConstEdgeArray::intern(empty).get(), empty.get());
    Edge* none[] = {nullptr};
    EXPECT_EQ(ConstEdgeArray::intern(none).get(), empty.get());
    ASSERT_EQ(x.size(), 3);
    EXPECT_EQ(x[0], net.pa);
    EXPECT_EQ(x[1], net.qa);
    // end stops before the terminator, so it covers 2 entries while size reports 3.
    EXPECT_EQ(x.end() - x.begin(), 2);
}

TEST_F(EdgeArrays, ArraysAreFreedWithTheLastSystemOnly) {
    ConstEdgeArray empty = ConstEdgeArray::empty();
    const size_t baseline = ConstEdgeArray::internedCount();
    // No System may be alive, so deleting net below ends the last one.
    ASSERT_EQ(System::liveCount(), 0u);
    // A hundred cycles show that every cycle frees its six single-edge arrays and none builds up.
    for (int cycle = 0; cycle < 100; ++cycle) {
        auto* net = new ThreeProcesses();
        for (Edge* e : {net->pa, net->pb, net->qa, net->qb, net->rb, net->rc}) {
            std::vector<Edge*> a = array({e});
            ConstEdgeArray::intern(a.data());
        }
        EXPECT_EQ(ConstEdgeArray::internedCount(), baseline + 6);
        delete net;
        resetTables();
        ASSERT_EQ(ConstEdgeArray::internedCount(), baseline) << cycle;
    }
    // The shared empty array survives all cycles as the same object.
    EXPECT_EQ(ConstEdgeArray::empty().get(), empty.get());

    // While a second system lives, nothing is freed.
    auto* kept = new ThreeProcesses();
    std::vector<Edge*> a = array({kept->pa, kept->qa});
    ConstEdgeArray x = ConstEdgeArray::intern(a.data());
    {
        // A short-lived System that dies while kept still lives must not free x.
        Ref<System> passing(new System(0));
    }
    // x is still the interned copy and its contents are intact.
    EXPECT_EQ(ConstEdgeArray::intern(a.data()).get(), x.get());
    EXPECT_EQ(x[1], kept->qa);
    delete kept;
}

} // namespace
