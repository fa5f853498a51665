/*
 * Implements the exact passed/waiting list: stored states live in the state set and the keys of
 * states still to explore wait in the order. tryPut inserts each one-zone state with a lock and
 * queues the key it gets back; get hands out the next key whose entry is still stored. The list
 * itself is the reference that get returns, so unpack and release act on currentKey, which the
 * next get replaces. A bound set through MINCOST makes tryPut refuse states whose cost reaches it,
 * and it schedules one prune pass PASS_INTERVAL gets later.
 */
#include "verifier/SimplePassedWaitingList.h"

#include "runtime/Exceptions.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/ConvexHullStateSet.h"
#include "verifier/keys.h"
#include "verifier/ListStatistics.h"
#include "verifier/StorageStateSet.h"
#include "verifier/ZoneParts.h"

SimplePassedWaitingList::SimplePassedWaitingList(StateSet<void const*>* set,
                                                 StateOrder<void const*>* order)
    : set(set), order(order) {
    parts.add(set);
    parts.add(order);
}

SimplePassedWaitingList::~SimplePassedWaitingList() = default;

void SimplePassedWaitingList::setProperty(const char* key, void* value) {
    // Keys are compared by pointer, so only the verifier:: constants themselves match, never an
    // equal string; a null MINCOST value leaves the bound as it is.
    if (key == verifier::MINCOST && value != nullptr) {
        bound = *static_cast<int*>(value);
        // Each new bound below NO_BOUND restarts the countdown at PASS_INTERVAL, so the pass runs
        // that many gets after the latest bound.
        if (bound < NO_BOUND) countdown = PASS_INTERVAL;
    } else if (key == verifier::PRUNING) {
        cost = reinterpret_cast<CostFunction>(value);
    } else if (key == verifier::SYSTEM) {
        system = static_cast<System*>(value);
    } else if (key == verifier::STATISTICS) {
        // The ids 1 and 2 are the ones getStatistic answers: stored entries and waiting keys.
        registerListStatistics(*this, static_cast<StatisticsCollector*>(value), {{1, "Size"}, {2, "Load"}});
    }
    CompoundPassedWaitingList::setProperty(key, value);
}

bool SimplePassedWaitingList::putOne(Successor* pair) {
    SymbolicState* s = pair->first;
    try {
        // The cost is checked before the set sees the state, so a state at or above the bound is
        // never stored; equal to the bound counts as too dear.
        if (boundInForce() && cost(s) >= bound) {
            SymbolicState::recycle(s);
            return false;
        }
        void const* key = nullptr;
        // Bit 1 of the answer means stored or merged, bit 2 a lock for the caller (LOCKED is 3).
        // With 3 the key is queued and the state goes on; with STORED (1) nothing is queued but
        // the state still goes on; with COVERED (0) it is recycled.
        const int r = set->insert(s, true, key, false);
        if ((r & 2) != 0) order->put(s, key);
        if ((r & 1) == 0) {
            SymbolicState::recycle(s);
            return false;
        }
    } catch (...) {
        SymbolicState::recycle(s);
        throw;
    }
    // Only a stored state reaches downstream, and downstream's answer is ignored.
    if (downstream != nullptr) downstream->tryPut(pair);
    return true;
}

bool SimplePassedWaitingList::tryPut(Successor* pair) {
    // A state of several zones is the caller's to split before insert, so each zone goes through
    // putOne on its own.
    if (pair->first->zone.size() > 1)
        return putEachZone(pair, [this](Successor* part) { return putOne(part); });
    return putOne(pair);
}

bool SimplePassedWaitingList::get(SymbolicStateReference** out) {
    // The countdown drops by one per get, and prune runs on the get that finds it at 0, leaving it
    // at -1. Starting from 1000, gets 1 to 1000 bring it to 0 and get 1001 prunes.
    if (countdown >= 0 && countdown-- == 0) prune();
    void const* key;
    while (order->get(key)) {
        // A key whose entry was removed while it waited, by a covering insert or by prune, is
        // unlocked, which frees the entry, and skipped.
        if (set->isStored(key)) {
            currentKey = key;
            *out = this;
            return true;
        }
        // Dropped while waiting: a covering state took its place.
        set->unlock(key);
    }
    return false;
}

void SimplePassedWaitingList::unpack(SymbolicState* state) {
    // Valid only between a get that answered true and the next get.
    set->unpack(currentKey, state);
}

void SimplePassedWaitingList::release(bool remove) {
    // Remove comes first: it leaves a locked entry allocated, and the unlock after it then frees
    // the entry; without remove the entry stays stored and only the lock goes.
    if (remove) set->remove(currentKey);
    set->unlock(currentKey);
}

int64_t SimplePassedWaitingList::prune() {
    if (!boundInForce()) return 0;
    // The system supplies the scratch state that each entry is unpacked into to learn its cost.
    if (system == nullptr) throw Bug("Pruning needs the system");
    SymbolicState* scratch = system->newState();
    int64_t removed = 0;
    try {
        Ref<Enumerator<void const*>> entries = set->createEnumerator();
        void const* key;
        while (entries->next(key)) {
            set->unpack(key, scratch);
            if (cost(scratch) >= bound) {
                // An entry removed here may still have its key waiting; get later sees it is no
                // longer stored and unlocks it.
                set->remove(key);
                ++removed;
            }
        }
    } catch (...) {
        SymbolicState::recycle(scratch);
        throw;
    }
    SymbolicState::recycle(scratch);
    return removed;
}

bool SimplePassedWaitingList::addPassed(SymbolicState* state) {
    return forEachZone(state, [&] {
        void const* key = nullptr;
        // Each zone is inserted with no lock and no mark, so nothing is queued; the lambda answers
        // whether that zone was stored or merged.
        return (set->insert(state, false, key, false) & 1) != 0;
    });
}

void SimplePassedWaitingList::reset() {
    void const* key;
    while (order->get(key)) set->unlock(key);
    set->removeUnmarked();
    bound = NO_BOUND;
}

int64_t SimplePassedWaitingList::getStatistic(int id) {
    switch (id) {
    case 1: return set->size();
    case 2: return order->size();
    default: throw Bug("Unknown statistics ID");
    }
}

pipeline::Source<SymbolicStateReference*>* SimplePassedWaitingList::createEnumerator() {
    // Walks the stored entries, not the waiting keys.
    return new Enum(set);
}

SimplePassedWaitingList::Enum::Enum(StateSet<void const*>* set)
    : set(set), entries(set->createEnumerator()) {}

bool SimplePassedWaitingList::Enum::get(SymbolicStateReference** out) {
    // The enumerator is itself the reference, holding the key it last read, so unpack refers to
    // the latest entry only.
    if (!entries->next(current)) return false;
    *out = this;
    return true;
}

void SimplePassedWaitingList::Enum::unpack(SymbolicState* state) {
    set->unpack(current, state);
}

PassedWaitingList* createSimplePassedWaitingList(StateSet<void const*>* set, int orderKind) {
    StateOrder<void const*>* order = createStateOrder<void const*>(orderKind);
    // The set is deleted when the kind is unknown, so it is consumed on both paths.
    if (order == nullptr) {
        delete set;
        return nullptr;
    }
    return new SimplePassedWaitingList(set, order);
}

PassedWaitingList* createStoragePassedWaitingList(int orderKind, int setKind) {
    StateSet<void const*>* set = nullptr;
    if (setKind == 0)
        set = createStorageStateSet();
    else if (setKind == 1)
        set = createConvexHullStateSet();
    else
        return nullptr;
    return createSimplePassedWaitingList(set, orderKind);
}
