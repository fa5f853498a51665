#ifndef TEMPEX_SERVER_SERVERSTATE_H
#define TEMPEX_SERVER_SERVERSTATE_H

// What the server keeps from one command to the next: the current model,
// its model checker, the option record and the syntax flag of the loader.

#include "base/Object.h"
#include "verifier/ServerOptions.h"

namespace KELM {
class TimedAutomataSystem;
}
class ModelChecker;

/// The current parsed model, owned by the server; null until one loads.
extern KELM::TimedAutomataSystem* currentSystem;
/// The model checker of currentSystem under serverOptions; null when there
/// is none (it is built again when a command needs it).
extern Ref<ModelChecker> currentModelChecker;
extern ServerOptions serverOptions;
/// TEMPEX_OLD_SYNTAX was present at start-up.
extern const bool oldSyntax;

/// Builds the model checker when there is none: ProtocolError
/// "No system received" without a current model. Compile errors are left in
/// the model's error list; any other failure keeps nothing and passes on.
void ensureModelChecker();
/// Releases the current model checker.
void dropModelChecker();
/// The at-exit hook: releases the current model checker.
void releaseModelCheckerAtExit();

#endif
