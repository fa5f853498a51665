#include "parser/SystemLoader.h"

#include "model/TypeChecker.h"
#include "parser/ExpressionBuilder.h"
#include "parser/Parser.h"
#include "parser/SystemBuilder.h"
#include "parser/XMLReader.h"

namespace KELM {

namespace {

// Keeps the position counter per system: a parse into a system continues
// where its last one ended, so a long-running server that loads many models
// never wraps the counter, and a system's positions keep rising even when
// other systems were parsed in between. The end is saved on every exit path.
class SystemPositions {
public:
    explicit SystemPositions(TimedAutomataSystem* system) : system(system) {
        parserSetPosition(system->getPositionEnd());
    }
    ~SystemPositions() { system->setPositionEnd(parserGetPosition()); }
    SystemPositions(const SystemPositions&) = delete;
    SystemPositions& operator=(const SystemPositions&) = delete;

private:
    TimedAutomataSystem* system;
};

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
        result = read(&builder);
    }
    if (result == -1) return -1;
    typeCheck(system);
    return 0;
}

template <typename Parse>
bool parseText(TimedAutomataSystem* system, Parse parse) {
    SystemPositions positions(system);
    {
        SystemBuilder builder(system);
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
        if (!builder.getFragments().empty()) result = builder.getFragments().back();
    }
    if (!system->hasErrors() && !result.empty()) {
        TypeChecker checker(system);
        checker.checkExpression(result);
    }
    return result;
}

} // namespace KELM
