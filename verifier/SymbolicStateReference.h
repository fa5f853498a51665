#ifndef TEMPEX_VERIFIER_SYMBOLICSTATEREFERENCE_H
#define TEMPEX_VERIFIER_SYMBOLICSTATEREFERENCE_H

#include "base/Object.h"

class SymbolicState;
class System;

/// A stored state handed out by a store: restore it, then say whether it
/// stays passed. A store that is its own reference outlives its holders.
class SymbolicStateReference : public base::Object {
public:
    /// Writes the stored state into state.
    virtual void unpack(SymbolicState* state) = 0;
    /// remove false: the state stays passed; true: it is dropped.
    virtual void release(bool remove) = 0;
};

/// A state from system's pool holding what reference stores; the reference
/// is then released, the stored state dropped when remove answers true for
/// the unpacked one. On an exception the state goes back to the pool.
SymbolicState* unpackFresh(System* system, SymbolicStateReference* reference,
                           bool (*remove)(const SymbolicState& state));

#endif
