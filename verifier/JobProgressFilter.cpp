/*
 * For each state, calls progress on the job given through setProperty, if there is one, then
 * returns whatever the downstream answers for that state.
 */
#include "verifier/JobProgressFilter.h"

#include "verifier/AbstractJob.h"
#include "verifier/keys.h"

void JobProgressFilter::setProperty(const char* key, void* value) {
    if (key == verifier::JOB)
        job = static_cast<AbstractJob*>(value);
}

bool JobProgressFilter::tryPut(SymbolicState* state) {
    if (job != nullptr)
        job->progress();
    return downstream->tryPut(state);
}

pipeline::Connectable* createJobProgressFilter(FilterConfiguration*, const char*) { return new JobProgressFilter; }
