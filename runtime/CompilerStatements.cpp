// Statements and user functions. A function has one fixed storage of static
// variables (entry address, result address, parameters and locals), so
// functions are not re-entrant; the loader refuses recursion.

#include "runtime/Compiler.h"

#include "runtime/CompilerErrors.h"
#include "runtime/Program.h"
#include "runtime/Symbol.h"
#include "runtime/Variable.h"
#include "runtime/VariableTable.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>

using KELM::expression_t;
using KELM::position_t;
namespace M = compilerMessages;

namespace {

int negated(int v) {
    return static_cast<int>(0u - static_cast<unsigned>(v));
}

// Sets the current layout node for a function body and puts the previous
// one back, also when the body's code throws.
class LayoutScope {
public:
    LayoutScope(Compiler* compiler, Symbol* node) : compiler(compiler), saved(compiler->getLayout()) {
        compiler->setLayout(node);
    }
    ~LayoutScope() { compiler->setLayout(saved); }
    LayoutScope(const LayoutScope&) = delete;
    LayoutScope& operator=(const LayoutScope&) = delete;

private:
    Compiler* compiler;
    Symbol* saved;
};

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

// The variable of an iteration statement: its node has no declaration
// record, as a parameter's, but its symbol was declared with one.
bool isIterationVariable(const Symbol* node) {
    return node->declaration == nullptr && node->symbol != KELM::symbol_t() &&
           node->symbol.getData() != nullptr;
}

} // namespace

int Compiler::visitEmptyStatement(KELM::EmptyStatement*) {
    return 0;
}

int Compiler::visitExprStatement(KELM::ExprStatement* statement) {
    const expression_t& e = statement->expression;
    compileCode(e);
    program->emit(spanOf(e), Program::POP);
    return 0;
}

// C(init) pop; S: R(cond) jmpz J; body; C(step) pop jmp S; J:
int Compiler::visitForStatement(KELM::ForStatement* statement) {
    compileCode(statement->initialiser);
    program->emit(spanOf(statement->initialiser), Program::POP);
    const unsigned start = program->label();
    compileRValue(statement->condition);
    const unsigned jump = program->label();
    program->emit(spanOf(statement->condition), Program::JMPZ, 0);
    statement->body->accept(this);
    compileCode(statement->step);
    program->emit(spanOf(statement->step), Program::POP);
    program->emit(spanOf(statement->step), Program::JMP, static_cast<int>(start));
    program->patch(jump + 1, static_cast<int>(program->label()));
    return 0;
}

// The body runs for v = lo .. hi; the address of v stays on the stack
// through the body and the test comes after it.
int Compiler::visitIterationStatement(KELM::IterationStatement* statement) {
    const std::pair<int, int> bounds = evaluateBounds(statement->variable.getType());
    const int lower = bounds.first, upper = bounds.second;
    if (upper < lower) {
        return 0;
    }
    const position_t none;
    Symbol* node = layout->resolve(statement->variable);
    if (node == nullptr) {
        throwBug(M::notAReference);
    }
    const int address = node->getOffset();
    program->emit(none, Program::PUSH, address);
    program->emit(none, Program::PUSH, lower);
    program->emit(none, Program::STORE);
    const unsigned start = program->label();
    statement->body->accept(this);
    program->emit(none, Program::LOAD);
    program->emit(none, Program::PUSH, negated(upper));
    program->emit(none, Program::PLUS);
    const unsigned jump = program->label();
    program->emit(none, Program::JMPZ, 0);
    program->emit(none, Program::PUSH, address);
    program->emit(none, Program::PUSH, 1);
    program->emit(none, Program::INCREMENT);
    program->emit(none, Program::JMP, static_cast<int>(start));
    program->patch(jump + 1, static_cast<int>(program->label()));
    return 0;
}

// S: R(cond) jmpz J; body; jmp S; J:
int Compiler::visitWhileStatement(KELM::WhileStatement* statement) {
    const position_t span = spanOf(statement->condition);
    const unsigned start = program->label();
    compileRValue(statement->condition);
    const unsigned jump = program->label();
    program->emit(span, Program::JMPZ, 0);
    statement->body->accept(this);
    program->emit(span, Program::JMP, static_cast<int>(start));
    program->patch(jump + 1, static_cast<int>(program->label()));
    return 0;
}

// S: body; R(cond) not jmpz S
int Compiler::visitDoWhileStatement(KELM::DoWhileStatement* statement) {
    const position_t span = spanOf(statement->condition);
    const unsigned start = program->label();
    statement->body->accept(this);
    compileRValue(statement->condition);
    program->emit(span, Program::NOT);
    program->emit(span, Program::JMPZ, static_cast<int>(start));
    return 0;
}

// The block's int and bool locals get their initial values at every entry;
// all locals of a function hang below the function's node.
int Compiler::visitBlockStatement(KELM::BlockStatement* statement) {
    const KELM::frame_t& frame = statement->frame;
    for (uint32_t i = 0; i < frame.getSize(); ++i) {
        Symbol* node = layout->resolve(frame[static_cast<int32_t>(i)]);
        if (node != nullptr && node->initialised) {
            if (node->initialiser.empty()) {
                compileAssignment(node, defaultInitialiser(node));
            } else {
                compileAssignment(node, node->initialiser);
            }
        }
    }
    for (KELM::Statement* s : *statement) {
        s->accept(this);
    }
    return 0;
}

int Compiler::visitSwitchStatement(KELM::SwitchStatement*) {
    throwBug(M::notImplemented);
}

int Compiler::visitCaseStatement(KELM::CaseStatement*) {
    throwBug(M::notImplemented);
}

int Compiler::visitDefaultStatement(KELM::DefaultStatement*) {
    throwBug(M::notImplemented);
}

// R(cond) jmpz J; then [jmp K]; J: [else; K:]
int Compiler::visitIfStatement(KELM::IfStatement* statement) {
    const position_t span = spanOf(statement->condition);
    compileRValue(statement->condition);
    const unsigned jump = program->label();
    program->emit(span, Program::JMPZ, 0);
    statement->thenBranch->accept(this);
    if (statement->elseBranch != nullptr) {
        const unsigned skip = program->label();
        program->emit(span, Program::JMP, 0);
        program->patch(jump + 1, static_cast<int>(program->label()));
        statement->elseBranch->accept(this);
        program->patch(skip + 1, static_cast<int>(program->label()));
    } else {
        program->patch(jump + 1, static_cast<int>(program->label()));
    }
    return 0;
}

int Compiler::visitBreakStatement(KELM::BreakStatement*) {
    throwBug(M::notImplemented);
}

int Compiler::visitContinueStatement(KELM::ContinueStatement*) {
    throwBug(M::notImplemented);
}

// The caller put the address of its result variable into word A + 1.
int Compiler::visitReturnStatement(KELM::ReturnStatement* statement) {
    const expression_t& e = statement->value;
    if (!e.empty()) {
        program->emit(spanOf(e), Program::LID, layout->returnIndex);
        Symbol* node = compileCode(e);
        if (node != nullptr) {
            program->emit(spanOf(e), Program::ASSIGNN, node->size);
        } else {
            program->emit(spanOf(e), Program::STORE);
        }
    }
    program->emit(position_t(), Program::RETURN);
    return 0;
}

void Compiler::compileAssignment(Symbol* n, const expression_t& e) {
    const position_t span = spanOf(e);
    program->emit(span, Program::PUSH, n->getOffset());
    compileRValue(e);
    if (n->type.is(KELM::BOOL) && !e.getType().is(KELM::BOOL)) {
        program->emit(span, Program::NOT);
        program->emit(span, Program::NOT);
    }
    program->emit(span, Program::STOREN, n->size);
    program->emit(span, Program::POP);
}

void Compiler::compileFunction(Symbol* f) {
    variables->addConstant(static_cast<int>(program->label()));
    f->returnIndex = static_cast<int>(variables->size());
    variables->addStatic("return", INT_MIN, INT_MAX);
    Symbol* result = f->firstChild;
    {
        NameScope scope(names);
        names += f->name;
        names += '.';
        for (Symbol* child = result->nextSibling; child != nullptr; child = child->nextSibling) {
            if (child->declaration == nullptr) {
                child->parameter = true;
            }
            addVariableAt(scope.size, child, isIterationVariable(child));
        }
    }
    {
        LayoutScope scope(this, f);
        static_cast<KELM::FunctionRecord*>(f->declaration)->body->accept(this);
    }
    if (result->type.is(KELM::VOID)) {
        program->emit(position_t(), Program::RETURN);
    }
}

void Compiler::addVariable(const std::string& prefix, Symbol* n) {
    NameScope scope(names);
    names += prefix;
    addVariableAt(scope.size, n);
}

// The name of n's variables is names[base ..] followed by n's own name.
// The variable of an iteration over an empty range is never written (the
// loop has no code), so its empty range is no error.
void Compiler::addVariableAt(std::size_t base, Symbol* n, bool emptyRangeAllowed) {
    NameScope scope(names);
    names += n->name;
    n->setOffset(static_cast<int>(variables->size()));
    const KELM::type_t& type = n->type;
    if (n->ref) {
        addStaticNamed(base, 0, INT_MAX);
        computeSize(n->firstChild);
    } else if (type.is(KELM::ARRAY)) {
        const std::pair<int, int> bounds = evaluateBounds(type.getArraySize());
        n->lower = bounds.first;
        n->upper = bounds.second;
        const std::size_t end = names.size();
        const long long count = n->upper < n->lower ? 0 : static_cast<long long>(n->upper) - n->lower + 1;
        for (long long i = n->lower; i <= n->upper; ++i) {
            appendElementName(base, end, i);
            addVariableAt(base, n->firstChild);
            if (i == n->lower) {
                checkArraySize(n->getOffset(), count, n->firstChild->size);
            }
        }
    } else if (type.is(KELM::STRUCT)) {
        const std::size_t end = names.size();
        for (Symbol* field = n->firstChild; field != nullptr; field = field->nextSibling) {
            names.resize(end);
            names += '.';
            addVariableAt(base, field);
        }
    } else if (type.is(KELM::INT) || type.is(KELM::SCALAR)) {
        int lower = INT_MIN, upper = INT_MAX;
        if (type.is(KELM::RANGE)) {
            const std::pair<int, int> bounds = evaluateBounds(type);
            lower = bounds.first;
            upper = bounds.second;
            if (upper < lower && !emptyRangeAllowed) {
                throwCompileError(M::upperBelowLower, type.getPosition());
            }
        }
        addStaticNamed(base, lower, upper);
    } else if (type.is(KELM::BOOL)) {
        addStaticNamed(base, 0, 1);
    } else if (type.is(KELM::CLOCK)) {
        throwCompileError(M::clockNotAllowed, type.getPosition());
    } else if (type.is(KELM::CHANNEL)) {
        throwCompileError(M::channelNotAllowed, type.getPosition());
    } else {
        throwBug(M::cannotAddVariable);
    }
    n->size = static_cast<int>(variables->size()) - n->getOffset();
}

// Variable-table indices are 32-bit: storage above 2147483647 entries is
// refused as exhausted memory, before the table grows that far.
void Compiler::checkArraySize(int offset, long long count, int elementSize) {
    if (static_cast<long long>(offset) + count * std::max(elementSize, 1) > INT_MAX) {
        throw std::bad_alloc();
    }
}

// Kept apart so that the name's copy is no part of the recursive frames.
void Compiler::addStaticNamed(std::size_t base, int lower, int upper) {
    variables->addStatic(names.substr(base), lower, upper);
}

// Cuts names back to end and appends "[index]"; the element's prefix, from
// base on, is cut to 254 characters as the bounded formatting of
// "%s[%d]" into 255 bytes leaves it.
void Compiler::appendElementName(std::size_t base, std::size_t end, long long index) {
    names.resize(end);
    char digits[24];
    std::snprintf(digits, sizeof digits, "[%lld]", index);
    names += digits;
    if (names.size() - base > 254) {
        names.resize(base + 254);
    }
}
