#ifndef TEMPEX_VERIFIER_SYMMETRYFILTER_H
#define TEMPEX_VERIFIER_SYMMETRYFILTER_H

// Symmetry reduction: every successor is rewritten in place into one
// representative of the states that differ from it only by permutations of
// scalar-set values, so that equal representatives are stored once.

#include <utility>
#include <vector>

#include "runtime/ConstEdgeArray.h"
#include "runtime/Location.h"
#include "runtime/ScalarsetInfo.h"
#include "runtime/SymbolicState.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/keys.h"
#include "verifier/pipeline.h"

class SymmetryFilter : public pipeline::AbstractFilter<std::pair<SymbolicState*, ConstEdgeArray>,
                                                       std::pair<SymbolicState*, ConstEdgeArray>> {
public:
    using Item = std::pair<SymbolicState*, ConstEdgeArray>;

    /// "verifier:SCALARSET_INFO" (the compiler's ScalarsetInfoBuilder: its
    /// sets are copied) and "verifier:SYSTEM" (the location tables are
    /// rebuilt; Bug "Location index mismatch in SymmetryFilter" when a
    /// process's locations are not stored in the order of their local index).
    void setProperty(const char* key, void* value) override;
    /// Every permutation becomes the identity.
    void init() override;
    /// Canonicalises the pair's state and offers the pair.
    bool tryPut(Item* item) override;

    /// Sorts each set's elements by the parts of the state that belong to
    /// them, set by set, and permutes the state accordingly.
    void canonicalise(SymbolicState* state);
    /// True when b must be placed before a.
    bool compareElements(const SymbolicState* state, const ScalarsetInfo& set, const ScalarsetElement& a,
                         const ScalarsetElement& b) const;
    /// Exchanges the values a and b of the set in the state: variables that
    /// hold them, and the locations, variables, meta variables and clocks
    /// that belong to them, pair by pair in list order.
    void swapElements(SymbolicState* state, const ScalarsetInfo& set, const ScalarsetElement& a,
                      const ScalarsetElement& b) const;
    /// Realises the sorted permutation of set i on the state; the
    /// permutation is the identity again afterwards.
    void applyPermutation(SymbolicState* state, size_t i);

private:
    void resetPermutations();

    std::vector<ScalarsetInfo> sets;
    /// Per process, its locations by local index.
    std::vector<std::vector<Location*>> locationTables;
    /// Per set, the order of its values being computed for the current state.
    std::vector<std::vector<int>> permutations;
};

/// The factory registered as "symmetry-filter".
pipeline::Connectable* createSymmetryFilter(FilterConfiguration* configuration, const char* name);

#endif
