/*
 * Keeps the status and traces the model checker reports, and turns its failures into
 * ProtocolError.
 */
#include "server/Job.h"

#include "server/ProtocolError.h"

void Job::setTraces(Ref<Trace> prefixTrace, Ref<Trace> continuationTrace)
{
    prefix = std::move(prefixTrace);
    continuation = std::move(continuationTrace);
}

void Job::fail(const std::string& message) { throw ProtocolError("%s", message.c_str()); }
