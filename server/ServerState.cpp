#include "server/ServerState.h"

ServerOptions serverOptions;

void dropModelChecker() {}

void releaseModelCheckerAtExit() { dropModelChecker(); }
