#ifndef TEMPEX_VERIFIER_SIMPLEPASSEDWAITINGLIST_H
#define TEMPEX_VERIFIER_SIMPLEPASSEDWAITINGLIST_H

#include "verifier/PassedWaitingList.h"
#include "verifier/StateOrder.h"
#include "verifier/StateSet.h"
#include "verifier/Statistics.h"

class System;

/// The exact passed/waiting list: stored states in a state set, waiting keys
/// in an order. Under a cost bound it drops stored states whose cost reaches
/// the bound, once, a while after the bound came into force.
class SimplePassedWaitingList final : public CompoundPassedWaitingList,
                                      public AbstractStatisticsProvider,
                                      public SymbolicStateReference {
public:
    /// Gets after which the pruning pass runs once a bound is in force.
    static constexpr int PASS_INTERVAL = 1000;

    /// Takes both parts.
    SimplePassedWaitingList(StateSet<void const*>* set, StateOrder<void const*>* order);
    ~SimplePassedWaitingList() override;

    void setProperty(const char* key, void* value) override;
    void unpack(SymbolicState* state) override;
    void release(bool remove) override;
    bool tryPut(Successor* pair) override;
    bool get(SymbolicStateReference** out) override;
    std::size_t size() override { return size_t(order->size()); }
    int64_t getStatistic(int id) override;

    pipeline::Source<SymbolicStateReference*>* createEnumerator() override;
    bool addPassed(SymbolicState* state) override;
    void reset() override;
    int64_t storedCount() const override { return set->size(); }

    /// The list is owned by whoever made it, never by its reference holders.
    void destroy() override {}

    /// Removes the stored states whose cost reaches the bound; answers their number.
    int64_t prune();

    class Enum;

private:
    bool putOne(Successor* pair);
    bool boundInForce() const { return cost != nullptr && bound < NO_BOUND; }

    StateSet<void const*>* set;
    StateOrder<void const*>* order;
    void const* currentKey = nullptr;
    Ref<System> system;
    CostFunction cost = nullptr;
    int countdown = -1; // gets until the pruning pass; -1: none due
    int bound = NO_BOUND;
};

/// The stored states of a SimplePassedWaitingList, one at a time; release
/// does nothing.
class SimplePassedWaitingList::Enum final : public pipeline::Source<SymbolicStateReference*>,
                                            public SymbolicStateReference {
public:
    explicit Enum(StateSet<void const*>* set);
    bool get(SymbolicStateReference** out) override;
    void unpack(SymbolicState* state) override;
    void release(bool) override {}
    void destroy() override {}

private:
    StateSet<void const*>* set;
    Ref<Enumerator<void const*>> entries;
    void const* current = nullptr;
};

/// A list over the set with a new order of kind 0 queue, 1 stack, 2
/// priority; null (the set deleted) for another kind.
PassedWaitingList* createSimplePassedWaitingList(StateSet<void const*>* set, int orderKind);
/// The same over a new StorageStateSet (setKind 0) or ConvexHullStateSet
/// (setKind 1); null for another kind.
PassedWaitingList* createStoragePassedWaitingList(int orderKind, int setKind);

#endif
