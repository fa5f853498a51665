#ifndef TEMPEX_VERIFIER_JOBPROGRESSFILTER_H
#define TEMPEX_VERIFIER_JOBPROGRESSFILTER_H

#include "verifier/pipeline.h"

class AbstractJob;
class FilterConfiguration;
class SymbolicState;

/// Reports every state that passes to the job, then offers it downstream.
class JobProgressFilter : public pipeline::AbstractFilter<SymbolicState, SymbolicState> {
public:
    /// Keeps "verifier:JOB"; every other key is ignored, not passed on.
    void setProperty(const char* key, void* value) override;
    /// The downstream's answer.
    bool tryPut(SymbolicState* state) override;

private:
    AbstractJob* job = nullptr;
};

/// Factory of "progress-filter".
pipeline::Connectable* createJobProgressFilter(FilterConfiguration* configuration, const char* name);

#endif
