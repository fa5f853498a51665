/*
 * Maps an order kind to a new queue, stack or priority order.
 */
#include "verifier/StateOrder.h"

#include "verifier/PriorityOrder.h"
#include "verifier/QueueOrder.h"
#include "verifier/StackOrder.h"

#include <utility>

template <typename T>
StateOrder<T>* createStateOrder(int kind) {
    switch (kind) {
    case 0: return new QueueOrder<T>();
    case 1: return new StackOrder<T>();
    case 2: return new PriorityOrder<T>();
    default: return nullptr;
    }
}

// The template is defined only in this file, so only these two key types can be linked.
template StateOrder<void const*>* createStateOrder<void const*>(int kind);
template StateOrder<std::pair<unsigned int, void const*>>*
createStateOrder<std::pair<unsigned int, void const*>>(int kind);
