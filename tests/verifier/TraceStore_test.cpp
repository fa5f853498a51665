/*
 * Exercises MemoryTraceStore as a tree of records, each an edge array with a parent index, and the
 * Trace objects cut from it. createTrace(to) gives the items on the path from the root down to to,
 * leaving out the root's own item. createTrace(from, to) gives the part of that path below from.
 * Ends out of range yield a NullTrace, a from that is not on the path throws Bug, and concatTraces
 * joins two traces.
 */
#include "verifier/TraceStore.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/Exceptions.h"

namespace {

/// Distinct stand-ins for interned transitions: the store never follows the edges.
ConstEdgeArray item(int k) {
    // Static storage keeps the returned arrays valid after return, and every call writes the same
    // address 16*(k+1) into slot k, so item(k) always compares equal to an earlier item(k); k must
    // stay below 16.
    static Edge* slots[16][2];
    slots[k][0] = reinterpret_cast<Edge*>(std::uintptr_t(16 * (k + 1)));
    return ConstEdgeArray(slots[k]);
}

std::vector<ConstEdgeArray> items(Trace& trace) {
    std::vector<ConstEdgeArray> out;
    // Starts with rewind, so the trace's position before the call does not matter.
    for (trace.rewind(); !trace.atEnd(); trace.next()) out.push_back(trace.current());
    return out;
}

/// Records 0 (root), 1 (parent 0), 2 (parent 1), 3 (parent 2), 4 (parent 1).
void fill(MemoryTraceStore& store) {
    EXPECT_EQ(store.push(ConstEdgeArray(), -1), 0);
    EXPECT_EQ(store.push(item(1), 0), 1);
    EXPECT_EQ(store.push(item(2), 1), 2);
    EXPECT_EQ(store.push(item(3), 2), 3);
    EXPECT_EQ(store.push(item(4), 1), 4);
}

} // namespace

TEST(MemoryTraceStore, TracesCutOutOfTheTree) {
    MemoryTraceStore store;
    fill(store);
    struct Case {
        std::int64_t from, to; // from -2: the one-argument form
        std::vector<int> expected;
        bool null;
    } cases[] = {
        {-2, 3, {1, 2, 3}, false}, {-2, 4, {1, 4}, false}, {-2, 0, {}, false}, {-2, -1, {}, true},
        {-2, 5, {}, true},         {1, 3, {2, 3}, false},  {0, 4, {1, 4}, false}, {3, 3, {}, true},
        {2, -1, {}, true},         {7, 3, {}, true},       {2, 9, {}, true},
    };
    for (const Case& c : cases) {
        Ref<Trace> trace = c.from == -2 ? store.createTrace(c.to) : store.createTrace(c.from, c.to);
        std::vector<ConstEdgeArray> expected;
        for (int k : c.expected) expected.push_back(item(k));
        // A NullTrace is told apart from an ordinary empty trace: to 0 gives an empty ordinary
        // trace, while to -1 or 5 gives a NullTrace.
        EXPECT_EQ(dynamic_cast<NullTrace*>(trace.get()) != nullptr, c.null) << c.from << "->" << c.to;
        EXPECT_EQ(trace->length(), std::int64_t(expected.size()));
        EXPECT_EQ(items(*trace), expected) << c.from << "->" << c.to;
    }
    // Records 2 and 3 are not on the path 0, 1, 4, and -1 is no record, so each call must throw
    // instead of returning a trace.
    for (std::int64_t from : {2, 3, -1}) {
        try {
            store.createTrace(from, 4);
            ADD_FAILURE() << from;
        } catch (const Bug& bug) {
            EXPECT_STREQ(bug.what(), "Invalid arguments in call to MemoryTraceStore::createTrace");
        }
    }
}

// Records stay valid across chunk boundaries, and popping back over a
// boundary and pushing again keeps the indices.
TEST(MemoryTraceStore, PushAndPopAcrossChunks) {
    MemoryTraceStore store;
    // Three records past two full chunks; popping five from n goes back to index 2*chunkSize - 2,
    // so each round crosses a chunk boundary both ways.
    const std::int64_t n = 2 * MemoryTraceStore::chunkSize + 3;
    EXPECT_EQ(store.push(ConstEdgeArray(), -1), 0);
    // One chain: record k hangs under k - 1 and holds item k % 16, since item has 16 slots.
    for (std::int64_t k = 1; k < n; ++k) EXPECT_EQ(store.push(item(int(k % 16)), k - 1), k);
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 5; ++k) store.pop();
        for (int k = 0; k < 5; ++k) EXPECT_EQ(store.push(item(int((n - 5 + k) % 16)), n - 6 + k), n - 5 + k);
    }
    EXPECT_EQ(store.size(), n);
    Ref<Trace> trace = store.createTrace(n - 1);
    ASSERT_EQ(trace->length(), n - 1);
    std::int64_t k = 1;
    for (trace->rewind(); !trace->atEnd(); trace->next(), ++k) ASSERT_EQ(trace->current(), item(int(k % 16)));
    // A trace copies its items: it outlives the records.
    while (store.size() > 0) store.pop();
    // One pop beyond empty is expected not to throw.
    store.pop();
    EXPECT_EQ(trace->length(), n - 1);
    // Record 0 no longer exists, so it cannot serve as a parent.
    EXPECT_THROW(store.push(item(1), 0), Bug);
}

TEST(Trace, NullAndConcatenatedTraces) {
    MemoryTraceStore store;
    fill(store);
    Ref<Trace> empty(new NullTrace());
    EXPECT_TRUE(empty->atEnd());
    EXPECT_TRUE(empty->current().isEmpty());
    Ref<Trace> two = store.createTrace(2);   // 1, 2
    Ref<Trace> one = store.createTrace(1, 4); // 4
    // Concatenating with an empty trace returns the other trace object itself, whether the empty
    // one is a NullTrace or a zero-length trace from the store.
    EXPECT_EQ(concatTraces(empty, two).get(), two.get());
    EXPECT_EQ(concatTraces(two, store.createTrace(0)).get(), two.get());
    Ref<Trace> both = concatTraces(two, one);
    EXPECT_EQ(both->length(), 3);
    EXPECT_EQ(items(*both), (std::vector<ConstEdgeArray>{item(1), item(2), item(4)}));
    both->next(); // at the end: nothing happens
    EXPECT_TRUE(both->atEnd());
    both->rewind();
    EXPECT_EQ(both->current(), item(1));
}
