#ifndef TEMPEX_VERIFIER_SIMPLEPASSEDLIST_H
#define TEMPEX_VERIFIER_SIMPLEPASSEDLIST_H

#include "verifier/PassedList.h"
#include "verifier/StateSet.h"

#include <memory>

/// Passed list over a state set: a state is passed when every zone of it is
/// included in a stored entry.
class SimplePassedList final : public PassedList {
public:
    explicit SimplePassedList(StateSet<void const*>* set) : set(set) {}

    void init() override { set->init(); }
    void finish() override { set->finish(); }
    /// Every key goes to the set; the list takes none.
    void setProperty(const char* key, void* value) override { set->setProperty(key, value); }
    bool tryPut(Successor* pair) override;
    /// Removes every unmarked entry: all of them, as this list marks none.
    void clear() override { set->removeUnmarked(); }
    /// Inserts every zone of the state.
    void add(SymbolicState* state) override;

    StateSet<void const*>& getSet() { return *set; }

private:
    std::unique_ptr<StateSet<void const*>> set;
};

#endif
