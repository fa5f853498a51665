#include "verifier/QueryFilter.h"

#include "runtime/SymbolicState.h"
#include "verifier/keys.h"

void QueryFilter::setProperty(const char* key, void* value) {
    if (key == verifier::EXPRESSION) expression = static_cast<Expression*>(value);
}

bool QueryFilter::tryPut(SymbolicState* state) {
    try {
        if (expression->evaluate(state) != 0) {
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
