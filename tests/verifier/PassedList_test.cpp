/*
 * Tests three passed lists (storage, convex hull and bit state) through one fixture that builds
 * each over a small store network, connects a recording sink and wraps each state in a successor
 * pair with an empty edge array. tryPut answers true and forwards the pair to the sink when no
 * added state covers the offered one, and false otherwise. add stores a state, after which the
 * fixture recycles it. The parameterized tests run on every kind; the fixed tests check storage
 * inclusion zone by zone, judgment by hull, and how the bit-state list sizes and lazily allocates
 * its bit array.
 */
#include "verifier/BitStatePassedList.h"
#include "verifier/PassedList.h"
#include "verifier/keys.h"

#include "RecordingSink.h"
#include "StoreNetwork.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Successor = PassedList::Successor;

// Chooses which of the three factories makeList calls.
enum class Kind { Storage, Hull, BitState };

class PassedListTest : public ::testing::TestWithParam<Kind> {
protected:
    StoreNetwork net{2, 2, 2, 1};
    RecordingSink sink;

    // Sets the system and the sink, then calls init, and hands ownership of the new list to the
    // caller.
    std::unique_ptr<PassedList> makeList(Kind kind) {
        PassedList* list = kind == Kind::Storage ? createStoragePassedList()
                           : kind == Kind::Hull  ? createConvexHullPassedList()
                                                 : createBitStatePassedList();
        list->setProperty(verifier::SYSTEM, net.system);
        list->connect(&sink);
        list->init();
        return std::unique_ptr<PassedList>(list);
    }
    // Every state made here has the discrete part {0, 1}, so two such states differ only by their
    // integer and their zone.
    SymbolicState* make(std::vector<std::pair<int, int>> box, int integer = 0) {
        return net.state({0, 1}, {integer}, net.box(box));
    }
    bool offer(PassedList& list, SymbolicState* s) {
        Successor pair(s, ConstEdgeArray());
        return list.tryPut(&pair);
    }
    // The state is recycled right after add, so the list must not keep this pointer.
    void add(PassedList& list, SymbolicState* s) {
        list.add(s);
        SymbolicState::recycle(s);
    }
};

TEST_P(PassedListTest, OnlyAddedStatesArePassed) {
    std::unique_ptr<PassedList> list = makeList(GetParam());
    EXPECT_TRUE(offer(*list, make({{0, 2}, {0, 2}})));
    EXPECT_TRUE(offer(*list, make({{0, 2}, {0, 2}})));
    // Offered states are not remembered: only add makes a state passed, so both equal offers reach
    // the sink.
    EXPECT_EQ(sink.received.size(), 2u);
    add(*list, make({{0, 2}, {0, 2}}));
    SymbolicState* refused = make({{0, 2}, {0, 2}});
    EXPECT_FALSE(offer(*list, refused));
    SymbolicState* next = net.system->newState();
    // The pool hands back the last recycled state first, so the pointers match only if tryPut
    // recycled the refused state.
    EXPECT_EQ(next, refused) << "a refused state goes back to the pool";
    SymbolicState::recycle(next);
    // A smaller zone of the same discrete part is passed for the exact
    // lists; the bit-state list only knows the hash of the state it saw.
    EXPECT_EQ(offer(*list, make({{1, 2}, {1, 2}})), GetParam() == Kind::BitState);
    // Integer 1 gives a different discrete part, so no added state can cover it in any kind.
    EXPECT_TRUE(offer(*list, make({{0, 2}, {0, 2}}, 1)));
    // After clear the same state is new again.
    list->clear();
    EXPECT_TRUE(offer(*list, make({{0, 2}, {0, 2}})));
}

TEST_P(PassedListTest, EveryZoneOfAnAddedStateIsPassed) {
    if (GetParam() == Kind::BitState) GTEST_SKIP() << "bits stand for whole federations";
    std::unique_ptr<PassedList> list = makeList(GetParam());
    dbm::fed_t two = net.box({{0, 1}, {0, 1}});
    two.unionWith(net.box({{3, 4}, {3, 4}}));
    add(*list, net.state({0, 1}, {0}, two));
    // Each zone of the added two-zone federation is covered on its own, and so is the whole
    // federation.
    EXPECT_FALSE(offer(*list, make({{3, 4}, {3, 4}})));
    EXPECT_FALSE(offer(*list, make({{0, 1}, {0, 1}})));
    EXPECT_FALSE(offer(*list, net.state({0, 1}, {0}, two)));
}

// Only the {0,1} box was added, so the {3,4} zone of the offer is not included and the state
// passes.
TEST_F(PassedListTest, AStateIsPassedOnlyWhenEveryZoneIsIncluded) {
    std::unique_ptr<PassedList> list = makeList(Kind::Storage);
    add(*list, make({{0, 1}, {0, 1}}));
    dbm::fed_t two = net.box({{0, 1}, {0, 1}});
    two.unionWith(net.box({{3, 4}, {3, 4}}));
    EXPECT_TRUE(offer(*list, net.state({0, 1}, {0}, two)));
}

// The added box {0,4} contains the hull of {0,1} and {3,4}, so the union is refused.
TEST_F(PassedListTest, OverAHullSetAStateIsJudgedByItsHull) {
    std::unique_ptr<PassedList> list = makeList(Kind::Hull);
    add(*list, make({{0, 4}, {0, 4}}));
    dbm::fed_t two = net.box({{0, 1}, {0, 1}});
    two.unionWith(net.box({{3, 4}, {3, 4}}));
    EXPECT_FALSE(offer(*list, net.state({0, 1}, {0}, two)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PassedListTest,
                         ::testing::Values(Kind::Storage, Kind::Hull, Kind::BitState));

TEST_F(PassedListTest, BitStateSizeIsClampedAndAnUnchangedSizeKeepsTheBits) {
    struct Case {
        int size;
        int bits;
    };
    // Sizes below 5 (including negative ones) become 5 and sizes above 32 become 32; values in
    // between are kept.
    const Case cases[] = {{3, 5}, {-3, 5}, {5, 5}, {20, 20}, {32, 32}, {40, 32}};
    for (const Case& c : cases) {
        BitStatePassedList list;
        int size = c.size;
        list.setProperty(verifier::PASSEDSIZE, &size);
        EXPECT_EQ(list.getBits().getBits(), c.bits) << c.size;
        EXPECT_FALSE(list.getBits().allocated()) << "the array waits for its first use";
    }
    BitStatePassedList list;
    list.connect(&sink);
    int size = 3;
    list.setProperty(verifier::PASSEDSIZE, &size);
    // Clearing a list whose array was never allocated must not allocate it.
    list.clear(); // never used: nothing to clear
    add(list, make({{0, 2}, {0, 2}}));
    EXPECT_TRUE(list.getBits().allocated());
    // Size 3 is raised to 5 bits, giving 2^5 = 32 bits, which is 4 bytes.
    EXPECT_EQ(list.getBits().byteSize(), 4u);
    // Setting the same size again keeps the allocated bits, so the added state stays passed.
    list.setProperty(verifier::PASSEDSIZE, &size);
    EXPECT_FALSE(offer(list, make({{0, 2}, {0, 2}}))) << "the same size keeps the bits";
    size = 6;
    // A new size drops the array, so the state seen before is forgotten and passes again.
    list.setProperty(verifier::PASSEDSIZE, &size);
    EXPECT_FALSE(list.getBits().allocated());
    EXPECT_TRUE(offer(list, make({{0, 2}, {0, 2}})));
}

} // namespace
