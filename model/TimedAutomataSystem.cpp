/*
 * Builds and walks the parsed model. Each add method appends a record to a container and then
 * declares the name in a frame, with the record's address as the symbol's data; visitFrame and
 * accept later cast that data back to the record type its symbol's type implies. A duplicate name
 * is still declared and only then reported: by a TypeException for variables and locations, or by
 * a false result for functions. Error and warning spans are turned into path and line records
 * through the position table. accept drives a SystemVisitor over the globals, the templates and
 * the global frame's processes and instances.
 */
#include "model/TimedAutomataSystem.h"

#include "model/TypeException.h"

#include <boost/format.hpp>

#include <cassert>
#include <stdexcept>

namespace KELM {

namespace {

// The '$'-prefixed key is the message; boost::format puts the name at %1%.
TypeException duplicateDefinition(const std::string& name)
{
    return TypeException(boost::format("$Duplicate_definition_of %1%") % name);
}

} // namespace

TimedAutomataSystem::TimedAutomataSystem()
{
    // The frame must exist before addVariable below, which declares into it.
    globals.frame = frame_t::createFrame();
    // Because the constructor runs this first, the clock "t(0)" is symbol 0 of the global frame in
    // every system.
    addVariable(&globals, type_t::createPrimitive(CLOCK), "t(0)", expression_t());
}

TimedAutomataSystem::~TimedAutomataSystem() = default;

VariableRecord* TimedAutomataSystem::addVariable(declarations_t* declarations, type_t type,
                                                 const std::string& name,
                                                 expression_t initialiser)
{
    // The test comes before addSymbol, or the new symbol would always find itself; -1 means the
    // name was absent.
    bool duplicate = declarations->frame.getIndexOf(name) != -1;
    declarations->variables.emplace_back();
    VariableRecord* record = &declarations->variables.back();
    // The record's address becomes the symbol's data, so the record must stay where it is for as
    // long as the symbol exists.
    record->uid = declarations->frame.addSymbol(name, std::move(type), record);
    record->initialiser = std::move(initialiser);
    // The record and symbol stay in place when this throws, so a caller that catches it goes on
    // with the name declared twice.
    if (duplicate) {
        throw duplicateDefinition(name);
    }
    return record;
}

VariableRecord* TimedAutomataSystem::addVariableToFunction(FunctionRecord* function,
                                                           frame_t frame, type_t type,
                                                           const std::string& name,
                                                           expression_t initialiser)
{
    bool duplicate = frame.getIndexOf(name) != -1;
    function->variables.emplace_back();
    VariableRecord* record = &function->variables.back();
    record->uid = frame.addSymbol(name, std::move(type), record);
    record->initialiser = std::move(initialiser);
    if (duplicate) {
        throw duplicateDefinition(name);
    }
    return record;
}

bool TimedAutomataSystem::addFunction(declarations_t* declarations, type_t type,
                                      const std::string& name, FunctionRecord*& out)
{
    bool duplicate = declarations->frame.getIndexOf(name) != -1;
    declarations->functions.emplace_back();
    FunctionRecord* record = &declarations->functions.back();
    record->uid = declarations->frame.addSymbol(name, std::move(type), record);
    // out is set even for a duplicate, so the caller gets the record whatever the result.
    out = record;
    return !duplicate;
}

ProgressRecord* TimedAutomataSystem::addProgressMeasure(declarations_t* declarations,
                                                        expression_t guard,
                                                        expression_t measure)
{
    declarations->progress.push_back(ProgressRecord{std::move(guard), std::move(measure)});
    return &declarations->progress.back();
}

TemplateRecord* TimedAutomataSystem::addTemplate(const std::string& name, frame_t parameters)
{
    // The instance type is built before the template's frame adds the parameters.
    type_t type = type_t::createInstance(parameters);
    templates.emplace_back();
    TemplateRecord* record = &templates.back();
    record->parameters = parameters;
    // Making the frame a child of the globals lets names in the template resolve to global
    // declarations.
    record->declarations.frame = frame_t::createFrame(globals.frame);
    // The parameters come first, so they hold indices 0 to n-1 of the template's frame before any
    // location or local.
    record->declarations.frame.add(parameters);
    // A self-pointer, so code that follows templ from any instance ends at a TemplateRecord.
    record->templ = record;
    // Instances, templates and processes alike keep their InstanceRecord in
    // the symbol's data.
    record->uid = globals.frame.addSymbol(name, type, static_cast<InstanceRecord*>(record));
    record->arguments = 0;
    // A template with three parameters starts with unbound 3 and arguments 0.
    record->unbound = static_cast<int32_t>(parameters.getSize());
    return record;
}

LocationRecord* TimedAutomataSystem::addLocation(TemplateRecord* templ, const std::string& name,
                                                 expression_t invariant)
{
    // A reference, so the location is declared in the template's own frame, not in a copy.
    frame_t& frame = templ->declarations.frame;
    bool duplicate = frame.getIndexOf(name) != -1;
    templ->locations.emplace_back();
    LocationRecord* record = &templ->locations.back();
    record->uid = frame.addSymbol(name, type_t::createPrimitive(LOCATION), record);
    // The index is taken after the emplace: the first location gets size 1 - 1 = 0.
    record->index = static_cast<int32_t>(templ->locations.size()) - 1;
    record->invariant = std::move(invariant);
    if (duplicate) {
        throw duplicateDefinition(name);
    }
    return record;
}

EdgeRecord* TimedAutomataSystem::addEdge(TemplateRecord* templ, symbol_t src, symbol_t dst,
                                         bool control)
{
    // Continues from the last edge's index: with edges 0, 1 and 2 the next gets 3.
    int32_t index = templ->edges.empty() ? 0 : templ->edges.back().index + 1;
    templ->edges.emplace_back();
    EdgeRecord* record = &templ->edges.back();
    record->index = index;
    record->control = control;
    // src and dst must be symbols made by addLocation, whose data is a LocationRecord.
    record->src = static_cast<LocationRecord*>(src.getData());
    record->dst = static_cast<LocationRecord*>(dst.getData());
    return record;
}

InstanceRecord* TimedAutomataSystem::addInstance(const std::string& name, InstanceRecord* source,
                                                 frame_t parameters,
                                                 const std::vector<expression_t>& arguments)
{
    type_t type = type_t::createInstance(parameters);
    instances.emplace_back();
    InstanceRecord* record = &instances.back();
    record->uid = globals.frame.addSymbol(name, type, record);
    // Counts only the new free parameters, read before source's parameters are appended at the
    // next lines.
    record->unbound = static_cast<int32_t>(parameters.getSize());
    record->parameters = parameters;
    record->parameters.add(source->parameters);
    // Copying source's mapping carries over bindings made at earlier instantiation steps.
    record->mapping = source->mapping;
    record->arguments = static_cast<int32_t>(arguments.size());
    record->templ = source->templ;

    // The builder passes one argument per free parameter of the source, and
    // those come first in its parameter frame.
    uint32_t bound = source->parameters.getSize();
    assert(arguments.size() <= bound);
    // The i < bound test also keeps the index in range when assert is compiled out. Example:
    // source parameters (a, b, c) and arguments (1, 2) bind a to 1 and b to 2; c stays in the
    // appended parameters.
    for (uint32_t i = 0; i < arguments.size() && i < bound; ++i) {
        record->mapping[source->parameters[static_cast<int32_t>(i)]] = arguments[i];
    }
    return record;
}

void TimedAutomataSystem::addProcess(InstanceRecord* instance)
{
    // The whole record is copied, mapping and template pointer included; only uid is replaced
    // below.
    processes.push_back(*instance);
    InstanceRecord* record = &processes.back();
    // With free parameters left, the process symbol's type comes from the instance's own type;
    // otherwise it is a process type over the template's declaration frame.
    type_t type = instance->unbound > 0
                      ? instance->uid.getType().cloneChildren()
                      : type_t::createProcess(instance->templ->declarations.frame);
    // Declared under the instance's name, so the global frame holds that name once for the
    // instance and again for the process.
    record->uid = globals.frame.addSymbol(instance->uid.getName(), type, record);
}

void TimedAutomataSystem::beginChanPriority(expression_t channel)
{
    // Any channel priority declaration marks the system as having priorities.
    priorities = true;
    chanPriorities.push_back(ChanPriorityRecord{std::move(channel), {}});
}

void TimedAutomataSystem::addChanPriority(char separator, expression_t channel)
{
    if (chanPriorities.empty()) {
        throw std::logic_error("Channel priority without a declaration to extend");
    }
    chanPriorities.back().tail.emplace_back(separator, std::move(channel));
}

void TimedAutomataSystem::setProcPriority(const std::string& name, int32_t priority)
{
    // A zero priority is still stored but does not set the flag, because 0 is also what
    // getProcPriority gives for names never set.
    if (priority != 0) {
        priorities = true;
    }
    procPriority[name] = priority;
}

int32_t TimedAutomataSystem::getProcPriority(const std::string& name) const
{
    // find rather than operator[], which would insert into the map and is not allowed in a const
    // method.
    auto it = procPriority.find(name);
    return it == procPriority.end() ? 0 : it->second;
}

void TimedAutomataSystem::addPosition(uint32_t position, int32_t offset, int32_t line,
                                      std::string path)
{
    positions.add(position, offset, line, std::move(path));
}

void TimedAutomataSystem::rollBackPositions(size_t count, int32_t end)
{
    positions.truncate(count);
    positionEnd = end;
}

const PositionRecord& TimedAutomataSystem::findPosition(uint32_t position) const
{
    return positions.find(position);
}

ErrorRecord TimedAutomataSystem::makeError(int32_t start, int32_t end,
                                           const std::string& message) const
{
    // Both lookups come before anything is pushed, so a throw from an empty table leaves errors
    // and warnings unchanged. The cast turns a negative counter such as -1 into 4294967295, which
    // resolves to the last record.
    const PositionRecord& endLine = positions.find(static_cast<uint32_t>(end));
    const PositionRecord& startLine = positions.find(static_cast<uint32_t>(start));
    // The line records are copied into the ErrorRecord, so a later rollBackPositions leaves the
    // report intact.
    return ErrorRecord{startLine, endLine, start, end, message};
}

void TimedAutomataSystem::addError(int32_t start, int32_t end, const std::string& message)
{
    errors.push_back(makeError(start, end, message));
}

void TimedAutomataSystem::addWarning(int32_t start, int32_t end, const std::string& message)
{
    warnings.push_back(makeError(start, end, message));
}

void TimedAutomataSystem::visitFrame(const frame_t& frame, SystemVisitor& visitor)
{
    for (uint32_t i = 0; i < frame.getSize(); ++i) {
        symbol_t symbol = frame[static_cast<int32_t>(i)];
        type_t type = symbol.getType();
        void* data = symbol.getData();
        // Type definitions go to visitTypeDef whether or not they carry data.
        if (type.getKind() == TYPEDEF) {
            visitor.visitTypeDef(symbol);
            continue;
        }
        // stripArray makes an array of ints or clocks count as a variable like its element type.
        type_t t = type.stripArray();
        bool variable = t.is(INT) || t.is(BOOL) || t.is(CLOCK) || t.is(CHANNEL) ||
                        t.is(SCALAR) || t.getKind() == STRUCT;
        if (data == nullptr) {
            // Parameters and other declarations without a record.
            continue;
        }
        // The variable test comes first; templates, instances and processes in the frame match
        // none of these branches and are left to the second pass in accept.
        if (variable) {
            visitor.visitVariable(*static_cast<VariableRecord*>(data));
        } else if (t.is(LOCATION)) {
            visitor.visitLocation(*static_cast<LocationRecord*>(data));
        } else if (t.is(FUNCTION)) {
            visitor.visitFunction(*static_cast<FunctionRecord*>(data));
        }
    }
}

void TimedAutomataSystem::accept(SystemVisitor& visitor)
{
    visitor.beginSystem(this);
    visitFrame(globals.frame, visitor);
    for (TemplateRecord& templ : templates) {
        // When beginTemplate answers false, the template's frame, its edges and endTemplate are
        // all skipped.
        if (visitor.beginTemplate(templ)) {
            visitFrame(templ.declarations.frame, visitor);
            for (EdgeRecord& edge : templ.edges) {
                visitor.visitEdge(edge);
            }
            visitor.endTemplate(templ);
        }
    }
    // This second pass over the globals starts after all templates are done, so visitors see every
    // template before any process or instance.
    const frame_t& frame = globals.frame;
    for (uint32_t i = 0; i < frame.getSize(); ++i) {
        symbol_t symbol = frame[static_cast<int32_t>(i)];
        void* data = symbol.getData();
        if (data == nullptr) {
            continue;
        }
        type_t t = symbol.getType().stripArray();
        // Templates are declared with a createInstance type, the same as instances, so they reach
        // this test too.
        if (t.is(PROCESS) || t.is(PARAMETRIC_PROCESS)) {
            visitor.visitProcess(*static_cast<InstanceRecord*>(data));
        } else if (t.is(INSTANCE)) {
            visitor.visitInstance(*static_cast<InstanceRecord*>(data));
        }
    }
    visitor.endSystem(this);
}

} // namespace KELM
