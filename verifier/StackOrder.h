/*
 * A vector used as a stack: put appends the key, and get takes it back from the end. The state
 * argument is ignored.
 */
#ifndef TEMPEX_VERIFIER_STACKORDER_H
#define TEMPEX_VERIFIER_STACKORDER_H

#include "verifier/StateOrder.h"

#include <vector>

/// Last in, first out: depth-first search.
template <typename T>
class StackOrder final : public StateOrder<T> {
public:
    void put(SymbolicState*, const T& item) override { items.push_back(item); }
    bool get(T& out) override {
        if (items.empty()) return false;
        out = items.back();
        items.pop_back();
        return true;
    }
    int64_t size() const override { return int64_t(items.size()); }
    // The clone is a new, empty stack; the items are not copied.
    StateOrder<T>* clone() const override { return new StackOrder(); }

private:
    std::vector<T> items;
};

#endif
