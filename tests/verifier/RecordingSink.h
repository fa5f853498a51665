#ifndef TEMPEX_TESTS_VERIFIER_RECORDINGSINK_H
#define TEMPEX_TESTS_VERIFIER_RECORDINGSINK_H

// The end of a test pipeline: keeps what reached it (integers, zone, trace
// id, stored flag) and gives every state back to the pool.

#include "runtime/Location.h"
#include "runtime/SymbolicState.h"
#include "verifier/pipeline.h"

#include <cstdint>
#include <utility>
#include <vector>

struct Received {
    std::vector<int> locations;
    std::vector<int> integers;
    dbm::fed_t zone;
    int64_t traceId;
    int stored;
};

class RecordingSink : public pipeline::Sink<std::pair<SymbolicState*, ConstEdgeArray>> {
public:
    bool tryPut(std::pair<SymbolicState*, ConstEdgeArray>* pair) override {
        SymbolicState* s = pair->first;
        Received r{{}, {}, s->zone, s->traceId, s->stored};
        for (int p = 0; p < s->processCount; ++p) r.locations.push_back(s->locations[p]->getLocalIndex());
        r.integers.assign(s->integers.getValues(), s->integers.getValues() + s->integers.getCount());
        received.push_back(r);
        SymbolicState::recycle(s);
        return true;
    }
    std::vector<Received> received;
};

#endif
