// Templates, locations, edges, instantiations, the system line and
// priorities of the system builder.

#include "parser/SystemBuilder.h"

#include "model/TypeException.h"
#include "parser/ParserState.h"

#include <boost/format.hpp>

#include <stdexcept>
#include <string>
#include <utility>

namespace KELM {

namespace {

// The name is an argument of boost::format, so percent signs inside it are never read as
// directives.
std::string withName(const char* format, const std::string& name)
{
    return (boost::format(format) % name).str();
}

} // namespace

void SystemBuilder::requireTemplate(const char* operation) const
{
    if (currentTemplate == nullptr) {
        throw std::logic_error(std::string(operation) + " outside a template");
    }
}

// An edge is open exactly while edgeScope is non-null, which also holds after a bad edge head with
// currentEdge null, so the labels of a bad edge pass this check and are dropped by their handlers.
void SystemBuilder::requireEdge(const char* operation) const
{
    requireTemplate(operation);
    if (edgeScope == frame_t()) {
        throw std::logic_error(std::string(operation) + " outside an edge");
    }
}

void SystemBuilder::closeEdge()
{
    // Stray scopes left above the edge's scope go with it, and clearing edgeScope makes
    // requireEdge fail until the next procEdgeBegin.
    closeScope(edgeScope);
    edgeScope = frame_t();
    currentEdge = nullptr;
}

void SystemBuilder::closeTemplate()
{
    // The function is left first so that its blocks and scopes go before the template's scope is
    // popped.
    if (currentFunction != nullptr) {
        // A function whose text ended inside its body.
        leaveFunction();
    }
    // Popping the template's scope also removes the scope of any edge still open in it, which is
    // why the edge state is cleared here without closeEdge.
    closeScope(currentTemplate->declarations.frame);
    // An edge left open inside the template went with its scope.
    edgeScope = frame_t();
    currentEdge = nullptr;
    // A refusal of a priority list read inside this template does not outlast it.
    priorityRefused = false;
    // Only a reader's template holds another, and a reader opens no other
    // while it is open.
    currentTemplate = outerTemplate;
    outerTemplate = nullptr;
    templateFromText = false;
}

bool SystemBuilder::fromText() const
{
    // True only while parsing::builder points at this very builder.
    return parsing::builder == this;
}

void SystemBuilder::endTemplatesOfTexts()
{
    // closeTemplate resets templateFromText, so at most the current template is closed; a template
    // opened by a reader stays open.
    while (currentTemplate != nullptr && templateFromText) {
        closeTemplate();
    }
}

bool SystemBuilder::insideTemplate()
{
    // By the grammar, a global-only form never comes inside the body of a
    // template that a text opened: such a template was left open.
    endTemplatesOfTexts();
    return currentTemplate != nullptr;
}

void SystemBuilder::addPosition(int position, int offset, int line, const std::string& path)
{
    // A template opened by the previous text cannot reach into the next, so it is closed before
    // the new position is recorded.
    if (offset == 0 && line == 1) {
        // A new text starts.
        endTemplatesOfTexts();
    }
    ExpressionBuilder::addPosition(position, offset, line, path);
}

// --- Templates -----------------------------------------------------------------

void SystemBuilder::procBegin(const char* name)
{
    // Taken before anything is closed, because it decides both nesting and templateFromText.
    const bool parsed = fromText();
    if (currentFunction != nullptr) {
        // Templates are not declared in functions: the text of this one
        // ended inside its body.
        leaveFunction();
    }
    bool nested = false;
    // Only a parsed template can count as nested; a reader's procBegin instead closes whatever
    // template is open.
    if (parsed) {
        nested = insideTemplate();
    } else if (currentTemplate != nullptr) {
        // Templates do not nest: the reader abandoned the previous one.
        endTemplatesOfTexts();
        if (currentTemplate != nullptr) {
            closeTemplate();
        }
    }
    closeStrayScopes();
    if (nested) {
        reportError("'process' $not_allowed_in_templates");
        // Built aside as it would be at global scope, parameters included.
        outerTemplate = currentTemplate;
        // discarded is a std::list, so the address kept in currentTemplate stays valid when later
        // templates are added aside.
        discarded.emplace_back();
        currentTemplate = &discarded.back();
        currentTemplate->parameters = params;
        currentTemplate->declarations.frame = frame_t::createFrame(system->getGlobals().frame);
        currentTemplate->declarations.frame.add(params);
        currentTemplate->templ = currentTemplate;
        // The uid lives in a fresh frame without a parent, so the name is checked here but no
        // later instantiation can resolve it.
        currentTemplate->uid = frame_t::createFrame().addSymbol(
            name, type_t::createInstance(params), static_cast<InstanceRecord*>(currentTemplate));
        // A template with two parameters starts with two unbound.
        currentTemplate->unbound = static_cast<int32_t>(params.getSize());
    } else {
        // Only the innermost scope is searched, and the template is still added after the report.
        if (frames.top().getIndexOf(name) != -1) {
            reportError(withName("$Duplicate_definition_of %1%", name));
        }
        currentTemplate = system->addTemplate(name, params);
    }
    templateFromText = parsed;
    openScope(currentTemplate->declarations.frame);
    // The gathered parameters now belong to this template; the next declaration starts with an
    // empty frame.
    params = frame_t::createFrame();
}

void SystemBuilder::procEnd()
{
    // When a parser calls this, it ends the template it opened, so nothing is closed beforehand.
    if (!fromText()) {
        // The reader ends its own template, not one its texts left open.
        endTemplatesOfTexts();
    }
    requireTemplate("procEnd");
    closeTemplate();
}

void SystemBuilder::procState(const char* name, bool invariant)
{
    requireTemplate("procState");
    // Pops only when invariant is set, so a location without an invariant leaves the expression
    // stack untouched.
    expression_t condition = invariant ? popExpression() : expression_t();
    system->addLocation(currentTemplate, name, std::move(condition));
}

// Wraps the location's type in mark unless it carries other.
void SystemBuilder::markLocation(const char* name, kind_t mark, kind_t other)
{
    symbol_t location;
    // resolve searches every open scope, so a name bound to something other than a location is
    // reported as not a location.
    if (!resolve(name, location) || !location.getType().is(LOCATION)) {
        reportError("$Location_expected");
        return;
    }
    if (location.getType().is(other)) {
        reportError("$States_cannot_be_committed_and_urgent_at_the_same_time");
        return;
    }
    // The prefix carries the current position for later reports.
    location.setType(location.getType().createPrefix(mark, position));
}

void SystemBuilder::procStateCommit(const char* name)
{
    // The kind order means a location already urgent is refused as committed, and the reverse in
    // procStateUrgent.
    markLocation(name, COMMITTED, URGENT);
}

void SystemBuilder::procStateUrgent(const char* name)
{
    markLocation(name, URGENT, COMMITTED);
}

void SystemBuilder::procStateInit(const char* name)
{
    requireTemplate("procStateInit");
    symbol_t location;
    if (!resolve(name, location) || !location.getType().is(LOCATION)) {
        reportError("$Location_expected");
        return;
    }
    // A later init replaces an earlier one without a report.
    currentTemplate->init = location;
}

// --- Edges -----------------------------------------------------------------------

void SystemBuilder::procEdgeBegin(const char* from, const char* to, bool control)
{
    requireTemplate("procEdgeBegin");
    if (edgeScope != frame_t()) {
        // Edges do not nest: the reader abandoned the previous one.
        closeEdge();
    }
    // Cleared first, so a failed head leaves no pointer to the previous edge.
    currentEdge = nullptr;
    symbol_t source;
    symbol_t target;
    const char* fault = nullptr;
    if (!resolve(from, source) || !source.getType().is(LOCATION)) {
        fault = "$No_such_location_(source)";
    } else if (!resolve(to, target) || !target.getType().is(LOCATION)) {
        fault = "$No_such_location_(destination)";
    }
    if (fault != nullptr) {
        // The labels still find their names in a scope of their own, and
        // leave no trace on any edge.
        reportError(fault);
        // Its parent is the innermost scope, so labels of the bad edge resolve names as on a good
        // one.
        edgeScope = frame_t::createFrame(frames.top());
        openScope(edgeScope);
        return;
    }
    currentEdge = system->addEdge(currentTemplate, source, target, control);
    // Guard and update default to constant 1, so an edge without those labels still holds
    // expressions; the labels replace them.
    currentEdge->guard = makeConstant(1);
    currentEdge->assign = makeConstant(1);
    // The select frame is the edge's scope, so names added by procSelect end up in
    // currentEdge->select.
    currentEdge->select = frame_t::createFrame(frames.top());
    edgeScope = currentEdge->select;
    openScope(edgeScope);
}

void SystemBuilder::procEdgeEnd(const char*, const char*)
{
    // requireEdge rather than currentEdge, so the end of a bad edge still closes its scope; both
    // names are ignored.
    requireEdge("procEdgeEnd");
    closeEdge();
}

void SystemBuilder::procSelect(const char* name)
{
    requireEdge("procSelect");
    // Popped before any check, so a refused select leaves the type stack balanced.
    type_t type = popType();
    if (!type.is(CONSTANT)) {
        type = type.createPrefix(CONSTANT);
    }
    // Collected before the checks, so even a refused select restricts the symbols its range reads.
    collectDependencies(type, currentTemplate->restricted);
    if (!type.is(SCALAR) && !type.is(INT)) {
        reportError("$Scalar_set_or_integer_expected");
        return;
    }
    if (!type.is(RANGE)) {
        reportError("$Range_expected");
        return;
    }
    symbol_t visible;
    if (resolve(name, visible)) {
        reportWarning(withName("%1% $shadows_a_variable", name));
    }
    // Added only after the checks pass, into edgeScope, so a bad edge's later labels find it as
    // well; shadowing is only warned about.
    edgeScope.addSymbol(name, type);
}

void SystemBuilder::procGuard()
{
    requireEdge("procGuard");
    // Popped even on a bad edge to keep the stack balanced, then dropped when currentEdge is null;
    // procSync and procUpdate do the same.
    expression_t guard = popExpression();
    if (currentEdge != nullptr) {
        currentEdge->guard = std::move(guard);
    }
}

void SystemBuilder::procSync(int direction)
{
    requireEdge("procSync");
    expression_t channel = popExpression();
    if (currentEdge != nullptr) {
        currentEdge->sync = expression_t::createSync(std::move(channel), direction, position);
    }
}

void SystemBuilder::procUpdate()
{
    requireEdge("procUpdate");
    expression_t update = popExpression();
    if (currentEdge != nullptr) {
        currentEdge->assign = std::move(update);
    }
}

// --- Instantiations and the system line ------------------------------------

void SystemBuilder::instantiationBegin(const char* name, int, const char* templateName)
{
    if (instanceScope != frame_t()) {
        // Instantiations do not nest: the reader abandoned the previous one.
        closeScope(instanceScope);
        instanceScope = frame_t();
    }
    // Also closes a template a text left open before the decision.
    instanceRefused = insideTemplate();
    closeStrayScopes();
    if (instanceRefused) {
        // Its parameters and arguments are still read, into a scope of
        // their own, and dropped.
        reportError("'instantiation' $not_allowed_in_templates");
    } else {
        // Only the innermost scope is searched; the instance is still built if the rest is sound.
        if (frames.top().getIndexOf(name) != -1) {
            reportError(withName("$Duplicate_definition_of %1%", name));
        }
        symbol_t source;
        // Only reported here; instantiationEnd resolves again and returns silently on the same
        // fault.
        if (!resolve(templateName, source) || source.getType().getKind() != INSTANCE) {
            reportError("$Not_a_template");
        }
    }
    // Opened even when refused, holding the parameters gathered for this instantiation so its
    // arguments can name them.
    instanceScope = frame_t::createFrame(frames.top());
    instanceScope.add(params);
    params = frame_t::createFrame();
    openScope(instanceScope);
}

void SystemBuilder::instantiationEnd(const char* name, int, const char* templateName,
                                     int arguments)
{
    if (instanceScope == frame_t()) {
        throw std::logic_error("instantiationEnd without an open instantiation");
    }
    // A negative count or more arguments than the stack holds is a reader fault.
    if (arguments < 0 || static_cast<size_t>(arguments) > expressions.size()) {
        throw std::logic_error("Too few arguments on the builder's stack");
    }
    // The frame handle is kept before instanceScope is cleared; addInstance receives it.
    frame_t parameters = instanceScope;
    closeScope(instanceScope);
    instanceScope = frame_t();

    // Popped before the refusal check, so the stack stays balanced in both cases.
    std::vector<expression_t> values = popExpressions(static_cast<size_t>(arguments));
    if (instanceRefused) {
        instanceRefused = false;
        return;
    }
    symbol_t source;
    if (!resolve(templateName, source) || source.getType().getKind() != INSTANCE) {
        return;
    }
    auto* record = static_cast<InstanceRecord*>(source.getData());
    if (record == nullptr) {
        throw std::logic_error("Instance symbol without its record");
    }
    // The instance type's size is the template's parameter count: with two parameters, one
    // argument gives too few, three give too many, and nothing is added either way.
    uint32_t expected = source.getType().getSize();
    if (values.size() < expected) {
        reportError("$Too_few_arguments");
        return;
    }
    if (values.size() > expected) {
        reportError("$Too_many_arguments");
        return;
    }
    InstanceRecord* instance = system->addInstance(name, record, parameters, values);
    for (uint32_t j = 0; j < expected; ++j) {
        // For each parameter the template restricts, the symbols its argument reads become
        // restricted in the new instance: a restricted first parameter makes values[0] contribute.
        if (record->restricted.count(record->parameters[static_cast<int32_t>(j)]) != 0) {
            collectDependencies(values[j], instance->restricted);
        }
    }
}

void SystemBuilder::process(const char* name)
{
    symbol_t symbol;
    if (!resolve(name, symbol)) {
        throw TypeException(boost::format("$No_such_process: %1%") % name);
    }
    if (symbol.getType().getKind() != INSTANCE) {
        throw TypeException(boost::format("$Not_a_template: %1%") % symbol.getName());
    }
    auto* record = static_cast<InstanceRecord*>(symbol.getData());
    if (record == nullptr) {
        throw std::logic_error("Instance symbol without its record");
    }
    system->addProcess(record);
    // Each process takes the priority level reached so far on the system line.
    procPriority(name);
}

void SystemBuilder::done() {}

void SystemBuilder::beforeUpdate()
{
    // Popped before the check, so a refused update leaves the stack balanced; afterUpdate does the
    // same.
    expression_t update = popExpression();
    if (insideTemplate()) {
        reportError("'before_update' $not_allowed_in_templates");
        return;
    }
    system->setBeforeUpdate(std::move(update));
}

void SystemBuilder::afterUpdate()
{
    expression_t update = popExpression();
    if (insideTemplate()) {
        reportError("'after_update' $not_allowed_in_templates");
        return;
    }
    system->setAfterUpdate(std::move(update));
}

// --- Priorities ------------------------------------------------------------------

void SystemBuilder::beginChanPriority()
{
    expression_t channel = popExpression();
    // Stays set for the rest of the list until the next beginChanPriority or the end of a
    // template.
    priorityRefused = insideTemplate();
    if (priorityRefused) {
        // The rest of the list is dropped with its head.
        reportError("'chan priority' $not_allowed_in_templates");
        return;
    }
    system->beginChanPriority(std::move(channel));
}

void SystemBuilder::addChanPriority(char separator)
{
    // Entries of a refused list are still popped, then dropped.
    expression_t channel = popExpression();
    if (priorityRefused) {
        return;
    }
    system->addChanPriority(separator, std::move(channel));
}

void SystemBuilder::defaultChanPriority()
{
    // The empty expression stands for the word default.
    expressions.push_back(expression_t(), 1);
}

void SystemBuilder::incProcPriority()
{
    // Starting at 0, two calls make the processes named after them take priority 2.
    ++currentPriority;
}

void SystemBuilder::procPriority(const char* name)
{
    symbol_t symbol;
    // process() reaches here only after its own resolve succeeded, so this report comes only from
    // direct calls.
    if (!resolve(name, symbol)) {
        reportError(withName("$No_such_process: %1%", name));
        return;
    }
    system->setProcPriority(name, currentPriority);
}

} // namespace KELM
