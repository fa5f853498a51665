#ifndef TEMPEX_VERIFIER_STATEORDER_H
#define TEMPEX_VERIFIER_STATEORDER_H

#include "verifier/Connectable.h"

#include <cstdint>

class SymbolicState;

/// The waiting part of a passed/waiting list: keys of stored states that
/// wait to be explored, and which of them comes next.
template <typename T>
class StateOrder : public virtual pipeline::Connectable {
public:
    /// Adds an item; the state is read by a priority function only, never kept.
    virtual void put(SymbolicState* state, const T& item) = 0;
    /// Takes the next item; false (out untouched) when there is none.
    virtual bool get(T& out) = 0;
    virtual int64_t size() const = 0;
    /// A new, empty order of the same class.
    virtual StateOrder* clone() const = 0;
};

/// Order kinds: 0 queue (breadth first), 1 stack (depth first), 2 priority;
/// any other kind gives null.
template <typename T>
StateOrder<T>* createStateOrder(int kind);

#endif
