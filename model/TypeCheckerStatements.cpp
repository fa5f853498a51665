// Checks of statements, functions, locations, edges, instantiations,
// processes, channel priorities, progress measures and properties.
#include "model/TypeChecker.h"

#include "model/TypeCheckerMessages.h"

#include <vector>

namespace KELM {

namespace {

// Splits a checked invariant into the conjuncts that are plain invariants
// and the rate equations among them. Only conjunctions that are not
// invariants themselves are opened, so the walk is never deeper than the
// invariant's own conjunction tree.
void splitInvariant(const expression_t& expression, std::vector<expression_t>& kept,
                    std::vector<expression_t>& rates)
{
    // A conjunct that is already an invariant on its own is kept whole. Only a conjunction that is
    // not one, such as x <= 5 && c' == 2, is opened further.
    if (expression.getType().isInvariant()) {
        kept.push_back(expression);
    } else if (expression.getKind() == BOOL_AND) {
        splitInvariant(expression[0], kept, rates);
        splitInvariant(expression[1], kept, rates);
    } else {
        // Everything left here is a candidate rate equation. extractRates puts back into kept any
        // candidate that rateValue does not recognise.
        rates.push_back(expression);
    }
}

// The value side of a rate equation c' == v (or v == c'); empty when the
// expression is no such equation.
expression_t rateValue(const expression_t& equation)
{
    // Only an EQ node counts. The side typed RATE is the derivative, so both c' == 2 and 2 == c'
    // give 2.
    if (equation.getKind() == EQ) {
        if (equation[0].getType().is(RATE)) {
            return equation[1];
        }
        if (equation[1].getType().is(RATE)) {
            return equation[0];
        }
    }
    return expression_t();
}

} // namespace

// --- Support checks ------------------------------------------------------

void TypeChecker::checkAssignmentExpression(const expression_t& expression)
{
    // An absent expression, such as the missing initialiser of a for loop, has nothing to check.
    if (expression.empty()) {
        return;
    }
    type_t type = expression.getType();
    if (!isValueType(type) && !type.is(VOID)) {
        reportExpressionError(expression, messages::invalidAssignment);
    }
}

void TypeChecker::checkConditionalExpression(const expression_t& expression)
{
    if (!expression.empty() && !expression.getType().isIntegral()) {
        reportExpressionError(expression, messages::conditionExpected);
    }
}

// --- Statements ------------------------------------------------------------

int32_t TypeChecker::visitEmptyStatement(EmptyStatement*)
{
    return 0;
}

int32_t TypeChecker::visitExprStatement(ExprStatement* statement)
{
    // The statement-level test runs only when typing succeeded, so an ill-typed expression is
    // reported once, by checkExpression.
    if (checkExpression(statement->expression)) {
        checkAssignmentExpression(statement->expression);
    }
    return 0;
}

int32_t TypeChecker::visitForStatement(ForStatement* statement)
{
    // Each of the three parts may be absent. A part's own test runs only when that part typed
    // without faults.
    if (checkExpression(statement->initialiser)) {
        checkAssignmentExpression(statement->initialiser);
    }
    if (checkExpression(statement->condition)) {
        checkConditionalExpression(statement->condition);
    }
    if (checkExpression(statement->step)) {
        checkAssignmentExpression(statement->step);
    }
    // The body's visitor result is passed on, or 0 when the loop has no body.
    return statement->body != nullptr ? statement->body->accept(this) : 0;
}

int32_t TypeChecker::visitIterationStatement(IterationStatement* statement)
{
    type_t type = statement->variable.getType();
    checkType(type, false);
    // A type that is neither a scalar set nor an int reports scalarOrInteger. Only a type that is
    // one but lacks a range reports rangeExpected, so each variable gets at most one of these two
    // reports.
    if (!type.is(SCALAR) && !type.is(INT)) {
        reportTypeError(type, messages::scalarOrInteger);
    } else if (!type.is(RANGE)) {
        reportTypeError(type, messages::rangeExpected);
    }
    return statement->body != nullptr ? statement->body->accept(this) : 0;
}

int32_t TypeChecker::visitWhileStatement(WhileStatement* statement)
{
    if (checkExpression(statement->condition)) {
        checkConditionalExpression(statement->condition);
    }
    return statement->body != nullptr ? statement->body->accept(this) : 0;
}

int32_t TypeChecker::visitDoWhileStatement(DoWhileStatement* statement)
{
    if (checkExpression(statement->condition)) {
        checkConditionalExpression(statement->condition);
    }
    return statement->body != nullptr ? statement->body->accept(this) : 0;
}

int32_t TypeChecker::visitBlockStatement(BlockStatement* statement)
{
    // The block's frame starts with the function's parameters (in the body
    // block), which carry no record, followed by the local variables.
    const frame_t& frame = statement->frame;
    // A block whose frame equals the default frame_t declares nothing.
    const uint32_t size = frame == frame_t() ? 0 : frame.getSize();
    for (uint32_t i = 0; i < size; ++i) {
        symbol_t symbol = frame[i];
        type_t type = symbol.getType();
        checkType(type, false);
        // getData is null for parameters, so they get only the type check. A local with no
        // initialiser, or one that fails typing, is skipped as well.
        auto* variable = static_cast<VariableRecord*>(symbol.getData());
        if (variable == nullptr || variable->initialiser.empty() ||
            !checkExpression(variable->initialiser)) {
            continue;
        }
        // A side-effecting initialiser is reported and kept as written. Otherwise it is replaced
        // by checkInitialiser's result; for example, {1, 2} for int a[2] becomes a LIST of two
        // elements.
        if (variable->initialiser.writesAnything()) {
            reportExpressionError(variable->initialiser, messages::initialiserSideEffect);
        } else {
            variable->initialiser = checkInitialiser(type, variable->initialiser);
        }
    }

    // The block returns the result of its last non-null statement, or 0 when it has none.
    int32_t result = 0;
    for (Statement* inner : statement->statements) {
        if (inner != nullptr) {
            result = inner->accept(this);
        }
    }
    return result;
}

int32_t TypeChecker::visitIfStatement(IfStatement* statement)
{
    if (checkExpression(statement->condition)) {
        checkConditionalExpression(statement->condition);
    }
    // When there is an else branch, its result replaces the then branch's result.
    int32_t result = statement->thenBranch != nullptr ? statement->thenBranch->accept(this) : 0;
    if (statement->elseBranch != nullptr) {
        result = statement->elseBranch->accept(this);
    }
    return result;
}

int32_t TypeChecker::visitReturnStatement(ReturnStatement* statement)
{
    // A value whose own check failed is not compared with the return type.
    const expression_t& value = statement->value;
    // currentFunction is null when a statement is visited outside visitFunction; no return type is
    // then known and only the value's own typing is checked.
    if (!value.empty() && checkExpression(value) && currentFunction != nullptr) {
        type_t function = currentFunction->uid.getType();
        // Index 0 of the function type is the return type, so the returned value is checked as if
        // passed for a parameter of that type.
        if (function.getSize() > 0) {
            checkParameterCompatible(function[0], value);
        }
    }
    return 0;
}

// --- Functions ---------------------------------------------------------

void TypeChecker::visitFunction(FunctionRecord& function)
{
    type_t type = function.uid.getType();
    // The return type must be void or returnable. It is checked even for a function without a
    // body.
    if (type.getSize() > 0) {
        type_t result = type[0];
        checkType(result, false);
        if (!result.is(VOID) && !isReturnableType(result)) {
            reportTypeError(result, messages::invalidReturnType);
        }
    }

    BlockStatement* body = function.body;
    if (body == nullptr) {
        return;
    }
    // currentFunction is set only while the body is visited, so that return statements can reach
    // the function's type, and it is reset afterwards.
    currentFunction = &function;
    body->accept(this);
    currentFunction = nullptr;

    // Calls are judged by these sets, so they must hold what lies outside
    // the function only: its locals and parameters are removed.
    CollectChangesVisitor changes(function.changes);
    // Both collectors run after typing and are given function.changes and function.depends to
    // fill.
    body->accept(&changes);
    CollectDependenciesVisitor dependencies(function.depends);
    body->accept(&dependencies);

    for (const VariableRecord& local : function.variables) {
        function.changes.erase(local.uid);
        function.depends.erase(local.uid);
    }
    const frame_t& frame = body->frame;
    // The parameters are the first frame entries, one per function-type entry after the return
    // type. For example, int f(int a, int b) has a type of size 3, so frame[0] and frame[1] are
    // removed.
    const uint32_t parameters = type.getSize() > 0 ? type.getSize() - 1 : 0;
    const uint32_t declared = frame == frame_t() ? 0 : frame.getSize();
    for (uint32_t i = 0; i < parameters && i < declared; ++i) {
        symbol_t parameter = frame[i];
        function.changes.erase(parameter);
        function.depends.erase(parameter);
    }
}

// --- Locations and edges ---------------------------------------------------

void TypeChecker::visitLocation(LocationRecord& location)
{
    expression_t& invariant = location.invariant;
    // An absent invariant, or one that fails typing, leaves the location unchanged.
    if (invariant.empty() || !checkExpression(invariant)) {
        return;
    }
    type_t type = invariant.getType();
    // A rate invariant is accepted only here; extractRates then turns it into a plain invariant
    // and a rate. A side-effecting invariant is reported and left unsplit.
    if (type.isInvariant() || type.is(RATE_INVARIANT)) {
        if (writesPersistent(invariant)) {
            reportExpressionError(invariant, messages::invariantSideEffect);
            return;
        }
        extractRates(location);
    } else {
        // For example, a clock lower bound such as x >= 5 is typed GUARD, and the message names
        // GUARD's text between the two fragments.
        reportExpressionError(invariant, std::string(messages::expressionOfType) + type.toString() +
                                             messages::notAnInvariant);
    }
}

// Moves the rate equations out of the invariant: the plain conjuncts stay
// (joined left to right), the first rate's value goes to the location's
// rate. A location has one rate, so further equations are ignored with a
// warning.
void TypeChecker::extractRates(LocationRecord& location)
{
    expression_t& invariant = location.invariant;
    std::vector<expression_t> kept;
    std::vector<expression_t> equations;
    splitInvariant(invariant, kept, equations);
    // An invariant with no rate candidates is left untouched, node and type alike.
    if (equations.empty()) {
        return;
    }

    // For example, x <= 5 && c' == 2 && d' == 3 sets the rate to 2, warns at d' == 3, and keeps x
    // <= 5 as the invariant.
    bool haveRate = false;
    for (const expression_t& equation : equations) {
        expression_t value = rateValue(equation);
        if (value.empty()) {
            // Not a rate equation after all; it stays in the invariant.
            kept.push_back(equation);
        } else if (!haveRate) {
            location.rate = value;
            haveRate = true;
        } else {
            reportWarning(equation, messages::ignoredRate);
        }
    }

    // The joined conjunctions are typed as the checker types them, so the
    // compiler never meets an untyped node, and carry the invariant's span.
    const position_t span = invariant.getPosition();
    // When every conjunct was a rate equation, kept is empty and the location's invariant becomes
    // empty.
    expression_t joined;
    for (const expression_t& conjunct : kept) {
        if (joined.empty()) {
            joined = conjunct;
            continue;
        }
        // Two integral parts join to BOOL and any other pair to INVARIANT, matching what
        // operatorType gives a BOOL_AND of such parts.
        const bool plain = joined.getType().isIntegral() && conjunct.getType().isIntegral();
        joined = expression_t::createBinary(BOOL_AND, joined, conjunct, span,
                                            type_t::createPrimitive(plain ? BOOL : INVARIANT));
    }
    invariant = joined;
}

void TypeChecker::visitEdge(EdgeRecord& edge)
{
    // Select variables are only type-checked. An edge without a select has the default frame.
    if (edge.select != frame_t()) {
        for (uint32_t i = 0; i < edge.select.getSize(); ++i) {
            checkType(edge.select[i].getType(), false);
        }
    }

    const expression_t& guard = edge.guard;
    bool clockGuard = false;
    if (!guard.empty() && checkExpression(guard)) {
        type_t type = guard.getType();
        if (type.isGuard()) {
            if (writesPersistent(guard)) {
                reportExpressionError(guard, messages::guardSideEffect);
            }
        } else {
            reportExpressionError(guard, std::string(messages::expressionOfType) + type.toString() +
                                             messages::notAGuard);
        }
        // Any guard typed beyond integral counts as a clock guard for the synchronisation checks
        // below, even one already reported as unfit.
        clockGuard = !type.isIntegral();
    }

    const expression_t& sync = edge.sync;
    if (!sync.empty() && checkExpression(sync)) {
        // The sync node's first operand is the channel expression, which may be an array access.
        const expression_t& channel = sync[0];
        type_t type = channel.getType();
        if (!type.is(CHANNEL)) {
            reportExpressionError(channel, messages::channelExpected);
        } else if (writesPersistent(sync)) {
            reportExpressionError(sync, messages::syncSideEffect);
        } else if (type.is(BROADCAST) && !type.is(URGENT)) {
            // Only the receivers of a broadcast could block on a clock guard.
            if (sync.getSync() == 0 && clockGuard) {
                reportExpressionError(sync, messages::broadcastReceiverGuard);
            }
        } else if (type.is(URGENT) && clockGuard) {
            reportExpressionError(sync, messages::urgentEdgeGuard);
        }
    }

    const expression_t& update = edge.assign;
    if (!update.empty() && checkExpression(update)) {
        type_t type = update.getType();
        if (!isValueType(type) && !type.is(VOID)) {
            reportExpressionError(update, messages::invalidAssignment);
        }
        // The constant 1 stands for an edge without update.
        const bool none = update.getKind() == CONSTANT && update.getValue() == 1;
        // Any other update that writes no persistent symbol, such as x + 1, gets the noEffect
        // warning; the update is still kept.
        if (!none && !writesPersistent(update)) {
            reportWarning(update, messages::noEffect);
        }
    }
}

// --- Instantiations and processes --------------------------------------

bool TypeChecker::isFixedReference(const expression_t& expression) const
{
    // Works like isLeftValue, except that an array index must not read any persistent symbol. So
    // a[2] is fixed, while a[i] is not when i is persistent. Inline ifs are never fixed.
    const kind_t kind = expression.getKind();
    if (kind >= ASSIGNMENT && kind <= ASSRSHIFT) {
        return isFixedReference(expression[0]);
    }
    switch (kind) {
    case PREINCREMENT:
    case PREDECREMENT:
    case DOT:
        return isFixedReference(expression[0]);
    case IDENTIFIER:
        return isNonConstantType(expression.getSymbol().getType());
    case ARRAY:
        return isFixedReference(expression[0]) && !expression[1].readsAnyOf(persistent.get());
    case COMMA:
        return isFixedReference(expression[1]);
    default:
        return false;
    }
}

void TypeChecker::visitInstance(InstanceRecord& instance)
{
    type_t type = instance.uid.getType();
    const uint32_t own = type.getSize();
    // The record's own parameters are the first entries of its type and are only type-checked
    // here.
    for (uint32_t i = 0; i < own; ++i) {
        checkType(type[i], false);
    }

    // The arguments bind the parameters that follow the record's own ones.
    const frame_t& parameters = instance.parameters;
    const uint32_t declared = parameters == frame_t() ? 0 : parameters.getSize();
    const uint32_t arguments = instance.arguments > 0 ? static_cast<uint32_t>(instance.arguments) : 0;
    for (uint32_t j = own; j < own + arguments && j < declared; ++j) {
        symbol_t parameter = parameters[j];
        // A parameter with no entry in the mapping is skipped.
        auto bound = instance.mapping.find(parameter);
        if (bound == instance.mapping.end()) {
            continue;
        }
        expression_t argument = bound->second;
        if (!checkExpression(argument)) {
            continue;
        }
        if (writesPersistent(argument)) {
            reportExpressionError(argument, messages::argumentSideEffect);
            continue;
        }
        type_t parameterType = parameter.getType();
        bool acceptable;
        // Values and const references need an argument that is computable at compile time. A
        // non-constant reference needs a fixed place.
        if (parameterType.is(REF)) {
            acceptable = isConstantType(parameterType) ? isCompileTimeComputable(argument)
                                                       : isFixedReference(argument);
        } else {
            acceptable = isCompileTimeComputable(argument);
        }
        if (acceptable) {
            // Only an argument of the right kind goes on to the type comparison, so each argument
            // gets at most one of these two reports.
            checkParameterCompatible(parameterType, argument);
        } else {
            reportExpressionError(argument, messages::incompatibleArgument);
        }
    }
}

void TypeChecker::visitProcess(InstanceRecord& process)
{
    // The process is replicated over the values of its free parameters.
    const frame_t& parameters = process.parameters;
    const uint32_t declared = parameters == frame_t() ? 0 : parameters.getSize();
    // Only the first unbound entries of the frame are free parameters; a negative count is taken
    // as zero.
    const uint32_t unbound = process.unbound > 0 ? static_cast<uint32_t>(process.unbound) : 0;
    for (uint32_t i = 0; i < unbound && i < declared; ++i) {
        symbol_t parameter = parameters[i];
        type_t type = parameter.getType();
        // A free parameter must be a bounded int or a scalar set passed by value. For example,
        // int[0,3] i is accepted, while a reference parameter is not.
        if ((!type.is(SCALAR) && !type.is(RANGE)) || type.is(REF)) {
            reportTypeError(type, messages::freeParameterType);
        }
        // Both faults can be reported for the same parameter.
        if (process.restricted.count(parameter) != 0) {
            reportTypeError(type, messages::freeParameterRestricted);
        }
    }
}

// --- Channel priorities ------------------------------------------------

void TypeChecker::endSystem(TimedAutomataSystem* checked)
{
    // Checks one channel of a priority declaration: its type, with every array dimension stripped,
    // must be a channel, and each index must be computable and free of side effects.
    auto checkChannel = [this](const expression_t& channel) {
        // An empty entry stands for the default priority.
        if (channel.empty() || !checkExpression(channel)) {
            return;
        }
        type_t type = channel.getType();
        while (type.is(ARRAY)) {
            type = type.getSub();
        }
        if (!type.is(CHANNEL)) {
            reportExpressionError(channel, messages::channelExpected);
        }
        // Walks from the outermost access inward, so c[1][j] checks j first and then 1.
        for (expression_t node = channel; node.getKind() == ARRAY;) {
            const expression_t& index = node[1];
            if (!isCompileTimeComputable(index)) {
                reportExpressionError(index, messages::mustBeComputable);
            } else if (index.writesAnything()) {
                reportExpressionError(index, messages::indexSideEffect);
            }
            expression_t inner = node[0];
            node = inner;
        }
    };

    // Each priority record has a head channel and a tail whose entries hold a channel as their
    // second member.
    for (const ChanPriorityRecord& priority : checked->getChanPriorities()) {
        checkChannel(priority.head);
        for (const auto& entry : priority.tail) {
            checkChannel(entry.second);
        }
    }
}

// --- Progress measures and properties ------------------------------------

void TypeChecker::visitProgressMeasure(ProgressRecord& progress)
{
    // Both are typed before either test, so each reports its own faults. An absent guard or
    // measure is accepted.
    const bool guardOk = checkExpression(progress.guard);
    const bool measureOk = checkExpression(progress.measure);
    if (!progress.guard.empty() && guardOk && !progress.guard.getType().isIntegral()) {
        reportExpressionError(progress.guard, messages::progressGuard);
    }
    if (!progress.measure.empty() && measureOk && !progress.measure.getType().isIntegral()) {
        reportExpressionError(progress.measure, messages::progressMeasure);
    }
}

void TypeChecker::checkProperty(expression_t property)
{
    // Past this point, side effects, formula type and nesting are each reported independently of
    // the others.
    if (property.empty() || !checkExpression(property)) {
        return;
    }
    if (writesPersistent(property)) {
        reportExpressionError(property, messages::propertySideEffect);
    }
    type_t type = property.getType();
    if (!type.is(FORMULA)) {
        reportExpressionError(property, messages::notAFormula);
    }
    // One path quantifier over state constraints; a control objective may
    // wrap a formula.
    const bool quantified = type.is(FORMULA) && property.getKind() != CONTROL;
    for (uint32_t i = 0; i < property.getSize(); ++i) {
        const expression_t& sub = property[i];
        if (quantified && !sub.getType().isConstraint()) {
            reportExpressionError(sub, messages::nestedQuantifiers);
        }
    }
}

} // namespace KELM
