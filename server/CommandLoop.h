#ifndef TEMPEX_SERVER_COMMANDLOOP_H
#define TEMPEX_SERVER_COMMANDLOOP_H

// The command loop: reads one command line at a time, runs its handler and
// turns failures into error replies.

#include <cstdio>
#include <ostream>
#include <string_view>

#include "server/Commands.h"

struct Command {
    const char* name;
    int number;
    /// Null for "quit".
    CommandHandler handler;
};

/// The command of exactly that name (case-sensitive, whole line); null
/// when there is none.
const Command* lookupCommand(std::string_view line);

/// Writes the greeting, then runs commands until the end of input, "quit"
/// or a failure that ends the server. Answers the exit status: 0 at the end
/// of input and on "quit", 1 after the error reply of a failure other than
/// a protocol error, an input error or exhausted memory. The model checker
/// is released on every way out.
int runServer(std::FILE* in, std::ostream& out);

#endif
