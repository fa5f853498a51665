#ifndef KELM_SYSTEMBUILDER_H
#define KELM_SYSTEMBUILDER_H

#include "model/TimedAutomataSystem.h"
#include "model/expression.h"
#include "model/statement.h"
#include "model/symbols.h"
#include "model/type.h"
#include "parser/ExpressionBuilder.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace KELM {

// Fills one system from a reader's announcements: declarations, functions
// and their statements, templates with locations and edges, instantiations,
// the system line and priorities. Faults of the text are recorded as errors
// at the current span; duplicate variables and locations come out of the
// system as TypeException, and so do the faults of the system line.
//
// Contexts are opened and closed in pairs (function, block, iteration,
// template, edge, instantiation), each with one scope. Closing a context
// also closes every scope opened above it and left open by a reader that
// recovered from a syntax error, so later names resolve in the right scope.
// A call that comes outside the context it needs (an edge label outside an
// edge, a statement outside a function, an operand missing from a stack)
// is a fault of the reader: std::logic_error.
//
// The declarations of a template may hold, by the grammar, the forms that
// belong to the global scope alone. A template declared there is a model
// error: it is built aside, so that its text is still checked, and nothing
// of it reaches the system or the template that is open. Instantiations and
// channel priorities there are model errors too, and are not built.
// A template that a parsed text opened ends with that text at the latest: a
// parser that recovered from a syntax error in its body never announces it.
class SystemBuilder : public ExpressionBuilder {
public:
    explicit SystemBuilder(TimedAutomataSystem* system); // system not null
    // Deletes inner blocks that a cut-short read left open; the system keeps
    // everything that was added to it.
    ~SystemBuilder() override;

    void typeArrayOfSize(int n) override;
    void typeArrayOfType(int n) override;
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

    void addPosition(int position, int offset, int line, const std::string& path) override;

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
    void exprStatement() override;
    void returnStatement(bool hasValue) override;

    void exprCallBegin() override;

    void instantiationBegin(const char* name, int parameters, const char* templateName) override;
    void instantiationEnd(const char* name, int parameters, const char* templateName,
                          int arguments) override;
    void process(const char* name) override;
    void done() override;
    void beforeUpdate() override;
    void afterUpdate() override;
    void beginChanPriority() override;
    void addChanPriority(char separator) override;
    void defaultChanPriority() override;
    void incProcPriority() override;
    void procPriority(const char* name) override;

protected:
    int32_t currentPriority = 0;          // given by procPriority; raised by incProcPriority
    frame_t params;                       // parameters of what is declared next
    FunctionRecord* currentFunction = nullptr;
    EdgeRecord* currentEdge = nullptr;    // null outside an edge and after a bad edge head
    std::vector<BlockStatement*> blocks;  // open blocks, the function body at the bottom
    std::vector<type_t> fieldTypes;       // struct fields not yet gathered
    std::vector<std::string> fieldNames;

    // The declarations of the open template, else the globals.
    declarations_t& currentDeclarations();

    // Adds to target what an array size or select range depends on: the
    // symbols the expression (or the bounds in the type) may read, followed
    // through the initialisers of variables.
    static void collectDependencies(const expression_t& expression, std::set<symbol_t>& target);
    static void collectDependencies(const type_t& type, std::set<symbol_t>& target);

private:
    // One scope a context of this builder opened, with the depth of the
    // scope stack before it.
    struct ScopeMark {
        frame_t frame;
        size_t depth;
    };
    std::vector<ScopeMark> scopes;
    frame_t edgeScope;     // the scope of the open edge, null when none is open
    frame_t instanceScope; // the scope of the open instantiation, null when none
    bool instanceRefused = false; // the open instantiation is not built
    bool priorityRefused = false; // the channel priority list being read is not built
    bool templateFromText = false; // the current template was opened by a parsed text
    // The template open when a template was declared inside its declarations.
    TemplateRecord* outerTemplate = nullptr;
    // Templates declared inside a template, built aside.
    std::list<TemplateRecord> discarded;

    void openScope(frame_t frame);
    // Pops the scope stack back to below frame, which one of this builder's
    // contexts opened; frame not null.
    void closeScope(const frame_t& frame);
    // Closes the current template (not null); a template declared inside
    // another gives the other back.
    void closeTemplate();
    // Closes the templates that a parsed text opened and left open.
    void endTemplatesOfTexts();
    // Whether a declaration is inside a template's declarations, once the
    // templates left open by their texts are closed.
    bool insideTemplate();
    // Whether the call comes from a running parse rather than from a reader.
    bool fromText() const;
    void closeEdge();
    // Closes the current function (not null) and every block left open in it.
    void leaveFunction();
    // Pops the scopes above the innermost open context's.
    void closeStrayScopes();

    expression_t popExpression();
    std::vector<expression_t> popExpressions(size_t n);
    type_t popType();
    BlockStatement* topBlock();
    Statement* takeLast();
    void append(Statement* statement);
    void markLocation(const char* name, kind_t mark, kind_t other);
    void requireTemplate(const char* operation) const;
    void requireEdge(const char* operation) const;
};

} // namespace KELM

#endif
