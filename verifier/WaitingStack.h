#ifndef TEMPEX_VERIFIER_WAITINGSTACK_H
#define TEMPEX_VERIFIER_WAITINGSTACK_H

#include <vector>

#include "verifier/SuccessorPair.h"
#include "verifier/pipeline.h"

/// The transitions a depth-first search has still to explore, as (source
/// state, interned edges), the most recent first. The states are not owned:
/// they belong to the search's DFS stack. A vector used as a stack keeps the
/// pairs by value and allocates nothing once it has grown to the depth.
class WaitingStack : public pipeline::Buffer<SuccessorPair, SuccessorPair> {
public:
    /// Ignores the closing pair (empty edges); pushes any other with its
    /// edges interned, so that they outlive the producer's buffer. True.
    bool tryPut(SuccessorPair* pair) override;
    /// Pops the most recently pushed pair; false when empty.
    bool get(SuccessorPair* out) override;
    std::size_t size() override { return pairs.size(); }
    void clear() { pairs.clear(); }

private:
    std::vector<SuccessorPair> pairs;
};

#endif
