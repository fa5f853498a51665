#ifndef TEMPEX_VERIFIER_TRACESTOREFILTER_H
#define TEMPEX_VERIFIER_TRACESTOREFILTER_H

#include <utility>

#include "runtime/ConstEdgeArray.h"
#include "verifier/TraceStore.h"
#include "verifier/pipeline.h"

class FilterConfiguration;
class SymbolicState;

/// Records every successor that passes it in the trace store: the pair's
/// state still carries its predecessor's trace identifier, which becomes
/// the record's parent, and then takes the new record's index. A successor
/// refused downstream leaves no record (nothing downstream of this filter
/// pushes records of its own).
class TraceStoreFilter
    : public pipeline::AbstractFilter<std::pair<SymbolicState*, ConstEdgeArray>,
                                      std::pair<SymbolicState*, ConstEdgeArray>> {
public:
    /// TRACESTORE: the store (null allowed); other keys are ignored.
    void setProperty(const char* key, void* value) override;
    /// Needs a store; answers the downstream's answer.
    bool tryPut(std::pair<SymbolicState*, ConstEdgeArray>* pair) override;

private:
    Ref<TraceStore> store;
};

pipeline::Connectable* createTraceStoreFilter(FilterConfiguration* configuration, const char* name);

#endif
