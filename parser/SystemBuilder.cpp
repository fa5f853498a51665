/*
 * Builds the declarations, types, functions and statements of a TimedAutomataSystem from the
 * postfix calls of a reader, extending ExpressionBuilder. Types and expressions wait on stacks
 * until the call that consumes them. Struct fields wait on their own pair of stacks, and function
 * parameters wait in the params frame until declFuncBegin. Frames form the scope chain, and scopes
 * records for each opened frame the depth to return to, so closing one scope also closes any left
 * open above it. Inside a function, blocks holds the body at the bottom with open inner blocks
 * above it; each statement is pushed into the top block, and compound statements take their
 * finished branches back off its end.
 */
#include "parser/SystemBuilder.h"

#include "model/TypeException.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <utility>

namespace KELM {

namespace {

// Whether the symbol was declared by a variable declaration, so that its
// data is a VariableRecord (the same test as the system's walk).
bool isVariable(const symbol_t& symbol)
{
    // A symbol without data, or one declared by a typedef, cannot carry a VariableRecord, whatever
    // its type.
    if (symbol.getData() == nullptr || symbol.getType().getKind() == TYPEDEF) {
        return false;
    }
    // Arrays are judged by their element type, so arrays of integers or of structs count as
    // variables.
    type_t t = symbol.getType().stripArray();
    return t.is(INT) || t.is(BOOL) || t.is(CLOCK) || t.is(CHANNEL) || t.is(SCALAR) ||
           t.getKind() == STRUCT;
}

// A const prefix anywhere a declaration would need an initialiser for it.
bool containsConstant(const type_t& type)
{
    if (type.getKind() == CONSTANT) {
        return true;
    }
    if (type.getKind() == STRUCT) {
        for (uint32_t i = 0; i < type.getSize(); ++i) {
            if (containsConstant(type[i])) {
                return true;
            }
        }
        return false;
    }
    // Any other kind is followed only through its first child type[0]; a type without children
    // contains no constant.
    return type.getSize() > 0 && containsConstant(type[0]);
}

// Data that an initialiser can give a value: integers and booleans, and
// arrays and structures of them. Arrays over a scalar set are not.
bool isIntegralData(const type_t& type)
{
    type_t t = type.strip();
    if (t.getKind() == ARRAY) {
        return !t.getArraySize().is(SCALAR) && isIntegralData(t.getSub());
    }
    if (t.getKind() == STRUCT) {
        for (uint32_t i = 0; i < t.getSize(); ++i) {
            if (!isIntegralData(t[i])) {
                return false;
            }
        }
        return true;
    }
    return t.isIntegral();
}

std::string withName(const char* format, const std::string& name)
{
    return (boost::format(format) % name).str();
}

} // namespace

SystemBuilder::SystemBuilder(TimedAutomataSystem* system)
    : ExpressionBuilder(system), params(frame_t::createFrame())
{
}

SystemBuilder::~SystemBuilder()
{
    // The body belongs to its function; inner blocks are owned by nothing
    // until they are appended, which a cut-short read never did.
    for (size_t i = 1; i < blocks.size(); ++i) {
        delete blocks[i];
    }
}

declarations_t& SystemBuilder::currentDeclarations()
{
    // Inside a template its declarations, otherwise the system's globals, receive the variables,
    // functions and progress measures declared here.
    return currentTemplate != nullptr ? currentTemplate->declarations : system->getGlobals();
}

// --- Scopes and stacks -----------------------------------------------------

void SystemBuilder::openScope(frame_t frame)
{
    // The depth is the frame count before the push, so closing this scope pops exactly back to the
    // frames that were below it.
    scopes.push_back(ScopeMark{frame, frames.size()});
    pushFrame(std::move(frame));
}

void SystemBuilder::closeScope(const frame_t& frame)
{
    assert(frame != frame_t());
    size_t i = scopes.size();
    while (i > 0 && scopes[i - 1].frame != frame) {
        --i;
    }
    // A frame with no open mark throws before anything is popped.
    if (i == 0) {
        throw std::logic_error("Closing a scope that is not open");
    }
    size_t depth = scopes[i - 1].depth;
    // Every mark above the matched one is erased too, and the loop pops their frames, so scopes
    // that a syntax error left open close with the enclosing one.
    scopes.erase(scopes.begin() + static_cast<std::ptrdiff_t>(i - 1), scopes.end());
    while (frames.size() > depth) {
        popFrame();
    }
}

// Nothing is declared inside an expression, so at a declaration a scope
// above the innermost context's (the globals outside every context) is
// one of a quantifier whose text ended before its end was announced.
void SystemBuilder::closeStrayScopes()
{
    // Example: a function scope opened over the single global frame has depth 1, so two frames are
    // kept and a quantifier frame above them is popped.
    size_t depth = scopes.empty() ? 1 : scopes.back().depth + 1;
    while (frames.size() > depth) {
        popFrame();
    }
}

expression_t SystemBuilder::popExpression()
{
    if (expressions.empty()) {
        throw std::logic_error("Expression expected on the builder's stack");
    }
    expression_t e = expressions.back();
    expressions.pop_back();
    return e;
}

// The n topmost expressions, the deepest first.
std::vector<expression_t> SystemBuilder::popExpressions(size_t n)
{
    if (n > expressions.size()) {
        throw std::logic_error("Too few expressions on the builder's stack");
    }
    // Example: with a, b, c on the stack and n = 2, the result is b then c, and a remains.
    std::vector<expression_t> result(expressions.end() - static_cast<std::ptrdiff_t>(n),
                                     expressions.end());
    expressions.pop(n);
    return result;
}

type_t SystemBuilder::popType()
{
    if (types.empty()) {
        throw std::logic_error("Type expected on the builder's stack");
    }
    type_t t = types.back();
    types.pop_back();
    return t;
}

BlockStatement* SystemBuilder::topBlock()
{
    if (blocks.empty()) {
        throw std::logic_error("Statement outside a function body");
    }
    return blocks.back();
}

// Removes the last statement of the top block and hands it over; null when
// the block is empty.
Statement* SystemBuilder::takeLast()
{
    return topBlock()->pop();
}

void SystemBuilder::append(Statement* statement)
{
    topBlock()->push(statement);
}

void SystemBuilder::collectDependencies(const expression_t& expression,
                                        std::set<symbol_t>& target)
{
    std::set<symbol_t> work;
    expression.collectPossibleReads(work);
    while (!work.empty()) {
        symbol_t symbol = *work.begin();
        work.erase(work.begin());
        // Symbols already in target, from this walk or earlier ones, are not expanded again, which
        // also ends cycles between initialisers.
        if (!target.insert(symbol).second) {
            continue;
        }
        // What a variable's initialiser reads is added as well: for int n = m, a read of n also
        // brings in m.
        if (isVariable(symbol)) {
            static_cast<VariableRecord*>(symbol.getData())->initialiser.collectPossibleReads(work);
        }
    }
}

void SystemBuilder::collectDependencies(const type_t& type, std::set<symbol_t>& target)
{
    // A range depends on both bounds and on the type it restricts, type[0].
    if (type.getKind() == RANGE) {
        std::pair<expression_t, expression_t> range = type.getRange();
        collectDependencies(range.first, target);
        collectDependencies(range.second, target);
        collectDependencies(type[0], target);
        return;
    }
    for (uint32_t i = 0; i < type.getSize(); ++i) {
        collectDependencies(type[i], target);
    }
}

// --- Types -------------------------------------------------------------------

void SystemBuilder::typeArrayOfSize(int n)
{
    if (expressions.empty()) {
        throw std::logic_error("Array size expected on the builder's stack");
    }
    // The index type 0..size-1 is made through the builder's own operations,
    // so that a derived builder sees the same calls as for int[0,size-1].
    size_t top = expressions.size() - 1;
    // The size expression goes back on the stack with its depth and refused flag, so the stack's
    // bookkeeping for it survives the pop.
    uint32_t depth = expressions.getDepth(top);
    bool refused = expressions.isRefused(top);
    expression_t size = popExpression();
    // Example: size 5 makes the stack 0, 5, 1; MINUS folds the last two into 5 - 1, and
    // typeBoundedInt builds the index type from 0 and 5 - 1.
    exprNat(0);
    expressions.push_back(std::move(size), depth, refused);
    exprNat(1);
    exprBinary(MINUS);
    typeBoundedInt(0);
    // The index type now sits on top, so n + 1 is passed; once it is popped this wraps types[size
    // - n - 1], so here n counts the types above the element, and 0 means the top.
    typeArrayOfType(n + 1);
}

void SystemBuilder::typeArrayOfType(int n)
{
    type_t size = popType();
    if (n < 1 || static_cast<size_t>(n) > types.size()) {
        throw std::logic_error("Array element type expected on the builder's stack");
    }
    type_t& element = types[types.size() - static_cast<size_t>(n)];
    element = element.createArray(size, position);
    // Inside a template, the symbols that the index range reads are recorded in its restricted
    // set.
    if (currentTemplate != nullptr) {
        collectDependencies(size, currentTemplate->restricted);
    }
    // The check runs after the array is built, so an invalid index type is reported but still
    // used.
    if (!((size.is(INT) || size.is(SCALAR)) && size.is(RANGE))) {
        reportError("$Array_must_be_defined_over_an_integer_range_or_a_scalar_set");
    }
}

void SystemBuilder::structField(const char* name)
{
    type_t type = popType();
    if (type.is(CONSTANT)) {
        reportError("$Constant_fields_not_allowed_in_struct");
    }
    // A rejected field is still kept, so the field count that the later typeStruct call gives
    // still matches.
    fieldTypes.push_back(type);
    fieldNames.emplace_back(name);
    type_t base = type.stripArray();
    if (!(base.getKind() == STRUCT || base.is(SCALAR) || base.isIntegral())) {
        reportError("$Invalid_type_in_structure");
    }
}

void SystemBuilder::typeStruct(int prefix, int fields)
{
    if (fields < 0 || static_cast<size_t>(fields) > fieldTypes.size()) {
        throw std::logic_error("Too few struct fields announced");
    }
    // The last `fields` entries belong to this struct; fields of an enclosing struct announced
    // earlier stay below them. Example: outer field a, then an inner struct with x and y:
    // typeStruct(p, 2) takes x and y and leaves a.
    auto first = static_cast<std::ptrdiff_t>(fieldTypes.size()) - fields;
    std::vector<type_t> fieldsOf(fieldTypes.begin() + first, fieldTypes.end());
    std::vector<std::string> namesOf(fieldNames.begin() + first, fieldNames.end());
    fieldTypes.erase(fieldTypes.begin() + first, fieldTypes.end());
    fieldNames.erase(fieldNames.begin() + first, fieldNames.end());
    types.push_back(applyPrefix(prefix, type_t::createRecord(fieldsOf, namesOf, position)));
}

// --- Declarations --------------------------------------------------------------

void SystemBuilder::declTypeDef(const char* name)
{
    // Stray quantifier frames are closed first, so the name lands in the scope the declaration
    // belongs to.
    closeStrayScopes();
    if (types.empty()) {
        throw std::logic_error("Type expected on the builder's stack");
    }
    type_t definition = type_t::createTypeDef(name, types.back(), position);
    types.pop_back();
    frames.top().addSymbol(name, definition);
}

void SystemBuilder::declVar(const char* name, bool initialised)
{
    closeStrayScopes();
    // The initialiser was announced after the type, so it is popped first.
    expression_t initialiser = initialised ? popExpression() : expression_t();
    type_t type = popType();
    if (initialised) {
        if (!isIntegralData(type)) {
            reportError("$Cannot_have_initialiser");
        }
    } else if (containsConstant(type)) {
        reportError("$Constants_must_have_an_initialiser");
    }
    // The errors above are only reported, and the variable is still added. Inside a function it
    // goes into the innermost frame, so a block's variables stay in that block's scope.
    if (currentFunction != nullptr) {
        if (!isIntegralData(type)) {
            reportError("$Type_is_not_allowed_in_functions");
        }
        system->addVariableToFunction(currentFunction, frames.top(), type, name, initialiser);
    } else {
        system->addVariable(&currentDeclarations(), type, name, initialiser);
    }
}

void SystemBuilder::declFieldInit(const char* name)
{
    if (expressions.empty()) {
        throw std::logic_error("Initialiser expected on the builder's stack");
    }
    // The label wraps the top initialiser's type and is unwrapped again by declInitialiserList,
    // which throws for any element without one.
    expression_t& e = expressions.back();
    e.setType(e.getType().createLabel(name, position));
}

void SystemBuilder::declInitialiserList(uint32_t count)
{
    if (count > expressions.size()) {
        throw std::logic_error("Too few initialisers on the builder's stack");
    }
    size_t first = expressions.size() - count;
    uint32_t depth = 0;
    std::vector<type_t> fields;
    std::vector<std::string> names;
    for (size_t i = first; i < expressions.size(); ++i) {
        expression_t& e = expressions[i];
        type_t label = e.getType();
        if (label.getKind() != LABEL) {
            throw std::logic_error("Initialiser without its field label");
        }
        fields.push_back(label[0]);
        names.push_back(label.getLabel(0));
        e.setType(label[0]);
        // The list sits one level deeper than its deepest element: elements of depth 0 and 2 give
        // a list of depth 3, and an empty list gets depth 1.
        depth = std::max(depth, expressions.getDepth(i));
    }
    std::vector<expression_t> elements = popExpressions(count);
    expression_t list = expression_t::createNary(LIST, elements, position,
                                                 type_t::createRecord(fields, names, position));
    expressions.push_back(std::move(list), depth + 1);
}

void SystemBuilder::declProgress(bool guarded)
{
    // The measure is on top, so it is popped before the optional guard below it.
    expression_t measure = popExpression();
    expression_t guard = guarded ? popExpression() : expression_t();
    system->addProgressMeasure(&currentDeclarations(), std::move(guard), std::move(measure));
}

void SystemBuilder::declParameter(const char* name, bool reference)
{
    type_t type = popType();
    if (reference) {
        type = type.createPrefix(REF);
    }
    // Parameters gather here until declFuncBegin moves them into the function's scope.
    params.addSymbol(name, type);
}

void SystemBuilder::declFuncBegin(const char* name)
{
    if (currentFunction != nullptr) {
        // Functions do not nest: the text of the previous one ended inside
        // its body, after a syntax error that is already recorded.
        leaveFunction();
    }
    closeStrayScopes();
    // declParameter already popped the parameter types, so the return type is on top.
    type_t returnType = popType();
    std::vector<type_t> parameterTypes;
    std::vector<std::string> parameterNames;
    for (uint32_t i = 0; i < params.getSize(); ++i) {
        symbol_t parameter = params[static_cast<int32_t>(i)];
        parameterTypes.push_back(parameter.getType());
        parameterNames.push_back(parameter.getName());
    }
    type_t type = type_t::createFunction(returnType, parameterTypes, parameterNames, position);
    FunctionRecord* function = nullptr;
    // A duplicate is only reported; currentFunction takes whatever record addFunction gave back.
    if (!system->addFunction(&currentDeclarations(), type, name, function)) {
        reportError(withName("$Duplicate_definition_of %1%", name));
    }
    currentFunction = function;

    // The function scope is a child of the current innermost frame and holds the parameters;
    // params is then emptied for the next function.
    openScope(frame_t::createFrame(frames.top()));
    frames.top().add(params);
    params = frame_t::createFrame();

    // The body stays at the bottom of blocks until leaveFunction removes it.
    function->body = new BlockStatement(frames.top());
    blocks.push_back(function->body);
}

void SystemBuilder::declFuncEnd()
{
    if (currentFunction == nullptr || blocks.empty()) {
        throw std::logic_error("declFuncEnd outside a function");
    }
    // Blocks left open are not part of the body yet, so they do not count.
    if (!currentFunction->uid.getType()[0].is(VOID) && !blocks.front()->returns()) {
        reportError("$Return_statement_expected");
    }
    leaveFunction();
}

// Blocks a syntax error left open are dropped with their statements; the
// body stays with its function.
void SystemBuilder::leaveFunction()
{
    while (blocks.size() > 1) {
        delete blocks.back();
        blocks.pop_back();
    }
    BlockStatement* body = blocks.back();
    blocks.pop_back();
    // Closing the body's frame also closes the function scope and any scope still open above it.
    closeScope(body->frame);
    currentFunction = nullptr;
}

// --- Statements ----------------------------------------------------------------

void SystemBuilder::blockBegin()
{
    // This call only checks: outside a function body it throws before any scope is opened.
    topBlock();
    openScope(frame_t::createFrame(frames.top()));
    blocks.push_back(new BlockStatement(frames.top()));
}

void SystemBuilder::blockEnd()
{
    // The body itself is never closed here; only leaveFunction removes it.
    if (blocks.size() < 2) {
        throw std::logic_error("blockEnd without an open block");
    }
    BlockStatement* block = blocks.back();
    blocks.pop_back();
    // The finished block becomes the parent's last statement, where a following compound-statement
    // end can take it as a body or branch.
    blocks.back()->push(block);
    closeScope(block->frame);
}

void SystemBuilder::emptyStatement()
{
    topBlock()->push(new EmptyStatement());
}

void SystemBuilder::exprStatement()
{
    // The check comes first, so outside a body the expression is still on the stack when the
    // exception is thrown.
    topBlock();
    expression_t expression = popExpression();
    append(new ExprStatement(std::move(expression)));
}

void SystemBuilder::forBegin() {}
void SystemBuilder::whileBegin() {}
void SystemBuilder::doWhileBegin() {}
void SystemBuilder::ifBegin() {}
void SystemBuilder::ifElse() {}

void SystemBuilder::forEnd()
{
    topBlock();
    // All checks come before takeLast, so a failure leaves the body statement in its block.
    if (expressions.size() < 3) {
        throw std::logic_error("Too few expressions for a for loop");
    }
    Statement* body = takeLast();
    std::vector<expression_t> e = popExpressions(3);
    append(new ForStatement(e[0], e[1], e[2], body));
}

void SystemBuilder::iterationBegin(const char* name)
{
    if (currentFunction == nullptr) {
        throw std::logic_error("Iteration outside a function body");
    }
    type_t type = popType();
    if (!type.is(CONSTANT)) {
        type = type.createPrefix(CONSTANT);
    }
    openScope(frame_t::createFrame(frames.top()));
    frame_t scope = frames.top();
    // The variable lives in a scope opened for the loop, which iterationEnd closes through the
    // statement's frame.
    VariableRecord* variable =
        system->addVariableToFunction(currentFunction, scope, type, name, expression_t());
    // The statement goes in with a null body as a placeholder; iterationEnd fills it with the
    // statement announced after it.
    append(new IterationStatement(variable->uid, scope, nullptr));
}

void SystemBuilder::iterationEnd(const char*)
{
    Statement* body = takeLast();
    // Once the body is taken, the placeholder must be the top block's last statement; a null body
    // marks it as still open.
    auto* iteration = dynamic_cast<IterationStatement*>(topBlock()->back());
    if (iteration == nullptr || iteration->body != nullptr) {
        delete body;
        throw std::logic_error("iterationEnd without an open iteration");
    }
    iteration->body = body;
    closeScope(iteration->frame);
}

void SystemBuilder::whileEnd()
{
    topBlock();
    expression_t condition = popExpression();
    Statement* body = takeLast();
    append(new WhileStatement(std::move(condition), body));
}

void SystemBuilder::doWhileEnd()
{
    topBlock();
    expression_t condition = popExpression();
    Statement* body = takeLast();
    append(new DoWhileStatement(body, std::move(condition)));
}

void SystemBuilder::ifEnd(bool hasElse)
{
    topBlock();
    expression_t condition = popExpression();
    // The else branch was built last, so it is taken first; without an else only one statement is
    // taken.
    Statement* elseBranch = hasElse ? takeLast() : nullptr;
    Statement* thenBranch = takeLast();
    append(new IfStatement(std::move(condition), thenBranch, elseBranch));
}

void SystemBuilder::returnStatement(bool hasValue)
{
    // The value is popped even outside a function, so the expression stack stays balanced after
    // the error.
    expression_t value = hasValue ? popExpression() : expression_t();
    if (currentFunction == nullptr) {
        reportError("$Cannot_return_outside_of_function_declaration");
        return;
    }
    bool returnsVoid = currentFunction->uid.getType()[0].is(VOID);
    if (returnsVoid && hasValue) {
        reportError("$return_with_a_value_in_function_returning_void");
    } else if (!returnsVoid && !hasValue) {
        reportError("$return_with_no_value_in_function_returning_non-void");
    }
    // Mismatches are only reported; the return statement is still added, with or without its
    // value.
    BlockStatement* block = topBlock();
    block->push(hasValue ? new ReturnStatement(std::move(value)) : new ReturnStatement());
}

void SystemBuilder::exprCallBegin()
{
    ExpressionBuilder::exprCallBegin();
    // The callee is expected on top of the stack; a call to the function whose body is being built
    // is reported.
    if (currentFunction != nullptr && !expressions.empty() &&
        expressions.back().getSymbol() == currentFunction->uid) {
        reportError("$Recursion_is_not_allowed");
    }
}

} // namespace KELM
