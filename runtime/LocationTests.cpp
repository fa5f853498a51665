/*
 * Decides whether a formula depends only on process locations, constants and clock variables, and
 * gathers the distinct (process, location) pairs it tests. readsOnlyLocations walks the expression
 * tree by exact runtime class, and codeReadsOnlyLocations checks compiled byte code, following
 * every reachable instruction and accepting only listed opcodes and fixed-index loads. Any refusal
 * makes collectLocationTests return false with the list emptied.
 */
#include "runtime/LocationTests.h"

#include "runtime/AndExpr.h"
#include "runtime/OrExpr.h"
#include "runtime/Program.h"
#include "runtime/ProgramExpression.h"
#include "runtime/TrivialExpression.h"
#include "runtime/Variable.h"
#include "runtime/VariableTable.h"

#include <typeinfo>

namespace {

// Adds each (process, location) pair once, found by a linear search.
void addTest(std::vector<LocationTest>& tests, const LocationVariable& v) {
    for (const LocationTest& t : tests) {
        if (t.process == v.process && t.location == v.location) return;
    }
    tests.push_back({v.process, v.location});
}

// A variable the byte code may read by a fixed index: one whose value needs
// no state, or a location test.
bool readsOnlyLocations(Variable* v, std::vector<LocationTest>& tests) {
    // typeid compares exact classes, so subclasses of these variable kinds are refused.
    if (typeid(*v) == typeid(LocationVariable)) {
        addTest(tests, static_cast<const LocationVariable&>(*v));
        return true;
    }
    return typeid(*v) == typeid(ConstantVariable) || typeid(*v) == typeid(ClockVariable);
}

// Walks every instruction reachable from the entry. Indices computed at run
// time (LOAD, LOADN, COMPAREN) might reach any entry of the table, so their
// code is refused with the writes, calls and zone tests.
bool codeReadsOnlyLocations(const Program& program, uint32_t entry, std::vector<LocationTest>& tests) {
    // A depth-first walk with an explicit stack; seen marks each address, so loops and shared code
    // are checked once.
    const std::vector<int32_t>& code = program.getCode();
    const VariableTable& variables = *program.getVariables();
    std::vector<bool> seen(code.size(), false);
    std::vector<uint32_t> pending{entry};
    auto follow = [&](int64_t address) {
        if (address < 0 || uint64_t(address) >= code.size()) return false;
        if (!seen[size_t(address)]) pending.push_back(uint32_t(address));
        return true;
    };
    while (!pending.empty()) {
        const uint32_t a = pending.back();
        pending.pop_back();
        if (a >= code.size()) return false;
        if (seen[a]) continue;
        seen[a] = true;
        const int32_t op = code[a];
        // An unknown opcode, or operands running past the end of the code, refuses the whole
        // program.
        if (op < 0 || op > Program::lastOpcode) return false;
        const uint32_t next = a + 1 + uint32_t(Program::operandCount(op));
        if (next > code.size()) return false;
        switch (op) {
        case Program::HALT:
            // HALT ends this path with no successor.
            continue;
        case Program::JMP:
            // An unconditional jump continues only at its target.
            if (!follow(code[a + 1])) return false;
            continue;
        case Program::JMPZ:
            // A conditional jump may go either way: its target is queued here and the next
            // instruction below.
            if (!follow(code[a + 1])) return false;
            break;
        case Program::LID: {
            // A load by a fixed table index is accepted only if that entry is a location, constant
            // or clock variable.
            const int32_t i = code[a + 1];
            if (i < 0 || uint32_t(i) >= variables.size() || !readsOnlyLocations(variables.get(uint32_t(i)), tests))
                return false;
            break;
        }
        case Program::PUSH:
        case Program::PLUS:
        case Program::MULT:
        case Program::DIV:
        case Program::MOD:
        case Program::BAND:
        case Program::BOR:
        case Program::BXOR:
        case Program::BLSH:
        case Program::BRSH:
        case Program::AND:
        case Program::LT:
        case Program::LE:
        case Program::EQ:
        case Program::MIN:
        case Program::MAX:
        case Program::UMINUS:
        case Program::NOT:
        case Program::COPY:
        case Program::POP:
        case Program::SWAP:
        case Program::ARRAY:
        case Program::NOP:
            break;
        default:
            return false;
        }
        // Running off the end of the code, where next equals its size, also refuses the program.
        if (!follow(next)) return false;
    }
    return true;
}

// Constants are accepted, and not, and and or recurse into their operands; compiled code is
// checked instruction by instruction, and any other class is refused.
bool readsOnlyLocations(Expression* e, std::vector<LocationTest>& tests) {
    const std::type_info& kind = typeid(*e);
    if (kind == typeid(Constant)) return true;
    if (kind == typeid(NotExpression)) return readsOnlyLocations(static_cast<NotExpression*>(e)->getOperand().get(), tests);
    if (kind == typeid(AndExpr)) {
        AndExpr* a = static_cast<AndExpr*>(e);
        return readsOnlyLocations(a->getLeft().get(), tests) && readsOnlyLocations(a->getRight().get(), tests);
    }
    if (kind == typeid(OrExpr)) {
        OrExpr* o = static_cast<OrExpr*>(e);
        return readsOnlyLocations(o->getLeft().get(), tests) && readsOnlyLocations(o->getRight().get(), tests);
    }
    if (kind == typeid(ProgramExpression)) {
        ProgramExpression* p = static_cast<ProgramExpression*>(e);
        return codeReadsOnlyLocations(*p->program, p->entry, tests);
    }
    if (kind == typeid(LocationVariable) || kind == typeid(ConstantVariable) || kind == typeid(ClockVariable))
        return readsOnlyLocations(static_cast<Variable*>(e), tests);
    return false;
}

} // namespace

bool collectLocationTests(Expression* formula, std::vector<LocationTest>& tests) {
    // A null formula is refused, and the list is cleared again on failure, so no partial list from
    // a refused formula is returned.
    tests.clear();
    if (formula != nullptr && readsOnlyLocations(formula, tests)) return true;
    tests.clear();
    return false;
}
