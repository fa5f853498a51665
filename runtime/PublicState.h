#ifndef TEMPEX_RUNTIME_PUBLICSTATE_H
#define TEMPEX_RUNTIME_PUBLICSTATE_H

// The view through which compiled expressions, the byte-code machine and
// the variables read and change a state.

#include <cstdint>

#include "dbm/constraints.h"

class Location;
class SymbolicState;

class PublicState {
public:
    virtual ~PublicState() = default;

    /// One value per entry of the integer-variable table, or null when the
    /// view gives no access.
    virtual int* getIntegers() = 0;
    /// One value per entry of the meta-variable table, or null.
    virtual int* getMetas() = 0;
    /// Applies the n clock constraints together; false when the zone became empty.
    virtual bool constrain(const dbm::constraint_t* constraints, unsigned n) = 0;
    /// Sets the clock to the value.
    virtual void resetClock(unsigned clock, int value) = 0;
    /// The current location of a process.
    virtual Location* getLocation(int process) = 0;
    /// The underlying symbolic state, or null when the view hides it.
    virtual SymbolicState* getSymbolicState() = 0;
    /// Index of the state's trace record, -1 for none.
    virtual std::int64_t getTraceId() = 0;
};

#endif
