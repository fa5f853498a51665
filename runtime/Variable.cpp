/*
 * Implements reading and writing of each variable kind against a state view. Integer and meta
 * variables read the view's arrays and check writes against the inclusive bounds of their table
 * rows; clocks reset through the view; static variables hold their one value in the object, shared
 * by every state. A rejected write answers false and changes nothing, while a missing state or
 * missing array throws Bug. The base class throws for evaluate and setValue, so a kind without its
 * own setValue, such as constants and locations, cannot be assigned.
 */
#include "runtime/Variable.h"

#include "runtime/ClockTable.h"
#include "runtime/Exceptions.h"
#include "runtime/Location.h"
#include "runtime/ProgramArithmetic.h"
#include "runtime/PublicState.h"
#include "runtime/StateVariableTable.h"

#include <ostream>

namespace {

// A state variable read or written through no state, or through a view that
// gives no access to the values, is a fault of the caller: one test, never
// a null dereference.
const char* const noValues = "Variable used without access to the state's values";

// The slot is not range-checked here; it must index a row of the integer variable table.
const StateVariableInfo& integerRow(int32_t slot)
{
    return integerVariableTable()[size_t(slot)];
}

const StateVariableInfo& metaRow(int32_t slot)
{
    return metaVariableTable()[size_t(slot)];
}

// Bounds are inclusive: with lower 0 and upper 10, 10 passes and 11 fails.
bool inRange(const StateVariableInfo& row, int32_t value)
{
    return value >= row.lower && value <= row.upper;
}

std::ostream& printRow(std::ostream& out, uint32_t index, const char* kind,
                       const StateVariableInfo& row, int32_t slot)
{
    // Example: index 3, slot 2, bounds 0 and 10, initial 0 and name x print as 3:var:0:10:0:2:x.
    return out << index << kind << row.lower << ':' << row.upper << ':' << row.initial << ':'
               << slot << ':' << row.name;
}

} // namespace

// ---- Variable ------------------------------------------------------------

void Variable::accept(ExpressionVisitor*)
{
}

int32_t Variable::evaluate(PublicState*)
{
    throw Bug("Variable::evaluate() should never be called.");
}

bool Variable::setValue(PublicState*, int32_t)
{
    throw Bug("Variable::setValue() should never be called.");
}

bool Variable::increment(PublicState* state, int32_t delta)
{
    // Goes through the virtual evaluate and setValue: with value 9, delta 2 and range 0 to 10 the
    // sum 11 is rejected, so false is returned and 9 stays.
    return setValue(state, bytecode::plus(evaluate(state), delta));
}

std::string Variable::getName() const
{
    return std::string();
}

std::ostream& Variable::print(std::ostream& out) const
{
    return out << index << ":unknown";
}

bool Variable::isConstant() const
{
    return false;
}

// ---- ConstantVariable ----------------------------------------------------

int32_t ConstantVariable::evaluate(PublicState*)
{
    return value;
}

std::ostream& ConstantVariable::print(std::ostream& out) const
{
    return out << index << ":const:" << value;
}

bool ConstantVariable::isConstant() const
{
    return true;
}

// ---- ClockVariable -------------------------------------------------------

int32_t ClockVariable::evaluate(PublicState*)
{
    // The clock's number, not its time, which is why isConstant holds for clocks.
    return clock;
}

bool ClockVariable::setValue(PublicState* state, int32_t v)
{
    // The null check comes first, so even a negative value throws without a state.
    if (state == nullptr) {
        throw Bug(noValues);
    }
    // Negative values are refused and the clock is not reset.
    if (v < 0) {
        return false;
    }
    state->resetClock(uint32_t(clock), v);
    return true;
}

std::string ClockVariable::getName() const
{
    return clockTable()[size_t(clock)].name;
}

std::ostream& ClockVariable::print(std::ostream& out) const
{
    return out << index << ":clock:" << clock << ':' << getName();
}

bool ClockVariable::isConstant() const
{
    return true;
}

// ---- RegularVariable -----------------------------------------------------

int32_t RegularVariable::evaluate(PublicState* state)
{
    // A null state and a view without integers throw the same Bug.
    int32_t* values = state != nullptr ? state->getIntegers() : nullptr;
    if (values == nullptr) {
        throw Bug(noValues);
    }
    return values[slot];
}

bool RegularVariable::setValue(PublicState* state, int32_t v)
{
    int32_t* values = state != nullptr ? state->getIntegers() : nullptr;
    if (values == nullptr) {
        throw Bug(noValues);
    }
    if (!inRange(integerRow(slot), v)) {
        return false;
    }
    values[slot] = v;
    return true;
}

std::string RegularVariable::getName() const
{
    return integerRow(slot).name;
}

std::ostream& RegularVariable::print(std::ostream& out) const
{
    return printRow(out, index, ":var:", integerRow(slot), slot);
}

// ---- MetaVariable --------------------------------------------------------

int32_t MetaVariable::evaluate(PublicState* state)
{
    int32_t* values = state != nullptr ? state->getMetas() : nullptr;
    if (values == nullptr) {
        throw Bug(noValues);
    }
    return values[slot];
}

bool MetaVariable::setValue(PublicState* state, int32_t v)
{
    int32_t* values = state != nullptr ? state->getMetas() : nullptr;
    if (values == nullptr) {
        throw Bug(noValues);
    }
    if (!inRange(metaRow(slot), v)) {
        return false;
    }
    values[slot] = v;
    return true;
}

std::string MetaVariable::getName() const
{
    return metaRow(slot).name;
}

std::ostream& MetaVariable::print(std::ostream& out) const
{
    return printRow(out, index, ":meta:", metaRow(slot), slot);
}

// ---- LocationVariable ----------------------------------------------------

int32_t LocationVariable::evaluate(PublicState* state)
{
    if (state == nullptr) {
        throw Bug(noValues);
    }
    // Compares Location pointers, so the same location must be the same object; true converts to
    // 1.
    return state->getLocation(process) == location;
}

std::string LocationVariable::getName() const
{
    return location->getName();
}

std::ostream& LocationVariable::print(std::ostream& out) const
{
    out << index << ":location:";
    // Urgent wins when both flags are set; a plain location leaves the field empty, as in
    // 5:location::idle.
    if (location->isUrgent()) {
        out << "urgent";
    } else if (location->isCommitted()) {
        out << "committed";
    }
    return out << ':' << location->getName();
}

// ---- StaticVariable ------------------------------------------------------

int32_t StaticVariable::evaluate(PublicState*)
{
    return value;
}

bool StaticVariable::setValue(PublicState*, int32_t v)
{
    // Example: with min 0 and max 3, 3 is stored, while 4 is refused and the previous value stays.
    if (v < min || v > max) {
        return false;
    }
    value = v;
    return true;
}

std::string StaticVariable::getName() const
{
    return name;
}

std::ostream& StaticVariable::print(std::ostream& out) const
{
    return out << index << ":static:" << min << ':' << max << ':' << name;
}
