#ifndef TEMPEX_SERVER_VERDICTREPLY_H
#define TEMPEX_SERVER_VERDICTREPLY_H

// The part of the modelCheck reply that follows "ok": the verdict letter,
// then "-1 0 " or the diagnostic trace. Tests write it to compare replies
// byte for byte without going through the protocol.

#include <ostream>

#include "base/Object.h"

class AbstractJob;
class ModelChecker;
class Trace;

/// The verdict of status (one of SATISFIED, NOT_SATISFIED, MAYBE, ERROR; a
/// Bug otherwise), then the trace: prefix followed by continuation when
/// there is one, replayed over the checker's current system from its
/// initial state. job tells the property kind and the formula of the
/// replay; the states are written with the minimal constraint set.
/// ProtocolError "$Cannot_generate_trace" when the trace cannot be rebuilt,
/// after its lengths are written.
void writeVerdictReply(std::ostream& out, ModelChecker& checker, AbstractJob& job, int status, const Ref<Trace>& prefix,
                       const Ref<Trace>& continuation);

#endif
