/*
 * Sets up the compiler's process-wide flags, constant cache and dump buffers, and gives
 * compile-time evaluation by running throwaway code in the shared program. evaluate and
 * evaluateInto append an expression's code after a mark and run it from there. TemporaryCode
 * rewinds the program and trims the variable table on every exit.
 */
#include "runtime/Compiler.h"

#include "runtime/CompilerErrors.h"
#include "runtime/Exceptions.h"
#include "runtime/Program.h"
#include "runtime/ProgramExpression.h"
#include "runtime/Symbol.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "runtime/Variable.h"
#include "runtime/VariableTable.h"

#include <cstdlib>

using KELM::expression_t;

// The flags are read in this order, before the program's entry.
bool Compiler::debugVm = std::getenv("TEMPEX_DEBUG_VM") != nullptr;
bool Compiler::compileOnly = std::getenv("TEMPEX_COMPILE_ONLY") != nullptr;
bool Compiler::forceFullPriorityOrder = std::getenv("TEMPEX_FORCE_FULL_PRIORITY_ORDER") != nullptr;

std::ostringstream Compiler::expressionsDump;
std::ostringstream Compiler::edgesDump;
std::ostringstream Compiler::locationsDump;
std::vector<int> Compiler::initialLocationsDump;
std::map<int, Ref<Expression>> Compiler::constantCache;

Compiler::Compiler(KELM::TimedAutomataSystem* system)
    : parsedSystem(system), layout(nullptr), nextValue(0), clockMagnitudeSum(0),
      withoutSpan(false) {
    scalarsetInfo.init(this);
}

// Members go in reverse order of declaration: the table of values, then
// the program before the variable table it holds, then the system.
Compiler::~Compiler() = default;

// In compile-only mode each call emits a fresh PUSH and HALT fragment, so every constant gets its
// own entry to dump; otherwise the first request for a value creates the Constant and later
// requests reuse it.
Ref<Expression> Compiler::makeConstant(int value) {
    if (compileOnly) {
        unsigned entry = program->label();
        program->emit(KELM::position_t(), Program::PUSH, value);
        program->emit(KELM::position_t(), Program::HALT);
        return new ProgramExpression(program, entry);
    }
    Ref<Expression>& entry = constantCache[value];
    if (entry.get() == nullptr) {
        entry = new Constant(value);
    }
    return entry;
}

namespace {

// Cuts temporary code and variables back when an evaluation ends, whether
// it answers or throws.
class TemporaryCode {
public:
    TemporaryCode(Program* program, VariableTable* variables)
        : program(program), variables(variables), entry(program->mark()),
          size(variables->size()) {}
    // Runs on return and on exception alike; the program is always rewound to the mark, and the
    // variable table is cut back to its earlier size unless keepVariables was set.
    ~TemporaryCode() {
        program->rewind(entry);
        if (!keepVariables) {
            variables->truncate(size);
        }
    }
    TemporaryCode(const TemporaryCode&) = delete;
    TemporaryCode& operator=(const TemporaryCode&) = delete;

    Program* const program;
    VariableTable* const variables;
    const unsigned entry;
    const std::size_t size;
    bool keepVariables = false;
};

} // namespace

int Compiler::evaluate(const expression_t& e) {
    TemporaryCode scope(program, variables);
    compileRValue(e);
    program->emit(e.getPosition(), Program::HALT);
    // run starts at the mark taken before compiling, so only this expression's code executes; top
    // indexes the result word on the stack.
    unsigned top = program->run(nullptr, scope.entry);
    return program->getStack()[top];
}

bool Compiler::evaluateInto(const expression_t& e, std::vector<int>& out, bool asReference) {
    TemporaryCode scope(program, variables);
    Symbol* node = nullptr;
    if (asReference) {
        node = compileCode(e);
    } else {
        compileRValue(e);
    }
    program->emit(e.getPosition(), Program::HALT);
    unsigned top = program->run(nullptr, scope.entry);
    const int* stack = program->getStack();
    // Stack words 1 through top go in front of out's existing contents; for example, top 3 puts
    // stack[1], stack[2] and stack[3] at out's front.
    out.insert(out.begin(), stack + 1, stack + 1 + top);
    scope.keepVariables = node != nullptr;
    return scope.keepVariables;
}

expression_t substituteConstant(const expression_t& e, const KELM::symbol_t& s, int v) {
    if (e.empty()) {
        return e;
    }
    // Only identifiers bound to s itself are replaced; leaves are returned as they are, and inner
    // nodes are cloned and rebuilt child by child.
    if (e.getKind() == KELM::IDENTIFIER && e.getSymbol() == s) {
        return expression_t::createConstant(v, e.getPosition());
    }
    if (e.getSize() == 0) {
        return e;
    }
    expression_t copy = e.clone();
    for (uint32_t i = 0; i < e.getSize(); ++i) {
        copy[i] = substituteConstant(e[i], s, v);
    }
    return copy;
}

Variable* Compiler::getVariable(int index) const {
    return variables->get(index);
}

KELM::position_t Compiler::spanOf(const expression_t& e) const {
    // withoutSpan gives the code of a clock comparison an empty position.
    return withoutSpan ? KELM::position_t() : e.getPosition();
}

// Out of line, so that the bound expressions stay out of the frames of the
// recursive generators that call it.
__attribute__((noinline)) std::pair<int, int> Compiler::evaluateBounds(const KELM::type_t& ranged) {
    const std::pair<expression_t, expression_t> range = ranged.getRange();
    // The lower bound is evaluated before the upper one, and neither evaluation leaves code
    // behind.
    const int lower = evaluate(range.first);
    return {lower, evaluate(range.second)};
}

unsigned Compiler::here() const {
    return program->size();
}

int Compiler::takeValue() {
    // values is consumed in order from nextValue; reading past its end is reported as a bug.
    if (nextValue >= values.size()) {
        throwBug("Initial value missing");
    }
    return values[nextValue++];
}
