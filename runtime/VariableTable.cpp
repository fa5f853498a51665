/*
 * Builds the variable table by appending each new entry at the next index, and answers index
 * lookups, truncation and a per-line dump. Each entry is held by a Ref in the vector, so dropping
 * it from the vector gives up the table's hold. The two set queries skip indices outside the table
 * and entries of any other exact type.
 */
#include "runtime/VariableTable.h"

#include <ostream>
#include <typeinfo>

Variable* VariableTable::add(Variable* variable)
{
    Ref<Variable> held(variable); // released again if the append fails
    // The index is the size before the append: a table of 3 entries gives the new one index 3.
    variable->index = size();
    entries.push_back(held);
    return variable;
}

Variable* VariableTable::addConstant(int32_t value)
{
    return add(new ConstantVariable(value));
}

Variable* VariableTable::addClock(int32_t clock)
{
    return add(new ClockVariable(clock));
}

Variable* VariableTable::addRegular(int32_t slot)
{
    return add(new RegularVariable(slot));
}

Variable* VariableTable::addMeta(int32_t slot)
{
    return add(new MetaVariable(slot));
}

Variable* VariableTable::addLocation(int32_t process, const Location* location)
{
    return add(new LocationVariable(process, location));
}

Variable* VariableTable::addStatic(const std::string& name, int32_t min, int32_t max)
{
    return add(new StaticVariable(name, min, max));
}

void VariableTable::truncate(uint32_t n)
{
    // An n at or above the size changes nothing; the table never grows here.
    if (n < entries.size()) {
        entries.resize(n);
    }
}

std::set<int32_t> VariableTable::clockNumbers(const std::set<int32_t>& indices) const
{
    std::set<int32_t> clocks;
    for (int32_t i : indices) {
        if (i >= 0 && uint32_t(i) < size()) {
            const Variable& v = *entries[size_t(i)];
            // typeid compares exact types, so a class derived from ClockVariable is not counted.
            if (typeid(v) == typeid(ClockVariable)) {
                clocks.insert(static_cast<const ClockVariable&>(v).clock);
            }
        }
    }
    return clocks;
}

std::set<int32_t> VariableTable::integerIndices(const std::set<int32_t>& indices) const
{
    std::set<int32_t> slots;
    for (int32_t i : indices) {
        if (i >= 0 && uint32_t(i) < size()) {
            const Variable& v = *entries[size_t(i)];
            if (typeid(v) == typeid(RegularVariable)) {
                slots.insert(static_cast<const RegularVariable&>(v).slot);
            }
        }
    }
    return slots;
}

std::ostream& operator<<(std::ostream& out, const VariableTable& table)
{
    for (uint32_t i = 0; i < table.size(); ++i) {
        table.get(i)->print(out) << std::endl;
    }
    return out;
}
