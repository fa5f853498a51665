#ifndef TEMPEX_RUNTIME_VARIABLE_H
#define TEMPEX_RUNTIME_VARIABLE_H

// The entries of the variable table: everything the byte code reads or
// writes. Each kind knows where its value lives and evaluates and assigns
// itself on a state view; a variable is also a runtime expression of its own.

#include "runtime/TrivialExpression.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class Location;
class PublicState;

class Variable : public TrivialExpression {
public:
    /// Byte code is opaque to expression visitors, and so are variables.
    void accept(ExpressionVisitor* visitor) override;
    /// Bug: only the kinds evaluate.
    int32_t evaluate(PublicState* state) override;

    /// Assigns value; false, changing nothing, when it is out of range.
    virtual bool setValue(PublicState* state, int32_t value);
    /// setValue of the value plus delta (32-bit wrap-around).
    virtual bool increment(PublicState* state, int32_t delta);
    virtual std::string getName() const;
    /// The line of the variable-table dump, without line break.
    virtual std::ostream& print(std::ostream& out) const;
    /// Constants and clocks: their value needs no state.
    virtual bool isConstant() const;

    /// Position in the table; set by VariableTable::add.
    uint32_t index = 0;

    /// The state slot of an integer variable of the state, -1 for every
    /// other kind: the interpreter reads and writes such slots directly,
    /// with the same results as evaluate and setValue.
    int32_t stateSlot() const { return integerSlot; }

protected:
    int32_t integerSlot = -1;
};

class ConstantVariable : public Variable {
public:
    explicit ConstantVariable(int32_t value) : value(value) {}
    int32_t evaluate(PublicState* state) override;
    std::ostream& print(std::ostream& out) const override;
    bool isConstant() const override;

    const int32_t value;
};

/// Evaluates to its clock number; assigning resets the clock.
class ClockVariable : public Variable {
public:
    explicit ClockVariable(int32_t clock) : clock(clock) {}
    int32_t evaluate(PublicState* state) override;
    bool setValue(PublicState* state, int32_t value) override;
    std::string getName() const override;
    std::ostream& print(std::ostream& out) const override;
    bool isConstant() const override;

    const int32_t clock;
};

/// An integer variable of the state, bounded by its row of the integer
/// variable table.
class RegularVariable : public Variable {
public:
    explicit RegularVariable(int32_t slot) : slot(slot) { integerSlot = slot < 0 ? -1 : slot; }
    int32_t evaluate(PublicState* state) override;
    bool setValue(PublicState* state, int32_t value) override;
    std::string getName() const override;
    std::ostream& print(std::ostream& out) const override;

    const int32_t slot;
};

/// A meta variable of the state, bounded by its row of the meta variable
/// table.
class MetaVariable : public Variable {
public:
    explicit MetaVariable(int32_t slot) : slot(slot) {}
    int32_t evaluate(PublicState* state) override;
    bool setValue(PublicState* state, int32_t value) override;
    std::string getName() const override;
    std::ostream& print(std::ostream& out) const override;

    const int32_t slot;
};

/// 1 when the process is in the location, else 0.
class LocationVariable : public Variable {
public:
    LocationVariable(int32_t process, const Location* location)
        : process(process), location(location) {}
    int32_t evaluate(PublicState* state) override;
    std::string getName() const override;
    std::ostream& print(std::ostream& out) const override;

    const int32_t process;
    const Location* const location; ///< not owned
};

/// A value held in the variable itself, shared by all states: the locals,
/// parameters and results of user functions, which never recurse.
class StaticVariable : public Variable {
public:
    StaticVariable(const std::string& name, int32_t min, int32_t max)
        : name(name), min(min), max(max) {}
    int32_t evaluate(PublicState* state) override;
    bool setValue(PublicState* state, int32_t value) override;
    std::string getName() const override;
    std::ostream& print(std::ostream& out) const override;

    const std::string name;
    const int32_t min;
    const int32_t max;
    /// Starts at 0, so that reading before the first assignment is defined.
    int32_t value = 0;
};

#endif
