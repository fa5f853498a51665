/*
 * Sweep-line passed/waiting list over one shared state set. Each distinct progress vector gets a
 * layer with its own waiting order and the keys of its passed states, and the layers are kept
 * sorted by progress. tryPut evaluates the progress measures, finds or makes the layer, inserts
 * into the set and queues new keys in that layer's order. get walks from the current layer and
 * gives up each emptied layer except the first; release then records the taken key as passed,
 * removes it, or only unlocks a marked one.
 */
#include "verifier/SharedSweepLinePassedWaitingList.h"

#include "runtime/Exceptions.h"
#include "runtime/SymbolicState.h"
#include "verifier/ConvexHullStateSet.h"
#include "verifier/keys.h"
#include "verifier/ListStatistics.h"
#include "verifier/ProgressExpression.h"
#include "verifier/StorageStateSet.h"
#include "verifier/ZoneParts.h"

SharedSweepLinePassedWaitingList::SharedSweepLinePassedWaitingList(
    StateOrder<void const*>* prototype, StateSet<void const*>* set, const ProgressMeasures& measures)
    : prototype(prototype), set(set) {
    // A measure without a first expression uses the second one directly; otherwise the two are
    // wrapped in a ProgressExpression.
    for (const auto& m : measures) {
        if (m.first == nullptr)
            progressExpressions.push_back(m.second);
        else
            progressExpressions.push_back(new ProgressExpression(m.first, m.second));
    }
    current = layers.end();
    reset();
}

SharedSweepLinePassedWaitingList::~SharedSweepLinePassedWaitingList() {
    for (Layer& layer : layers) discardLayer(layer);
    delete prototype;
    delete set;
}

SharedSweepLinePassedWaitingList::Layers::iterator
SharedSweepLinePassedWaitingList::makeLayer(Layers::iterator position, const ProgressVector& progress) {
    // Each layer's order is a clone of the prototype and gets the last priority function received,
    // so later layers order their states like earlier ones.
    StateOrder<void const*>* order = prototype->clone();
    if (havePriorityFunction) order->setProperty(verifier::PRIORITYFUNCTION, priorityFunction);
    Layers::iterator layer;
    try {
        // If the insert throws, no layer owns the order yet, so it is deleted here. init runs only
        // once the layer holds the order.
        layer = layers.insert(position, Layer{progress, order, {}});
    } catch (...) {
        delete order;
        throw;
    }
    order->init();
    return layer;
}

void SharedSweepLinePassedWaitingList::discardLayer(Layer& layer) {
    if (layer.order == nullptr) return;
    void const* key;
    // Waiting keys and passed keys are handled alike: a stored key that is not marked is removed
    // from the set, and every key is unlocked, so the layer's states are given up while marked
    // ones stay.
    while (layer.order->get(key)) {
        if (set->isStored(key) && !set->isMarked(key)) set->remove(key);
        set->unlock(key);
    }
    for (void const* k : layer.keys) {
        if (set->isStored(k) && !set->isMarked(k)) set->remove(k);
        set->unlock(k);
    }
    layer.keys.clear();
    delete layer.order;
    layer.order = nullptr;
}

void SharedSweepLinePassedWaitingList::reset() {
    for (Layer& layer : layers) discardLayer(layer);
    layers.clear();
    // The first layer sits at minus infinity in every measure, so any progress vector is at or
    // above it; getFrom keeps this layer in the list.
    current = makeLayer(layers.end(), ProgressVector::minusInfinity(progressExpressions.size()));
    bound = NO_BOUND;
}

bool SharedSweepLinePassedWaitingList::putOne(Successor* pair) {
    SymbolicState* s = pair->first;
    int r;
    try {
        // With a pruning cost function and a bound from MINCOST, a state costing at least the
        // bound is dropped before its progress is computed.
        if (cost != nullptr && bound < NO_BOUND && cost(s) >= bound) {
            SymbolicState::recycle(s);
            return false;
        }
        scratch.evaluate(s, progressExpressions);
        // behind means the state's progress is not at or above that of the current layer.
        const bool behind = !ProgressVector::greaterOrEqual(scratch, current->progress);

        // The first layer at or above the state's progress: from the current
        // layer on, or, for a state behind it, from the start up to it.
        Layers::iterator it = behind ? layers.begin() : current;
        // Example with one measure, layers at minus infinity, 3 and 5, and the current layer at 5:
        // a state at 4 is behind, so the search runs from the first layer and stops at the current
        // one; 4 matches no layer, so a new layer at 4 is made before the layer at 5. A state at 5
        // is not behind and reuses the current layer.
        const Layers::iterator stop = behind ? current : layers.end();
        while (it != stop && !ProgressVector::greaterOrEqual(it->progress, scratch)) ++it;
        if (it == stop || it->progress != scratch) it = makeLayer(it, scratch);

        void const* key = nullptr;
        // behind is handed to the set's insert. When bit 2 of r is set, the state has a key to
        // explore and is queued in the layer's order; without bit 1 the state was not kept.
        r = set->insert(s, true, key, behind);
        if ((r & 2) != 0) {
            it->order->put(s, key);
        } else if (r == 1) {
            // Merged into an entry, or taking over a dropped one's key: when
            // the layer had passed it, the enlarged state is explored again.
            auto passed = it->keys.find(key);
            if (passed != it->keys.end()) {
                it->keys.erase(passed);
                it->order->put(s, key);
            }
        }
        // A state the set did not keep goes back to the pool and is not offered downstream.
        if ((r & 1) == 0) {
            SymbolicState::recycle(s);
            return false;
        }
    } catch (...) {
        SymbolicState::recycle(s);
        throw;
    }
    // Downstream sees each kept state; its answer is ignored and true is returned.
    if (downstream != nullptr) downstream->tryPut(pair);
    return true;
}

bool SharedSweepLinePassedWaitingList::tryPut(Successor* pair) {
    // A state with several zones is put one zone at a time, each through putOne.
    if (pair->first->zone.size() > 1)
        return putEachZone(pair, [this](Successor* part) { return putOne(part); });
    return putOne(pair);
}

bool SharedSweepLinePassedWaitingList::getFrom(SymbolicStateReference** out) {
    Layers::iterator it = current;
    while (it != layers.end()) {
        void const* key;
        // Keys no longer stored in the set are unlocked and skipped. An emptied layer other than
        // the first is discarded and erased, and current moves with the walk, so the sweep does
        // not come back to an emptied layer.
        while (it->order->get(key)) {
            if (set->isStored(key)) {
                currentKey = key;
                current = it;
                *out = this;
                return true;
            }
            set->unlock(key);
        }
        if (it == layers.begin()) {
            ++it; // the first layer stays
        } else {
            discardLayer(*it);
            it = layers.erase(it);
        }
        current = it;
    }
    return false;
}

bool SharedSweepLinePassedWaitingList::get(SymbolicStateReference** out) {
    // The first pass sweeps forward from current. Layers made for states behind the sweep sit
    // before current, so a second pass starts at the first layer; if both passes find nothing,
    // current is left at the first layer.
    if (getFrom(out)) return true;
    // States put behind the sweep wait in layers before it.
    current = layers.begin();
    if (getFrom(out)) return true;
    current = layers.begin();
    return false;
}

void SharedSweepLinePassedWaitingList::unpack(SymbolicState* state) {
    set->unpack(currentKey, state);
}

void SharedSweepLinePassedWaitingList::release(bool remove) {
    // A marked state stays in the set and is only unlocked. A kept, unmarked one is remembered,
    // still locked, as passed in the current layer until that layer is discarded; otherwise it is
    // removed and unlocked.
    if (set->isMarked(currentKey)) {
        set->unlock(currentKey);
    } else if (!remove) {
        current->keys.insert(currentKey);
    } else {
        set->remove(currentKey);
        set->unlock(currentKey);
    }
}

std::size_t SharedSweepLinePassedWaitingList::size() {
    int64_t n = 0;
    for (const Layer& layer : layers) n += layer.order->size();
    return std::size_t(n);
}

void SharedSweepLinePassedWaitingList::setProperty(const char* key, void* value) {
    // Every key reaches the prototype, the set and each existing layer's order before the list
    // handles its own keys.
    prototype->setProperty(key, value);
    set->setProperty(key, value);
    for (Layer& layer : layers) layer.order->setProperty(key, value);
    if (key == verifier::STATISTICS) {
        registerListStatistics(*this, static_cast<StatisticsCollector*>(value), {{1, "Size"}, {2, "Load"}});
    } else if (key == verifier::MINCOST && value != nullptr) {
        // A null MINCOST value leaves the bound unchanged.
        bound = *static_cast<int*>(value);
    } else if (key == verifier::PRUNING) {
        cost = reinterpret_cast<CostFunction>(value);
    } else if (key == verifier::PRIORITYFUNCTION) {
        priorityFunction = value;
        havePriorityFunction = true;
    }
}

void SharedSweepLinePassedWaitingList::init() {
    set->init();
    for (Layer& layer : layers) layer.order->init();
}

void SharedSweepLinePassedWaitingList::finish() {
    set->finish();
    for (Layer& layer : layers) layer.order->finish();
}

int64_t SharedSweepLinePassedWaitingList::getStatistic(int id) {
    switch (id) {
    // Statistic 1 is the number of states in the set, 2 the waiting states summed over all layers.
    case 1: return set->size();
    case 2: return int64_t(size());
    default: throw Bug("Unknown statistics ID");
    }
}

bool SharedSweepLinePassedWaitingList::addPassed(SymbolicState*) {
    throw Bug("Not implemented");
}

PassedWaitingList* createSharedSweepLinePassedWaitingList(
    int orderKind, StateSet<void const*>* set,
    const SharedSweepLinePassedWaitingList::ProgressMeasures& measures) {
    StateOrder<void const*>* order = createStateOrder<void const*>(orderKind);
    // An unknown order kind gives no order; the set is deleted here, since only the list would
    // have taken ownership of it.
    if (order == nullptr) {
        delete set;
        return nullptr;
    }
    return new SharedSweepLinePassedWaitingList(order, set, measures);
}

PassedWaitingList* createSweepLinePassedWaitingList(
    int orderKind, int setKind, const SharedSweepLinePassedWaitingList::ProgressMeasures& measures) {
    StateSet<void const*>* set = nullptr;
    if (setKind == 0)
        set = createStorageStateSet();
    else if (setKind == 1)
        set = createConvexHullStateSet();
    else
        return nullptr;
    return createSharedSweepLinePassedWaitingList(orderKind, set, measures);
}
