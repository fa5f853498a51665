/*
 * Runs one query on the pipeline that ModelChecker assembles. run compiles the property only to
 * gather its clock constants. check then prepares with those constants, compiles the expression
 * again, runs search, and turns the SearchResult into the job's status and traces. Kinds 0 and 1
 * search through the reachability pipeline into a stop sink. Kinds 2 and 3 use a liveness checker,
 * and kind 4 a leads-to checker, both ending in a TraceStopSink. StartState and runSearch ensure
 * that the start state returns to the pool and that finish runs on every way out. check stores the
 * job that the searches read.
 */
#include "verifier/ModelChecker.h"

#include <memory>

#include "model/TimedAutomataSystem.h"
#include "runtime/Compiler.h"
#include "runtime/Exceptions.h"
#include "runtime/Expression.h"
#include "runtime/OrExpr.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/AbstractJob.h"
#include "verifier/DeadlockExpr.h"
#include "verifier/LeadsToChecker.h"
#include "verifier/LivenessChecker.h"
#include "verifier/Path.h"
#include "verifier/PropertyBuilder.h"
#include "verifier/ReachabilityFilter.h"
#include "verifier/StopSink.h"
#include "verifier/TraceReconstruction.h"
#include "verifier/TraceStopSink.h"
#include "verifier/TraceStore.h"
#include "verifier/keys.h"

namespace {

const char UNDER_APPROXIMATION_AT_RISK[] =
    "$Cannot_use_under-approximation_for_system_with_expressions_over_clock_differences_and_non-zero_assignments_to_clocks";

/// The initial state of a search, given back to the pool on every way out.
class StartState {
public:
    StartState(System& system, TraceStore* store) : state(system.getInitialState()) {
        // The root record of the trace tree; the search's states descend from it.
        state->traceId = store != nullptr ? store->push(ConstEdgeArray(), -1) : -1;
    }
    ~StartState() { SymbolicState::recycle(state); }
    StartState(const StartState&) = delete;
    StartState& operator=(const StartState&) = delete;
    SymbolicState* get() const { return state; }

private:
    SymbolicState* state;
};

/// Connects, configures, initialises and runs search from the start state,
/// then finishes it, also when any of these steps throws.
template <typename Search, typename Sink>
void runSearch(Search* search, Sink* sink, AbstractJob* job, const Ref<Expression>& expression, SymbolicState* start) {
    try {
        // Every step sits inside the try, so finish runs whether the search completes or throws.
        search->connect(sink);
        search->setProperty(verifier::JOB, job);
        // Last: it picks the delay filter and what the restricted one negates.
        search->setProperty(verifier::EXPRESSION, expression.get());
        search->init();
        // The whole search runs inside this single put of the start state.
        search->tryPut(start);
    } catch (...) {
        search->finish();
        throw;
    }
    search->finish();
}

} // namespace

Ref<Expression> ModelChecker::makeExpression(AbstractJob* job) {
    if (compiler.get() == nullptr || system.get() == nullptr) throw Bug("The model checker holds no compiled model");
    // Each compiled formula shares this deadlock expression.
    Ref<Expression> deadlock(new DeadlockExpr(&configuration, system.get()));
    const int kind = job->getPropertyKind();
    if (kind < 0 || kind > 4) throw Bug("Invalid property type");
    const KELM::expression_t formula = job->getExpression();
    switch (kind) {
    // Kinds 0 and 3 are negated, so the search looks for a counterexample; kinds 1 and 2 search
    // for the formula itself.
    case 0:
    case 3:
        return compiler->compileFormula(formula[0], deadlock)->negate();
    case 1:
    case 2:
        return compiler->compileFormula(formula[0], deadlock);
    default:
        // The leads-to checker takes the two sides apart again.
        return Ref<Expression>(new OrExpr(compiler->compileFormula(formula[0], deadlock),
                                          compiler->compileFormula(formula[1], deadlock)));
    }
}

void ModelChecker::run(AbstractJob* job) {
    ExtrapolationInfo queryInfo;
    try {
        // Made only for the query's clock constants: the search uses the
        // expression made after the preparation, which may compile again.
        Ref<Expression> expression = makeExpression(job);
        // Only the clock constants collected here outlive this block.
        expression->accept(&queryInfo);
    } catch (const CannotEvaluateExpression& e) {
        model->addError(e.start, e.end, e.what());
        // Compile and evaluation errors end the query here without a search. Any other exception
        // also marks the job ERROR but propagates.
        job->setStatus(AbstractJob::ERROR);
        return;
    } catch (const CompileError& e) {
        model->addError(e.start, e.end, e.what());
        job->setStatus(AbstractJob::ERROR);
        return;
    } catch (...) {
        job->setStatus(AbstractJob::ERROR);
        throw;
    }
    check(queryInfo, job);
}

void ModelChecker::check(const ExtrapolationInfo& queryInfo, AbstractJob* job) {
    // The searches read this field for its statistics collector and pass it to the pipeline.
    this->job = job;
    job->setStatus(AbstractJob::RUNNING);
    try {
        const int kind = job->getPropertyKind();
        // Lower/upper extrapolation is allowed only for kinds 0 and 1, without deadlock, and
        // without channel priorities in the system compiled so far.
        const bool lowerUpper = (kind == 0 || kind == 1) && !containsDeadlock(job->getExpression()) &&
                                !(system.get() != nullptr && system->hasChannelPriorities());
        prepare(ExtrapolationInfo(queryInfo), lowerUpper);
        Ref<Expression> expression = makeExpression(job);
        // Rebuilt on each check from the constants of the latest compilation.
        clockRange = ClockRange(compiler->getClockMagnitudes());

        // Judged on the extrapolation option, not on the extrapolation that
        // the preparation chose: the automatic choice is never at risk.
        const bool underApprox = options.representation == 2 || options.representation > 3;
        // atRisk judges the combination of options and model: difference constraints together with
        // clock assignments, or an explicitly chosen extrapolation that does not fit the model.
        const bool atRisk = (hasDifferenceConstraints && hasClockAssignments) ||
                            (options.extrapolation == 4 && (!lowerUpperAllowed || hasDifferenceConstraints)) ||
                            (options.extrapolation == 3 && hasDifferenceConstraints);
        if (atRisk && underApprox) job->fail(UNDER_APPROXIMATION_AT_RISK);
        // Representation 3 is always inexact.
        const bool inexact = atRisk || options.representation == 3;

        SearchResult result;
        try {
            result = search(expression, kind);
        } catch (...) {
            // The next prepare must compile again, because the explored states are half complete.
            markStateSpaceIncomplete();
            throw;
        }

        // Example: kind 0 is negated, so an exact counterexample gives v=0 and answer 2
        // (NOT_SATISFIED). Kind 1 found exactly gives SATISFIED. Kind 0 not found under bit-state
        // gives v=1, which is MAYBE.
        const int v = result.found ? (inexact ? 1 : 0) : (underApprox ? 1 : 2);
        const int answer = kind == 1 || kind == 2 ? v : 2 - v;
        // The first trace leads to the found state. The second covers the stretch from it to the
        // loop-closing state, which is -1 for reachability.
        if (result.found && result.first != -1 && !inexact && traceStore.get() != nullptr)
            job->setTraces(traceStore->createTrace(result.first), traceStore->createTrace(result.first, result.second));
        job->setStatus(answer == 0 ? AbstractJob::SATISFIED
                                   : answer == 1 ? AbstractJob::MAYBE : AbstractJob::NOT_SATISFIED);
    } catch (const CannotEvaluateExpression& e) {
        model->addError(e.start, e.end, e.what());
        job->setStatus(AbstractJob::ERROR);
    } catch (const CompileError& e) {
        model->addError(e.start, e.end, e.what());
        job->setStatus(AbstractJob::ERROR);
    } catch (const ClockRangeExceeded& e) {
        // No verdict: the search would have gone on from bounds that the
        // zone arithmetic cannot hold.
        job->setStatus(AbstractJob::ERROR);
        job->fail(e.what());
    } catch (...) {
        job->setStatus(AbstractJob::ERROR);
        throw;
    }
}

SearchResult ModelChecker::search(const Ref<Expression>& expression, int kind) {
    if (kind < 0 || kind > 4) throw Bug("Unsupported property type.");
    // Kinds 0 and 1 search for reachability, kinds 2 and 3 for liveness, and kind 4 for leads-to.
    if (kind <= 1) return searchReachability(expression);
    if (kind <= 3) return searchLiveness(expression);
    return searchLeadsTo(expression);
}

SearchResult ModelChecker::searchReachability(const Ref<Expression>& expression) {
    if (pipeline == nullptr) throw Bug("The model checker holds no search pipeline");
    std::unique_ptr<StopSink> sink;
    // Trace kinds 0 and 1 stop at the first goal. Kind 2 keeps the goal of least infCost.
    if (options.traceKind == 0 || options.traceKind == 1)
        sink.reset(new StopSink(pipeline, infCost));
    else if (options.traceKind == 2)
        sink.reset(new MinCostSink(pipeline, infCost));
    else
        throw Bug("Cannot handle the requested trace type.");
    // Declared before the search, so the start state is recycled after finish has run.
    StartState start(*system, traceStore.get());
    if (StatisticsCollector* statistics = job->getStatisticsCollector())
        pipeline->setProperty(verifier::STATISTICS, statistics);
    runSearch(pipeline, sink.get(), job, expression, start.get());
    SearchResult result;
    // Reachability fills only the first identifier; second stays -1.
    result.found = sink->getGoal() != nullptr;
    result.first = result.found ? sink->getGoal()->getTraceId() : -1;
    return result;
}

SearchResult ModelChecker::searchLiveness(const Ref<Expression>& expression) {
    // Built from the configuration alone, unlike the leads-to checker, which also takes the
    // reachability pipeline.
    std::unique_ptr<LivenessChecker> checker(createLivenessChecker(&configuration));
    return searchLoops(checker.get(), expression);
}

SearchResult ModelChecker::searchLeadsTo(const Ref<Expression>& expression) {
    if (pipeline == nullptr) throw Bug("The model checker holds no search pipeline");
    std::unique_ptr<LeadsToChecker> checker(createLeadsToChecker(pipeline, &configuration));
    return searchLoops(checker.get(), expression);
}

SearchResult ModelChecker::searchLoops(pipeline::CompoundFilter<SymbolicState, LivenessReport>* checker,
                                       const Ref<Expression>& expression) {
    TraceStopSink sink(checker);
    StartState start(*system, traceStore.get());
    try {
        if (StatisticsCollector* statistics = job->getStatisticsCollector())
            checker->setProperty(verifier::STATISTICS, statistics);
        // Each loop checker builds its own lists, so it needs the same settings as the pipeline,
        // factories included.
        setPipelineProperties(checker);
    } catch (...) {
        // Finished here because runSearch, which would finish it, has not started yet.
        checker->finish();
        throw;
    }
    runSearch(checker, &sink, job, expression, start.get());
    SearchResult result;
    result.found = sink.found;
    result.first = sink.first;
    result.second = sink.second;
    return result;
}

Ref<Path> ModelChecker::buildTrace(const SymbolicState* initial, const Ref<Trace>& trace,
                                   const Ref<Expression>& expression, bool* cut) {
    // The clock range is passed only when the caller wants to learn of a cut.
    return buildTracePath(&configuration, initial, trace, expression, cut != nullptr ? &clockRange : nullptr, cut);
}
