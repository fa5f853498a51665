// The runtime network: one process per instance of every process of the
// system line, its locations with their invariants and rates, and one edge
// per template edge and combination of select values.

#include "runtime/Compiler.h"

#include "runtime/CompilerErrors.h"
#include "runtime/Edge.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/Program.h"
#include "runtime/Symbol.h"
#include "runtime/System.h"
#include "runtime/Variable.h"
#include "runtime/VariableTable.h"

#include <cstdint>
#include <set>

using KELM::expression_t;

namespace {

std::set<int32_t> asIndices(const ExpressionAnalyser::Slots& slots) {
    return std::set<int32_t>(slots.begin(), slots.end());
}

// "name(v1,v2,...)", or the name alone without values.
std::string instanceName(const std::string& name, const std::vector<int>& values) {
    if (values.empty()) {
        return name;
    }
    std::string text = name + "(";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(values[i]);
    }
    return text + ")";
}

} // namespace

// Compiles every instance below a layout node. While fewer values than free parameters are chosen,
// it descends one level per parameter; otherwise it builds one process. values works as a stack
// and is back to its entry length on return. The node's offset is the table size on entry and its
// size the words added by the whole call, so a parametric node spans the storage of all its
// instances.
void Compiler::compileProcess(const std::string& name, Symbol* node, std::vector<int>& values) {
    node->setOffset(static_cast<int>(variables->size()));
    const auto* instance = static_cast<const KELM::InstanceRecord*>(node->declaration);
    if (instance == nullptr) {
        throwBug("Process without declaration");
    }
    // With two free parameters over 0..1 and 0..2, instances come as (0,0), (0,1), (0,2), (1,0),
    // (1,1), (1,2). A parameter whose range has upper below lower yields no instance at all.
    if (values.size() < static_cast<std::size_t>(instance->unbound)) {
        // The next free parameter, over the range computeSize gave the node;
        // the first parameter varies slowest.
        const KELM::symbol_t parameter = instance->parameters[static_cast<int32_t>(values.size())];
        // The begin/push/pop/end calls nest exactly like the recursion, so the scalarset
        // bookkeeping always sees the element chosen for the instance being compiled.
        scalarsetInfo.beginRange(parameter.getType());
        for (std::int64_t v = node->lower; v <= node->upper; ++v) {
            values.push_back(static_cast<int>(v));
            scalarsetInfo.pushElement(static_cast<int>(v));
            compileProcess(name, node->firstChild, values);
            scalarsetInfo.popElement();
            values.pop_back();
        }
        scalarsetInfo.endRange();
    } else {
        // Makes the instance's node the scope for resolving symbols while its declarations and
        // edges are compiled; the parent scope comes back further down.
        setLayout(node);
        const KELM::TemplateRecord& templ = *instance->templ;
        Ref<Process> process =
            new Process(static_cast<unsigned>(templ.locations.size()), instanceName(name, values));
        process->setTemplateName(templ.uid.getName());
        // The process is added before its storage and edges are compiled, because compileLocation
        // and the edge dump take the last added process as the current one.
        system->addProcess(process);
        process->setPriority(parsedSystem->getProcPriority(name));

        // Each chosen value becomes the constant initialiser of the matching parameter symbol, so
        // initialValues in the loop below stores it like any initialised variable; this must
        // precede that loop.
        for (std::size_t i = 0; i < values.size(); ++i) {
            Symbol* parameter = node->resolve(instance->parameters[static_cast<int32_t>(i)]);
            if (parameter == nullptr) {
                throwBug("Free parameter without layout");
            }
            parameter->initialiser = expression_t::createConstant(values[i], KELM::position_t());
        }

        std::vector<std::pair<std::string, std::string>> parameters;
        const std::string prefix = name + ".";
        for (Symbol* child = node->firstChild; child != nullptr; child = child->nextSibling) {
            // computeSize runs before initialValues because defaultInitialiser reads the array
            // bounds that computeSize stores on the node.
            computeSize(child);
            // Parameters are recorded as name and initialiser text, so a bound free parameter
            // shows the value chosen for this instance.
            if (child->parameter) {
                parameters.emplace_back(child->name, child->initialiser.toString(false));
            }
            initialValues(child);
            allocateVariables(prefix, child);
        }
        process->setParameters(std::move(parameters));

        std::vector<Ref<Edge>> edges;
        // Edges are compiled only after every child has been sized and given values. Their indices
        // count template edges, not compiled edges.
        compileEdges(process.get(), templ, edges);
        process->setEdges(std::move(edges));

        // The initial location's record gives its index, which selects the Location that
        // compileLocation registered under the same index.
        const auto* initial = static_cast<const KELM::LocationRecord*>(templ.init.getData());
        if (initial == nullptr) {
            throwBug("Template without initial location");
        }
        process->setInitial(process->getLocation(initial->index));
        if (compileOnly) {
            initialLocationsDump.push_back(node->resolve(templ.init)->getOffset());
        }
        // Restores the enclosing scope so the next instance or sibling resolves against the parent
        // node again.
        setLayout(node->parent);
        scalarsetInfo.addProcess(process->getIndex());
    }
    // For example, offset 10 and a table size of 25 on exit give a size of 15 words.
    node->size = static_cast<int>(variables->size()) - node->getOffset();
}

void Compiler::compileLocation(Symbol* node) {
    const auto* record = static_cast<const KELM::LocationRecord*>(node->declaration);
    // A location needs both its record and an already added process, since it is attached to the
    // last process added.
    if (record == nullptr || system->getProcessCount() == 0) {
        throwBug("Location outside a process");
    }
    const int processIndex = system->getProcessCount() - 1;
    Process* process = system->getProcess(processIndex);
    const KELM::type_t type = record->uid.getType();
    Location* location = system->addLocation(processIndex, record->index, record->uid.getName(),
                                             type.is(KELM::COMMITTED), type.is(KELM::URGENT));

    // An absent invariant becomes the constant 1, so every location holds a compiled invariant;
    // the text passed along still comes from the record.
    const expression_t invariant =
        record->invariant.empty() ? expression_t::createConstant(1) : record->invariant;
    // No deadlock expression is passed, so a deadlock inside an invariant compiles to the empty
    // reference.
    location->setInvariant(compileFormula(invariant, Ref<Expression>()),
                           record->invariant.toString(true));
    // A location without a rate gets the constant 0.
    location->setRate(record->rate.empty() ? makeConstant(0) : compileExpression(record->rate));

    variables->addLocation(processIndex, location);
    process->setLocation(record->index, location);

    if (compileOnly) {
        const unsigned address = program->label();
        compileUpdate(invariant);
        // The dump takes variables->size() - 1, the last table entry, as this location's slot,
        // next to the process index and the entry address of the invariant compiled as code.
        locationsDump << (variables->size() - 1) << ':' << processIndex << ':' << address << '\n';
    }
}

void Compiler::compileEdges(Process* process, const KELM::TemplateRecord& templ,
                            std::vector<Ref<Edge>>& edges) {
    // All edges made from one template edge share its index. With template edges A and B, where B
    // selects over 0..2, A gets index 0 and B's three edges index 1.
    int index = 0;
    for (const KELM::EdgeRecord& record : templ.edges) {
        // A select frame with no symbols means a plain edge compiled once.
        if (record.select.getSize() == 0) {
            // Counted from creation: a fault in a later edge releases it.
            Ref<Edge> edge = compileEdge(process, record);
            edge->setIndex(index);
            edges.push_back(edge);
        } else {
            compileSelectEdges(process, record, index, edges);
        }
        ++index;
    }
}

// One edge per combination of select values, the first symbol varying
// fastest. A select over an empty range has no combination, so no edge.
void Compiler::compileSelectEdges(Process* process, const KELM::EdgeRecord& record, int index,
                                  std::vector<Ref<Edge>>& edges) {
    const KELM::frame_t& select = record.select;
    const std::size_t count = select.getSize();
    // current works as an odometer over the select symbols, each digit running from its lower to
    // its upper bound.
    std::vector<std::int64_t> lower(count), upper(count), current(count);
    bool empty = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::pair<int, int> bounds =
            evaluateBounds(select[static_cast<int32_t>(i)].getType());
        lower[i] = current[i] = bounds.first;
        upper[i] = bounds.second;
        // Checked before the first combination, so one empty range yields no edge even when the
        // other ranges are not empty.
        empty = empty || upper[i] < lower[i];
    }
    if (empty) {
        return;
    }
    for (;;) {
        // Each combination works on its own copy with every select symbol replaced in guard, sync
        // and update; the template record itself stays unchanged.
        KELM::EdgeRecord copy = record;
        for (std::size_t i = 0; i < count; ++i) {
            const KELM::symbol_t symbol = select[static_cast<int32_t>(i)];
            const int value = static_cast<int>(current[i]);
            copy.guard = substituteConstant(copy.guard, symbol, value);
            copy.sync = substituteConstant(copy.sync, symbol, value);
            copy.assign = substituteConstant(copy.assign, symbol, value);
        }
        Ref<Edge> edge = compileEdge(process, copy);
        edge->setIndex(index);
        edges.push_back(edge);

        // Digits at their upper bound reset to lower and carry into the next one. For i:0..1 and
        // j:0..2 the order is (0,0), (1,0), (0,1), (1,1), (0,2), (1,2); a carry past the last
        // digit ends the loop.
        std::size_t i = 0;
        while (i < count && current[i] >= upper[i]) {
            current[i] = lower[i];
            ++i;
        }
        if (i == count) {
            return;
        }
        ++current[i];
    }
}

Ref<Edge> Compiler::compileEdge(Process* process, const KELM::EdgeRecord& record) {
    Ref<Edge> edge = new Edge();
    edge->setSource(process->getLocation(record.src->index));
    edge->setTarget(process->getLocation(record.dst->index));
    edge->setControl(record.control);

    // The clock constraints of the guard constrain the zone; the whole
    // guard, clock tests included, is tested first.
    expression_t clocks = clockPart(record.guard);
    if (clocks.empty()) {
        clocks = expression_t::createConstant(1);
    }
    // Each address is taken just before its part is compiled, so it names where that part's code
    // starts in the shared program; the dump below reports these addresses.
    const unsigned guardAddress = program->label();
    Ref<Expression> guard = compileExpression(record.guard);
    Ref<Expression> clockGuard = compileFormula(clocks, Ref<Expression>());
    edge->setGuards(guard, clockGuard, record.guard.toString(true));

    const unsigned updateAddress = program->label();
    edge->setUpdate(compileUpdate(record.assign), record.assign.toString(true));

    // Writes come from the update alone, while reads also cover guard and sync. The table then
    // splits both sets into clock numbers and integer indices.
    ExpressionAnalyser::Slots reads, writes;
    analyser->collectReads(record.guard, reads);
    analyser->collectReads(record.sync, reads);
    analyser->collectReads(record.assign, reads);
    analyser->collectWrites(record.assign, writes);
    const std::set<int32_t> readIndices = asIndices(reads), writeIndices = asIndices(writes);
    edge->setClockResets(variables->clockNumbers(readIndices), variables->clockNumbers(writeIndices));
    edge->setIntegerWrites(variables->integerIndices(readIndices),
                           variables->integerIndices(writeIndices));

    unsigned syncAddress;
    if (!record.sync.empty()) {
        // A send yields the channel's identifier, a receive its negation.
        ExpressionAnalyser::Targets targets;
        // Every channel the sync may denote is evaluated now to its identifier. Channel 3 enters
        // the set as 3 on a send and as -3 on a receive.
        analyser->collectPossibleIndex(record.sync[0], targets);
        const bool send = record.sync.getSync() == 1;
        std::set<int> channels;
        for (const ExpressionAnalyser::Target& target : targets) {
            const int id = getVariable(static_cast<int>(target.second))->evaluate(nullptr);
            channels.insert(send ? id : -id);
        }
        syncAddress = program->label();
        edge->setSync(compileExpression(record.sync), channels, record.sync.toString(true));
    } else {
        syncAddress = program->label();
        // A tau edge still takes a sync address and compiles the constant 0, with no channels.
        edge->setSync(compileExpression(expression_t::createConstant(0)), std::set<int>(), "tau");
    }

    if (compileOnly) {
        // Fields: process index, source and target location offsets, an empty field, then the
        // guard, sync and update addresses.
        edgesDump << system->getProcessCount() - 1 << ':'
                  << layout->resolve(record.src->uid)->getOffset() << ':'
                  << layout->resolve(record.dst->uid)->getOffset() << ':' << ':' << guardAddress
                  << ':' << syncAddress << ':' << updateAddress << '\n';
    }
    return edge;
}
