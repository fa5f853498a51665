/*
 * Runs a private search from one state to rebuild the states that the space optimisation left
 * unstored. The transition filter expands a state, the copy filter gives each transition its own
 * successor, forwardUnstored keeps the unstored ones, and they pass the successor, optional trace
 * store and delay filters into a private passed/waiting list. States taken back from the list are
 * expanded in turn until it is empty, what the list passes on reaches the downstream as plain
 * states, and the incoming state comes last. init wires this after the properties are set, except
 * in mode 0.
 */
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
#include "verifier/SymbolicStateReference.h"
#include "verifier/keys.h"

// Absent parts stay null; whether they are needed depends on SPACEOPT, which arrives later, so
// init checks them.
ExpansionFilter::ExpansionFilter(FilterConfiguration* configuration) {
    using namespace verifier;
    using PairFilter = pipeline::Filter<Pair, Pair>;
    transitionFilter =
        configuration->createPart<pipeline::Filter<SymbolicState, Pair>>(TRANSITION_FILTER, parts);
    copyFilter = configuration->createPart<PairFilter>(COPY_FILTER, parts);
    successorFilter = configuration->createPart<PairFilter>(SUCCESSOR_FILTER, parts);
    delayFilter = configuration->createPart<PairFilter>(DELAY_FILTER, parts);
    toState = createSuccessorToSymbolicStateFilter();
    parts.add(toState);
    traceStoreFilter = configuration->createPart<PairFilter>(TRACESTORE_FILTER, parts);
}

void ExpansionFilter::setProperty(const char* key, void* value) {
    if (key == verifier::STATISTICS) return;
    parts.setProperty(key, value);
    if (key == verifier::SYSTEM) {
        system = static_cast<System*>(value);
    } else if (key == verifier::TRACESTORE) {
        traceStoreOn = value != nullptr;
    } else if (key == verifier::PWLISTFACTORY) {
        // Only the first non-null factory makes a list; it joins the parts after this key was
        // handed to them, so it sees only later properties.
        if (list == nullptr && value != nullptr) {
            list = reinterpret_cast<PassedWaitingListFactory>(value)();
            parts.add(list);
        }
    } else if (key == verifier::SPACEOPT) {
        // Mode 2 keeps every successor that passes the loop-entry check, other nonzero modes only
        // those in a committed location.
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
    if (traceStoreOn) last = pipeline::chain(last, traceStoreFilter);
    last = pipeline::chain(last, delayFilter);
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
            // A copy is expanded, so the original stays whole for the final downstream call.
            transitionFilter->tryPut(state->clone());
            SymbolicStateReference* reference = nullptr;
            // Each stored reference is unpacked as a fresh state, with every state accepted, and
            // goes back through the transition filter.
            while (list->get(&reference)) {
                transitionFilter->tryPut(
                    unpackFresh(system, reference, [](const SymbolicState&) { return true; }));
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
