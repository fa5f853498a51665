/*
 * Allocates a state's value array and fills or prints it from a variable table, whose rows each
 * name their slot.
 */
#include "runtime/ValueVector.h"

#include "runtime/StateVariableTable.h"

// A count of zero still allocates one int, so values_ is never null.
ValueVector::ValueVector(int count) : count_(count), values_(new int[count > 0 ? size_t(count) : 1]) {}

ValueVector::~ValueVector() { delete[] values_; }

void ValueVector::setInitial(const StateVariableTable& table) {
    for (const StateVariableInfo& r : table) {
        assert(r.index >= 0 && r.index < count_);
        values_[r.index] = r.initial;
    }
}

void ValueVector::print(const StateVariableTable& table, std::ostream& out) const {
    for (const StateVariableInfo& r : table) out << r.name << "=" << values_[r.index] << " ";
}
