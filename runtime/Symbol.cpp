#include "runtime/Symbol.h"

#include "model/TimedAutomataSystem.h"

#include <iostream>
#include <utility>

using namespace KELM;

Symbol::Symbol()
    : initialised(false), parameter(false), ref(false), lower(0), upper(0), returnIndex(0),
      size(0), fieldIndex(0), offset(0), declaration(nullptr), parent(nullptr)
{
}

Symbol::~Symbol()
{
    // The last child is also held by its predecessor's sibling link (or by
    // firstChild); drop that extra count first so that every node of the
    // chain is held once. Nodes that someone else still holds keep their
    // chain: it is released when they are.
    lastChild = nullptr;
    Ref<Symbol> node = std::move(firstChild);
    while (node && node->refcount == 1) {
        Ref<Symbol> next = std::move(node->nextSibling);
        node = std::move(next);
    }
}

Symbol* Symbol::addChild(const std::string& childName, type_t childType)
{
    Symbol* child = new Symbol();
    child->name = childName;
    child->type = std::move(childType);
    child->parent = this;
    if (lastChild) {
        lastChild->nextSibling = child;
    } else {
        firstChild = child;
    }
    lastChild = child;
    return child;
}

// A type contains int or bool data when it is int or bool; a record when
// some field does; processes, instances and functions never; any other type
// when its first child does.
static bool containsIntegers(type_t t)
{
    for (;;) {
        if (t.isIntegral()) {
            return true;
        }
        switch (t.getKind()) {
        case STRUCT:
            for (uint32_t i = 0; i < t.getSize(); ++i) {
                if (containsIntegers(t[i])) {
                    return true;
                }
            }
            return false;
        case PROCESS:
        case PARAMETRIC_PROCESS:
        case INSTANCE:
        case FUNCTION:
            return false;
        default:
            if (t.getSize() == 0) {
                return false;
            }
            t = t[0];
        }
    }
}

// The type with its reference layers removed; prefixes are rebuilt around
// what they wrap.
static type_t removeReferences(const type_t& t)
{
    if (t.getKind() == REF && t.getSize() > 0) {
        return removeReferences(t[0]);
    }
    if (t.isPrefix() && t.getSize() > 0) {
        return removeReferences(t[0]).createPrefix(t.getKind(), t.getPosition());
    }
    return t;
}

// The process case: one extra level per free parameter, then the
// instance's parameters bound to their arguments, then the template's own
// declarations.
static void addProcess(Symbol* node, const std::string& name, const type_t& type,
                       InstanceRecord* instance)
{
    for (int32_t i = 0; i < instance->unbound; ++i) {
        Symbol* level = node->addChild(name, type);
        level->declaration = instance;
        node = level;
    }
    TemplateRecord* templ = instance->templ;
    const frame_t& parameters = instance->parameters;
    for (uint32_t i = 0; i < parameters.getSize(); ++i) {
        symbol_t p = parameters[int32_t(i)];
        Symbol* child = node->addDeclaration(p.getName(), p.getType(), p.getData());
        if (child == nullptr) {
            continue;
        }
        int32_t position = templ ? templ->declarations.frame.getIndexOf(p) : -1;
        child->fieldIndex = position < 0 ? 0 : position;
        child->symbol = p;
        child->initialised = true;
        child->parameter = true;
        child->initialiser = instance->mapping[p];
    }
    if (templ == nullptr) {
        return;
    }
    const frame_t& frame = templ->declarations.frame;
    for (int32_t i = templ->unbound < 0 ? 0 : templ->unbound; i < int32_t(frame.getSize()); ++i) {
        symbol_t s = frame[i];
        Symbol* child = node->addDeclaration(s.getName(), s.getType(), s.getData());
        if (child != nullptr) {
            child->fieldIndex = i;
            child->symbol = s;
            child->parameter = false;
        }
    }
}

Symbol* Symbol::addDeclaration(const std::string& declName, type_t declType, void* record)
{
    Symbol* node;
    if (declType.is(REF)) {
        node = addChild(declName, declType);
        node->declaration = record;
        node->ref = true;
        type_t referenced = removeReferences(declType);
        // A reference the removal cannot reach (under a label or a range,
        // which the parser never builds) would recurse for ever.
        if (referenced != declType) {
            node->addDeclaration(declName, std::move(referenced), nullptr);
        }
    } else if (declType.isIntegral() || declType.is(CLOCK) || declType.is(CHANNEL) ||
               declType.is(LOCATION) || declType.is(SCALAR) || declType.is(COST)) {
        node = addChild(declName, declType);
        node->declaration = record;
    } else if (declType.is(ARRAY)) {
        node = addChild(declName, declType);
        node->declaration = record;
        node->addDeclaration(std::string(), declType.getSub(), record);
    } else if (declType.is(STRUCT)) {
        node = addChild(declName, declType);
        node->declaration = record;
        for (uint32_t i = 0; i < declType.getRecordSize(); ++i) {
            Symbol* field =
                node->addDeclaration(declType.getRecordLabel(i), declType.getSub(i), nullptr);
            if (field != nullptr) {
                field->fieldIndex = int32_t(i);
            }
        }
    } else if (declType.is(PROCESS) || declType.is(PARAMETRIC_PROCESS)) {
        node = addChild(declName, declType);
        node->declaration = record;
        if (record != nullptr) {
            addProcess(node, declName, declType, static_cast<InstanceRecord*>(record));
        }
    } else if (declType.is(FUNCTION)) {
        node = addChild(declName, declType);
        node->declaration = record;
        type_t function = declType.strip();
        node->addDeclaration("return value", function.getSize() > 0 ? function[0] : type_t(),
                             nullptr);
        FunctionRecord* function_record = static_cast<FunctionRecord*>(record);
        if (function_record != nullptr && function_record->body != nullptr) {
            function_record->body->accept(node);
        }
    } else if (declType.is(VOID)) {
        addChild(declName, declType)->declaration = record;
        return nullptr;
    } else {
        return nullptr;
    }
    if (record != nullptr && containsIntegers(declType)) {
        node->initialised = true;
        node->initialiser = static_cast<VariableRecord*>(record)->initialiser;
    }
    return node;
}

void Symbol::addFrame(const frame_t& frame)
{
    for (uint32_t i = 0; i < frame.getSize(); ++i) {
        symbol_t s = frame[int32_t(i)];
        Symbol* node = addDeclaration(s.getName(), s.getType(), s.getData());
        if (node != nullptr) {
            node->fieldIndex = int32_t(i);
            node->symbol = s;
        }
    }
}

Symbol* Symbol::resolve(const symbol_t& target)
{
    for (Symbol* scope = this; scope != nullptr; scope = scope->parent) {
        for (Symbol* child = scope->firstChild; child != nullptr; child = child->nextSibling) {
            if (child->symbol == target) {
                return child;
            }
        }
    }
    return nullptr;
}

Symbol* Symbol::getChild(int32_t index)
{
    Symbol* found = nullptr;
    for (Symbol* child = firstChild; child != nullptr; child = child->nextSibling) {
        if (child->fieldIndex == index) {
            found = child;
        }
    }
    return found;
}

// Offsets add with wrap-around: they are table indices, never near the
// limits, and the sum must not be undefined when they are.
int32_t Symbol::getOffset() const
{
    uint32_t sum = 0;
    for (const Symbol* node = this; node != nullptr; node = node->parent) {
        sum += uint32_t(node->offset);
    }
    return int32_t(sum);
}

void Symbol::setOffset(int32_t absolute)
{
    uint32_t above = 0;
    for (const Symbol* node = parent; node != nullptr; node = node->parent) {
        above += uint32_t(node->offset);
    }
    offset = int32_t(uint32_t(absolute) - above);
}

void Symbol::print(std::string& indent) const
{
    printTree(std::cout, indent);
    indent += "    ";
}

// One string serves the whole walk: each level appends its four blanks and
// cuts them off again when its children are done, so a deep tree costs no
// copy per level.
void Symbol::printTree(std::ostream& out, std::string& indent) const
{
    out << indent << "name: '" << name << "', array: " << lower << " to " << upper
        << ", size: " << uint32_t(size) << ", offset: " << uint32_t(offset)
        << ", ref: " << (ref ? 1 : 0) << ", type: " << type.toString() << '\n';
    std::string::size_type length = indent.size();
    indent += "    ";
    for (const Symbol* child = firstChild; child != nullptr; child = child->nextSibling) {
        child->printTree(out, indent);
    }
    indent.resize(length);
}

int Symbol::visitBlockStatement(BlockStatement* statement)
{
    addFrame(statement->frame);
    return AbstractStatementVisitor::visitBlockStatement(statement);
}

int Symbol::visitIterationStatement(IterationStatement* statement)
{
    const symbol_t& variable = statement->variable;
    Symbol* node = addDeclaration(variable.getName(), variable.getType(), nullptr);
    if (node != nullptr) {
        node->symbol = variable;
    }
    return AbstractStatementVisitor::visitIterationStatement(statement);
}
