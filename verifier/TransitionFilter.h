#ifndef TEMPEX_VERIFIER_TRANSITIONFILTER_H
#define TEMPEX_VERIFIER_TRANSITIONFILTER_H

#include "base/Object.h"
#include "verifier/SuccessorPair.h"
#include "verifier/pipeline.h"

#include <cstdint>
#include <vector>

class Edge;
class FilterConfiguration;
class System;

/// Lists the enabled transitions of a state: for each one it offers the pair
/// (state, edges that move together) downstream, then closes the list with a
/// pair whose edge array is empty. It applies the discrete guards, decides
/// which edges synchronise (internal edges, binary handshakes, broadcasts)
/// and applies the rule of committed locations; clock guards, updates and
/// invariants are left to the successor and delay filters.
///
/// Order of the offered pairs: internal edges at once during the scan, in
/// process then edge order; then channels 1..N in number order; binary
/// pairs sender-major; broadcast combinations per sender with the receiver
/// of the lowest-numbered process varying fastest.
///
/// The same state and the same edge buffer are offered for every transition;
/// only the closing pair hands the state over. Until then the filter owns
/// its input and recycles it when an exception passes, unless the input is
/// lent (setInputLent): then its owner recycles it.
class TransitionFilter final : public pipeline::AbstractFilter<SymbolicState, SuccessorPair> {
public:
    TransitionFilter();
    ~TransitionFilter() override;

    /// verifier::SYSTEM replaces the system; other keys are ignored.
    void setProperty(const char *key, void *value) override;
    /// Sizes the buckets and tables for the system; rebuilds when called
    /// again. Needs the system.
    void init() override;
    /// Offers the state's transitions and the closing pair; answers the
    /// downstream's answer for the closing pair.
    bool tryPut(SymbolicState *state) override;

    /// For callers that keep their state after the closing pair (they lend
    /// it): the filter then never recycles it.
    void setInputLent(bool lent) { inputLent = lent; }

    /// Veto of an enabled edge by its synchronisation value, before the
    /// edge is classified.
    virtual bool acceptsChannel(int sync) { return (void)sync, true; }

    /// Largest number of outgoing edges of one location that can receive on
    /// one channel.
    int getMaxReceivers() const { return maxReceivers; }

private:
    struct Slot {
        Edge *edge;
        int process;
    };

    bool offer(SymbolicState *state);
    void broadcast(SymbolicState *state, const Slot &sender, const Slot *first, const Slot *last,
                   bool committed);

    Ref<System> system;
    bool inputLent = false;
    int processCount = 0;
    int channelCount = 0;
    int maxReceivers = 0;

    // Outgoing edges of every location, by global location index.
    std::vector<Edge *> outgoing;
    std::vector<std::uint32_t> outgoingStart; // one more than locations
    std::vector<char> broadcastChannel;       // by channel id, entry 0 unused

    // One array split into the send buckets of channels 1..N, then their
    // receive buckets; start, end and fill cursor per bucket (index id - 1).
    std::vector<Slot> buckets;
    std::vector<Slot *> sendStart, sendEnd, sendCursor;
    std::vector<Slot *> receiveStart, receiveEnd, receiveCursor;

    // Broadcast tables, sized once: the run of receive-bucket slots of each
    // receiving process of the current sender (in process order) and the
    // odometer over their choices.
    struct Run {
        const Slot *first;
        int count;
    };
    std::vector<Run> receivers;
    std::vector<int> choice;

    // Null-terminated edges of the pair on offer.
    std::vector<Edge *> edgeBuffer;
};

/// Factory of "transition-filter".
pipeline::Connectable *createTransitionFilter(FilterConfiguration *configuration, const char *name);

#endif
