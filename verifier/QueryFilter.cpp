#include "verifier/QueryFilter.h"

#include <cassert>

#include "runtime/LocationTests.h"
#include "runtime/SymbolicState.h"
#include "verifier/keys.h"

void QueryFilter::setProperty(const char* key, void* value) {
    if (key != verifier::EXPRESSION) return;
    expression = static_cast<Expression*>(value);
    tested.clear();
    testedLocations.clear();
    values.clear();
    std::vector<LocationTest> tests;
    if (!collectLocationTests(expression.get(), tests)) return;

    // One mixed-radix digit per tested process: 0 for none of its tested
    // locations, k for the k-th.
    uint64_t combinations = 1;
    for (size_t i = 0; i < tests.size(); ++i) {
        bool known = false;
        for (const TestedProcess& t : tested) known = known || t.process == tests[i].process;
        if (known) continue;
        TestedProcess t{tests[i].process, uint32_t(testedLocations.size()), 0};
        for (size_t j = i; j < tests.size(); ++j) {
            if (tests[j].process != t.process) continue;
            testedLocations.push_back(tests[j].location);
            ++t.count;
        }
        tested.push_back(t);
        combinations *= t.count + 1;
        if (combinations > valueLimit) {
            tested.clear();
            testedLocations.clear();
            return;
        }
    }
    values.assign(size_t(combinations), -1);
}

uint32_t QueryFilter::keyOf(const SymbolicState& state) const {
    uint32_t key = 0;
    for (const TestedProcess& t : tested) {
        assert(t.process >= 0 && t.process < state.processCount);
        const Location* at = state.locations[t.process];
        const Location* const* locations = testedLocations.data() + t.first;
        uint32_t digit = 0;
        for (uint32_t k = 0; k < t.count; ++k) {
            if (locations[k] == at) {
                digit = k + 1;
                break;
            }
        }
        key = key * (t.count + 1) + digit;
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
