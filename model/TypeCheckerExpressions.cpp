// Typing of expressions, left values and argument passing.
#include "model/TypeChecker.h"

#include "model/TypeCheckerMessages.h"

namespace KELM {

namespace {

// Shorthand for a primitive type of the given kind, used by every rule of the table below.
type_t make(kind_t kind)
{
    return type_t::createPrimitive(kind);
}

// Treats every kind from ASSIGNMENT to ASSRSHIFT in kind_t order as an assignment, so the compound
// assignments must stay inside that span of the enumeration.
bool isAssignmentKind(kind_t kind)
{
    return kind >= ASSIGNMENT && kind <= ASSRSHIFT;
}


// Urgent before broadcast: an urgent broadcast channel is urgent.
int channelLevel(const type_t& channel)
{
    // Lower numbers are stronger. checkParameterCompatible rejects an argument whose level is
    // below the parameter's. For example, a broadcast argument (level 1) is rejected for a plain
    // parameter (level 2), while an urgent parameter (level 0) accepts any channel.
    if (channel.is(URGENT)) {
        return 0;
    }
    if (channel.is(BROADCAST)) {
        return 1;
    }
    return 2;
}

// The result type of an operator whose type follows from its operands
// alone, or null when no rule applies. The first matching rule wins.
// Comparisons split clock constraints by what they can serve as: an upper
// bound is an invariant, a lower bound only a guard, an inequality only a
// general constraint.
type_t operatorType(kind_t kind, const type_t& a, const type_t& b)
{
    // integral holds only when both operands are integral. Unary rules test a alone, because b is
    // then the default type_t.
    const bool integral = a.isIntegral() && b.isIntegral();
    const bool aInt = a.is(INT), bInt = b.is(INT);
    const bool aClock = a.is(CLOCK), bClock = b.is(CLOCK);
    const bool aDiff = a.is(DIFF), bDiff = b.is(DIFF);
    // Covers a clock difference paired with an int in either order, as in x - y <= 3 or 3 < x - y.
    const bool diffBound = (aDiff && bInt) || (aInt && bDiff);

    switch (kind) {
    case PLUS:
        if (integral) return make(INT);
        if ((aInt && bClock) || (aClock && bInt)) return make(CLOCK);
        if (diffBound) return make(DIFF);
        break;
    // Unlike PLUS, int - clock has no rule. The difference of two clocks yields DIFF, which the
    // comparisons below accept as a bound.
    case MINUS:
        if (integral) return make(INT);
        if (aClock && bInt) return make(CLOCK);
        if (diffBound || (aClock && bClock)) return make(DIFF);
        break;
    case MULT:
    case DIV:
    case MOD:
    case BIT_AND:
    case BIT_OR:
    case BIT_XOR:
    case BIT_LSHIFT:
    case BIT_RSHIFT:
    case MIN:
    case MAX:
        if (integral) return make(INT);
        break;
    // Tests a alone, because the unary node has no second operand.
    case UNARY_MINUS:
        if (a.isIntegral()) return make(INT);
        break;
    // The rules go from strictest to loosest. For example, x <= 5 && c' == 2 is INVARIANT &&
    // RATE_INVARIANT and so becomes RATE_INVARIANT, which visitLocation later splits into the
    // invariant and the location's rate.
    case BOOL_AND:
        if (integral) return make(BOOL);
        if (a.isInvariant() && b.isInvariant()) return make(INVARIANT);
        if ((a.isInvariant() || a.is(RATE_INVARIANT)) && (b.isInvariant() || b.is(RATE_INVARIANT)))
            return make(RATE_INVARIANT);
        if (a.isGuard() && b.isGuard()) return make(GUARD);
        if (a.isConstraint() && b.isConstraint()) return make(CONSTRAINT);
        break;
    // Apart from the all-integral case, a disjunction keeps invariant or guard strength only when
    // one side is integral, as in b || x <= 5; otherwise it can at most be a CONSTRAINT.
    case BOOL_OR:
        if (integral) return make(BOOL);
        if ((a.isIntegral() && b.isInvariant()) || (a.isInvariant() && b.isIntegral()))
            return make(INVARIANT);
        if ((a.isIntegral() && b.isGuard()) || (a.isGuard() && b.isIntegral())) return make(GUARD);
        if (a.isConstraint() && b.isConstraint()) return make(CONSTRAINT);
        break;
    case NOT:
        if (a.isIntegral()) return make(BOOL);
        if (a.isConstraint()) return make(CONSTRAINT);
        break;
    // x < 5 and x - y <= 3 bound a clock from above and serve as invariants. 5 < x bounds it only
    // from below and is therefore just a guard.
    case LT:
    case LEQ:
        if (integral) return make(BOOL);
        if ((aClock && bClock) || (aClock && bInt) || diffBound) return make(INVARIANT);
        if (aInt && bClock) return make(GUARD);
        break;
    // This mirrors LT/LEQ with the operands swapped: 5 >= x is an upper bound (INVARIANT), while x
    // > 5 is a lower bound (GUARD).
    case GEQ:
    case GT:
        if (integral) return make(BOOL);
        if ((aClock && bClock) || (aInt && bClock) || diffBound) return make(INVARIANT);
        if (aClock && bInt) return make(GUARD);
        break;
    // Comparable values give BOOL first. A clock equality such as x == 5 bounds the clock both
    // ways and is only a guard. c' == 2, in either order, is a rate equation typed RATE_INVARIANT.
    case EQ:
        if (TypeChecker::isComparable(a, b)) return make(BOOL);
        if ((aClock && bClock) || (aClock && bInt) || (aInt && bClock) || diffBound)
            return make(GUARD);
        if ((a.is(RATE) && bInt) || (aInt && b.is(RATE))) return make(RATE_INVARIANT);
        break;
    // A clock inequality such as x != 5 can be neither an invariant nor a guard, so it is only a
    // CONSTRAINT. Rates have no NEQ rule.
    case NEQ:
        if (TypeChecker::isComparable(a, b)) return make(BOOL);
        if ((aClock && bClock) || (aClock && bInt) || (aInt && bClock) || diffBound)
            return make(CONSTRAINT);
        break;
    // The derivative applies only to a COST operand and yields RATE, the type that the EQ rule and
    // rateValue look for in rate equations.
    case RATE:
        if (a.is(COST)) return make(RATE);
        break;
    // A path quantifier wraps one formula operand. checkProperty further restricts what that
    // operand may contain.
    case EF:
    case EG:
    case AF:
    case AG:
    case CONTROL:
        if (a.isFormula()) return make(FORMULA);
        break;
    case LEADSTO:
    case A_U:
    case A_W:
        if (a.isFormula() && b.isFormula()) return make(FORMULA);
        break;
    default:
        break;
    }
    // The default type_t means that no rule applied; checkExpression compares the result against
    // it.
    return type_t();
}

// This list must name exactly the kinds that have a case in operatorType. A kind listed here
// without a case always fails with typeError. A case missing from this list is never reached.
bool isTypedByRules(kind_t kind)
{
    switch (kind) {
    case PLUS: case MINUS: case MULT: case DIV: case MOD:
    case BIT_AND: case BIT_OR: case BIT_XOR: case BIT_LSHIFT: case BIT_RSHIFT:
    case BOOL_AND: case BOOL_OR: case MIN: case MAX: case RATE:
    case LT: case LEQ: case EQ: case NEQ: case GEQ: case GT:
    case NOT: case UNARY_MINUS:
    case EF: case EG: case AF: case AG: case LEADSTO: case A_U: case A_W: case CONTROL:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TypeChecker::checkExpression(expression_t expression)
{
    if (expression.empty()) {
        return true;
    }

    // Every operand is checked, also after a failure, so that each reports
    // its own faults; a failed operand silences the enclosing nodes.
    bool operandsOk = true;
    for (uint32_t i = 0; i < expression.getSize(); ++i) {
        if (!checkExpression(expression[i])) {
            operandsOk = false;
        }
    }
    if (!operandsOk) {
        return false;
    }

    const kind_t kind = expression.getKind();
    const uint32_t size = expression.getSize();
    // The operand types are read after the operand loop, so they include types set during this
    // call; an absent operand gives the default type.
    const type_t a = size > 0 && !expression[0].empty() ? expression[0].getType() : type_t();
    const type_t b = size > 1 && !expression[1].empty() ? expression[1].getType() : type_t();

    // Kinds typed by the rule table return here; assignments, quantifiers, accesses, calls and the
    // rest go on to the switch below.
    if (isTypedByRules(kind)) {
        type_t result = operatorType(kind, a, b);
        // For example, x * 2 with a clock x matches no MULT rule, so the node is reported with
        // typeError and left without a new type.
        if (result == type_t()) {
            reportExpressionError(expression, messages::typeError);
            return false;
        }
        expression.setType(result);
        return true;
    }

    switch (kind) {
    case FORALL:
    case EXISTS:
        return checkQuantifier(expression);

    // Assignability is tested before the place. So x = y with incompatible types reports only
    // incompatibleTypes, even when x is also constant. The node takes the target's type.
    case ASSIGNMENT:
        if (!isAssignable(a, b)) {
            reportExpressionError(expression, messages::incompatibleTypes);
            return false;
        }
        if (!isLeftValue(expression[0])) {
            reportExpressionError(expression[0], messages::leftValueExpected);
            return false;
        }
        expression.setType(a);
        return true;

    case ASSPLUS:
        // Reported, but the node is typed so that enclosing checks go on.
        if (!((a.is(INT) || a.is(COST)) && b.isIntegral())) {
            reportExpressionError(expression, messages::incrementOperator);
        } else if (!isLeftValue(expression[0])) {
            reportExpressionError(expression[0], messages::leftValueExpected);
        }
        expression.setType(a);
        return true;

    // The other compound assignments accept integral operands only. Unlike +=, a fault here fails
    // the node and so silences the enclosing checks.
    case ASSMINUS:
    case ASSDIV:
    case ASSMOD:
    case ASSMULT:
    case ASSAND:
    case ASSOR:
    case ASSXOR:
    case ASSLSHIFT:
    case ASSRSHIFT:
        if (!a.isIntegral() || !b.isIntegral()) {
            reportExpressionError(expression, messages::regularAssignment);
            return false;
        }
        if (!isLeftValue(expression[0])) {
            reportExpressionError(expression[0], messages::leftValueExpected);
            return false;
        }
        expression.setType(a);
        return true;

    // The place is tested before the type. The result is plain INT even when the operand is a
    // bounded int.
    case POSTINCREMENT:
    case PREINCREMENT:
    case POSTDECREMENT:
    case PREDECREMENT:
        if (!isLeftValue(expression[0])) {
            reportExpressionError(expression[0], messages::leftValueExpected);
            return false;
        }
        if (!a.is(INT)) {
            reportExpressionError(expression, messages::integerExpected);
            return false;
        }
        expression.setType(make(INT));
        return true;

    // a is the array's type, and its getArraySize is the index type, which is either an int type
    // or a scalar set.
    case ARRAY: {
        if (!a.is(ARRAY)) {
            reportExpressionError(expression[0], messages::arrayExpected);
            return false;
        }
        // A bad index is reported; the access still has the element type.
        type_t indexType = a.getArraySize();
        // An int-indexed array accepts any integral index. A scalar-indexed array accepts only an
        // element of the same scalar set.
        if (indexType.is(INT) && b.isIntegral()) {
            // fine
        } else if (indexType.is(SCALAR) && b.is(SCALAR)) {
            if (!isSameScalarSet(indexType, b)) {
                reportExpressionError(expression[1], messages::incompatibleIndex);
            }
        } else {
            reportExpressionError(expression[1], messages::incompatibleIndex);
        }
        expression.setType(a.getSub());
        return true;
    }

    // The node takes the then-branch's type; the else branch only has to be branch compatible with
    // it.
    case INLINEIF:
        if (!a.isIntegral()) {
            reportExpressionError(expression, messages::inlineIfCondition);
            return false;
        }
        if (!isBranchCompatible(b, expression[2].getType())) {
            reportExpressionError(expression, messages::inlineIfBranches);
            return false;
        }
        expression.setType(b);
        return true;

    // Both sides must be values or void, and the node takes the right side's type.
    case COMMA:
        if (!isValueType(a) && !a.is(VOID)) {
            reportExpressionError(expression[0], messages::commaOperand);
            return false;
        }
        if (!isValueType(b) && !b.is(VOID)) {
            reportExpressionError(expression[1], messages::commaOperand);
            return false;
        }
        expression.setType(b);
        return true;

    case CALL: {
        // The call keeps the return type the builder gave it; only the
        // arguments present are compared with the parameters.
        checkExpression(expression[0]);
        type_t function = expression[0].getType();
        bool ok = true;
        // Index 0 of the function type is the return type and index 0 of the call is the callee,
        // so parameter j meets argument j.
        for (uint32_t j = 1; j < function.getSize() && j < size; ++j) {
            if (!checkParameterCompatible(function[j], expression[j])) {
                ok = false;
            }
        }
        return ok;
    }

    default:
        // Identifiers, constants, lists, member access, synchronisations and
        // deadlock keep the types the builders gave them.
        return true;
    }
}

bool TypeChecker::checkQuantifier(expression_t& expression)
{
    // The bound variable's declared type is checked here. The body, expression[1], was already
    // typed by checkExpression's operand loop.
    checkType(expression[0].getSymbol().getType(), false);

    const expression_t& body = expression[1];
    const type_t type = body.getType();
    type_t result;
    // forall keeps its body's strength: over invariants the result is still an invariant, over
    // guards a guard. exists only reaches BOOL or CONSTRAINT.
    if (expression.getKind() == FORALL) {
        if (type.isIntegral()) {
            result = make(BOOL);
        } else if (type.isInvariant()) {
            result = make(INVARIANT);
        } else if (type.isGuard()) {
            result = make(GUARD);
        } else if (type.isConstraint()) {
            result = make(CONSTRAINT);
        }
    } else {
        if (type.isIntegral()) {
            result = make(BOOL);
        } else if (type.isConstraint()) {
            result = make(CONSTRAINT);
        }
    }
    // A body of the wrong type is reported twice: with booleanExpected at the body and with
    // typeError at the quantifier. A side effect alone is reported but does not fail the node.
    if (result == type_t()) {
        reportExpressionError(body, messages::booleanExpected);
    }
    if (body.writesAnything()) {
        reportExpressionError(body, messages::quantifierSideEffect);
    }
    if (result == type_t()) {
        reportExpressionError(expression, messages::typeError);
        return false;
    }
    expression.setType(result);
    return true;
}

// A place is a non-constant identifier, or an access, assignment, pre-increment, pre-decrement or
// comma whose designating operand is itself a place. Post-increments, calls and constants never
// are.
bool TypeChecker::isLeftValue(const expression_t& expression) const
{
    const kind_t kind = expression.getKind();
    if (isAssignmentKind(kind)) {
        return isLeftValue(expression[0]);
    }
    switch (kind) {
    case PREINCREMENT:
    case PREDECREMENT:
    case ARRAY:
    case DOT:
        return isLeftValue(expression[0]);
    case IDENTIFIER:
        return isNonConstantType(expression.getSymbol().getType());
    // An inline if is a place only when both branches are places of equivalent types, as in (c ? a
    // : b) = 1 with a and b both int[0,5].
    case INLINEIF:
        return isLeftValue(expression[1]) && isLeftValue(expression[2]) &&
               isEquivalentType(expression[1].getType(), expression[2].getType());
    case COMMA:
        return isLeftValue(expression[1]);
    default:
        return false;
    }
}

bool TypeChecker::checkParameterCompatible(type_t parameter, expression_t argument)
{
    // The steps run in a fixed order: value conversion, reference binding, array sizes, then the
    // element kinds. The first failure is reported and returned.
    const bool ref = parameter.is(REF);
    type_t type = argument.getType();
    bool lvalue = isLeftValue(argument);

    // Values convert between int and bool; the converted value is no longer
    // a place.
    if (!ref) {
        // A bool passed by value to an int parameter is treated as int[0,1] and no longer counts
        // as a place.
        if (parameter.is(INT) && type.is(BOOL)) {
            type = type_t::createRange(make(INT), expression_t::createConstant(0),
                                       expression_t::createConstant(1));
            lvalue = false;
        }
        if (parameter.is(BOOL) && type.is(INT)) {
            type = make(BOOL);
            lvalue = false;
        }
    }

    // A non-constant reference must bind to a place. For example, f(x + 1) fails for an int&
    // parameter but is accepted for a const int& parameter.
    if (ref && !isConstantType(parameter) && !lvalue) {
        reportExpressionError(argument, messages::referenceNeedsLeftValue);
        return false;
    }

    // Array sizes must match exactly, whatever the passing mode.
    while (parameter.is(ARRAY) && type.is(ARRAY)) {
        type_t parameterSize = parameter.getArraySize();
        type_t argumentSize = type.getArraySize();
        bool same = false;
        // For int a[3] passed to int b[3], the two index ranges are compared structurally. An int
        // index paired with a scalar index leaves same false.
        if (parameterSize.is(INT) && argumentSize.is(INT)) {
            same = isSameRange(parameterSize, argumentSize);
        } else if (parameterSize.is(SCALAR) && argumentSize.is(SCALAR)) {
            same = isSameScalarSet(argumentSize, parameterSize);
        }
        if (!same) {
            reportExpressionError(argument, messages::incompatibleArraySize);
            return false;
        }
        // Each pass strips one dimension from both types, so int a[2][3] is compared size by size
        // down to int.
        parameter = parameter.getSub();
        type = type.getSub();
    }

    if (parameter.is(CLOCK) && type.is(CLOCK)) {
        return true;
    }
    if (parameter.is(BOOL) && type.is(BOOL)) {
        return true;
    }
    if (parameter.is(INT) && type.is(INT)) {
        // A reference bound to a variable must not widen or narrow it.
        if (ref && lvalue && parameter.is(RANGE) && type.is(RANGE) && !isSameRange(parameter, type)) {
            reportExpressionError(argument, messages::argumentRange);
            return false;
        }
        return true;
    }
    if (type.is(STRUCT) && parameter.is(STRUCT)) {
        // A struct bound by reference to a place must be branch compatible with the parameter;
        // otherwise the argument only needs to be assignable to it.
        bool ok = ref && lvalue ? isBranchCompatible(type, parameter) : isAssignable(parameter, type);
        if (!ok) {
            reportExpressionError(argument, messages::incompatibleArgument);
        }
        return ok;
    }
    if (type.is(CHANNEL) && parameter.is(CHANNEL)) {
        // An urgent parameter takes every channel, a broadcast one broadcast
        // and plain channels, a plain one only plain channels.
        if (channelLevel(type) < channelLevel(parameter)) {
            reportExpressionError(argument, messages::incompatibleChannel);
            return false;
        }
        return true;
    }
    if (type.is(SCALAR) && parameter.is(SCALAR)) {
        if (!isSameScalarSet(parameter, type)) {
            reportExpressionError(argument, messages::incompatibleArgument);
            return false;
        }
        return true;
    }
    // Any other pairing, such as a clock passed for an int parameter, is incompatible.
    reportExpressionError(argument, messages::incompatibleArgument);
    return false;
}

} // namespace KELM
