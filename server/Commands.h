#ifndef TEMPEX_SERVER_COMMANDS_H
#define TEMPEX_SERVER_COMMANDS_H

// The command handlers. Each reads whatever further input its command takes
// from in and writes its whole reply to out; failures leave as exceptions,
// which the command loop answers after what the handler already wrote.

#include <cstdio>
#include <ostream>

using CommandHandler = void (*)(std::FILE* in, std::ostream& out);

/// Loads a model document and makes it current. Errors in the document keep
/// the previous model; compile errors, an undefined initial state and
/// memory running out while it compiles leave no model current.
void newXMLSystem2(std::FILE* in, std::ostream& out);
/// The initial state after time has passed in it.
void getInitialState(std::FILE* in, std::ostream& out);
/// The transitions, successors and deadlocks of a client state.
void getTransitions(std::FILE* in, std::ostream& out);
/// Verifies one query: the verdict and the trace, if any.
void modelCheck(std::FILE* in, std::ostream& out);
/// Reads option lines up to a dot line.
void setOptions(std::FILE* in, std::ostream& out);
/// The option document.
void getOptionsInfo(std::FILE* in, std::ostream& out);
/// The version banner.
void version(std::FILE* in, std::ostream& out);

#endif
