#ifndef TEMPEX_VERIFIER_BITSTATEHASHINGPASSEDWAITINGLIST_H
#define TEMPEX_VERIFIER_BITSTATEHASHINGPASSEDWAITINGLIST_H

#include "verifier/BitStateArray.h"
#include "verifier/PassedWaitingList.h"
#include "verifier/StateOrder.h"
#include "verifier/StateSet.h"
#include "verifier/Statistics.h"

#include <utility>

/// Bit-state hashing: passed states are bits of their hash; the exact set
/// holds only the waiting states (and those skipped because their bit was
/// set meanwhile). Two states whose hashes share the top bits count as one.
class BitStateHashingPassedWaitingList final : public CompoundPassedWaitingList,
                                               public AbstractStatisticsProvider,
                                               public SymbolicStateReference {
public:
    using Item = std::pair<unsigned int, void const*>; // bit index, key

    /// Takes both parts.
    BitStateHashingPassedWaitingList(StateSet<void const*>* set, StateOrder<Item>* order);
    ~BitStateHashingPassedWaitingList() override;

    void setProperty(const char* key, void* value) override;
    void unpack(SymbolicState* state) override;
    void release(bool remove) override;
    bool tryPut(Successor* pair) override;
    bool get(SymbolicStateReference** out) override;
    std::size_t size() override { return size_t(order->size()); }
    int64_t getStatistic(int id) override;

    /// Null: passed states are bits and cannot be restored.
    pipeline::Source<SymbolicStateReference*>* createEnumerator() override { return nullptr; }
    bool addPassed(SymbolicState* state) override;
    void reset() override;

    void destroy() override {}

    const BitStateArray& getBits() const { return bits; }
    const StateSet<void const*>& getSet() const { return *set; }

private:
    bool putOne(Successor* pair);
    uint32_t bitIndex(const SymbolicState& state) const;

    BitStateArray bits;
    StateSet<void const*>* set;
    StateOrder<Item>* order;
    Item current{0, nullptr};
    int bound = NO_BOUND;
    CostFunction cost = nullptr;
};

/// A list over a new SharedStateSet with a new order of kind 0, 1 or 2; null
/// for another kind.
PassedWaitingList* createBitStateHashingPassedWaitingList(int orderKind);

#endif
