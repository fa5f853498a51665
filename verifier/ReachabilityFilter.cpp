/*
 * Runs a reachability search as one filter. The constructor builds the configured parts; init
 * wires them into a loop from the passed/waiting list through the transition, successor and
 * reduction filters back to the list. tryPut feeds the initial state in and drains the list.
 * States taken from the list go to the front of the loop and, through the state conversion and the
 * optional query filter, to the downstream sink. Properties are forwarded to every part, and STOP
 * ends the drain loop.
 */
#include "verifier/ReachabilityFilter.h"

#include <memory>

#include "runtime/Exceptions.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/ExpansionFilter.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/PassedWaitingList.h"
#include "verifier/SortingFilter.h"
#include "verifier/SuccessorToSymbolicStateFilter.h"
#include "verifier/SymbolicStateReference.h"
#include "verifier/keys.h"

// Parts the configuration leaves out may come back null, and init requires only the transition and
// delay filters; the expansion and conversion filters are always made, and the observable wrapper
// only with a sorting filter.
ReachabilityFilter::ReachabilityFilter(FilterConfiguration* configuration) {
    using namespace verifier;
    using PairFilter = pipeline::Filter<Pair, Pair>;
    using StateFilter = pipeline::Filter<SymbolicState, SymbolicState>;
    extrapolationFilter = configuration->createPart<PairFilter>(EXTRAPOLATION_FILTER, parts);
    expansionFilter = createExpansionFilter(configuration);
    parts.add(expansionFilter);
    delayFilter = configuration->createPart<PairFilter>(DELAY_FILTER, parts);
    queryFilter = configuration->createPart<StateFilter>(QUERY_FILTER, parts);
    successorFilter = configuration->createPart<PairFilter>(SUCCESSOR_FILTER, parts);
    transitionFilter =
        configuration->createPart<pipeline::Filter<SymbolicState, Pair>>(TRANSITION_FILTER, parts);
    progressFilter = configuration->createPart<StateFilter>(PROGRESS_FILTER, parts);
    traceStoreFilter = configuration->createPart<PairFilter>(TRACESTORE_FILTER, parts);
    toState = createSuccessorToSymbolicStateFilter();
    parts.add(toState);
    sortingFilter = configuration->createPart<SortingFilter>(SORTING_FILTER, parts);
    copyFilter = configuration->createPart<PairFilter>(COPY_FILTER, parts);
    symmetryFilter = configuration->createPart<PairFilter>(SYMMETRY_FILTER, parts);
    if (sortingFilter != nullptr) {
        observable = new pipeline::ObservableFilter<SymbolicState>(sortingFilter);
        parts.add(observable);
    }
}

// STOP is set whatever the value. The list is made once, from the first non-null factory, and
// joined to the parts before the key is forwarded, so it also receives this and every later
// property.
void ReachabilityFilter::setProperty(const char* key, void* value) {
    if (key == verifier::STOP) {
        stop = true;
    } else if (key == verifier::SILENT) {
        silent = *static_cast<bool*>(value);
    } else if (key == verifier::SYSTEM) {
        system = static_cast<System*>(value);
    } else if (key == verifier::TRACESTORE) {
        traceStoreOn = value != nullptr;
    } else if (key == verifier::PWLISTFACTORY) {
        if (list == nullptr && value != nullptr) {
            list = reinterpret_cast<PassedWaitingListFactory>(value)();
            parts.add(list);
        }
    }
    parts.setProperty(key, value);
}

// The progress filter is left out when silent. Transitions pass through the optional filters in
// the order chained below, with the trace store only when switched on, into the list. The list
// feeds the conversion to plain states, and both that output and the expansion filter's go through
// the query filter when there is one.
void ReachabilityFilter::init() {
    if (transitionFilter == nullptr || delayFilter == nullptr || list == nullptr)
        throw Bug("The reachability search needs a transition filter, a delay filter and a passed/waiting list");

    pipeline::Sink<SymbolicState>* afterProgress = transitionFilter;
    if (!silent && progressFilter != nullptr) {
        progressFilter->connect(transitionFilter);
        afterProgress = progressFilter;
    }
    if (observable != nullptr) {
        observable->connect(afterProgress);
        front = observable;
    } else {
        front = afterProgress;
    }

    pipeline::Generator<Pair>* last = transitionFilter;
    last = pipeline::chain(last, copyFilter);
    last = pipeline::chain(last, successorFilter);
    last = pipeline::chain(last, sortingFilter);
    if (traceStoreOn) last = pipeline::chain(last, traceStoreFilter);
    last = pipeline::chain(last, delayFilter);
    last = pipeline::chain(last, symmetryFilter);
    last = pipeline::chain(last, extrapolationFilter);
    last->connect(list);

    list->connect(toState);
    if (queryFilter != nullptr) {
        toState->connect(queryFilter);
        queryFilter->connect(downstream);
        expansionFilter->connect(queryFilter);
    } else {
        toState->connect(downstream);
        expansionFilter->connect(downstream);
    }

    parts.init();
}

// stop is reset so that the previous query's STOP does not end this one. Stored states of a reused
// space are replayed through the expansion filter and never enter the list's loop; a stop during
// the replay ends the call. The initial state is cloned, so the caller keeps its own, and is
// marked stored before it enters.
bool ReachabilityFilter::tryPut(SymbolicState* initial) {
    stop = false;

    // A reused state space: every stored state, and what the space
    // optimisation left unstored around it, meets the new query first.
    std::unique_ptr<pipeline::Source<SymbolicStateReference*>> stored(list->createEnumerator());
    if (stored) {
        SymbolicStateReference* reference = nullptr;
        while (!stop && stored->get(&reference)) {
            SymbolicState* state = unpackFresh(system, reference, [](const SymbolicState&) { return false; });
            expansionFilter->tryPut(state);
        }
        stored.reset();
        if (stop) return true;
    }

    // The initial state enters at the delay filter, so that it is delayed,
    // reduced and extrapolated before the list sees it.
    Pair start(initial->clone(), ConstEdgeArray::empty());
    start.first->stored = 1;
    delayFilter->tryPut(&start);

    SymbolicStateReference* reference = nullptr;
    while (!stop && list->get(&reference)) {
        // The key is released before the state is offered: a successor that
        // covers it must not take over an entry that is still locked.
        SymbolicState* state =
            unpackFresh(system, reference, [](const SymbolicState& s) { return s.stored == 0; });
        front->tryPut(state);
    }
    return true;
}

ReachabilityFilter* createReachabilityFilter(FilterConfiguration* configuration) {
    return new ReachabilityFilter(configuration);
}
