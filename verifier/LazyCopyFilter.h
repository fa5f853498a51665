#ifndef TEMPEX_VERIFIER_LAZYCOPYFILTER_H
#define TEMPEX_VERIFIER_LAZYCOPYFILTER_H

#include <utility>

#include "runtime/ConstEdgeArray.h"
#include "verifier/pipeline.h"

class FilterConfiguration;
class SymbolicState;

/// Gives every transition of a state a state of its own, handing each on one
/// step late: every transition but the last gets a clone, the last one the
/// state itself, which arrives with the closing pair. The closing pair is
/// consumed; a state without transitions goes back to the pool. Downstream
/// answers are ignored.
class LazyCopyFilter
    : public pipeline::AbstractFilter<std::pair<SymbolicState*, ConstEdgeArray>,
                                      std::pair<SymbolicState*, ConstEdgeArray>> {
public:
    /// Both forget a transition held from an interrupted state.
    void init() override { held = ConstEdgeArray::empty(); }
    void finish() override { held = ConstEdgeArray::empty(); }
    /// A transition's state is lent (the closing pair's is owned); answers true.
    bool tryPut(std::pair<SymbolicState*, ConstEdgeArray>* pair) override;

private:
    /// The interned transition waiting for the next pair; empty when none.
    ConstEdgeArray held = ConstEdgeArray::empty();
};

pipeline::Connectable* createLazyCopyFilter(FilterConfiguration* configuration, const char* name);

#endif
