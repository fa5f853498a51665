#ifndef TEMPEX_VERIFIER_STATESET_H
#define TEMPEX_VERIFIER_STATESET_H

#include "verifier/Connectable.h"
#include "verifier/Enumerator.h"

#include <cstdint>

class SymbolicState;

/// The exact store of explored states behind the passed and passed/waiting
/// lists. Keys are stable handles of stored entries: a waiting list keeps a
/// key (locked) and later restores the state through it or gives it up.
template <typename Key>
class StateSet : public virtual pipeline::Connectable {
public:
    /// Answers of insert.
    static constexpr int COVERED = 0;
    static constexpr int STORED = 1; // stored or merged, no new lock
    static constexpr int LOCKED = 3; // stored or merged and locked for the caller

    /// Stores the state unless a stored one covers it. A state with more than
    /// one zone is the caller's to split. With LOCKED the new key is in out;
    /// with STORED out is the key of the entry merged into, or the key of a
    /// dropped, locked entry that the state took over (out is not written for
    /// a plain new entry). mark: the entry survives
    /// removeUnmarked.
    virtual int insert(SymbolicState* state, bool lock, Key& out, bool mark) = 0;
    /// Every zone of the state is included in a stored entry.
    virtual bool contains(SymbolicState* state) = 0;
    /// Takes the entry out of the set; frees it unless it is locked.
    virtual void remove(Key key) = 0;
    /// Writes the stored state back into state (one zone).
    virtual void unpack(Key key, SymbolicState* state) = 0;
    /// Gives up the lock; frees the entry once it is no longer stored.
    virtual void unlock(Key key) = 0;
    virtual bool isStored(Key key) = 0;
    virtual bool isMarked(Key key) = 0;
    /// Frees every entry that is neither marked nor locked.
    virtual void removeUnmarked() = 0;
    /// A walk over the stored entries; the caller holds it counted.
    virtual Enumerator<Key>* createEnumerator() = 0;
    /// A new empty set of the same class and configuration.
    virtual StateSet* clone() = 0;
    /// Number of stored entries.
    virtual int64_t size() const { return 0; }
};

#endif
