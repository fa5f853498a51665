/*
 * Drives the parser over short inputs with a RecordingBuilder and compares, per case, the builder
 * calls it records, the error texts it collects and the parser's return value. Each case names the
 * syntax flag and the start token that selects the grammar entry point. check() runs every case on
 * a fresh builder, so no calls leak between cases. Query text goes through parsePropertyString and
 * everything else through parseFragment. The last tests read the builder's entries, records and
 * errors directly to check source spans, exception handling and the parser's stack limit.
 */
#include "RecordingBuilder.h"
#include "parser/Parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KELM;

namespace {

// Passed as parseFragment's syntax flag; true selects the new syntax, under which, for example, "x
// =< y" is a scan error.
const bool NEW = true;
// Selects the old syntax, which accepts forms such as "const N 5;", ":=" and comma-joined
// conjunctions.
const bool OLD = false;

// One table row: the input, its entry point and the three outcomes expected of the parse.
struct Case {
    // Ignored for START_PROPERTY cases, since parsePropertyString takes no syntax flag.
    bool newSyntax;
    // A START_ token; it picks the grammar entry point and, through parse(), the function that is
    // called.
    int kind;
    const char* text;
    // Compared with joined(b.calls()), so calls must be separated by single blanks with none at
    // either end; "" means no call at all.
    const char* calls; // the builder calls, separated by blanks
    // Every reported text in order, scanner messages and exception texts included; an empty list
    // means nothing was reported.
    std::vector<std::string> errors;
    // Stays 0 where errors were recovered from, as in "int x = ; int y;", and is -1 where the
    // parse gave up.
    int result;
};

// Puts a blank before each call except the first, so {"a", "b"} becomes "a b" and an empty list
// becomes "".
std::string joined(const std::vector<std::string>& calls)
{
    std::string out;
    for (const std::string& c : calls)
        out += (out.empty() ? "" : " ") + c;
    return out;
}

// The return value is passed back unchanged so that it can be compared with Case::result.
int parse(const Case& c, RecordingBuilder& b)
{
    if (c.kind == START_PROPERTY)
        return parsePropertyString(c.text, &b);
    // Table cases always pass this path string; the standalone tests below call parseFragment with
    // "" instead.
    return parseFragment(c.text, &b, c.newSyntax, c.kind, "/nta/declaration");
}

// Uses EXPECT rather than ASSERT, so a single run reports every failing case instead of stopping
// at the first.
void check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        RecordingBuilder b;
        // The cases rely on these names being types: "T t[S];" yields typeName calls, while other
        // identifiers such as x yield exprId.
        b.types = {"S", "T"};
        int result = parse(c, b);
        // Streaming c.text labels each mismatch with the input that caused it.
        EXPECT_EQ(joined(b.calls()), c.calls) << c.text;
        EXPECT_EQ(b.errorTexts(), c.errors) << c.text;
        EXPECT_EQ(result, c.result) << c.text;
    }
}

} // namespace

// Each declaration pushes its type, duplicates it once per declarator and pops it once at the end,
// so "clock x, y;" shows two typeDuplicate calls and a single typePop. Array sizes are pushed
// before the array types, as in exprNat(2) exprNat(3) followed by two typeArrayOfSize calls. The
// second declVar argument is 1 exactly where an initialiser follows, as for N and s. The old
// "const N 5;" yields the same calls as the new "const int N = 5;".
TEST(Grammar, DeclarationsAndTypes)
{
    check({
        {NEW, START_DECLARATION, "int a[2][3];",
         "typeInt(0) typeDuplicate exprNat(2) exprNat(3) typeArrayOfSize(0) "
         "typeArrayOfSize(0) declVar(a,0) typePop", {}, 0},
        {NEW, START_DECLARATION, "const int N = 5;",
         "typeInt(1) typeDuplicate exprNat(5) declVar(N,1) typePop", {}, 0},
        {OLD, START_DECLARATION, "const N 5;",
         "typeInt(1) typeDuplicate exprNat(5) declVar(N,1) typePop", {}, 0},
        {NEW, START_DECLARATION, "typedef int[0,3] R; R r;",
         "exprNat(0) exprNat(3) typeBoundedInt(0) typeDuplicate declTypeDef(R) "
         "typePop typeName(0,R) typeDuplicate declVar(r,0) typePop", {}, 0},
        {NEW, START_DECLARATION,
         "urgent broadcast chan c; meta int m; clock x, y; scalar[3] s; T t[S];",
         "typeChannel(6) typeDuplicate declVar(c,0) typePop "
         "typeInt(8) typeDuplicate declVar(m,0) typePop "
         "typeClock typeDuplicate declVar(x,0) typeDuplicate declVar(y,0) typePop "
         "exprNat(3) typeScalar(0) typeDuplicate declVar(s,0) typePop "
         "typeName(0,T) typeDuplicate typeName(0,S) typeArrayOfType(1) "
         "declVar(t,0) typePop", {}, 0},
        {NEW, START_DECLARATION,
         "struct { int a; bool b[2]; } s = { a: 1, { 2, 3 } };",
         "typeInt(0) typeDuplicate structField(a) typePop typeBool(0) "
         "typeDuplicate exprNat(2) typeArrayOfSize(0) structField(b) typePop "
         "typeStruct(0,2) typeDuplicate exprNat(1) declFieldInit(a) exprNat(2) "
         "declFieldInit() exprNat(3) declFieldInit() declInitialiserList(2) "
         "declFieldInit() declInitialiserList(2) declVar(s,1) typePop", {}, 0},
        // A struct index type has suffix lists of its own; the outer count
        // survives them, so the builder is asked for the right slots.
        {NEW, START_DECLARATION, "int a[T][struct { int x[2]; }][3];",
         "typeInt(0) typeDuplicate typeName(0,T) typeInt(0) typeDuplicate "
         "exprNat(2) typeArrayOfSize(0) structField(x) typePop typeStruct(0,1) "
         "exprNat(3) typeArrayOfSize(2) typeArrayOfType(2) typeArrayOfType(1) "
         "declVar(a,0) typePop", {}, 0},
        {NEW, START_DECLARATION,
         "chan priority a, b[1] < default;",
         "exprId(a) beginChanPriority exprId(b) exprNat(1) exprArray "
         "addChanPriority(,) defaultChanPriority addChanPriority(<)", {}, 0},
        {NEW, START_DECLARATION,
         "before_update { x = 1 } after_update { y++ }",
         "exprId(x) exprNat(1) exprAssignment(40) beforeUpdate "
         "exprId(y) exprPostIncrement afterUpdate", {}, 0},
    });
}

// In the new syntax, the reference parameter &a gives declParameter(a,1) and b gives 0. All
// parameters are reported before declFuncBegin. In the old syntax, the plain int parameters a and
// b also give 1 and const c gives 0. A group that shares one type is duplicated and popped like a
// declaration. In the statement case, begin/end pairs bracket for, while, do-while and if. ifEnd
// carries 1 only where an else branch was read, and returnStatement carries 1 only where a value
// is returned.
TEST(Grammar, FunctionsAndStatements)
{
    check({
        {NEW, START_DECLARATION, "int f(int &a, int b[3]) { return a; }",
         "typeInt(0) typeInt(0) declParameter(a,1) typeInt(0) exprNat(3) "
         "typeArrayOfSize(0) declParameter(b,0) declFuncBegin(f) exprId(a) "
         "returnStatement(1) declFuncEnd", {}, 0},
        // Words of statements the scanner does not know are identifiers.
        {NEW, START_DECLARATION, "void f() { break; }",
         "typeVoid declFuncBegin(f) exprId(break) exprStatement declFuncEnd", {}, 0},
        {NEW, START_DECLARATION,
         "void f() { int i; for (i = 0; i < 2; i++) ; while (i) { } "
         "do ; while (i); if (i) ; else return; if (i) {} }",
         "typeVoid declFuncBegin(f) typeInt(0) typeDuplicate declVar(i,0) typePop "
         "exprId(i) exprNat(0) exprAssignment(40) exprId(i) exprNat(2) "
         "exprBinary(LT) exprId(i) exprPostIncrement forBegin emptyStatement forEnd "
         "whileBegin exprId(i) blockBegin blockEnd whileEnd "
         "doWhileBegin emptyStatement exprId(i) doWhileEnd "
         "ifBegin exprId(i) emptyStatement ifElse returnStatement(0) ifEnd(1) "
         "ifBegin exprId(i) blockBegin blockEnd ifEnd(0) declFuncEnd", {}, 0},
        {NEW, START_DECLARATION, "void f() { for (k : int[0,3]) g(k); }",
         "typeVoid declFuncBegin(f) exprNat(0) exprNat(3) typeBoundedInt(0) "
         "iterationBegin(k) exprId(g) exprCallBegin exprId(k) exprCallEnd(1) "
         "exprStatement iterationEnd(k) declFuncEnd", {}, 0},
        {OLD, START_PARAMETERS, "int a, b; const c",
         "typeInt(0) typeDuplicate declParameter(a,1) typeDuplicate "
         "declParameter(b,1) typePop typeInt(1) declParameter(c,0)", {}, 0},
        {NEW, START_PARAMETERS, "int &a, bool b",
         "typeInt(0) declParameter(a,1) typeBool(0) declParameter(b,0)", {}, 0},
    });
}

// Each case pins the exact message text and how many calls were made before the error. Where the
// grammar can resume, as in declaration lists, template bodies, indexes and parentheses, the
// result stays 0 and later input is still reported. Entry points with no recovery point return -1.
// The scanner's own message precedes the parser's message when an unknown symbol is read.
TEST(Grammar, SyntaxErrorsAndRecovery)
{
    check({
        // Recovery through the declaration list: y is still declared.
        {NEW, START_DECLARATION, "int x = ; int y;",
         "typeInt(0) typeDuplicate typeInt(0) typeDuplicate declVar(y,0) typePop",
         {"syntax error, unexpected ';'"}, 0},
        {NEW, START_DECLARATION, "int x y;", "typeInt(0) typeDuplicate declVar(x,0)",
         {"syntax error, unexpected T_ID, expecting ';' or ','"}, 0},
        {NEW, START_DECLARATION, "int ;", "typeInt(0)",
         {"syntax error, unexpected ';'"}, 0},
        // No recovery point in a guard: the parse fails.
        {NEW, START_GUARD, "x >", "exprId(x)", {"syntax error, unexpected $end"}, -1},
        {NEW, START_SYNC, "c", "exprId(c)", {"syntax error, unexpected $end"}, -1},
        {NEW, START_SELECT, "i j", "", {"syntax error, unexpected T_ID, expecting ':'"}, -1},
        {NEW, START_SYSTEM, "system P", "process(P)",
         {"syntax error, unexpected $end, expecting T_LT or ';' or ','"}, -1},
        {NEW, START_ASSIGN, "x = 1 2", "exprId(x) exprNat(1) exprAssignment(40) procUpdate",
         {"syntax error, unexpected T_NAT, expecting $end"}, -1},
        {NEW, START_PROPERTY, "p q", "exprId(p) property",
         {"syntax error, unexpected T_ID, expecting $end"}, -1},
        {NEW, START_EXPRESSION, "A[1]", "exprNat(1)", {"syntax error, unexpected ']'"}, -1},
        {NEW, START_EXPRESSION, "x - 2147483648", "exprId(x)",
         {"syntax error, unexpected T_POS_NEG_MAX"}, -1},
        // The broken call is not recovered inside the call: its begin
        // is announced and the empty argument list is what was expected.
        {NEW, START_EXPRESSION, "f(;)", "exprId(f) exprCallBegin",
         {"syntax error, unexpected ';', expecting ')' or ','"}, -1},
        // A broken index or parenthesis becomes false.
        {NEW, START_EXPRESSION, "a[;] + (;)",
         "exprId(a) exprFalse exprFalse exprBinary(PLUS)",
         {"syntax error, unexpected ';'", "syntax error, unexpected ';'"}, 0},
        // An error in a template body resumes at the state list.
        {NEW, START_DECLARATION,
         "process P() { state ; init a; } int z;",
         "procBegin(P) procStateInit(a) procEnd typeInt(0) typeDuplicate "
         "declVar(z,0) typePop",
         {"syntax error, unexpected ';', expecting T_ID or 'A' or 'U' or 'W'"}, 0},
        // A scan error reaches the parser as T_ERROR.
        {NEW, START_EXPRESSION, "x =< y", "exprId(x)",
         {"$Unknown_symbol", "syntax error, unexpected T_ERROR, expecting $end"}, -1},
        {OLD, START_EXPRESSION, "x =< y", "exprId(x) exprId(y) exprBinary(LEQ)", {}, 0},
    });
}

// Calls come in postfix order, so each operator follows its operands and the order shows
// precedence and associativity. In the long chain, MULT comes before PLUS and MIN before BOOL_AND,
// while chained assignments nest to the right. "imply" becomes a negated left operand joined by
// BOOL_OR. "A" followed by "[" opens a path formula but is a plain identifier in "A + 1". The
// value 2147483648 is accepted only in "-2147483648" written as one token; "- 5" with a blank is a
// unary minus applied to 5.
TEST(Grammar, Expressions)
{
    check({
        {NEW, START_EXPRESSION, "a = b ? c : d || e",
         "exprId(a) exprId(b) exprId(c) exprId(d) exprId(e) exprBinary(BOOL_OR) "
         "exprInlineIf exprAssignment(40)", {}, 0},
        {NEW, START_EXPRESSION, "x imply y or z",
         "exprId(x) exprUnary(NOT) exprId(y) exprBinary(BOOL_OR) exprId(z) "
         "exprBinary(BOOL_OR)", {}, 0},
        {NEW, START_EXPRESSION, "not a && b",
         "exprId(a) exprUnary(NOT) exprId(b) exprBinary(BOOL_AND)", {}, 0},
        {NEW, START_EXPRESSION, "a --> b --> c",
         "exprId(a) exprId(b) exprBinary(LEADSTO) exprId(c) exprBinary(LEADSTO)", {}, 0},
        {NEW, START_EXPRESSION, "1 + 2 * 3 << 1 < 4 == 5 & 6 ^ 7 | 8 && 9 <? 1",
         "exprNat(1) exprNat(2) exprNat(3) exprBinary(MULT) exprBinary(PLUS) "
         "exprNat(1) exprBinary(BIT_LSHIFT) exprNat(4) exprBinary(LT) exprNat(5) "
         "exprBinary(EQ) exprNat(6) exprBinary(BIT_AND) exprNat(7) "
         "exprBinary(BIT_XOR) exprNat(8) exprBinary(BIT_OR) exprNat(9) exprNat(1) "
         "exprBinary(MIN) exprBinary(BOOL_AND)", {}, 0},
        {NEW, START_EXPRESSION, "a -= b += 2",
         "exprId(a) exprId(b) exprNat(2) exprAssignment(41) exprAssignment(42)", {}, 0},
        {NEW, START_EXPRESSION, "-x++ + !--y",
         "exprId(x) exprPostIncrement exprUnary(MINUS) exprId(y) exprPreDecrement "
         "exprUnary(NOT) exprBinary(PLUS)", {}, 0},
        {NEW, START_EXPRESSION, "A[ p U q ]", "exprId(p) exprId(q) exprBinary(A_U)", {}, 0},
        {NEW, START_EXPRESSION, "A[p W q]", "exprId(p) exprId(q) exprBinary(A_W)", {}, 0},
        {NEW, START_EXPRESSION, "A + 1", "exprId(A) exprNat(1) exprBinary(PLUS)", {}, 0},
        {NEW, START_EXPRESSION, "-2147483648", "exprNat(-2147483648)", {}, 0},
        {NEW, START_EXPRESSION, "- 5", "exprNat(5) exprUnary(MINUS)", {}, 0},
        {NEW, START_EXPRESSION, "f(1, 2)",
         "exprId(f) exprCallBegin exprNat(1) exprNat(2) exprCallEnd(2)", {}, 0},
        {NEW, START_EXPRESSION, "f()", "exprId(f) exprCallBegin exprCallEnd(0)", {}, 0},
        {NEW, START_EXPRESSION, "x' == 2",
         "exprId(x) exprUnary(RATE) exprNat(2) exprBinary(EQ)", {}, 0},
        {NEW, START_EXPRESSION, "s.f[0]", "exprId(s) exprDot(f) exprNat(0) exprArray", {}, 0},
        {NEW, START_EXPRESSION, "forall (i : int[0,2]) a[i]",
         "exprNat(0) exprNat(2) typeBoundedInt(0) exprForAllBegin(i) exprId(a) "
         "exprId(i) exprArray exprForAllEnd(i)", {}, 0},
        {NEW, START_EXPRESSION, "exists (i : S) i == 1 --> q",
         "typeName(0,S) exprExistsBegin(i) exprId(i) exprNat(1) exprBinary(EQ) "
         "exprExistsEnd(i) exprId(q) exprBinary(LEADSTO)", {}, 0},
    });
}

// The model case shows the order inside a template. Parameters come before procBegin, followed by
// local declarations. Each state's invariant expression precedes procState(name,1). Then come the
// commit, urgent and init lists. Edges are bracketed by procEdgeBegin and procEdgeEnd, with
// select, guard, sync and assign reported in between. An edge drawn with -u-> begins with 0 as its
// third argument where -> gives 1, and "e!" gives procSync(1) where "e?" gives procSync(0). An
// instantiation reports its argument count at its end, and done closes the model.
TEST(Grammar, TemplatesAndSystem)
{
    check({
        {NEW, START_MODEL,
         "chan e; process P(int &x) { clock c; state a { c <= 2 }, b; "
         "commit b; urgent a; init a; trans a -> b { select i : int[0,1]; "
         "guard x > 0; sync e!; assign x = 1; }, b -u-> a {}, -> b { sync e?; }; } "
         "Q = P(1); system Q;",
         "typeChannel(0) typeDuplicate declVar(e,0) typePop typeInt(0) "
         "declParameter(x,1) procBegin(P) typeClock typeDuplicate declVar(c,0) "
         "typePop exprId(c) exprNat(2) exprBinary(LEQ) procState(a,1) "
         "procState(b,0) procStateCommit(b) procStateUrgent(a) procStateInit(a) "
         "procEdgeBegin(a,b,1) exprNat(0) exprNat(1) typeBoundedInt(0) "
         "procSelect(i) exprId(x) exprNat(0) exprBinary(GT) procGuard exprId(e) "
         "procSync(1) exprId(x) exprNat(1) exprAssignment(40) procUpdate "
         "procEdgeEnd(a,b) procEdgeBegin(b,a,0) procEdgeEnd(b,a) "
         "procEdgeBegin(b,b,1) exprId(e) procSync(0) procEdgeEnd(b,b) procEnd "
         "instantiationBegin(Q,0,P) exprNat(1) instantiationEnd(Q,0,P,1) "
         "process(Q) done", {}, 0},
        // A transition that starts with an arrow leaves from the source of
        // the last complete one.
        {NEW, START_DECLARATION,
         "process P() { state a, b, c; init a; trans a -> b {}, -> c {}; }",
         "procBegin(P) procState(a,0) procState(b,0) procState(c,0) "
         "procStateInit(a) procEdgeBegin(a,b,1) procEdgeEnd(a,b) "
         "procEdgeBegin(a,c,1) procEdgeEnd(a,c) procEnd", {}, 0},
        {NEW, START_LOCAL_DECL, "int i; void f() {}",
         "typeInt(0) typeDuplicate declVar(i,0) typePop typeVoid declFuncBegin(f) "
         "declFuncEnd", {}, 0},
        {NEW, START_INST, "P(int &x) = Tmpl(x, true);",
         "typeInt(0) declParameter(x,1) instantiationBegin(P,1,Tmpl) exprId(x) "
         "exprTrue instantiationEnd(P,1,Tmpl,2)", {}, 0},
        {NEW, START_SYSTEM, "system A, B < C;",
         "process(A) process(B) incProcPriority process(C)", {}, 0},
        {NEW, START_SYSTEM, "system P; progress { g : m; n; }",
         "process(P) exprId(g) exprId(m) declProgress(1) exprId(n) declProgress(0)", {}, 0},
        {NEW, START_SELECT, "i : int[0,3], j : S",
         "exprNat(0) exprNat(3) typeBoundedInt(0) procSelect(i) typeName(0,S) "
         "procSelect(j)", {}, 0},
        {NEW, START_SYNC, "c[1]?", "exprId(c) exprNat(1) exprArray procSync(0)", {}, 0},
        {NEW, START_GUARD, "x > 1", "exprId(x) exprNat(1) exprBinary(GT) procGuard", {}, 0},
        {NEW, START_INVARIANT, "x <= 1", "exprId(x) exprNat(1) exprBinary(LEQ)", {}, 0},
        {NEW, START_ASSIGN, "x = 1, y = 2",
         "exprId(x) exprNat(1) exprAssignment(40) exprId(y) exprNat(2) "
         "exprAssignment(40) exprComma procUpdate", {}, 0},
    });
}

// Under the old syntax, a comma in an invariant or guard joins the parts with BOOL_AND and "=>"
// reads as GEQ. ":=" works both as plain assignment and, in "Q := P(N, 1)", as an instantiation.
// Parameter groups are separated by semicolons.
TEST(Grammar, OldSyntax)
{
    check({
        {OLD, START_INVARIANT, "x < 5, y < 3",
         "exprId(x) exprNat(5) exprBinary(LT) exprId(y) exprNat(3) exprBinary(LT) "
         "exprBinary(BOOL_AND)", {}, 0},
        {OLD, START_GUARD, "x > 1, y => 2",
         "exprId(x) exprNat(1) exprBinary(GT) exprId(y) exprNat(2) exprBinary(GEQ) "
         "exprBinary(BOOL_AND) procGuard", {}, 0},
        {OLD, START_MODEL,
         "const N 2; process P(int v; const k) { int w; state a, b { x < 1, y < 2 }; "
         "init a; trans a -> b { guard x > 1; sync c?; assign x := 0; }, -> a {}; } "
         "Q := P(N, 1); system Q;",
         "typeInt(1) typeDuplicate exprNat(2) declVar(N,1) typePop typeInt(0) "
         "typeDuplicate declParameter(v,1) typePop typeInt(1) declParameter(k,0) "
         "procBegin(P) typeInt(0) typeDuplicate declVar(w,0) typePop "
         "procState(a,0) exprId(x) exprNat(1) exprBinary(LT) exprId(y) exprNat(2) "
         "exprBinary(LT) exprBinary(BOOL_AND) procState(b,1) procStateInit(a) "
         "procEdgeBegin(a,b,1) exprId(x) exprNat(1) exprBinary(GT) procGuard "
         "exprId(c) procSync(0) exprId(x) exprNat(0) exprAssignment(40) procUpdate "
         "procEdgeEnd(a,b) procEdgeBegin(a,a,1) procEdgeEnd(a,a) procEnd "
         "instantiationBegin(Q,0,P) exprId(N) exprNat(1) instantiationEnd(Q,0,P,2) "
         "process(Q) done", {}, 0},
        // A template without a name is read under the name "_".
        {OLD, START_DECLARATION, "process (int x) { state a; init a; }",
         "procBegin(_) procState(a,0) procStateInit(a) procEnd",
         {"syntax error, unexpected '('"}, 0},
        // "select" is no keyword of the old syntax.
        {OLD, START_EXPRESSION, "select", "exprId(select)", {}, 0},
    });
}

// Each query ends with one property call, and blank lines between queries are skipped, including a
// carriage return. An empty text produces no call and succeeds. A<> and E<> wrap the expression in
// AF or EF, but in "A<> p && q --> r" the leads-to is applied outside the AF.
TEST(Grammar, Properties)
{
    check({
        {NEW, START_PROPERTY, "A<> x > 0",
         "exprId(x) exprNat(0) exprBinary(GT) exprUnary(AF) property", {}, 0},
        {NEW, START_PROPERTY, "A<> p && q --> r",
         "exprId(p) exprId(q) exprBinary(BOOL_AND) exprUnary(AF) exprId(r) "
         "exprBinary(LEADSTO) property", {}, 0},
        {NEW, START_PROPERTY, "E<> p\n\n\nA[] deadlock\r\n\nE[] not q\n",
         "exprId(p) exprUnary(EF) property exprDeadlock exprUnary(AG) property "
         "exprId(q) exprUnary(NOT) exprUnary(EG) property", {}, 0},
        {NEW, START_PROPERTY, "", "", {}, 0},
        // "control" is an identifier even in queries.
        {NEW, START_PROPERTY, "control: p", "exprId(control) property",
         {"syntax error, unexpected ':', expecting $end"}, -1},
    });
}

// Checks the source spans of the calls that "imply" expands into; entries are indexed in the same
// order as the calls listed just above.
TEST(Grammar, SpansOfImply)
{
    RecordingBuilder b;
    ASSERT_EQ(parseFragment("a imply b", &b, true, START_EXPRESSION, ""), 0);
    ASSERT_EQ(b.calls(), (std::vector<std::string>{"exprId(a)", "exprUnary(NOT)",
                                                   "exprId(b)", "exprBinary(BOOL_OR)"}));
    // Offset of "a" in the text, used as the base for the spans below.
    int a = b.entries[0].start;
    EXPECT_EQ(b.entries[1].start, a); // the negation covers the left operand
    EXPECT_EQ(b.entries[1].end, a + 1);
    // "a imply" is seven characters long, so a + 7 lies just past "imply", and the disjunction's
    // span there has no width.
    EXPECT_EQ(b.entries[3].start, a + 7); // the disjunction: empty, after "imply"
    EXPECT_EQ(b.entries[3].end, a + 7);
}

// The builder fails while a is being declared. The error takes the span of the declarator "a[2]",
// yet b is still declared and the parse returns 0.
TEST(Grammar, TypeExceptionIsReportedAtTheGroupSpanAndParsingGoesOn)
{
    RecordingBuilder b;
    // Makes the builder throw at a's declVar call; the expected calls still list declVar(a,0),
    // followed by the work for b.
    b.failOn = "declVar(a";
    ASSERT_EQ(parseFragment("int a[2], b;", &b, true, START_DECLARATION, ""), 0);
    EXPECT_EQ(joined(b.calls()),
              "typeInt(0) typeDuplicate exprNat(2) typeArrayOfSize(0) declVar(a,0) "
              "typeDuplicate declVar(b,0) typePop");
    ASSERT_EQ(b.errors.size(), 1u);
    EXPECT_EQ(b.errors[0].message, "boom");
    // Start of the parsed text, taken from the last record, so the offsets below are relative to
    // "int a[2], b;".
    int text = b.records.back().position;
    // "int " is four characters, so "a[2]" runs from offset 4 to offset 8.
    EXPECT_EQ(b.errors[0].start, text + 4); // "a[2]"
    EXPECT_EQ(b.errors[0].end, text + 8);
}

// A thrown TypeException's text reaches the error list unchanged, even when it holds printf
// directives, and the parse still returns 0.
TEST(Grammar, TypeExceptionTextIsNeverAFormat)
{
    struct PercentBuilder : RecordingBuilder {
        void exprId(const char*) override
        {
            // Every directive, including %n, must appear literally in the recorded text.
            throw TypeException(std::string("%s%n %d"));
        }
    } b;
    EXPECT_EQ(parseFragment("x", &b, true, START_EXPRESSION, ""), 0);
    EXPECT_EQ(b.errorTexts(), (std::vector<std::string>{"%s%n %d"}));
}

// The parser's stacks hold 150 nested parentheses but not 300. Overflow is reported as the single
// error "memory exhausted", with result -1.
TEST(Grammar, DeepNestingExhaustsTheStacks)
{
    RecordingBuilder fits;
    // 150 opening parentheses, then x, then 150 closing ones; the same shape at 300 levels follows
    // below.
    std::string shallow = std::string(150, '(') + "x" + std::string(150, ')');
    EXPECT_EQ(parseFragment(shallow.c_str(), &fits, true, START_EXPRESSION, ""), 0);
    EXPECT_TRUE(fits.errors.empty());

    RecordingBuilder deep;
    std::string text = std::string(300, '(') + "x" + std::string(300, ')');
    EXPECT_EQ(parseFragment(text.c_str(), &deep, true, START_EXPRESSION, ""), -1);
    EXPECT_EQ(deep.errorTexts(), (std::vector<std::string>{"memory exhausted"}));
}
