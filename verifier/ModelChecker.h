#ifndef TEMPEX_VERIFIER_MODELCHECKER_H
#define TEMPEX_VERIFIER_MODELCHECKER_H

// Answers queries on one parsed model under one set of options: compiles the
// model into the runtime system, chooses the extrapolation, the hidden
// variables of an optimality criterion, the filters, the passed/waiting
// list and the trace store, assembles the reachability pipeline, and before
// every query keeps or rebuilds the compiled model and the states explored.
// The runtime tables are process-wide, so one model checker at a time holds
// a compiled model.

#include <cstdint>

#include "base/Object.h"
#include "runtime/ClockRange.h"
#include "verifier/ExtrapolationInfo.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/LivenessReport.h"
#include "verifier/ServerOptions.h"

namespace KELM {
class TimedAutomataSystem;
}
namespace pipeline {
class Connectable;
template <typename In, typename Out>
class CompoundFilter;
}
class AbstractJob;
class Compiler;
class Expression;
class PassedList;
class PassedWaitingList;
class Path;
class PropertyBuilder;
class ReachabilityFilter;
class SymbolicState;
class System;
class Trace;
class TraceStore;

/// The answer of a search: whether it found what it looked for, and the
/// trace identifiers of the trace store (-1 for none) of the state found and
/// of the state that closes a loop.
struct SearchResult {
    bool found = false;
    std::int64_t first = -1;
    std::int64_t second = -1;
};

class ModelChecker : public base::Object {
public:
    /// A cost of a state under an optimality criterion.
    using CostFunction = int (*)(SymbolicState*);

    /// Copies the options (all but the zone format) and prepares once with
    /// empty clock bounds. Compile and evaluation errors become errors of
    /// the model, and the model checker then holds no compiled system;
    /// every other failure leaves the constructor.
    ModelChecker(KELM::TimedAutomataSystem* model, const ServerOptions& options);
    /// reset, then releases the trace store, the system and the compiler.
    ~ModelChecker() override;
    ModelChecker(const ModelChecker&) = delete;
    ModelChecker& operator=(const ModelChecker&) = delete;

    /// Keeps everything when the compiled model and the states explored can
    /// serve a query with these clock bounds, else compiles again and
    /// rebuilds the pipeline. A failure after the reuse test resets first.
    virtual void prepare(const ExtrapolationInfo& info, bool lowerUpperAllowed);
    /// The search that the property kind asks for.
    virtual SearchResult search(const Ref<Expression>& expression, int kind);
    /// A builder of query texts over the model.
    virtual Ref<PropertyBuilder> createPropertyBuilder();
    /// The runtime expression of the job's property.
    virtual Ref<Expression> makeExpression(AbstractJob* job);

    /// One query: compiles the formula, prepares, searches, sets the job's
    /// status and, for an exact answer with a trace store, its traces.
    void run(AbstractJob* job);
    void check(const ExtrapolationInfo& queryInfo, AbstractJob* job);
    SearchResult searchReachability(const Ref<Expression>& expression);
    SearchResult searchLiveness(const Ref<Expression>& expression);
    SearchResult searchLeadsTo(const Ref<Expression>& expression);
    /// The trace replayed from the initial state over the configuration;
    /// null when it cannot be rebuilt. With cut given, a replay that reaches
    /// a zone outside the clock range of the latest check stops there: *cut
    /// is set and the result is the chain of the exact states before it.
    Ref<Path> buildTrace(const SymbolicState* initial, const Ref<Trace>& trace,
                         const Ref<Expression>& expression, bool* cut = nullptr);

    /// Drops everything a compilation built: the pipeline with its list,
    /// the compiler, the system, the process-wide tables.
    void reset();
    /// Sends the settings to a pipeline element, keys in a fixed order.
    void setPipelineProperties(pipeline::Connectable* element);

    Ref<System> getSystem() const;
    FilterConfiguration* getFilterConfiguration() { return &configuration; }
    KELM::TimedAutomataSystem* getTimedAutomataSystem() const { return model; }
    /// The assembled reachability pipeline; null before assembly.
    ReachabilityFilter* getPipeline() const { return pipeline; }
    /// The clock bounds of the latest preparation.
    const ExtrapolationInfo& getExtrapolationInfo() const { return info; }
    const ServerOptions& getOptions() const { return options; }
    bool getHasDifferenceConstraints() const { return hasDifferenceConstraints; }
    bool getHasClockAssignments() const { return hasClockAssignments; }
    bool getLowerUpperAllowed() const { return lowerUpperAllowed; }
    /// The extrapolation chosen by the latest preparation: 1 none, 2
    /// difference, 3 local, 4 lower/upper.
    int getExtrapolation() const { return extrapolation; }
    /// A search that throws leaves its state space half explored (the
    /// state being expanded is passed, its successors missing): it must
    /// call this, so that the next preparation compiles again.
    void markStateSpaceIncomplete() { stateSpaceComplete = false; }

private:
    /// The liveness or leads-to checker's search, ended by a trace report.
    SearchResult searchLoops(pipeline::CompoundFilter<SymbolicState, LivenessReport>* checker,
                             const Ref<Expression>& expression);
    void compileAndAssemble(const ExtrapolationInfo& queryInfo, bool lowerUpperAllowed);
    bool canReuse(const ExtrapolationInfo& queryInfo, bool lowerUpperAllowed);

    KELM::TimedAutomataSystem* model; // not owned
    Ref<Compiler> compiler;
    Ref<System> system;
    bool hasClockAssignments = false;
    bool hasDifferenceConstraints = false;
    bool lowerUpperAllowed = true;
    CostFunction infCost = nullptr;
    CostFunction supCost = nullptr;
    CostFunction pruningCost = nullptr;
    FilterConfiguration configuration;
    ReachabilityFilter* pipeline = nullptr; // owned
    AbstractJob* job = nullptr;
    ExtrapolationInfo info;
    ServerOptions options;
    Ref<TraceStore> traceStore;
    int extrapolation = 0;
    // The zones an exact step may start from under the model's and the
    // query's constants; the delay filters check it where nothing
    // extrapolates every clock.
    ClockRange clockRange;
    // The list of the pipeline drops passed layers: no reuse.
    bool sweepLine = false;
    // No search threw since the pipeline was assembled.
    bool stateSpaceComplete = false;
};

/// The list factories handed to the pipelines; they read the representation,
/// order and system of the latest preparation. Bug "Representation not
/// supported" or "Order not supported" for values they cannot handle.
PassedWaitingList* createPassedWaitingList();
PassedList* createPassedList();

/// Index of the meta variable "#depth" in the meta variable table, -1 when
/// the latest preparation added none.
int modelCheckerDepthIndex();

#endif
