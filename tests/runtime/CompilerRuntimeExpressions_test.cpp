/*
 * Checks how the compiler turns expressions into runtime objects. Plain constants, variables,
 * references and fixed synchronisations come back as shared table entries or constants and add no
 * byte code. Indexed or composite expressions become ProgramExpression objects that are evaluated
 * on the fixture state. In compile-only mode each compiled expression writes one line listing its
 * entry, the slots it reads and the slots it writes. Clock comparisons are normalised into
 * ClockConstraint tuples, bounds that may leave the zone range are refused, and clockPart filters
 * guards. Progress measures are checked on systems built by compile.
 */
#include "CompilerFixture.h"

#include "runtime/AndExpr.h"
#include "runtime/ClockExpr.h"
#include "runtime/Exceptions.h"
#include "runtime/OrExpr.h"
#include "runtime/ProgramExpression.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"

#include <set>

using KELM::expression_t;
using KELM::position_t;
using KELM::type_t;

namespace {

// SetUp loads these globals before every test. The ranges of big and low are wide enough that
// adding either one to a clock difference is refused later.
const char* const declarations =
    "clock x, y; clock z[2]; int[0,10] p, q; int[0,1] i; bool b; int a[4]; chan c; chan e[2];"
    "int[0,10] n; int[0,1073741823] big; int[-1073741823,0] low;"
    "int h(int[0,10] &r) { return r; } void g() { p = 1; }";

// Switches compile-only mode on for a scope and empties the dump.
class CompileOnly {
public:
    // The flag is static and shared by every compiler, so the destructor must clear it again, or
    // later tests would only dump instead of running. Copying is deleted so that only one guard
    // restores the flag.
    CompileOnly() {
        Compiler::setCompileOnly(true);
        Compiler::expressionsDump.str(std::string());
    }
    ~CompileOnly() {
        Compiler::setCompileOnly(false);
        Compiler::expressionsDump.str(std::string());
    }
    CompileOnly(const CompileOnly&) = delete;
    CompileOnly& operator=(const CompileOnly&) = delete;
};

class CompilerRuntimeExpressionsTest : public CompilerFixture {
protected:
    void SetUp() override { load(declarations); }

    // The address of a global symbol in the variable table.
    int offset(const std::string& name) { return node(name)->getOffset(); }
    // c? (direction 0) or c! (1) on the channel expression.
    expression_t sync(const std::string& channel, int direction) {
        return expression_t::createSync(parse(channel), direction);
    }
    // The addresses of the globals name or name+k, ascending, ","-joined.
    std::string slots(std::initializer_list<const char*> names) {
        // The std::set sorts and de-duplicates, so the order in which names are listed does not
        // matter.
        std::set<int> addresses;
        for (std::string name : names) {
            // Without a '+', substr(0, npos) keeps the whole name and k is 0. For example "a+1"
            // gives offset("a") + 1.
            const size_t plus = name.find('+');
            const int k = plus == std::string::npos ? 0 : std::stoi(name.substr(plus + 1));
            addresses.insert(offset(name.substr(0, plus)) + k);
        }
        std::string out;
        // The separator is added only after the first address, and an empty list gives "".
        for (int a : addresses) out += (out.empty() ? "" : ",") + std::to_string(a);
        return out;
    }
    void set(const std::string& name, int v) {
        // The value is written into the fixture state, and the assertion stops the test if
        // setValue reports failure.
        ASSERT_TRUE(table()->get(static_cast<uint32_t>(offset(name)))->setValue(&state, v));
    }
    int clock(const std::string& name) {
        // Evaluated without a state, so the number returned depends only on the clock's table
        // entry. That number is what the constraint tuples are compared against.
        return table()->get(static_cast<uint32_t>(offset(name)))->evaluate(nullptr);
    }

    // The one constraint of a ClockExpr.
    const ClockConstraint& only(const Ref<Expression>& e) {
        const ClockExpr* clocks = dynamic_cast<const ClockExpr*>(e.get());
        EXPECT_NE(nullptr, clocks);
        EXPECT_EQ(1u, clocks->getConstraints().size());
        return clocks->getConstraints().front();
    }

    // "(i, j, bound, strict, {clocks of i}, {clocks of j}, [low, high])" with
    // the expressions evaluated on the state.
    std::string text(const ClockConstraint& k) {
        // After "{" the string has size 1, so a comma is added only from the second element on.
        auto set = [](const std::set<int>& s) {
            std::string out = "{";
            for (int v : s) out += (out.size() > 1 ? "," : "") + std::to_string(v);
            return out + "}";
        };
        // The clock and bound expressions are evaluated on the current state, so parts that depend
        // on variables, such as z[i], show their present values.
        return "(" + std::to_string(k.clockI->evaluate(&state)) + ", " +
               std::to_string(k.clockJ->evaluate(&state)) + ", " +
               std::to_string(k.bound->evaluate(&state)) + ", " + (k.strict ? "<" : "<=") + ", " +
               set(k.clocksI) + ", " + set(k.clocksJ) + ", [" + std::to_string(k.boundLow) +
               ", " + std::to_string(k.boundHigh) + "])";
    }
    std::string text(const Ref<Expression>& e) {
        // A disjunction is printed as both sides joined by " || ", and a ClockExpr as its
        // constraints joined by " && ". Any other object gives "?", which makes the case fail
        // visibly.
        if (const OrExpr* o = dynamic_cast<const OrExpr*>(e.get())) {
            return text(o->getLeft()) + " || " + text(o->getRight());
        }
        const ClockExpr* clocks = dynamic_cast<const ClockExpr*>(e.get());
        if (clocks == nullptr) return "?";
        std::string out;
        for (const ClockConstraint& k : clocks->getConstraints()) {
            out += (out.empty() ? "" : " && ") + text(k);
        }
        return out;
    }
};

// Identical results show that objects are reused rather than compiled. makeConstant(3) is the same
// object compileExpression gives for 3. c? maps to the constant -channel and c! to +channel, so if
// c were 4 they would be -4 and 4. The channel must not be 0, since the sign is what tells the
// directions apart. The unchanged program size proves no byte code was emitted.
TEST_F(CompilerRuntimeExpressionsTest, ConstantsVariablesAndSynchronisationsNeedNoByteCode) {
    const uint32_t size = program()->size();
    EXPECT_EQ(compiler->makeConstant(3).get(), compiler->compileExpression(parse("3")).get());
    EXPECT_EQ(table()->get(static_cast<uint32_t>(offset("b"))),
              compiler->compileExpression(parse("b")).get());
    EXPECT_EQ(table()->get(static_cast<uint32_t>(offset("x"))),
              compiler->compileExpression(parse("x")).get());
    const int channel = table()->get(static_cast<uint32_t>(offset("c")))->evaluate(nullptr);
    ASSERT_NE(0, channel);
    EXPECT_EQ(compiler->makeConstant(-channel).get(),
              compiler->compileExpression(sync("c", 0)).get());
    EXPECT_EQ(compiler->makeConstant(channel).get(),
              compiler->compileExpression(sync("c", 1)).get());
    EXPECT_EQ(size, program()->size());

    // A reference stands for the variable whose address it holds.
    run("h(q)");
    // After h(q) has run and h's layout is selected, the reference parameter r is the first symbol
    // of h's frame and compiles to q's own table entry.
    compiler->setLayout(node("h"));
    const KELM::symbol_t r = static_cast<KELM::FunctionRecord*>(global("h").getData())
                                 ->body->frame[0];
    EXPECT_EQ(table()->get(static_cast<uint32_t>(offset("q"))),
              compiler->compileExpression(expression_t::createIdentifier(r)).get());
}

TEST_F(CompilerRuntimeExpressionsTest, CompositeExpressionsRunTheProgram) {
    // e[1]'s channel number, which e[i]! must give when i is 1.
    const int e1 = table()->get(static_cast<uint32_t>(offset("e") + 1))->evaluate(nullptr);
    set("p", 3);
    set("i", 1);
    const struct {
        const char* name;
        expression_t e;
        int value;
    } cases[] = {{"p + 1", parse("p + 1"), 4},
                 {"a[i] == 0", parse("a[i] == 0"), 1},
                 {"!b", parse("!b"), 1},
                 {"e[i]!", sync("e[i]", 1), e1},
                 {"e[i]?", sync("e[i]", 0), -e1}};
    // With p = 3 and i = 1: p + 1 gives 4, a[1] still holds 0 so the comparison gives 1, and b is
    // 0 so !b gives 1. Because e[i] has a variable index, the synchronisation runs as byte code
    // and gives +e1 or -e1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Expression> e = compiler->compileExpression(c.e);
        ASSERT_NE(nullptr, dynamic_cast<ProgramExpression*>(e.get()));
        EXPECT_EQ(c.value, e->evaluate(&state));
    }
    // An update leaves the assigned variable's address, not its value.
    Ref<Expression> update = compiler->compileUpdate(parse("q = p + 2"));
    ASSERT_NE(nullptr, dynamic_cast<ProgramExpression*>(update.get()));
    // The update evaluates to q's address, and as a side effect q becomes 3 + 2 = 5.
    EXPECT_EQ(offset("q"), update->evaluate(&state));
    EXPECT_EQ(5, value("q"));
}

// Each line has the form entry:reads:writes:text. For a[i] the reads are a, a+1 and i, because i
// is int[0,1] and can select only the first two elements. For a[i] = q the target is not a fixed
// slot, so no write is listed. For a[1] = q the write is a+1.
TEST_F(CompilerRuntimeExpressionsTest, CompileOnlyModeDumpsEveryExpressionAsByteCode) {
    CompileOnly mode;
    // The reads of an expression include what it denotes; an update reads
    // neither its targets nor what it finally denotes.
    const struct {
        const char* name;
        expression_t e;
        bool update;
        std::string line; // after the entry address
    } cases[] = {
        {"p + 1", parse("p + 1"), false, ":" + slots({"p"}) + "::p + 1"},
        {"3", parse("3"), false, ":::3"},
        {"b", parse("b"), false, ":" + slots({"b"}) + "::b"},
        {"a[i]", parse("a[i]"), false, ":" + slots({"a", "a+1", "i"}) + "::a[i]"},
        {"c!", sync("c", 1), false, ":::c!"},
        {"q = p", parse("q = p"), true, ":" + slots({"p"}) + ":" + slots({"q"}) + ":q = p"},
        {"a[i] = q", parse("a[i] = q"), true, ":" + slots({"i", "q"}) + "::a[i] = q"},
        {"a[1] = q", parse("a[1] = q"), true,
         ":" + slots({"q"}) + ":" + slots({"a+1"}) + ":a[1] = q"},
        {"b", parse("b"), true, ":::b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dump is cleared for each case so that the comparison sees exactly one line.
        Compiler::expressionsDump.str(std::string());
        // Read before compiling: new code starts at the current end of the program, which is the
        // entry printed first.
        const uint32_t entry = program()->size();
        const expression_t& e = c.e;
        Ref<Expression> compiled = c.update ? compiler->compileUpdate(e) : compiler->compileExpression(e);
        EXPECT_NE(nullptr, dynamic_cast<ProgramExpression*>(compiled.get()));
        EXPECT_EQ(std::to_string(entry) + c.line + "\n", Compiler::expressionsDump.str());
    }
    // Constants are byte code as well, and write no line.
    Compiler::expressionsDump.str(std::string());
    // makeConstant also returns a ProgramExpression, yet nothing is dumped for it.
    EXPECT_NE(nullptr, dynamic_cast<ProgramExpression*>(compiler->makeConstant(7).get()));
    EXPECT_EQ("", Compiler::expressionsDump.str());
}

// Each tuple means clock i minus clock j compared against the bound, with 0 standing for the
// reference clock. Lower bounds are negated, so x >= 5 becomes 0 - x <= -5. The last pair is the
// range of the bound: [5, 5] for a constant, [0, 10] for n, and [-10, 0] for the negated -n. In
// z[i] <= p, clock i evaluates to z[1] because i is 1, yet both z clocks are listed because i may
// be 0 or 1. The bound evaluates to p's value 0.
TEST_F(CompilerRuntimeExpressionsTest, ClockComparisonsBecomeConstraintTuples) {
    const int X = clock("x");
    const int Y = clock("y");
    const std::string x = std::to_string(X);
    const std::string y = std::to_string(Y);
    const std::string z0 = std::to_string(clock("z"));
    const std::string z1 = std::to_string(clock("z") + 1);
    set("n", 7);
    set("i", 1);
    const struct {
        const char* text;
        std::string constraints;
    } cases[] = {
        {"x <= 5", "(" + x + ", 0, 5, <=, {" + x + "}, {}, [5, 5])"},
        {"x < 5", "(" + x + ", 0, 5, <, {" + x + "}, {}, [5, 5])"},
        {"x >= 5", "(0, " + x + ", -5, <=, {}, {" + x + "}, [-5, -5])"},
        {"x > 5", "(0, " + x + ", -5, <, {}, {" + x + "}, [-5, -5])"},
        {"5 < x", "(0, " + x + ", -5, <, {}, {" + x + "}, [-5, -5])"},
        {"x == 5", "(" + x + ", 0, 5, <=, {" + x + "}, {}, [5, 5]) && (0, " + x +
                       ", -5, <=, {}, {" + x + "}, [-5, -5])"},
        {"x != 5", "(" + x + ", 0, 5, <, {" + x + "}, {}, [5, 5]) || (0, " + x +
                       ", -5, <, {}, {" + x + "}, [-5, -5])"},
        {"x < y + n", "(" + x + ", " + y + ", 7, <, {" + x + "}, {" + y + "}, [0, 10])"},
        {"x - y >= n", "(" + y + ", " + x + ", -7, <=, {" + y + "}, {" + x + "}, [-10, 0])"},
        {"z[i] <= p", "(" + z1 + ", 0, 0, <=, {" + z0 + "," + z1 + "}, {}, [0, 10])"},
        {"x - y <= 0", "(" + x + ", " + y + ", 0, <=, {" + x + "}, {" + y + "}, [0, 0])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // x == 5 gives two conjoined constraints, while x != 5 gives an OrExpr of two strict ones.
        EXPECT_EQ(c.constraints, text(compiler->compileClockConstraint(parse(c.text))));
    }
    // An equation is one conjunction of both constraints.
    const ClockExpr* equation =
        dynamic_cast<const ClockExpr*>(compiler->compileClockConstraint(parse("x == 5")).get());
    ASSERT_NE(nullptr, equation);
    // The clock of a plain clock term needs no byte code.
    EXPECT_EQ(table()->get(static_cast<uint32_t>(offset("x"))), only(compiler->compileClockConstraint(parse("x <= 5"))).clockI.get());
}

// The range of big or low added to a clock difference is refused, and so is the folded constant
// 1073741823. p * 1000, whose range reaches 10000, is accepted. A refusal is a CompileError whose
// span covers the whole comparison.
TEST_F(CompilerRuntimeExpressionsTest, BoundsThatMayLeaveTheZoneRangeAreRefused) {
    const struct {
        const char* text;
        bool refused;
    } cases[] = {
        {"x < y + big", true},
        {"x < y + low", true},
        {"x - y > big", true},
        {"x <= 1073741822 + 1", true},
        {"x <= p * 1000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const expression_t e = parse(c.text);
        if (!c.refused) {
            EXPECT_NO_THROW(compiler->compileClockConstraint(e));
            continue;
        }
        try {
            compiler->compileClockConstraint(e);
            ADD_FAILURE() << "accepted";
        } catch (const CompileError& error) {
            EXPECT_STREQ("$Out_of_range_clock_constraint", error.what());
            EXPECT_EQ(e.getPosition().start, error.start);
            EXPECT_EQ(e.getPosition().end, error.end);
        }
    }
    // A comparison of another kind cannot be normalised.
    const expression_t sum = expression_t::createBinary(
        KELM::PLUS, identifier("x"), expression_t::createConstant(1), position_t(),
        global("x").getType());
    try {
        compiler->compileClockConstraint(sum);
        ADD_FAILURE() << "accepted";
    } catch (const Bug& bug) {
        EXPECT_STREQ("Cannot normalise constraint of this kind", bug.what());
    }
}

// clockPart keeps the clock conjuncts in their order and flattens nested conjunctions. It drops
// non-clock conjuncts and any disjunction, and returns an empty expression when nothing is left.
// Where a kind is checked, the part with a lower bound is a GUARD and the one with only upper
// bounds an INVARIANT. The built part carries no end position (-1).
TEST_F(CompilerRuntimeExpressionsTest, ClockPartKeepsTheClockConjunctsInOrder) {
    const struct {
        const char* guard;
        const char* part; // "" for none
        KELM::kind_t type;
    } cases[] = {
        {"x < 5 && b && y > 2", "x < 5 && y > 2", KELM::GUARD},
        {"b", "", KELM::UNKNOWN},
        {"b && p > 1", "", KELM::UNKNOWN},
        {"x <= 5 && y <= 3", "x <= 5 && y <= 3", KELM::INVARIANT},
        {"b && x <= 5", "x <= 5", KELM::UNKNOWN},
        {"(x < 1 || y < 1) && x > 2", "x > 2", KELM::UNKNOWN},
        {"x <= 5 && (b && y > 2)", "x <= 5 && y > 2", KELM::GUARD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guard);
        const expression_t g = parse(c.guard);
        const expression_t part = compiler->clockPart(g);
        EXPECT_EQ(c.part, part.empty() ? std::string() : part.toString());
        if (c.type != KELM::UNKNOWN) {
            EXPECT_EQ(c.type, part.getType().getKind());
            EXPECT_EQ(-1, part.getPosition().end);
        }
    }
    // An empty guard gives an empty part.
    EXPECT_TRUE(compiler->clockPart(expression_t()).empty());
}

// Progress measures are compiled into the system that compile builds: in
// declaration order, with a null guard where the record has none.
class CompilerProgressMeasuresTest : public CompilerFixture {
protected:
    // The progress text goes into the system section of a one-template document, and compile
    // builds the system from it. state is reset only after compile returns, and later set calls
    // write into that state.
    void compile(const std::string& progress) {
        const std::string document =
            "<nta><declaration><![CDATA[int[0,10] a = 2; int b = 7; clock x;]]></declaration>"
            "<template><name>P</name><location id=\"a\"><name>A</name></location>"
            "<init ref=\"a\"/></template><system><![CDATA[system P; " +
            progress + "]]></system></nta>";
        loadDocument(document, progress);
        system = compiler->compile();
        ASSERT_TRUE(system.get() != nullptr);
        state.reset();
    }
    void set(const std::string& name, int v) {
        ASSERT_TRUE(table()->get(static_cast<uint32_t>(node(name)->getOffset()))->setValue(&state, v));
    }
    Ref<System> system;
};

TEST_F(CompilerProgressMeasuresTest, RecordsInOrderWithOptionalGuards) {
    // The three records are: guard a < 3 with measure b, no guard with measure a + 1, and guard b
    // > a with measure 2 * a.
    compile("progress { a < 3 : b; a + 1; b > a : 2 * a; }");
    const auto& measures = system->getProgressMeasures();
    ASSERT_EQ(3u, measures.size());
    auto record = measures.begin();
    const auto& first = *record++;
    const auto& second = *record++;
    const auto& third = *record;
    ASSERT_TRUE(first.first.get() != nullptr);
    EXPECT_TRUE(second.first.get() == nullptr);
    ASSERT_TRUE(third.first.get() != nullptr);
    // Example with a = 3 and b = 3: the first guard is false and its measure is 3, the second
    // measure is 4, the third guard is false and its measure is 6. b is a plain int, so -4 is
    // accepted.
    const struct {
        int a, b;
        int firstGuard, firstMeasure, secondMeasure, thirdGuard, thirdMeasure;
    } cases[] = {
        {2, 7, 1, 7, 3, 1, 4},
        {3, 3, 0, 3, 4, 0, 6},
        {10, -4, 0, -4, 11, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        set("a", c.a);
        set("b", c.b);
        EXPECT_EQ(c.firstGuard != 0, first.first->evaluate(&state) != 0);
        EXPECT_EQ(c.firstMeasure, first.second->evaluate(&state));
        EXPECT_EQ(c.secondMeasure, second.second->evaluate(&state));
        EXPECT_EQ(c.thirdGuard != 0, third.first->evaluate(&state) != 0);
        EXPECT_EQ(c.thirdMeasure, third.second->evaluate(&state));
    }
}

TEST_F(CompilerProgressMeasuresTest, NoneWithoutTheDeclarationAndNoneBeforeTheSystem) {
    // An empty progress text yields no measures.
    compile("");
    EXPECT_TRUE(system->getProgressMeasures().empty());
    compile("progress { a; }");
    // A new Compiler on the same model has not built this system, so compileProgressMeasures
    // throws a Bug.
    Ref<Compiler> fresh = new Compiler(model.get());
    EXPECT_THROW(fresh->compileProgressMeasures(model->getGlobals().progress), Bug);
}

} // namespace
