#ifndef TEMPEX_SERVER_SERVERSTATE_H
#define TEMPEX_SERVER_SERVERSTATE_H

// What the server keeps from one command to the next: the option record.

#include "server/ServerOptions.h"

extern ServerOptions serverOptions;

/// Releases what was built from the options (nothing so far).
void dropModelChecker();
/// The at-exit hook.
void releaseModelCheckerAtExit();

#endif
