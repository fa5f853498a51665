#ifndef KELM_PARSER_H
#define KELM_PARSER_H

#include "parser/ParserBuilder.h"

#include <cstdio>
#include <string>

namespace KELM {

// Which part of the grammar a text must match.
enum StartKind {
    START_MODEL = 0,
    START_DECLARATION = 1,
    START_LOCAL_DECL = 2,
    START_INST = 3,
    START_SYSTEM = 4,
    START_PARAMETERS = 5,
    START_INVARIANT = 6,
    START_SELECT = 7,
    START_GUARD = 8,
    START_SYNC = 9,
    START_ASSIGN = 10,
    START_EXPRESSION = 11,
    START_PROPERTY = 12
};

// Parsing drivers. Each returns 0 when the parser reached the end of the
// text (syntax errors it recovered from went to the builder) and -1 when
// it failed. The builder stays the caller's. One parse at a time: a builder
// operation must not start another. Exceptions other than those the parser
// reports (see ParserBuilder) leave the driver with the scanner and parser
// state reset for the next parse.
int parseFragment(const char* text, ParserBuilder* builder, bool newSyntax,
                  int kind, const std::string& path);
int parseTextBuffer(const char* text, ParserBuilder* builder, bool newSyntax);
int parseTextFile(FILE* file, ParserBuilder* builder, bool newSyntax);
int parsePropertyString(const char* text, ParserBuilder* builder);
int parsePropertyFile(FILE* file, ParserBuilder* builder);

// Position protocol. Positions are one process-wide counter over all texts
// parsed since the last reset: every byte advances it by 1 and every new
// text by 1 more, so the positions of the texts of one model increase.
//
// Starts a new text named `path` (line 1, offset 0) and records it.
void parserSetPath(ParserBuilder* builder, const std::string& path);
// Sets the builder's span over the next n bytes and advances over them.
void parserStep(ParserBuilder* builder, int n);
// Counts n more lines and records where the new line begins.
void parserNewline(ParserBuilder* builder, int n);
// Sets the position counter back to 0, as at process start. Call it only
// between models: positions of texts parsed before and after the reset
// must not meet in one position table.
void parserResetPosition();
// The counter itself, so that a caller that parses into one system over
// several calls (a model, then its queries) can continue that system's
// positions after texts of other systems were parsed in between.
int parserGetPosition();
void parserSetPosition(int position);

} // namespace KELM

#endif
