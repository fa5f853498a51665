// The interpreter: every instruction from its inputs to its result or its
// failure at the failing instruction's span, calls and returns, and a
// randomised cross-check of straight-line code against a 64-bit reference.
#include "runtime/Program.h"

#include "ProgramTesting.h"
#include "TestState.h"
#include "parser/SystemLoader.h"
#include "runtime/ClockTable.h"
#include "runtime/ProgramExpression.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/VariableTable.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>

using P = Program;

namespace {

// The table of the test programs: a constant, two state integers of range
// 0..3 and three statics of range -100..100.
enum { CONST7 = 0, X = 1, Y = 2, A = 3, B = 4, C = 5 };

// Each test builds its own Machine, so the table, program and state start fresh. The enum above
// matches the order in which entries are added here: the constant at 0, the regulars at 1 and 2,
// the statics at 3 to 5.
struct Machine {
    Ref<VariableTable> table = new VariableTable();
    Ref<Program> program;
    TestState state;

    Machine()
    {
        // Declares the two state integers with range 0..3, which the regular entries below read.
        // The destructor clears the declaration again so no later test sees it.
        defineVariables({{"x", 0, 3, 0}, {"y", 0, 3, 0}});
        table->addConstant(7);
        // The regular entries at X and Y refer to state integers 0 and 1, so with the state set
        // below, X reads 1 and Y reads 2.
        table->addRegular(0);
        table->addRegular(1);
        table->addStatic("a", -100, 100);
        table->addStatic("b", -100, 100);
        table->addStatic("c", -100, 100);
        program = new Program(table);
        // These are the values the cases expect from X and Y. They are also what `after` lists
        // when no store touches them.
        state.integers = {1, 2};
    }
    ~Machine() { defineVariables({}); }
    // Reads any entry through the machine's state, so a static's value and a state integer are
    // read the same way.
    int32_t value(int index) { return table->get(uint32_t(index))->evaluate(&state); }
};

// One case of the table-driven tests. Either `error` is none and `result` is checked, or `error`
// names the message and `failing` the index of the instruction whose span the failure must carry.
struct RunCase {
    const char* name;
    Code code;            // a halt is appended
    int32_t result;       // the top of the stack at the halt
    const char* error;    // or the message of the failure
    int failing;          // at the span of this instruction
    std::vector<int32_t> after; // x, y, a, b, c afterwards (empty: not checked)
};

const char* const none = nullptr;

// Runs one case on a fresh machine and checks the result or the failure. If `after` is given, it
// also checks the variables afterwards, even when the run failed.
void check(const RunCase& c)
{
    Machine m;
    // The statics are set to 0 first, so `after` can list them as 0 when no case stores to them.
    for (int v : {A, B, C}) m.table->get(uint32_t(v))->setValue(nullptr, 0);
    Code code = c.code;
    code.push_back({P::HALT});
    // Plain emission puts a label before each instruction, so the optimiser leaves the code as
    // written and the k-th instruction keeps spanOf(k).
    emitAll(*m.program, code, true);
    try {
        // run starts at address 0 and answers the stack index of the top. Index 0 holds the 0
        // below the program's values, so an empty stack gives 0.
        uint32_t r = m.program->run(&m.state, 0);
        EXPECT_EQ(none, c.error) << c.name;
        // With r at 0 nothing was pushed, so the expected result is 0, as in the "halt alone"
        // case.
        EXPECT_EQ(c.result, r == 0 ? 0 : m.program->getStack()[r]) << c.name;
    } catch (const CannotEvaluateExpression& e) {
        ASSERT_NE(none, c.error) << c.name << ": " << e.what();
        EXPECT_STREQ(c.error, e.what()) << c.name;
        // The failure's position must be exactly the failing instruction's span, start and end
        // alike; spanOf(k) runs from 10k to 10k + 5.
        EXPECT_EQ(spanOf(c.failing).start, e.getPosition().first) << c.name;
        EXPECT_EQ(spanOf(c.failing).end, e.getPosition().second) << c.name;
    }
    // Checked after a failure too: stores done before the failing instruction stay.
    if (!c.after.empty()) {
        std::vector<int32_t> after = {m.state.integers[0], m.state.integers[1], m.value(A),
                                      m.value(B), m.value(C)};
        EXPECT_EQ(c.after, after) << c.name;
    }
}

// The messages of CannotEvaluateExpression that the cases and the reference machine compare
// against.
const char* const divZero = "Division by zero";
const char* const leftNegative = "Left shift count is negative";
const char* const rightNegative = "Right shift count is negative";
const char* const outOfRange = "Assignment is out of range";
const char* const badIndex = "Index out of range";

} // namespace

TEST(ProgramRun, Arithmetic)
{
    // Operands come with the right one on top: push a, push b, op computes a op b. ARRAY's
    // operands are the bound and the element size: base 10, index 3 and ARRAY 4 2 give 10 + 3 * 2
    // = 16, while index 4 or -1 fails. Jump targets are word addresses, and push and the jumps
    // take two words each.
    const std::vector<RunCase> cases = {
        {"halt alone", {}, 0, none, 0, {}},
        {"push", {{P::PUSH, 7}}, 7, none, 0, {}},
        {"plus wraps", {{P::PUSH, INT_MAX}, {P::PUSH, 1}, {P::PLUS}}, INT_MIN, none, 0, {}},
        {"mult wraps", {{P::PUSH, INT_MAX}, {P::PUSH, 2}, {P::MULT}}, -2, none, 0, {}},
        {"mult of negatives", {{P::PUSH, -3}, {P::PUSH, -4}, {P::MULT}}, 12, none, 0, {}},
        {"div truncates", {{P::PUSH, -7}, {P::PUSH, 2}, {P::DIV}}, -3, none, 0, {}},
        {"div by a negative", {{P::PUSH, 7}, {P::PUSH, -2}, {P::DIV}}, -3, none, 0, {}},
        {"mod takes a's sign", {{P::PUSH, -7}, {P::PUSH, 2}, {P::MOD}}, -1, none, 0, {}},
        {"mod by a negative", {{P::PUSH, 7}, {P::PUSH, -2}, {P::MOD}}, 1, none, 0, {}},
        {"INT_MIN / -1 wraps", {{P::PUSH, INT_MIN}, {P::PUSH, -1}, {P::DIV}}, INT_MIN, none, 0, {}},
        {"INT_MIN % -1", {{P::PUSH, INT_MIN}, {P::PUSH, -1}, {P::MOD}}, 0, none, 0, {}},
        {"5 / -1", {{P::PUSH, 5}, {P::PUSH, -1}, {P::DIV}}, -5, none, 0, {}},
        {"div by zero", {{P::PUSH, 5}, {P::PUSH, 0}, {P::DIV}}, 0, divZero, 2, {}},
        {"mod by zero", {{P::PUSH, 5}, {P::PUSH, 0}, {P::MOD}}, 0, divZero, 2, {}},
        {"band", {{P::PUSH, 12}, {P::PUSH, 10}, {P::BAND}}, 8, none, 0, {}},
        {"bor", {{P::PUSH, 12}, {P::PUSH, 10}, {P::BOR}}, 14, none, 0, {}},
        {"bxor", {{P::PUSH, 12}, {P::PUSH, 10}, {P::BXOR}}, 6, none, 0, {}},
        {"blsh counts mod 32", {{P::PUSH, 1}, {P::PUSH, 33}, {P::BLSH}}, 2, none, 0, {}},
        {"blsh into the sign", {{P::PUSH, 3}, {P::PUSH, 31}, {P::BLSH}}, INT_MIN, none, 0, {}},
        {"blsh of a negative", {{P::PUSH, -1}, {P::PUSH, 4}, {P::BLSH}}, -16, none, 0, {}},
        {"blsh negative count", {{P::PUSH, 1}, {P::PUSH, -1}, {P::BLSH}}, 0, leftNegative, 2, {}},
        {"brsh fills the sign", {{P::PUSH, -8}, {P::PUSH, 1}, {P::BRSH}}, -4, none, 0, {}},
        {"brsh by 31", {{P::PUSH, INT_MIN}, {P::PUSH, 31}, {P::BRSH}}, -1, none, 0, {}},
        {"brsh counts mod 32", {{P::PUSH, 64}, {P::PUSH, 34}, {P::BRSH}}, 16, none, 0, {}},
        {"brsh negative count", {{P::PUSH, 1}, {P::PUSH, -1}, {P::BRSH}}, 0, rightNegative, 2, {}},
        {"and", {{P::PUSH, 2}, {P::PUSH, -3}, {P::AND}}, 1, none, 0, {}},
        {"and of 0 left", {{P::PUSH, 0}, {P::PUSH, 3}, {P::AND}}, 0, none, 0, {}},
        {"and of 0 right", {{P::PUSH, 3}, {P::PUSH, 0}, {P::AND}}, 0, none, 0, {}},
        {"lt is signed", {{P::PUSH, -1}, {P::PUSH, 0}, {P::LT}}, 1, none, 0, {}},
        {"lt of equals", {{P::PUSH, 4}, {P::PUSH, 4}, {P::LT}}, 0, none, 0, {}},
        {"le of equals", {{P::PUSH, 4}, {P::PUSH, 4}, {P::LE}}, 1, none, 0, {}},
        {"le", {{P::PUSH, 5}, {P::PUSH, 4}, {P::LE}}, 0, none, 0, {}},
        {"eq", {{P::PUSH, 4}, {P::PUSH, 4}, {P::EQ}}, 1, none, 0, {}},
        {"eq of different", {{P::PUSH, 4}, {P::PUSH, -4}, {P::EQ}}, 0, none, 0, {}},
        {"min", {{P::PUSH, -4}, {P::PUSH, 3}, {P::MIN}}, -4, none, 0, {}},
        {"max", {{P::PUSH, -4}, {P::PUSH, 3}, {P::MAX}}, 3, none, 0, {}},
        {"uminus", {{P::PUSH, 5}, {P::UMINUS}}, -5, none, 0, {}},
        {"uminus wraps", {{P::PUSH, INT_MIN}, {P::UMINUS}}, INT_MIN, none, 0, {}},
        {"not of 0", {{P::PUSH, 0}, {P::NOT}}, 1, none, 0, {}},
        {"not of -5", {{P::PUSH, -5}, {P::NOT}}, 0, none, 0, {}},
        {"copy", {{P::PUSH, 3}, {P::COPY}, {P::PLUS}}, 6, none, 0, {}},
        {"pop", {{P::PUSH, 3}, {P::PUSH, 4}, {P::POP}}, 3, none, 0, {}},
        {"swap", {{P::PUSH, 3}, {P::PUSH, 4}, {P::SWAP}, {P::LT}}, 0, none, 0, {}},
        {"nop", {{P::PUSH, 3}, {P::NOP}}, 3, none, 0, {}},
        {"array", {{P::PUSH, 10}, {P::PUSH, 3}, {P::ARRAY, 4, 2}}, 16, none, 0, {}},
        {"array first", {{P::PUSH, 10}, {P::PUSH, 0}, {P::ARRAY, 4, 2}}, 10, none, 0, {}},
        {"array wraps", {{P::PUSH, INT_MAX}, {P::PUSH, 1}, {P::ARRAY, 2, 1}}, INT_MIN, none, 0, {}},
        {"array past the end", {{P::PUSH, 10}, {P::PUSH, 4}, {P::ARRAY, 4, 2}}, 0, badIndex, 2, {}},
        {"array below 0", {{P::PUSH, 10}, {P::PUSH, -1}, {P::ARRAY, 4, 2}}, 0, badIndex, 2, {}},
        {"cexpr without a state", {{P::PUSH, 1}, {P::PUSH, 0}, {P::PUSH, 3}, {P::CEXPR, 1}},
         1, none, 0, {}},
        // Addresses: push (0), jmp (2), push (4), halt (6).
        {"jmp", {{P::PUSH, 1}, {P::JMP, 6}, {P::PUSH, 2}}, 1, none, 0, {}},
        // push (0), push (2), jmpz (4), push (6), halt (8).
        {"jmpz taken", {{P::PUSH, 5}, {P::PUSH, 0}, {P::JMPZ, 8}, {P::PUSH, 6}}, 5, none, 0, {}},
        {"jmpz not taken", {{P::PUSH, 5}, {P::PUSH, 1}, {P::JMPZ, 8}, {P::PUSH, 6}}, 6, none, 0,
         {}},
    };
    // Each case builds its own machine, so no case sees another's stores.
    for (const RunCase& c : cases) check(c);
}

TEST(ProgramRun, Variables)
{
    // STORE leaves the variable index on the stack, so a case may POP it. In "a read after a store
    // sees it", x becomes 3 and both LOAD and LID then read 3, giving 6. LOADN 2 from X pushes x
    // and y, so 1 * 2 + 10 = 12. ASSIGNN takes the target index below the source index. STOREN and
    // ASSIGNN stop at the first value out of range and keep the stores before it.
    const std::vector<RunCase> cases = {
        {"lid", {{P::LID, Y}}, 2, none, 0, {}},
        {"lid of a constant", {{P::LID, CONST7}}, 7, none, 0, {}},
        {"load", {{P::PUSH, X}, {P::LOAD}}, 1, none, 0, {}},
        {"a read after a store sees it",
         {{P::LID, X}, {P::POP}, {P::PUSH, X}, {P::PUSH, 3}, {P::STORE}, {P::POP}, {P::PUSH, X},
          {P::LOAD}, {P::LID, X}, {P::PLUS}},
         6, none, 0, {3, 2, 0, 0, 0}},
        {"loadN", {{P::PUSH, X}, {P::LOADN, 2}, {P::MULT}, {P::PUSH, 10}, {P::PLUS}}, 12, none, 0,
         {}},
        {"loadN 0 drops the index", {{P::PUSH, 9}, {P::PUSH, X}, {P::LOADN, 0}}, 9, none, 0, {}},
        {"store keeps the index", {{P::PUSH, A}, {P::PUSH, -5}, {P::STORE}}, A, none, 0,
         {1, 2, -5, 0, 0}},
        {"store out of range", {{P::PUSH, X}, {P::PUSH, 4}, {P::STORE}}, 0, outOfRange, 2,
         {1, 2, 0, 0, 0}},
        {"an earlier store stays",
         {{P::PUSH, X}, {P::PUSH, 3}, {P::STORE}, {P::POP}, {P::PUSH, Y}, {P::PUSH, 5},
          {P::STORE}},
         0, outOfRange, 6, {3, 2, 0, 0, 0}},
        {"storeN in order", {{P::PUSH, A}, {P::PUSH, 7}, {P::PUSH, 8}, {P::PUSH, 9}, {P::STOREN, 3}},
         A, none, 0, {1, 2, 7, 8, 9}},
        {"storeN stops at the first failure",
         {{P::PUSH, A}, {P::PUSH, 7}, {P::PUSH, 800}, {P::PUSH, 9}, {P::STOREN, 3}}, 0,
         outOfRange, 4, {1, 2, 7, 0, 0}},
        {"storeN 0", {{P::PUSH, A}, {P::STOREN, 0}}, A, none, 0, {1, 2, 0, 0, 0}},
        {"assignN", {{P::PUSH, A}, {P::PUSH, X}, {P::ASSIGNN, 2}}, A, none, 0, {1, 2, 1, 2, 0}},
        {"assignN 0 assigns nothing", {{P::PUSH, A}, {P::PUSH, X}, {P::ASSIGNN, 0}}, A, none, 0,
         {1, 2, 0, 0, 0}},
        {"assignN out of range",
         {{P::PUSH, A}, {P::PUSH, -5}, {P::STORE}, {P::POP}, {P::PUSH, X}, {P::PUSH, A},
          {P::ASSIGNN, 1}},
         0, outOfRange, 6, {1, 2, -5, 0, 0}},
        {"increment", {{P::PUSH, X}, {P::PUSH, 2}, {P::INCREMENT}}, X, none, 0, {3, 2, 0, 0, 0}},
        {"increment out of range", {{P::PUSH, X}, {P::PUSH, 3}, {P::INCREMENT}}, 0, outOfRange, 2,
         {1, 2, 0, 0, 0}},
        {"compareN equal",
         {{P::PUSH, A}, {P::PUSH, X}, {P::ASSIGNN, 2}, {P::PUSH, X}, {P::COMPAREN, 2}}, 1, none,
         0, {}},
        {"compareN differs", {{P::PUSH, A}, {P::PUSH, X}, {P::COMPAREN, 2}}, 0, none, 0, {}},
        {"compareN 0", {{P::PUSH, A}, {P::PUSH, X}, {P::COMPAREN, 0}}, 1, none, 0, {}},
    };
    for (const RunCase& c : cases) check(c);
}

TEST(ProgramRun, ResultsAndExpressions)
{
    Machine m;
    // Address 0 holds a lone halt, and label answers the next address, 1, where push 7 begins.
    m.program->emit(spanOf(0), P::HALT);
    const uint32_t entry = m.program->label();
    m.program->emit(spanOf(0), P::PUSH, 7);
    m.program->emit(spanOf(0), P::HALT);
    // A halt with nothing pushed answers index 0. With no state, code that reads no variable still
    // runs.
    EXPECT_EQ(0u, m.program->run(nullptr, 0));
    EXPECT_EQ(1u, m.program->run(nullptr, entry));
    // Index 0 of the stack is the 0 below every run's values; the run from entry leaves 7 at index
    // 1.
    EXPECT_EQ(0, m.program->getStack()[0]);
    EXPECT_EQ(7, m.program->getStack()[1]);
    // A ProgramExpression runs the program from its entry and evaluates to the top of the stack,
    // so the entry at 0 gives that bottom 0.
    Ref<Expression> empty = new ProgramExpression(m.program, 0);
    Ref<Expression> seven = new ProgramExpression(m.program, entry);
    EXPECT_EQ(0, empty->evaluate(&m.state));
    EXPECT_EQ(7, seven->evaluate(&m.state));
}

// cexpr tests x_i - x_j against the bound on every zone of the state's
// federation, strict when its operand is not 0, and changes nothing.
TEST(ProgramRun, ClockTests)
{
    // No state integers are declared. The clock list starts empty so that the first clock added
    // takes index 0.
    defineVariables({});
    clearClocks();
    // Index 0 is the zones' reference clock and x is index 1, matching the dimension 2 of the
    // federations below.
    addClock("t(0)");
    addClock("x");
    Ref<System> system = new System(0);
    // The symbolic state comes from the system and goes back to it by recycle at the end.
    SymbolicState* state = system->newState();
    // 0 <= x <= 1 or 3 <= x < 5
    dbm::fed_t low(2), high(2);
    // The bounds are raw DBM values, twice the bound plus 1 when non-strict. So 3 is x - t(0) <=
    // 1, 10 is x < 5, and -5 on the pair (0, 1) is -x <= -3, that is x >= 3.
    low.setInit();
    low.constrain(1, 0, 3);
    high.setInit();
    high.constrain(1, 0, 10);
    high.constrain(0, 1, -5);
    // The federation now holds two zones, which the size check after each run expects.
    low.append(high);
    state->zone = low;
    // The record pointer is kept so each run can show the federation was not replaced.
    const dbm::fedrecord_t* record = state->zone.getRecord();

    struct Case {
        int32_t i, j, bound, strict, result;
    };
    // Each case pushes i, j and a plain bound, then runs cexpr with the strictness. Per the cases,
    // the result is 1 when some zone has a point meeting x_i - x_j against the bound. For x > 4
    // the first zone stops at 1, but the second holds 4.5, so 1; for x >= 5 the second zone stops
    // below 5, so 0.
    const std::vector<Case> cases = {
        {1, 0, 0, 1, 0},  // x < 0
        {1, 0, 0, 0, 1},  // x <= 0
        {0, 1, -3, 0, 1}, // x >= 3
        {0, 1, -5, 0, 0}, // x >= 5
        {0, 1, -5, 1, 0}, // x > 5
        {0, 1, -4, 1, 1}, // x > 4
        {0, 1, -1, 0, 1}, // x >= 1
        {0, 1, -1, 1, 1}, // x > 1: only the second zone
        {1, 1, 0, 0, 1},  // x - x <= 0
        {1, 1, 0, 1, 0},  // x - x < 0
    };
    for (const Case& c : cases) {
        // A fresh machine per case, with plain emission so the three pushes and the cexpr stay as
        // written.
        Machine m;
        emitAll(*m.program,
                {{P::PUSH, c.i}, {P::PUSH, c.j}, {P::PUSH, c.bound}, {P::CEXPR, c.strict},
                 {P::HALT}},
                true);
        // The run gets the symbolic state itself, so cexpr reads its federation.
        const uint32_t r = m.program->run(state, 0);
        EXPECT_EQ(c.result, m.program->getStack()[r])
            << c.i << " " << c.j << " " << c.bound << " " << c.strict;
        EXPECT_EQ(record, state->zone.getRecord());
        EXPECT_EQ(2u, state->zone.size());
        // A view that hides the symbolic state passes every test.
        TestState view;
        EXPECT_EQ(1, m.program->getStack()[m.program->run(&view, 0)]);
    }
    // Returns the state to the system and clears the clocks so later tests start with none.
    system->recycle(state);
    clearClocks();
}

// Failures of the variables themselves pass through unchanged.
TEST(ProgramRun, VariableBugsPassThrough)
{
    Machine m;
    // CONST7 is the constant entry, and STORE to it reaches that variable's setValue. Its Bug
    // reaches the test as thrown, not as CannotEvaluateExpression.
    emitAll(*m.program, {{P::PUSH, CONST7}, {P::PUSH, 1}, {P::STORE}, {P::HALT}}, true);
    try {
        m.program->run(&m.state, 0);
        ADD_FAILURE();
    } catch (const Bug& e) {
        EXPECT_STREQ("Variable::setValue() should never be called.", e.what());
    }
    Machine n;
    emitAll(*n.program, {{P::LID, X}, {P::HALT}}, true);
    // Reading a state integer needs a state with integer values. Both no state and a TestState
    // with values cleared end in Bug.
    EXPECT_THROW(n.program->run(nullptr, 0), Bug);
    n.state.values = false;
    EXPECT_THROW(n.program->run(&n.state, 0), Bug);
}

TEST(ProgramRun, UnsupportedOpcode)
{
    Machine m;
    // PUSH 37 is a valid instruction whose words are PUSH then 37. Patching word 0 to 37 turns it
    // into an opcode that emit would refuse, so run meets it directly.
    m.program->emit(spanOf(0), P::PUSH, 37);
    m.program->patch(0, 37);
    try {
        m.program->run(nullptr, 0);
        ADD_FAILURE();
    } catch (const Bug& e) {
        EXPECT_STREQ("Unsupported operation", e.what());
    }
}

// The compiler's call sequence: the function's variable holds its entry;
// results travel through variables; whatever a function leaves on the
// stack is dropped, and the caller's stack below the function index is as
// it was. F calls G from inside its own frame.
TEST(ProgramRun, CallAndReturnFrames)
{
    Machine m;
    Program& p = *m.program;
    // F and G are statics of range 0..INT_MAX that hold code addresses. Their table indices are
    // what CALL takes from the stack.
    const int F = int(m.table->addStatic("F", 0, INT_MAX)->index);
    const int G = int(m.table->addStatic("G", 0, INT_MAX)->index);
    // The labels keep the optimiser from rewriting across them, so the call sequences run as
    // emitted.
    p.label();
    p.emit(spanOf(0), P::PUSH, 100);
    p.label();
    p.emit(spanOf(0), P::PUSH, 200);
    p.label();
    p.emit(spanOf(0), P::PUSH, F);
    // CALL jumps to the address held in F. On return it goes on at the lid C, with F's index gone
    // from the stack.
    p.emit(spanOf(0), P::CALL);
    p.label();
    p.emit(spanOf(0), P::LID, C);
    p.emit(spanOf(0), P::PLUS);
    p.emit(spanOf(0), P::HALT);

    const uint32_t f = p.label(); // c = 1 + g's b, two words left behind
    p.emit(spanOf(0), P::PUSH, C);
    p.label();
    p.emit(spanOf(0), P::PUSH, 1);
    p.label();
    p.emit(spanOf(0), P::PUSH, 55);
    p.label();
    p.emit(spanOf(0), P::PUSH, G);
    p.emit(spanOf(0), P::CALL);
    p.label();
    // Back from g, f's stack is C, 1, 55 again, with G and whatever g left gone. The pop drops 55,
    // so the plus adds 1 to b.
    p.emit(spanOf(0), P::POP);
    p.emit(spanOf(0), P::LID, B);
    p.label();
    p.emit(spanOf(0), P::PLUS);
    p.emit(spanOf(0), P::STORE);
    // COPY leaves C twice on f's stack; the return drops both, along with F below them.
    p.emit(spanOf(0), P::COPY);
    p.emit(spanOf(0), P::RETURN);

    const uint32_t g = p.label(); // b = 2
    p.emit(spanOf(0), P::PUSH, B);
    p.label();
    p.emit(spanOf(0), P::PUSH, 2);
    p.emit(spanOf(0), P::STORE);
    p.emit(spanOf(0), P::RETURN);

    // The entries are set only now, once f and g have their addresses.
    m.table->get(uint32_t(F))->setValue(nullptr, int32_t(f));
    m.table->get(uint32_t(G))->setValue(nullptr, int32_t(g));
    // Main ends with 0, 100 and 200 + c = 203, so r is 2, and c = 1 + 2 = 3.
    const uint32_t r = p.run(&m.state, 0);
    EXPECT_EQ(2u, r);
    EXPECT_EQ(100, p.getStack()[1]);
    EXPECT_EQ(203, p.getStack()[2]);
    EXPECT_EQ(3, m.value(C));
    // The stack never rose above the depth bound the emitter computed.
    EXPECT_LE(r, p.getDepth());
}

// The stack bound holds because functions never call themselves: the
// loader refuses a function that calls itself, and one that calls a later
// function, so two functions cannot call each other.
TEST(ProgramRun, RecursiveFunctionsCannotBeLoaded)
{
    // The first is refused as recursion. The second is refused by the parser, which takes no
    // function declaration without a body. The third fails because g is not yet declared where f
    // uses it.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"int f(int n) { return f(n); }", "$Recursion_is_not_allowed"},
        {"int g(int n); int f(int n) { return g(n); } int g(int n) { return f(n); }",
         "syntax error, unexpected ';', expecting '{'"},
        {"int f(int n) { return g(n); } int g(int n) { return f(n); }",
         "$Unknown_identifier: g"},
    };
    for (const auto& c : cases) {
        // A minimal model: the declaration under test, one template P with a single initial
        // location, and a system of P.
        const std::string xml = std::string("<nta><declaration>") + c.first +
                                "</declaration><template><name>P</name><location id=\"a\"/>"
                                "<init ref=\"a\"/></template><system>system P;</system></nta>";
        KELM::TimedAutomataSystem model;
        KELM::loadXmlSystemBuffer(xml.c_str(), &model, true);
        ASSERT_TRUE(model.hasErrors()) << c.first;
        // Only the first error is compared.
        EXPECT_EQ(c.second, model.getErrors().front().message) << c.first;
    }
}

namespace {

// A 64-bit reference machine: values computed exactly, then wrapped to 32
// bits as the byte code must.
int32_t wrap(int64_t v)
{
    // Keeps the low 32 bits as two's complement: 2^31 becomes INT_MIN and -2^31 - 1 becomes
    // INT_MAX.
    return int32_t(uint32_t(uint64_t(v)));
}

// r is the stack index of the top and top its value. A failure has r and top at 0, names the
// message, and gives the failing instruction's index; -1 means no failure.
struct Outcome {
    uint32_t r = 0;
    int32_t top = 0;
    std::string error;
    int failing = -1;
    bool operator==(const Outcome& o) const
    {
        return r == o.r && top == o.top && error == o.error && failing == o.failing;
    }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << "r " << o.r << " top " << o.top << " error '" << o.error << "' at " << o.failing;
}

// A random straight-line program and its reference outcome. Constants lean
// to the edges of the 32-bit range; an operation that fails ends it.
Outcome randomProgram(std::mt19937& random, Code& code)
{
    // Values that reach the wrap-around, the sign bit and the shift-count cases.
    const int32_t edges[] = {0, 1, -1, 2, 31, 32, 33, INT_MAX, INT_MIN, INT_MIN + 1, 65536, -3};
    // Index 0 of the machine's stack is that 0, so the machine's r equals this vector's size.
    std::vector<int32_t> stack; // the reference stack; the machine starts with 0 below
    auto constant = [&]() {
        // Half the constants come from the edges, the rest from -20..20.
        return random() % 2 ? edges[random() % (sizeof(edges) / sizeof(edges[0]))]
                            : int32_t(random() % 41) - 20;
    };
    const int32_t binary[] = {P::PLUS, P::MULT, P::DIV, P::MOD, P::BAND, P::BOR, P::BXOR,
                              P::BLSH, P::BRSH, P::AND, P::LT, P::LE, P::EQ, P::MIN, P::MAX};
    // 1 to 24 steps, each emitting one or two instructions.
    const int length = 1 + int(random() % 24);
    for (int k = 0; k < length; ++k) {
        const int choice = int(random() % 10);
        // Pushes whenever fewer than two values are on the reference stack, so every step below
        // has two operands. Otherwise three choices in ten push, one picks a unary or stack
        // operation, and six a binary one.
        if (stack.size() < 2 || choice < 3) {
            // A quarter of pushes, and any constant that comes out as 7, read the constant entry
            // instead. Half use LID and half PUSH and LOAD, so the emitter's rewrite of a constant
            // variable into a push is exercised too.
            const int32_t v = random() % 4 == 0 ? 7 : constant();
            if (v == 7 && random() % 2) {
                code.push_back({P::LID, CONST7});
            } else if (v == 7) {
                code.push_back({P::PUSH, CONST7});
                code.push_back({P::LOAD});
            } else {
                code.push_back({P::PUSH, v});
            }
            stack.push_back(v);
            continue;
        }
        // b is the top; for a binary operation it is the right operand, with a below it.
        const int32_t b = stack.back();
        if (choice == 3) {
            const int which = int(random() % 5);
            const int32_t op = (const int32_t[]){P::UMINUS, P::NOT, P::COPY, P::POP, P::SWAP}[which];
            code.push_back({op});
            // Computed in 64 bits, so -INT_MIN is 2^31 and wraps back to INT_MIN.
            if (op == P::UMINUS) stack.back() = wrap(-int64_t(b));
            if (op == P::NOT) stack.back() = b == 0;
            if (op == P::COPY) stack.push_back(b);
            if (op == P::POP) stack.pop_back();
            if (op == P::SWAP) std::swap(stack[stack.size() - 1], stack[stack.size() - 2]);
            continue;
        }
        const int32_t op = binary[random() % (sizeof(binary) / sizeof(binary[0]))];
        code.push_back({op});
        stack.pop_back();
        const int64_t a = stack.back();
        Outcome failure;
        // The failing instruction is the one just added, and its index k matches the span
        // spanOf(k) the emitter gives it.
        failure.failing = int(code.size()) - 1;
        if ((op == P::DIV || op == P::MOD) && b == 0) failure.error = divZero;
        if (op == P::BLSH && b < 0) failure.error = leftNegative;
        if (op == P::BRSH && b < 0) failure.error = rightNegative;
        // A failing program ends here without a halt; the caller appends one.
        if (!failure.error.empty()) return failure;
        int64_t v = 0;
        switch (op) {
        case P::PLUS: v = a + b; break;
        case P::MULT: v = a * b; break;
        // In 64 bits INT_MIN / -1 is 2^31, which wraps to INT_MIN, and INT_MIN % -1 is 0, matching
        // the byte-code cases.
        case P::DIV: v = a / b; break;
        case P::MOD: v = a % b; break;
        case P::BAND: v = a & b; break;
        case P::BOR: v = a | b; break;
        case P::BXOR: v = a ^ b; break;
        // b is not negative here, so b % 32 is 0..31. Shifting the 64-bit pattern and wrapping
        // keeps the low 32 bits: 3 << 31 gives INT_MIN.
        case P::BLSH: v = int64_t(uint64_t(a) << (b % 32)); break;
        // a is the sign-extended value, so the shift fills with its sign: -8 >> 1 is -4.
        case P::BRSH: v = a >> (b % 32); break;
        // Logical and yields 0 or 1, as do the comparisons below.
        case P::AND: v = a != 0 && b != 0; break;
        case P::LT: v = a < b; break;
        case P::LE: v = a <= b; break;
        case P::EQ: v = a == b; break;
        case P::MIN: v = std::min<int64_t>(a, b); break;
        // The only operator left here is MAX.
        default: v = std::max<int64_t>(a, b); break;
        }
        stack.back() = wrap(v);
    }
    code.push_back({P::HALT});
    Outcome o;
    o.r = uint32_t(stack.size());
    // An empty stack gives r 0 and top 0, the value at the machine's index 0.
    o.top = stack.empty() ? 0 : stack.back();
    return o;
}

Outcome runOn(Machine& m, bool plain, const Code& code)
{
    // With plain set, a label before each instruction stops all rewriting. Otherwise the optimiser
    // rewrites when it is on.
    emitAll(*m.program, code, plain);
    Outcome o;
    try {
        o.r = m.program->run(&m.state, 0);
        // With r at 0 this reads the 0 at the bottom, matching the reference's top for an empty
        // stack.
        o.top = m.program->getStack()[o.r];
    } catch (const CannotEvaluateExpression& e) {
        o.error = e.what();
        // spanOf(k) starts at 10k, so dividing the start by 10 recovers k: start 40 gives
        // instruction 4.
        o.failing = e.getPosition().first / 10;
    }
    return o;
}

} // namespace

// Code emitted through the optimiser (when it is on) and code emitted
// without any rewrite both agree with the reference: results, stack
// height, and failures with the failing instruction's span.
TEST(ProgramRun, RandomStraightLineCodeMatchesTheReference)
{
    // A fixed seed, so every run checks the same 3000 programs.
    std::mt19937 random(20261215);
    for (int i = 0; i < 3000; ++i) {
        Code code;
        const Outcome expected = randomProgram(random, code);
        // Failed programs come back without a halt, so one is added before they run.
        if (!expected.error.empty()) code.push_back({P::HALT});
        // Each program runs on two fresh machines, one per emission mode.
        Machine plain, optimised;
        EXPECT_EQ(expected, runOn(plain, true, code)) << "program " << i;
        EXPECT_EQ(expected, runOn(optimised, false, code)) << "program " << i;
    }
}
