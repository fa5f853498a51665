/*
 * Tests the state orders made by createStateOrder: kind 0 is a queue, 1 a stack and 2 a priority
 * order, and other kinds give nullptr. Each item is a pointer into a static alphabet, so drain
 * spells the output as letters. Each "state" is a fake pointer whose value pointerPriority reads
 * back as its priority. The tests also cover ties, gets from an empty order, priority buckets
 * being made again, clones, and wrap-around of the queue ring.
 */
#include "verifier/PriorityOrder.h"
#include "verifier/QueueOrder.h"
#include "verifier/StackOrder.h"
#include "verifier/StateOrder.h"

#include "runtime/Exceptions.h"
#include "verifier/keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The priority of a "state" is the pointer's value: orders never read a state
// but through the priority function.
SymbolicState* withPriority(int p) { return reinterpret_cast<SymbolicState*>(intptr_t(p)); }
// Undoes withPriority; small values survive the round trip through intptr_t.
int pointerPriority(SymbolicState* s) { return int(reinterpret_cast<intptr_t>(s)); }

void setPriorityFunction(StateOrder<void const*>& order) {
    order.setProperty(verifier::PRIORITYFUNCTION, reinterpret_cast<void*>(&pointerPriority));
}

// Each letter maps to one fixed address, so items can be compared by pointer and read back by
// their first character.
const char* key(char c) {
    static const char names[] = "abcdefghijklmnopqrstuvwxyz";
    return &names[c - 'a'];
}

// Gets until the order is empty and appends the letter each item points at.
std::string drain(StateOrder<void const*>& order) {
    std::string out;
    void const* item;
    while (order.get(item)) out += *static_cast<const char*>(item);
    return out;
}

TEST(StateOrder, KindsGiveQueueStackPriorityOrNothing) {
    struct Case {
        int kind;
        std::string order; // of a, b, c put with priorities 2, 1, 2
    };
    // Priority kind "bca": the lowest priority, 1, comes first, and of the two at priority 2 the
    // later c comes before a.
    const Case cases[] = {{0, "abc"}, {1, "cba"}, {2, "bca"}};
    for (const Case& c : cases) {
        std::unique_ptr<StateOrder<void const*>> order(createStateOrder<void const*>(c.kind));
        ASSERT_NE(order, nullptr);
        setPriorityFunction(*order);
        order->put(withPriority(2), key('a'));
        order->put(withPriority(1), key('b'));
        order->put(withPriority(2), key('c'));
        EXPECT_EQ(order->size(), 3);
        EXPECT_EQ(drain(*order), c.order) << "kind " << c.kind;
        EXPECT_EQ(order->size(), 0);
    }
    for (int kind : {-1, 3, 4}) EXPECT_EQ(createStateOrder<void const*>(kind), nullptr);
    // Kind 3 is refused for the pair item type as well.
    EXPECT_EQ((createStateOrder<std::pair<unsigned, void const*>>(3)), nullptr);
}

TEST(StateOrder, PriorityTiesGoToTheLastPut) {
    PriorityOrder<void const*> order;
    setPriorityFunction(order);
    const std::pair<char, int> puts[] = {{'a', 5}, {'b', 3}, {'c', 5}, {'d', 3}};
    for (auto p : puts) order.put(withPriority(p.second), key(p.first));
    // Priority 3 goes before 5, and within each priority the later put wins: d before b, c before
    // a.
    EXPECT_EQ(drain(order), "dbca");
}

TEST(StateOrder, EmptyGetLeavesOutUntouched) {
    for (int kind = 0; kind < 3; ++kind) {
        std::unique_ptr<StateOrder<void const*>> order(createStateOrder<void const*>(kind));
        void const* out = key('z');
        EXPECT_FALSE(order->get(out));
        EXPECT_EQ(out, key('z'));
        EXPECT_EQ(order->size(), 0);
    }
}

TEST(StateOrder, EmptiedPriorityBucketIsMadeAgain) {
    // A bucket emptied by get goes; a later put of its priority starts a new
    // one, which then sorts with the others again.
    PriorityOrder<void const*> order;
    setPriorityFunction(order);
    order.put(withPriority(4), key('a'));
    order.put(withPriority(7), key('b'));
    void const* out;
    ASSERT_TRUE(order.get(out));
    // Taking a empties the priority-4 bucket.
    EXPECT_EQ(out, key('a'));
    order.put(withPriority(9), key('c'));
    order.put(withPriority(4), key('d'));
    order.put(withPriority(1), key('e'));
    // d starts a new priority-4 bucket, which must still sort among 1, 7 and 9, giving e, d, b, c.
    EXPECT_EQ(drain(order), "edbc");
}

TEST(StateOrder, ClonesAreEmptyAndAClonedPriorityOrderHasNoFunction) {
    for (int kind = 0; kind < 3; ++kind) {
        std::unique_ptr<StateOrder<void const*>> order(createStateOrder<void const*>(kind));
        setPriorityFunction(*order);
        order->put(withPriority(1), key('a'));
        std::unique_ptr<StateOrder<void const*>> copy(order->clone());
        EXPECT_EQ(copy->size(), 0);
        if (kind == 2) {
            // Only the priority order needs a function, and a clone of it must throw Bug on put
            // until one is set.
            EXPECT_THROW(copy->put(withPriority(1), key('b')), Bug);
            setPriorityFunction(*copy);
        }
        copy->put(withPriority(1), key('b'));
        EXPECT_EQ(drain(*copy), "b");
        // The clone and the original keep separate contents.
        EXPECT_EQ(drain(*order), "a");
    }
}

TEST(StateOrder, QueueKeepsOrderAcrossGrowthAndWrapAround) {
    // Interleaved puts and gets wrap the ring; growth must keep the order.
    QueueOrder<std::pair<unsigned, void const*>> order;
    unsigned next = 0, expected = 0;
    for (int round = 0; round < 50; ++round) {
        // Each round puts round % 7 + 3 items and gets round % 5 + 1. Puts outpace gets, so the
        // backlog grows and the ring both wraps and grows while the numbers must come out in
        // sequence.
        for (int i = 0; i < round % 7 + 3; ++i) order.put(nullptr, {next++, nullptr});
        for (int i = 0; i < round % 5 + 1; ++i) {
            std::pair<unsigned, void const*> out;
            ASSERT_TRUE(order.get(out));
            EXPECT_EQ(out.first, expected++);
        }
    }
    std::pair<unsigned, void const*> out;
    while (order.get(out)) EXPECT_EQ(out.first, expected++);
    // After the final drain, every number put has been got exactly once and in order.
    EXPECT_EQ(expected, next);
}

} // namespace
