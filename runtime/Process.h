#ifndef TEMPEX_RUNTIME_PROCESS_H
#define TEMPEX_RUNTIME_PROCESS_H

// A runtime process: one instance of a template with its locations and
// edges, and the lookup structures that finalize derives for the
// transition computation.

#include <string>
#include <utility>
#include <vector>

#include "base/Object.h"
#include "runtime/ModelVisitor.h"

class Edge;
class Location;

class Process : public base::Object, public ModelElement {
public:
    /// locationCount null locations and empty edge lists; index -1, priority 0.
    Process(unsigned locationCount, const std::string& name);
    ~Process() override;

    void setLocation(int localIndex, Location* location);
    void setEdges(std::vector<Ref<Edge>> edges);
    /// All edges in template order.
    const std::vector<Ref<Edge>>& getEdges() const { return edges; }

    /// Sets every edge's process, the outgoing and incoming lists, the
    /// locations' channel sets and urgent edge lists, and the loop entries.
    /// Runs once, after the process is complete and added to its system.
    void finalize();
    /// Locations in local-index order, then edges, then visitProcess.
    void accept(ModelVisitor* visitor) override;

    Location* getInitial() const { return initial; }
    void setInitial(Location* location) { initial = location; }
    int getLocationCount() const { return int(locations.size()); }
    Location* getLocation(int localIndex) const { return locations[localIndex]; }
    const std::vector<Location*>& getLocations() const { return locations; }
    /// Edges leaving / entering the location of that local index, in edge order.
    const std::vector<Ref<Edge>>& getOutgoing(int localIndex) const { return outgoing[localIndex]; }
    const std::vector<Ref<Edge>>& getIncoming(int localIndex) const { return incoming[localIndex]; }

    /// Position in the system's process list; -1 until System::addProcess.
    int getIndex() const { return index; }
    void setIndex(int value) { index = value; }
    const std::string& getName() const { return name; }
    const std::string& getTemplateName() const { return templateName; }
    void setTemplateName(const std::string& value) { templateName = value; }
    /// (parameter name, value text) pairs that the server reports.
    const std::vector<std::pair<std::string, std::string>>& getParameters() const { return parameters; }
    void setParameters(std::vector<std::pair<std::string, std::string>> value) { parameters = std::move(value); }
    int getPriority() const { return priority; }
    void setPriority(int value) { priority = value; }

private:
    void markLoopEntries();

    Location* initial;
    std::vector<Location*> locations;
    std::vector<std::vector<Ref<Edge>>> outgoing;
    std::vector<std::vector<Ref<Edge>>> incoming;
    std::vector<Ref<Edge>> edges;
    int index;
    std::string name;
    std::string templateName;
    std::vector<std::pair<std::string, std::string>> parameters;
    int priority;
};

#endif
