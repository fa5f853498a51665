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
#include "verifier/keys.h"

namespace {

using Pair = ReachabilityFilter::Pair;

/// Connects a generator of pairs to filter when there is one, and answers
/// the generator that comes next.
pipeline::Generator<Pair>* chain(pipeline::Generator<Pair>* last, pipeline::Filter<Pair, Pair>* filter) {
    if (filter == nullptr) return last;
    last->connect(filter);
    return filter;
}

/// Takes a fresh state from the pool, writes the referenced state into it
/// and releases the reference; remove is decided on the unpacked state.
template <typename Remove>
SymbolicState* unpack(System* system, SymbolicStateReference* reference, Remove remove) {
    SymbolicState* state = system->newState();
    try {
        reference->unpack(state);
        reference->release(remove(state));
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    return state;
}

} // namespace

ReachabilityFilter::ReachabilityFilter(FilterConfiguration* configuration) {
    using verifier::COPY_FILTER;
    extrapolationFilter = configuration->createAs<pipeline::Filter<Pair, Pair>>(verifier::EXTRAPOLATION_FILTER);
    parts.add(extrapolationFilter);
    expansionFilter = createExpansionFilter(configuration);
    parts.add(expansionFilter);
    delayFilter = configuration->createAs<pipeline::Filter<Pair, Pair>>(verifier::DELAY_FILTER);
    parts.add(delayFilter);
    queryFilter = configuration->createAs<pipeline::Filter<SymbolicState, SymbolicState>>(verifier::QUERY_FILTER);
    parts.add(queryFilter);
    successorFilter = configuration->createAs<pipeline::Filter<Pair, Pair>>(verifier::SUCCESSOR_FILTER);
    parts.add(successorFilter);
    transitionFilter = configuration->createAs<pipeline::Filter<SymbolicState, Pair>>(verifier::TRANSITION_FILTER);
    parts.add(transitionFilter);
    progressFilter = configuration->createAs<pipeline::Filter<SymbolicState, SymbolicState>>(verifier::PROGRESS_FILTER);
    parts.add(progressFilter);
    traceStoreFilter = configuration->createAs<pipeline::Filter<Pair, Pair>>(verifier::TRACESTORE_FILTER);
    parts.add(traceStoreFilter);
    toState = createSuccessorToSymbolicStateFilter();
    parts.add(toState);
    sortingFilter = configuration->createAs<SortingFilter>(verifier::SORTING_FILTER);
    parts.add(sortingFilter);
    copyFilter = configuration->createAs<pipeline::Filter<Pair, Pair>>(COPY_FILTER);
    parts.add(copyFilter);
    symmetryFilter = configuration->createAs<pipeline::Filter<Pair, Pair>>(verifier::SYMMETRY_FILTER);
    parts.add(symmetryFilter);
    if (sortingFilter != nullptr) {
        observable = new pipeline::ObservableFilter<SymbolicState>(sortingFilter);
        parts.add(observable);
    }
}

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
    last = chain(last, copyFilter);
    last = chain(last, successorFilter);
    last = chain(last, sortingFilter);
    if (traceStoreOn) last = chain(last, traceStoreFilter);
    last = chain(last, delayFilter);
    last = chain(last, symmetryFilter);
    last = chain(last, extrapolationFilter);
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

bool ReachabilityFilter::tryPut(SymbolicState* initial) {
    stop = false;

    // A reused state space: every stored state, and what the space
    // optimisation left unstored around it, meets the new query first.
    std::unique_ptr<pipeline::Source<SymbolicStateReference*>> stored(list->createEnumerator());
    if (stored) {
        SymbolicStateReference* reference = nullptr;
        while (!stop && stored->get(&reference)) {
            SymbolicState* state = unpack(system, reference, [](SymbolicState*) { return false; });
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
        SymbolicState* state = unpack(system, reference, [](SymbolicState* s) { return s->stored == 0; });
        front->tryPut(state);
    }
    return true;
}

ReachabilityFilter* createReachabilityFilter(FilterConfiguration* configuration) {
    return new ReachabilityFilter(configuration);
}
