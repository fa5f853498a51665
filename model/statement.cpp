/*
 * Implements the statement tree of function bodies. Each statement's accept calls the visitor
 * operation for its own class, and returns tells whether every path ends in a return. Compound
 * statements own their sub-statements and delete them in their destructors, so deleting a function
 * record's body frees the whole tree. AbstractStatementVisitor walks the tree and ends simple
 * statements in visitStatement. ExpressionVisitor also hands every expression, block variable
 * initialisers included, to visitExpression. The two collector visitors turn those expressions
 * into sets of written or read symbols. Sub-statements may be null, and every walk reaches them
 * through acceptIfAny.
 */
#include "model/statement.h"

#include <utility>

namespace KELM {

namespace {

// Sub-statements may be missing where a syntax error cut a construct short.
int acceptIfAny(Statement* statement, StatementVisitor* visitor)
{
    // A null sub-statement yields 0, the same result visitStatement gives a simple statement, so
    // callers need no check of their own.
    return statement != nullptr ? statement->accept(visitor) : 0;
}

} // namespace

FunctionRecord::~FunctionRecord()
{
    // The record owns its body, and deleting null does nothing, so a record whose body the builder
    // never set is released without error.
    delete body;
}

// --- statements -----------------------------------------------------------

int EmptyStatement::accept(StatementVisitor* visitor)
{
    return visitor->visitEmptyStatement(this);
}

bool EmptyStatement::returns()
{
    return false;
}

ExprStatement::ExprStatement(expression_t expression) : expression(std::move(expression)) {}

int ExprStatement::accept(StatementVisitor* visitor)
{
    return visitor->visitExprStatement(this);
}

bool ExprStatement::returns()
{
    return false;
}

ForStatement::ForStatement(expression_t initialiser, expression_t condition, expression_t step,
                           Statement* body)
    : initialiser(std::move(initialiser)), condition(std::move(condition)),
      step(std::move(step)), body(body)
{
}

ForStatement::~ForStatement()
{
    delete body;
}

int ForStatement::accept(StatementVisitor* visitor)
{
    return visitor->visitForStatement(this);
}

// The body may run zero times.
bool ForStatement::returns()
{
    // A body that ends in a return therefore still does not make the loop return.
    return false;
}

IterationStatement::IterationStatement(symbol_t variable, frame_t frame, Statement* body)
    : variable(std::move(variable)), frame(std::move(frame)), body(body)
{
}

IterationStatement::~IterationStatement()
{
    delete body;
}

int IterationStatement::accept(StatementVisitor* visitor)
{
    return visitor->visitIterationStatement(this);
}

bool IterationStatement::returns()
{
    // The answer is false whatever the body holds, as for the for and while loops.
    return false;
}

WhileStatement::WhileStatement(expression_t condition, Statement* body)
    : condition(std::move(condition)), body(body)
{
}

WhileStatement::~WhileStatement()
{
    delete body;
}

int WhileStatement::accept(StatementVisitor* visitor)
{
    return visitor->visitWhileStatement(this);
}

bool WhileStatement::returns()
{
    // The condition may be false on entry, so the body may never run.
    return false;
}

DoWhileStatement::DoWhileStatement(Statement* body, expression_t condition)
    : body(body), condition(std::move(condition))
{
}

DoWhileStatement::~DoWhileStatement()
{
    delete body;
}

int DoWhileStatement::accept(StatementVisitor* visitor)
{
    return visitor->visitDoWhileStatement(this);
}

// The body runs at least once.
bool DoWhileStatement::returns()
{
    // A null body, left where a syntax error cut the loop short, counts as not returning.
    return body != nullptr && body->returns();
}

BlockStatement::BlockStatement(frame_t scope) : frame(std::move(scope))
{
    // The base's frame field is hidden by this class's own frame member. Both must name the same
    // scope so that code handling the block as declarations_t sees the block's scope.
    declarations_t::frame = frame;
}

BlockStatement::~BlockStatement()
{
    // The owned statements are deleted last to first. Null entries are harmless, since deleting
    // null does nothing.
    for (auto it = statements.rbegin(); it != statements.rend(); ++it) {
        delete *it;
    }
}

int BlockStatement::accept(StatementVisitor* visitor)
{
    return visitor->visitBlockStatement(this);
}

bool BlockStatement::returns()
{
    // Only the last statement decides. {x = 1; return x;} returns, while {return x; x = 1;} does
    // not, and a null last entry counts as not returning.
    return !statements.empty() && statements.back() != nullptr && statements.back()->returns();
}

void BlockStatement::push(Statement* statement)
{
    statements.push_back(statement);
}

Statement* BlockStatement::back() const
{
    // Checking for empty first avoids calling vector::back on an empty vector.
    return statements.empty() ? nullptr : statements.back();
}

Statement* BlockStatement::pop()
{
    if (statements.empty()) {
        return nullptr;
    }
    // Ownership passes back to the caller, who must delete the statement or push it elsewhere,
    // because this block will no longer delete it.
    Statement* last = statements.back();
    statements.pop_back();
    return last;
}

SwitchStatement::SwitchStatement(frame_t frame, expression_t expression)
    : BlockStatement(std::move(frame)), expression(std::move(expression))
{
}

int SwitchStatement::accept(StatementVisitor* visitor)
{
    return visitor->visitSwitchStatement(this);
}

bool SwitchStatement::returns()
{
    // A switch never counts as returning, even when every case block ends in a return.
    return false;
}

CaseStatement::CaseStatement(frame_t frame, expression_t expression)
    : BlockStatement(std::move(frame)), expression(std::move(expression))
{
}

int CaseStatement::accept(StatementVisitor* visitor)
{
    return visitor->visitCaseStatement(this);
}

bool CaseStatement::returns()
{
    return false;
}

DefaultStatement::DefaultStatement(frame_t frame) : BlockStatement(std::move(frame)) {}

int DefaultStatement::accept(StatementVisitor* visitor)
{
    return visitor->visitDefaultStatement(this);
}

bool DefaultStatement::returns()
{
    return false;
}

IfStatement::IfStatement(expression_t condition, Statement* thenBranch, Statement* elseBranch)
    : condition(std::move(condition)), thenBranch(thenBranch), elseBranch(elseBranch)
{
}

IfStatement::~IfStatement()
{
    delete elseBranch;
    delete thenBranch;
}

int IfStatement::accept(StatementVisitor* visitor)
{
    return visitor->visitIfStatement(this);
}

bool IfStatement::returns()
{
    // Both branches must return. if (c) return 1; without an else gives false, because the
    // condition may be false.
    return elseBranch != nullptr && thenBranch != nullptr && thenBranch->returns() &&
           elseBranch->returns();
}

int BreakStatement::accept(StatementVisitor* visitor)
{
    return visitor->visitBreakStatement(this);
}

bool BreakStatement::returns()
{
    return false;
}

int ContinueStatement::accept(StatementVisitor* visitor)
{
    return visitor->visitContinueStatement(this);
}

bool ContinueStatement::returns()
{
    return false;
}

ReturnStatement::ReturnStatement() = default;

ReturnStatement::ReturnStatement(expression_t value) : value(std::move(value)) {}

int ReturnStatement::accept(StatementVisitor* visitor)
{
    return visitor->visitReturnStatement(this);
}

bool ReturnStatement::returns()
{
    return true;
}

// --- AbstractStatementVisitor ---------------------------------------------

int AbstractStatementVisitor::visitEmptyStatement(EmptyStatement* statement)
{
    return visitStatement(statement);
}

int AbstractStatementVisitor::visitExprStatement(ExprStatement* statement)
{
    return visitStatement(statement);
}

int AbstractStatementVisitor::visitForStatement(ForStatement* statement)
{
    // Only the body is walked here; the initialiser, condition and step are left to subclasses
    // such as ExpressionVisitor.
    return acceptIfAny(statement->body, this);
}

int AbstractStatementVisitor::visitIterationStatement(IterationStatement* statement)
{
    return acceptIfAny(statement->body, this);
}

int AbstractStatementVisitor::visitWhileStatement(WhileStatement* statement)
{
    return acceptIfAny(statement->body, this);
}

int AbstractStatementVisitor::visitDoWhileStatement(DoWhileStatement* statement)
{
    return acceptIfAny(statement->body, this);
}

int AbstractStatementVisitor::visitBlockStatement(BlockStatement* statement)
{
    int result = 0;
    // Each result overwrites the previous one, so only the last statement's result survives. A
    // null last entry gives 0.
    for (Statement* s : statement->statements) {
        result = acceptIfAny(s, this);
    }
    return result;
}

int AbstractStatementVisitor::visitSwitchStatement(SwitchStatement* statement)
{
    // Switch, case and default are walked as plain blocks, so their own expressions are not
    // visited at this level.
    return visitBlockStatement(statement);
}

int AbstractStatementVisitor::visitCaseStatement(CaseStatement* statement)
{
    return visitBlockStatement(statement);
}

int AbstractStatementVisitor::visitDefaultStatement(DefaultStatement* statement)
{
    return visitBlockStatement(statement);
}

int AbstractStatementVisitor::visitIfStatement(IfStatement* statement)
{
    // The then branch is walked first; its result is kept only when there is no else branch.
    int result = acceptIfAny(statement->thenBranch, this);
    if (statement->elseBranch != nullptr) {
        result = acceptIfAny(statement->elseBranch, this);
    }
    return result;
}

int AbstractStatementVisitor::visitBreakStatement(BreakStatement* statement)
{
    return visitStatement(statement);
}

int AbstractStatementVisitor::visitContinueStatement(ContinueStatement* statement)
{
    return visitStatement(statement);
}

int AbstractStatementVisitor::visitReturnStatement(ReturnStatement* statement)
{
    return visitStatement(statement);
}

int AbstractStatementVisitor::visitStatement(Statement*)
{
    return 0;
}

// --- ExpressionVisitor ----------------------------------------------------

int ExpressionVisitor::visitExprStatement(ExprStatement* statement)
{
    visitExpression(statement->expression);
    return 0;
}

int ExpressionVisitor::visitForStatement(ForStatement* statement)
{
    visitExpression(statement->initialiser);
    visitExpression(statement->condition);
    visitExpression(statement->step);
    return acceptIfAny(statement->body, this);
}

int ExpressionVisitor::visitWhileStatement(WhileStatement* statement)
{
    visitExpression(statement->condition);
    return acceptIfAny(statement->body, this);
}

int ExpressionVisitor::visitDoWhileStatement(DoWhileStatement* statement)
{
    visitExpression(statement->condition);
    return acceptIfAny(statement->body, this);
}

int ExpressionVisitor::visitBlockStatement(BlockStatement* statement)
{
    // Block variables are recorded in the enclosing function; the symbols
    // with data in the block's scope are exactly those variables.
    const frame_t& frame = statement->frame;
    // A default-constructed frame_t is treated as having no variables, so getSize is never asked
    // of it.
    uint32_t size = frame == frame_t() ? 0 : frame.getSize();
    for (uint32_t i = 0; i < size; ++i) {
        // Symbols without data are skipped. Any data found is cast to VariableRecord, so every
        // symbol with data in a block's frame must point to one.
        void* data = frame[i].getData();
        if (data != nullptr) {
            // The initialiser may be empty. It is offered anyway, and the expression queries add
            // nothing for an empty handle.
            visitExpression(static_cast<VariableRecord*>(data)->initialiser);
        }
    }
    for (Statement* s : statement->statements) {
        acceptIfAny(s, this);
    }
    // Unlike the base walk, this always answers 0, whatever the sub-statements return.
    return 0;
}

int ExpressionVisitor::visitSwitchStatement(SwitchStatement* statement)
{
    // The switched value is offered before the block's variable initialisers and statements.
    visitExpression(statement->expression);
    return visitBlockStatement(statement);
}

int ExpressionVisitor::visitCaseStatement(CaseStatement* statement)
{
    visitExpression(statement->expression);
    return visitBlockStatement(statement);
}

int ExpressionVisitor::visitDefaultStatement(DefaultStatement* statement)
{
    return visitBlockStatement(statement);
}

int ExpressionVisitor::visitIfStatement(IfStatement* statement)
{
    visitExpression(statement->condition);
    // The condition comes before both branches, which are walked then first, else second.
    acceptIfAny(statement->thenBranch, this);
    if (statement->elseBranch != nullptr) {
        acceptIfAny(statement->elseBranch, this);
    }
    return 0;
}

int ExpressionVisitor::visitReturnStatement(ReturnStatement* statement)
{
    // A return without value offers an empty handle, which the collectors' queries treat as
    // touching no symbol.
    visitExpression(statement->value);
    return 0;
}

void CollectChangesVisitor::visitExpression(expression_t expression)
{
    // Symbols are added to the set given at construction, so one visitor run over several
    // statements accumulates all their possible writes.
    expression.collectPossibleWrites(changes);
}

void CollectDependenciesVisitor::visitExpression(expression_t expression)
{
    // Like the changes collector, this accumulates into the caller's set; duplicate symbols
    // collapse because the target is a std::set.
    expression.collectPossibleReads(dependencies);
}

} // namespace KELM
