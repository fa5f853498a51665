#ifndef TEMPEX_RUNTIME_MODELVISITOR_H
#define TEMPEX_RUNTIME_MODELVISITOR_H

// Visitor over the runtime network, and the base of its elements.

class System;
class Process;
class Location;
class Edge;

/// Every operation does nothing by default.
class ModelVisitor {
public:
    virtual ~ModelVisitor() = default;
    virtual void visitSystem(System*) {}
    virtual void visitProcess(Process*) {}
    virtual void visitLocation(Location*) {}
    virtual void visitEdge(Edge*) {}
};

/// The system, its processes, locations and edges.
class ModelElement {
public:
    virtual ~ModelElement() = default;
    virtual void accept(ModelVisitor* visitor) = 0;
};

#endif
