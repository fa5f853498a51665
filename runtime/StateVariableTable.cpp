/*
 * Keeps a name index over an append-only vector of entries; two function-local statics provide the
 * process-wide integer and meta tables, created on first call.
 */
#include "runtime/StateVariableTable.h"

int StateVariableTable::add(const std::string& name, int lower, int upper, int initial) {
    // The index equals the entry's position, which also serves as its slot.
    int index = int(entries_.size());
    entries_.push_back(StateVariableInfo{lower, upper, initial, index, name});
    names_[name] = index;
    return index;
}

int StateVariableTable::find(const std::string& name) const {
    auto it = names_.find(name);
    return it == names_.end() ? -1 : it->second;
}

void StateVariableTable::clear() {
    entries_.clear();
    names_.clear();
}

StateVariableTable& integerVariableTable() {
    static StateVariableTable table;
    return table;
}

StateVariableTable& metaVariableTable() {
    static StateVariableTable table;
    return table;
}
