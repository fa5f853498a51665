/*
 * Replays a trace from a clone of the initial state through a pipeline of successor filter, delay
 * filter and a sink that appends paths. candidates serves as a FIFO queue: a null path marks where
 * one step's inputs end, append links each new path to the front candidate, and that front is
 * popped only after its successors are in. keepMaximal prunes each generation, and buildTracePath
 * picks one path from what is left.
 */
#include "verifier/TraceReconstruction.h"

#include "runtime/ClockRange.h"
#include "runtime/Exceptions.h"
#include "runtime/Expression.h"
#include "runtime/SymbolicState.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/keys.h"
#include "verifier/pipeline.h"

#include <iostream>
#include <iterator>

namespace {

using PairFilter = pipeline::Filter<SuccessorPair, SuccessorPair>;
using PairSink = pipeline::Sink<SuccessorPair>;

// init on entry, finish on every exit.
class Running {
public:
    explicit Running(pipeline::ConnectableCollection& parts) : parts(parts) { parts.init(); }
    // finish also runs when the replay throws, as with the Bug on a dead step.
    ~Running() { parts.finish(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    pipeline::ConnectableCollection& parts;
};

// Drops every candidate whose state another one includes; of equal states
// the earlier stays.
void keepMaximal(std::list<Ref<Path>>& candidates) {
    for (auto e = candidates.begin(); e != candidates.end();) {
        bool eRemoved = false;
        // erase answers the next element, so no iterator is advanced after a removal; after e
        // goes, the outer loop resumes at its follower.
        for (auto f = std::next(e); f != candidates.end();) {
            const int relation = (*e)->state->relation(*(*f)->state);
            if (relation == 1 || relation == 3) {
                f = candidates.erase(f);
            } else if (relation == 2) {
                e = candidates.erase(e);
                eRemoved = true;
                break;
            } else {
                ++f;
            }
        }
        if (!eRemoved)
            ++e;
    }
}

} // namespace

bool append::operator()(SuccessorPair* pair) const {
    // The front is the candidate being expanded, or the null marker for the initial state.
    candidates->push_back(new Path(candidates->front(), pair->second, pair->first));
    return true;
}

bool reconstructTrace(FilterConfiguration* configuration, const SymbolicState* initial,
                      const Ref<Trace>& trace, std::list<Ref<Path>>& candidates, const ClockRange* range) {
    pipeline::ConnectableCollection parts;
    PairSink* sink = new pipeline::FunctionToSinkAdapter<append, SuccessorPair>(append(candidates));
    parts.add(sink);
    PairFilter* delay = configuration->createAs<PairFilter>(verifier::DELAY_FILTER);
    parts.add(delay);
    PairFilter* successor = configuration->createAs<PairFilter>(verifier::SUCCESSOR_FILTER);
    parts.add(successor);
    parts.setProperty(verifier::SYSTEM, initial->owner);

    // Either filter may be absent; the chain is step, then delayed, then sink, skipping any that
    // is null.
    PairSink* delayed = sink;
    if (delay != nullptr) {
        delay->connect(sink);
        delayed = delay;
    }
    PairSink* step = delayed;
    if (successor != nullptr) {
        successor->connect(delayed);
        step = successor;
    }
    Running running(parts);

    // Keeps the state that a step outside the range was taken from, and
    // what lies before it, as the replay's end.
    auto stopsOutsideRange = [&]() {
        if (range == nullptr)
            return false;
        for (const Ref<Path>& candidate : candidates) {
            if (!range->admits(candidate->state->zone)) {
                // The candidate's parent is the state the step was taken from; for the initial
                // state it is null, which leaves candidates empty.
                Ref<Path> exact = candidate->parent;
                candidates.clear();
                if (exact.get() != nullptr)
                    candidates.push_back(exact);
                return true;
            }
        }
        return false;
    };

    // The delayed initial state, its parent the null path at the front.
    candidates.push_back(Ref<Path>());
    // The initial state is only delayed; the pipeline gets a clone, so initial itself stays
    // unchanged.
    SuccessorPair start(initial->clone(), ConstEdgeArray::empty());
    delayed->tryPut(&start);
    candidates.pop_front();
    if (stopsOutsideRange())
        return false;

    for (trace->rewind(); !trace->atEnd(); trace->next()) {
        // Every candidate before the marker is replaced by its successors.
        candidates.push_back(Ref<Path>());
        while (candidates.front().get() != nullptr) {
            // A fresh clone each time, because the successor filter rewrites its state in place
            // and owns it from here.
            SuccessorPair pair(candidates.front()->state->clone(), trace->current());
            step->tryPut(&pair);
            candidates.pop_front();
        }
        candidates.pop_front();
        keepMaximal(candidates);
        if (candidates.empty()) {
            std::cout << std::endl;
            throw Bug("Cannot generate the trace");
        }
        if (stopsOutsideRange())
            return false;
    }
    return true;
}

Ref<Path> buildTracePath(FilterConfiguration* configuration, const SymbolicState* initial,
                         const Ref<Trace>& trace, const Ref<Expression>& expression, const ClockRange* range,
                         bool* cut) {
    std::list<Ref<Path>> candidates;
    const bool whole = reconstructTrace(configuration, initial, trace, candidates, range);
    if (cut != nullptr)
        *cut = !whole;
    if (candidates.empty())
        return Ref<Path>();
    // A cut replay answers the exact state before the range was left, which the expression must
    // not judge.
    if (!whole || expression.get() == nullptr)
        return candidates.front();
    for (const Ref<Path>& candidate : candidates) {
        SymbolicState* copy = candidate->state->clone();
        int value;
        try {
            // evaluate takes a mutable state, so it runs on a clone that is recycled on both
            // paths.
            value = expression->evaluate(copy);
        } catch (...) {
            SymbolicState::recycle(copy);
            throw;
        }
        SymbolicState::recycle(copy);
        if (value != 0)
            return candidate;
    }
    return Ref<Path>();
}
