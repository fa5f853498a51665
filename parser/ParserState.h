#ifndef KELM_PARSERSTATE_H
#define KELM_PARSERSTATE_H

// Process-wide state shared by the scanner, the grammar and the drivers.
// One text is parsed at a time; nothing here is for other libraries.

#include "parser/ParserBuilder.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace KELM {
namespace parsing {

// Longest name a token carries; longer identifiers are cut to it.
constexpr int MAXLEN = 4000;

// Semantic value of a token or nonterminal: a name or a number.
union Value {
    char string[MAXLEN + 1];
    int number;
};

// The positions before and after a symbol's text.
struct Span {
    int first;
    int last;
};

// Syntax modes and keyword flags.
enum : int {
    SYNTAX_OLD = 1,
    SYNTAX_NEW = 2,
    SYNTAX_PROPERTY = 4,
    SYNTAX_CONTROL = 16
};

extern ParserBuilder* builder; // builder of the running parse, else null
extern int syntax;             // SYNTAX_OLD, SYNTAX_NEW or SYNTAX_PROPERTY
extern int pendingStartToken;  // first token of the parse, 0 once handed over

// Global text position, as the position protocol counts it.
int currentPosition();

// The parser's first token for a start kind and syntax; `otherwise` for a
// kind outside the enumeration.
int selectStartToken(int kind, bool newSyntax, int otherwise);

// builder->setPosition(first, last).
void setSpan(int first, int last);
// Reports a text the parser did not compose, cut as reportErrorf cuts.
void reportPlain(const char* text);
// Reports at the span of the current (lookahead) token.
void reportScanError(const char* message);

// Scanner input: make a buffer current, or drop it and return to normal
// mode. Both never leave a previous buffer behind.
void scanString(const char* text);
void scanFile(FILE* file);
void releaseScanner();

// Parser globals that must not outlive a parse that was cut short.
void releaseParser();

} // namespace parsing
} // namespace KELM

// The generated parser's entry: 0 accepted, 1 syntax error, 2 exhausted.
int kelmparse();

#endif
