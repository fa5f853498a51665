#include "verifier/ExpansionFilter.h"

#include "runtime/Edge.h"
#include "runtime/Exceptions.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/PassedWaitingList.h"
#include "verifier/SuccessorToSymbolicStateFilter.h"
#include "verifier/keys.h"

ExpansionFilter::ExpansionFilter(FilterConfiguration* configuration) {
    transitionFilter = configuration->createAs<pipeline::Filter<SymbolicState, Pair>>(verifier::TRANSITION_FILTER);
    parts.add(transitionFilter);
    copyFilter = configuration->createAs<pipeline::Filter<Pair, Pair>>(verifier::COPY_FILTER);
    parts.add(copyFilter);
    successorFilter = configuration->createAs<pipeline::Filter<Pair, Pair>>(verifier::SUCCESSOR_FILTER);
    parts.add(successorFilter);
    delayFilter = configuration->createAs<pipeline::Filter<Pair, Pair>>(verifier::DELAY_FILTER);
    parts.add(delayFilter);
    toState = createSuccessorToSymbolicStateFilter();
    parts.add(toState);
    traceStoreFilter = configuration->createAs<pipeline::Filter<Pair, Pair>>(verifier::TRACESTORE_FILTER);
    parts.add(traceStoreFilter);
}

void ExpansionFilter::setProperty(const char* key, void* value) {
    if (key == verifier::STATISTICS) return;
    parts.setProperty(key, value);
    if (key == verifier::SYSTEM) {
        system = static_cast<System*>(value);
    } else if (key == verifier::TRACESTORE) {
        traceStoreOn = value != nullptr;
    } else if (key == verifier::PWLISTFACTORY) {
        if (list == nullptr && value != nullptr) {
            list = reinterpret_cast<PassedWaitingListFactory>(value)();
            parts.add(list);
        }
    } else if (key == verifier::SPACEOPT) {
        mode = *static_cast<int*>(value);
    }
}

void ExpansionFilter::init() {
    parts.init();
    if (mode == 0) return;
    // Without the copy filter every transition would share the state that
    // the transition filter is still scanning.
    if (transitionFilter == nullptr || copyFilter == nullptr || successorFilter == nullptr || list == nullptr)
        throw Bug("The expansion filter needs a transition filter, a copy filter, a successor filter and a "
                  "passed/waiting list");

    transitionFilter->connect(copyFilter);
    copyFilter->connectFunction(&ExpansionFilter::forwardUnstored, this);

    pipeline::Generator<Pair>* last = successorFilter;
    if (traceStoreOn && traceStoreFilter != nullptr) {
        last->connect(traceStoreFilter);
        last = traceStoreFilter;
    }
    if (delayFilter != nullptr) {
        last->connect(delayFilter);
        last = delayFilter;
    }
    last->connect(list);
    list->connect(toState);
    toState->connect(downstream);
}

bool ExpansionFilter::forwardUnstored(Pair* pair) {
    SymbolicState* state = pair->first;
    if (pair->second.isEmpty()) {
        SymbolicState::recycle(state);
        return false;
    }
    // The stored mark is judged on the targets, as the successor filter does.
    for (Edge* edge : pair->second) {
        Location* target = edge->getTarget();
        state->locations[target->getProcessIndex()] = target;
    }
    if ((mode == 2 || state->hasCommittedLocation()) && state->reachesNoLoopEntry(pair->second))
        return successorFilter->tryPut(pair);
    SymbolicState::recycle(state);
    return false;
}

bool ExpansionFilter::tryPut(SymbolicState* state) {
    if (mode != 0) {
        try {
            transitionFilter->tryPut(state->clone());
            SymbolicStateReference* reference = nullptr;
            while (list->get(&reference)) {
                SymbolicState* unstored = system->newState();
                try {
                    reference->unpack(unstored);
                    reference->release(true);
                } catch (...) {
                    SymbolicState::recycle(unstored);
                    throw;
                }
                transitionFilter->tryPut(unstored);
            }
        } catch (...) {
            // Nothing of an interrupted expansion is kept for the next state.
            list->reset();
            SymbolicState::recycle(state);
            throw;
        }
    }
    return downstream->tryPut(state);
}

ExpansionFilter* createExpansionFilter(FilterConfiguration* configuration) { return new ExpansionFilter(configuration); }
