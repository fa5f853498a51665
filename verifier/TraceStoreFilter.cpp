#include "verifier/TraceStoreFilter.h"

#include "runtime/SymbolicState.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/keys.h"

void TraceStoreFilter::setProperty(const char* key, void* value) {
    if (key == verifier::TRACESTORE) store = static_cast<TraceStore*>(value);
}

bool TraceStoreFilter::tryPut(std::pair<SymbolicState*, ConstEdgeArray>* pair) {
    SymbolicState* state = pair->first;
    std::int64_t parent = state->traceId;
    std::int64_t index;
    try {
        index = store->push(pair->second, parent);
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    state->traceId = index;
    // A refused successor leaves no record. After an exception the record
    // stays: the state may already be stored under it.
    bool accepted = downstream->tryPut(pair);
    if (!accepted) store->pop();
    return accepted;
}

pipeline::Connectable* createTraceStoreFilter(FilterConfiguration*, const char*) { return new TraceStoreFilter(); }
