#ifndef TEMPEX_VERIFIER_PROGRESSVECTOR_H
#define TEMPEX_VERIFIER_PROGRESSVECTOR_H

#include "base/Object.h"
#include "runtime/Expression.h"

#include <cstddef>
#include <vector>

class SymbolicState;

/// The values of the progress measures in one state, one per measure.
/// Vectors are ordered componentwise, so two may be incomparable.
class ProgressVector {
public:
    ProgressVector() = default;
    explicit ProgressVector(size_t n, int value) : values(n, value) {}

    /// Every component minus infinity.
    static ProgressVector minusInfinity(size_t n);

    /// Component i := expression i on the state.
    void evaluate(SymbolicState* state, const std::vector<Ref<Expression>>& expressions);
    /// a[i] >= b[i] for every i.
    static bool greaterOrEqual(const ProgressVector& a, const ProgressVector& b);
    bool operator!=(const ProgressVector& other) const { return values != other.values; }
    bool operator==(const ProgressVector& other) const { return values == other.values; }

    size_t size() const { return values.size(); }
    int operator[](size_t i) const { return values[i]; }

private:
    std::vector<int> values;
};

#endif
