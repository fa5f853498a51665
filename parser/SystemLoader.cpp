/*
 * Builds a model into the caller's system by driving an XML reader, a text parser or an expression
 * parser against a builder, then runs the type checker only when building recorded no error. Each
 * entry point wraps the work in SystemPositions, so position numbers continue per system. The
 * builder lives in an inner block, so its destructor runs before the type checker visits the
 * system. XML loading returns only whether a reader could be created; text parsing returns whether
 * the system is free of errors at the end.
 */
#include "parser/SystemLoader.h"

#include "model/TypeChecker.h"
#include "parser/ExpressionBuilder.h"
#include "parser/Parser.h"
#include "parser/SystemBuilder.h"
#include "parser/SystemPositions.h"
#include "parser/XMLReader.h"

namespace KELM {

namespace {

// Only a system that was built without any recorded error is visited by the checker.
void typeCheck(TimedAutomataSystem* system) {
    if (system->hasErrors()) return;
    TypeChecker checker(system);
    system->accept(checker);
}

template <typename Read>
int loadXml(TimedAutomataSystem* system, Read read) {
    SystemPositions positions(system);
    int result;
    {
        SystemBuilder builder(system);
        // read returns -1 only when libxml2 gave no reader; exceptions from the document leave
        // this function before type checking.
        result = read(&builder);
    }
    // Nothing was read, so nothing is checked.
    if (result == -1) return -1;
    typeCheck(system);
    return 0;
}

template <typename Parse>
bool parseText(TimedAutomataSystem* system, Parse parse) {
    SystemPositions positions(system);
    {
        SystemBuilder builder(system);
        // The parser's own result is ignored: success is judged by system->hasErrors() after the
        // type check.
        parse(&builder);
    }
    typeCheck(system);
    return !system->hasErrors();
}

} // namespace

int loadXmlSystemBuffer(const char* buffer, TimedAutomataSystem* system, bool newSyntax) {
    return loadXml(system, [&](ParserBuilder* b) { return readXmlSystemBuffer(buffer, b, newSyntax); });
}

int loadXmlSystemFile(const char* fileName, TimedAutomataSystem* system, bool newSyntax) {
    return loadXml(system, [&](ParserBuilder* b) { return readXmlSystemFile(fileName, b, newSyntax); });
}

bool parseTextSystemBuffer(const char* text, TimedAutomataSystem* system, bool newSyntax) {
    return parseText(system, [&](ParserBuilder* b) { return parseTextBuffer(text, b, newSyntax); });
}

bool parseTextSystemFile(FILE* file, TimedAutomataSystem* system, bool newSyntax) {
    return parseText(system, [&](ParserBuilder* b) { return parseTextFile(file, b, newSyntax); });
}

expression_t parseExpressionText(const char* text, TimedAutomataSystem* system, bool newSyntax) {
    SystemPositions positions(system);
    expression_t result;
    {
        ExpressionBuilder builder(system);
        parseFragment(text, &builder, newSyntax, START_EXPRESSION, "");
        // Only the last fragment built is kept; with none, result stays empty and is not checked.
        if (!builder.getFragments().empty()) result = builder.getFragments().back();
    }
    if (!system->hasErrors() && !result.empty()) {
        TypeChecker checker(system);
        checker.checkExpression(result);
    }
    return result;
}

} // namespace KELM
