/*
 * Drives one parse of a model, fragment or property text through the generated parser. It also
 * keeps the process-wide position counter that lets builder spans be mapped back to paths, lines
 * and offsets. Each driver opens a ParseScope that installs the builder and then makes a scanner
 * buffer current. run then picks the syntax and start token, starts the text's position record and
 * calls kelmparse. The scope's destructor releases scanner and parser state and clears the builder
 * and start token, whether the parse returned or threw.
 */
#include "parser/Parser.h"

#include "Grammar.tab.hpp"
#include "parser/ParserState.h"

#include <cassert>

namespace KELM {

namespace parsing {

ParserBuilder* builder = nullptr;
int syntax = SYNTAX_NEW;
int pendingStartToken = 0;

namespace {

int position = 0; // bytes of all texts since the last reset, plus one per text
int offset = 0;   // bytes since the start of the current text
int line = 0;     // line of the current text, from 1
std::string path; // document path of the current text

// Leaves no scanner buffer, comment mode, builder or start token behind,
// however the parse ended.
struct ParseScope {
    explicit ParseScope(ParserBuilder* b)
    {
        // Only one parse may run at a time: a builder operation that starts another trips this
        // check.
        assert(builder == nullptr && "a parse must not start another");
        builder = b;
    }
    ~ParseScope()
    {
        releaseScanner();
        releaseParser();
        builder = nullptr;
        pendingStartToken = 0;
    }
    ParseScope(const ParseScope&) = delete;
    ParseScope& operator=(const ParseScope&) = delete;
};

int run(ParserBuilder* b, int mode, int kind, bool newSyntax,
        const std::string& textPath)
{
    syntax = mode;
    // A kind outside StartKind keeps whatever start token is already pending.
    pendingStartToken = selectStartToken(kind, newSyntax, pendingStartToken);
    parserSetPath(b, textPath);
    // parserSetPath has already stepped past the text boundary, so the first token's location
    // begins at the text's own first position.
    kelmlloc.first = kelmlloc.last = position;
    // Both a syntax error and parser exhaustion (1 and 2) become -1.
    return kelmparse() == 0 ? 0 : -1;
}

} // namespace

int currentPosition() { return position; }

int selectStartToken(int kind, bool newSyntax, int otherwise)
{
    switch (kind) {
    case START_MODEL: return newSyntax ? T_NEW : T_OLD;
    case START_DECLARATION:
        return newSyntax ? T_NEW_DECLARATION : T_OLD_DECLARATION;
    case START_LOCAL_DECL:
        return newSyntax ? T_NEW_LOCAL_DECL : T_OLD_LOCAL_DECL;
    case START_INST: return newSyntax ? T_NEW_INST : T_OLD_INST;
    case START_SYSTEM: return T_NEW_SYSTEM;
    case START_PARAMETERS:
        return newSyntax ? T_NEW_PARAMETERS : T_OLD_PARAMETERS;
    case START_INVARIANT:
        return newSyntax ? T_NEW_INVARIANT : T_OLD_INVARIANT;
    case START_SELECT: return T_NEW_SELECT;
    case START_GUARD: return newSyntax ? T_NEW_GUARD : T_OLD_GUARD;
    case START_SYNC: return T_NEW_SYNC;
    case START_ASSIGN: return newSyntax ? T_NEW_ASSIGN : T_OLD_ASSIGN;
    case START_EXPRESSION: return T_EXPRESSION;
    case START_PROPERTY: return T_PROPERTY;
    default: return otherwise;
    }
}

void setSpan(int first, int last) { builder->setPosition(first, last); }

void reportPlain(const char* text)
{
    // The same cut as the builder's printf-style report.
    char buffer[256];
    // Texts longer than 255 bytes are cut, leaving room for the terminating NUL.
    std::snprintf(buffer, sizeof(buffer), "%s", text);
    builder->reportError(buffer);
}

void reportScanError(const char* message)
{
    setSpan(kelmlloc.first, kelmlloc.last);
    reportPlain(message);
}

} // namespace parsing

using namespace parsing;

void parserSetPath(ParserBuilder* b, const std::string& textPath)
{
    // The extra 1 per text keeps texts apart: after a reset the first text starts at 1, a 10-byte
    // text ends at 11, and the next text starts at 12.
    position += 1;
    line = 1;
    offset = 0;
    path = textPath;
    b->addPosition(position, offset, line, path);
}

void parserStep(ParserBuilder* b, int n)
{
    // The span covers exactly the n bytes being consumed, from the current position to the one
    // after them.
    b->setPosition(position, position + n);
    position += n;
    offset += n;
}

void parserNewline(ParserBuilder* b, int n)
{
    line += n;
    // offset is not reset here, so it keeps counting from the start of the text rather than of the
    // line.
    b->addPosition(position, offset, line, path);
}

void parserResetPosition() { position = 0; }
int parserGetPosition() { return position; }
void parserSetPosition(int p) { position = p; }

int parseFragment(const char* text, ParserBuilder* b, bool newSyntax,
                  int kind, const std::string& textPath)
{
    // The scope is built before the scanner buffer, so that buffer is released even if run throws.
    ParseScope scope(b);
    scanString(text);
    return run(b, newSyntax ? SYNTAX_NEW : SYNTAX_OLD, kind, newSyntax,
               textPath);
}

int parseTextBuffer(const char* text, ParserBuilder* b, bool newSyntax)
{
    return parseFragment(text, b, newSyntax, START_MODEL, "");
}

int parseTextFile(FILE* file, ParserBuilder* b, bool newSyntax)
{
    ParseScope scope(b);
    scanFile(file);
    return run(b, newSyntax ? SYNTAX_NEW : SYNTAX_OLD, START_MODEL, newSyntax,
               "");
}

int parsePropertyString(const char* text, ParserBuilder* b)
{
    ParseScope scope(b);
    scanString(text);
    return run(b, SYNTAX_PROPERTY, START_PROPERTY, false, "");
}

int parsePropertyFile(FILE* file, ParserBuilder* b)
{
    ParseScope scope(b);
    scanFile(file);
    return run(b, SYNTAX_PROPERTY, START_PROPERTY, false, "");
}

} // namespace KELM
