#ifndef TEMPEX_VERIFIER_SORTINGFILTER_H
#define TEMPEX_VERIFIER_SORTINGFILTER_H

// Filters that buffer the successors of one state and release them in their
// own order when the observer of the state's expansion reports its end.

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/ConstEdgeArray.h"
#include "verifier/pipeline.h"

class FilterConfiguration;
class SymbolicState;

/// The buffered successors are owned by the filter until released; the
/// states of an interrupted expansion go back to the pool when an exception
/// leaves tryPut or a release, and at init and finish, so a later search
/// starts with nothing buffered.
class SortingFilter : public pipeline::AbstractFilter<std::pair<SymbolicState*, ConstEdgeArray>,
                                                      std::pair<SymbolicState*, ConstEdgeArray>>,
                      public pipeline::ObservableFilter<SymbolicState>::Observer {
public:
    void init() override { discard(); }
    void finish() override { discard(); }

protected:
    /// Recycles every buffered state and empties the buffer.
    virtual void discard() = 0;
};

/// Releases the successors in random order (lrand48).
class RandomSortingFilter : public SortingFilter {
public:
    /// Buffers the pair; answers true.
    bool tryPut(std::pair<SymbolicState*, ConstEdgeArray>* pair) override;
    /// Shuffles (i from 1 to n - 1 swaps with j = lrand48() mod (i + 1)),
    /// offers the pairs in index order and answers result.
    bool after(bool result) override;

protected:
    void discard() override;

private:
    std::vector<std::pair<SymbolicState*, ConstEdgeArray>> buffer;
};

/// Cost of a state, the value of PRUNING.
using CostFunction = int (*)(SymbolicState*);

/// Releases the successors from the highest cost down to the lowest, equal
/// costs in random order, so that a stack behind it takes the cheapest first.
class CostSortingFilter : public SortingFilter {
public:
    /// PRUNING: the cost function.
    void setProperty(const char* key, void* value) override;
    /// Draws the random key, then computes the cost; answers true.
    bool tryPut(std::pair<SymbolicState*, ConstEdgeArray>* pair) override;
    bool after(bool result) override;

protected:
    void discard() override;

private:
    struct Record {
        int cost;
        std::uint32_t key;
        SymbolicState* state;
        ConstEdgeArray edges;
    };
    std::vector<Record> buffer;
    CostFunction cost = nullptr;
};

pipeline::Connectable* createRandomSortingFilter(FilterConfiguration* configuration, const char* name);
pipeline::Connectable* createCostSortingFilter(FilterConfiguration* configuration, const char* name);

#endif
