#ifndef KELM_PERSISTENTVARIABLES_H
#define KELM_PERSISTENTVARIABLES_H

#include "model/TimedAutomataSystem.h"
#include "model/symbols.h"

#include <set>

namespace KELM {

// Collects the symbols that make up the state of the network: global and
// template variables that are not wholly constant, and the template and
// instantiation parameters that are references or not declared constant.
// Guards, invariants, synchronisations, properties and instantiation
// arguments must not write these. Run once with TimedAutomataSystem::accept.
class PersistentVariables : public SystemVisitor {
public:
    PersistentVariables() = default;

    void visitVariable(VariableRecord& variable) override;
    void visitInstance(InstanceRecord& instance) override;

    const std::set<symbol_t>& get() const { return variables; }
    bool contains(const symbol_t& symbol) const { return variables.count(symbol) != 0; }

private:
    std::set<symbol_t> variables;
};

} // namespace KELM

#endif
