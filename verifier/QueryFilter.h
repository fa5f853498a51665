#ifndef TEMPEX_VERIFIER_QUERYFILTER_H
#define TEMPEX_VERIFIER_QUERYFILTER_H

#include <cstdint>
#include <vector>

#include "base/Object.h"
#include "runtime/Expression.h"
#include "verifier/pipeline.h"

class FilterConfiguration;
class Location;
class SymbolicState;

/// Passes on the part of each state that satisfies the property's state
/// formula, one zone at a time. The downstream borrows the state (it copies
/// what it keeps); the filter recycles it afterwards, also after an
/// exception. Answers true.
///
/// A formula that reads nothing but locations is evaluated once per
/// combination of the answers to its location tests and remembered: the
/// search meets each discrete part several times, and a mutual-exclusion
/// formula over all pairs of processes costs thousands of instructions.
class QueryFilter : public pipeline::AbstractFilter<SymbolicState, SymbolicState> {
public:
    /// EXPRESSION: the formula (counted).
    void setProperty(const char* key, void* value) override;
    bool tryPut(SymbolicState* state) override;

    /// Most remembered values: 64 KB.
    static constexpr uint32_t valueLimit = 1u << 16;
    /// Whether the formula's values are remembered (tests).
    bool remembers() const { return !values.empty(); }

private:
    /// One location test and what its success adds to the key.
    struct WeighedTest {
        int32_t process;
        const Location* location;
        uint32_t weight;
    };

    bool satisfies(SymbolicState* state);
    /// The index of the state's answers to the location tests in values.
    uint32_t keyOf(const SymbolicState& state) const;

    Ref<Expression> expression;
    std::vector<WeighedTest> tests;
    /// 0 or 1 per combination, -1 while unknown; empty when not remembered.
    std::vector<int8_t> values;
};

pipeline::Connectable* createQueryFilter(FilterConfiguration* configuration, const char* name);

#endif
