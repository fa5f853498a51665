/*
 * Checks the code that the compiler emits for each kind of expression, both as instruction text
 * and by running it. Instruction text is compared against expected sequences whose {name}
 * placeholders expand reads from the live layout. Running happens on a state whose globals are set
 * by hand. Further tests check run-time errors and their spans, forms built without the type
 * checker, and the compile-time faults. SetUp loads the same declarations before every test, so
 * the addresses and table size that expand reads are those of that one model.
 */
#include "CompilerFixture.h"

#include "runtime/Exceptions.h"

#include <functional>
#include <map>

using KELM::expression_t;
using KELM::position_t;
using KELM::type_t;

namespace {

// d's index type is int[2,5], so indexing subtracts 2. The array three has an initialiser that a
// Faults case reuses.
const char* const declarations =
    "clock x, y; int a[4]; int[0,10] p, q; bool b; typedef struct { int m; bool n; } R;"
    "R r, s; int d[int[2,5]]; chan c; int[0,10] j;"
    "int f(int n) { return n + 1; } void g() { p = 1; } int h(int[0,10] &z) { return z; }"
    "int k(bool e) { return e ? 1 : 0; } int three[3] = {1, 2, 3};";

class CompilerExpressionsTest : public CompilerFixture {
protected:
    void SetUp() override { load(declarations); }

    // The text with {name} replaced by the address of the global, {S} by
    // the table's size and {S1} by that plus one.
    std::string expand(const std::string& text) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '{') {
                out += text[i];
                continue;
            }
            // Each '{' is assumed to have a matching '}'.
            const size_t close = text.find('}', i);
            const std::string name = text.substr(i + 1, close - i - 1);
            if (name == "S") {
                // {S} and {S1} stand for the next table slots, where a call's result and any fresh
                // unnamed variable are added while the code is compiled.
                out += std::to_string(table()->size());
            } else if (name == "S1") {
                out += std::to_string(table()->size() + 1);
            } else {
                // {name} or {name+k}
                const size_t plus = name.find('+');
                // When there is no '+', plus is npos, so k is 0 and substr(0, npos) is the whole
                // name.
                const int k = plus == std::string::npos ? 0 : std::stoi(name.substr(plus + 1));
                out += std::to_string(node(name.substr(0, plus))->getOffset() + k);
            }
            // Setting i to the '}' means the loop's ++i resumes after it.
            i = close;
        }
        return out;
    }

    void set(const std::string& name, int v) {
        // A failing ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(table()->get(static_cast<uint32_t>(node(name)->getOffset()))->setValue(&state, v));
    }
};

struct CodeCase {
    const char* text;
    bool asValue;          // compileRValue, else compileCode
    const char* plain;     // as emitted
    const char* optimised; // after the optimiser, or null when not checked
};

// The sequences as emitted; a few also after the peephole optimiser.
TEST_F(CompilerExpressionsTest, CodeOfEachKind) {
    // Several sequences show the optimiser folding: for instance, "push 1; uminus; plus" becomes
    // "push -1; plus", and a constant index becomes a single "lid". d[j] adds -2 because d's index
    // range starts at 2.
    const CodeCase cases[] = {
        {"p + q", true, "push {p}; loadN 1; push {q}; loadN 1; plus", "lid {p}; lid {q}; plus"},
        {"p - 1", true, "push {p}; loadN 1; push 1; uminus; plus", "lid {p}; push -1; plus"},
        {"p * q / 2 % 3", true,
         "push {p}; loadN 1; push {q}; loadN 1; mult; push 2; div; push 3; mod", nullptr},
        {"(p & q | 1) ^ (p << 2 >> 1)", true,
         "push {p}; loadN 1; push {q}; loadN 1; band; push 1; bor; push {p}; loadN 1; push 2; "
         "blsh; push 1; brsh; bxor", nullptr},
        {"p <? q >? 1", true, "push {p}; loadN 1; push {q}; loadN 1; min; push 1; max", nullptr},
        {"p < q", true, "push {p}; loadN 1; push {q}; loadN 1; lt", nullptr},
        {"p <= q", true, "push {p}; loadN 1; push {q}; loadN 1; le", nullptr},
        {"p >= q", true, "push {p}; loadN 1; push {q}; loadN 1; lt; not", nullptr},
        {"p > q", true, "push {p}; loadN 1; push {q}; loadN 1; le; not", nullptr},
        {"p != 3", true, "push {p}; loadN 1; push 3; eq; not", nullptr},
        {"-p", true, "push {p}; loadN 1; uminus", nullptr},
        {"!b", true, "push {b}; loadN 1; not", nullptr},
        {"r == s", true, "push {r}; push {s}; compareN 2", nullptr},
        {"r != s", true, "push {r}; push {s}; compareN 2; not", nullptr},
        {"r.n", true, "push {r}; push 1; plus; loadN 1", nullptr},
        {"a[p]", true, "push {a}; push {p}; loadN 1; push 0; plus; array 4 1; loadN 1", nullptr},
        {"d[j]", true, "push {d}; push {j}; loadN 1; push -2; plus; array 4 1; loadN 1", nullptr},
        {"a[2]", true, "push {a}; push 2; push 0; plus; array 4 1; loadN 1", "lid {a+2}"},
        // Short circuits jump past the second operand.
        {"p && q", true, "push {p}; loadN 1; copy; jmpz @12; push {q}; loadN 1; and", nullptr},
        {"p || q", true,
         "push {p}; loadN 1; not; copy; jmpz @14; push {q}; loadN 1; not; and; not", nullptr},
        // Quantifiers are unrolled over the bound variable's range.
        {"forall (k : int[1,0]) p > k", true, "push 1", nullptr},
        {"exists (k : int[1,0]) p > k", true, "push 0", nullptr},
        {"forall (k : int[2,2]) p > k", true, "push {p}; loadN 1; push 2; le; not; jmp @12; push 0",
         nullptr},
        {"exists (k : int[0,1]) p == k", true,
         "push {p}; loadN 1; push 0; eq; not; jmpz @19; push {p}; loadN 1; push 1; eq; jmp @21; "
         "push 1", nullptr},
        {"forall (k : int[0,1]) p == k", true,
         "push {p}; loadN 1; push 0; eq; jmpz @18; push {p}; loadN 1; push 1; eq; jmp @20; push 0",
         nullptr},
        // Conditionals: the three reserved words after the then-branch.
        {"b ? p : q", false, "push {b}; loadN 1; jmpz @11; push {p}; jmp @13; nop; push {q}", nullptr},
        {"b ? p : 3", false, "push {b}; loadN 1; jmpz @11; push {p}; load; jmp @13; push 3", nullptr},
        {"b ? 3 : p", false, "push {b}; loadN 1; jmpz @11; push 3; jmp @14; nop; push {p}; load",
         nullptr},
        {"b ? 1 : 2", false, "push {b}; loadN 1; jmpz @11; push 1; jmp @13; nop; push 2", nullptr},
        // Clock comparisons test the zone: x + k < y + m is x - y < m - k.
        {"x - y <= 3", true, "push {x}; loadN 1; push {y}; loadN 1; push 3; cexpr 0",
         "push 1; push 2; push 3; cexpr 0"},
        {"3 < x", true, "push 0; push {x}; loadN 1; push 3; uminus; cexpr 1",
         "push 0; push 1; push -3; cexpr 1"},
        {"x == 5", true,
         "push {x}; loadN 1; push 0; push 5; cexpr 0; push 0; push {x}; loadN 1; push 5; uminus; "
         "cexpr 0; and", nullptr},
        {"x >= 5", true, "push 0; push {x}; loadN 1; push 5; uminus; cexpr 0", nullptr},
        {"x > y", true, "push {y}; loadN 1; push {x}; loadN 1; push 0; cexpr 1", nullptr},
        {"x + 1 < y + 2", true,
         "push {x}; loadN 1; push {y}; loadN 1; push 1; uminus; push 2; plus; cexpr 1", nullptr},
        {"x - p < y - 3", true,
         "push {x}; loadN 1; push {y}; loadN 1; push {p}; loadN 1; push 3; uminus; plus; cexpr 1",
         nullptr},
        // Assignments.
        {"b = 5", false, "push {b}; push 5; not; not; store", "push {b}; push 1; store"},
        {"p -= 2", false, "push {p}; push 2; uminus; increment", nullptr},
        {"p *= 2", false, "push {p}; copy; load; push 2; mult; store", nullptr},
        {"p /= 2", false, "push {p}; copy; load; push 2; div; store", nullptr},
        {"p <<= q", false, "push {p}; copy; load; push {q}; loadN 1; blsh; store", nullptr},
        {"b |= q", false, "push {b}; copy; load; push {q}; loadN 1; bor; not; not; store", nullptr},
        {"++p", false, "push {p}; copy; load; push 1; plus; store", nullptr},
        {"--p", false, "push {p}; copy; load; push -1; plus; store", nullptr},
        {"p++", false, "push {p}; copy; load; swap; copy; load; push 1; plus; store; pop", nullptr},
        {"p--", false, "push {p}; copy; load; swap; copy; load; push -1; plus; store; pop", nullptr},
        {"r = s", false, "push {r}; push {s}; assignN 2", nullptr},
        {"x = 0", false, "push {x}; push 0; store", nullptr},
        // Calls: every argument before any parameter is written; word A + 1
        // set again after each argument; value parameters of variables copy.
        {"f(f(1))", true,
         "push {f}; copy; push 1; plus; push {S}; store; pop; "
         "push {f}; push 2; plus; "
         "push {f}; copy; push 1; plus; push {S1}; store; pop; "
         "push {f}; push 2; plus; push 1; push {f}; push 1; plus; push {S1}; store; pop; "
         "store; pop; call; push {S1}; "
         "push {f}; push 1; plus; push {S}; store; pop; "
         "assignN 1; pop; call; push {S}; loadN 1", nullptr},
        {"g()", true, "push {g}; call; push 0", nullptr},
        {"h(p)", true,
         "push {h}; copy; push 1; plus; push {S}; store; pop; push {h}; push 2; plus; push {p}; "
         "push {h}; push 1; plus; push {S}; store; pop; store; pop; call; push {S}; loadN 1",
         nullptr},
        {"k(p)", true,
         "push {k}; copy; push 1; plus; push {S}; store; pop; push {k}; push 2; plus; push {p}; "
         "push {k}; push 1; plus; push {S}; store; pop; assignN 1; pop; call; push {S}; loadN 1",
         nullptr},
        {"k(p + 1)", true,
         "push {k}; copy; push 1; plus; push {S}; store; pop; push {k}; push 2; plus; push {p}; "
         "loadN 1; push 1; plus; push {k}; push 1; plus; push {S}; store; pop; not; not; store; "
         "pop; call; push {S}; loadN 1",
         nullptr},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.text);
        const expression_t e = parse(c.text);
        // With the optimiser on, only cases that give optimised text are checked; with it off,
        // every case checks its plain text.
        if (Program::optimiserEnabled() && c.optimised == nullptr) continue;
        const std::string expected =
            expand(Program::optimiserEnabled() ? c.optimised : c.plain);
        EXPECT_EQ(expected, c.asValue ? valueCode(e) : code(e));
    }
}

TEST_F(CompilerExpressionsTest, Synchronisations) {
    // The second argument picks the direction, and 0 emits the channel's value negated.
    const expression_t receive = expression_t::createSync(identifier("c"), 0);
    const expression_t send = expression_t::createSync(identifier("c"), 1);
    if (!Program::optimiserEnabled()) {
        EXPECT_EQ(expand("push {c}; loadN 1; uminus"), valueCode(receive));
        EXPECT_EQ(expand("push {c}; loadN 1"), valueCode(send));
    }
    // This shows that the channel's identifier is 1.
    EXPECT_EQ(-1, run(receive)); // the first channel has identifier 1
    EXPECT_EQ(1, run(send));
}

struct RunCase {
    const char* text;
    std::map<std::string, int> values;
    int result;
};

// Compiled code run on a hand-made state.
TEST_F(CompilerExpressionsTest, RunsOnAState) {
    // Worked examples: f(f(f(1)) + f(2)) is f(3 + 3) = 7, h(4) + h(3) is 7, and forall over a[k]
    // == k fails at k = 1 because a is all zeros.
    const RunCase cases[] = {
        {"p && q", {{"p", 0}, {"q", 5}}, 0},
        {"p && q", {{"p", 2}, {"q", 3}}, 1},
        {"p || q", {{"p", 0}, {"q", 5}}, 1},
        {"p || q", {{"p", 0}, {"q", 0}}, 0},
        {"p && 10 / q > 0", {{"p", 0}, {"q", 0}}, 0}, // the division is skipped
        {"p || 10 / q > 0", {{"p", 1}, {"q", 0}}, 1},
        {"forall (k : int[1,0]) p > k", {}, 1},
        {"exists (k : int[1,0]) p > k", {}, 0},
        {"forall (k : int[2,2]) p > k", {{"p", 3}}, 1},
        {"forall (k : int[2,2]) p > k", {{"p", 2}}, 0},
        {"forall (k : int[0,3]) a[k] == k", {}, 0},
        {"exists (k : int[0,2]) p == k", {{"p", 2}}, 1},
        {"exists (k : int[0,2]) p == k", {{"p", 5}}, 0},
        {"d[j] + 1", {{"j", 5}}, 1},
        {"f(f(1))", {}, 3},
        {"f(f(f(p)) + f(q))", {{"p", 1}, {"q", 2}}, 7},
        {"h(p) + h(q)", {{"p", 4}, {"q", 3}}, 7},
        {"k(p) + k(q)", {{"p", 1}, {"q", 0}}, 1},
        {"b ? p : q", {{"b", 1}, {"p", 6}, {"q", 7}}, 6},
        {"b ? p : 3", {{"b", 0}, {"p", 6}}, 3},
        {"b ? 3 : p", {{"b", 0}, {"p", 6}}, 6},
        {"(b ? p : q) = 4", {{"b", 0}}, 4},
        {"x - y <= 3", {}, 1}, // no zone: every clock test holds
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The state is reset before each case, so only the listed globals differ from their
        // initial values.
        state.reset();
        for (const auto& [name, v] : c.values) set(name, v);
        EXPECT_EQ(c.result, run(c.text));
    }
}

TEST_F(CompilerExpressionsTest, AssignmentsOnAState) {
    // Assigning 5 to a bool goes through not; not, so the assignment yields 1 and b holds 1.
    EXPECT_EQ(1, run("b = 5"));
    EXPECT_EQ(1, value("b"));
    state.reset();
    // With b still 0 after the reset, the conditional picks q as the reference, and p keeps 0.
    EXPECT_EQ(4, run("(b ? p : q) = 4"));
    EXPECT_EQ(0, value("p"));
    EXPECT_EQ(4, value("q"));
    state.reset();
    set("p", 3);
    // Starting at p = 3: p++ yields the old 3 and leaves 4, --p gives 3, and p *= 3 gives 9.
    EXPECT_EQ(3, run("p++"));
    EXPECT_EQ(4, value("p"));
    EXPECT_EQ(3, run("--p"));
    EXPECT_EQ(9, run("p *= 3"));
    set("r", 5);
    run("s = r");
    EXPECT_EQ(5, value("s"));
}

// Run-time errors of the code carry the span of the failing expression.
TEST_F(CompilerExpressionsTest, RunTimeErrors) {
    struct Case {
        const char* text;
        std::map<std::string, int> values;
        const char* message;
        const char* failing; // the text of the expression whose span is reported
    };
    // j = 6 and j = 1 each fall outside d's range of 2 to 5. p + 11 exceeds p's bound of 10 even
    // from 0.
    const Case cases[] = {
        {"d[j] + 1", {{"j", 6}}, "Index out of range", "d[j]"},
        {"d[j] + 1", {{"j", 1}}, "Index out of range", "d[j]"},
        {"p = p + 11", {}, "Assignment is out of range", "p = p + 11"},
        {"1 + 10 / q", {{"q", 0}}, "Division by zero", "10 / q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        state.reset();
        for (const auto& [name, v] : c.values) set(name, v);
        const expression_t e = parse(c.text);
        try {
            run(e);
            ADD_FAILURE() << "no error";
        } catch (const CannotEvaluateExpression& error) {
            EXPECT_STREQ(c.message, error.what());
            const int start = error.getPosition().first, end = error.getPosition().second;
            // The span's width is the failing expression's.
            EXPECT_EQ(std::string(c.failing).size(), static_cast<size_t>(end - start));
            EXPECT_LE(e.getPosition().start, start);
            EXPECT_GE(e.getPosition().end, end);
        }
    }
}

// Forms the type checker refuses but the code generator defines: a
// compound assignment to a bool keeps no 0-or-1 conversion (the variable's
// range decides), and a reference parameter bound to a value gets the
// address of a fresh unnamed variable holding it.
TEST_F(CompilerExpressionsTest, FormsBuiltByHand) {
    // b starts at 0, and adding 5 gives 5, outside a bool's 0 to 1. The error must carry the
    // hand-set span of 2 to 8.
    const expression_t addToBool = expression_t::createBinary(
        KELM::ASSPLUS, identifier("b"), expression_t::createConstant(5), position_t(2, 8),
        global("b").getType());
    // h takes a reference, but here it is given the constant 3, which the type checker would
    // refuse.
    const expression_t byValue = expression_t::createNary(
        KELM::CALL, {identifier("h"), expression_t::createConstant(3)}, position_t(),
        global("h").getType()[0]);
    if (!Program::optimiserEnabled()) {
        EXPECT_EQ(expand("push {b}; push 5; increment"), code(addToBool));
        const std::string expected =
            expand("push {h}; copy; push 1; plus; push {S}; store; pop; push {h}; push 2; "
                   "plus; push 3; push {h}; push 1; plus; push {S}; store; pop; push {S1}; "
                   "swap; store; store; pop; call; push {S}; loadN 1");
        EXPECT_EQ(expected, valueCode(byValue));
    }
    const uint32_t before = table()->size();
    EXPECT_EQ(3, run(byValue));
    // {S} is the call's result and {S1} is the unnamed variable that holds the 3 for the
    // reference.
    EXPECT_EQ(before + 2, table()->size()); // the result and the unnamed variable
    EXPECT_EQ("", table()->get(before + 1)->getName());
    try {
        run(addToBool);
        ADD_FAILURE() << "no error";
    } catch (const CannotEvaluateExpression& error) {
        EXPECT_STREQ("Assignment is out of range", error.what());
        EXPECT_EQ(2, error.getPosition().first);
        EXPECT_EQ(8, error.getPosition().second);
    }
}

// The clock comparison's own instructions carry no span.
TEST_F(CompilerExpressionsTest, ClockComparisonsCarryNoSpan) {
    // The label taken before compiling marks where this expression's instructions begin in the
    // program.
    const uint32_t start = program()->label();
    compiler->compileRValue(parse("x - y <= 3 + p"));
    const std::vector<KELM::position_t>& spans = program()->getPositions();
    for (uint32_t i = start; i < spans.size(); ++i) {
        // The span (0, -1) is the empty one that the test expects on every instruction of the
        // comparison.
        EXPECT_EQ(0, spans[i].start) << i;
        EXPECT_EQ(-1, spans[i].end) << i;
    }
}

// One case per message of expression code.
TEST_F(CompilerExpressionsTest, Faults) {
    const type_t guard = type_t::createPrimitive(KELM::GUARD);
    const type_t channel = type_t::createPrimitive(KELM::CHANNEL);
    struct Case {
        const char* message;
        std::function<expression_t()> make;
        // compileError says which exception is expected. Only a CompileError is checked for a span
        // as well.
        bool compileError; // CompileError with the expression's span, else Bug
    };
    const Case cases[] = {
        {"Expression does not evaluate to a reference",
         [&] {
             // The target is a constant, so there is no reference to store into.
             return expression_t::createBinary(KELM::ASSIGNMENT, expression_t::createConstant(1),
                                               identifier("p"), position_t(),
                                               global("p").getType());
         },
         false},
        {"Not supported",
         [&] {
             return expression_t::createBinary(KELM::ASSIGNMENT, identifier("c"), identifier("c"),
                                               position_t(), channel);
         },
         false},
        {"Cannot normalise x != 5",
         [&] {
             // The tree keeps the parsed operands but is retyped as a guard, so the clock
             // normaliser must handle !=.
             const expression_t e = parse("x != 5");
             return expression_t::createBinary(KELM::NEQ, e[0], e[1], position_t(), guard);
         },
         false},
        {"Cannot normalise !(x < 5)",
         [&] { return expression_t::createUnary(KELM::NOT, parse("x < 5"), position_t(), guard); },
         false},
        {"Cannot build expression", [&] { return expression_t::createDeadlock(); }, false},
        {"$Wrong_number_of_elements_in_array_initialiser",
         [&] {
             // This keeps two of three's initial elements but types the list as a, which has four
             // elements, and gives it the span 3 to 9.
             const expression_t list = initialiser("three");
             return expression_t::createNary(KELM::LIST, {list[0], list[1]},
                                             position_t(3, 9), global("a").getType());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const expression_t e = c.make();
        try {
            // Each fault is raised while compiling the rvalue, before anything is run.
            compiler->compileRValue(e);
            ADD_FAILURE() << "no error";
        } catch (const CompileError& error) {
            EXPECT_TRUE(c.compileError);
            EXPECT_STREQ(c.message, error.what());
            EXPECT_EQ(e.getPosition().start, error.getPosition().first);
            EXPECT_EQ(e.getPosition().end, error.getPosition().second);
        } catch (const Bug& error) {
            EXPECT_FALSE(c.compileError);
            EXPECT_STREQ(c.message, error.what());
        }
    }
}

} // namespace
