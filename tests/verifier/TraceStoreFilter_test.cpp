/*
 * Checks that TraceStoreFilter, given a MemoryTraceStore through the TRACESTORE property, stores
 * each successor the downstream probe accepts. The new record is a child of the record named by
 * the state's traceId, and traceId is then moved to it. A refused successor adds no record.
 */
#include "verifier/TraceStoreFilter.h"

#include <gtest/gtest.h>

#include "ExplorationNetwork.h"
#include "PipelineProbe.h"
#include "runtime/System.h"
#include "verifier/keys.h"

using namespace explore;

TEST(TraceStoreFilter, RecordsAcceptedSuccessorsUnderTheirParents) {
    NetworkShape net;
    net.clocks = 1;
    ProcessShape p;
    p.locations.resize(1);
    net.processes.push_back(p);
    Ref<System> system = build(net);
    Ref<MemoryTraceStore> store(new MemoryTraceStore());
    TraceStoreFilter filter;
    PairProbe probe;
    filter.connect(&probe);
    filter.setProperty(verifier::TRACESTORE, store.get());
    std::int64_t root = store->push(ConstEdgeArray(), -1);

    // Two distinct non-null edge addresses, told apart by value; each row ends in a null entry.
    static Edge* edges[2][2] = {{reinterpret_cast<Edge*>(16), nullptr}, {reinterpret_cast<Edge*>(32), nullptr}};
    SymbolicState* s = makeState(*system, {0});
    s->traceId = root;
    Pair first(s, ConstEdgeArray(edges[0]));
    EXPECT_TRUE(filter.tryPut(&first));
    EXPECT_EQ(s->traceId, 1);
    EXPECT_EQ(store->size(), 2);

    // Refused: no record, whatever the state was given.
    probe.answer = false;
    SymbolicState* t = makeState(*system, {0});
    t->traceId = 1;
    Pair second(t, ConstEdgeArray(edges[1]));
    EXPECT_FALSE(filter.tryPut(&second));
    EXPECT_EQ(store->size(), 2);
    probe.seen.pop_back(); // offered again below, as a fresh successor
    // Reset because a refused put may have changed traceId; the retry must again hang under record
    // 1.
    t->traceId = 1;

    probe.answer = true;
    EXPECT_TRUE(filter.tryPut(&second));
    EXPECT_EQ(t->traceId, 2);
    // Record 2 hangs under record 1, which hangs under root 0, so the trace holds edges[0] then
    // edges[1] and starts at edges[0].
    Ref<Trace> trace = store->createTrace(2);
    ASSERT_EQ(trace->length(), 2);
    EXPECT_EQ(trace->current(), ConstEdgeArray(edges[0]));
    probe.recycleAll();
}
