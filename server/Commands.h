#ifndef TEMPEX_SERVER_COMMANDS_H
#define TEMPEX_SERVER_COMMANDS_H

// The command handlers. Each reads whatever further input its command takes
// from in and writes its whole reply to out; failures leave as exceptions,
// which the command loop answers after what the handler already wrote.

#include <cstdio>
#include <ostream>

using CommandHandler = void (*)(std::FILE* in, std::ostream& out);

/// Reads option lines up to a dot line.
void setOptions(std::FILE* in, std::ostream& out);
/// The option document.
void getOptionsInfo(std::FILE* in, std::ostream& out);
/// The version banner.
void version(std::FILE* in, std::ostream& out);

#endif
