/*
 * Passed list over one state set: tryPut drops a state the set already contains, returning it to
 * the pool, and passes the rest downstream. add inserts a state one zone at a time.
 */
#include "verifier/SimplePassedList.h"

#include "runtime/SymbolicState.h"
#include "verifier/ConvexHullStateSet.h"
#include "verifier/StorageStateSet.h"
#include "verifier/ZoneParts.h"

bool SimplePassedList::tryPut(Successor* pair) {
    if (set->contains(pair->first)) {
        SymbolicState::recycle(pair->first);
        return false;
    }
    if (downstream != nullptr) downstream->tryPut(pair);
    return true;
}

void SimplePassedList::add(SymbolicState* state) {
    // Each zone is inserted unmarked, and the result of the insert is not used.
    forEachZone(state, [&] {
        void const* key = nullptr;
        set->insert(state, false, key, false);
        return true;
    });
}

PassedList* createStoragePassedList() {
    return new SimplePassedList(createStorageStateSet());
}

PassedList* createConvexHullPassedList() {
    return new SimplePassedList(createConvexHullStateSet());
}
