#ifndef KELM_STATEMENT_H
#define KELM_STATEMENT_H

#include "model/expression.h"
#include "model/symbols.h"

#include <list>
#include <set>
#include <vector>

namespace KELM {

class BlockStatement;
class StatementVisitor;

// A declared variable; its symbol's data points here.
struct VariableRecord {
    symbol_t uid;
    expression_t initialiser; // empty when the declaration has none
};

// A progress measure, with an optional guard.
struct ProgressRecord {
    expression_t guard; // empty when absent
    expression_t measure;
};

// A declared function; its symbol's data points here. The record owns its
// body and deletes it with itself, so it cannot be copied.
struct FunctionRecord {
    symbol_t uid;                    // of type FUNCTION
    std::set<symbol_t> changes;      // symbols the body may write
    std::set<symbol_t> depends;      // symbols the body may read
    std::list<VariableRecord> variables; // the local variables
    BlockStatement* body = nullptr;  // owned; null until the builder sets it

    FunctionRecord() = default;
    FunctionRecord(const FunctionRecord&) = delete;
    FunctionRecord& operator=(const FunctionRecord&) = delete;
    ~FunctionRecord();
};

// The declarations of the system, of a template or of a block. Records are
// list elements so that the symbols' data pointers stay valid.
struct declarations_t {
    frame_t frame;
    std::list<VariableRecord> variables;
    std::list<FunctionRecord> functions;
    std::list<ProgressRecord> progress;

    declarations_t() = default;
    declarations_t(const declarations_t&) = delete;
    declarations_t& operator=(const declarations_t&) = delete;
};

// A statement of a function body. Statements are built once per model and
// never copied; a compound statement owns its sub-statements.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    virtual ~Statement() = default;

    // Calls the visitor's operation for this statement's own class.
    virtual int accept(StatementVisitor* visitor) = 0;
    // Whether every path through the statement ends in a return.
    virtual bool returns() = 0;
};

class EmptyStatement : public Statement {
public:
    int accept(StatementVisitor* visitor) override;
    bool returns() override;
};

class ExprStatement : public Statement {
public:
    expression_t expression;

    explicit ExprStatement(expression_t expression);
    int accept(StatementVisitor* visitor) override;
    bool returns() override;
};

class ForStatement : public Statement {
public:
    expression_t initialiser;
    expression_t condition;
    expression_t step;
    Statement* body; // owned

    ForStatement(expression_t initialiser, expression_t condition, expression_t step,
                 Statement* body);
    ~ForStatement() override;
    int accept(StatementVisitor* visitor) override;
    bool returns() override;
};

// Runs its body once for each value of the iterator's type.
class IterationStatement : public Statement {
public:
    symbol_t variable; // the iterator
    frame_t frame;     // the scope that declares it
    Statement* body;   // owned; the builder may set it after construction

    IterationStatement(symbol_t variable, frame_t frame, Statement* body);
    ~IterationStatement() override;
    int accept(StatementVisitor* visitor) override;
    bool returns() override;
};

class WhileStatement : public Statement {
public:
    expression_t condition;
    Statement* body; // owned

    WhileStatement(expression_t condition, Statement* body);
    ~WhileStatement() override;
    int accept(StatementVisitor* visitor) override;
    bool returns() override;
};

class DoWhileStatement : public Statement {
public:
    Statement* body; // owned
    expression_t condition;

    DoWhileStatement(Statement* body, expression_t condition);
    ~DoWhileStatement() override;
    int accept(StatementVisitor* visitor) override;
    bool returns() override;
};

// A block and its scope. It owns its statements. Its variables are recorded
// in the enclosing function and declared in frame; the declarations part
// shares that frame.
class BlockStatement : public Statement, public declarations_t {
public:
    using iterator = std::vector<Statement*>::iterator;
    using const_iterator = std::vector<Statement*>::const_iterator;

    std::vector<Statement*> statements;
    frame_t frame; // the block's scope

    explicit BlockStatement(frame_t frame);
    ~BlockStatement() override;
    int accept(StatementVisitor* visitor) override;
    bool returns() override;

    void push(Statement* statement);  // takes ownership
    Statement* back() const;          // null when empty
    Statement* pop();                 // gives ownership back; null when empty
    iterator begin() { return statements.begin(); }
    iterator end() { return statements.end(); }
    const_iterator begin() const { return statements.begin(); }
    const_iterator end() const { return statements.end(); }
};

class SwitchStatement : public BlockStatement {
public:
    expression_t expression; // the value switched on

    SwitchStatement(frame_t frame, expression_t expression);
    int accept(StatementVisitor* visitor) override;
    bool returns() override;
};

class CaseStatement : public BlockStatement {
public:
    expression_t expression; // the case value

    CaseStatement(frame_t frame, expression_t expression);
    int accept(StatementVisitor* visitor) override;
    bool returns() override;
};

class DefaultStatement : public BlockStatement {
public:
    explicit DefaultStatement(frame_t frame);
    int accept(StatementVisitor* visitor) override;
    bool returns() override;
};

class IfStatement : public Statement {
public:
    expression_t condition;
    Statement* thenBranch; // owned
    Statement* elseBranch; // owned; null when there is no else

    IfStatement(expression_t condition, Statement* thenBranch, Statement* elseBranch = nullptr);
    ~IfStatement() override;
    int accept(StatementVisitor* visitor) override;
    bool returns() override;
};

class BreakStatement : public Statement {
public:
    int accept(StatementVisitor* visitor) override;
    bool returns() override;
};

class ContinueStatement : public Statement {
public:
    int accept(StatementVisitor* visitor) override;
    bool returns() override;
};

class ReturnStatement : public Statement {
public:
    expression_t value; // empty for a return without value

    ReturnStatement();
    explicit ReturnStatement(expression_t value);
    int accept(StatementVisitor* visitor) override;
    bool returns() override;
};

// One operation per statement class; accept picks the one of the class.
class StatementVisitor {
public:
    virtual ~StatementVisitor() = default;
    virtual int visitEmptyStatement(EmptyStatement* statement) = 0;
    virtual int visitExprStatement(ExprStatement* statement) = 0;
    virtual int visitForStatement(ForStatement* statement) = 0;
    virtual int visitIterationStatement(IterationStatement* statement) = 0;
    virtual int visitWhileStatement(WhileStatement* statement) = 0;
    virtual int visitDoWhileStatement(DoWhileStatement* statement) = 0;
    virtual int visitBlockStatement(BlockStatement* statement) = 0;
    virtual int visitSwitchStatement(SwitchStatement* statement) = 0;
    virtual int visitCaseStatement(CaseStatement* statement) = 0;
    virtual int visitDefaultStatement(DefaultStatement* statement) = 0;
    virtual int visitIfStatement(IfStatement* statement) = 0;
    virtual int visitBreakStatement(BreakStatement* statement) = 0;
    virtual int visitContinueStatement(ContinueStatement* statement) = 0;
    virtual int visitReturnStatement(ReturnStatement* statement) = 0;
};

// Walks the statement tree: compound statements visit their parts, simple
// ones end in visitStatement.
class AbstractStatementVisitor : public StatementVisitor {
public:
    int visitEmptyStatement(EmptyStatement* statement) override;
    int visitExprStatement(ExprStatement* statement) override;
    // The body's result.
    int visitForStatement(ForStatement* statement) override;
    int visitIterationStatement(IterationStatement* statement) override;
    int visitWhileStatement(WhileStatement* statement) override;
    int visitDoWhileStatement(DoWhileStatement* statement) override;
    // The last statement's result, 0 for an empty block.
    int visitBlockStatement(BlockStatement* statement) override;
    // These visit their statement as a block.
    int visitSwitchStatement(SwitchStatement* statement) override;
    int visitCaseStatement(CaseStatement* statement) override;
    int visitDefaultStatement(DefaultStatement* statement) override;
    // The else branch's result when there is one, else the then branch's.
    int visitIfStatement(IfStatement* statement) override;
    int visitBreakStatement(BreakStatement* statement) override;
    int visitContinueStatement(ContinueStatement* statement) override;
    int visitReturnStatement(ReturnStatement* statement) override;
    // Where the simple statements end; 0.
    virtual int visitStatement(Statement* statement);
};

// Offers every expression of the tree to visitExpression, each statement's
// expressions before its sub-statements; a block offers the initialisers
// of its variables before its statements.
class ExpressionVisitor : public AbstractStatementVisitor {
public:
    int visitExprStatement(ExprStatement* statement) override;
    int visitForStatement(ForStatement* statement) override;
    int visitWhileStatement(WhileStatement* statement) override;
    int visitDoWhileStatement(DoWhileStatement* statement) override;
    int visitBlockStatement(BlockStatement* statement) override;
    int visitSwitchStatement(SwitchStatement* statement) override;
    int visitCaseStatement(CaseStatement* statement) override;
    int visitDefaultStatement(DefaultStatement* statement) override;
    int visitIfStatement(IfStatement* statement) override;
    // Offers the value, also when it is empty.
    int visitReturnStatement(ReturnStatement* statement) override;

    virtual void visitExpression(expression_t expression) = 0;
};

// Gathers every symbol that the visited statements may write.
class CollectChangesVisitor : public ExpressionVisitor {
public:
    explicit CollectChangesVisitor(std::set<symbol_t>& changes) : changes(changes) {}

    void visitExpression(expression_t expression) override;

private:
    std::set<symbol_t>& changes;
};

// Gathers every symbol that the visited statements may read.
class CollectDependenciesVisitor : public ExpressionVisitor {
public:
    explicit CollectDependenciesVisitor(std::set<symbol_t>& dependencies)
        : dependencies(dependencies) {}

    void visitExpression(expression_t expression) override;

private:
    std::set<symbol_t>& dependencies;
};

} // namespace KELM

#endif
