#ifndef TEMPEX_VERIFIER_SYMBOLICSTATEREFERENCE_H
#define TEMPEX_VERIFIER_SYMBOLICSTATEREFERENCE_H

#include "base/Object.h"

class SymbolicState;

/// A stored state handed out by a store: restore it, then say whether it
/// stays passed. A store that is its own reference outlives its holders.
class SymbolicStateReference : public base::Object {
public:
    /// Writes the stored state into state.
    virtual void unpack(SymbolicState* state) = 0;
    /// remove false: the state stays passed; true: it is dropped.
    virtual void release(bool remove) = 0;
};

#endif
