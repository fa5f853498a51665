#ifndef KELM_PARSERBUILDER_H
#define KELM_PARSERBUILDER_H

#include "model/kinds.h"

#include <cstdint>
#include <string>

namespace KELM {

// The interface between every reader of the model language and whatever
// builds from what it reads. Readers announce each construct in postfix
// order: operands travel on the builder's stacks, and setPosition gives the
// span of the construct just before the operation that builds it.
// Names are NUL-terminated texts owned by the caller and valid only during
// the call; a builder copies what it keeps. A prefix is the type-prefix bits
// 0 none, 1 const, 2 urgent, 4 broadcast, 6 urgent broadcast, 8 meta.
class ParserBuilder {
public:
    virtual ~ParserBuilder() {}

    // Positions, reports and name queries.
    // From global text position `position` on, the text is `path`, line
    // `line`, character `offset` of the current text.
    virtual void addPosition(int position, int offset, int line,
                             const std::string& path) = 0;
    virtual void setPosition(int start, int end) = 0;
    virtual void reportError(const std::string& message) = 0;
    virtual void reportWarning(const std::string& message) = 0;
    virtual bool isType(const char* name) = 0;

    // Types: each pushes one type unless said otherwise.
    virtual void typeDuplicate() = 0;
    virtual void typePop() = 0;
    virtual void typeBool(int prefix) = 0;
    virtual void typeInt(int prefix) = 0;
    virtual void typeBoundedInt(int prefix) = 0;
    virtual void typeChannel(int prefix) = 0;
    virtual void typeClock() = 0;
    virtual void typeVoid() = 0;
    virtual void typeArrayOfSize(int n) = 0;
    virtual void typeArrayOfType(int n) = 0;
    virtual void typeScalar(int prefix) = 0;
    virtual void typeName(int prefix, const char* name) = 0;
    virtual void typeStruct(int prefix, int fields) = 0;
    virtual void structField(const char* name) = 0;

    // Declarations.
    virtual void declTypeDef(const char* name) = 0;
    virtual void declVar(const char* name, bool initialised) = 0;
    virtual void declInitialiserList(uint32_t count) = 0;
    virtual void declFieldInit(const char* name) = 0;
    virtual void declProgress(bool guarded) = 0;
    virtual void declParameter(const char* name, bool reference) = 0;
    virtual void declFuncBegin(const char* name) = 0;
    virtual void declFuncEnd() = 0;

    // Templates, locations and edges.
    virtual void procBegin(const char* name) = 0;
    virtual void procEnd() = 0;
    virtual void procState(const char* name, bool invariant) = 0;
    virtual void procStateCommit(const char* name) = 0;
    virtual void procStateUrgent(const char* name) = 0;
    virtual void procStateInit(const char* name) = 0;
    virtual void procEdgeBegin(const char* from, const char* to,
                               bool control) = 0;
    virtual void procEdgeEnd(const char* from, const char* to) = 0;
    virtual void procSelect(const char* name) = 0;
    virtual void procGuard() = 0;
    virtual void procSync(int direction) = 0; // 0 receive "?", 1 send "!"
    virtual void procUpdate() = 0;

    // Statements.
    virtual void blockBegin() = 0;
    virtual void blockEnd() = 0;
    virtual void emptyStatement() = 0;
    virtual void forBegin() = 0;
    virtual void forEnd() = 0;
    virtual void iterationBegin(const char* name) = 0;
    virtual void iterationEnd(const char* name) = 0;
    virtual void whileBegin() = 0;
    virtual void whileEnd() = 0;
    virtual void doWhileBegin() = 0;
    virtual void doWhileEnd() = 0;
    virtual void ifBegin() = 0;
    virtual void ifElse() = 0;
    virtual void ifEnd(bool hasElse) = 0;
    virtual void breakStatement() = 0;
    virtual void continueStatement() = 0;
    virtual void switchStatement() = 0;
    virtual void switchEnd() = 0;
    virtual void caseBegin() = 0;
    virtual void caseEnd() = 0;
    virtual void defaultBegin() = 0;
    virtual void defaultEnd() = 0;
    virtual void exprStatement() = 0;
    virtual void returnStatement(bool hasValue) = 0;

    // Expressions: operands from the top of the expression stack, result
    // pushed there.
    virtual void exprFalse() = 0;
    virtual void exprTrue() = 0;
    virtual void exprId(const char* name) = 0;
    virtual void exprNat(int value) = 0;
    virtual void exprCallBegin() = 0;
    virtual void exprCallEnd(int arguments) = 0;
    virtual void exprArray() = 0;
    virtual void exprPostIncrement() = 0;
    virtual void exprPreIncrement() = 0;
    virtual void exprPostDecrement() = 0;
    virtual void exprPreDecrement() = 0;
    virtual void exprAssignment(kind_t kind) = 0;
    virtual void exprUnary(kind_t kind) = 0;
    virtual void exprBinary(kind_t kind) = 0;
    virtual void exprInlineIf() = 0;
    virtual void exprComma() = 0;
    virtual void exprDot(const char* name) = 0;
    virtual void exprDeadlock() = 0;
    virtual void exprForAllBegin(const char* name) = 0;
    virtual void exprForAllEnd(const char* name) = 0;
    virtual void exprExistsBegin(const char* name) = 0;
    virtual void exprExistsEnd(const char* name) = 0;

    // Instantiations, the system line, properties and priorities.
    virtual void instantiationBegin(const char* name, int parameters,
                                    const char* templateName) = 0;
    virtual void instantiationEnd(const char* name, int parameters,
                                  const char* templateName,
                                  int arguments) = 0;
    virtual void process(const char* name) = 0;
    virtual void done() = 0;
    virtual void property() = 0;
    virtual void beforeUpdate() = 0;
    virtual void afterUpdate() = 0;
    virtual void beginChanPriority() = 0;
    virtual void addChanPriority(char separator) = 0; // ',' same level, '<' next
    virtual void defaultChanPriority() = 0;
    virtual void incProcPriority() = 0;
    virtual void procPriority(const char* name) = 0;
};

} // namespace KELM

#endif
