#ifndef TEMPEX_VERIFIER_PRIORITYFILTER_H
#define TEMPEX_VERIFIER_PRIORITYFILTER_H

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Object.h"
#include "runtime/ConstEdgeArray.h"
#include "runtime/Expression.h"
#include "verifier/pipeline.h"

class FilterConfiguration;
class SymbolicState;

/// Enforces channel and process priorities in place of the copy filter: it
/// collects the transitions of a state and, at the closing pair, offers
/// only those that no higher transition blocks; with clocks, a lower
/// transition is offered only where no higher transition's clock guard
/// holds. Every offered transition gets a state of its own and its interned
/// edges; the closing pair is consumed. Downstream answers are ignored.
class PriorityFilter
    : public pipeline::AbstractFilter<std::pair<SymbolicState*, ConstEdgeArray>,
                                      std::pair<SymbolicState*, ConstEdgeArray>> {
public:
    using Pair = std::pair<SymbolicState*, ConstEdgeArray>;

    /// SYSTEM: the order is partial unless the system's is total.
    void setProperty(const char* key, void* value) override;
    /// Both forget the transitions of an interrupted state.
    void init() override;
    void finish() override;
    /// A transition is queued (its state is lent); the closing pair, whose
    /// state is owned, runs the selection. Answers true.
    bool tryPut(Pair* pair) override;

    /// Transition a has strictly higher priority than b in state: by the
    /// channel-priority bits of their first edges' channels, else by the
    /// largest process priority among their edges (unsigned).
    static bool higherPriority(SymbolicState* state, ConstEdgeArray a, ConstEdgeArray b);

private:
    struct Entry {
        ConstEdgeArray edges;
        std::uint32_t channel;  ///< |synchronisation value| of the first edge, 0 internal
        std::uint32_t priority; ///< largest process priority of the edges
    };

    void computeKeys(SymbolicState* state);
    bool higher(SymbolicState* state, const Entry& a, const Entry& b) const;
    void offer(SymbolicState* state, ConstEdgeArray edges);
    /// Where not all of the transition's clock guards hold: the disjunction
    /// of their negations, made once per interned transition.
    Expression* disabled(ConstEdgeArray edges);

    void emitMaximal(SymbolicState* state);
    void emitMaximalTimed(SymbolicState* state);
    void emitTopClass(SymbolicState* state);
    void emitClassesTimed(SymbolicState* state);
    void sortByPriority(SymbolicState* state);
    void clear();

    std::vector<Entry> queue;
    std::vector<char> selected;
    std::unordered_map<const void*, Ref<Expression>> negations;
    bool partialOrder = true;
};

pipeline::Connectable* createPriorityFilter(FilterConfiguration* configuration, const char* name);

#endif
