/*
 * Declares the builder base that a reader drives with one callback per construct: types,
 * declarations, process states and edges, statements, expressions, instantiations and priorities.
 * Derived builders override the callbacks they build. setPosition stores the span of the construct
 * being announced in the protected position field, and derived builders read that field when they
 * create nodes or report faults. ExpressionBuilder, for example, overrides only the type and
 * expression callbacks and keeps these defaults for the rest.
 */
#ifndef KELM_ABSTRACTBUILDER_H
#define KELM_ABSTRACTBUILDER_H

#include "model/position.h"
#include "parser/NotSupportedException.h"
#include "parser/ParserBuilder.h"

namespace KELM {

// The default builder: it keeps the current span and refuses every
// construction with a NotSupportedException named after the operation.
// Concrete builders replace what they build. addPosition, reportError and
// reportWarning stay pure.
class AbstractBuilder : public ParserBuilder {
public:
    AbstractBuilder() = default;

    // printf-style reports: the text is cut at 255 characters. A text the
    // caller did not compose goes in as the argument of "%s".
    void reportErrorf(const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    // Like reportErrorf, takes printf arguments. The format attribute has the compiler check them
    // against the format, counting the implicit this as argument 1.
    void reportWarningf(const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    // Stores the span that later nodes and reports are attached to, so a reader calls it before
    // the announcement the span belongs to.
    void setPosition(int start, int end) override;
    // The reader asks this while it parses, to tell a type name from another identifier before any
    // construct is announced.
    bool isType(const char* name) override;
    // Type callbacks work on a stack: typeDuplicate pushes a copy of the top and typePop discards
    // the top, as ExpressionBuilder implements them.
    void typeDuplicate() override;
    void typePop() override;
    // The prefix argument here and in the other typed callbacks is the bit set that
    // ExpressionBuilder::applyPrefix decodes.
    void typeBool(int prefix) override;
    void typeInt(int prefix) override;
    // In ExpressionBuilder the two bounds were announced as expressions beforehand; the upper one
    // is on top and both are consumed.
    void typeBoundedInt(int prefix) override;
    void typeChannel(int prefix) override;
    void typeClock() override;
    void typeVoid() override;
    void typeArrayOfSize(int n) override;
    void typeArrayOfType(int n) override;
    // In ExpressionBuilder the set's size is the expression on top of the expression stack, and it
    // is consumed.
    void typeScalar(int prefix) override;
    void typeName(int prefix, const char* name) override;
    void typeStruct(int prefix, int fields) override;
    void structField(const char* name) override;
    void declTypeDef(const char* name) override;
    void declVar(const char* name, bool initialised) override;
    void declInitialiserList(uint32_t count) override;
    void declFieldInit(const char* name) override;
    void declProgress(bool guarded) override;
    void declParameter(const char* name, bool reference) override;
    void declFuncBegin(const char* name) override;
    void declFuncEnd() override;
    void procBegin(const char* name) override;
    void procEnd() override;
    void procState(const char* name, bool invariant) override;
    void procStateCommit(const char* name) override;
    void procStateUrgent(const char* name) override;
    void procStateInit(const char* name) override;
    void procEdgeBegin(const char* from, const char* to, bool control) override;
    void procEdgeEnd(const char* from, const char* to) override;
    void procSelect(const char* name) override;
    void procGuard() override;
    void procSync(int direction) override;
    void procUpdate() override;
    void blockBegin() override;
    void blockEnd() override;
    void emptyStatement() override;
    void forBegin() override;
    void forEnd() override;
    void iterationBegin(const char* name) override;
    void iterationEnd(const char* name) override;
    void whileBegin() override;
    void whileEnd() override;
    void doWhileBegin() override;
    void doWhileEnd() override;
    void ifBegin() override;
    void ifElse() override;
    void ifEnd(bool hasElse) override;
    void breakStatement() override;
    void continueStatement() override;
    void switchStatement() override;
    void switchEnd() override;
    void caseBegin() override;
    void caseEnd() override;
    void defaultBegin() override;
    void defaultEnd() override;
    void exprStatement() override;
    void returnStatement(bool hasValue) override;
    void exprFalse() override;
    void exprTrue() override;
    void exprId(const char* name) override;
    void exprNat(int value) override;
    void exprCallBegin() override;
    // The count excludes the callee. For f(a, b) it is 2, with three expressions on the stack.
    void exprCallEnd(int arguments) override;
    void exprArray() override;
    void exprPostIncrement() override;
    void exprPreIncrement() override;
    void exprPostDecrement() override;
    void exprPreDecrement() override;
    // ExpressionBuilder accepts only the assignment kinds from ASSIGNMENT to ASSRSHIFT here.
    void exprAssignment(kind_t kind) override;
    // ExpressionBuilder drops PLUS and builds MINUS as UNARY_MINUS, since MINUS also names the
    // binary operator.
    void exprUnary(kind_t kind) override;
    void exprBinary(kind_t kind) override;
    void exprInlineIf() override;
    void exprComma() override;
    void exprDot(const char* name) override;
    void exprDeadlock() override;
    // In ExpressionBuilder each quantifier begin consumes the bound variable's type from the type
    // stack, and the matching end closes its scope.
    void exprForAllBegin(const char* name) override;
    void exprForAllEnd(const char* name) override;
    void exprExistsBegin(const char* name) override;
    void exprExistsEnd(const char* name) override;
    void instantiationBegin(const char* name, int parameters, const char* templateName) override;
    void instantiationEnd(const char* name, int parameters, const char* templateName, int arguments) override;
    void process(const char* name) override;
    void done() override;
    void property() override;
    void beforeUpdate() override;
    void afterUpdate() override;
    void beginChanPriority() override;
    void addChanPriority(char separator) override;
    void defaultChanPriority() override;
    void incProcPriority() override;
    void procPriority(const char* name) override;

    // Does the name denote a location at this point (for users of a
    // concrete builder; no reader asks).
    virtual bool isLocation(const char* name);

protected:
    // The span of the construct being built; (0, -1) until setPosition.
    position_t position;
};

} // namespace KELM

#endif
