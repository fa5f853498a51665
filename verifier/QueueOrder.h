/*
 * A first-in, first-out state order over a ring buffer: put ignores the state and appends the
 * item, and get takes the oldest item, answering false when empty.
 */
#ifndef TEMPEX_VERIFIER_QUEUEORDER_H
#define TEMPEX_VERIFIER_QUEUEORDER_H

#include "verifier/RingBuffer.h"
#include "verifier/StateOrder.h"

/// First in, first out: breadth-first search.
template <typename T>
class QueueOrder final : public StateOrder<T> {
public:
    void put(SymbolicState*, const T& item) override { items.push(item); }
    bool get(T& out) override {
        if (items.empty()) return false;
        out = items.pop();
        return true;
    }
    int64_t size() const override { return int64_t(items.size()); }
    StateOrder<T>* clone() const override { return new QueueOrder(); }

private:
    RingBuffer<T> items;
};

#endif
