#include "verifier/DeadlockHelper.h"

#include "runtime/ClockExpr.h"
#include "runtime/Edge.h"
#include "runtime/Exceptions.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/TransitionFilter.h"
#include "verifier/keys.h"

namespace {

using Pair = DeadlockHelper::Pair;

template <typename C>
pipeline::Sink<Pair>* memberSink(bool (C::*function)(Pair*), C* object) {
    return new pipeline::FunctionToSinkAdapter<pipeline::MemberFunction<C, Pair>, Pair>(
        pipeline::MemberFunction<C, Pair>(function, object));
}

/// A clock guard that is the constant true (the compiler's form of a guard
/// without clock constraints) constrains nothing.
bool hasTrivialClockGuard(const Edge* edge) {
    const Ref<Expression>& guard = edge->getClockGuard();
    return guard.get() == nullptr || guard->isTrivial();
}

} // namespace

DeadlockHelper::DeadlockHelper(FilterConfiguration* configuration) : configuration(configuration) {
    using namespace verifier;
    using PairFilter = pipeline::Filter<Pair, Pair>;
    transitionFilter =
        configuration->createPart<pipeline::Filter<SymbolicState, Pair>>(TRANSITION_FILTER, parts);
    successorFilter = configuration->createPart<PairFilter>(SUCCESSOR_FILTER, parts);
    copyFilter = configuration->createPart<PairFilter>(COPY_FILTER, parts);
    if (transitionFilter == nullptr || copyFilter == nullptr)
        throw Bug("The deadlock predicate needs a transition filter and a copy filter");

    // The examined state is lent to the transition filter: after an
    // exception its owner recycles it, so the filter must not.
    if (auto* filter = dynamic_cast<TransitionFilter*>(transitionFilter)) filter->setInputLent(true);

    pipeline::Sink<Pair>* emit = memberSink(&DeadlockHelper::emitEnabled, this);
    parts.add(emit);
    pipeline::Sink<Pair>* record = memberSink(&DeadlockHelper::recordTransition, this);
    parts.add(record);

    transitionFilter->connect(record);
    if (successorFilter != nullptr) {
        copyFilter->connect(successorFilter);
        successorFilter->connect(emit);
    } else {
        copyFilter->connect(emit);
    }
}

DeadlockHelper::~DeadlockHelper() = default;

void DeadlockHelper::setProperty(const char* key, void* value) {
    parts.setProperty(key, value);
    if (key == verifier::SYSTEM) system = static_cast<System*>(value);
}

bool DeadlockHelper::tryPut(SymbolicState* state) {
    guardFree.clear();
    guarded.clear();
    transitionFilter->tryPut(state);
    done = false;
    if (guardFree.empty() && guarded.empty()) return true;

    examined = state;
    timeMayPass = !state->hasUrgentOrCommittedLocation() && !state->hasEnabledUrgentSync();
    // Those without clock guard first, the last recorded first, then the
    // others in the order recorded: the federations that the predicate's
    // users build, and so their replies, depend on this order.
    for (size_t i = guardFree.size(); i-- > 0 && !done;) offer(guardFree[i]);
    for (size_t i = 0; i < guarded.size() && !done; ++i) offer(guarded[i]);
    // The closing pair hands the copy filter a state of its own, so that
    // the last transition gets that copy and state itself is never consumed.
    Pair closing(state->clone(), ConstEdgeArray::empty());
    copyFilter->tryPut(&closing);
    examined = nullptr;
    return !done;
}

bool DeadlockHelper::recordTransition(Pair* pair) {
    if (pair->second.isEmpty()) return true;
    ConstEdgeArray edges = ConstEdgeArray::intern(pair->second);
    bool trivial = true;
    for (Edge* edge : edges) trivial = trivial && hasTrivialClockGuard(edge);
    // Transitions without clock guard tend to cover the whole zone, so the
    // remainder of the deadlock predicate empties early: they are offered
    // first (tryPut).
    (trivial ? guardFree : guarded).push_back(edges);
    return true;
}

void DeadlockHelper::offer(const ConstEdgeArray& edges) {
    Pair pair(examined, edges);
    copyFilter->tryPut(&pair);
}

bool DeadlockHelper::emitEnabled(Pair* pair) {
    SymbolicState* successor = pair->first;
    try {
        if (successor->satisfiesInvariants()) {
            system->stepBack(*examined, pair->second, successor->zone);
            if (timeMayPass) successor->zone.past();
            if (!downstream->tryPut(&successor->zone)) done = true;
        }
    } catch (...) {
        SymbolicState::recycle(successor);
        throw;
    }
    SymbolicState::recycle(successor);
    return true;
}
