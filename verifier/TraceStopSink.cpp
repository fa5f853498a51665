/*
 * Keeps the report's trace identifiers, raises STOP on target and accepts every report.
 */
#include "verifier/TraceStopSink.h"

#include "verifier/keys.h"

bool TraceStopSink::tryPut(LivenessReport* report) {
    first = report->first;
    second = report->second;
    found = true;
    bool yes = true;
    target->setProperty(verifier::STOP, &yes);
    return true;
}
