#ifndef TEMPEX_TESTS_VERIFIER_COLLECTINGSINK_H
#define TEMPEX_TESTS_VERIFIER_COLLECTINGSINK_H

// The end of a filter under test: records what it is offered and answers as told.

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dbm/fed.h"
#include "runtime/SymbolicState.h"
#include "verifier/pipeline.h"

struct Offered {
    SymbolicState* state;
    dbm::fed_t zone;
    int64_t traceId;
};

class CollectingSink : public pipeline::Sink<std::pair<SymbolicState*, ConstEdgeArray>> {
public:
    std::vector<Offered> offered;
    /// The answer to the k-th offer (true beyond the list).
    std::vector<bool> answers;
    /// The offer of this number is recorded, then throws (-1: none).
    int throwAt = -1;

    bool tryPut(std::pair<SymbolicState*, ConstEdgeArray>* item) override {
        const int k = int(offered.size());
        offered.push_back({item->first, item->first->zone, item->first->traceId});
        if (k == throwAt) throw std::runtime_error("refused by the test");
        return size_t(k) < answers.size() ? answers[size_t(k)] : true;
    }
};

#endif
