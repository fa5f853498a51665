#include "verifier/QueryFilter.h"

#include <cassert>

#include "runtime/LocationTests.h"
#include "runtime/SymbolicState.h"
#include "verifier/keys.h"

void QueryFilter::setProperty(const char* key, void* value) {
    if (key != verifier::EXPRESSION) return;
    expression = static_cast<Expression*>(value);
    tests.clear();
    values.clear();
    std::vector<LocationTest> found;
    if (!collectLocationTests(expression.get(), found)) return;

    // The key is a mixed-radix number of one digit per tested process: 0
    // when it is in none of its tested locations, k in the k-th. A process
    // is in one location at a time, so the key is the sum of the weights of
    // the tests that hold.
    uint64_t combinations = 1;
    std::vector<bool> placed(found.size(), false);
    for (size_t i = 0; i < found.size(); ++i) {
        if (placed[i]) continue;
        uint32_t digit = 0;
        for (size_t j = i; j < found.size(); ++j) {
            if (found[j].process != found[i].process) continue;
            placed[j] = true;
            tests.push_back({found[j].process, found[j].location, uint32_t(++digit * combinations)});
        }
        combinations *= digit + 1;
        if (combinations > valueLimit) {
            tests.clear();
            return;
        }
    }
    values.assign(size_t(combinations), -1);
}

uint32_t QueryFilter::keyOf(const SymbolicState& state) const {
    uint32_t key = 0;
    for (const WeighedTest& t : tests) {
        assert(t.process >= 0 && t.process < state.processCount);
        key += state.locations[t.process] == t.location ? t.weight : 0;
    }
    return key;
}

bool QueryFilter::satisfies(SymbolicState* state) {
    if (values.empty()) return expression->evaluate(state) != 0;
    int8_t& value = values[keyOf(*state)];
    // A failing evaluation leaves the value unknown: the next state of this
    // combination fails alike.
    if (value < 0) value = expression->evaluate(state) != 0 ? 1 : 0;
    return value != 0;
}

bool QueryFilter::tryPut(SymbolicState* state) {
    try {
        if (satisfies(state)) {
            // The state's zone is changed zone by zone: keep the whole result.
            dbm::fed_t result = state->zone;
            for (const dbm::zone_t& zone : result) {
                state->zone.assignZone(zone);
                downstream->tryPut(state);
            }
        }
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    SymbolicState::recycle(state);
    return true;
}

pipeline::Connectable* createQueryFilter(FilterConfiguration*, const char*) { return new QueryFilter(); }
