/*
 * Compiles a timed automata model into the process-wide runtime tables and assembles the
 * reachability pipeline that queries run on. prepare first asks canReuse whether the compiled
 * system, the clock bounds and the explored states can still serve the query. If they cannot,
 * compileAndAssemble resets everything, compiles, adds the criterion's hidden clock or depth
 * counter, picks cost functions, extrapolation and filters, and builds the pipeline. The free list
 * factories read file-level globals that compileAndAssemble publishes, so they can only run after
 * a preparation, and reset clears the system they read. setPipelineProperties hands the same
 * settings to the pipeline and to the loop checkers.
 */
#include "verifier/ModelChecker.h"

#include <cassert>
#include <cstdlib>

#include "model/TimedAutomataSystem.h"
#include "runtime/ChannelTable.h"
#include "runtime/ClockTable.h"
#include "runtime/Compiler.h"
#include "runtime/Exceptions.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/BitStateHashingPassedWaitingList.h"
#include "verifier/JobProgressFilter.h"
#include "verifier/PassedList.h"
#include "verifier/PassedWaitingList.h"
#include "verifier/PropertyBuilder.h"
#include "verifier/ReachabilityFilter.h"
#include "verifier/SharedSweepLinePassedWaitingList.h"
#include "verifier/SimplePassedWaitingList.h"
#include "verifier/SortingFilter.h"
#include "verifier/SymmetryFilter.h"
#include "verifier/SystemException.h"
#include "verifier/TraceStore.h"
#include "verifier/keys.h"

namespace {

// Read once at static initialisation; a variable that is set turns the feature off, even when its
// value is empty.
const bool disableSweepLine = std::getenv("TEMPEX_DISABLE_SWEEPLINE") != nullptr;
const bool disableSymmetry = std::getenv("TEMPEX_DISABLE_SYMMETRY") != nullptr;

const char unsupportedRepresentation[] = "Representation not supported";
const char unsupportedOrder[] = "Order not supported";
const char orderWithoutCriterion[] =
    "$Cannot_use_search_order_based_on_an_optimality_criterion_without_an_optimality_criterion";
const char criterionWithDifferences[] =
    "$Cannot_find_slowest_or_fastest_trace_for_models_with_difference_constraints";

// What the list factories build from, published by the latest preparation.
Ref<System> factorySystem;
int factoryRepresentation = 0;
int factoryOrder = 0;
// Stays -1 until a preparation finds "#depth". depthCost and depthMeasure index the meta values
// with it, so they only serve after criterion 3 has added the counter.
int depthIndex = -1;

#ifndef NDEBUG
// The runtime tables are global: a second compiled model would overwrite
// the first one's clocks, channels and variables.
const ModelChecker* compiledChecker = nullptr;
#endif

// Same value as PassedWaitingList::NO_BOUND, so a cost this high reads as no bound downstream.
constexpr int infiniteCost = 0x3fffffff;

// The lower bound of "#tau" in the state's zones, the least over them.
int timeCost(SymbolicState* state) {
    // A state whose zones all lack a matrix keeps infiniteCost.
    int cost = infiniteCost;
    const unsigned tau = unsigned(tauClockIndex);
    for (const dbm::zone_t& zone : state->zone) {
        const dbm::raw_t* matrix = zone.getMatrix();
        if (matrix == nullptr)
            continue;
        // Row 0 holds the negated lower bounds; the strictness bit is dropped.
        const int lower = -(matrix[tau] >> 1);
        if (lower < cost)
            cost = lower;
    }
    return cost;
}

// Same lookup as depthMeasure; one fits CostFunction, the other StateMeasure.
int depthCost(SymbolicState* state) { return state->metas.getValues()[depthIndex]; }

int depthMeasure(const SymbolicState& state) { return state.metas.getValues()[depthIndex]; }

bool hasDifference(const ExtrapolationInfo& info) { return !info.differences.empty(); }

// The state set kinds of createStoragePassedWaitingList.
constexpr int storageSet = 0;
constexpr int convexHullSet = 1;

void setReduce(pipeline::Connectable* list, int representation) {
    // Only representation 1 turns REDUCE on; every other representation sends false.
    bool reduce = representation == 1;
    list->setProperty(verifier::REDUCE, &reduce);
}

} // namespace

int modelCheckerDepthIndex() { return depthIndex; }

ModelChecker::ModelChecker(KELM::TimedAutomataSystem* model, const ServerOptions& options)
    : model(model), options(options) {
    try {
        // Empty query bounds, so a later query with clock constants differs from info and compiles
        // again.
        prepare(ExtrapolationInfo(), true);
    } catch (const CompileError& e) {
        model->addError(e.start, e.end, e.what());
    } catch (const CannotEvaluateExpression& e) {
        model->addError(e.start, e.end, e.what());
    }
}

ModelChecker::~ModelChecker() {
    reset();
    // reset leaves the trace store alone, so it is released here.
    traceStore = nullptr;
}

Ref<System> ModelChecker::getSystem() const { return system; }

Ref<PropertyBuilder> ModelChecker::createPropertyBuilder() { return new PropertyBuilder(model); }

bool ModelChecker::canReuse(const ExtrapolationInfo& queryInfo, bool lowerUpper) {
    ExtrapolationInfo m;
    // The model's own clock information is gathered afresh on each call.
    system->accept(&m);
    if (hasDifference(m) || hasDifference(queryInfo)) {
        // Difference constraints in the model or in the query rule out reuse for good, because the
        // flag is set before returning.
        hasDifferenceConstraints = true;
        return false;
    }
    // Any cost function (criteria 1 and 3), bit-state representation 2, sweep-line lists, a
    // changed lowerUpper choice or a search that threw forces a recompile.
    return !hasDifferenceConstraints && queryInfo == info && infCost == nullptr && supCost == nullptr &&
           pruningCost == nullptr && options.representation != 2 && options.reuse &&
           lowerUpper == lowerUpperAllowed && !sweepLine && stateSpaceComplete && pipeline != nullptr;
}

void ModelChecker::prepare(const ExtrapolationInfo& queryInfo, bool lowerUpper) {
    // On the first call system is null, so the model always compiles.
    if (system.get() != nullptr && canReuse(queryInfo, lowerUpper))
        return;
    try {
        compileAndAssemble(queryInfo, lowerUpper);
    } catch (...) {
        // Clears the process-wide tables, so a failure never leaves a half-built compilation
        // behind.
        reset();
        throw;
    }
}

void ModelChecker::compileAndAssemble(const ExtrapolationInfo& queryInfo, bool lowerUpper) {
    // 2. A fresh compilation.
    reset();
    assert(compiledChecker == nullptr || compiledChecker == this);
#ifndef NDEBUG
    compiledChecker = this;
#endif
    compiler = new Compiler(model);
    system = compiler->compile();
    if (system.get() == nullptr)
        throw Bug("The compiler built no system");

    // 3. The criterion only serves optimal traces; the orders 3 and 4 need one.
    if (options.order >= 0 && options.order <= 2) {
        // options is the member copy, so the zeroed criterion persists into every later
        // preparation.
        if (options.traceKind != 2)
            options.criterion = 0;
    } else if ((options.order == 3 || options.order == 4) && options.criterion == 0) {
        throw SystemException("%s", orderWithoutCriterion);
    }

    // 4. Hidden variables of the criterion.
    if (options.criterion == 1)
        tauClockIndex = addClock("#tau");
    else if (options.criterion == 3)
        system->addDepthCounter();

    // 5.
    system->finalize();
    lowerUpperAllowed = lowerUpper;
    hasClockAssignments = compiler->hasClockAssignments();

    // 6. Cost functions.
    infCost = supCost = pruningCost = nullptr;
    // Criterion 1 sets infCost and pruningCost to timeCost and leaves supCost null. Criterion 3
    // sets all three to depthCost plus the depth measure. Any other criterion leaves all of them
    // null.
    StateMeasure measure = nullptr;
    if (options.criterion == 1) {
        infCost = pruningCost = timeCost;
    } else if (options.criterion == 3) {
        infCost = supCost = pruningCost = depthCost;
        measure = depthMeasure;
    }
    // Looked up here so that depthMeasure has a valid index once it is installed by the next line.
    depthIndex = metaVariableTable().find("#depth");
    setStateMeasure(measure);

    // 7. The clock bounds of the query over the new clock table.
    info = ExtrapolationInfo();
    // info keeps only the query's bounds, plus the bound on #tau. This is the form that canReuse
    // compares with the next query's bounds.
    info.merge(queryInfo);
    if (options.criterion == 1)
        info.upperBounds[size_t(tauClockIndex)] = infiniteCost;

    // 8.
    ExtrapolationInfo withModel = info;
    system->accept(&withModel);
    hasDifferenceConstraints = hasDifference(withModel);

    // 9. Extrapolation.
    if (hasDifferenceConstraints) {
        if (options.criterion == 1)
            throw SystemException("%s", criterionWithDifferences);
        // Example: with option 0, difference constraints give 2. Without them, lowerUpper true
        // gives 4 and false gives 3. A non-zero option is kept unless differences rule out
        // criterion 1.
        extrapolation = options.extrapolation == 0 ? 2 : options.extrapolation;
    } else {
        extrapolation = options.extrapolation != 0 ? options.extrapolation : lowerUpperAllowed ? 4 : 3;
    }

    // 10. Filters by name.
    configuration = FilterConfiguration();
    configuration.setFactory(verifier::PROGRESS_FILTER, createJobProgressFilter);
    if (options.order == 2)
        configuration.setFactory(verifier::SORTING_FILTER, createRandomSortingFilter);
    else if (options.order == 4)
        configuration.setFactory(verifier::SORTING_FILTER, createCostSortingFilter);
    // Symmetry reduction runs only when no trace is asked for.
    if (compiler->hasScalarsets() && !disableSymmetry && options.traceKind == 0)
        configuration.setFactory(verifier::SYMMETRY_FILTER, createSymmetryFilter);
    if (system->hasChannelPriorities())
        configuration.alias(verifier::COPY_FILTER, verifier::PRIORITY_FILTER);
    switch (extrapolation) {
    case 1: configuration.remove(verifier::EXTRAPOLATION_FILTER); break;
    case 2: configuration.alias(verifier::EXTRAPOLATION_FILTER, verifier::DIFFERENCE_EXTRAPOLATION_FILTER); break;
    case 3:
        configuration.alias(verifier::EXTRAPOLATION_FILTER, tauClockIndex == -1
                                                                ? verifier::LOCAL_EXTRAPOLATION_FILTER
                                                                : verifier::LU_LOCAL_EXTRAPOLATION_FILTER);
        break;
    case 4: configuration.alias(verifier::EXTRAPOLATION_FILTER, verifier::LU_LOCAL_EXTRAPOLATION_FILTER); break;
    default: break;
    }

    // 11, 12. What the list factories read.
    depthIndex = metaVariableTable().find("#depth");
    // These globals must be set before the pipeline is created, because its list comes from the
    // factories reading them.
    factoryRepresentation = options.representation;
    factoryOrder = options.order;
    factorySystem = system;
    // Mirrors the sweep-line test in createPassedWaitingList. It is true exactly when that factory
    // will build a sweep-line list (bit-state excepted), and it blocks reuse.
    sweepLine = options.representation != 2 && !disableSweepLine && !system->getProgressMeasures().empty();

    // 13.
    traceStore = options.traceKind != 0 ? new MemoryTraceStore() : nullptr;

    // 14. The pipeline asks for its list as it receives the factory.
    pipeline = createReachabilityFilter(&configuration);
    setPipelineProperties(pipeline);
    // Set last: any throw before here leaves the state space marked incomplete after reset.
    stateSpaceComplete = true;
}

void ModelChecker::setPipelineProperties(pipeline::Connectable* element) {
    bool silent = !options.reportProgress;
    bool reuseKeys = options.order == 0;
    int passedSize = options.hashsize;
    // Derived from the option and lowerUpperAllowed rather than from the extrapolation chosen
    // above.
    bool extrapolateLU = options.extrapolation == 4 || (options.extrapolation == 0 && lowerUpperAllowed);
    element->setProperty(verifier::REUSE, &options.reuse);
    // The receivers read these back as PassedWaitingListFactory and PassedListFactory.
    element->setProperty(verifier::PWLISTFACTORY, reinterpret_cast<void*>(&createPassedWaitingList));
    element->setProperty(verifier::PASSEDLISTFACTORY, reinterpret_cast<void*>(&createPassedList));
    element->setProperty(verifier::SYSTEM, system.get());
    element->setProperty(verifier::TRACESTORE, traceStore.get());
    element->setProperty(verifier::EXPRESSION_INFO, &info);
    element->setProperty(verifier::SILENT, &silent);
    element->setProperty(verifier::REUSE_KEYS, &reuseKeys);
    // A criterion without cost functions sends null for these three keys.
    element->setProperty(verifier::PRUNING, reinterpret_cast<void*>(pruningCost));
    element->setProperty(verifier::INFCOST, reinterpret_cast<void*>(infCost));
    element->setProperty(verifier::SUPCOST, reinterpret_cast<void*>(supCost));
    element->setProperty(verifier::PASSEDSIZE, &passedSize);
    element->setProperty(verifier::SPACEOPT, &options.reduction);
    // After a failed compilation the compiler is null, and so is this property.
    element->setProperty(verifier::SCALARSET_INFO, compiler.get() != nullptr ? compiler->getScalarsetInfo() : nullptr);
    element->setProperty(verifier::EXTRAPOLATE_LU, &extrapolateLU);
    // Without extrapolation, and for the hidden clock of the fastest trace,
    // which no extrapolation bounds, a loop can grow a zone's bounds past
    // the encoding; the extrapolating searches keep their zones in range.
    const bool unbounded = extrapolation == 1 || tauClockIndex != -1;
    // clockRange itself is rebuilt by check before each search, so only its address is sent here.
    element->setProperty(verifier::CLOCK_RANGE, unbounded ? &clockRange : nullptr);
    // With order 3 the pruning cost also ranks the waiting states.
    if (options.order == 3)
        element->setProperty(verifier::PRIORITYFUNCTION, reinterpret_cast<void*>(pruningCost));
}

void ModelChecker::reset() {
    // The pipeline and its list go before the system and tables they were built over.
    delete pipeline;
    pipeline = nullptr;
    stateSpaceComplete = false;
    compiler = nullptr;
    system = nullptr;
    factorySystem = nullptr;
    tauClockIndex = -1;
    // These tables are process-wide, so clearing them also discards any other checker's compiled
    // model; the debug assert enforces one holder at a time.
    clearChannels();
    clearClocks();
    integerVariableTable().clear();
    metaVariableTable().clear();
    setStateMeasure(nullptr);
#ifndef NDEBUG
    if (compiledChecker == this)
        compiledChecker = nullptr;
#endif
}

PassedWaitingList* createPassedWaitingList() {
    const int r = factoryRepresentation;
    const int o = factoryOrder;
    if (r > 3)
        throw Bug(unsupportedRepresentation);
    if (o < 0 || o > 4)
        throw Bug(unsupportedOrder);
    // Order 0 gives waiting kind 0, order 3 gives kind 2, and orders 1, 2 and 4 give kind 1.
    const int waiting = o == 0 ? 0 : o == 3 ? 2 : 1;
    // Bit-state hashing ignores the set kind and the sweep line.
    if (r == 2)
        return createBitStateHashingPassedWaitingList(waiting);
    if (r < 0)
        throw Bug(unsupportedRepresentation);
    // Example: r=3 with o=4 gives a convex hull set with waiting kind 1; r=0 or r=1 gives a
    // storage set.
    const int set = r == 3 ? convexHullSet : storageSet;
    PassedWaitingList* list;
    // Without a published system or without progress measures, the plain storage list is used.
    if (disableSweepLine || factorySystem.get() == nullptr || factorySystem->getProgressMeasures().empty())
        list = createStoragePassedWaitingList(waiting, set);
    else
        list = createSweepLinePassedWaitingList(waiting, set, factorySystem->getProgressMeasures());
    setReduce(list, r);
    return list;
}

// Reads only the representation; the order does not shape a passed list.
PassedList* createPassedList() {
    const int r = factoryRepresentation;
    PassedList* list;
    // The hull of the zones met would also cover points never reached; a
    // state inside it would be refused as passed and a loop missed while
    // the answer counts as exact. The exact list keeps every zone.
    if (r == 0 || r == 1 || r == 3)
        list = createStoragePassedList();
    else if (r == 2)
        list = createBitStatePassedList();
    else
        throw Bug(unsupportedRepresentation);
    setReduce(list, r);
    return list;
}
