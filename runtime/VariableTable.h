#ifndef TEMPEX_RUNTIME_VARIABLETABLE_H
#define TEMPEX_RUNTIME_VARIABLETABLE_H

// The compile-time table of everything the byte code reads or writes. An
// entry's index is the operand of the variable instructions and the slot
// the layout tree gives the datum; entries are never null.

#include "base/Object.h"
#include "runtime/Variable.h"

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

class Location;

class VariableTable : public base::Object {
public:
    /// Sets the variable's index to the current size and appends it.
    Variable* add(Variable* variable);
    Variable* addConstant(int32_t value);
    Variable* addClock(int32_t clock);
    Variable* addRegular(int32_t slot);
    Variable* addMeta(int32_t slot);
    Variable* addLocation(int32_t process, const Location* location);
    Variable* addStatic(const std::string& name, int32_t min, int32_t max);

    uint32_t size() const { return uint32_t(entries.size()); }
    /// Entry i, i < size().
    Variable* get(uint32_t i) const { return entries[i].get(); }
    /// The entries side by side, for the interpreter.
    const Ref<Variable>* data() const { return entries.data(); }

    /// Releases the entries from index n on (temporary compile-time code).
    void truncate(uint32_t n);

    /// The clock numbers of the indices whose entry is exactly a clock.
    std::set<int32_t> clockNumbers(const std::set<int32_t>& indices) const;
    /// The state slots of the indices whose entry is exactly an integer
    /// variable of the state.
    std::set<int32_t> integerIndices(const std::set<int32_t>& indices) const;

private:
    std::vector<Ref<Variable>> entries;
};

/// One line per entry in index order (the variable's print form), flushed.
std::ostream& operator<<(std::ostream& out, const VariableTable& table);

#endif
