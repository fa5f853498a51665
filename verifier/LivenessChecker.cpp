/*
 * Builds a depth-first liveness search out of pipeline parts. tryPut sends a copy of the start
 * state through the delay filter. It then repeatedly takes a transition from the waiting stack,
 * unwinds the DFS stack to that transition's state and feeds a successor through the chain wired
 * by init. Each successor fans out to the passed list, the two detectors and the forwarder that
 * yields further transitions. A passed list factory must be set before init.
 */
#include "verifier/LivenessChecker.h"

#include "runtime/Exceptions.h"
#include "runtime/Expression.h"
#include "runtime/SymbolicState.h"
#include "verifier/ConvexDelayFilter.h"
#include "verifier/DFSStack.h"
#include "verifier/DeadlockDetector.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/PassedList.h"
#include "verifier/RestrictedDelayFilter.h"
#include "verifier/SuccessorToSymbolicStateFilter.h"
#include "verifier/TransitionFilter.h"
#include "verifier/UnboundednessDetector.h"
#include "verifier/WaitingStack.h"
#include "verifier/keys.h"

LivenessChecker::LivenessChecker(FilterConfiguration* configuration) {
    using PairFilter = pipeline::Filter<SuccessorPair, SuccessorPair>;
    // Any of these four may be null: init skips the optional three and rejects a missing
    // transition filter.
    successorFilter = configuration->createPart<PairFilter>(verifier::SUCCESSOR_FILTER, parts);
    traceStoreFilter = configuration->createPart<PairFilter>(verifier::TRACESTORE_FILTER, parts);
    extrapolationFilter = configuration->createPart<PairFilter>(verifier::EXTRAPOLATION_FILTER, parts);
    transitionFilter = configuration->createPart<pipeline::Filter<SymbolicState, SuccessorPair>>(
        verifier::TRANSITION_FILTER, parts);
    // The states offered to the transition filter belong to the DFS stack.
    if (auto* filter = dynamic_cast<TransitionFilter*>(transitionFilter)) filter->setInputLent(true);

    parts.add(forwarder = new SuccessorToSymbolicStateFilter());
    parts.add(waiting = new WaitingStack());
    parts.add(restrictedDelay = new RestrictedDelayFilter());
    parts.add(convexDelay = new ConvexDelayFilter());
    parts.add(stack = new DFSStack());
    parts.add(deadlockDetector = new DeadlockDetector(configuration));
    parts.add(unboundednessDetector = new UnboundednessDetector());
    parts.add(fanOut = new pipeline::While<SuccessorPair>());
    delayFilter = restrictedDelay;
}

LivenessChecker::~LivenessChecker() { clearStacks(); }

long long LivenessChecker::pushedCount() const { return stack->pushedCount(); }

void LivenessChecker::setProperty(const char* key, void* value) {
    parts.setProperty(key, value);
    if (key == verifier::STOP) {
        stop = true;
    } else if (key == verifier::EXPRESSION) {
        auto* formula = static_cast<Expression*>(value);
        // A null expression also selects the restricted delay filter.
        delayFilter = formula != nullptr && formula->isConvex()
                          ? static_cast<pipeline::Filter<SuccessorPair, SuccessorPair>*>(convexDelay)
                          : restrictedDelay;
    } else if (key == verifier::PASSEDLISTFACTORY) {
        if (value == nullptr) return;
        // The value is a factory function passed through void*; the list it makes joins parts, so
        // later properties and init reach it.
        passedList = reinterpret_cast<PassedListFactory>(value)();
        parts.add(passedList);
        // The recursive call tells every part, the new list included, about the list.
        setProperty(verifier::PASSEDLIST, passedList);
    } else if (key == verifier::TRACESTORE) {
        traceOn = value != nullptr;
    }
}

void LivenessChecker::init() {
    if (transitionFilter == nullptr || passedList == nullptr)
        throw Bug("The liveness search needs a transition filter and a passed list");

    // Successors of a waiting transition: successor filter, trace store,
    // delay under the formula, extrapolation, fan-out.
    pipeline::Sink<SuccessorPair>* entry = delayFilter;
    // The entry chain is built backward from the delay filter: with both optional filters it runs
    // successor filter, trace store, delay filter. The trace store is used only when TRACESTORE
    // was non-null.
    if (traceOn && traceStoreFilter != nullptr) {
        traceStoreFilter->connect(entry);
        entry = traceStoreFilter;
    }
    if (successorFilter != nullptr) {
        successorFilter->connect(entry);
        entry = successorFilter;
    }
    // Successors enter here, while the start state goes straight to the delay filter, bypassing
    // the successor and trace-store filters.
    successorEntry = entry;
    if (extrapolationFilter != nullptr) {
        delayFilter->connect(extrapolationFilter);
        extrapolationFilter->connect(fanOut);
    } else {
        delayFilter->connect(fanOut);
    }

    // A state already passed stops at the passed list; a new one is stacked
    // (or closes a loop), examined by the detectors and expanded, in this order.
    fanOut->disconnectAll();
    fanOut->connect(passedList);
    fanOut->connect(deadlockDetector);
    fanOut->connect(unboundednessDetector);
    fanOut->connect(forwarder);
    // Only states the passed list lets through reach the DFS stack; the detectors report
    // downstream directly.
    passedList->connect(stack);
    stack->connect(downstream);
    forwarder->connect(transitionFilter);
    transitionFilter->connect(waiting);
    deadlockDetector->connect(downstream);
    unboundednessDetector->connect(downstream);

    parts.init();
}

void LivenessChecker::clearStacks() {
    stack->clear();
    waiting->clear();
}

bool LivenessChecker::tryPut(SymbolicState* start) {
    stop = false;
    try {
        stack->clear();
        // The start state is lent, so the search begins from a clone that carries no transition.
        SuccessorPair first(start->clone(), ConstEdgeArray::empty());
        delayFilter->tryPut(&first);
        while (!stop) {
            SuccessorPair next;
            // An empty waiting stack means every transition was explored: the DFS stack is unwound
            // and the search answers true.
            if (!waiting->get(&next)) {
                stack->popAll();
                return true;
            }
            // The other transitions of every state above are explored.
            if (!stack->popTo(next.first)) continue;
            // The successor is built from a clone, because the stacked state stays with the DFS
            // stack.
            SuccessorPair successor(next.first->clone(), next.second);
            successorEntry->tryPut(&successor);
        }
    } catch (...) {
        // Both stacks are emptied before rethrowing, so their states go back to the pool.
        clearStacks();
        throw;
    }
    // Reached only after STOP; the stacks are emptied as on the other exits.
    clearStacks();
    return true;
}

void LivenessChecker::finish() {
    clearStacks();
    if (passedList != nullptr) passedList->clear();
}

LivenessChecker* createLivenessChecker(FilterConfiguration* configuration) {
    return new LivenessChecker(configuration);
}
