#ifndef TEMPEX_VERIFIER_ACTIVECLOCKREDUCTIONFILTER_H
#define TEMPEX_VERIFIER_ACTIVECLOCKREDUCTIONFILTER_H

// Active-clock reduction: a clock that no invariant, guard or query can
// consult in a location before it is next assigned is freed in every state
// that passes, so that states differing only in such clocks become equal.

#include <cstdint>
#include <utility>
#include <vector>

#include "base/Object.h"
#include "runtime/ConstEdgeArray.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/ExtrapolationInfo.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/keys.h"
#include "verifier/pipeline.h"

class ActiveClockReductionFilter
    : public pipeline::AbstractFilter<std::pair<SymbolicState*, ConstEdgeArray>,
                                      std::pair<SymbolicState*, ConstEdgeArray>> {
public:
    using Item = std::pair<SymbolicState*, ConstEdgeArray>;

    /// "verifier:SYSTEM" and "verifier:EXPRESSION_INFO"; nothing is passed on.
    void setProperty(const char* key, void* value) override;
    /// Recomputes the active clocks of every location.
    void init() override;
    /// Frees every clock that is active in none of the state's locations
    /// (never the reference clock or the hidden clock "#tau") and offers the pair.
    bool tryPut(Item* item) override;

    /// Clock k is active in the location with this global index (after init).
    bool isActive(int globalIndex, int k) const {
        return (activeClocks[size_t(globalIndex) * words + size_t(k) / 32] >> (k % 32)) & 1u;
    }

protected:
    /// The query's information, empty until set.
    ExtrapolationInfo info;
    Ref<System> system;
    int clocks = 1;
    /// Words of one location's bit set.
    size_t words = 1;
    /// Bit k of location g's set (words words from g * words) marks clock k
    /// active there.
    std::vector<uint32_t> activeClocks;
};

#endif
