/*
 * Keeps waiting states exactly, as locked keys in a state set, and queues them in an order paired
 * with their bit index. Passed states are only bits in a BitStateArray. get hands the list out as
 * the reference to one dequeued item at a time. release then sets that item's bit unless the item
 * is being removed, and always drops the key. A state whose bit was set after it was queued is
 * skipped and unlocked when dequeued.
 */
#include "verifier/BitStateHashingPassedWaitingList.h"

#include "runtime/Exceptions.h"
#include "runtime/SymbolicState.h"
#include "verifier/keys.h"
#include "verifier/ListStatistics.h"
#include "verifier/SharedStateSet.h"
#include "verifier/StateHash.h"
#include "verifier/ZoneParts.h"

BitStateHashingPassedWaitingList::BitStateHashingPassedWaitingList(StateSet<void const*>* set,
                                                                   StateOrder<Item>* order)
    : set(set), order(order) {
    parts.add(set);
    parts.add(order);
}

BitStateHashingPassedWaitingList::~BitStateHashingPassedWaitingList() = default;

void BitStateHashingPassedWaitingList::setProperty(const char* key, void* value) {
    CompoundPassedWaitingList::setProperty(key, value);
    // A null value leaves the current size.
    if (key == verifier::PASSEDSIZE && value != nullptr) {
        bits.setBits(*static_cast<int*>(value));
    } else if (key == verifier::STATISTICS) {
        registerListStatistics(*this, static_cast<StatisticsCollector*>(value), {{1, "Load"}});
    } else if (key == verifier::MINCOST && value != nullptr) {
        bound = *static_cast<int*>(value);
    } else if (key == verifier::PRUNING) {
        // The property's pointer is taken as the cost function itself.
        cost = reinterpret_cast<CostFunction>(value);
    }
}

uint32_t BitStateHashingPassedWaitingList::bitIndex(const SymbolicState& state) const {
    return bits.index(bitStateHash(state));
}

bool BitStateHashingPassedWaitingList::putOne(Successor* pair) {
    SymbolicState* s = pair->first;
    try {
        // Pruning applies only when a cost function is set and a bound below NO_BOUND was given; a
        // state costing at least the bound is dropped.
        if (cost != nullptr && bound < NO_BOUND && cost(s) >= bound) {
            SymbolicState::recycle(s);
            return false;
        }
        void const* key = nullptr;
        // Inserted locked and unmarked. Bit 2 of the result queues the key; with bit 1 clear the
        // set kept nothing of the state, so it is recycled.
        const int r = set->insert(s, true, key, false);
        if ((r & 2) != 0) order->put(s, Item(bitIndex(*s), key));
        if ((r & 1) == 0) {
            SymbolicState::recycle(s);
            return false;
        }
    } catch (...) {
        SymbolicState::recycle(s);
        throw;
    }
    // Downstream sees only accepted states; its answer is ignored.
    if (downstream != nullptr) downstream->tryPut(pair);
    return true;
}

bool BitStateHashingPassedWaitingList::tryPut(Successor* pair) {
    // A federation of several zones goes in one zone at a time.
    if (pair->first->zone.size() > 1)
        return putEachZone(pair, [this](Successor* part) { return putOne(part); });
    return putOne(pair);
}

bool BitStateHashingPassedWaitingList::get(SymbolicStateReference** out) {
    Item item;
    while (order->get(item)) {
        // Skips an item whose key is no longer stored or whose bit is already set, and drops the
        // lock this list held on it.
        if (set->isStored(item.second) && !bits.test(item.first)) {
            // Kept for the unpack and release that follow, so only one item is handed out at a
            // time.
            current = item;
            *out = this;
            return true;
        }
        set->unlock(item.second);
    }
    return false;
}

void BitStateHashingPassedWaitingList::unpack(SymbolicState* state) {
    set->unpack(current.second, state);
}

void BitStateHashingPassedWaitingList::release(bool remove) {
    // Only an explored state, not a removed one, becomes passed.
    if (!remove) bits.set(current.first);
    set->remove(current.second);
    set->unlock(current.second);
}

bool BitStateHashingPassedWaitingList::addPassed(SymbolicState* state) {
    return forEachZone(state, [&] { return bits.set(bitIndex(*state)); });
}

void BitStateHashingPassedWaitingList::reset() {
    Item item;
    while (order->get(item)) set->unlock(item.second);
    set->removeUnmarked();
    bits.clear();
    bound = NO_BOUND;
}

int64_t BitStateHashingPassedWaitingList::getStatistic(int id) {
    // Only statistic 1, "Load" (the queued item count), is known.
    if (id == 1) return order->size();
    throw Bug("Unknown statistics ID");
}

PassedWaitingList* createBitStateHashingPassedWaitingList(int orderKind) {
    StateOrder<BitStateHashingPassedWaitingList::Item>* order =
        createStateOrder<BitStateHashingPassedWaitingList::Item>(orderKind);
    // An unknown order kind gives no list, and no shared set is created for it.
    if (order == nullptr) return nullptr;
    return new BitStateHashingPassedWaitingList(createSharedStateSet(), order);
}
