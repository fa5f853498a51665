#ifndef TEMPEX_TESTS_VERIFIER_PIPELINEPROBE_H
#define TEMPEX_TESTS_VERIFIER_PIPELINEPROBE_H

// Sinks that record what reaches them, for the filter tests.

#include <stdexcept>
#include <utility>
#include <vector>

#include "dbm/fed.h"
#include "runtime/ConstEdgeArray.h"
#include "runtime/SymbolicState.h"
#include "verifier/pipeline.h"

namespace explore {

using Pair = std::pair<SymbolicState*, ConstEdgeArray>;

/// Records each pair with a share of its state's zone at that moment; keeps
/// the states (the test recycles them) and answers `answer`. Throws on the
/// offer numbered throwAt (from 0) after taking the state, as an owner that
/// recycles it would.
struct PairProbe : pipeline::Sink<Pair> {
    struct Seen {
        SymbolicState* state;
        ConstEdgeArray edges;
        dbm::fed_t zone;
    };
    std::vector<Seen> seen;
    bool answer = true;
    int throwAt = -1;

    bool tryPut(Pair* pair) override {
        if (int(seen.size()) == throwAt) {
            throwAt = -1;
            SymbolicState::recycle(pair->first);
            throw std::runtime_error("probe");
        }
        seen.push_back({pair->first, pair->second, pair->first->zone});
        return answer;
    }
    void recycleAll() {
        for (auto& s : seen) SymbolicState::recycle(s.state);
        seen.clear();
    }
};

/// Records borrowed states: the pointer and a share of the zone.
struct StateProbe : pipeline::Sink<SymbolicState> {
    std::vector<std::pair<SymbolicState*, dbm::fed_t>> seen;
    bool tryPut(SymbolicState* state) override {
        seen.push_back({state, state->zone});
        return true;
    }
};

} // namespace explore

#endif
