#ifndef KELM_COMPILETIMECOMPUTABLEVALUES_H
#define KELM_COMPILETIMECOMPUTABLEVALUES_H

#include "model/TimedAutomataSystem.h"
#include "model/expression.h"
#include "model/symbols.h"

#include <set>

namespace KELM {

// Collects the symbols whose values are fixed when the model is
// instantiated: constant global and template variables, and constant value
// parameters of templates and instantiations. Array sizes, range bounds,
// global initialisers, instantiation arguments and channel-priority indices
// may be computed from them. Run once with TimedAutomataSystem::accept.
class CompileTimeComputableValues : public SystemVisitor {
public:
    CompileTimeComputableValues() = default;

    void visitVariable(VariableRecord& variable) override;
    void visitInstance(InstanceRecord& instance) override;

    const std::set<symbol_t>& get() const { return values; }
    bool contains(const symbol_t& symbol) const { return values.count(symbol) != 0; }

    // Whether every symbol the expression may read (called functions aside,
    // whose reads are counted through their dependency sets) is computable.
    // An empty expression is computable.
    bool isCompileTimeComputable(const expression_t& expression) const;

private:
    std::set<symbol_t> values;
};

} // namespace KELM

#endif
