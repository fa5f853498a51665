#ifndef KELM_SYSTEMVISITOR_H
#define KELM_SYSTEMVISITOR_H

#include "model/symbols.h"

namespace KELM {

class TimedAutomataSystem;
struct VariableRecord;
struct FunctionRecord;
struct ProgressRecord;
struct InstanceRecord;
struct TemplateRecord;
struct LocationRecord;
struct EdgeRecord;

// A walk over a system (TimedAutomataSystem::accept gives the order).
// Every operation does nothing by default; beginTemplate answers whether
// the template's frame and edges are to be visited.
class SystemVisitor {
public:
    virtual ~SystemVisitor() = default;
    virtual void beginSystem(TimedAutomataSystem*) {}
    virtual void endSystem(TimedAutomataSystem*) {}
    virtual void visitVariable(VariableRecord&) {}
    virtual bool beginTemplate(TemplateRecord&) { return true; }
    virtual void endTemplate(TemplateRecord&) {}
    virtual void visitLocation(LocationRecord&) {}
    virtual void visitEdge(EdgeRecord&) {}
    virtual void visitInstance(InstanceRecord&) {}
    virtual void visitProcess(InstanceRecord&) {}
    virtual void visitFunction(FunctionRecord&) {}
    virtual void visitTypeDef(symbol_t) {}
    // Not called by the system walk.
    virtual void visitProgressMeasure(ProgressRecord&) {}
};

} // namespace KELM

#endif
