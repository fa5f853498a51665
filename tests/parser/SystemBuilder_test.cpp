/*
 * Tests SystemBuilder by making its calls by hand, in the order a parser would, and inspecting the
 * TimedAutomataSystem it fills. expr* and type* calls push fragments onto the builder's stack, and
 * declaration, location, edge and statement calls consume them. Open contexts such as functions,
 * blocks, templates, edges, quantifiers and instances form scopes. Faults become error records on
 * the system, or are thrown as TypeException, NotSupportedException or std::logic_error. Many
 * cases check recovery: a context left open by a broken text is closed by the enclosing end or the
 * next top-level begin, and its names stay invisible afterwards. SystemBuilderTextTest instead
 * feeds whole model texts through parseTextBuffer.
 */
#include "parser/SystemBuilder.h"

#include "model/TimedAutomataSystem.h"
#include "model/TypeException.h"
#include "parser/Parser.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace KELM;

namespace {

using Calls = std::function<void(SystemBuilder&)>;

class SystemBuilderTest : public testing::Test {
protected:
    TimedAutomataSystem system;
    SystemBuilder b{&system};

    // Gives the system a position entry for the /nta path before any builder call records a
    // position.
    SystemBuilderTest() { system.addPosition(0, 0, 1, "/nta"); }

    // Message texts only, so expected errors can be compared as one vector.
    std::vector<std::string> errors() const
    {
        std::vector<std::string> out;
        for (const ErrorRecord& e : system.getErrors()) {
            out.push_back(e.message);
        }
        return out;
    }

    std::vector<std::string> warnings() const
    {
        std::vector<std::string> out;
        for (const ErrorRecord& e : system.getWarnings()) {
            out.push_back(e.message);
        }
        return out;
    }

    // A missing name yields the default symbol_t, which tests compare against to check that
    // nothing was declared.
    symbol_t global(const std::string& name) const
    {
        const frame_t& frame = system.getGlobals().frame;
        int32_t i = frame.getIndexOf(name);
        return i < 0 ? symbol_t() : frame[i];
    }

    // Throws rather than returning a reference to nothing, so a missing template fails the test
    // with its name.
    TemplateRecord& templateNamed(const std::string& name)
    {
        for (TemplateRecord& t : system.getTemplates()) {
            if (t.uid.getName() == name) {
                return t;
            }
        }
        throw std::runtime_error("no template " + name);
    }

    // Whether the name resolves at this point (exprId leaves a placeholder
    // when it does not).
    bool visible(const char* name)
    {
        // Only TypeException counts as "not visible"; any other exception propagates and fails the
        // test.
        bool found = true;
        try {
            b.exprId(name);
        } catch (const TypeException&) {
            found = false;
        }
        // exprId pushed a fragment in both outcomes; popping it keeps the stack balanced for the
        // getFragments().empty() checks that tests make afterwards.
        b.getFragments().pop_back();
        return found;
    }

    // int[lo, hi]
    void boundedInt(int lo, int hi)
    {
        // typeBoundedInt consumes the two bounds pushed before it, lower first.
        b.exprNat(lo);
        b.exprNat(hi);
        b.typeBoundedInt(0);
    }

    // A template P with locations a (initial) and b and no parameters.
    void beginTemplate(const char* name = "P")
    {
        b.procBegin(name);
        b.procState("a", false);
        b.procState("b", false);
        // The initial location can only be named after it has been declared.
        b.procStateInit("a");
    }
};

TEST_F(SystemBuilderTest, VariableDeclarationFaultsAreRecordedAndTheVariableIsDeclared)
{
    struct Case {
        const char* name;
        Calls pushTypeAndInitialiser;
        bool initialised;
        const char* error; // empty: none
    };
    // typeInt(1), typeBool and so on with argument 1 make the type constant, as the constant
    // errors show. "constArray" is constant through its element type. A clock or channel must not
    // be initialised, and a constant struct or array needs an initialiser.
    const Case cases[] = {
        {"plain", [](SystemBuilder& b) { b.typeInt(0); b.exprNat(1); }, true, ""},
        {"noInit", [](SystemBuilder& b) { b.typeInt(1); }, false,
         "$Constants_must_have_an_initialiser"},
        {"clockInit", [](SystemBuilder& b) { b.typeClock(); b.exprNat(1); }, true,
         "$Cannot_have_initialiser"},
        {"constStruct",
         [](SystemBuilder& b) {
             b.typeInt(0);
             b.structField("f");
             b.typeStruct(1, 1);
         },
         false, "$Constants_must_have_an_initialiser"},
        {"constArray",
         [](SystemBuilder& b) {
             b.typeInt(1);
             b.exprNat(2);
             b.typeArrayOfSize(0);
         },
         false, "$Constants_must_have_an_initialiser"},
        {"chanInit", [](SystemBuilder& b) { b.typeChannel(0); b.exprNat(0); }, true,
         "$Cannot_have_initialiser"},
        {"boolArrayInit",
         [](SystemBuilder& b) {
             b.typeBool(0);
             b.exprNat(2);
             b.typeArrayOfSize(0);
             b.exprTrue();
         },
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.clearErrors();
        // The error positions checked below (start 7, end 12) are those current when declVar runs.
        b.setPosition(7, 12);
        c.pushTypeAndInitialiser(b);
        b.setPosition(7, 12);
        b.declVar(c.name, c.initialised);
        std::vector<std::string> expected;
        if (*c.error != '\0') {
            expected.push_back(c.error);
            EXPECT_EQ(7, system.getErrors()[0].startPosition);
            EXPECT_EQ(12, system.getErrors()[0].endPosition);
        }
        EXPECT_EQ(expected, errors());
        symbol_t s = global(c.name);
        ASSERT_NE(symbol_t(), s);
        auto* record = static_cast<VariableRecord*>(s.getData());
        ASSERT_NE(nullptr, record);
        // A rejected initialiser is still stored: clockInit and chanInit keep a non-empty
        // initialiser despite their errors.
        EXPECT_EQ(c.initialised, !record->initialiser.empty());
    }
    // Every case consumed exactly what it pushed.
    EXPECT_TRUE(b.getFragments().empty());
}

TEST_F(SystemBuilderTest, DuplicateVariablePassesTheSystemsException)
{
    b.typeInt(0);
    b.declVar("x", false);
    b.typeInt(0);
    try {
        // Unlike most faults, a duplicate variable is not recorded: the system's TypeException,
        // carrying the name, propagates out of declVar.
        b.declVar("x", false);
        FAIL() << "no exception";
    } catch (const TypeException& e) {
        EXPECT_STREQ("$Duplicate_definition_of x", e.what());
    }
}

TEST_F(SystemBuilderTest, ArraySizeBecomesAnIndexRangeFromZero)
{
    // int a[2][3]: the parser announces the last suffix first.
    b.typeInt(0);
    // typeArrayOfSize consumes the size on top of the stack, so the first call takes 3 and the
    // second 2, making 2 the outer dimension.
    b.exprNat(2);
    b.exprNat(3);
    b.typeArrayOfSize(0);
    b.typeArrayOfSize(0);
    b.declVar("a", false);
    EXPECT_TRUE(errors().empty());
    type_t outer = global("a").getType();
    ASSERT_EQ(ARRAY, outer.getKind());
    type_t size = outer.getArraySize();
    ASSERT_EQ(RANGE, size.getKind());
    EXPECT_TRUE(size.is(INT));
    std::pair<expression_t, expression_t> range = size.getRange();
    // A size n becomes the range 0 to n - 1, kept as an unfolded MINUS expression: here 2 - 1.
    EXPECT_EQ(0, range.first.getValue());
    ASSERT_EQ(MINUS, range.second.getKind());
    EXPECT_EQ(2, range.second[0].getValue());
    EXPECT_EQ(1, range.second[1].getValue());
    type_t inner = outer.getSub();
    ASSERT_EQ(ARRAY, inner.getKind());
    EXPECT_EQ(3, inner.getArraySize().getRange().second[0].getValue());
    EXPECT_EQ(INT, inner.getSub().strip().getKind());
}

TEST_F(SystemBuilderTest, ArrayDimensionMustBeARangeOfIntOrScalar)
{
    struct Case {
        const char* name;
        Calls pushSizeType;
        bool accepted;
    };
    // Only a non-constant integer range (bounded or plain) or a scalar set is accepted; const int
    // and bool are reported. The variable is still declared as an array either way.
    const Case cases[] = {
        {"bounded", [](SystemBuilder& b) { b.exprNat(0); b.exprNat(3); b.typeBoundedInt(0); }, true},
        {"int", [](SystemBuilder& b) { b.typeInt(0); }, true},
        {"scalar", [](SystemBuilder& b) { b.exprNat(3); b.typeScalar(0); }, true},
        {"constInt", [](SystemBuilder& b) { b.typeInt(1); }, false},
        {"bool", [](SystemBuilder& b) { b.typeBool(0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.clearErrors();
        b.typeClock();
        c.pushSizeType(b);
        b.typeArrayOfType(1);
        b.declVar(c.name, false);
        std::vector<std::string> expected;
        if (!c.accepted) {
            expected.push_back("$Array_must_be_defined_over_an_integer_range_or_a_scalar_set");
        }
        EXPECT_EQ(expected, errors());
        EXPECT_EQ(ARRAY, global(c.name).getType().getKind());
    }
}

TEST_F(SystemBuilderTest, ArrayOfTypeWrapsTheTypeThatManyPlacesDown)
{
    // int a[S][T] with both index types on the stack: the inner one first.
    b.typeInt(0);
    // Stack: int, [0,1], [0,4] on top. typeArrayOfType(2) pops [0,4] and wraps the type two places
    // down (int), leaving int-over-[0,4], then [0,1]. typeArrayOfType(1) pops [0,1] and wraps what
    // is now directly below. The result is outer upper bound 1 and inner upper bound 4, taken
    // directly because the ranges were given explicitly.
    boundedInt(0, 1);
    boundedInt(0, 4);
    b.typeArrayOfType(2);
    b.typeArrayOfType(1);
    b.declVar("a", false);
    type_t a = global("a").getType();
    EXPECT_EQ(1, a.getArraySize().getRange().second.getValue());
    EXPECT_EQ(4, a.getSub().getArraySize().getRange().second.getValue());
    EXPECT_TRUE(errors().empty());
}

TEST_F(SystemBuilderTest, StructFieldFaultsKeepTheField)
{
    struct Case {
        const char* name;
        Calls pushType;
        const char* error;
    };
    // Constant fields and clock or channel fields are reported, yet structField still adds them.
    // An array of a nested struct is allowed.
    const Case cases[] = {
        {"i", [](SystemBuilder& b) { b.typeInt(0); }, ""},
        {"c", [](SystemBuilder& b) { b.typeInt(1); }, "$Constant_fields_not_allowed_in_struct"},
        {"k", [](SystemBuilder& b) { b.typeClock(); }, "$Invalid_type_in_structure"},
        {"ch", [](SystemBuilder& b) { b.typeChannel(0); }, "$Invalid_type_in_structure"},
        {"s",
         [](SystemBuilder& b) {
             b.typeBool(0);
             b.structField("inner");
             b.typeStruct(0, 1);
             b.exprNat(2);
             b.typeArrayOfSize(0);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.clearErrors();
        c.pushType(b);
        b.structField(c.name);
        std::vector<std::string> expected;
        if (*c.error != '\0') {
            expected.push_back(c.error);
        }
        EXPECT_EQ(expected, errors());
    }
    // All five fields, faulty ones included, are gathered with their labels in order: c at index
    // 1, s at index 4. The leading 1 makes the record constant.
    b.typeStruct(1, 5);
    b.exprNat(0); // a positional initialiser is not checked here
    b.declVar("r", true);
    type_t r = global("r").getType();
    EXPECT_EQ(CONSTANT, r.getKind());
    ASSERT_EQ(5u, r.getRecordSize());
    EXPECT_EQ("c", r.getRecordLabel(1));
    EXPECT_EQ("s", r.getRecordLabel(4));
}

TEST_F(SystemBuilderTest, InitialiserListCarriesFieldNamesAndRestoresElementTypes)
{
    // An empty field name marks a positional element, while "flag" gives its element a label.
    b.exprNat(1);
    b.declFieldInit("");
    b.exprTrue();
    b.declFieldInit("flag");
    b.setPosition(3, 9);
    // Combines the last two field initialisers into one LIST fragment at the current position. Its
    // type is a STRUCT carrying the labels, while each element keeps its own type rather than a
    // LABEL wrapper.
    b.declInitialiserList(2);
    ASSERT_EQ(1u, b.getFragments().size());
    expression_t list = b.getFragments().back();
    EXPECT_EQ(LIST, list.getKind());
    EXPECT_EQ(3, list.getPosition().start);
    ASSERT_EQ(2u, list.getSize());
    EXPECT_TRUE(list[0].getType().is(INT));
    EXPECT_NE(LABEL, list[1].getType().getKind());
    type_t record = list.getType();
    ASSERT_EQ(STRUCT, record.getKind());
    EXPECT_EQ("", record.getLabel(0));
    EXPECT_EQ("flag", record.getLabel(1));
}

TEST_F(SystemBuilderTest, TypeDefinitionsAndProgressMeasures)
{
    boundedInt(0, 3);
    // Consumes the range type and makes R a type name, leaving no fragment behind.
    b.declTypeDef("R");
    EXPECT_TRUE(b.isType("R"));
    EXPECT_TRUE(b.getFragments().empty());

    b.exprNat(1);
    b.exprNat(2);
    // With true, two fragments are taken, guard first and measure second; with false, only the
    // measure, and the guard stays empty.
    b.declProgress(true);
    b.exprNat(3);
    b.declProgress(false);
    const std::list<ProgressRecord>& progress = system.getGlobals().progress;
    ASSERT_EQ(2u, progress.size());
    EXPECT_EQ(1, progress.front().guard.getValue());
    EXPECT_EQ(2, progress.front().measure.getValue());
    EXPECT_TRUE(progress.back().guard.empty());
    EXPECT_EQ(3, progress.back().measure.getValue());
}

// Function declarations: the calls of each case run between the return
// type and the end; the parameter x of type int is declared for each.
TEST_F(SystemBuilderTest, FunctionFaults)
{
    // Each function is declared as return type, parameter type, declParameter, declFuncBegin,
    // body, declFuncEnd. A non-void body ending in a while loop lacks a return. A direct call to
    // the function itself is reported as recursion. A return value must match void or non-void.
    // Clock locals are refused. An if whose two branches both return satisfies the return check:
    // ifBegin precedes the condition, and ifEnd(true) closes it with its else.
    struct Case {
        const char* name;
        bool returnsVoid;
        Calls body;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"endsInWhile", false,
         [](SystemBuilder& b) {
             b.whileBegin();
             b.exprTrue();
             b.emptyStatement();
             b.whileEnd();
         },
         {"$Return_statement_expected"}},
        {"voidWithoutReturn", true, [](SystemBuilder&) {}, {}},
        {"recursive", false,
         [](SystemBuilder& b) {
             b.exprId("recursive");
             b.exprCallBegin();
             b.exprId("x");
             b.exprCallEnd(1);
             b.returnStatement(true);
         },
         {"$Recursion_is_not_allowed"}},
        {"valueInVoid", true,
         [](SystemBuilder& b) {
             b.exprNat(1);
             b.returnStatement(true);
         },
         {"$return_with_a_value_in_function_returning_void"}},
        {"noValue", false, [](SystemBuilder& b) { b.returnStatement(false); },
         {"$return_with_no_value_in_function_returning_non-void"}},
        {"clockLocal", true,
         [](SystemBuilder& b) {
             b.typeClock();
             b.declVar("c", false);
         },
         {"$Type_is_not_allowed_in_functions"}},
        {"ifBothReturn", false,
         [](SystemBuilder& b) {
             b.ifBegin();
             b.exprId("x");
             b.exprNat(1);
             b.returnStatement(true);
             b.ifElse();
             b.exprNat(2);
             b.returnStatement(true);
             b.ifEnd(true);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.clearErrors();
        // Picks the return type pushed for the case.
        c.returnsVoid ? b.typeVoid() : b.typeInt(0);
        b.typeInt(0);
        b.declParameter("x", false);
        b.declFuncBegin(c.name);
        c.body(b);
        b.declFuncEnd();
        EXPECT_EQ(c.errors, errors());
        EXPECT_TRUE(b.getFragments().empty());
        auto* f = static_cast<FunctionRecord*>(global(c.name).getData());
        ASSERT_NE(nullptr, f);
        // The body is built even when faults are recorded.
        ASSERT_NE(nullptr, f->body);
        EXPECT_EQ(FUNCTION, f->uid.getType().getKind());
        // The parameter sits at label index 1 of the function's type.
        EXPECT_EQ("x", f->uid.getType().getLabel(1));
    }
}

TEST_F(SystemBuilderTest, MutualCallsAreNotRecursionHere)
{
    // g only calls f, which is already finished, so no recursion is reported.
    b.typeInt(0);
    b.declFuncBegin("f");
    b.exprNat(0);
    b.returnStatement(true);
    b.declFuncEnd();
    b.typeInt(0);
    b.declFuncBegin("g");
    b.exprId("f");
    b.exprCallBegin();
    b.exprCallEnd(0);
    b.returnStatement(true);
    b.declFuncEnd();
    EXPECT_TRUE(errors().empty());
}

TEST_F(SystemBuilderTest, DuplicateFunctionIsReportedAndBuilt)
{
    // A duplicate function is recorded as an error rather than thrown, and the second definition
    // is still added, giving two functions.
    for (int i = 0; i < 2; ++i) {
        b.typeVoid();
        b.declFuncBegin("f");
        b.declFuncEnd();
    }
    EXPECT_EQ(std::vector<std::string>{"$Duplicate_definition_of f"}, errors());
    EXPECT_EQ(2u, system.getGlobals().functions.size());
}

TEST_F(SystemBuilderTest, ReturnOutsideAFunctionMakesNoStatement)
{
    b.exprNat(1);
    // The returned value is consumed even though no statement is made.
    b.returnStatement(true);
    EXPECT_EQ(std::vector<std::string>{"$Cannot_return_outside_of_function_declaration"},
              errors());
    EXPECT_TRUE(b.getFragments().empty());
}

// int f(int a) { int x = a; for (i : int[0,2]) { x += i; } do x--; while (x);
//                for (x = 0; x < 3; x++) ; return x; }
TEST_F(SystemBuilderTest, StatementsNestAsTheyAreAnnounced)
{
    // Traces the source given above. declParameter("a", true) makes a a reference, as the REF
    // check shows. iterationBegin consumes the range type pushed before it. forBegin comes after
    // its initialiser, condition and step have been pushed. doWhileBegin precedes the body, and
    // the condition is pushed before doWhileEnd.
    b.typeInt(0);
    b.typeInt(0);
    b.declParameter("a", true);
    b.declFuncBegin("f");
    b.typeInt(0);
    b.exprId("a");
    b.declVar("x", true);

    boundedInt(0, 2);
    b.iterationBegin("i");
    b.blockBegin();
    b.exprId("x");
    b.exprId("i");
    b.exprAssignment(ASSPLUS);
    b.exprStatement();
    b.blockEnd();
    b.iterationEnd("i");

    b.doWhileBegin();
    b.exprId("x");
    b.exprPostDecrement();
    b.exprStatement();
    b.exprId("x");
    b.doWhileEnd();

    b.exprId("x");
    b.exprNat(0);
    b.exprAssignment(ASSIGNMENT);
    b.exprId("x");
    b.exprNat(3);
    b.exprBinary(LT);
    b.exprId("x");
    b.exprPostIncrement();
    b.forBegin();
    b.emptyStatement();
    b.forEnd();

    b.exprId("x");
    b.returnStatement(true);
    b.declFuncEnd();
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(b.getFragments().empty());

    auto* f = static_cast<FunctionRecord*>(global("f").getData());
    EXPECT_TRUE(f->uid.getType()[1].getKind() == REF);
    // The declaration of x and the iterator both become function variables, the iterator as a
    // constant, while the body holds only the four statements checked next.
    ASSERT_EQ(2u, f->variables.size()); // x and the iterator i
    EXPECT_EQ("x", f->variables.front().uid.getName());
    EXPECT_TRUE(f->variables.back().uid.getType().is(CONSTANT));

    std::vector<Statement*>& s = f->body->statements;
    ASSERT_EQ(4u, s.size());
    auto* iteration = dynamic_cast<IterationStatement*>(s[0]);
    ASSERT_NE(nullptr, iteration);
    EXPECT_EQ("i", iteration->variable.getName());
    auto* block = dynamic_cast<BlockStatement*>(iteration->body);
    ASSERT_NE(nullptr, block);
    ASSERT_EQ(1u, block->statements.size());
    auto* update = dynamic_cast<ExprStatement*>(block->statements[0]);
    ASSERT_NE(nullptr, update);
    // The i read inside the loop resolves to the iteration's own symbol.
    EXPECT_EQ(iteration->variable, update->expression[1].getSymbol());
    auto* loop = dynamic_cast<DoWhileStatement*>(s[1]);
    ASSERT_NE(nullptr, loop);
    EXPECT_NE(nullptr, dynamic_cast<ExprStatement*>(loop->body));
    auto* forLoop = dynamic_cast<ForStatement*>(s[2]);
    ASSERT_NE(nullptr, forLoop);
    EXPECT_EQ(ASSIGNMENT, forLoop->initialiser.getKind());
    EXPECT_EQ(LT, forLoop->condition.getKind());
    EXPECT_EQ(POSTINCREMENT, forLoop->step.getKind());
    EXPECT_NE(nullptr, dynamic_cast<EmptyStatement*>(forLoop->body));
    EXPECT_NE(nullptr, dynamic_cast<ReturnStatement*>(s[3]));
}

TEST_F(SystemBuilderTest, SwitchAndFriendsStayRefused)
{
    b.typeVoid();
    b.declFuncBegin("f");
    // These builder calls are refused with NotSupportedException rather than recorded as errors.
    EXPECT_THROW(b.switchStatement(), NotSupportedException);
    EXPECT_THROW(b.breakStatement(), NotSupportedException);
    EXPECT_THROW(b.property(), NotSupportedException);
}

// A reader that recovered from a syntax error skips the ends of what was
// broken; closing the enclosing context must leave no scope of it open.
TEST_F(SystemBuilderTest, ClosingAContextClosesScopesLeftOpenInside)
{
    b.typeVoid();
    b.declFuncBegin("f");
    b.blockBegin();
    b.typeInt(0);
    b.declVar("inner", false);
    boundedInt(0, 1);
    b.iterationBegin("i"); // its end never comes
    // declFuncEnd also closes the open iteration and block, so "after" lands in the globals and
    // neither inner name stays visible.
    b.declFuncEnd();       // nor the block's

    b.typeInt(0);
    b.declVar("after", false);
    EXPECT_NE(symbol_t(), global("after"));
    EXPECT_FALSE(visible("inner"));
    EXPECT_FALSE(visible("i"));

    // A template whose edge and a quantifier inside it were never closed.
    beginTemplate();
    b.procEdgeBegin("a", "b", true);
    boundedInt(0, 1);
    b.exprForAllBegin("q");
    // procEnd likewise closes the open edge and the quantifier.
    b.procEnd();
    EXPECT_FALSE(visible("a"));
    EXPECT_FALSE(visible("q"));
    b.typeInt(0);
    b.declVar("later", false);
    EXPECT_NE(symbol_t(), global("later"));
}

TEST_F(SystemBuilderTest, AnAbandonedEdgeOrTemplateIsClosedByTheNextOne)
{
    beginTemplate("P");
    b.procEdgeBegin("a", "b", true);
    boundedInt(0, 3);
    // The next procEdgeBegin closes this edge and its select scope, yet the abandoned edge is
    // kept: P ends with two edges.
    b.procSelect("s");      // the edge's end never comes
    b.procEdgeBegin("b", "a", true);
    EXPECT_FALSE(visible("s"));
    // P's end never comes either.
    beginTemplate("Q");
    b.procEdgeBegin("a", "b", true);
    b.procEdgeEnd("a", "b");
    b.procEnd();
    EXPECT_EQ(2u, templateNamed("P").edges.size());
    EXPECT_EQ(1u, templateNamed("Q").edges.size());
    // Q's locations were declared in Q, not in P.
    EXPECT_EQ(2u, templateNamed("Q").locations.size());
    EXPECT_TRUE(errors().empty());
    b.typeInt(0);
    b.declVar("g", false);
    EXPECT_NE(symbol_t(), global("g"));
}

// A label text that ends inside a function body leaves the function open;
// what the next labels declare must not land in it, nor fail.
TEST_F(SystemBuilderTest, AnAbandonedFunctionIsClosedByWhatComesNext)
{
    // In nextFunction, declFuncBegin for g closes f, so "local" goes to g. In nextTemplate,
    // procBegin closes f and v lands in P. In templateEnds, procEnd closes f inside P and v
    // becomes global. Each case uses a fresh system, so the first template and the globals are
    // unambiguous.
    struct Case {
        const char* name;
        bool fInTemplate; // f is left open inside template P, else globally
        Calls next;       // declares v
        bool vInTemplate; // v lands in template P, else in the globals
    };
    const Case cases[] = {
        {"nextFunction", false,
         [](SystemBuilder& b) {
             b.typeVoid();
             b.declFuncBegin("g");
             b.typeInt(0);
             b.declVar("local", false);
             b.declFuncEnd();
             b.typeInt(0);
             b.declVar("v", false);
         },
         false},
        {"nextTemplate", false,
         [](SystemBuilder& b) {
             b.procBegin("P");
             b.typeInt(0);
             b.declVar("v", false);
             b.procEnd();
         },
         true},
        {"templateEnds", true,
         [](SystemBuilder& b) {
             b.procEnd();
             b.typeInt(0);
             b.declVar("v", false);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimedAutomataSystem fresh;
        fresh.addPosition(0, 0, 1, "/nta");
        SystemBuilder builder(&fresh);
        if (c.fInTemplate) {
            builder.procBegin("P");
        }
        builder.typeInt(0);
        builder.declFuncBegin("f");
        builder.blockBegin();
        builder.typeInt(0);
        builder.declVar("x", false);
        ASSERT_NO_THROW(c.next(builder));
        EXPECT_TRUE(fresh.getErrors().empty());
        auto home = [&](bool inTemplate) -> const declarations_t& {
            return inTemplate ? fresh.getTemplates().front().declarations : fresh.getGlobals();
        };
        // f keeps only x, proving that nothing declared later went into it.
        EXPECT_EQ(1u, home(c.fInTemplate).functions.front().variables.size()); // x only
        EXPECT_EQ("v", home(c.vInTemplate).variables.back().uid.getName());
    }
}

// A text that ends inside a quantifier never announces its end; the
// declarations after it must not go into the quantifier's scope.
TEST_F(SystemBuilderTest, AQuantifierLeftOpenHoldsNoLaterDeclaration)
{
    b.typeInt(0);
    b.declVar("P", false);
    boundedInt(0, 1);
    // The typedef T, the function f and the variable named P below must all be declared at top
    // level despite the open quantifier.
    b.exprForAllBegin("q"); // its end never comes

    b.typeBool(0);
    b.declTypeDef("T");
    b.typeVoid();
    b.declFuncBegin("f");
    EXPECT_FALSE(visible("q"));
    b.declFuncEnd();
    b.procBegin("P");
    // T is still a type inside P, so the typedef was global. The one error, the duplicate P, shows
    // that procBegin also ran at top level.
    EXPECT_TRUE(b.isType("T"));
    b.procEnd();
    EXPECT_EQ(std::vector<std::string>{"$Duplicate_definition_of P"}, errors());
}

// The same through the parser: two declaration texts, the first cut short.
TEST_F(SystemBuilderTest, FunctionCutShortByItsTextIsNoFaultOfTheNext)
{
    // The first text ends inside a while body and yields one error. Parsing the second text with
    // the same builder adds g without a further error, and the broken f still counts as a
    // function.
    parseFragment("int f() { while (true) { 1 + ;", &b, true, START_DECLARATION,
                  "/nta/declaration");
    ASSERT_EQ(1u, errors().size());
    EXPECT_NO_THROW(
        parseFragment("void g() { }", &b, true, START_DECLARATION, "/nta/template[1]/declaration"));
    EXPECT_EQ(1u, errors().size());
    EXPECT_EQ(2u, system.getGlobals().functions.size());
}

TEST_F(SystemBuilderTest, CutShortReadReleasesOpenBlocks)
{
    // Checked by the sanitizer build: the builder owns inner open blocks.
    auto* inner = new SystemBuilder(&system);
    // Deleting the builder with a function and two nested blocks open must free them.
    inner->typeVoid();
    inner->declFuncBegin("f");
    inner->blockBegin();
    inner->blockBegin();
    inner->emptyStatement();
    delete inner;
    SUCCEED();
}

TEST_F(SystemBuilderTest, CallsOutsideTheirContextAreLogicErrors)
{
    struct Case {
        const char* name;
        Calls calls;
    };
    // Each sequence runs on a fresh builder and must throw std::logic_error. Cases include
    // template or edge calls outside their context, ends without a matching begin, and an array
    // type asked for deeper than the stack holds. Others are beforeUpdate with nothing on the
    // stack, a struct with fields that were never declared, and a channel priority added before
    // any was begun.
    const Case cases[] = {
        {"selectOutsideTemplate", [](SystemBuilder& b) { b.typeInt(0); b.procSelect("i"); }},
        {"guardOutsideTemplate", [](SystemBuilder& b) { b.exprTrue(); b.procGuard(); }},
        {"guardOutsideEdge",
         [](SystemBuilder& b) {
             b.procBegin("T");
             b.exprTrue();
             b.procGuard();
         }},
        {"edgeEndWithoutEdge",
         [](SystemBuilder& b) {
             b.procBegin("T");
             b.procEdgeEnd("a", "b");
         }},
        {"procEndOutside", [](SystemBuilder& b) { b.procEnd(); }},
        {"stateOutside", [](SystemBuilder& b) { b.procState("a", false); }},
        {"statementOutside", [](SystemBuilder& b) { b.emptyStatement(); }},
        {"blockEndWithoutBlock",
         [](SystemBuilder& b) {
             b.typeVoid();
             b.declFuncBegin("f");
             b.blockEnd();
         }},
        {"funcEndOutside", [](SystemBuilder& b) { b.declFuncEnd(); }},
        {"iterationEndWithoutIteration",
         [](SystemBuilder& b) {
             b.typeVoid();
             b.declFuncBegin("f");
             b.emptyStatement();
             b.iterationEnd("i");
         }},
        {"instantiationEndWithoutBegin",
         [](SystemBuilder& b) { b.instantiationEnd("I", 0, "T", 0); }},
        {"arrayBelowStack", [](SystemBuilder& b) { b.typeInt(0); b.typeInt(0); b.typeArrayOfType(2); }},
        {"missingOperand", [](SystemBuilder& b) { b.beforeUpdate(); }},
        {"tooFewFields", [](SystemBuilder& b) { b.typeStruct(0, 1); }},
        {"chanPriorityWithoutBegin", [](SystemBuilder& b) { b.exprTrue(); b.addChanPriority(','); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimedAutomataSystem fresh;
        fresh.addPosition(0, 0, 1, "/nta");
        SystemBuilder builder(&fresh);
        EXPECT_THROW(c.calls(builder), std::logic_error);
    }
}

TEST_F(SystemBuilderTest, TemplateWithAGlobalNameIsReportedAndAdded)
{
    b.typeInt(0);
    b.declVar("P", false);
    b.typeInt(1);
    b.declParameter("n", false);
    b.setPosition(4, 5);
    b.procBegin("P");
    b.procEnd();
    // The name clash is recorded at procBegin's position 4 rather than thrown, and the template is
    // still added with its parameter n.
    EXPECT_EQ(std::vector<std::string>{"$Duplicate_definition_of P"}, errors());
    EXPECT_EQ(4, system.getErrors()[0].startPosition);
    ASSERT_EQ(1u, system.getTemplates().size());
    TemplateRecord& t = system.getTemplates().front();
    EXPECT_EQ(1u, t.parameters.getSize());
    EXPECT_EQ(1, t.unbound);
    // The parameters went to the template; the next declaration starts afresh.
    b.typeVoid();
    b.declFuncBegin("f");
    b.declFuncEnd();
    // f's type has a single part, so n was not taken over as a parameter of f.
    EXPECT_EQ(1u, global("f").getType().getSize());
}

TEST_F(SystemBuilderTest, NamesFromTheDocumentAreNeverFormats)
{
    // Names containing format sequences must appear verbatim in the messages; the second procBegin
    // gives the duplicate. procPriority on an unknown process name records an error instead of
    // throwing.
    b.procBegin("a%1%s%n");
    b.procEnd();
    b.procBegin("a%1%s%n");
    b.procEnd();
    b.procPriority("%s%d");
    EXPECT_EQ((std::vector<std::string>{"$Duplicate_definition_of a%1%s%n",
                                        "$No_such_process: %s%d"}),
              errors());
}

TEST_F(SystemBuilderTest, LocationsTheirMarksAndTheInitialLocation)
{
    b.procBegin("P");
    // procState with true takes the invariant, 5, from the stack.
    b.exprNat(5);
    b.procState("a", true);
    b.procState("b", false);
    b.procState("c", false);
    // When a location is marked both committed and urgent, the first mark is kept and the second
    // is reported: a stays COMMITTED, b stays URGENT.
    b.procStateCommit("a");
    b.procStateUrgent("a");
    b.procStateUrgent("b");
    b.procStateCommit("b");
    b.procStateUrgent("c");
    b.typeInt(0);
    b.declVar("v", false);
    // Marking or choosing a variable or an unknown name gives "$Location_expected" each time. The
    // last valid procStateInit, b, becomes the initial location.
    b.procStateCommit("v");
    b.procStateInit("v");
    b.procStateInit("zz");
    b.procStateInit("b");
    // A duplicate location throws instead of being recorded, yet four locations are expected
    // afterwards.
    EXPECT_THROW(b.procState("a", false), TypeException);
    b.procEnd();

    EXPECT_EQ((std::vector<std::string>{
                  "$States_cannot_be_committed_and_urgent_at_the_same_time",
                  "$States_cannot_be_committed_and_urgent_at_the_same_time",
                  "$Location_expected", "$Location_expected", "$Location_expected"}),
              errors());
    TemplateRecord& t = templateNamed("P");
    ASSERT_EQ(4u, t.locations.size());
    type_t a = t.locations[0].uid.getType();
    EXPECT_EQ(COMMITTED, a.getKind());
    EXPECT_FALSE(a.is(URGENT));
    EXPECT_EQ(5, t.locations[0].invariant.getValue());
    type_t bType = t.locations[1].uid.getType();
    EXPECT_EQ(URGENT, bType.getKind());
    EXPECT_FALSE(bType.is(COMMITTED));
    EXPECT_EQ(URGENT, t.locations[2].uid.getType().getKind());
    EXPECT_TRUE(t.locations[1].invariant.empty());
    EXPECT_EQ(t.locations[1].uid, t.init);
    EXPECT_TRUE(b.getFragments().empty());
}

TEST_F(SystemBuilderTest, EdgeLabelsFillTheEdge)
{
    b.typeChannel(0);
    b.declVar("c", false);
    beginTemplate();
    b.setPosition(20, 30);
    // The third argument false makes a non-control edge; src and dst point into the template's
    // location vector.
    b.procEdgeBegin("a", "b", false);
    b.exprTrue();
    b.procGuard();
    b.exprId("c");
    b.setPosition(22, 24);
    // procSync consumes the channel expression. The 1 passed in is what getSync returns, and the
    // sync takes the position set just before.
    b.procSync(1);
    b.exprNat(7);
    b.procUpdate();
    b.procEdgeEnd("a", "b");
    b.procEdgeBegin("b", "a", true);
    b.procEdgeEnd("b", "a");
    b.procEnd();
    EXPECT_TRUE(errors().empty());

    TemplateRecord& t = templateNamed("P");
    ASSERT_EQ(2u, t.edges.size());
    EdgeRecord& e = t.edges[0];
    EXPECT_FALSE(e.control);
    EXPECT_EQ(&t.locations[0], e.src);
    EXPECT_EQ(&t.locations[1], e.dst);
    EXPECT_EQ(1, e.guard.getValue());
    EXPECT_EQ(SYNC, e.sync.getKind());
    EXPECT_EQ(1, e.sync.getSync());
    EXPECT_EQ(22, e.sync.getPosition().start);
    EXPECT_EQ(7, e.assign.getValue());
    // The edge gets a select frame even though it has no select.
    ASSERT_NE(frame_t(), e.select);

    // Without labels: guard and update are the constant 1, no sync.
    EdgeRecord& plain = t.edges[1];
    // An edge without labels gets the constant 1 as guard and update, and no sync.
    EXPECT_TRUE(plain.control);
    EXPECT_EQ(CONSTANT, plain.guard.getKind());
    EXPECT_EQ(1, plain.guard.getValue());
    EXPECT_EQ(1, plain.assign.getValue());
    EXPECT_TRUE(plain.sync.empty());
}

TEST_F(SystemBuilderTest, EdgeWithABadEndpointLeavesNoTrace)
{
    b.typeInt(0);
    b.declVar("v", false);
    struct Case {
        const char* from;
        const char* to;
        const char* error;
    };
    // v is a variable, not a location. Only the source is reported even when the destination is
    // also missing, and the source is checked before the destination.
    const Case cases[] = {
        {"v", "nowhere", "$No_such_location_(source)"},
        {"a", "v", "$No_such_location_(destination)"},
    };
    beginTemplate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        system.clearErrors();
        b.procEdgeBegin(c.from, c.to, true);
        boundedInt(0, 3);
        b.procSelect("s");
        b.exprId("s"); // the select variable is visible to the labels
        b.procGuard();
        b.exprId("v");
        b.procSync(0);
        b.exprNat(1);
        b.procUpdate();
        b.procEdgeEnd(c.from, c.to);
        // The labels are consumed and the edge is dropped at procEdgeEnd, so the template ends
        // with no edges.
        EXPECT_EQ(std::vector<std::string>{c.error}, errors());
        EXPECT_FALSE(visible("s"));
    }
    b.procEnd();
    EXPECT_TRUE(templateNamed("P").edges.empty());
    EXPECT_TRUE(b.getFragments().empty());
}

TEST_F(SystemBuilderTest, SelectTypes)
{
    b.typeInt(0);
    b.declVar("g", false);
    struct Case {
        const char* name;
        Calls pushType;
        const char* error;   // empty: declared
        const char* warning; // empty: none
    };
    // Bounded int, plain int and scalar set are accepted as constant ranges, and a name shadowing
    // a global gets a warning. A const int or bool is reported and declares nothing.
    const Case cases[] = {
        {"g", [](SystemBuilder& b) { b.exprNat(0); b.exprNat(3); b.typeBoundedInt(0); }, "",
         "g $shadows_a_variable"},
        {"i", [](SystemBuilder& b) { b.typeInt(0); }, "", ""},
        {"s", [](SystemBuilder& b) { b.exprNat(2); b.typeScalar(0); }, "", ""},
        {"k", [](SystemBuilder& b) { b.typeInt(1); }, "$Range_expected", ""},
        {"f", [](SystemBuilder& b) { b.typeBool(0); }, "$Scalar_set_or_integer_expected", ""},
    };
    beginTemplate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.clearErrors();
        system.clearWarnings();
        b.procEdgeBegin("a", "b", true);
        c.pushType(b);
        b.procSelect(c.name);
        // The edge exists from procEdgeBegin on, so edges.back() is the one being built.
        EdgeRecord& e = templateNamed("P").edges.back();
        bool declared = *c.error == '\0';
        EXPECT_EQ(declared ? 1 : 0, static_cast<int>(e.select.getSize()));
        if (declared) {
            EXPECT_TRUE(e.select[0].getType().is(CONSTANT));
            EXPECT_TRUE(e.select[0].getType().is(RANGE));
            EXPECT_TRUE(errors().empty());
        } else {
            EXPECT_EQ(std::vector<std::string>{c.error}, errors());
        }
        std::vector<std::string> expectedWarnings;
        if (*c.warning != '\0') {
            expectedWarnings.push_back(c.warning);
        }
        EXPECT_EQ(expectedWarnings, warnings());
        b.procEdgeEnd("a", "b");
    }
    b.procEnd();
}

// T(const int n, int m) with an array of size n: n is restricted, m is not.
TEST_F(SystemBuilderTest, InstantiationChecksArgumentsAndCarriesRestrictions)
{
    // N = 2 is a constant global. n is a const parameter, and m a reference, as the true flag
    // gives.
    b.typeInt(1);
    b.exprNat(2);
    b.declVar("N", true);
    b.typeInt(1);
    b.declParameter("n", false);
    b.typeInt(0);
    b.declParameter("m", true);
    b.procBegin("T");
    b.typeInt(0);
    b.exprId("n");
    b.typeArrayOfSize(0);
    b.declVar("a", false);
    b.procEnd();
    TemplateRecord& t = templateNamed("T");
    // Only n is restricted, because the array size reads it.
    EXPECT_EQ(1u, t.restricted.size());
    EXPECT_EQ(1u, t.restricted.count(t.parameters[0]));

    struct Case {
        const char* name;
        int arguments;
        const char* error;
    };
    const Case cases[] = {
        {"I1", 1, "$Too_few_arguments"},
        {"I3", 3, "$Too_many_arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.clearErrors();
        b.instantiationBegin(c.name, 0, "T");
        for (int i = 0; i < c.arguments; ++i) {
            b.exprNat(i);
        }
        // A wrong argument count is recorded, nothing is declared and the arguments are consumed.
        b.instantiationEnd(c.name, 0, "T", c.arguments);
        EXPECT_EQ(std::vector<std::string>{c.error}, errors());
        EXPECT_EQ(symbol_t(), global(c.name));
        EXPECT_TRUE(b.getFragments().empty());
    }

    // I(const int k, int &x) = T(k + N, x): the restriction of n moves to
    // k and to what N's initialiser reads (nothing), not to x.
    system.clearErrors();
    // k is a const parameter and x a reference; the arguments are k + N and x.
    b.typeInt(1);
    b.declParameter("k", false);
    b.typeInt(0);
    b.declParameter("x", true);
    b.instantiationBegin("I", 2, "T");
    b.exprId("k");
    b.exprId("N");
    b.exprBinary(PLUS);
    b.exprId("x");
    b.instantiationEnd("I", 2, "T", 2);
    EXPECT_TRUE(errors().empty());
    symbol_t i = global("I");
    ASSERT_NE(symbol_t(), i);
    auto* instance = static_cast<InstanceRecord*>(i.getData());
    EXPECT_EQ(2, instance->unbound);
    EXPECT_EQ(&t, instance->templ);
    // Restricted holds k and N, but not x.
    EXPECT_EQ(2u, instance->restricted.size());
    EXPECT_EQ(1u, instance->restricted.count(instance->parameters[0]));
    EXPECT_EQ(1u, instance->restricted.count(global("N")));
    EXPECT_FALSE(visible("k")); // the instance's scope is closed
}

TEST_F(SystemBuilderTest, InstantiationOfWhatIsNoTemplate)
{
    b.typeInt(0);
    b.declVar("x", false);
    b.procBegin("T");
    b.procEnd();
    struct Case {
        const char* name;
        const char* templateName;
        int arguments;
        std::vector<std::string> errors;
    };
    // A variable or an unknown name is "$Not_a_template". An instance named like the global x is a
    // duplicate. Each case still consumes its arguments.
    const Case cases[] = {
        {"I", "x", 1, {"$Not_a_template"}},
        {"J", "missing", 2, {"$Not_a_template"}},
        {"x", "T", 0, {"$Duplicate_definition_of x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.clearErrors();
        b.instantiationBegin(c.name, 0, c.templateName);
        for (int i = 0; i < c.arguments; ++i) {
            b.exprNat(i);
        }
        b.instantiationEnd(c.name, 0, c.templateName, c.arguments);
        EXPECT_EQ(c.errors, errors());
        EXPECT_TRUE(b.getFragments().empty());
    }
}

TEST_F(SystemBuilderTest, SystemLineGivesPriorities)
{
    for (const char* name : {"A", "B", "C"}) {
        b.procBegin(name);
        b.procEnd();
    }
    // process adds processes at the current priority; incProcPriority raises it for later ones, so
    // A and B get 0 and C gets 1.
    b.process("A");
    b.process("B");
    b.incProcPriority();
    b.process("C");
    EXPECT_EQ(3u, system.getProcesses().size());
    EXPECT_EQ(0, system.getProcPriority("A"));
    EXPECT_EQ(0, system.getProcPriority("B"));
    EXPECT_EQ(1, system.getProcPriority("C"));
    EXPECT_TRUE(system.hasPriorities());
    EXPECT_TRUE(errors().empty());

    b.typeInt(0);
    b.declVar("v", false);
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"Z", "$No_such_process: Z"},
        {"v", "$Not_a_template: v"},
        {"A", "$Not_a_template: A"}, // A names its process now
    };
    // These failures are thrown, not recorded. Once A has been instantiated, its name refers to
    // the process, so it is no longer taken as a template.
    for (const Case& c : cases) {
        try {
            b.process(c.name);
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const TypeException& e) {
            EXPECT_STREQ(c.message, e.what());
        }
    }
    EXPECT_EQ(3u, system.getProcesses().size());
}

TEST_F(SystemBuilderTest, UpdatesAreNotAllowedInTemplates)
{
    b.exprNat(1);
    // At global level before and after updates are stored. Inside a template they are recorded as
    // errors and their expressions consumed, so the global values 1 and 2 remain.
    b.beforeUpdate();
    b.exprNat(2);
    b.afterUpdate();
    b.procBegin("P");
    b.exprNat(3);
    b.beforeUpdate();
    b.exprNat(4);
    b.afterUpdate();
    b.procEnd();
    EXPECT_EQ((std::vector<std::string>{"'before_update' $not_allowed_in_templates",
                                        "'after_update' $not_allowed_in_templates"}),
              errors());
    EXPECT_EQ(1, system.getBeforeUpdate().getValue());
    EXPECT_EQ(2, system.getAfterUpdate().getValue());
    EXPECT_TRUE(b.getFragments().empty());
}

TEST_F(SystemBuilderTest, ChannelPriorityList)
{
    // chan priority a, b < default;
    b.typeChannel(0);
    b.declVar("a", false);
    b.typeChannel(0);
    b.declVar("b", false);
    b.exprId("a");
    // beginChanPriority takes the head, a, from the stack; each addChanPriority pairs its
    // separator with the next expression.
    b.beginChanPriority();
    b.exprId("b");
    b.addChanPriority(',');
    // defaultChanPriority stands for "default" and leaves an empty expression in the tail.
    b.defaultChanPriority();
    b.addChanPriority('<');
    ASSERT_EQ(1u, system.getChanPriorities().size());
    const ChanPriorityRecord& p = system.getChanPriorities().front();
    EXPECT_EQ(global("a"), p.head.getSymbol());
    ASSERT_EQ(2u, p.tail.size());
    EXPECT_EQ(',', p.tail.front().first);
    EXPECT_EQ(global("b"), p.tail.front().second.getSymbol());
    EXPECT_EQ('<', p.tail.back().first);
    EXPECT_TRUE(p.tail.back().second.empty());
    EXPECT_TRUE(system.hasPriorities());
    EXPECT_TRUE(b.getFragments().empty());
}

// Read from text: the parser drives the builder as a model load does.
class SystemBuilderTextTest : public testing::Test {
protected:
    // Shared by every read; each read builds a new builder on it.
    TimedAutomataSystem system;

    int read(const char* text)
    {
        SystemBuilder builder(&system);
        // Returns parseTextBuffer's result, which the tests expect to be 0 even when errors are
        // recorded.
        return parseTextBuffer(text, &builder, true);
    }

    std::vector<std::string> errors() const
    {
        std::vector<std::string> out;
        for (const ErrorRecord& e : system.getErrors()) {
            out.push_back(e.message);
        }
        return out;
    }

    InstanceRecord* instance(const std::string& name) const
    {
        symbol_t s;
        // Returns null when the name is not in the global frame.
        if (!system.getGlobals().frame.resolve(name, s)) {
            return nullptr;
        }
        return static_cast<InstanceRecord*>(s.getData());
    }
};

TEST_F(SystemBuilderTextTest, WholeModel)
{
    const char* model = R"(
const int N = 2;
typedef int[0,N-1] id_t;
int x;
chan c;
urgent chan u;
chan priority c < u;
process P(const id_t n, int &v) {
  int a[n + 1];
  clock y;
  state s { y < 3 }, t;
  commit t;
  init s;
  trans s -> t { select i : id_t; guard x > i; sync c!; assign v = i; },
        -> s { sync u?; };
}
process R() { state r; urgent r; init r; }
Q(const id_t k) = P(k, x);
before_update { x = 0 }
system Q, R < P;
progress { x : x; }
)";
    // The transition "-> s" has no source and reuses the previous one. Its missing guard becomes
    // "1". The select range id_t reads N and the array size reads n, so both are restricted in P,
    // while Q restricts only its own k. "system Q, R < P" gives R priority 0 and P priority 1.
    ASSERT_EQ(0, read(model));
    EXPECT_TRUE(errors().empty());

    ASSERT_EQ(2u, system.getTemplates().size());
    TemplateRecord& p = system.getTemplates().front();
    EXPECT_EQ("s", p.init.getName());
    EXPECT_EQ(COMMITTED, p.locations[1].uid.getType().getKind());
    EXPECT_EQ("y < 3", p.locations[0].invariant.toString());
    ASSERT_EQ(2u, p.edges.size());
    EXPECT_EQ("x > i", p.edges[0].guard.toString());
    EXPECT_EQ("c!", p.edges[0].sync.toString());
    EXPECT_EQ("v = i", p.edges[0].assign.toString());
    EXPECT_EQ(1u, p.edges[0].select.getSize());
    // The second transition leaves from the first one's source.
    EXPECT_EQ(&p.locations[0], p.edges[1].src);
    EXPECT_EQ(&p.locations[0], p.edges[1].dst);
    EXPECT_EQ("1", p.edges[1].guard.toString());
    // The array size reads n, the select range reads N.
    std::set<std::string> restricted;
    for (const symbol_t& s : p.restricted) {
        restricted.insert(s.getName());
    }
    EXPECT_EQ((std::set<std::string>{"n", "N"}), restricted);
    InstanceRecord* q = instance("Q");
    ASSERT_NE(nullptr, q);
    ASSERT_EQ(1u, q->restricted.size());
    EXPECT_EQ("k", q->restricted.begin()->getName());

    ASSERT_EQ(3u, system.getProcesses().size());
    EXPECT_EQ(0, system.getProcPriority("R"));
    EXPECT_EQ(1, system.getProcPriority("P"));
    EXPECT_EQ("x = 0", system.getBeforeUpdate().toString());
    ASSERT_EQ(1u, system.getChanPriorities().size());
    EXPECT_EQ(1u, system.getGlobals().progress.size());
}

// The broken label list ends the transition, and with it the template,
// without their ends being announced: the names of the template and of
// the edge's select must not be visible in the declarations after it.
TEST_F(SystemBuilderTextTest, NamesOfABrokenTemplateDoNotLeakIntoLaterDeclarations)
{
    // The second guard breaks the label list. The next two declarations then read i and s, names
    // that must now be unknown.
    const char* model =
        "process P() { state s, t; init s; trans s -> t { select i : int[0,1]; guard 1; guard 2; }; } ;\n"
        "int k = i;\n"
        "int m = s;\n"
        "system P;";
    ASSERT_EQ(0, read(model));
    ASSERT_EQ((std::vector<std::string>{"syntax error, unexpected T_GUARD, expecting '}'",
                                        "$Unknown_identifier: i", "$Unknown_identifier: s"}),
              errors());
    const ErrorRecord& unknown = system.getErrors()[2];
    EXPECT_EQ(3, unknown.start.line);
    EXPECT_EQ(8, unknown.startColumn());
    EXPECT_EQ(9, unknown.endColumn());
    symbol_t m;
    ASSERT_TRUE(system.getGlobals().frame.resolve("m", m));
    // m is still declared, with data, despite its failing initialiser, and P is still instantiated
    // once.
    EXPECT_NE(nullptr, m.getData());
    EXPECT_EQ(1u, system.getProcesses().size());
}

} // namespace
