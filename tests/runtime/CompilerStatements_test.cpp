/*
 * Checks how statements and functions are compiled. Each function gets a constant holding its
 * entry address, followed by static slots for the result and parameters. Locals are re-initialised
 * whenever their block is entered, and loops, branches and struct results give the expected
 * values. An empty iteration emits no code. Break, continue and switch statements raise a Bug, and
 * disallowed variable storage raises a CompileError at the type's span.
 */
#include "CompilerFixture.h"

#include "runtime/Exceptions.h"

#include <functional>

using KELM::expression_t;

namespace {

// In locals, b = 5 is stored as 1, x++ makes x 1, and the result is 2.
const char* const declarations =
    "int[0,10] v; typedef struct { int m; bool n; } R;"
    "int f(int a) { return a + 1; }"
    "void g0() { v = 1; }"
    "void g1() { v = 2; return; }"
    "int locals() { int[0,3] x; bool b = 5; x++; return x + b; }"
    "int counted() { int n = 0; int i; for (i = 0; i < 3; i++) n++; return n; }"
    "int whiled() { int n = 0; while (n < 5) n += 2; return n; }"
    "int dowhiled(int s) { int n = s; do { n++; } while (n < 5); return n; }"
    "int branch(int c) { if (c > 0) { return 1; } else { return 2; } }"
    "int branch2(int c) { int n = 0; if (c > 0) n = 1; return n; }"
    "int none() { int n = 0; for (k : int[5,4]) n++; return n; }"
    "int once() { int n = 0; for (k : int[1,1]) n += k; return n; }"
    "int sum() { int n = 0; for (k : int[1,3]) { n += k; } return n; }"
    "void storage() { int a[2]; R r; }"
    "void reset(clock &c) { c = 0; }"
    "R pair(int m) { R r; r.m = m; r.n = true; return r; }";

class CompilerStatementsTest : public CompilerFixture {
protected:
    void SetUp() override { load(declarations); }

    uint32_t entryOf(const std::string& name) {
        // A function's table entry is a constant whose value is the address of its code.
        return static_cast<uint32_t>(
            table()->get(static_cast<uint32_t>(node(name)->getOffset()))->evaluate(nullptr));
    }
    // The code of a function: from its entry to the next function's.
    std::string body(const std::string& name, const std::string& next) {
        return instructions(entryOf(name), entryOf(next));
    }
    std::string line(uint32_t index) {
        std::ostringstream out;
        table()->get(index)->print(out);
        return out.str();
    }
};

// f takes three slots: its entry constant, a return slot with the full int range, and parameter a
// with the range -32767..32767. The code stores a + 1 into the return slot found by lid. g1's
// explicit return is followed by the function's own closing return.
TEST_F(CompilerStatementsTest, AFunctionHasEntryResultAndStaticParameters) {
    const int a = node("f")->getOffset();
    EXPECT_EQ(std::to_string(a) + ":const:" + std::to_string(entryOf("f")), line(a));
    EXPECT_EQ(std::to_string(a + 1) + ":static:-2147483648:2147483647:return", line(a + 1));
    EXPECT_EQ(std::to_string(a + 2) + ":static:-32767:32767:f.a", line(a + 2));
    EXPECT_EQ(a + 1, node("f")->returnIndex);
    EXPECT_EQ(3, node("f")->size);
    EXPECT_TRUE(node("f")->firstChild->nextSibling->parameter);
    const std::string at = std::to_string(a);
    if (!Program::optimiserEnabled()) {
        EXPECT_EQ("lid " + std::to_string(a + 1) + "; push " + std::to_string(a + 2) +
                      "; loadN 1; push 1; plus; store; return",
                  body("f", "g0"));
        EXPECT_EQ("push " + std::to_string(node("v")->getOffset()) + "; push 1; store; pop; return",
                  body("g0", "g1"));
        EXPECT_EQ("push " + std::to_string(node("v")->getOffset()) +
                      "; push 2; store; pop; return; return",
                  body("g1", "locals"));
    }
}

TEST_F(CompilerStatementsTest, LocalsStartAtEveryEntryOfTheirBlock) {
    Symbol* x = node("locals")->firstChild->nextSibling;
    Symbol* b = x->nextSibling;
    if (!Program::optimiserEnabled()) {
        // The first steps set x to 0 and b to 5 converted by two nots.
        const std::string code = body("locals", "counted");
        const std::string start = "push " + std::to_string(x->getOffset()) +
                                  "; push 0; storeN 1; pop; push " +
                                  std::to_string(b->getOffset()) +
                                  "; push 5; not; not; storeN 1; pop; ";
        EXPECT_EQ(start, code.substr(0, start.size()));
    }
    EXPECT_EQ(2, run("locals()"));
    // A second call still gives 2, because the locals are set again on each entry. Afterwards b's
    // slot holds 1.
    EXPECT_EQ(2, run("locals()"));
    EXPECT_EQ(1, table()->get(static_cast<uint32_t>(b->getOffset()))->evaluate(nullptr));
}

TEST_F(CompilerStatementsTest, StatementsRun) {
    // whiled steps n through 0, 2, 4 and 6. dowhiled(7) runs its body once before the test and
    // gives 8. sum adds 1 + 2 + 3.
    const std::pair<const char*, int> cases[] = {
        {"counted()", 3},   {"whiled()", 6},  {"dowhiled(0)", 5}, {"dowhiled(7)", 8},
        {"branch(3)", 1},   {"branch(0)", 2}, {"branch2(3)", 1},  {"branch2(0)", 0},
        {"none()", 0},      {"once()", 1},    {"sum()", 6},       {"pair(4).m", 4},
        {"pair(4).n", 1},   {"f(f(1))", 3},
    };
    for (const auto& [text, result] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(result, run(text));
    }
}

TEST_F(CompilerStatementsTest, AnEmptyIterationEmitsNothing) {
    if (Program::optimiserEnabled()) return;
    Symbol* n = node("none")->firstChild->nextSibling;
    const std::string at = std::to_string(n->getOffset());
    // The range int[5,4] is empty, so the code only initialises n and returns it.
    EXPECT_EQ("push " + at + "; push 0; storeN 1; pop; lid " +
                  std::to_string(node("none")->returnIndex) + "; push " + at +
                  "; assignN 1; return",
              body("none", "once"));
}

TEST_F(CompilerStatementsTest, LocalStorageIsNamedAfterTheFunction) {
    const int at = node("storage")->getOffset();
    std::vector<std::string> names;
    // The local slots start at at + 2, after the entry constant and the return slot.
    for (int i = at + 2; i < at + node("storage")->size; ++i) {
        names.push_back(table()->get(static_cast<uint32_t>(i))->getName());
    }
    EXPECT_EQ((std::vector<std::string>{"storage.a[0]", "storage.a[1]", "storage.r.m",
                                        "storage.r.n"}),
              names);
    // A reference parameter holds an address.
    const int c = node("reset")->getOffset() + 2;
    // The reference parameter's range is 0..2147483647 because it holds an address.
    EXPECT_EQ(std::to_string(c) + ":static:0:2147483647:reset.c", line(static_cast<uint32_t>(c)));
}

// Statements the machine has no code for, and storage it cannot have.
TEST_F(CompilerStatementsTest, Faults) {
    // Each case reloads the model and pushes one unsupported statement into w's body, so that
    // every compile meets a single fault.
    struct Case {
        const char* message;
        std::function<KELM::Statement*()> make;
    };
    const Case statements[] = {
        {"Not implemented", [] { return new KELM::BreakStatement(); }},
        {"Not implemented", [] { return new KELM::ContinueStatement(); }},
        {"Not implemented",
         [] {
             return new KELM::SwitchStatement(KELM::frame_t::createFrame(),
                                              expression_t::createConstant(1));
         }},
        {"Not implemented",
         [] {
             return new KELM::CaseStatement(KELM::frame_t::createFrame(),
                                            expression_t::createConstant(1));
         }},
        {"Not implemented", [] { return new KELM::DefaultStatement(KELM::frame_t::createFrame()); }},
    };
    for (const Case& c : statements) {
        SCOPED_TRACE(c.message);
        loadModel("int[0,10] v; void w() { v = 1; }");
        static_cast<KELM::FunctionRecord*>(global("w").getData())->body->push(c.make());
        try {
            compiler->compile();
            ADD_FAILURE() << "no error";
        } catch (const Bug& error) {
            EXPECT_STREQ(c.message, error.what());
        }
    }

    // Storage of these types is refused at the type's span.
    const KELM::position_t span(11, 17);
    struct Storage {
        const char* message;
        KELM::type_t type;
        bool compileError;
    };
    const Storage storage[] = {
        {"$Clock_type_not_allowed,_please_use_a_reference",
         KELM::type_t::createPrimitive(KELM::CLOCK, span), true},
        {"$Channel_type_not_allowed,_please_use_a_reference",
         KELM::type_t::createPrimitive(KELM::CHANNEL, span), true},
        {"$Upper_bound_must_be_larger_than_lower_bound",
         KELM::type_t::createRange(KELM::type_t::createPrimitive(KELM::INT),
                                   expression_t::createConstant(5),
                                   expression_t::createConstant(4), span),
         true},
        {"Cannot add variable", KELM::type_t::createPrimitive(KELM::LOCATION, span), false},
    };
    // Clock, channel and inverted-range storage raise a CompileError at the type's span. A
    // location raises a Bug with no position.
    load("int v;");
    for (const Storage& c : storage) {
        SCOPED_TRACE(c.message);
        Ref<Symbol> parent = new Symbol();
        Symbol* n = parent->addChild("z", c.type);
        try {
            compiler->addVariable("", n);
            ADD_FAILURE() << "no error";
        } catch (const CompileError& error) {
            EXPECT_TRUE(c.compileError);
            EXPECT_STREQ(c.message, error.what());
            EXPECT_EQ(span.start, error.getPosition().first);
            EXPECT_EQ(span.end, error.getPosition().second);
        } catch (const Bug& error) {
            EXPECT_FALSE(c.compileError);
            EXPECT_STREQ(c.message, error.what());
        }
    }
}

} // namespace
