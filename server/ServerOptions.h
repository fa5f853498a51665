#ifndef TEMPEX_SERVER_SERVEROPTIONS_H
#define TEMPEX_SERVER_SERVEROPTIONS_H

// The option record is the model checker's input, so it is defined beside
// it; the server keeps one and sets it.
#include "verifier/ServerOptions.h"

#endif
