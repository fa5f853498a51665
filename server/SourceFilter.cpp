/*
 * Writes the transitions the pipeline produces: SourceFilter narrows each successor pair's state
 * by its edges' clock guards, publishes it as the source while a clone goes downstream, and writes
 * a refused transition as record 2 itself. PrintTransitionSink, when reached from that offer,
 * reads the published source to write record 0.
 */
#include "server/SourceFilter.h"

#include "runtime/Edge.h"
#include "runtime/SymbolicState.h"
#include "server/Protocol.h"

void printEdges(std::ostream& out, ConstEdgeArray edges)
{
    out << edges.size() - 1 << '\n';
    for (Edge* edge : edges) {
        edge->writeProtocol(out);
    }
    out << ".\n";
}

bool SourceFilter::tryPut(SuccessorPair* pair)
{
    SymbolicState* state = pair->first;
    try {
        for (Edge* edge : pair->second) {
            if (!edge->applyClockGuard(state)) {
                SymbolicState::recycle(state);
                return false;
            }
        }
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    // Published before the offer because the sink reads it through getSource during that call;
    // every exit clears it before the state is recycled.
    source = state;
    bool accepted;
    try {
        pair->first = state->clone();
        accepted = downstream->tryPut(pair);
        if (!accepted) {
            out << "2\n";
            printState(out, *source);
            printEdges(out, pair->second);
        }
    } catch (...) {
        source = nullptr;
        SymbolicState::recycle(state);
        throw;
    }
    source = nullptr;
    SymbolicState::recycle(state);
    return accepted;
}

bool PrintTransitionSink::tryPut(SuccessorPair* pair)
{
    SymbolicState* successor = pair->first;
    try {
        out << "0\n";
        printState(out, *source->getSource());
        printEdges(out, pair->second);
        printState(out, *successor);
    } catch (...) {
        SymbolicState::recycle(successor);
        throw;
    }
    SymbolicState::recycle(successor);
    return true;
}
