/*
 * StopSink keeps a copy of each goal and sets STOP on the target. MinCostSink keeps only strictly
 * cheaper goals and publishes its minCost through MINCOST.
 */
#include "verifier/StopSink.h"

#include "runtime/SymbolicState.h"
#include "verifier/keys.h"

StopSink::StopSink(pipeline::Connectable* target, CostFunction costFunction)
    : target(target), costFunction(costFunction) {}

StopSink::~StopSink() {
    if (goal != nullptr) SymbolicState::recycle(goal);
}

void StopSink::keep(SymbolicState* state) {
    // The copy is made before the old goal is recycled, so a failing clone leaves the old goal in
    // place.
    SymbolicState* copy = state->clone();
    if (goal != nullptr) SymbolicState::recycle(goal);
    goal = copy;
}

bool StopSink::tryPut(SymbolicState* state) {
    keep(state);
    if (costFunction != nullptr) cost = costFunction(state);
    bool yes = true;
    // The target gets the address of a local, so it must read the value during the call.
    target->setProperty(verifier::STOP, &yes);
    return true;
}

MinCostSink::MinCostSink(pipeline::Connectable* target, CostFunction costFunction) : StopSink(target, costFunction) {
    // The target receives the address of minCost, which is 0x3fffffff at first;
    // SimplePassedWaitingList copies the int out at once.
    target->setProperty(verifier::MINCOST, &minCost);
}

bool MinCostSink::tryPut(SymbolicState* state) {
    const int c = costFunction != nullptr ? costFunction(state) : 0;
    // An equal cost is no improvement. With a null cost function every cost is 0, so only the
    // first goal is kept.
    if (c >= minCost) return true;
    keep(state);
    minCost = c;
    cost = c;
    target->setProperty(verifier::MINCOST, &minCost);
    return true;
}
