/*
 * Checks declared types and variable initialisers of a parsed system and records every fault as an
 * error or warning in the system instead of stopping. The constructor first runs the persistent
 * and computable visitors over the whole system, and writesPersistent and isCompileTimeComputable
 * answer from what they gathered. The type relations compare type trees recursively and share the
 * record and array-size helpers in the anonymous namespace. checkInitialiser relies on
 * isAssignable to decide whether an initialiser stands as it is or must be rebuilt field by field.
 * visitVariable joins checkType and checkInitialiser for each declared variable.
 */
#include "model/TypeChecker.h"

#include "model/TypeCheckerMessages.h"

#include <cassert>
#include <vector>

namespace KELM {

namespace {

bool hasPosition(const position_t& span)
{
    // A span with start 0 and end -1 is taken as carrying no position.
    return !(span.start == 0 && span.end == -1);
}

// The span to report a type fault at. Wrappers that the library makes
// itself (the constant prefix of an iterator, a prefix re-wrapped around a
// field) have no position; the written type below them stands in, so the
// user is pointed at the text. A null type has no position either.
position_t spanOf(type_t type)
{
    // Descends only through prefix, REF and LABEL wrappers that have a child and no position.
    // Example: an unpositioned constant prefix over a written int range reports the span of the
    // int range.
    while (type != type_t() && !hasPosition(type.getPosition()) && type.getSize() > 0 &&
           (type.isPrefix() || type.getKind() == REF || type.getKind() == LABEL)) {
        type = type[0];
    }
    // A null type, or a wrapper chain with nothing positioned below it, yields position_t().
    return type == type_t() ? position_t() : type.getPosition();
}

// Equal size ranges of two array types.
bool sameArraySize(const type_t& a, const type_t& b)
{
    // A size that is not a RANGE never matches, because isSameRange rejects it.
    return TypeChecker::isSameRange(a.getArraySize(), b.getArraySize());
}

// Field names and field types of two record types agree under relation.
template <typename Relation>
bool sameFields(const type_t& a, const type_t& b, Relation relation)
{
    uint32_t size = a.getRecordSize();
    // Labels are compared index by index, so the same fields declared in a different order do not
    // match.
    if (size != b.getRecordSize()) {
        return false;
    }
    for (uint32_t i = 0; i < size; ++i) {
        if (a.getRecordLabel(i) != b.getRecordLabel(i) || !relation(a.getSub(i), b.getSub(i))) {
            return false;
        }
    }
    return true;
}

// The field name an initialiser list gives its element i, empty when the
// element is positional.
std::string fieldNameOf(const expression_t& list, uint32_t i)
{
    type_t type = list.getType();
    // An index past the list type's entries counts as a positional element.
    return i < type.getSize() ? type.getLabel(i) : std::string();
}

} // namespace

TypeChecker::TypeChecker(TimedAutomataSystem* system)
    : system(system), currentFunction(nullptr)
{
    assert(system != nullptr);
    // Both visitors walk the whole system before any check, so lookups through them see every
    // declaration, including those declared after the one being checked.
    system->accept(persistent);
    system->accept(computable);
    checkExpression(system->getBeforeUpdate());
    checkExpression(system->getAfterUpdate());
}

TypeChecker::~TypeChecker() = default;

void TypeChecker::reportExpressionError(const expression_t& expression, const std::string& message)
{
    position_t span = expression.getPosition();
    system->addError(span.start, span.end, message);
}

void TypeChecker::reportTypeError(const type_t& type, const std::string& message)
{
    // Types are reported at spanOf's span, so an unpositioned wrapper points at the text the user
    // wrote.
    position_t span = spanOf(type);
    system->addError(span.start, span.end, message);
}

void TypeChecker::reportWarning(const expression_t& expression, const std::string& message)
{
    position_t span = expression.getPosition();
    system->addWarning(span.start, span.end, message);
}

bool TypeChecker::writesPersistent(const expression_t& expression) const
{
    return expression.writesAnyOf(persistent.get());
}

bool TypeChecker::isCompileTimeComputable(const expression_t& expression) const
{
    return computable.isCompileTimeComputable(expression);
}

// --- Declared types ------------------------------------------------------

void TypeChecker::checkType(type_t type, bool constOrMeta)
{
    // constOrMeta records that a CONSTANT or META prefix (or a struct field) lies above this type.
    // Example: a constant clock reaches the default case with the flag set and is reported as
    // cannotBeConstOrMeta.
    switch (type.getKind()) {
    case CONSTANT:
    case META:
        checkType(type[0], true);
        break;

    case ARRAY: {
        type_t size = type.getArraySize();
        if (size.is(RANGE)) {
            // The size range is checked with the flag cleared, while the element below keeps the
            // flag of the array.
            checkType(size, false);
        } else {
            reportTypeError(type, messages::invalidArraySize);
        }
        checkType(type[0], constOrMeta);
        break;
    }

    case INT:
    case BOOL:
        break;

    case RANGE: {
        // Only integer and scalar types may carry a range.
        if (!type.is(INT) && !type.is(SCALAR)) {
            reportTypeError(type, messages::rangeNotAllowed);
        }
        auto range = type.getRange();
        for (expression_t bound : {range.first, range.second}) {
            // A bound is examined further only when checkExpression succeeds. Both errors can be
            // reported for the same bound.
            if (checkExpression(bound)) {
                if (!bound.getType().is(INT)) {
                    reportExpressionError(bound, messages::integerExpected);
                }
                if (!isCompileTimeComputable(bound)) {
                    reportExpressionError(bound, messages::mustBeComputable);
                }
            }
        }
        break;
    }

    case LABEL:
        checkType(type[0], constOrMeta);
        break;

    case STRUCT:
        // Fields may only be of types that could be declared constant.
        for (uint32_t i = 0; i < type.getSize(); ++i) {
            // Passing true rejects any field type that would be rejected under a constant prefix,
            // such as a clock or a channel.
            checkType(type.getSub(i), true);
        }
        break;

    case REF:
        // References are allowed only to integral, array, struct, channel, clock and scalar types.
        if (!type.isIntegral() && !type.is(ARRAY) && !type.is(STRUCT) && !type.is(CHANNEL) &&
            !type.is(CLOCK) && !type.is(SCALAR)) {
            reportTypeError(type, messages::referenceNotAllowed);
        }
        checkType(type[0], constOrMeta);
        break;

    case URGENT:
        if (!type.is(LOCATION) && !type.is(CHANNEL)) {
            reportTypeError(type, messages::urgentPrefix);
        }
        checkType(type[0], constOrMeta);
        break;

    case COMMITTED:
        if (!type.is(LOCATION)) {
            reportTypeError(type, messages::committedPrefix);
        }
        checkType(type[0], constOrMeta);
        break;

    case BROADCAST:
        if (!type.is(CHANNEL)) {
            reportTypeError(type, messages::broadcastPrefix);
        }
        checkType(type[0], constOrMeta);
        break;

    default:
        if (constOrMeta) {
            reportTypeError(type, messages::cannotBeConstOrMeta);
        }
        break;
    }
}

// --- Constancy and value tests -----------------------------------------

bool TypeChecker::isConstantType(const type_t& type)
{
    switch (type.getKind()) {
    case CONSTANT:
        // A CONSTANT anywhere on the prefix chain makes the type constant; a leaf without children
        // is not constant.
        return true;
    case STRUCT:
        for (uint32_t i = 0; i < type.getSize(); ++i) {
            if (!isConstantType(type[i])) {
                return false;
            }
        }
        return true;
    default:
        return type.getSize() > 0 && isConstantType(type[0]);
    }
}

bool TypeChecker::isNonConstantType(const type_t& type)
{
    switch (type.getKind()) {
    case CONSTANT:
        // Not the negation of isConstantType: a struct with one constant field and one plain field
        // is neither constant nor non-constant.
        return false;
    case STRUCT:
        for (uint32_t i = 0; i < type.getSize(); ++i) {
            if (!isNonConstantType(type[i])) {
                return false;
            }
        }
        return true;
    default:
        // A childless leaf counts as non-constant.
        return type.getSize() == 0 || isNonConstantType(type[0]);
    }
}

bool TypeChecker::isValueType(const type_t& type)
{
    switch (type.getKind()) {
    case ARRAY:
        return isValueType(type[0]);
    case STRUCT:
        for (uint32_t i = 0; i < type.getSize(); ++i) {
            if (!isValueType(type[i])) {
                return false;
            }
        }
        return true;
    case CLOCK:
    case INT:
    case BOOL:
    case SCALAR:
    case COST:
        // Prefixes pass through via the default case; a childless kind not listed is not a value
        // type.
        return true;
    default:
        return type.getSize() > 0 && isValueType(type[0]);
    }
}

bool TypeChecker::isReturnableType(const type_t& type)
{
    switch (type.getKind()) {
    case INT:
    case BOOL:
    case SCALAR:
        return true;
    case RANGE:
    case LABEL:
        return isReturnableType(type[0]);
    case STRUCT:
        for (uint32_t i = 0; i < type.getSize(); ++i) {
            if (!isReturnableType(type[i])) {
                return false;
            }
        }
        return true;
    default:
        // Anything under a prefix such as CONSTANT or REF, and every array or clock, is not
        // returnable.
        return false;
    }
}

// --- Relations between types -------------------------------------------

bool TypeChecker::isSameRange(const type_t& a, const type_t& b)
{
    if (!a.is(RANGE) || !b.is(RANGE)) {
        return false;
    }
    auto ra = a.getRange();
    auto rb = b.getRange();
    // The lower bounds and the upper bounds are compared pairwise with expression_t::equal.
    return ra.first.equal(rb.first) && ra.second.equal(rb.second);
}

bool TypeChecker::isSameScalarSet(const type_t& a, const type_t& b)
{
    kind_t ka = a.getKind();
    kind_t kb = b.getKind();
    // REF, CONSTANT and META are stripped from a first and then from b before anything is
    // compared.
    if (ka == REF || ka == CONSTANT || ka == META) {
        return isSameScalarSet(a[0], b);
    }
    if (kb == REF || kb == CONSTANT || kb == META) {
        return isSameScalarSet(a, b[0]);
    }
    if (ka == LABEL && kb == LABEL) {
        // Labelled types need the same first label and the same underlying set.
        return a.getLabel(0) == b.getLabel(0) && isSameScalarSet(a[0], b[0]);
    }
    if (ka == SCALAR && kb == SCALAR) {
        return true;
    }
    if (ka == RANGE && kb == RANGE) {
        return isSameScalarSet(a[0], b[0]) && isSameRange(a, b);
    }
    return false;
}

bool TypeChecker::isEquivalentType(const type_t& a, const type_t& b)
{
    if (a.is(INT) && b.is(INT)) {
        // Two integer types are equivalent only when their ranges are the same.
        return isSameRange(a, b);
    }
    if ((a.is(BOOL) && b.is(BOOL)) || (a.is(CLOCK) && b.is(CLOCK))) {
        return true;
    }
    if (a.is(ARRAY) && b.is(ARRAY)) {
        return sameArraySize(a, b) && isEquivalentType(a.getSub(), b.getSub());
    }
    if (a.is(STRUCT) && b.is(STRUCT)) {
        return sameFields(a, b, isEquivalentType);
    }
    if (a.is(SCALAR) && b.is(SCALAR)) {
        return isSameScalarSet(a, b);
    }
    return false;
}

bool TypeChecker::isComparable(const type_t& a, const type_t& b)
{
    if (a.isIntegral() && b.isIntegral()) {
        return true;
    }
    if (a.is(STRUCT) && b.is(STRUCT)) {
        // Struct fields need matching names in order and comparable types.
        return sameFields(a, b, isComparable);
    }
    if (a.is(ARRAY) && b.is(ARRAY)) {
        return sameArraySize(a, b) && isComparable(a.getSub(), b.getSub());
    }
    if (a.is(SCALAR) && b.is(SCALAR)) {
        return isSameScalarSet(a, b);
    }
    return false;
}

bool TypeChecker::isBranchCompatible(const type_t& a, const type_t& b)
{
    if ((a.isIntegral() && b.isIntegral()) || (a.is(CLOCK) && b.is(CLOCK))) {
        return true;
    }
    if (a.is(CHANNEL) && b.is(CHANNEL)) {
        // Two channels match only when they agree on both urgent and broadcast.
        return a.is(URGENT) == b.is(URGENT) && a.is(BROADCAST) == b.is(BROADCAST);
    }
    if (a.is(ARRAY) && b.is(ARRAY)) {
        // Elements are compared, not branch-matched: arrays of clocks or
        // channels never match.
        return sameArraySize(a, b) && isComparable(a.getSub(), b.getSub());
    }
    if (a.is(STRUCT) && b.is(STRUCT)) {
        return sameFields(a, b, isBranchCompatible);
    }
    if (a.is(SCALAR) && b.is(SCALAR)) {
        return isSameScalarSet(a, b);
    }
    return false;
}

bool TypeChecker::isAssignable(const type_t& target, const type_t& source)
{
    // A clock may be assigned from any integral value.
    if ((target.is(CLOCK) && source.isIntegral()) || (target.isIntegral() && source.isIntegral())) {
        return true;
    }
    if (target.is(STRUCT) && source.is(STRUCT)) {
        // The struct comparison runs on stripped types, so prefixes on either side do not take
        // part in the field test.
        type_t t = target.strip();
        type_t s = source.strip();
        if (t.getSize() != s.getSize()) {
            return false;
        }
        for (uint32_t i = 0; i < t.getSize(); ++i) {
            if (t.getLabel(i) != s.getLabel(i) || !isAssignable(t[i], s[i])) {
                return false;
            }
        }
        return true;
    }
    if (target.is(ARRAY) && source.is(ARRAY)) {
        // Array elements are compared with isComparable, not isAssignable, so an array of clocks
        // is never assignable.
        return sameArraySize(target, source) && isComparable(target.getSub(), source.getSub());
    }
    if (target.is(SCALAR) && source.is(SCALAR)) {
        return isSameScalarSet(target, source);
    }
    return false;
}

// --- Initialisers and variables ----------------------------------------

expression_t TypeChecker::checkInitialiser(type_t type, expression_t initialiser)
{
    // A value of an assignable type is kept unchanged; only initialiser lists are rebuilt below.
    if (isAssignable(type, initialiser.getType())) {
        return initialiser;
    }

    if (type.is(ARRAY) && initialiser.getKind() == LIST) {
        type_t element = type.getSub();
        std::vector<expression_t> elements;
        elements.reserve(initialiser.getSize());
        for (uint32_t i = 0; i < initialiser.getSize(); ++i) {
            // A named element is reported but still checked and kept at its position in the list.
            if (!fieldNameOf(initialiser, i).empty()) {
                reportExpressionError(initialiser[i], messages::fieldNameInArray);
            }
            elements.push_back(checkInitialiser(element, initialiser[i]));
        }
        // The rebuilt list carries the declared type and the original span.
        return expression_t::createNary(LIST, elements, initialiser.getPosition(), type);
    }

    if (type.is(STRUCT) && initialiser.getKind() == LIST) {
        uint32_t size = type.getRecordSize();
        std::vector<expression_t> fields(size);
        // A positional element goes to the field after the previous one.
        uint32_t field = 0;
        for (uint32_t i = 0; i < initialiser.getSize(); ++i) {
            const std::string name = fieldNameOf(initialiser, i);
            if (!name.empty()) {
                // A name moves the cursor to its field. Example: for fields a, b, c, the list {b:
                // 1, 2} puts 1 in b and 2 in c and leaves a empty.
                int32_t index = type.findIndexOf(name);
                if (index == -1) {
                    reportExpressionError(initialiser[i], messages::unknownField);
                    // An unknown field or an overflow stops the loop, leaving the remaining
                    // elements unchecked.
                    break;
                }
                field = static_cast<uint32_t>(index);
            }
            if (field >= size) {
                reportExpressionError(initialiser[i], messages::tooManyElements);
                break;
            }
            if (fields[field].empty()) {
                fields[field] = checkInitialiser(type.getSub(field), initialiser[i]);
            } else {
                // A second value for a field is reported and dropped; the cursor still advances
                // past that field.
                reportExpressionError(initialiser[i], messages::multipleInitialisers);
            }
            ++field;
        }
        for (const expression_t& value : fields) {
            if (value.empty()) {
                // Reported at most once per list, however many fields are missing.
                reportExpressionError(initialiser, messages::incompleteInitialiser);
                break;
            }
        }
        // Missing fields stay empty expressions in the returned list.
        return expression_t::createNary(LIST, fields, initialiser.getPosition(), type);
    }

    // Any other mismatch is reported and the initialiser is returned unchanged.
    reportExpressionError(initialiser, messages::invalidInitialiser);
    return initialiser;
}

void TypeChecker::visitVariable(VariableRecord& variable)
{
    type_t type = variable.uid.getType();
    checkType(type, false);
    expression_t& initialiser = variable.initialiser;
    // The initialiser is examined further only when it is present and checkExpression succeeds.
    if (!initialiser.empty() && checkExpression(initialiser)) {
        // Computability is tested first, so a non-computable initialiser is never also reported
        // for side effects.
        if (!isCompileTimeComputable(initialiser)) {
            reportExpressionError(initialiser, messages::mustBeComputable);
        } else if (writesPersistent(initialiser)) {
            reportExpressionError(initialiser, messages::initialiserSideEffect);
        } else {
            // Written back through the reference, so the variable keeps the rebuilt list with its
            // declared type.
            initialiser = checkInitialiser(type, initialiser);
        }
    }
}

} // namespace KELM
