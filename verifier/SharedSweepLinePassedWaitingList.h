#ifndef TEMPEX_VERIFIER_SHAREDSWEEPLINEPASSEDWAITINGLIST_H
#define TEMPEX_VERIFIER_SHAREDSWEEPLINEPASSEDWAITINGLIST_H

#include "runtime/Expression.h"
#include "verifier/PassedWaitingList.h"
#include "verifier/ProgressVector.h"
#include "verifier/StateOrder.h"
#include "verifier/StateSet.h"
#include "verifier/Statistics.h"

#include <list>
#include <set>
#include <utility>
#include <vector>

/// The sweep-line list: stored states fall into layers, one per vector of
/// progress-measure values, explored in order of progress; a layer's passed
/// states are given up once it has nothing left to explore. A state behind
/// the layer being explored is kept for good (marked) in a layer of its own,
/// which the sweep comes back for.
class SharedSweepLinePassedWaitingList final : public PassedWaitingList,
                                               public AbstractStatisticsProvider,
                                               public SymbolicStateReference {
public:
    using ProgressMeasures = std::list<std::pair<Ref<Expression>, Ref<Expression>>>;

    /// Takes the prototype order and the set; one expression per measure.
    SharedSweepLinePassedWaitingList(StateOrder<void const*>* prototype, StateSet<void const*>* set,
                                     const ProgressMeasures& measures);
    ~SharedSweepLinePassedWaitingList() override;

    void connect(pipeline::Sink<Successor>* sink) override { downstream = sink; }
    void unpack(SymbolicState* state) override;
    void release(bool remove) override;
    std::size_t size() override;
    bool tryPut(Successor* pair) override;
    bool get(SymbolicStateReference** out) override;
    void setProperty(const char* key, void* value) override;
    void init() override;
    void finish() override;
    int64_t getStatistic(int id) override;

    /// Null: passed layers are given up, so there is nothing to re-examine.
    pipeline::Source<SymbolicStateReference*>* createEnumerator() override { return nullptr; }
    /// Bug "Not implemented".
    bool addPassed(SymbolicState* state) override;
    void reset() override;

    void destroy() override {}

    /// Number of layers, the permanent first one included.
    size_t layerCount() const { return layers.size(); }

private:
    struct Layer {
        ProgressVector progress;
        StateOrder<void const*>* order; // owned
        std::set<void const*> keys;     // passed states of the layer, still locked
    };
    using Layers = std::list<Layer>;

    bool putOne(Successor* pair);
    /// A new layer of this progress before position, its order initialised.
    Layers::iterator makeLayer(Layers::iterator position, const ProgressVector& progress);
    bool getFrom(SymbolicStateReference** out);
    void discardLayer(Layer& layer);

    void const* currentKey = nullptr;
    StateOrder<void const*>* prototype;
    StateSet<void const*>* set;
    std::vector<Ref<Expression>> progressExpressions;
    Layers layers;
    Layers::iterator current;
    int bound = NO_BOUND;
    CostFunction cost = nullptr;
    pipeline::Sink<Successor>* downstream = nullptr;
    void* priorityFunction = nullptr; // the last one received, for new layers' orders
    bool havePriorityFunction = false;
    ProgressVector scratch; // progress of the state being put
};

/// A list over a new StorageStateSet (setKind 0) or ConvexHullStateSet
/// (setKind 1); null for another kind.
PassedWaitingList* createSweepLinePassedWaitingList(
    int orderKind, int setKind, const SharedSweepLinePassedWaitingList::ProgressMeasures& measures);
/// A list over the set with a prototype order of kind 0, 1 or 2; null (the
/// set deleted) for another kind.
PassedWaitingList* createSharedSweepLinePassedWaitingList(
    int orderKind, StateSet<void const*>* set,
    const SharedSweepLinePassedWaitingList::ProgressMeasures& measures);

#endif
