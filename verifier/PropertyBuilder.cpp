/*
 * Turns a parsed query text into property records. parseString runs the query grammar, the parser
 * calls property once per completed formula, and releasePositions later rolls the model's position
 * table back to where it stood before the parse. property type-checks the formula, refuses
 * combinations of liveness, deadlock and priorities, and maps the temporal operator to the
 * record's kind number.
 */
#include "verifier/PropertyBuilder.h"

#include "model/TypeException.h"
#include "model/kinds.h"
#include "parser/Parser.h"
#include "parser/SystemPositions.h"

#include <vector>

namespace {

const char deadlockInLivenessMessage[] = "$Cannot_handle_deadlock_predicate_in_E[],_A<>,_and_-->_formula";
const char livenessWithPrioritiesMessage[] = "$Cannot_handle_A<>,_E[],_and_-->_formula_for_models_with_priorities";
const char deadlockWithPrioritiesMessage[] = "$Cannot_handle_deadlock_predicate_for_models_with_priorities";
// Raised as a model error, like the other refusals: the grammar also
// accepts formulas the model checker has no search for ("A[ p U q ]",
// "control: ..."), and a client's query must not end the server.
const char invalidKindMessage[] = "$Invalid_property_type";

} // namespace

// Children are pushed in reverse so that the pop order matches; empty expressions are skipped, and
// the first deadlock found ends the walk.
bool containsDeadlock(const KELM::expression_t& formula)
{
    // Depth first, sub-expressions in order, without recursion.
    std::vector<const KELM::expression_t*> stack{&formula};
    while (!stack.empty()) {
        const KELM::expression_t* e = stack.back();
        stack.pop_back();
        if (e->empty())
            continue;
        if (e->getKind() == KELM::DEADLOCK)
            return true;
        for (uint32_t i = e->getSize(); i-- > 0;)
            stack.push_back(&(*e)[i]);
    }
    return false;
}

PropertyBuilder::PropertyBuilder(KELM::TimedAutomataSystem* model)
    : KELM::ExpressionBuilder(model), checker(model) {}

PropertyBuilder::~PropertyBuilder() { releasePositions(); }

// The counters are read before parsing so that releasePositions can roll back to them, and after
// it so that releasePositions can tell whether the model was parsed into since.
void PropertyBuilder::parseString(const char* text)
{
    properties.clear();
    startCount = system->getPositionCount();
    startEnd = system->getPositionEnd();
    parsed = true;
    {
        KELM::SystemPositions positions(system);
        KELM::parsePropertyString(text, this);
    }
    parsedCount = system->getPositionCount();
    parsedEnd = system->getPositionEnd();
}

void PropertyBuilder::releasePositions()
{
    if (!parsed)
        return;
    parsed = false;
    // A later parse into the model owns the records past ours: leave them.
    if (system->getPositionCount() != parsedCount || system->getPositionEnd() != parsedEnd)
        return;
    system->rollBackPositions(startCount, startEnd);
}

bool PropertyBuilder::buildsProperties() { return true; }

// An empty stack yields an empty expression, which still goes to the checker and is then dropped,
// as is any formula once the model has errors. The refusals are thrown as type exceptions, and the
// index is the number of records before this one, so the first gets 0.
void PropertyBuilder::property()
{
    KELM::expression_t e;
    if (!expressions.empty()) {
        e = expressions.back();
        expressions.pop_back();
    }
    checker.checkProperty(e);
    if (system->hasErrors() || e.empty())
        return;

    const KELM::kind_t kind = e.getKind();
    const bool liveness = kind == KELM::EG || kind == KELM::AF || kind == KELM::LEADSTO;
    const bool deadlock = containsDeadlock(e);
    if (liveness) {
        if (deadlock)
            throw KELM::TypeException(deadlockInLivenessMessage);
        if (system->hasPriorities())
            throw KELM::TypeException(livenessWithPrioritiesMessage);
    }
    if (system->hasPriorities() && deadlock)
        throw KELM::TypeException(deadlockWithPrioritiesMessage);

    int propertyKind;
    switch (kind) {
    case KELM::AG: propertyKind = 0; break;
    case KELM::EF: propertyKind = 1; break;
    case KELM::EG: propertyKind = 2; break;
    case KELM::AF: propertyKind = 3; break;
    case KELM::LEADSTO: propertyKind = 4; break;
    default: throw KELM::TypeException(invalidKindMessage);
    }
    const int line = system->findPosition(static_cast<uint32_t>(position.start)).line;
    properties.push_back(PropertyRecord{line, int(properties.size()), propertyKind, e});
}
