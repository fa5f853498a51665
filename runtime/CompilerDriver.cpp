// Building the compiled model: the tables, the program and the layout, and
// the allocation of declarations into variable-table entries. The entries
// follow the layout depth first, so every node's index is its offset.

#include "runtime/Compiler.h"

#include "runtime/ChannelTable.h"
#include "runtime/ClockTable.h"
#include "runtime/CompilerErrors.h"
#include "runtime/Exceptions.h"
#include "runtime/Program.h"
#include "runtime/StateVariableTable.h"
#include "runtime/Symbol.h"
#include "runtime/System.h"
#include "runtime/VariableTable.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iostream>

namespace M = compilerMessages;

namespace {

// Cuts the shared name buffer back to its length at construction.
class NameScope {
public:
    explicit NameScope(std::string& names) : names(names), size(names.size()) {}
    ~NameScope() { names.resize(size); }
    NameScope(const NameScope&) = delete;
    NameScope& operator=(const NameScope&) = delete;

    std::string& names;
    const std::size_t size;
};

} // namespace

namespace {

[[noreturn]] void rethrowAsCompileError(const CannotEvaluateExpression& e) {
    throw CompileError(e.what(), e.getPosition().first, e.getPosition().second);
}

} // namespace

Ref<System> Compiler::compile() {
    buildSystem();
    if (debugVm) {
        writeDebugDump();
    } else if (compileOnly) {
        writeLayoutDump(std::cout);
        std::cout.flush();
        std::exit(0);
    }
    return system;
}

void Compiler::allocateGlobals() {
    // The clocks are numbered afresh: so are their constants.
    clockMagnitudes.clear();
    clockMagnitudeSum = 0;
    try {
        variables = new VariableTable();
        program = new Program(variables);
        analyser = new ExpressionAnalyser(this);
        root = new Symbol();
        setLayout(root);
        root->addFrame(parsedSystem->getGlobals().frame);
        for (Symbol* child = root->firstChild; child != nullptr; child = child->nextSibling) {
            computeSize(child);
            initialValues(child);
            allocateVariables(std::string(), child);
        }
    } catch (const CannotEvaluateExpression& e) {
        rethrowAsCompileError(e);
    }
}

Ref<System> Compiler::buildSystem() {
    system = nullptr;
    allocateGlobals();
    try {
        system = new System(countLocations());
        for (KELM::InstanceRecord& process : parsedSystem->getProcesses()) {
            Symbol* node = root->resolve(process.uid);
            if (node == nullptr) {
                throwBug("Process without layout");
            }
            std::vector<int> values;
            compileProcess(node->name, node, values);
        }
        compileProgressMeasures(parsedSystem->getGlobals().progress);
        const KELM::expression_t before = parsedSystem->getBeforeUpdate();
        if (!before.empty()) {
            system->addBeforeUpdate(compileUpdate(before));
        }
        const KELM::expression_t after = parsedSystem->getAfterUpdate();
        if (!after.empty()) {
            system->addAfterUpdate(compileUpdate(after));
        }
        if (parsedSystem->hasPriorities()) {
            compileChannelPriorities();
        }
    } catch (const CannotEvaluateExpression& e) {
        rethrowAsCompileError(e);
    }
    // The model's constants only: a query compiled later counts its own.
    system->setClockMagnitudes(clockMagnitudes);
    return system;
}

// Every free parameter multiplies the instances by the size of its range
// (none for an empty one). The count saturates just above the limit, so
// that no product can wrap and the system refuses the network.
uint32_t Compiler::countLocations() {
    constexpr std::uint64_t saturated = std::uint64_t(System::maxLocations) + 1;
    std::uint64_t total = 0;
    for (KELM::InstanceRecord& process : parsedSystem->getProcesses()) {
        Symbol* level = root->resolve(process.uid);
        std::uint64_t instances = 1;
        for (int32_t i = 0; i < process.unbound && level != nullptr; ++i) {
            const std::uint64_t values =
                level->upper < level->lower
                    ? 0
                    : std::uint64_t(std::int64_t(level->upper) - level->lower + 1);
            instances = std::min(instances * values, saturated);
            level = level->firstChild;
        }
        total += instances * process.templ->locations.size();
        if (total >= saturated) {
            return static_cast<uint32_t>(saturated);
        }
    }
    return static_cast<uint32_t>(total);
}

void Compiler::allocateVariables(const std::string& prefix, Symbol* node) {
    NameScope scope(names);
    names += prefix;
    allocateAt(scope.size, node);
}

// The node's entries are named names[base ..] followed by its own name.
void Compiler::allocateAt(std::size_t base, Symbol* node) {
    NameScope scope(names);
    names += node->name;
    node->setOffset(static_cast<int>(variables->size()));
    const KELM::type_t& type = node->type;
    if (node->ref || type.is(KELM::CLOCK) || type.is(KELM::CHANNEL) || type.is(KELM::INT) ||
        type.is(KELM::SCALAR) || type.is(KELM::BOOL)) {
        allocateScalar(base, node);
    } else if (type.is(KELM::STRUCT)) {
        const std::size_t end = names.size();
        for (Symbol* field = node->firstChild; field != nullptr; field = field->nextSibling) {
            names.resize(end);
            names += '.';
            allocateAt(base, field);
        }
    } else if (type.is(KELM::ARRAY)) {
        scalarsetInfo.beginRange(type.getArraySize());
        const std::size_t end = names.size();
        for (long long i = node->lower; i <= node->upper; ++i) {
            appendElementName(base, end, i);
            scalarsetInfo.pushElement(static_cast<int>(i));
            allocateAt(base, node->firstChild);
            scalarsetInfo.popElement();
        }
        scalarsetInfo.endRange();
    } else if (type.is(KELM::LOCATION)) {
        compileLocation(node);
    } else if (type.is(KELM::FUNCTION)) {
        compileFunction(node);
    }
    // Costs, templates, processes and type names take no entry here.
    node->size = static_cast<int>(variables->size()) - node->getOffset();
}

// One entry for a reference, clock, channel, integer, scalar or boolean,
// taking its initial value where it has one.
void Compiler::allocateScalar(std::size_t base, Symbol* node) {
    const std::string name = names.substr(base);
    const KELM::type_t& type = node->type;
    if (node->ref) {
        // The initial value is the index of the referenced storage.
        variables->addConstant(takeValue());
    } else if (type.is(KELM::CLOCK)) {
        const int clock = addClock(name);
        variables->addClock(clock);
        scalarsetInfo.addClock(clock);
    } else if (type.is(KELM::CHANNEL)) {
        variables->addConstant(addChannel(type.is(KELM::URGENT), type.is(KELM::BROADCAST), name));
    } else {
        int value = takeValue();
        int lower = 0, upper = 1;
        if (type.is(KELM::BOOL)) {
            value = value != 0 ? 1 : 0;
        } else if (type.is(KELM::RANGE)) {
            const std::pair<int, int> bounds = evaluateBounds(type);
            lower = bounds.first;
            upper = bounds.second;
            if (upper < lower) {
                throwCompileError(M::upperBelowLower, type.getPosition());
            }
            if (value < lower || value > upper) {
                throwCompileError(M::initialOutOfRange, type.getPosition());
            }
        } else {
            lower = INT_MIN;
            upper = INT_MAX;
        }
        if (type.is(KELM::CONSTANT)) {
            variables->addConstant(value);
        } else if (type.is(KELM::META)) {
            const int slot = metaVariableTable().add(name, lower, upper, value);
            variables->addMeta(slot);
            scalarsetInfo.addMetaVariable(type, slot);
        } else {
            const int slot = integerVariableTable().add(name, lower, upper, value);
            variables->addRegular(slot);
            scalarsetInfo.addVariable(type, slot);
        }
    }
}
