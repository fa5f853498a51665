#ifndef TEMPEX_SERVER_PROTOCOL_H
#define TEMPEX_SERVER_PROTOCOL_H

// The routines of the line protocol that every command handler uses: the
// bounded reads of command lines, short lines and client blocks, the number
// and truth-value parsers, and the writers of dotted texts, word lists,
// states and diagnostics. Reads take the input stream so that tests can use
// a stream of their own; lines are byte strings of their real length, so a
// NUL byte neither ends nor shortens one.

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/Positions.h"

class SymbolicState;

/// Longest command line the loop looks at; the rest of a longer line is
/// dropped.
constexpr std::size_t maxCommandLength = 18;
/// Longest short line (setOptions and getTransitions); the rest of a longer
/// line is dropped.
constexpr std::size_t maxLineLength = 98;
/// Largest client block (model document or query). Far above any real
/// document; a longer block is read to its end in constant memory and
/// refused.
constexpr std::size_t maxBlockLength = std::size_t(256) << 20;

/// The next character of the input, skipping every carriage return; EOF
/// when input ends or fails.
int readCharSkippingCR(std::FILE* in = stdin);

/// Reads one line without its newline into line, keeping its first
/// maxLength bytes and dropping the rest up to the newline. Carriage returns
/// are kept. False when input ended before any byte was read; a last line
/// without newline is a line.
bool readBoundedLine(std::string& line, std::size_t maxLength, std::FILE* in = stdin);

/// A short line of at most maxLineLength bytes. At the end of input it
/// answers as for an empty line.
std::string readLine(std::FILE* in = stdin);

/// Reads a client block: everything up to the first line holding a single
/// "." that follows a newline. Carriage returns are dropped, the newline in
/// front of the dot line belongs to the block, dots are not undoubled.
/// False when input ends or fails before the dot line, and for a block
/// longer than limit or holding a NUL byte (the loader and the query parser
/// take C strings): such a block is read to its dot line in constant memory
/// and left empty. When memory for the block runs out, the block is read to
/// its dot line all the same and std::bad_alloc is thrown then.
bool readBlock(std::string& block, std::FILE* in = stdin, std::size_t limit = maxBlockLength);

/// The decimal integer at the start of text as "%d" reads it (leading white
/// space and a sign allowed, trailing characters ignored), clamped to the
/// int range. ProtocolError "Bad integer value" without digits.
int parseInteger(std::string_view text);

/// '0' or 'F' false, '1' or 'T' true; ProtocolError
/// "Protocol violation: T, F, 0 or 1 expected" otherwise.
bool parseBoolean(char c);

/// The text with every "." doubled, then ".\n".
void writeDotted(std::ostream& out, std::string_view text);

/// Each word followed by a blank, then ".\n".
void writeWordList(std::ostream& out, const std::vector<std::string>& words);

/// The state text form in the zone format of the server's options.
void printState(std::ostream& out, const SymbolicState& state);

/// Each record as: the kind and a newline, the dotted document path, the
/// line "startLine startColumn endLine endColumn" (columns from 1), the
/// dotted message.
void printDiagnostics(std::ostream& out, const char* kind, const std::vector<KELM::ErrorRecord>& records);

#endif
