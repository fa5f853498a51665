/*
 * The model checker is built from the current model and options only when a command needs it.
 * Commands that change the model or options drop it.
 */
#include "server/ServerState.h"

#include <cstdlib>

#include "model/TimedAutomataSystem.h"
#include "server/ProtocolError.h"
#include "verifier/ModelChecker.h"

KELM::TimedAutomataSystem* currentSystem = nullptr;
Ref<ModelChecker> currentModelChecker;
ServerOptions serverOptions;
// Read once, at static initialisation.
const bool oldSyntax = std::getenv("TEMPEX_OLD_SYNTAX") != nullptr;

void ensureModelChecker()
{
    if (currentModelChecker) {
        return;
    }
    if (currentSystem == nullptr) {
        throw ProtocolError("No system received");
    }
    currentModelChecker = new ModelChecker(currentSystem, serverOptions);
}

void dropModelChecker() { currentModelChecker = nullptr; }

void releaseModelCheckerAtExit() { dropModelChecker(); }
