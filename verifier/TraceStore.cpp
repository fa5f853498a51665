/*
 * Keeps trace records in 4096-entry arrays addressed by the index's high and low bits, and
 * rebuilds traces by following parent indices to a root or to a given ancestor. push and pop move
 * only the last index and share one spare chunk.
 */
#include "verifier/TraceStore.h"

#include "runtime/Exceptions.h"

MemoryTraceStore::~MemoryTraceStore() {
    for (Record* chunk : chunks) delete[] chunk;
    delete[] spare;
}

std::int64_t MemoryTraceStore::push(ConstEdgeArray edges, std::int64_t parent) {
    // A parent always precedes its child, so every walk up the tree ends.
    if (parent < -1 || parent >= count) throw Bug("Trace record parent out of range");
    std::int64_t index = count;
    // Example: index 4097 is chunk 1, slot 1; a new chunk is needed only when index opens one, at
    // multiples of 4096.
    size_t chunk = size_t(index >> chunkBits);
    if (chunk == chunks.size()) {
        Record* fresh = spare != nullptr ? spare : new Record[chunkSize];
        chunks.push_back(fresh);
        spare = nullptr;
    }
    chunks[chunk][index & (chunkSize - 1)] = Record{edges, parent};
    count = index + 1;
    return index;
}

void MemoryTraceStore::pop() {
    if (count == 0) return;
    --count;
    // Example: count falling from 4097 to 4096 leaves chunk 1 without records.
    if ((count & (chunkSize - 1)) == 0) {
        // The last chunk is empty now: keep it as the spare.
        delete[] spare;
        spare = chunks.back();
        chunks.pop_back();
    }
}

Ref<Trace> MemoryTraceStore::createTrace(std::int64_t index) {
    if (index < 0 || index >= count) return Ref<Trace>(new NullTrace());
    size_t length = 0;
    // The root's record adds no item: a trace holds only the transitions below the root.
    for (std::int64_t i = index; at(i).parent != -1; i = at(i).parent) ++length;
    // Filled from the back, so the items come out root first without reversal.
    std::vector<ConstEdgeArray> items(length);
    for (std::int64_t i = index; at(i).parent != -1; i = at(i).parent) items[--length] = at(i).edges;
    return Ref<Trace>(new MTSTrace(std::move(items)));
}

Ref<Trace> MemoryTraceStore::createTrace(std::int64_t from, std::int64_t to) {
    if (from == to || to < 0 || from >= count || to >= count) return Ref<Trace>(new NullTrace());
    size_t length = 0;
    std::int64_t i = to;
    do {
        // Reaching a root before from means that to does not descend from it.
        if (at(i).parent == -1) throw Bug("Invalid arguments in call to MemoryTraceStore::createTrace");
        ++length;
        i = at(i).parent;
    } while (i != from);
    std::vector<ConstEdgeArray> items(length);
    for (i = to; i != from; i = at(i).parent) items[--length] = at(i).edges;
    return Ref<Trace>(new MTSTrace(std::move(items)));
}
