#ifndef TEMPEX_VERIFIER_TRACESTOPSINK_H
#define TEMPEX_VERIFIER_TRACESTOPSINK_H

#include <cstdint>

#include "verifier/LivenessReport.h"
#include "verifier/pipeline.h"

/// The end of a liveness or leads-to search: keeps the counter-example's
/// trace identifiers and stops the search at the first report.
class TraceStopSink : public pipeline::Sink<LivenessReport> {
public:
    /// target receives "verifier:STOP".
    explicit TraceStopSink(pipeline::Connectable* target) : target(target) {}

    bool tryPut(LivenessReport* report) override;

    bool found = false;
    std::int64_t first = -1;
    std::int64_t second = -1;

private:
    pipeline::Connectable* target;
};

#endif
