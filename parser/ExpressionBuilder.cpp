/*
 * Builds typed expression trees and types from the reader's postfix announcements, with operands
 * on two stacks and each callback popping what it combines and pushing the result. Names resolve
 * through a stack of scopes with the system's global frame at the bottom; quantifiers push a scope
 * for their bound variable and pop it when they end. Every expression node carries its nesting
 * depth. A node deeper than maxNestingDepth is reported once and replaced by a flagged
 * placeholder, and any node built over a flagged entry collapses silently into another
 * placeholder. Type names are checked against a depth and size budget before use, and faults
 * become errors of the system at the current span.
 */
#include "parser/ExpressionBuilder.h"

#include "model/TypeException.h"
#include "model/statement.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cassert>
#include <set>

namespace KELM {

namespace {

// The parser's own words for a text nested deeper than it can hold.
const char* const tooDeepMessage = "memory exhausted";

// Used only inside assertions, so the attribute avoids an unused-function warning in builds where
// assertions are compiled out.
[[maybe_unused]] bool isUnaryKind(kind_t kind)
{
    switch (kind) {
    case NOT: case RATE: case EF: case EG: case AF: case AG: case CONTROL:
        return true;
    default:
        return false;
    }
}

[[maybe_unused]] bool isBinaryKind(kind_t kind)
{
    // Assumes the kind_t enumerators lying between each pair of bounds are contiguous and are all
    // binary operators.
    return (kind >= PLUS && kind <= MAX) || (kind >= LT && kind <= GT) ||
           (kind >= ASSIGNMENT && kind <= ASSRSHIFT) ||
           (kind >= LEADSTO && kind <= A_W);
}

// The variable record behind a symbol, when the symbol is a declared
// variable or constant (other symbols carry other records, or none).
VariableRecord* variableRecord(const symbol_t& symbol)
{
    if (symbol.getData() == nullptr) {
        return nullptr;
    }
    type_t type = symbol.getType();
    // A type name's symbol carries data of its own, so it is ruled out before the cast below.
    if (type.getKind() == TYPEDEF) {
        return nullptr;
    }
    // Arrays are stripped so that an array of ints or structs still yields its variable record.
    type_t base = type.stripArray();
    if (base.is(INT) || base.is(BOOL) || base.is(CLOCK) || base.is(CHANNEL) ||
        base.is(SCALAR) || base.getKind() == STRUCT) {
        return static_cast<VariableRecord*>(symbol.getData());
    }
    return nullptr;
}

// Type names share their definitions, so a chain of type definitions can
// describe a tree far deeper or larger than its text (each name nesting or
// doubling the one before). The walks over types recurse and visit every
// field, so a type name may only stand for a tree within the limits: at
// most maxNestingDepth levels and budget nodes, as unfolded.
bool typeFits(const type_t& type, uint32_t depth, uint32_t& budget)
{
    // Both limits are tested before this node is counted. Example: a struct of three int fields
    // with a budget of 3 takes 1 for the struct and 1 for each of the first two fields, then fails
    // on the third with the budget at 0.
    if (depth > ExpressionBuilder::maxNestingDepth || budget == 0) {
        return false;
    }
    // Shared definitions are counted at every place they appear, so the budget measures the
    // unfolded tree rather than the text.
    --budget;
    for (uint32_t i = 0; i < type.getSize(); ++i) {
        if (!typeFits(type[i], depth + 1, budget)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Stacks

void ExpressionFragments::push_back(expression_t expression, uint32_t depth, bool refusedTree)
{
    // The three vectors are kept the same length, one entry per expression.
    items.push_back(std::move(expression));
    depths.push_back(depth);
    refused.push_back(refusedTree);
}

void ExpressionFragments::push_back(expression_t expression)
{
    // A cap one past the limit is enough to tell an overlong tree from an allowed one, without
    // walking deeper than that.
    uint32_t depth = measure(expression, ExpressionBuilder::maxNestingDepth + 1);
    push_back(std::move(expression), depth);
}

void ExpressionFragments::pop_back()
{
    assert(!items.empty());
    items.pop_back();
    depths.pop_back();
    refused.pop_back();
}

void ExpressionFragments::pop(size_t n)
{
    assert(n <= items.size());
    items.resize(items.size() - n);
    depths.resize(depths.size() - n);
    refused.resize(refused.size() - n);
}

uint32_t ExpressionFragments::measure(const expression_t& expression, uint32_t cap)
{
    // An empty expression counts as depth 0; a leaf counts as 1.
    if (expression.empty() || cap == 0) {
        return 0;
    }
    uint32_t deepest = 0;
    // The loop stops once the children can no longer raise the result. With cap 3, a chain of five
    // nested nodes measures 3.
    for (uint32_t i = 0; i < expression.getSize() && deepest + 1 < cap; ++i) {
        deepest = std::max(deepest, measure(expression[i], cap - 1));
    }
    return deepest + 1;
}

void TypeFragments::pop(size_t n)
{
    assert(n <= size());
    resize(size() - n);
}

// Construction

ExpressionBuilder::ExpressionBuilder(TimedAutomataSystem* system) : system(system)
{
    assert(system != nullptr);
    // The global frame stays at the bottom for the builder's whole life; popFrame refuses to
    // remove it.
    frames.push(system->getGlobals().frame);
}

ExpressionBuilder::~ExpressionBuilder()
{
    // Empties all three stacks.
    while (!frames.empty()) {
        frames.pop();
    }
    types.clear();
    expressions.pop(expressions.size());
}

bool ExpressionBuilder::buildsProperties() { return false; }

// Scopes and helpers for derived builders

void ExpressionBuilder::pushFrame(frame_t frame) { frames.push(std::move(frame)); }

void ExpressionBuilder::popFrame()
{
    // At least two frames must be present, so the global frame is never popped.
    assert(frames.size() > 1);
    frames.pop();
}

bool ExpressionBuilder::resolve(const std::string& name, symbol_t& out)
{
    return frames.top().resolve(name, out);
}

type_t ExpressionBuilder::applyPrefix(int prefix, type_t type)
{
    // Only these exact values are decoded. Any other value, including a combination such as 3,
    // returns the type unchanged. For 6 BROADCAST ends up outermost.
    switch (prefix) {
    case 1:
        return type.createPrefix(CONSTANT, position);
    case 2:
        return type.createPrefix(URGENT, position);
    case 4:
        return type.createPrefix(BROADCAST, position);
    case 6:
        return type.createPrefix(URGENT, position).createPrefix(BROADCAST, position);
    case 8:
        return type.createPrefix(META, position);
    default:
        return type;
    }
}

expression_t ExpressionBuilder::makeConstant(int value)
{
    return expression_t::createConstant(value, position);
}

expression_t ExpressionBuilder::makeBool(bool value)
{
    // The constant is built as an int and then retyped as bool, so true and false are the values 1
    // and 0.
    expression_t constant = makeConstant(value ? 1 : 0);
    constant.setType(type_t::createPrimitive(BOOL));
    return constant;
}

// Depth bookkeeping. A node is pushed with its depth; one that would nest
// deeper than the limit is reported once and replaced by the constant
// false, flagged so that what is later built over it is dropped silently
// instead of repeating the report at every further level.

void ExpressionBuilder::pushPlaceholder() { expressions.push_back(makeBool(false), 1, true); }

// When one of the n topmost expressions is a refused tree, replaces them
// all by one placeholder and returns true. Otherwise deepest is the largest
// depth among them.
bool ExpressionBuilder::refuseIfAnyRefused(size_t n, uint32_t& deepest)
{
    // Example: with n = 2 and entries of depth 3 and 5, neither refused, deepest becomes 5 and the
    // stack is left untouched.
    assert(n <= expressions.size());
    deepest = 0;
    bool anyRefused = false;
    for (size_t i = expressions.size() - n; i < expressions.size(); ++i) {
        deepest = std::max(deepest, expressions.getDepth(i));
        anyRefused = anyRefused || expressions.isRefused(i);
    }
    if (anyRefused) {
        // All n operands are dropped even when only one was refused, so the stack still shrinks by
        // the number of operands the caller would have consumed.
        expressions.pop(n);
        pushPlaceholder();
    }
    return anyRefused;
}

void ExpressionBuilder::pushNode(expression_t node, uint32_t depth)
{
    // The error is raised only here. The placeholder carries the refused flag, so nodes built over
    // it later are dropped by refuseIfAnyRefused and report nothing.
    if (depth > maxNestingDepth) {
        reportError(tooDeepMessage);
        pushPlaceholder();
    } else {
        expressions.push_back(std::move(node), depth);
    }
}

// Replaces the top by a node over it alone.
void ExpressionBuilder::replaceTop(expression_t node)
{
    // The new node sits one level above the old top, and the old top is popped before pushNode,
    // which may push a placeholder in its place.
    uint32_t depth = expressions.getDepth(expressions.size() - 1) + 1;
    expressions.pop_back();
    pushNode(std::move(node), depth);
}

// Positions and reports

void ExpressionBuilder::addPosition(int position, int offset, int line, const std::string& path)
{
    // Positions travel as unsigned values to the system.
    system->addPosition(static_cast<uint32_t>(position), offset, line, path);
}

void ExpressionBuilder::reportError(const std::string& message)
{
    // Errors and warnings are recorded at the span of the construct being built, not of the whole
    // text.
    system->addError(position.start, position.end, message);
}

void ExpressionBuilder::reportWarning(const std::string& message)
{
    system->addWarning(position.start, position.end, message);
}

bool ExpressionBuilder::isType(const char* name)
{
    symbol_t symbol;
    // Only typedef symbols count as types; a variable of some type does not.
    return resolve(name, symbol) && symbol.getType().getKind() == TYPEDEF;
}

bool ExpressionBuilder::isLocation(const char* name)
{
    symbol_t symbol;
    return resolve(name, symbol) && symbol.getType().is(LOCATION);
}

// Types

void ExpressionBuilder::typeDuplicate()
{
    assert(!types.empty());
    // The copy shares its value with the top, so later wrapping of one entry leaves the other as
    // it was.
    types.push_back(types.back());
}

void ExpressionBuilder::typePop()
{
    assert(!types.empty());
    types.pop_back();
}

void ExpressionBuilder::typeBool(int prefix)
{
    types.push_back(applyPrefix(prefix, type_t::createPrimitive(BOOL, position)));
}

void ExpressionBuilder::typeInt(int prefix)
{
    type_t type = type_t::createPrimitive(INT, position);
    // A constant int needs no range; every other int is 16-bit symmetric.
    if (prefix != 1) {
        // For example, typeInt(0) yields an int ranged from -32767 to 32767, while typeInt(1)
        // yields an unranged int marked constant.
        type = type_t::createRange(type, makeConstant(-32767), makeConstant(32767), position);
    }
    types.push_back(applyPrefix(prefix, type));
}

void ExpressionBuilder::typeBoundedInt(int prefix)
{
    // The lower bound lies beneath the upper one, because the reader announces lower first; both
    // are popped.
    assert(expressions.size() >= 2);
    expression_t upper = expressions.back();
    expression_t lower = expressions[expressions.size() - 2];
    expressions.pop(2);
    type_t type = type_t::createRange(type_t::createPrimitive(INT, position), lower, upper,
                                      position);
    types.push_back(applyPrefix(prefix, type));
}

void ExpressionBuilder::typeChannel(int prefix)
{
    types.push_back(applyPrefix(prefix, type_t::createPrimitive(CHANNEL, position)));
}

void ExpressionBuilder::typeClock() { types.push_back(type_t::createPrimitive(CLOCK, position)); }

void ExpressionBuilder::typeVoid() { types.push_back(type_t::createPrimitive(VOID, position)); }

void ExpressionBuilder::typeScalar(int prefix)
{
    // The size is on top. Pushing 1 and applying MINUS turns it into size - 1, so a size of 4
    // gives the range 0 to 3.
    assert(!expressions.empty());
    // The elements are 0 .. size - 1.
    exprNat(1);
    exprBinary(MINUS);
    expression_t upper = expressions.back();
    expression_t lower = makeConstant(0);
    expressions.pop_back();

    type_t type = type_t::createRange(type_t::createPrimitive(SCALAR, position), lower, upper,
                                      position);
    type = applyPrefix(prefix, type);
    // The counter gives each scalar set a distinct label, so two declarations with equal ranges
    // still form different types.
    type = type.createLabel("#scalarset" + std::to_string(scalarSetCounter++), position);
    // The template label is wrapped around the scalar-set label, which is the "T::" prefix that
    // exprDot later renames to the process's own name.
    if (currentTemplate != nullptr) {
        // Processes rename "T::" to their own name, so that each process
        // of a template has scalar sets of its own.
        type = type.createLabel(currentTemplate->uid.getName() + "::", position);
        // Symbols that fix a scalar set's size land in the template's restricted set.
        recordSizeDependencies(upper);
    }
    types.push_back(type);
}

// Adds to the current template's restricted set every symbol the size reads,
// directly or through the initialisers of the variables it reads.
void ExpressionBuilder::recordSizeDependencies(const expression_t& size)
{
    std::set<symbol_t>& restricted = currentTemplate->restricted;
    std::set<symbol_t> work;
    // Starts from the symbols the size expression itself may read; the worklist grows with those
    // reached through initialisers.
    size.collectPossibleReads(work);
    while (!work.empty()) {
        symbol_t symbol = *work.begin();
        work.erase(work.begin());
        // A symbol already restricted is skipped, so each initialiser is walked at most once and
        // cyclic references end.
        if (!restricted.insert(symbol).second) {
            continue;
        }
        if (VariableRecord* variable = variableRecord(symbol)) {
            // Example: for size N with N initialised to M * 2, N is recorded first, then M is
            // reached through N's initialiser.
            variable->initialiser.collectPossibleReads(work);
        }
    }
}

void ExpressionBuilder::typeName(int prefix, const char* name)
{
    symbol_t symbol;
    if (!resolve(name, symbol) || symbol.getType().getKind() != TYPEDEF ||
        symbol.getType().getSize() == 0) {
        // A void type is pushed before throwing, so the type stack still gains one entry for this
        // announcement and later pops stay balanced.
        types.push_back(type_t::createPrimitive(VOID));
        throw TypeException("$Identifier_is_undeclared_or_not_a_type_name");
    }
    // The type a typedef stands for is its symbol type's first sub-type; the size check above
    // guarantees that entry exists.
    type_t defined = symbol.getType()[0];
    uint32_t budget = maxTypeSize;
    if (!typeFits(defined, 1, budget)) {
        types.push_back(type_t::createPrimitive(VOID));
        throw TypeException(tooDeepMessage);
    }
    // The type is labelled with the typedef's name, and any prefix is applied on top of the label.
    type_t type = defined.createLabel(symbol.getName(), position);
    types.push_back(applyPrefix(prefix, type));
}

// Constants and identifiers

void ExpressionBuilder::exprFalse() { expressions.push_back(makeBool(false), 1); }

void ExpressionBuilder::exprTrue() { expressions.push_back(makeBool(true), 1); }

void ExpressionBuilder::exprNat(int value) { expressions.push_back(makeConstant(value), 1); }

void ExpressionBuilder::exprDeadlock()
{
    expressions.push_back(expression_t::createDeadlock(position), 1);
}

void ExpressionBuilder::exprId(const char* name)
{
    symbol_t symbol;
    // The constant false is pushed before throwing, so the expression stack stays balanced for the
    // callbacks that follow.
    if (!resolve(name, symbol)) {
        exprFalse();
        throw TypeException(boost::format("$Unknown_identifier: %1%") % name);
    }
    expressions.push_back(expression_t::createIdentifier(symbol, position), 1);
}

// Calls

void ExpressionBuilder::exprCallBegin() {}

void ExpressionBuilder::exprCallEnd(int arguments)
{
    // The callee lies beneath the arguments, so the stack must hold more entries than the argument
    // count.
    assert(arguments >= 0 && static_cast<size_t>(arguments) < expressions.size());
    // For f(a, b), arguments is 2, so count is 3 and list[0] is the callee.
    size_t count = static_cast<size_t>(arguments) + 1;
    uint32_t deepest;
    if (refuseIfAnyRefused(count, deepest)) {
        return;
    }
    size_t first = expressions.size() - count;
    std::vector<expression_t> list(expressions.begin() + static_cast<std::ptrdiff_t>(first),
                                   expressions.end());
    std::vector<uint32_t> depths;
    for (size_t i = first; i < expressions.size(); ++i) {
        depths.push_back(expressions.getDepth(i));
    }
    expressions.pop(count);

    type_t type = list[0].getType();
    switch (type.getKind()) {
    case FUNCTION: {
        // The count, callee included, is compared with the function type's size, whose first entry
        // serves as the result type. A mismatch is reported but the call is still built.
        if (count != type.getSize()) {
            reportError("$Wrong_number_of_arguments");
        }
        // A function type with no entries gives the call an empty type.
        type_t result = type.getSize() > 0 ? type[0] : type_t();
        pushNode(expression_t::createNary(CALL, list, position, result), deepest + 1);
        break;
    }
    case PARAMETRIC_PROCESS:
        // Here only the arguments are counted, against the number of sub-types of the process
        // type.
        if (count - 1 != type.getSize()) {
            reportError("$Wrong_number_of_arguments");
        }
        callProcess(list, depths);
        break;
    default:
        reportError("$Function_expected");
        // A constant 0 stands in for the failed call, so the stack still gains one entry in place
        // of the count consumed.
        expressions.push_back(makeConstant(0), 1);
        break;
    }
}

// P(a, b) of a process with free parameters selects one process of the
// family: it becomes P[a][b], with P typed as an array over each free
// parameter's type down to the process type.
void ExpressionBuilder::callProcess(std::vector<expression_t>& list,
                                    std::vector<uint32_t>& depths)
{
    expression_t callee = list[0];
    symbol_t symbol = callee.getSymbol();
    auto* instance =
        symbol == symbol_t() ? nullptr : static_cast<InstanceRecord*>(symbol.getData());
    // A callee that is no instance, has no template or has a free-parameter count outside its
    // parameter list is refused the same way as a non-function.
    if (instance == nullptr || instance->templ == nullptr || instance->unbound < 0 ||
        static_cast<uint32_t>(instance->unbound) > instance->parameters.getSize()) {
        reportError("$Function_expected");
        expressions.push_back(makeConstant(0), 1);
        return;
    }

    type_t type = type_t::createProcess(instance->templ->declarations.frame);
    // Wrapping from the last free parameter inwards leaves the first one outermost. With two free
    // parameters p and q, the callee becomes an array over p's type of arrays over q's type of the
    // process, so in P[a][b], a indexes p.
    for (int32_t i = instance->unbound - 1; i >= 0; --i) {
        type = type.createArray(instance->parameters[i].getType());
    }
    callee.setType(type);

    // Arguments beyond the free parameters (already reported) still become
    // subscripts, of no type, so that nothing of the text is lost.
    expression_t result = callee;
    uint32_t depth = depths[0];
    for (size_t i = 1; i < list.size(); ++i) {
        // Each subscript peels one array level. Subscripts past the free parameters get an empty
        // type.
        type = type.getKind() == ARRAY ? type.getSub() : type_t();
        result = expression_t::createBinary(ARRAY, result, list[i], position, type);
        depth = std::max(depth, depths[i]) + 1;
        if (depth > maxNestingDepth) {
            // Construction stops once the limit is passed; pushNode then reports the depth and
            // pushes the placeholder instead of the partial chain.
            break;
        }
    }
    pushNode(result, depth);
}

// Operators

void ExpressionBuilder::exprArray()
{
    uint32_t deepest;
    if (refuseIfAnyRefused(2, deepest)) {
        return;
    }
    expression_t index = expressions.back();
    expression_t array = expressions[expressions.size() - 2];
    expressions.pop(2);
    type_t arrayType = array.getType();
    // A subscript of a non-array gets an empty element type.
    type_t element = arrayType.is(ARRAY) ? arrayType.getSub() : type_t();
    pushNode(expression_t::createBinary(ARRAY, array, index, position, element), deepest + 1);
}

void ExpressionBuilder::exprPostIncrement()
{
    uint32_t deepest;
    if (refuseIfAnyRefused(1, deepest)) {
        return;
    }
    // Post-increment is built without a type, unlike the pre-forms, which take the operand's type.
    replaceTop(expression_t::createUnary(POSTINCREMENT, expressions.back(), position));
}

void ExpressionBuilder::exprPreIncrement()
{
    uint32_t deepest;
    if (refuseIfAnyRefused(1, deepest)) {
        return;
    }
    expression_t x = expressions.back();
    replaceTop(expression_t::createUnary(PREINCREMENT, x, position, x.getType()));
}

void ExpressionBuilder::exprPostDecrement()
{
    uint32_t deepest;
    if (refuseIfAnyRefused(1, deepest)) {
        return;
    }
    replaceTop(expression_t::createUnary(POSTDECREMENT, expressions.back(), position));
}

void ExpressionBuilder::exprPreDecrement()
{
    uint32_t deepest;
    if (refuseIfAnyRefused(1, deepest)) {
        return;
    }
    expression_t x = expressions.back();
    replaceTop(expression_t::createUnary(PREDECREMENT, x, position, x.getType()));
}

void ExpressionBuilder::exprUnary(kind_t kind)
{
    // Unary plus returns early, leaving its operand on the stack as it is.
    if (kind == PLUS) {
        return;
    }
    assert(kind == MINUS || isUnaryKind(kind));
    uint32_t deepest;
    if (refuseIfAnyRefused(1, deepest)) {
        return;
    }
    // MINUS becomes UNARY_MINUS, since MINUS names the binary operator.
    replaceTop(expression_t::createUnary(kind == MINUS ? UNARY_MINUS : kind, expressions.back(),
                                         position));
}

void ExpressionBuilder::exprBinary(kind_t kind)
{
    assert(isBinaryKind(kind));
    uint32_t deepest;
    if (refuseIfAnyRefused(2, deepest)) {
        return;
    }
    expression_t right = expressions.back();
    expression_t left = expressions[expressions.size() - 2];
    expressions.pop(2);
    pushNode(expression_t::createBinary(kind, left, right, position), deepest + 1);
}

void ExpressionBuilder::exprAssignment(kind_t kind)
{
    assert(kind >= ASSIGNMENT && kind <= ASSRSHIFT);
    uint32_t deepest;
    if (refuseIfAnyRefused(2, deepest)) {
        return;
    }
    expression_t right = expressions.back();
    expression_t left = expressions[expressions.size() - 2];
    expressions.pop(2);
    // An assignment takes the type of its left operand.
    pushNode(expression_t::createBinary(kind, left, right, position, left.getType()),
             deepest + 1);
}

void ExpressionBuilder::exprComma()
{
    uint32_t deepest;
    if (refuseIfAnyRefused(2, deepest)) {
        return;
    }
    expression_t right = expressions.back();
    expression_t left = expressions[expressions.size() - 2];
    expressions.pop(2);
    // A comma expression takes the type of its right operand.
    pushNode(expression_t::createBinary(COMMA, left, right, position, right.getType()),
             deepest + 1);
}

void ExpressionBuilder::exprInlineIf()
{
    uint32_t deepest;
    if (refuseIfAnyRefused(3, deepest)) {
        return;
    }
    size_t n = expressions.size();
    expression_t condition = expressions[n - 3];
    expression_t thenValue = expressions[n - 2];
    expression_t elseValue = expressions[n - 1];
    expressions.pop(3);
    // The conditional takes the type of its then branch; the else branch's type is not consulted
    // here.
    pushNode(expression_t::createTernary(INLINEIF, condition, thenValue, elseValue, position,
                                         thenValue.getType()),
             deepest + 1);
}

// Member access. The operand's text and the member's name go in as
// arguments of the message, never as its format.
void ExpressionBuilder::exprDot(const char* name)
{
    assert(!expressions.empty());
    // A refused operand is left in place as the placeholder, with no report.
    if (expressions.isRefused(expressions.size() - 1)) {
        return;
    }
    expression_t x = expressions.back();
    type_t type = x.getType();
    if (type.is(STRUCT)) {
        int32_t index = type.findIndexOf(name);
        if (index < 0) {
            // On this error and the others below, the operand stays on top unchanged, so the stack
            // does not shrink.
            reportErrorf("%s $has_no_member_named %s", x.toString(true).c_str(), name);
            return;
        }
        replaceTop(expression_t::createDot(x, index, position,
                                           type.getSub(static_cast<uint32_t>(index))));
    } else if (type.is(PROCESS)) {
        symbol_t symbol = x.getSymbol();
        auto* process =
            symbol == symbol_t() ? nullptr : static_cast<InstanceRecord*>(symbol.getData());
        if (process == nullptr || process->templ == nullptr) {
            // Nothing names the process whose member this would be.
            reportErrorf("%s $is_not_a_structure", x.toString(true).c_str());
            return;
        }
        int32_t index = type.findIndexOf(name);
        if (index < 0) {
            reportErrorf("%s $has_no_member_named %s", x.toString(true).c_str(), name);
            return;
        }
        // The member is named by the template's "T::" prefix; below it is renamed to the process's
        // own name, and each parameter is then replaced by its bound argument.
        type_t member = type.getSub(static_cast<uint32_t>(index));
        // A location member of a process reads as a bool.
        if (member.is(LOCATION)) {
            member = type_t::createPrimitive(BOOL);
        } else {
            // Name this process's own scalar sets and arguments instead of
            // the template's scalar sets and parameters.
            member = member.rename(process->templ->uid.getName() + "::",
                                   process->uid.getName() + "::");
            for (const auto& binding : process->mapping) {
                member = member.subst(binding.first, binding.second);
            }
        }
        replaceTop(expression_t::createDot(x, index, position, member));
    } else {
        reportErrorf("%s $is_not_a_structure", x.toString(true).c_str());
    }
}

// Quantifiers: each binds its variable in a scope of its own from the
// begin to the end announcement.

void ExpressionBuilder::quantifierBegin(const char* name)
{
    assert(!types.empty());
    // The bound variable's type is taken from the type stack, pushed by the reader before the
    // quantifier begins.
    type_t type = types.back();
    types.pop_back();
    if (!type.is(CONSTANT)) {
        type = type.createPrefix(CONSTANT);
    }
    // The new scope's parent is the current top, so names outside the quantifier still resolve
    // inside its body.
    pushFrame(frame_t::createFrame(frames.top()));
    frames.top().addSymbol(name, type);
    if (!type.is(INT) && !type.is(SCALAR)) {
        // The variable is bound even when its type is wrong, so the body still resolves its name.
        reportError("$Quantifier_must_range_over_integer_or_scalar_set");
    }
}

void ExpressionBuilder::quantifierEnd(kind_t kind)
{
    assert(frames.size() > 1 && frames.top().getSize() > 0 && !expressions.empty());
    uint32_t deepest;
    if (!refuseIfAnyRefused(1, deepest)) {
        // The bound variable is the first symbol of the quantifier's own frame.
        expression_t bound = expression_t::createIdentifier(frames.top()[0], position);
        expression_t body = expressions.back();
        expressions.pop_back();
        pushNode(expression_t::createBinary(kind, bound, body, position), deepest + 1);
    }
    // The frame is popped on every path, refused body or not, so each begin is matched by exactly
    // one pop.
    popFrame();
}

void ExpressionBuilder::exprForAllBegin(const char* name) { quantifierBegin(name); }

// The name is not used; the end finds its variable through the frame opened by the matching begin.
void ExpressionBuilder::exprForAllEnd(const char*) { quantifierEnd(FORALL); }

void ExpressionBuilder::exprExistsBegin(const char* name) { quantifierBegin(name); }

void ExpressionBuilder::exprExistsEnd(const char*) { quantifierEnd(EXISTS); }

} // namespace KELM
