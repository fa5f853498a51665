#include "model/PersistentVariables.h"

#include "model/TypeChecker.h"

namespace KELM {

void PersistentVariables::visitVariable(VariableRecord& variable)
{
    if (!TypeChecker::isConstantType(variable.uid.getType())) {
        variables.insert(variable.uid);
    }
}

void PersistentVariables::visitInstance(InstanceRecord& instance)
{
    // A reference parameter is persistent even when it refers to a constant:
    // it may be bound to a variable of the state.
    const frame_t& parameters = instance.parameters;
    for (uint32_t i = 0; i < parameters.getSize(); ++i) {
        symbol_t parameter = parameters[i];
        type_t type = parameter.getType();
        if (type.is(REF) || !TypeChecker::isConstantType(type)) {
            variables.insert(parameter);
        }
    }
}

} // namespace KELM
