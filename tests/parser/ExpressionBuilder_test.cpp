/*
 * Exercises ExpressionBuilder, which turns parser callbacks into expression trees on a fragment
 * stack and types on a type stack. It resolves names through a stack of scopes over a
 * TimedAutomataSystem and records errors and warnings in that system. TestBuilder exposes the
 * protected frames, types and frame push and pop, and lets a test set the current template. The
 * fixture fills the globals before the builder is made, and tests call the builder in postfix
 * order: operands first, then the operator that pops them and pushes the combined tree. Cases
 * check printed forms, types, kinds, spans, the faults recorded or thrown, and the nesting limit
 * maxNestingDepth, past which a chain is reported once as "memory exhausted" and replaced by 0.
 */
#include "parser/ExpressionBuilder.h"

#include "model/TypeChecker.h"
#include "model/TypeException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace KELM;

namespace {

// Shorthand for an unqualified primitive type of the given kind.
type_t prim(kind_t kind) { return type_t::createPrimitive(kind); }

// Opens the protected state to the tests.
struct TestBuilder : ExpressionBuilder {
    using ExpressionBuilder::ExpressionBuilder;
    using ExpressionBuilder::frames;
    using ExpressionBuilder::popFrame;
    using ExpressionBuilder::pushFrame;
    using ExpressionBuilder::types;
    // Scalar sets built afterwards are labelled with this template and record the symbols their
    // size reads into its restricted set.
    void setTemplate(TemplateRecord* t) { currentTemplate = t; }
};

// A system with a few globals, and a builder over it:
//   int x; int a[3]; struct { int a; bool b; } s; const struct { int a; } cs;
//   bool f(int p, int q); typedef int T;
class ExpressionBuilderTest : public ::testing::Test {
protected:
    // Owns the globals, templates, errors and warnings; builders write into it, and errors() reads
    // back what they reported.
    TimedAutomataSystem system;
    std::unique_ptr<TestBuilder> b;

    ExpressionBuilderTest()
    {
        // Registers offset 0 with a line and a path, so that the spans of recorded errors can be
        // mapped to a line and a path.
        system.addPosition(0, 0, 1, "/nta/declaration");
        declarations_t& g = system.getGlobals();
        // Index type 0..2 for a, so a has three elements.
        type_t range = type_t::createRange(prim(INT), expression_t::createConstant(0),
                                           expression_t::createConstant(2));
        system.addVariable(&g, prim(INT), "x", expression_t());
        system.addVariable(&g, prim(INT).createArray(range), "a", expression_t());
        system.addVariable(&g, type_t::createRecord({prim(INT), prim(BOOL)}, {"a", "b"}), "s",
                           expression_t());
        // The CONSTANT prefix sits on the whole record; member access carries it onto the member,
        // as cs.a shows below.
        system.addVariable(&g, type_t::createRecord({prim(INT)}, {"a"}).createPrefix(CONSTANT),
                           "cs", expression_t());
        FunctionRecord* f;
        system.addFunction(&g, type_t::createFunction(prim(BOOL), {prim(INT), prim(INT)},
                                                      {"p", "q"}),
                           "f", f);
        // T is added straight to the global frame as a typedef, which is where isType and typeName
        // find it.
        g.frame.addSymbol("T", type_t::createTypeDef("T", prim(INT)));
        // Made after the globals exist; the builder starts with one frame, as the quantifier test
        // confirms through frames.size().
        b = std::make_unique<TestBuilder>(&system);
    }

    // Each of these helpers reads the back of its stack and assumes that stack is not empty.
    ExpressionFragments& stack() { return b->getFragments(); }
    std::string top() { return stack().back().toString(); }
    std::string topType() { return stack().back().getType().toString(); }
    // Reads the type stack, not the type of an expression.
    std::string typeTop() { return b->types.back().toString(); }

    std::vector<std::string> errors() const
    {
        std::vector<std::string> out;
        // Messages only, in recording order, from the system shared by every builder in the test.
        for (const ErrorRecord& e : system.getErrors()) {
            out.push_back(e.message);
        }
        return out;
    }

    // The message of the TypeException the call throws.
    std::string thrown(const std::function<void()>& call)
    {
        // Returns "<nothing thrown>" on a normal return, so both outcomes compare as plain
        // strings; other exception types escape.
        try {
            call();
        } catch (const TypeException& e) {
            return e.what();
        }
        return "<nothing thrown>";
    }
};

TEST_F(ExpressionBuilderTest, TypesCarryTheirPrefixes)
{
    // An unprefixed int is built as a range from -32767 to 32767, while the const int in the next
    // case prints as plain (int).
    const std::string intRange = "(range (int) \"-32767\" \"32767\")";
    struct Case {
        std::function<void(TestBuilder&)> calls;
        std::string type;
    };
    // Each case sends prefix flags and compares the printed type; the expected strings show 1 as
    // const, 2 as urgent, 4 as broadcast and 6 as broadcast plus urgent.
    const Case cases[] = {
        {[](TestBuilder& t) { t.typeInt(0); }, intRange},
        {[](TestBuilder& t) { t.typeInt(1); }, "(const (int))"},
        {[](TestBuilder& t) { t.typeInt(8); }, "(type(662) " + intRange + ")"},
        {[](TestBuilder& t) { t.typeInt(2); }, "(urgent " + intRange + ")"},
        {[](TestBuilder& t) { t.typeBool(0); }, "(bool)"},
        {[](TestBuilder& t) { t.typeBool(1); }, "(const (bool))"},
        {[](TestBuilder& t) { t.typeBool(3); }, "(bool)"},
        {[](TestBuilder& t) { t.typeChannel(2); }, "(urgent (channel))"},
        {[](TestBuilder& t) { t.typeChannel(4); }, "(broadcast (channel))"},
        {[](TestBuilder& t) { t.typeChannel(6); }, "(broadcast (urgent (channel)))"},
        {[](TestBuilder& t) { t.typeClock(); }, "(clock)"},
        {[](TestBuilder& t) { t.typeVoid(); }, "(void)"},
        {[](TestBuilder& t) {
             // typeBoundedInt pops both bounds from the fragment stack, which is why the fragment
             // stack ends empty.
             t.exprNat(1);
             t.exprNat(5);
             t.typeBoundedInt(1);
         },
         "(const (range (int) \"1\" \"5\"))"},
        {[](TestBuilder& t) { t.typeName(1, "T"); }, "(const (label T:(int)))"},
        {[](TestBuilder& t) {
             // After the duplicate and the const int the stack is bool, bool, const int; typePop
             // drops the const int, leaving a bool on top.
             t.typeBool(0);
             t.typeDuplicate();
             t.typeInt(1);
             t.typePop();
         },
         "(bool)"},
    };
    for (const Case& c : cases) {
        // A fresh builder per case keeps the stacks apart; the system is shared, so the final
        // errors check covers every case.
        TestBuilder t(&system);
        t.setPosition(3, 9);
        c.calls(t);
        ASSERT_FALSE(t.types.empty());
        EXPECT_EQ(t.types.back().toString(), c.type);
        EXPECT_TRUE(t.getFragments().empty()) << c.type;
        // The span set before the calls is stamped on the resulting type.
        EXPECT_EQ(t.types.back().getPosition().start, 3) << c.type;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(ExpressionBuilderTest, ScalarSetsAreNumberedPerBuilder)
{
    // Each typeScalar pops its size and pushes a range from 0 to the unevaluated "size - 1",
    // labelled with a counter: first #scalarset0, then #scalarset1.
    b->exprNat(4);
    b->typeScalar(0);
    b->exprNat(2);
    b->typeScalar(1);
    ASSERT_EQ(b->types.size(), 2u);
    EXPECT_EQ(b->types[0].toString(), "(label #scalarset0:(range (scalar) \"0\" \"4 - 1\"))");
    EXPECT_EQ(b->types[1].toString(),
              "(label #scalarset1:(const (range (scalar) \"0\" \"2 - 1\")))");
    EXPECT_TRUE(stack().empty());

    // A new builder over the same system starts again at #scalarset0, so the counter belongs to
    // the builder and not to the system.
    TestBuilder fresh(&system);
    fresh.exprNat(4);
    fresh.typeScalar(0);
    EXPECT_EQ(fresh.types.back().getLabel(0), "#scalarset0");
}

// Template P(const int k) { const int N = k; const int M = N; scalar[N] }
TEST_F(ExpressionBuilderTest, ScalarSetInTemplateRecordsWhatItsSizeReads)
{
    // k is a constant parameter, N is initialised from k and M from N, so a size of N reads k
    // through N's initialiser.
    frame_t params = frame_t::createFrame();
    symbol_t k = params.addSymbol("k", prim(INT).createPrefix(CONSTANT));
    TemplateRecord* p = system.addTemplate("P", params);
    type_t constInt = prim(INT).createPrefix(CONSTANT);
    VariableRecord* n = system.addVariable(&p->declarations, constInt, "N",
                                           expression_t::createIdentifier(k));
    system.addVariable(&p->declarations, constInt, "M",
                       expression_t::createIdentifier(n->uid));
    // Both are needed: the pushed frame makes N resolvable, and the template receives the
    // restricted symbols and gives the "P::" label.
    b->setTemplate(p);
    b->pushFrame(p->declarations.frame);

    b->exprId("N");
    b->typeScalar(0);
    EXPECT_EQ(typeTop(),
              "(label P:::(label #scalarset0:(range (scalar) \"0\" \"N - 1\")))");
    // The set holds N and, by following N's initialiser, k; M is never read and stays out.
    EXPECT_EQ(p->restricted, (std::set<symbol_t>{k, n->uid}));

    // N is already recorded: its initialiser is not walked again, and the
    // set stays as it was.
    p->restricted.erase(k);
    // With k removed by hand, a second scalar set over N leaves the set at {N}, so the walk stops
    // at a symbol already present; the counter moves on to #scalarset1.
    b->exprId("N");
    b->typeScalar(0);
    EXPECT_EQ(p->restricted, (std::set<symbol_t>{n->uid}));
    EXPECT_EQ(b->types.back()[0].getLabel(0), "#scalarset1");
}

TEST_F(ExpressionBuilderTest, NamesResolveThroughTheScopes)
{
    // P has a local bool x that shadows the global int x, and two locations whose types are
    // rewritten with the URGENT and COMMITTED prefixes.
    TemplateRecord* p = system.addTemplate("P", frame_t::createFrame());
    system.addVariable(&p->declarations, prim(BOOL), "x", expression_t());
    LocationRecord* u = system.addLocation(p, "U", expression_t());
    u->uid.setType(u->uid.getType().createPrefix(URGENT));
    LocationRecord* c = system.addLocation(p, "C", expression_t());
    c->uid.setType(c->uid.getType().createPrefix(COMMITTED));

    // Only the globals are visible here: T is a type, x is not, and U is not yet a location.
    EXPECT_TRUE(b->isType("T"));
    EXPECT_FALSE(b->isType("x"));
    EXPECT_FALSE(b->isLocation("U"));
    b->exprId("x");
    EXPECT_EQ(topType(), "(int)");

    // The template frame becomes the innermost scope; lookups search it first and fall back to the
    // globals.
    b->pushFrame(p->declarations.frame);
    EXPECT_TRUE(b->isType("T")); // a global type name inside a template
    EXPECT_TRUE(b->isLocation("U"));
    EXPECT_TRUE(b->isLocation("C"));
    EXPECT_FALSE(b->isLocation("x"));
    b->exprId("x"); // the local shadows the global
    EXPECT_EQ(topType(), "(bool)");

    // Popping restores global resolution, so x is the int again.
    b->popFrame();
    b->exprId("x");
    EXPECT_EQ(topType(), "(int)");
}

// Names and member names come from the text: whatever they hold must come
// out literally, never be read as a format.
TEST_F(ExpressionBuilderTest, FaultsLeavePlaceholdersAndKeepTheirTexts)
{
    struct Case {
        std::function<void(TestBuilder&)> calls;
        std::string thrownMessage; // empty when nothing is thrown
        std::string error;         // empty when nothing is recorded
        std::string top;           // printed top expression or type
    };
    // Unknown identifiers and type names throw but leave a placeholder, 0 or (void); bad member
    // access and bad calls record an error instead; the %s%n cases show that text from the input
    // reaches the message literally.
    const Case cases[] = {
        {[](TestBuilder& t) { t.exprId("foo"); }, "$Unknown_identifier: foo", "", "0"},
        {[](TestBuilder& t) { t.exprId("%s%n"); }, "$Unknown_identifier: %s%n", "", "0"},
        {[](TestBuilder& t) { t.typeName(0, "nothing"); },
         "$Identifier_is_undeclared_or_not_a_type_name", "", "(void)"},
        {[](TestBuilder& t) { t.typeName(0, "x"); },
         "$Identifier_is_undeclared_or_not_a_type_name", "", "(void)"},
        {[](TestBuilder& t) {
             t.exprId("s");
             t.exprDot("c");
         },
         "", "s $has_no_member_named c", "s"},
        {[](TestBuilder& t) {
             t.exprId("s");
             t.exprDot("%s%n");
         },
         "", "s $has_no_member_named %s%n", "s"},
        {[](TestBuilder& t) {
             t.exprId("x");
             t.exprDot("a");
         },
         "", "x $is_not_a_structure", "x"},
        {[](TestBuilder& t) {
             t.exprId("x");
             t.exprCallBegin();
             t.exprCallEnd(0);
         },
         "", "$Function_expected", "0"},
    };
    for (const Case& c : cases) {
        // Clearing first makes the expected list hold only this case's errors.
        system.clearErrors();
        TestBuilder t(&system);
        EXPECT_EQ(thrown([&] { c.calls(t); }),
                  c.thrownMessage.empty() ? "<nothing thrown>" : c.thrownMessage);
        EXPECT_EQ(errors(), c.error.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{c.error});
        // Whichever stack is non-empty holds the result; the next check requires exactly one item
        // across both stacks.
        std::string top = t.types.empty() ? t.getFragments().back().toString()
                                          : t.types.back().toString();
        EXPECT_EQ(top, c.top) << c.error << c.thrownMessage;
        EXPECT_EQ(t.getFragments().size() + t.types.size(), 1u) << c.top;
    }
}

TEST_F(ExpressionBuilderTest, OperatorsBuildTreesAndTypes)
{
    struct Case {
        std::function<void(TestBuilder&)> calls;
        std::string printed;
        std::string type;
        kind_t kind;
    };
    // Where an operator is given no type at build time the type prints as "unknown"; the cases
    // show which operators are typed here.
    const Case cases[] = {
        {[](TestBuilder& t) {
             // x, 2 and 3 are pushed, MULT combines 2 and 3, then PLUS combines x with the
             // product, giving x + 2 * 3.
             t.exprId("x");
             t.exprNat(2);
             t.exprNat(3);
             t.exprBinary(MULT);
             t.exprBinary(PLUS);
         },
         "x + 2 * 3", "unknown", PLUS},
        {[](TestBuilder& t) {
             t.exprId("x");
             // The unary form yields its own kind, UNARY_MINUS, distinct from binary MINUS.
             t.exprUnary(MINUS);
         },
         "-x", "unknown", UNARY_MINUS},
        {[](TestBuilder& t) {
             // true prints as 1, and false prints as 0.
             t.exprTrue();
             t.exprUnary(NOT);
         },
         "!1", "unknown", NOT},
        {[](TestBuilder& t) {
             t.exprId("x");
             t.exprPostIncrement();
         },
         "x++", "unknown", POSTINCREMENT},
        {[](TestBuilder& t) {
             t.exprId("x");
             t.exprPreDecrement();
         },
         "--x", "(int)", PREDECREMENT},
        {[](TestBuilder& t) {
             t.exprId("x");
             t.exprTrue();
             // The compound assignment takes the left operand's type, (int), although the right
             // one is bool.
             t.exprAssignment(ASSPLUS);
         },
         "x += 1", "(int)", ASSPLUS},
        {[](TestBuilder& t) {
             t.exprId("x");
             t.exprTrue();
             // The comma takes its right operand's type, (bool).
             t.exprComma();
         },
         "x, 1", "(bool)", COMMA},
        {[](TestBuilder& t) {
             t.exprFalse();
             t.exprTrue();
             t.exprId("x");
             // Condition, then-branch and else-branch are popped in push order; the result has the
             // then-branch's type, (bool), although x is int.
             t.exprInlineIf();
         },
         "0 ? 1 : x", "(bool)", INLINEIF},
        {[](TestBuilder& t) {
             t.exprId("a");
             t.exprNat(1);
             t.exprArray();
         },
         "a[1]", "(int)", ARRAY},
        {[](TestBuilder& t) {
             // Subscripting the non-array x is still built, with no type and no error recorded.
             t.exprId("x");
             t.exprNat(1);
             t.exprArray();
         },
         "x[1]", "unknown", ARRAY},
        {[](TestBuilder& t) {
             t.exprId("s");
             t.exprDot("b");
         },
         "s.b", "(bool)", DOT},
        {[](TestBuilder& t) {
             // The record's CONSTANT prefix carries onto the member type.
             t.exprId("cs");
             t.exprDot("a");
         },
         "cs.a", "(const (int))", DOT},
        {[](TestBuilder& t) { t.exprDeadlock(); }, "deadlock", "(constraint)", DEADLOCK},
        {[](TestBuilder& t) {
             t.exprId("f");
             t.exprCallBegin();
             t.exprNat(1);
             t.exprId("x");
             t.exprCallEnd(2);
         },
         "f(1, x)", "(bool)", CALL},
    };
    for (const Case& c : cases) {
        TestBuilder t(&system);
        // Every case's root must carry this span, start 4 and end 8.
        t.setPosition(4, 8);
        c.calls(t);
        ASSERT_EQ(t.getFragments().size(), 1u) << c.printed;
        const expression_t& e = t.getFragments().back();
        EXPECT_EQ(e.toString(), c.printed);
        EXPECT_EQ(e.getType().toString(), c.type) << c.printed;
        EXPECT_EQ(e.getKind(), c.kind) << c.printed;
        EXPECT_EQ(e.getPosition().start, 4) << c.printed;
        EXPECT_EQ(e.getPosition().end, 8) << c.printed;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(ExpressionBuilderTest, UnaryPlusLeavesTheOperand)
{
    b->exprId("x");
    expression_t before = stack().back();
    // Unary plus is a no-op: the very same expression stays on the stack, with no wrapper node.
    b->exprUnary(PLUS);
    ASSERT_EQ(stack().size(), 1u);
    EXPECT_EQ(stack().back(), before);
}

TEST_F(ExpressionBuilderTest, CallWithWrongArityIsStillBuilt)
{
    // f takes two parameters; a call with one is reported but still built as a CALL with two
    // children, the function and the argument, typed by f's return type.
    b->exprId("f");
    b->exprCallBegin();
    b->exprNat(1);
    b->exprCallEnd(1);
    EXPECT_EQ(errors(), std::vector<std::string>{"$Wrong_number_of_arguments"});
    ASSERT_EQ(stack().size(), 1u);
    EXPECT_EQ(top(), "f(1)");
    EXPECT_EQ(stack().back().getKind(), CALL);
    EXPECT_EQ(stack().back().getSize(), 2u);
    EXPECT_EQ(topType(), "(bool)");
}

// Template P(int[0,3] i, bool c) { location L; }, and the process P of the
// system line with both parameters free.
class ProcessCallTest : public ExpressionBuilderTest {
protected:
    TemplateRecord* p;

    ProcessCallTest()
    {
        // i ranges from 0 to 3 and c is bool, and both stay free, so the process's type becomes an
        // array over i's range of arrays over bool.
        frame_t params = frame_t::createFrame();
        params.addSymbol("i", type_t::createRange(prim(INT), expression_t::createConstant(0),
                                                  expression_t::createConstant(3)));
        params.addSymbol("c", prim(BOOL));
        p = system.addTemplate("P", params);
        system.addLocation(p, "L", expression_t());
        system.addProcess(p);
    }

    // Pushes P, then the naturals 1 up to arguments, then closes the call with that count.
    void call(int arguments)
    {
        b->exprId("P");
        b->exprCallBegin();
        for (int i = 0; i < arguments; ++i) {
            b->exprNat(i + 1);
        }
        b->exprCallEnd(arguments);
    }
};

TEST_F(ProcessCallTest, CallSelectsOneProcessByIndexing)
{
    // Calling a process with free parameters becomes indexing: P(1, 2) is built as P[1][2], one
    // subscript per argument, with PROCESS as the innermost type.
    call(2);
    EXPECT_TRUE(errors().empty());
    ASSERT_EQ(stack().size(), 1u);
    const expression_t& e = stack().back();
    EXPECT_EQ(e.toString(), "P[1][2]");
    EXPECT_EQ(e.getKind(), ARRAY);
    EXPECT_EQ(e.getType().getKind(), PROCESS);
    EXPECT_EQ(e[0].getType().getKind(), ARRAY);
    EXPECT_EQ(e[0][0].getType().toString(),
              "(array (array (process i:(range (int) \"0\" \"3\") c:(bool) L:(location)) (bool)) (range (int) \"0\" \"3\"))");

    // The selected process's location is a boolean member.
    b->exprDot("L");
    EXPECT_EQ(top(), "P[1][2].L");
    EXPECT_EQ(topType(), "(bool)");
}

TEST_F(ProcessCallTest, WrongArityIsReportedAndSurplusSubscriptsAreUntyped)
{
    // One argument leaves one array level, P[1], and records an arity error.
    call(1);
    EXPECT_EQ(top(), "P[1]");
    EXPECT_EQ(topType(), "(array (process i:(range (int) \"0\" \"3\") c:(bool) L:(location)) (bool))");

    // The third subscript falls on a process and gets no type, while the inner P[1][2] is still
    // PROCESS.
    call(3);
    EXPECT_EQ(top(), "P[1][2][3]");
    EXPECT_EQ(topType(), "unknown");
    EXPECT_EQ(stack().back()[0].getType().getKind(), PROCESS);
    EXPECT_EQ(errors(), (std::vector<std::string>{"$Wrong_number_of_arguments",
                                                  "$Wrong_number_of_arguments"}));
}

TEST_F(ProcessCallTest, ProcessTypedOperandWithoutRecordIsAnError)
{
    // Q copies P's type without P's record behind it, and R is a bare process type over P's frame.
    frame_t& globals = system.getGlobals().frame;
    globals.addSymbol("Q", globals[globals.getIndexOf("P")].getType());
    globals.addSymbol("R", type_t::createProcess(p->declarations.frame));
    b->exprId("Q");
    b->exprCallBegin();
    b->exprNat(1);
    // Calling Q records both the arity error and "$Function_expected" and leaves the placeholder
    // 0.
    b->exprCallEnd(1);
    EXPECT_EQ(top(), "0");
    b->exprId("R");
    // Member access on R is refused as if R were no structure, and R itself stays on the stack.
    b->exprDot("L");
    EXPECT_EQ(top(), "R");
    EXPECT_EQ(errors(), (std::vector<std::string>{"$Wrong_number_of_arguments",
                                                  "$Function_expected",
                                                  "R $is_not_a_structure"}));
}

// Template T(const int n) { T::-labelled int[0,n] v; }, the instance
// Proc = T(3) and the process Proc.
TEST_F(ExpressionBuilderTest, ProcessMemberNamesTheProcessAndItsArguments)
{
    frame_t params = frame_t::createFrame();
    symbol_t n = params.addSymbol("n", prim(INT).createPrefix(CONSTANT));
    TemplateRecord* t = system.addTemplate("T", params);
    // v's type is labelled "T::" and bounded by the parameter n; the instance Proc binds n to 3.
    type_t local = type_t::createRange(prim(INT), expression_t::createConstant(0),
                                       expression_t::createIdentifier(n))
                       .createLabel("T::");
    system.addVariable(&t->declarations, local, "v", expression_t());
    InstanceRecord* proc = system.addInstance("Proc", t, frame_t::createFrame(),
                                              {expression_t::createConstant(3)});
    system.addProcess(proc);

    b->exprId("Proc");
    // Member access finds v at member index 1 and rewrites its type: the label becomes "Proc::"
    // and the bound n becomes 3.
    b->exprDot("v");
    EXPECT_EQ(top(), "Proc.v");
    EXPECT_EQ(stack().back().getIndex(), 1);
    EXPECT_EQ(topType(), "(label Proc:::(range (int) \"0\" \"3\"))");

    b->exprId("Proc");
    // An unknown member of a process records an error naming the process; nothing is thrown.
    b->exprDot("w");
    EXPECT_EQ(errors(), std::vector<std::string>{"Proc $has_no_member_named w"});
}

TEST_F(ExpressionBuilderTest, QuantifiersBindInTheirOwnScope)
{
    for (kind_t kind : {FORALL, EXISTS}) {
        // The type on the type stack becomes k's type; begin opens a scope holding k, and end pops
        // the body and the type and closes that scope.
        b->typeInt(0);
        kind == FORALL ? b->exprForAllBegin("k") : b->exprExistsBegin("k");
        b->exprId("k");
        b->exprNat(3);
        b->exprBinary(LT);
        kind == FORALL ? b->exprForAllEnd("k") : b->exprExistsEnd("k");
        ASSERT_EQ(stack().size(), 1u);
        EXPECT_EQ(stack().back().getKind(), kind);
        // The bound variable gets a CONSTANT prefix, so int prints as a const range.
        EXPECT_EQ(top(), std::string(kind == FORALL ? "forall" : "exists") +
                             " (k:(const (range (int) \"-32767\" \"32767\"))) k < 3");
        // Only the global frame remains, so k no longer resolves.
        EXPECT_EQ(b->frames.size(), 1u);
        EXPECT_EQ(thrown([&] { b->exprId("k"); }), "$Unknown_identifier: k");
        // Removes the quantifier and the placeholder left by the failed exprId("k"), so the next
        // round starts empty.
        stack().pop(2);
    }
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(b->types.empty());

    // A constant bound stays singly constant; a bool bound is reported
    // and still quantified over.
    b->typeBool(1);
    b->exprExistsBegin("k");
    b->exprId("k");
    b->exprExistsEnd("k");
    EXPECT_EQ(top(), "exists (k:(const (bool))) k");
    EXPECT_EQ(errors(),
              std::vector<std::string>{"$Quantifier_must_range_over_integer_or_scalar_set"});
}

TEST_F(ExpressionBuilderTest, ReportsCarryTheCurrentSpan)
{
    system.addPosition(100, 0, 1, "/nta/template[1]/label[2]");
    b->addPosition(120, 20, 2, "/nta/template[1]/label[2]");
    b->setPosition(110, 125);
    b->reportError("e");
    // Warnings go to their own list; the error list still holds one entry.
    b->reportWarning("w");
    ASSERT_EQ(system.getErrors().size(), 1u);
    const ErrorRecord& e = system.getErrors()[0];
    EXPECT_EQ(e.startPosition, 110);
    EXPECT_EQ(e.endPosition, 125);
    EXPECT_EQ(e.start.line, 1);
    EXPECT_EQ(e.end.line, 2);
    EXPECT_EQ(e.start.path, "/nta/template[1]/label[2]");
    ASSERT_EQ(system.getWarnings().size(), 1u);
    EXPECT_EQ(system.getWarnings()[0].message, "w");
}

TEST_F(ExpressionBuilderTest, DeclarationsAndPropertiesAreRefused)
{
    EXPECT_FALSE(b->buildsProperties());
    try {
        b->declVar("y", false);
        FAIL() << "declVar was accepted";
    } catch (const NotSupportedException& e) {
        EXPECT_STREQ(e.what(), "declVar is not supported");
    }
    EXPECT_THROW(b->property(), NotSupportedException);
}

// Left-associative chains nest as deep as they are long. Up to the limit
// the tree is built, and every later walk over it must cope; past it the
// chain is reported once and replaced by the constant false.
TEST_F(ExpressionBuilderTest, DeepestTreeBuiltSurvivesEveryWalk)
{
    // Each PLUS adds one level on top of the previous sum, so x followed by maxNestingDepth - 1
    // additions is exactly maxNestingDepth deep.
    b->exprId("x");
    for (uint32_t i = 1; i < ExpressionBuilder::maxNestingDepth; ++i) {
        b->exprNat(1);
        b->exprBinary(PLUS);
    }
    ASSERT_TRUE(errors().empty());
    ASSERT_EQ(stack().size(), 1u);
    expression_t tree = stack().back();
    EXPECT_EQ(stack().getDepth(0), ExpressionBuilder::maxNestingDepth);
    // measure walks the tree up to the given cap and returns its depth, stopping at the cap.
    EXPECT_EQ(ExpressionFragments::measure(tree, 100000), ExpressionBuilder::maxNestingDepth);

    // "x" is one character and each " + 1" adds four, so depth D prints 1 + 4(D - 1) characters;
    // for example, D = 3 gives "x + 1 + 1", which is 9 characters.
    EXPECT_EQ(tree.toString().size(), 1 + 4 * (ExpressionBuilder::maxNestingDepth - 1));
    symbol_t x;
    ASSERT_TRUE(system.getGlobals().frame.resolve("x", x));
    // subst, equal, toString and the type checker each walk the whole tree, and all must finish on
    // a tree at the limit.
    expression_t renamed = tree.subst(x, expression_t::createConstant(7));
    EXPECT_FALSE(renamed.equal(tree));
    TypeChecker checker(&system);
    EXPECT_TRUE(checker.checkExpression(tree));
    EXPECT_TRUE(errors().empty());

    // One level more is too deep.
    b->exprNat(1);
    b->exprBinary(PLUS);
    EXPECT_EQ(errors(), std::vector<std::string>{"memory exhausted"});
    EXPECT_EQ(top(), "0");
}

// Derived builders push trees they assembled themselves; their depth is
// measured, so a tree at the limit still cannot grow past it.
TEST_F(ExpressionBuilderTest, PushedTreesAreMeasured)
{
    // A chain of NOTs around a constant, built by hand to exactly the limit.
    expression_t tree = expression_t::createConstant(1);
    for (uint32_t i = 1; i < ExpressionBuilder::maxNestingDepth; ++i) {
        tree = expression_t::createUnary(NOT, tree);
    }
    // Pushing onto the fragment stack measures the pushed tree, so getDepth(0) reports its full
    // depth.
    stack().push_back(tree);
    EXPECT_EQ(stack().getDepth(0), ExpressionBuilder::maxNestingDepth);
    // The walk stops at the cap: 10 for this deeper tree, and 0 for an empty expression.
    EXPECT_EQ(ExpressionFragments::measure(tree, 10), 10u);
    EXPECT_EQ(ExpressionFragments::measure(expression_t(), 10), 0u);

    b->exprNat(2);
    // The comma would wrap the deep tree one level more, past the limit.
    b->exprComma();
    EXPECT_EQ(errors(), std::vector<std::string>{"memory exhausted"});
    EXPECT_EQ(top(), "0");
}

TEST_F(ExpressionBuilderTest, OverlongChainsAreOneErrorAndNoCrash)
{
    struct Case {
        const char* name;
        std::function<void(TestBuilder&)> link; // extends the chain by one level
    };
    // Each link deepens the chain differently: the members link wraps the chain in a comma with s
    // and then takes .a, and the conditions link uses the chain as the condition.
    const Case cases[] = {
        {"additions",
         [](TestBuilder& t) {
             t.exprNat(1);
             t.exprBinary(PLUS);
         }},
        {"subscripts",
         [](TestBuilder& t) {
             t.exprNat(0);
             t.exprArray();
         }},
        {"members",
         [](TestBuilder& t) {
             t.exprId("s");
             t.exprComma();
             t.exprDot("a");
         }},
        {"conditions",
         [](TestBuilder& t) {
             t.exprNat(1);
             t.exprNat(2);
             t.exprInlineIf();
         }},
        {"negations", [](TestBuilder& t) { t.exprUnary(MINUS); }},
    };
    for (const Case& c : cases) {
        system.clearErrors();
        TestBuilder t(&system);
        t.exprId("a");
        // 100000 links go far past the limit; the checks require that the chain still ends as one
        // fragment and that "memory exhausted" is recorded once, as the last error.
        for (int i = 0; i < 100000; ++i) {
            c.link(t);
        }
        ASSERT_EQ(t.getFragments().size(), 1u) << c.name;
        std::vector<std::string> reported = errors();
        ASSERT_FALSE(reported.empty()) << c.name;
        EXPECT_EQ(reported.back(), "memory exhausted") << c.name;
        EXPECT_EQ(std::count(reported.begin(), reported.end(), "memory exhausted"), 1)
            << c.name;
        EXPECT_EQ(t.getFragments().back().toString(), "0") << c.name;
    }
}

} // namespace
