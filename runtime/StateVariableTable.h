#ifndef TEMPEX_RUNTIME_STATEVARIABLETABLE_H
#define TEMPEX_RUNTIME_STATEVARIABLETABLE_H

// Tables of the variables held in a state's value vectors: the process-wide
// integer-variable table and meta-variable table. Names beginning with "#"
// are internal: neither reported nor written in the state text form.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

/// One variable: its range, initial value and slot in the value vector.
struct StateVariableInfo {
    int lower;
    int upper;
    int initial;
    int index;
    std::string name;
};

class StateVariableTable {
public:
    /// Appends an entry at index size() and points the name at it; a name
    /// already present is redirected, and its older entry keeps its slot.
    int add(const std::string& name, int lower, int upper, int initial);
    /// The index the name points at, -1 when absent.
    int find(const std::string& name) const;
    /// Empties the entries and the names.
    void clear();

    size_t size() const { return entries_.size(); }
    const StateVariableInfo& operator[](size_t index) const { return entries_[index]; }
    const std::vector<StateVariableInfo>& entries() const { return entries_; }
    std::vector<StateVariableInfo>::const_iterator begin() const { return entries_.begin(); }
    std::vector<StateVariableInfo>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<StateVariableInfo> entries_;
    std::map<std::string, int> names_;
};

/// The integer variables of a state (not constant, not meta).
StateVariableTable& integerVariableTable();
/// The meta variables of a state, with the model checker's hidden ones.
StateVariableTable& metaVariableTable();

#endif
