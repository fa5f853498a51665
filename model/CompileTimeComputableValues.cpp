/*
 * Gathers constant variables and constant non-reference parameters during a system visit, then
 * answers whether an expression reads only such symbols.
 */
#include "model/CompileTimeComputableValues.h"

#include "model/TypeChecker.h"

namespace KELM {

void CompileTimeComputableValues::visitVariable(VariableRecord& variable)
{
    if (TypeChecker::isConstantType(variable.uid.getType())) {
        values.insert(variable.uid);
    }
}

void CompileTimeComputableValues::visitInstance(InstanceRecord& instance)
{
    const frame_t& parameters = instance.parameters;
    for (uint32_t i = 0; i < parameters.getSize(); ++i) {
        symbol_t parameter = parameters[i];
        type_t type = parameter.getType();
        // A reference parameter is left out even when its type is constant.
        if (!type.is(REF) && TypeChecker::isConstantType(type)) {
            values.insert(parameter);
        }
    }
}

bool CompileTimeComputableValues::isCompileTimeComputable(const expression_t& expression) const
{
    std::set<symbol_t> reads;
    expression.collectPossibleReads(reads);
    for (const symbol_t& symbol : reads) {
        // A called function counts through the dependency set of its body,
        // which collectPossibleReads has already added.
        if (symbol.getType().is(FUNCTION)) {
            continue;
        }
        // One read symbol missing from the set makes the whole expression non-computable; an
        // expression with no reads is computable.
        if (values.count(symbol) == 0) {
            return false;
        }
    }
    return true;
}

} // namespace KELM
