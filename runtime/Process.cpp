/*
 * Builds the lookup structures that the transition computation reads from a process. finalize
 * walks the edges once: it binds each edge to this process, files it in the outgoing and incoming
 * lists by local index, and records the channels and urgent edges of its source location. It then
 * marks loop entries by a depth-first search from the initial location, so the location slots and
 * the initial location must be set first.
 */
#include "runtime/Process.h"

#include <cstdlib>

#include "runtime/ChannelTable.h"
#include "runtime/Edge.h"
#include "runtime/Exceptions.h"
#include "runtime/Location.h"

Process::Process(unsigned locationCount, const std::string& name)
    : initial(nullptr), locations(locationCount, nullptr), outgoing(locationCount), incoming(locationCount),
      index(-1), name(name), priority(0) {}

Process::~Process() = default;

void Process::setLocation(int localIndex, Location* location) { locations[size_t(localIndex)] = location; }

void Process::setEdges(std::vector<Ref<Edge>> value) { edges = std::move(value); }

void Process::finalize() {
    // Channel sets are emptied first, since the edge loop only ever adds to them.
    for (Location* l : locations)
        if (l != nullptr) l->resetChannelSets();

    const std::vector<ChannelInfo>& table = channelTable();
    for (const Ref<Edge>& e : edges) {
        e->setProcess(this);
        Location* source = e->getSource();
        outgoing[size_t(source->getLocalIndex())].push_back(e);
        incoming[size_t(e->getTarget()->getLocalIndex())].push_back(e);

        bool anyUrgent = false;
        bool anyBroadcast = false;
        // A positive entry sends and a negative one receives; channel ids start at 1, so -3 sets
        // the receive bit of index 2.
        for (int a : e->getChannels()) { // ascending
            int id = std::abs(a);
            if (id < 1 || size_t(id) > table.size()) throw Bug("Edge synchronises on an unknown channel");
            const ChannelInfo& c = table[size_t(id) - 1];
            anyUrgent |= c.urgent;
            anyBroadcast |= c.broadcast;
            // Broadcast channels still count toward the urgency flags but enter neither channel
            // set.
            if (c.broadcast) continue;
            if (c.urgent) {
                if (a < 0)
                    source->getUrgentChannels().setReceive(id - 1);
                else
                    source->getUrgentChannels().setSend(id - 1);
            }
            if (a < 0)
                source->getChannels().setReceive(id - 1);
            else
                source->getChannels().setSend(id - 1);
        }
        if (!anyUrgent) continue;
        // The list is ascending, so a positive first entry means every entry sends: {2, 5} is
        // listed, {-4, 2} is not.
        if (anyBroadcast) {
            if (*e->getChannels().begin() > 0) source->getUrgentBroadcastSendEdges().push_back(e);
        } else {
            source->getUrgentBinaryEdges().push_back(e);
        }
    }
    markLoopEntries();
}

void Process::markLoopEntries() {
    // Depth-first search from the initial location with an explicit stack of
    // (location, next outgoing edge), so that long chains cannot overflow the
    // call stack. Colours: 0 unvisited, 1 on the current path, 2 finished.
    if (initial == nullptr) return;
    struct Frame {
        int location;
        size_t next;
    };
    std::vector<unsigned char> colour(locations.size(), 0);
    std::vector<Frame> stack;
    int start = initial->getLocalIndex();
    colour[size_t(start)] = 1;
    stack.push_back(Frame{start, 0});
    while (!stack.empty()) {
        // top is not used after the push below, which may reallocate the stack.
        Frame& top = stack.back();
        const std::vector<Ref<Edge>>& out = outgoing[size_t(top.location)];
        if (top.next == out.size()) {
            colour[size_t(top.location)] = 2;
            stack.pop_back();
            continue;
        }
        // next advances before any push, so returning to this frame resumes at the following edge.
        Location* target = out[top.next++]->getTarget();
        int w = target->getLocalIndex();
        if (colour[size_t(w)] == 0) {
            colour[size_t(w)] = 1;
            stack.push_back(Frame{w, 0});
        } else if (colour[size_t(w)] == 1) {
            target->setLoopEntry(true);
        }
    }
}

void Process::accept(ModelVisitor* visitor) {
    for (Location* l : locations)
        if (l != nullptr) l->accept(visitor);
    for (const Ref<Edge>& e : edges) e->accept(visitor);
    visitor->visitProcess(this);
}
