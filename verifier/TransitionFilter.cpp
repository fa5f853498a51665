/*
 * Builds, in init, flat per-location edge lists and per-channel send and receive buckets sized
 * from the system. Then, for each state given to tryPut, it scans every process's enabled edges:
 * internal edges are offered at once, and synchronising ones are sorted into buckets. The buckets
 * are then paired into binary handshakes or expanded by broadcast into every receiver combination,
 * each offered through offer with the shared edge buffer. init must run before tryPut; the
 * buckets, cursors, receiver runs and edge buffer are reused for every state.
 */
#include "verifier/TransitionFilter.h"

#include "base/FatalException.h"
#include "runtime/ChannelTable.h"
#include "runtime/Edge.h"
#include "runtime/Exceptions.h"
#include "runtime/Expression.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/keys.h"

#include <algorithm>
#include <cstdint>

namespace {

// Message of the fatal exception thrown when one broadcast sender's receiver combinations exceed
// 32 bits.
const char OVERFLOW_MESSAGE[] = "$Combinatorial_explosion_caused_overflow";

} // namespace

TransitionFilter::TransitionFilter() {}
TransitionFilter::~TransitionFilter() {}

pipeline::Connectable *createTransitionFilter(FilterConfiguration *, const char *) {
    return new TransitionFilter;
}

// Matched by address, so only the verifier::SYSTEM array itself is recognised, not an equal
// string.
void TransitionFilter::setProperty(const char *key, void *value) {
    if (key == verifier::SYSTEM)
        system = static_cast<System *>(value);
}

void TransitionFilter::init() {
    if (system == nullptr)
        throw Bug("Transition filter initialised without a system");
    processCount = int(system->getProcesses().size());
    channelCount = int(channelTable().size());
    const int N = channelCount;

    // Indexed by channel id 1..N with entry 0 unused, so a positive sync value indexes it
    // directly.
    broadcastChannel.assign(size_t(N) + 1, 0);
    for (int c = 1; c <= N; ++c)
        broadcastChannel[c] = channelTable()[size_t(c) - 1].broadcast;

    // Outgoing lists by global location index, and the largest number of
    // send and receive values per channel over the locations of a process.
    const int locationCount = system->getLocationCount();
    outgoingStart.assign(size_t(locationCount) + 1, 0);
    std::vector<std::vector<Edge *>> byLocation(locationCount);
    std::vector<std::uint64_t> sendCapacity(N, 0), receiveCapacity(N, 0);
    std::vector<int> sendMax(N), receiveMax(N), sendHere(N), receiveHere(N);
    maxReceivers = 0;
    for (const Ref<Process> &process : system->getProcesses()) {
        std::fill(sendMax.begin(), sendMax.end(), 0);
        std::fill(receiveMax.begin(), receiveMax.end(), 0);
        for (int local = 0; local < process->getLocationCount(); ++local) {
            Location *l = process->getLocation(local);
            std::fill(sendHere.begin(), sendHere.end(), 0);
            std::fill(receiveHere.begin(), receiveHere.end(), 0);
            for (auto &edge : process->getOutgoing(local)) {
                byLocation[l->getGlobalIndex()].push_back(edge.get());
                // A positive value v counts as a send on channel v, a negative one as a receive on
                // -v; zero and values beyond ±N are not counted.
                for (int value : edge->getChannels()) {
                    if (value > 0 && value <= N)
                        ++sendHere[value - 1];
                    else if (value < 0 && value >= -N)
                        ++receiveHere[-value - 1];
                }
            }
            for (int c = 0; c < N; ++c) {
                sendMax[c] = std::max(sendMax[c], sendHere[c]);
                receiveMax[c] = std::max(receiveMax[c], receiveHere[c]);
                // Largest receive count of any single location on any channel, over all processes.
                maxReceivers = std::max(maxReceivers, receiveHere[c]);
            }
        }
        // A process is in one location per state, so its share of a channel's bucket is its
        // largest per-location count. For example, with locations of 2 and 1 senders on a channel
        // in one process and 1 in another, the capacity is 2 + 1 = 3.
        for (int c = 0; c < N; ++c) {
            sendCapacity[c] += sendMax[c];
            receiveCapacity[c] += receiveMax[c];
        }
    }
    outgoing.clear();
    // outgoingStart[g] up to outgoingStart[g + 1] is the range of location g; the extra last entry
    // closes the final range.
    for (int g = 0; g < locationCount; ++g) {
        outgoingStart[g] = std::uint32_t(outgoing.size());
        outgoing.insert(outgoing.end(), byLocation[g].begin(), byLocation[g].end());
    }
    outgoingStart[locationCount] = std::uint32_t(outgoing.size());

    std::uint64_t total = 0;
    for (int c = 0; c < N; ++c)
        total += sendCapacity[c] + receiveCapacity[c];
    // All the bucket start, end and cursor pointers point into this vector, so it is resized only
    // here, and they are recomputed right after.
    buckets.assign(size_t(total), Slot{nullptr, -1});
    sendStart.resize(N);
    sendEnd.resize(N);
    receiveStart.resize(N);
    receiveEnd.resize(N);
    Slot *next = buckets.data();
    for (int c = 0; c < N; ++c) {
        sendStart[c] = next;
        next += sendCapacity[c];
        sendEnd[c] = next;
    }
    for (int c = 0; c < N; ++c) {
        receiveStart[c] = next;
        next += receiveCapacity[c];
        receiveEnd[c] = next;
    }
    sendCursor = sendStart;
    receiveCursor = receiveStart;

    const size_t P = size_t(processCount);
    // A broadcast has at most P - 1 receivers. The edge buffer needs the sender, those receivers
    // and a null: P + 1 entries, and at least 3 for a binary pair plus its null.
    receivers.assign(P, Run{nullptr, 0});
    choice.assign(P, 0);
    edgeBuffer.assign(std::max<size_t>(P + 1, 3), nullptr);
}

// The edge array points at the shared buffer, which the next offer overwrites, so a sink that
// keeps the edges must copy them.
inline bool TransitionFilter::offer(SymbolicState *state) {
    SuccessorPair pair(state, ConstEdgeArray(edgeBuffer.data()));
    return downstream->tryPut(&pair);
}

bool TransitionFilter::tryPut(SymbolicState *state) {
    // Until the closing pair, an exception recycles the state unless it is lent.
    bool owned = !inputLent;
    try {
        Edge **buffer = edgeBuffer.data();
        // Empties every bucket for this state; the fill order below is process order, which
        // broadcast relies on.
        std::copy(sendStart.begin(), sendStart.end(), sendCursor.begin());
        std::copy(receiveStart.begin(), receiveStart.end(), receiveCursor.begin());
        // When any location is committed, only transitions that move at least one committed
        // location are offered.
        const bool committed = state->hasCommittedLocation();
        const int N = channelCount;

        for (int p = 0; p < processCount; ++p) {
            const Location *location = state->locations[p];
            const int g = location->getGlobalIndex();
            for (std::uint32_t k = outgoingStart[g], end = outgoingStart[g + 1]; k < end; ++k) {
                Edge *e = outgoing[k];
                if (!e->checkGuard(state))
                    continue;
                const int v = e->getSync()->evaluate(state);
                if (!acceptsChannel(v))
                    continue;
                // Sync value 0 is an internal edge: offered at once, alone, under the committed
                // rule.
                if (v == 0) {
                    if (committed && !location->isCommitted())
                        continue;
                    buffer[0] = e;
                    buffer[1] = nullptr;
                    offer(state);
                    continue;
                }
                if (v > N || v < -N)
                    throw Bug("Synchronisation value outside the channel table");
                // A reference, so the increment below advances the table's cursor. A full bucket
                // means the value was not among the edge's channels counted in init.
                Slot *&cursor = v > 0 ? sendCursor[v - 1] : receiveCursor[-v - 1];
                Slot *bucketEnd = v > 0 ? sendEnd[v - 1] : receiveEnd[-v - 1];
                if (cursor == bucketEnd)
                    throw Bug("Synchronisation value missing from its edge's channel set");
                *cursor++ = Slot{e, p};
            }
        }

        // Channels without a sender yield nothing; receivers alone never move.
        for (int c = 1; c <= N; ++c) {
            const Slot *sBegin = sendStart[c - 1], *sEnd = sendCursor[c - 1];
            const Slot *rBegin = receiveStart[c - 1], *rEnd = receiveCursor[c - 1];
            if (sBegin == sEnd)
                continue;
            if (!broadcastChannel[c]) {
                if (rBegin == rEnd)
                    continue;
                // Every sender is paired with every receiver of another process. For example,
                // senders in p0 and p1 and one receiver in p1 give the single pair (p0, p1).
                for (const Slot *s = sBegin; s != sEnd; ++s)
                    for (const Slot *r = rBegin; r != rEnd; ++r) {
                        if (r->process == s->process)
                            continue;
                        if (committed && !state->locations[s->process]->isCommitted() &&
                            !state->locations[r->process]->isCommitted())
                            continue;
                        buffer[0] = s->edge;
                        buffer[1] = r->edge;
                        buffer[2] = nullptr;
                        offer(state);
                    }
            } else {
                // Each sender fires once per combination, and also with no receivers at all.
                for (const Slot *s = sBegin; s != sEnd; ++s)
                    broadcast(state, *s, rBegin, rEnd, committed);
            }
        }

        // Ownership passes with the closing pair even if downstream throws, so owned is cleared
        // before the offer.
        buffer[0] = nullptr;
        owned = false; // the closing pair hands the state over
        return offer(state);
    } catch (...) {
        if (owned)
            SymbolicState::recycle(state);
        throw;
    }
}

void TransitionFilter::broadcast(SymbolicState *state, const Slot &sender, const Slot *first,
                                 const Slot *last, bool committed) {
    // The bucket is filled in process order, so the receivers of one
    // process form one run, and runs come in increasing process order.
    int receiving = 0;
    // The sender's own committed location also satisfies the committed rule.
    bool someCommitted = state->locations[sender.process]->isCommitted();
    for (const Slot *r = first; r != last;) {
        const int q = r->process;
        const Slot *runEnd = r + 1;
        while (runEnd != last && runEnd->process == q)
            ++runEnd;
        // Receive edges of the sender's own process are left out of the broadcast.
        if (q != sender.process) {
            receivers[receiving++] = Run{r, int(runEnd - r)};
            someCommitted = someCommitted || state->locations[q]->isCommitted();
        }
        r = runEnd;
    }
    if (committed && !someCommitted)
        return;

    // Checked after each factor, so that no combination of this sender is
    // offered when their number does not fit 32 bits.
    std::uint64_t combinations = 1;
    for (int k = 0; k < receiving; ++k) {
        // For example, runs of 2, 3 and 4 edges give 24 combinations.
        combinations *= std::uint64_t(receivers[k].count);
        if (combinations > 0xffffffffu)
            throw base::FatalException(OVERFLOW_MESSAGE);
    }

    Edge **buffer = edgeBuffer.data();
    buffer[0] = sender.edge;
    // The first combination takes the first edge of each run; the buffer ends after the last
    // receiver.
    for (int k = 0; k < receiving; ++k) {
        choice[k] = 0;
        buffer[k + 1] = receivers[k].first->edge;
    }
    buffer[receiving + 1] = nullptr;
    // An odometer over the choices, the lowest-numbered process fastest.
    for (;;) {
        // With runs of 2 and 3 edges, the choices go (0,0), (1,0), (0,1), (1,1), (0,2), (1,2);
        // after the sixth every digit wraps, k reaches receiving, and the loop ends. With no
        // receivers, one offer is made.
        offer(state);
        int k = 0;
        for (; k < receiving; ++k) {
            const Run &run = receivers[k];
            if (++choice[k] < run.count) {
                buffer[k + 1] = run.first[choice[k]].edge;
                break;
            }
            choice[k] = 0;
            buffer[k + 1] = run.first->edge;
        }
        if (k == receiving)
            return;
    }
}
