#ifndef TEMPEX_VERIFIER_STOPSINK_H
#define TEMPEX_VERIFIER_STOPSINK_H

#include "verifier/pipeline.h"

class SymbolicState;

/// The end of a reachability search: keeps a copy of the state it is lent
/// as the goal and stops the search at the first one.
class StopSink : public pipeline::Sink<SymbolicState> {
public:
    /// A cost of a state under an optimality criterion.
    using CostFunction = int (*)(SymbolicState*);

    /// target receives "verifier:STOP"; costFunction may be null.
    StopSink(pipeline::Connectable* target, CostFunction costFunction);
    /// Gives the goal back to the pool.
    ~StopSink() override;
    StopSink(const StopSink&) = delete;
    StopSink& operator=(const StopSink&) = delete;

    /// Replaces the goal by a copy of state, notes its cost and stops the
    /// target; true.
    bool tryPut(SymbolicState* state) override;

    SymbolicState* getGoal() const { return goal; }
    int getCost() const { return cost; }

protected:
    void keep(SymbolicState* state);

    SymbolicState* goal = nullptr;
    int cost = 0;
    pipeline::Connectable* target;
    CostFunction costFunction;
};

/// The end of a search for the cheapest goal: it never stops the search,
/// keeps the goal of least cost and publishes that cost to the target as
/// "verifier:MINCOST" (at construction and at each improvement), so that
/// the lists can prune dearer states.
class MinCostSink : public StopSink {
public:
    MinCostSink(pipeline::Connectable* target, CostFunction costFunction);
    /// Keeps a copy of state when it is cheaper than the goal; true.
    bool tryPut(SymbolicState* state) override;
    int getMinCost() const { return minCost; }

private:
    int minCost = 0x3fffffff;
};

#endif
