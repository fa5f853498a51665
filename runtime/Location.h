#ifndef TEMPEX_RUNTIME_LOCATION_H
#define TEMPEX_RUNTIME_LOCATION_H

// A location of a runtime process: its flags, invariant and rate, and the
// channel sets and urgent edge lists that Process::finalize derives.

#include <list>
#include <string>

#include "base/Object.h"
#include "runtime/ChannelSets.h"
#include "runtime/ModelVisitor.h"

class Edge;
class Expression;

class Location : public ModelElement {
public:
    /// Not a loop entry, empty channel sets and lists, no rate, no invariant.
    Location(int globalIndex, int processIndex, int localIndex, const std::string& name, bool committed,
             bool urgent);
    ~Location() override;
    Location(const Location&);
    Location(Location&&) noexcept;
    Location& operator=(const Location&) = delete;

    void setInvariant(Ref<Expression> invariant, const std::string& text);
    void setRate(Ref<Expression> rate);
    /// Both channel sets sized to the current channel table, all bits clear.
    void resetChannelSets();
    void accept(ModelVisitor* visitor) override;

    int getGlobalIndex() const { return globalIndex; }
    int getLocalIndex() const { return localIndex; }
    int getProcessIndex() const { return processIndex; }
    bool isCommitted() const { return committed; }
    bool isUrgent() const { return urgent; }
    /// Some edge into this location closes a cycle of the search from the
    /// initial location.
    bool isLoopEntry() const { return loopEntry; }
    void setLoopEntry(bool value) { loopEntry = value; }
    const std::string& getName() const { return name; }

    /// Null when there is none.
    const Ref<Expression>& getInvariant() const { return invariant; }
    /// The invariant is null or the constant 1: evaluating it can be skipped.
    bool hasTrivialInvariant() const { return trivialInvariant; }
    const std::string& getInvariantText() const { return invariantText; }
    const Ref<Expression>& getRate() const { return rate; }

    /// Non-broadcast channels on which an outgoing edge can synchronise.
    ChannelSets& getChannels() { return channels; }
    const ChannelSets& getChannels() const { return channels; }
    /// The urgent channels among them.
    ChannelSets& getUrgentChannels() { return urgentChannels; }
    const ChannelSets& getUrgentChannels() const { return urgentChannels; }
    /// Outgoing edges with an urgent and no broadcast channel.
    std::list<Ref<Edge>>& getUrgentBinaryEdges() { return urgentBinaryEdges; }
    const std::list<Ref<Edge>>& getUrgentBinaryEdges() const { return urgentBinaryEdges; }
    /// Outgoing sending edges with an urgent and a broadcast channel.
    std::list<Ref<Edge>>& getUrgentBroadcastSendEdges() { return urgentBroadcastSendEdges; }
    const std::list<Ref<Edge>>& getUrgentBroadcastSendEdges() const { return urgentBroadcastSendEdges; }

private:
    int globalIndex;
    int localIndex;
    bool committed;
    bool urgent;
    bool loopEntry;
    bool trivialInvariant;
    std::string name;
    ChannelSets channels;
    ChannelSets urgentChannels;
    std::list<Ref<Edge>> urgentBinaryEdges;
    std::list<Ref<Edge>> urgentBroadcastSendEdges;
    Ref<Expression> rate;
    Ref<Expression> invariant;
    std::string invariantText;
    int processIndex;
};

#endif
