#ifndef TEMPEX_VERIFIER_ENUMERATOR_H
#define TEMPEX_VERIFIER_ENUMERATOR_H

#include "base/Object.h"

/// A walk over the items of a store, shared through counted holders.
template <typename T>
class Enumerator : public base::Object {
public:
    /// Writes the next item to out and moves on; false (out untouched) when
    /// the walk is over.
    virtual bool next(T& out) = 0;
};

#endif
