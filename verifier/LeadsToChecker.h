#ifndef TEMPEX_VERIFIER_LEADSTOCHECKER_H
#define TEMPEX_VERIFIER_LEADSTOCHECKER_H

#include "base/Object.h"
#include "runtime/Expression.h"
#include "verifier/LivenessReport.h"
#include "verifier/pipeline.h"

class FilterConfiguration;
class LivenessChecker;
class SymbolicState;

/// Refutes p --> q: a reachability search hands every reachable state
/// where p holds to a liveness search for a path on which q never holds.
/// Its expression is p or q; the reachability part gets p, the liveness
/// part not q. A counter-example goes downstream like a liveness report.
class LeadsToChecker : public pipeline::CompoundFilter<SymbolicState, LivenessReport> {
public:
    /// The reachability part is the caller's and is not deleted here.
    LeadsToChecker(pipeline::Filter<SymbolicState, SymbolicState>* reachability, FilterConfiguration* configuration);

    /// EXPRESSION (an OrExpr of p and q) is split as above and goes nowhere
    /// else; every other key goes to the reachability part, then to the
    /// liveness part.
    void setProperty(const char* key, void* value) override;
    void init() override;
    /// Offers the state to the reachability part; its answer.
    bool tryPut(SymbolicState* state) override;
    void finish() override;

    LivenessChecker* getLivenessChecker() const { return liveness; }

private:
    pipeline::Filter<SymbolicState, SymbolicState>* reachability;
    LivenessChecker* liveness;
};

LeadsToChecker* createLeadsToChecker(pipeline::Filter<SymbolicState, SymbolicState>* reachability,
                                     FilterConfiguration* configuration);

#endif
