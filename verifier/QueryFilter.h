#ifndef TEMPEX_VERIFIER_QUERYFILTER_H
#define TEMPEX_VERIFIER_QUERYFILTER_H

#include "base/Object.h"
#include "runtime/Expression.h"
#include "verifier/pipeline.h"

class FilterConfiguration;
class SymbolicState;

/// Passes on the part of each state that satisfies the property's state
/// formula, one zone at a time. The downstream borrows the state (it copies
/// what it keeps); the filter recycles it afterwards, also after an
/// exception. Answers true.
class QueryFilter : public pipeline::AbstractFilter<SymbolicState, SymbolicState> {
public:
    /// EXPRESSION: the formula (counted).
    void setProperty(const char* key, void* value) override;
    bool tryPut(SymbolicState* state) override;

private:
    Ref<Expression> expression;
};

pipeline::Connectable* createQueryFilter(FilterConfiguration* configuration, const char* name);

#endif
