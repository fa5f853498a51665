#ifndef KELM_SYSTEMLOADER_H
#define KELM_SYSTEMLOADER_H

#include <cstdio>

#include "model/TimedAutomataSystem.h"
#include "model/expression.h"

// Entry points of the model library: each builds a model text or document
// into the caller's system and type-checks it when building recorded no
// error. They add to what the system holds and clear nothing; faults of the
// model are recorded in the system, faults of an XML document's structure
// pass out as exceptions. The builder and reader are released on every path.
namespace KELM {

// -1 when libxml2 cannot create a reader for the text, else 0.
int loadXmlSystemBuffer(const char* buffer, TimedAutomataSystem* system, bool newSyntax);
// -1 when libxml2 cannot create a reader for the file, else 0.
int loadXmlSystemFile(const char* fileName, TimedAutomataSystem* system, bool newSyntax);

// A whole model in the language's own text form; true when the system holds
// no error afterwards.
bool parseTextSystemBuffer(const char* text, TimedAutomataSystem* system, bool newSyntax);
bool parseTextSystemFile(FILE* file, TimedAutomataSystem* system, bool newSyntax);

// One expression over the system's declarations, typed when the system has
// no error; the empty expression when the parse built none.
expression_t parseExpressionText(const char* text, TimedAutomataSystem* system, bool newSyntax);

} // namespace KELM

#endif
