#ifndef TEMPEX_SERVER_SOURCEFILTER_H
#define TEMPEX_SERVER_SOURCEFILTER_H

// The two elements that getTransitions puts around the successor part of
// its pipeline: SourceFilter keeps the state of the transition being
// processed, restricted by the transition's clock guards; PrintTransitionSink
// writes a transition with its successor. Neither holds a state between two
// offers.

#include <ostream>

#include "verifier/SuccessorPair.h"
#include "verifier/pipeline.h"

class SourceFilter : public pipeline::AbstractFilter<SuccessorPair, SuccessorPair> {
public:
    explicit SourceFilter(std::ostream& out) : out(out) {}

    /// Restricts the pair's state by the clock guards of its edges (false and
    /// nothing written when that leaves no zone), keeps it as the source and
    /// offers a clone downstream; a refused transition is written as a
    /// record 2. Owns the state it receives.
    bool tryPut(SuccessorPair* pair) override;

    /// The state of the transition being processed; null between offers.
    const SymbolicState* getSource() const { return source; }

private:
    std::ostream& out;
    SymbolicState* source = nullptr;
};

class PrintTransitionSink : public pipeline::Sink<SuccessorPair> {
public:
    PrintTransitionSink(std::ostream& out, const SourceFilter* source) : out(out), source(source) {}

    /// Writes a record 0: the source, the edges and the successor, which it
    /// gives back to the pool. Always true.
    bool tryPut(SuccessorPair* pair) override;

private:
    std::ostream& out;
    const SourceFilter* source;
};

/// The edge count, each edge in the edge text form, and ".\n".
void printEdges(std::ostream& out, ConstEdgeArray edges);

#endif
