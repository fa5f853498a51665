/*
 * Drives TypeChecker over models built by a Model fixture that mirrors the builders, and checks
 * the errors and warnings it produces by message and source span. Each Model node draws a distinct
 * span from a counter, so the span of a report tells which node it was attached to. Each test
 * builds a fresh model. It then either calls one checker method directly or runs the full walk
 * through system.accept, and compares the system's error and warning lists, in order, with Reports
 * made by at(). Other tests cover the persistent and compile-time computable analyses and the
 * rewriting of initialisers and location invariants.
 */
#include "model/TypeChecker.h"

#include "model/CompileTimeComputableValues.h"
#include "model/PersistentVariables.h"
#include "model/TimedAutomataSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace KELM;

namespace {

// Defaults to position_t(), which reads as start 0 and end -1 and so never matches a Model span.
type_t prim(kind_t kind, position_t position = position_t())
{
    return type_t::createPrimitive(kind, position);
}

// What the checker reported: message and span.
struct Report {
    std::string message;
    int32_t start;
    int32_t end;

    // All three fields must match, so a report with the right message at the wrong node fails.
    bool operator==(const Report& other) const
    {
        return message == other.message && start == other.start && end == other.end;
    }
};

// Lets gtest print Reports when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Report& r)
{
    return os << '"' << r.message << "\" at (" << r.start << ", " << r.end << ")";
}

// Keeps only the message and span of each ErrorRecord, in the order the system recorded them.
std::vector<Report> reportsOf(const std::vector<ErrorRecord>& records)
{
    std::vector<Report> out;
    for (const ErrorRecord& r : records) {
        out.push_back({r.message, r.startPosition, r.endPosition});
    }
    return out;
}

// The expected span is read from the node itself, so a test names a node and not numbers.
Report at(const std::string& message, const expression_t& e)
{
    return {message, e.getPosition().start, e.getPosition().end};
}

Report at(const std::string& message, const type_t& t)
{
    return {message, t.getPosition().start, t.getPosition().end};
}

// A model built the way the builders build one. Every node gets a span of
// its own, so the span of a report tells which node it was made at.
// Globals: clocks x, y; int i; int[0,10] j; const int N = 3; bool b;
// cost c; int a[3]; channels ch, bch (broadcast), uch (urgent); a scalar
// set S with a variable s and an array sa indexed by S; a second scalar
// set with a variable t.
struct Model {
    TimedAutomataSystem system;
    // Spans start at 10; each is 2 wide and the counter steps by 4, so no two Model spans overlap
    // or equal the default position.
    int32_t next = 10;
    symbol_t x, y, i, j, N, b, c, a, ch, bch, uch, s, sa, t;
    type_t S, S2;

    Model()
    {
        system.addPosition(0, 0, 1, "/nta/declaration");
        // Each declaration draws fresh spans, so every node built here has a span of its own.
        x = global("x", prim(CLOCK, span()));
        y = global("y", prim(CLOCK, span()));
        i = global("i", intType());
        j = global("j", range(0, 10));
        N = global("N", constInt(), num(3));
        b = global("b", prim(BOOL, span()));
        c = global("c", prim(COST, span()));
        a = global("a", intType().createArray(range(0, 2), span()));
        ch = global("ch", prim(CHANNEL, span()));
        bch = global("bch", prim(CHANNEL, span()).createPrefix(BROADCAST, span()));
        uch = global("uch", prim(CHANNEL, span()).createPrefix(URGENT, span()));
        // S and S2 both have 3 values, but their labels differ (#scalarset0 and #scalarset1), and
        // the tests expect the checker to treat them as different sets.
        S = scalarSet(0, 3);
        S2 = scalarSet(1, 3);
        s = global("s", S);
        sa = global("sa", intType().createArray(S, span()));
        t = global("t", S2);
    }

    position_t span()
    {
        // For example, with next at 10 this returns (10, 12) and moves next to 14.
        position_t p(next, next + 2);
        next += 4;
        return p;
    }

    type_t range(int32_t lower, int32_t upper, kind_t base = INT)
    {
        // Draws four spans: one each for the base type, the two bound constants and the range. C++
        // leaves the order of the argument calls unspecified, so the tests rely only on the spans
        // being distinct.
        return type_t::createRange(prim(base, span()), num(lower), num(upper), span());
    }
    // A default int is a range as well, so plain ints carry bounds the way the builder's do.
    type_t intType() { return range(-32767, 32767); }
    type_t constInt() { return prim(INT, span()).createPrefix(CONSTANT, span()); }
    type_t scalarSet(int n, int32_t size)
    {
        // A scalar set of size n is a SCALAR range 0..n-1 under a label; size 3 gives 0..2.
        return range(0, size - 1, SCALAR).createLabel("#scalarset" + std::to_string(n), span());
    }
    type_t record(const std::vector<type_t>& fields, const std::vector<std::string>& names)
    {
        return type_t::createRecord(fields, names, span());
    }

    expression_t num(int32_t value) { return expression_t::createConstant(value, span()); }
    expression_t boolean(bool value)
    {
        // A constant retyped to BOOL, so that the checker sees a boolean where a test wants one.
        expression_t e = num(value ? 1 : 0);
        e.setType(prim(BOOL));
        return e;
    }
    expression_t id(const symbol_t& symbol) { return expression_t::createIdentifier(symbol, span()); }
    expression_t bin(kind_t kind, expression_t l, expression_t r)
    {
        return expression_t::createBinary(kind, l, r, span());
    }
    expression_t un(kind_t kind, expression_t e) { return expression_t::createUnary(kind, e, span()); }
    // Assignments carry the left side's type, as the builder makes them.
    expression_t assign(kind_t kind, expression_t l, expression_t r)
    {
        // The result type is the left operand's type, passed to createBinary.
        return expression_t::createBinary(kind, l, r, span(), l.getType());
    }
    expression_t index(expression_t array, expression_t i)
    {
        // Indexing a non-array leaves the result untyped, which leaves the report to the checker.
        type_t type = array.getType().is(ARRAY) ? array.getType().getSub() : type_t();
        return expression_t::createBinary(ARRAY, array, i, span(), type);
    }
    expression_t call(FunctionRecord* f, std::vector<expression_t> args)
    {
        // The function identifier becomes operand 0 and the arguments follow. The call's type is
        // child 0 of the function type, which is its return type.
        args.insert(args.begin(), id(f->uid));
        return expression_t::createNary(CALL, args, span(), f->uid.getType()[0]);
    }
    // A quantifier over int[0,3] whose body is made from the bound symbol.
    expression_t quantifier(kind_t kind, const std::function<expression_t(symbol_t)>& body)
    {
        // q lives in a scope under the globals and is typed const int[0,3]. The frame is stored in
        // frames because symbols do not keep their frame alive.
        frame_t scope = frame_t::createFrame(system.getGlobals().frame);
        symbol_t q = scope.addSymbol("q", range(0, 3).createPrefix(CONSTANT));
        frames.push_back(scope);
        // Operand 0 is the bound variable and operand 1 the body, which is what the path {1} in
        // reports refers to.
        return bin(kind, id(q), body(q));
    }
    expression_t list(const std::vector<expression_t>& elements, const std::vector<std::string>& names)
    {
        std::vector<type_t> types;
        for (const expression_t& e : elements) {
            types.push_back(e.getType());
        }
        // The list is typed as a record of its elements' types and names; the checker is expected
        // to rebuild it against the declared type.
        return expression_t::createNary(LIST, elements, span(), type_t::createRecord(types, names));
    }

    symbol_t global(const std::string& name, type_t type, expression_t init = expression_t())
    {
        // Adds the variable to the global declarations and keeps the new record's symbol.
        return system.addVariable(&system.getGlobals(), type, name, init)->uid;
    }
    FunctionRecord* function(const std::string& name, type_t ret,
                             const std::vector<std::pair<std::string, type_t>>& parameters = {})
    {
        std::vector<type_t> types;
        std::vector<std::string> names;
        // Parameters go both into the function type and into the body frame, so body code reaches
        // them as frame[0], frame[1], and so on.
        frame_t body = frame_t::createFrame(system.getGlobals().frame);
        for (const auto& p : parameters) {
            names.push_back(p.first);
            types.push_back(p.second);
            body.addSymbol(p.first, p.second);
        }
        FunctionRecord* record = nullptr;
        // addFunction hands back the new record through its reference argument.
        system.addFunction(&system.getGlobals(), type_t::createFunction(ret, types, names, span()),
                           name, record);
        // The FunctionRecord owns this block and frees it.
        record->body = new BlockStatement(body);
        return record;
    }
    symbol_t local(FunctionRecord* f, const std::string& name, type_t type,
                   expression_t init = expression_t())
    {
        // Locals are added to the body block's frame and recorded in the function.
        return system.addVariableToFunction(f, f->body->frame, type, name, init)->uid;
    }
    TemplateRecord* templ(const std::string& name,
                          const std::vector<std::pair<std::string, type_t>>& parameters = {})
    {
        // A template's parameter frame has no parent.
        frame_t frame = frame_t::createFrame();
        for (const auto& p : parameters) {
            frame.addSymbol(p.first, p.second);
        }
        return system.addTemplate(name, frame);
    }
    EdgeRecord* edge(TemplateRecord* t, expression_t guard, expression_t sync, expression_t update)
    {
        // The first edge of a template adds one location L, and every edge loops on it.
        if (t->locations.empty()) {
            system.addLocation(t, "L", expression_t());
        }
        symbol_t l = t->locations.front().uid;
        EdgeRecord* e = system.addEdge(t, l, l, false);
        // An empty guard or update becomes a constant 1, so every edge has both.
        e->guard = guard.empty() ? num(1) : guard;
        e->sync = sync;
        e->assign = update.empty() ? num(1) : update;
        return e;
    }
    expression_t sync(const symbol_t& channel, int direction)
    {
        // Direction 1 is a send and 0 a receive, as the edge cases use them.
        return expression_t::createSync(id(channel), direction, span());
    }

    // Runs the loading walk.
    void check()
    {
        // A fresh checker walks the whole system, adding its errors and warnings to it and storing
        // any rebuilt expressions back into the records.
        TypeChecker checker(&system);
        system.accept(checker);
    }
    // Meant to be read after check(); each Model starts with empty lists.
    std::vector<Report> errors() const { return reportsOf(system.getErrors()); }
    std::vector<Report> warnings() const { return reportsOf(system.getWarnings()); }

    std::vector<frame_t> frames; // quantifier scopes stay alive with the model
};

} // namespace

// --- Persistent and compile-time computable symbols ----------------------

TEST(TypeCheckerAnalyses, SplitsVariablesAndParameters)
{
    Model m;
    // All fields are const ints and the initialiser is constant, so the whole record counts as
    // computable.
    symbol_t allConst = m.global(
        "r1", m.record({m.constInt(), m.constInt()}, {"p", "q"}), m.list({m.num(1), m.num(2)}, {"", ""}));
    symbol_t mixed =
        m.global("r2", m.record({m.constInt(), m.intType()}, {"p", "q"}), m.list({m.num(1), m.num(2)}, {"", ""}));
    // A reference parameter counts as persistent even when its target is const.
    TemplateRecord* P = m.templ("P", {{"k", m.constInt()},
                                      {"r", m.intType().createPrefix(REF)},
                                      {"v", m.intType()},
                                      {"q", m.constInt().createPrefix(REF)}});
    const frame_t& params = P->parameters;

    PersistentVariables persistent;
    CompileTimeComputableValues computable;
    // Each analysis walks the whole system and fills the set that contains() answers from.
    m.system.accept(persistent);
    m.system.accept(computable);

    struct Case {
        const char* name;
        symbol_t symbol;
        bool persistent;
        bool computable;
    } cases[] = {
        {"const int N", m.N, false, true},     {"int i", m.i, true, false},
        {"clock x", m.x, true, false},         {"chan ch", m.ch, true, false},
        {"record of consts", allConst, false, true}, {"record with a plain field", mixed, true, false},
        {"const int k", params[0], false, true}, {"int &r", params[1], true, false},
        {"int v", params[2], true, false},     {"const int &q", params[3], true, false},
    };
    // In every row a symbol is expected in exactly one of the two sets.
    for (const Case& c : cases) {
        EXPECT_EQ(persistent.contains(c.symbol), c.persistent) << c.name;
        EXPECT_EQ(computable.contains(c.symbol), c.computable) << c.name;
    }
}

TEST(TypeCheckerAnalyses, ComputabilityFollowsCalledFunctions)
{
    Model m;
    FunctionRecord* readsN = m.function("f", m.intType(), {{"p", m.intType()}});
    // f reads the constant N and its own parameter p.
    readsN->body->push(new ReturnStatement(m.bin(PLUS, m.id(m.N), m.id(readsN->body->frame[0]))));
    FunctionRecord* readsI = m.function("g", m.intType());
    readsI->body->push(new ReturnStatement(m.id(m.i)));
    m.check(); // fills the functions' sets
    ASSERT_TRUE(m.errors().empty());

    // A second checker uses the change and dependency sets that the walk above left in the
    // function records.
    TypeChecker checker(&m.system);
    EXPECT_TRUE(checker.isCompileTimeComputable(m.bin(PLUS, m.id(m.N), m.num(1))));
    EXPECT_FALSE(checker.isCompileTimeComputable(m.bin(PLUS, m.id(m.i), m.num(1))));
    // A call is computable when its arguments are and the callee reads only constants and its own
    // parameters: N as the argument passes, i does not.
    EXPECT_TRUE(checker.isCompileTimeComputable(m.call(readsN, {m.id(m.N)})));
    EXPECT_FALSE(checker.isCompileTimeComputable(m.call(readsN, {m.id(m.i)})));
    // g reads i, so no call to it is computable.
    EXPECT_FALSE(checker.isCompileTimeComputable(m.call(readsI, {})));
    // An empty expression counts as computable.
    EXPECT_TRUE(checker.isCompileTimeComputable(expression_t()));
}

// --- Declared types --------------------------------------------------------

TEST(TypeCheckerTypes, ReportsEachFaultAtItsNode)
{
    struct Case {
        const char* name;
        // Builds the type and the reports expected for it.
        std::function<type_t(Model&, std::vector<Report>&)> build;
    };
    // Compared byte for byte with the checker's message text.
    const char* constOrMeta = "$This_type_cannot_be_declared_const_or meta";
    std::vector<Case> cases = {
        {"const clock",
         [&](Model& m, std::vector<Report>& r) {
             type_t clock = prim(CLOCK, m.span());
             // The report sits at the clock node below the prefix, not at the CONSTANT node.
             r.push_back(at(constOrMeta, clock));
             return clock.createPrefix(CONSTANT, m.span());
         }},
        {"meta int", [](Model& m, std::vector<Report>&) { return m.intType().createPrefix(META, m.span()); }},
        {"const int[0,3]", [](Model& m, std::vector<Report>&) { return m.range(0, 3).createPrefix(CONSTANT); }},
        {"record with a clock field",
         [&](Model& m, std::vector<Report>& r) {
             type_t clock = prim(CLOCK, m.span());
             r.push_back(at(constOrMeta, clock));
             // A clock field inside a record draws the same message even with no prefix, at the
             // field's node.
             return m.record({m.intType(), clock}, {"n", "z"});
         }},
        {"int[0, i - 1] (i not constant)",
         [](Model& m, std::vector<Report>& r) {
             expression_t upper = m.bin(MINUS, m.id(m.i), m.num(1));
             // The bound i - 1 reads the plain variable i, so the report lands on that bound's
             // expression.
             r.push_back(at("$Must_be_computable_at_compile_time", upper));
             return type_t::createRange(prim(INT), m.num(0), upper, m.span());
         }},
        {"int[0, true]",
         [](Model& m, std::vector<Report>& r) {
             expression_t upper = m.boolean(true);
             // A bool bound is refused as not being an integer.
             r.push_back(at("$Integer_expected", upper));
             return type_t::createRange(prim(INT), m.num(0), upper, m.span());
         }},
        {"range over clocks",
         [](Model& m, std::vector<Report>& r) {
             type_t t = m.range(0, 3, CLOCK);
             // Ranges are built over INT and SCALAR bases elsewhere in these tests; a range over
             // clocks is refused at the range node.
             r.push_back(at("$Range_over_this_type_not_allowed", t));
             return t;
         }},
        {"array sized by a channel type",
         [](Model& m, std::vector<Report>& r) {
             type_t t = m.intType().createArray(prim(CHANNEL, m.span()), m.span());
             // A channel cannot serve as an array size; the report is at the array node.
             r.push_back(at("$Invalid_array_size", t));
             return t;
         }},
        {"array of const clocks sized N",
         [&](Model& m, std::vector<Report>& r) {
             type_t clock = prim(CLOCK, m.span());
             // CONSTANT over the array still reaches the clock element, while the N - 1 bound is
             // computable and draws nothing.
             r.push_back(at(constOrMeta, clock));
             expression_t upper = m.bin(MINUS, m.id(m.N), m.num(1));
             return clock.createArray(type_t::createRange(prim(INT), m.num(0), upper, m.span()), m.span())
                 .createPrefix(CONSTANT, m.span());
         }},
        {"urgent int",
         [](Model& m, std::vector<Report>& r) {
             type_t t = m.intType().createPrefix(URGENT, m.span());
             // Prefix reports are placed at the prefix node itself.
             r.push_back(at("$Prefix_urgent_only_allowed_for_locations_and_channels", t));
             return t;
         }},
        {"broadcast chan", [](Model& m, std::vector<Report>&) { return prim(CHANNEL).createPrefix(BROADCAST, m.span()); }},
        {"urgent broadcast chan",
         [](Model& m, std::vector<Report>&) {
             return prim(CHANNEL).createPrefix(URGENT, m.span()).createPrefix(BROADCAST, m.span());
         }},
        {"committed chan",
         [](Model& m, std::vector<Report>& r) {
             type_t t = prim(CHANNEL).createPrefix(COMMITTED, m.span());
             r.push_back(at("$Prefix_committed_only_allowed_for_locations", t));
             return t;
         }},
        {"broadcast int",
         [](Model& m, std::vector<Report>& r) {
             type_t t = m.intType().createPrefix(BROADCAST, m.span());
             r.push_back(at("$Prefix_broadcast_only_allowed_for_channels", t));
             return t;
         }},
        {"committed location", [](Model& m, std::vector<Report>&) { return prim(LOCATION).createPrefix(COMMITTED, m.span()); }},
    };
    // Functions, locations and cost variables cannot be referenced; the report is at the REF node.
    for (kind_t k : {FUNCTION, LOCATION, COST}) {
        cases.push_back({"reference to an unreferable type", [k](Model& m, std::vector<Report>& r) {
                             type_t t = prim(k).createPrefix(REF, m.span());
                             r.push_back(at("$Reference_to_this_type_not_allowed", t));
                             return t;
                         }});
    }
    // ints, bools, clocks and channels may be referenced.
    for (kind_t k : {INT, BOOL, CLOCK, CHANNEL}) {
        cases.push_back({"reference to a referable type", [k](Model& m, std::vector<Report>&) {
                             return prim(k).createPrefix(REF, m.span());
                         }});
    }
    // References to scalar sets, arrays and records are all accepted as record fields.
    cases.push_back({"references to scalars, arrays and records", [](Model& m, std::vector<Report>&) {
                         return m.record({m.S.createPrefix(REF), m.a.getType().createPrefix(REF),
                                          m.record({m.intType()}, {"n"}).createPrefix(REF)},
                                         {"p", "q", "r"});
                     }});

    for (const Case& c : cases) {
        // A fresh model for each case keeps spans and error lists from leaking from one case into
        // the next.
        Model m;
        std::vector<Report> expected;
        type_t type = c.build(m, expected);
        TypeChecker checker(&m.system);
        // checkType runs on its own, without the full walk, so only the type's own reports appear.
        checker.checkType(type, false);
        EXPECT_EQ(m.errors(), expected) << c.name;
    }
}

// --- Relations between types -----------------------------------------------

TEST(TypeCheckerTypes, ScalarSetsAndRangesCompareByNameAndBounds)
{
    Model m;
    type_t named = m.S.createLabel("T");
    // Scalar sets compare by declaration and name, looking through CONSTANT and REF.
    EXPECT_TRUE(TypeChecker::isSameScalarSet(m.S, m.S));
    EXPECT_TRUE(TypeChecker::isSameScalarSet(m.S.createPrefix(CONSTANT), m.S.createPrefix(REF)));
    EXPECT_FALSE(TypeChecker::isSameScalarSet(m.S, m.S2)); // same size, other declaration
    EXPECT_TRUE(TypeChecker::isSameScalarSet(named, m.S.createLabel("T")));
    EXPECT_FALSE(TypeChecker::isSameScalarSet(named, m.S)); // named and anonymous differ

    // Equivalent ranges need equal bounds, so 0..3 and 0..4 differ.
    EXPECT_TRUE(TypeChecker::isEquivalentType(m.range(0, 3), m.range(0, 3)));
    EXPECT_FALSE(TypeChecker::isEquivalentType(m.range(0, 3), m.range(0, 4)));
    EXPECT_FALSE(TypeChecker::isEquivalentType(m.constInt(), m.constInt())); // no range
    // Comparability ignores the bounds.
    EXPECT_TRUE(TypeChecker::isComparable(m.range(0, 3), m.range(5, 9)));
    // isAssignable lets a clock take an int, but not another clock.
    EXPECT_TRUE(TypeChecker::isAssignable(prim(CLOCK), m.intType()));
    EXPECT_FALSE(TypeChecker::isAssignable(prim(CLOCK), prim(CLOCK)));
    // The branches of an inline if must agree on the broadcast and urgent prefixes.
    EXPECT_FALSE(TypeChecker::isBranchCompatible(m.bch.getType(), m.ch.getType()));
    EXPECT_TRUE(TypeChecker::isBranchCompatible(m.uch.getType(), prim(CHANNEL).createPrefix(URGENT)));
    type_t clocks = prim(CLOCK).createArray(m.range(0, 1));
    EXPECT_FALSE(TypeChecker::isBranchCompatible(clocks, clocks)); // clock elements are not comparable

    type_t mixed = m.record({m.constInt(), m.intType()}, {"p", "q"});
    // A record with one const field and one plain field is neither constant nor non-constant.
    EXPECT_FALSE(TypeChecker::isConstantType(mixed));
    EXPECT_FALSE(TypeChecker::isNonConstantType(mixed));
    // REF is looked through, so a reference to a const is a constant type.
    EXPECT_TRUE(TypeChecker::isConstantType(m.constInt().createPrefix(REF)));
    EXPECT_FALSE(TypeChecker::isValueType(prim(CHANNEL)));
    EXPECT_TRUE(TypeChecker::isValueType(m.a.getType()));
    // Clocks and references cannot be returned.
    EXPECT_FALSE(TypeChecker::isReturnableType(prim(CLOCK)));
    EXPECT_FALSE(TypeChecker::isReturnableType(m.intType().createPrefix(REF)));
}

// --- Initialisers of global variables --------------------------------------

TEST(TypeCheckerInitialisers, RebuildsListsAndReportsWhatDoesNotFit)
{
    struct Case {
        const char* name;
        // Declares one global and returns the reports expected.
        std::function<std::vector<Report>(Model&, VariableRecord*&)> build;
    };
    // The record { int a; int b } used by the record cases.
    auto pair = [](Model& m) { return m.record({m.intType(), m.intType()}, {"a", "b"}); };
    // Stores the new global's record in v, so the loop can inspect its initialiser after the
    // check.
    auto declare = [](Model& m, VariableRecord*& v, type_t type, expression_t init) {
        v = m.system.addVariable(&m.system.getGlobals(), type, "v", init);
    };
    std::vector<Case> cases = {
        {"{ b: 1, 2 }",
         [&](Model& m, VariableRecord*& v) {
             // b: 1 fills the last field, so the positional 2 has no field left, and a stays
             // unset, which gives two reports.
             expression_t two = m.num(2);
             expression_t init = m.list({m.num(1), two}, {"b", ""});
             declare(m, v, pair(m), init);
             return std::vector<Report>{at("$Too_many_elements_in_initialiser", two),
                                        at("$Incomplete_initialiser", init)};
         }},
        {"{ 1, a: 2 }",
         [&](Model& m, VariableRecord*& v) {
             // 1 fills a, then a: 2 names the same field again, and b is never set.
             expression_t two = m.num(2);
             expression_t init = m.list({m.num(1), two}, {"", "a"});
             declare(m, v, pair(m), init);
             return std::vector<Report>{at("$Multiple_initialisers_for_field", two),
                                        at("$Incomplete_initialiser", init)};
         }},
        {"{ z: 1 }",
         [&](Model& m, VariableRecord*& v) {
             // z is not a field, and the list is also incomplete because a and b stay unset.
             expression_t one = m.num(1);
             expression_t init = m.list({one}, {"z"});
             declare(m, v, pair(m), init);
             return std::vector<Report>{at("$Unknown_field", one), at("$Incomplete_initialiser", init)};
         }},
        {"int[2] { x: 1, 2 }",
         [&](Model& m, VariableRecord*& v) {
             expression_t one = m.num(1);
             declare(m, v, m.intType().createArray(m.range(0, 1)), m.list({one, m.num(2)}, {"x", ""}));
             // Any field name in an array list is refused, at that element.
             return std::vector<Report>{at("$Field_name_not_allowed_in_array_initialiser", one)};
         }},
        {"int[2] { 1, 2, 3 } (length not compared)",
         [&](Model& m, VariableRecord*& v) {
             // An array list with more elements than the array draws no report.
             declare(m, v, m.intType().createArray(m.range(0, 1)),
                     m.list({m.num(1), m.num(2), m.num(3)}, {"", "", ""}));
             return std::vector<Report>{};
         }},
        {"int { 1 }",
         [&](Model& m, VariableRecord*& v) {
             expression_t init = m.list({m.num(1)}, {""});
             // A list cannot initialise a scalar; the report is at the list.
             declare(m, v, m.intType(), init);
             return std::vector<Report>{at("$Invalid_initialiser", init)};
         }},
        {"int = i (not constant)",
         [&](Model& m, VariableRecord*& v) {
             expression_t init = m.id(m.i);
             declare(m, v, m.intType(), init);
             // Global initialisers must be computable, even for variables that are not const.
             return std::vector<Report>{at("$Must_be_computable_at_compile_time", init)};
         }},
        {"const int = N + 1", [&](Model& m, VariableRecord*& v) {
             // N is constant, so N + 1 passes.
             declare(m, v, m.constInt(), m.bin(PLUS, m.id(m.N), m.num(1)));
             return std::vector<Report>{};
         }},
    };
    for (const Case& c : cases) {
        Model m;
        VariableRecord* v = nullptr;
        expression_t before;
        std::vector<Report> expected = c.build(m, v);
        // Taken before check(), which may replace the initialiser with a rebuilt one.
        before = v->initialiser;
        m.check();
        EXPECT_EQ(m.errors(), expected) << c.name;
        // A rebuilt list is typed with the very type node of the declared variable.
        if (expected.empty() && before.getKind() == LIST) {
            EXPECT_EQ(v->initialiser.getType(), v->uid.getType()) << c.name << ": rebuilt list";
        }
        // When the check fails, an initialiser that is not a list is left as it was.
        if (!expected.empty() && before.getKind() != LIST) {
            EXPECT_EQ(v->initialiser, before) << c.name << ": a faulty initialiser is kept";
        }
    }
}

TEST(TypeCheckerInitialisers, NamedElementsLandInTheirFields)
{
    Model m;
    type_t inner = m.record({m.intType(), m.intType()}, {"a", "b"});
    type_t outer = m.intType().createArray(m.range(0, 1)).createArray(m.range(0, 0));
    expression_t one = m.num(1), two = m.num(2);
    VariableRecord* r = m.system.addVariable(&m.system.getGlobals(), inner, "r",
                                             m.list({two, one}, {"b", "a"}));
    VariableRecord* nested = m.system.addVariable(
        &m.system.getGlobals(), outer, "n", m.list({m.list({m.num(5), m.num(6)}, {"", ""})}, {""}));
    m.check();
    ASSERT_TRUE(m.errors().empty());

    ASSERT_EQ(r->initialiser.getKind(), LIST);
    ASSERT_EQ(r->initialiser.getSize(), 2u);
    // The elements are the same expression nodes, moved into their fields' slots.
    EXPECT_EQ(r->initialiser[0], one);
    EXPECT_EQ(r->initialiser[1], two);
    EXPECT_EQ(r->initialiser.getType(), inner);

    ASSERT_EQ(nested->initialiser.getSize(), 1u);
    EXPECT_EQ(nested->initialiser.getType(), outer);
    EXPECT_EQ(nested->initialiser[0].getKind(), LIST);
    EXPECT_TRUE(nested->initialiser[0].getType().is(ARRAY)) << "inner list rebuilt against the element type";
}

// --- Expressions ---------------------------------------------------------

namespace {

// Nodes of a tree by their sub-expression path from the root.
expression_t node(expression_t e, std::vector<uint32_t> path)
{
    // Each index picks a sub-expression, so {} is the root and {1, 0} is operand 0 of operand 1.
    for (uint32_t i : path) {
        e = e.get(i);
    }
    return e;
}

struct ExprCase {
    const char* text;
    std::function<expression_t(Model&)> build;
    kind_t type; // expected result (by is()); UNKNOWN when the check fails
    std::vector<std::pair<const char*, std::vector<uint32_t>>> reports;
};

void runExpressionCases(const std::vector<ExprCase>& cases)
{
    for (const ExprCase& c : cases) {
        Model m;
        expression_t e = c.build(m);
        TypeChecker checker(&m.system);
        // checkExpression types e in place and returns whether the check succeeded.
        bool ok = checker.checkExpression(e);
        std::vector<Report> expected;
        for (const auto& r : c.reports) {
            // Expected spans come from the nodes picked by each path.
            expected.push_back(at(r.first, node(e, r.second)));
        }
        // Success is expected exactly when the case names a kind other than UNKNOWN.
        EXPECT_EQ(ok, c.type != UNKNOWN) << c.text;
        if (ok) {
            // is() lets a prefixed or ranged result match its base kind.
            EXPECT_TRUE(e.getType().is(c.type)) << c.text << ": got " << e.getType();
        }
        EXPECT_EQ(m.errors(), expected) << c.text;
    }
}

} // namespace

TEST(TypeCheckerExpressions, OperatorsTypedByTheirOperands)
{
    using M = Model;
    // Builds l < r.
    auto lt = [](M& m, expression_t l, expression_t r) { return m.bin(LT, l, r); };
    // The cases fix the typing rules. A clock plus an int stays a clock, a clock minus a clock is
    // a DIFF, and other clock arithmetic fails. An upper bound on a clock or a difference is an
    // INVARIANT, a lower bound or a clock equality is a GUARD, and != is a CONSTRAINT. && takes
    // the wider kind of its two sides, || of two clock bounds is a CONSTRAINT, and so is the
    // negation of a clock bound. A rate equation is a RATE_INVARIANT, and path quantifiers make a
    // FORMULA that cannot be combined with &&.
    runExpressionCases({
        {"i + b", [](M& m) { return m.bin(PLUS, m.id(m.i), m.id(m.b)); }, INT, {}},
        {"x + 1", [](M& m) { return m.bin(PLUS, m.id(m.x), m.num(1)); }, CLOCK, {}},
        {"x + y", [](M& m) { return m.bin(PLUS, m.id(m.x), m.id(m.y)); }, UNKNOWN, {{"Type error", {}}}},
        {"x - y", [](M& m) { return m.bin(MINUS, m.id(m.x), m.id(m.y)); }, DIFF, {}},
        {"1 - x", [](M& m) { return m.bin(MINUS, m.num(1), m.id(m.x)); }, UNKNOWN, {{"Type error", {}}}},
        {"(x - y) + 1", [](M& m) { return m.bin(PLUS, m.bin(MINUS, m.id(m.x), m.id(m.y)), m.num(1)); }, DIFF, {}},
        {"i <? j", [](M& m) { return m.bin(MIN, m.id(m.i), m.id(m.j)); }, INT, {}},
        {"x * 2", [](M& m) { return m.bin(MULT, m.id(m.x), m.num(2)); }, UNKNOWN, {{"Type error", {}}}},
        {"-b", [](M& m) { return m.un(UNARY_MINUS, m.id(m.b)); }, INT, {}},
        {"-x", [](M& m) { return m.un(UNARY_MINUS, m.id(m.x)); }, UNKNOWN, {{"Type error", {}}}},
        {"x - y < 3", [&](M& m) { return lt(m, m.bin(MINUS, m.id(m.x), m.id(m.y)), m.num(3)); }, INVARIANT, {}},
        {"3 < x - y", [&](M& m) { return lt(m, m.num(3), m.bin(MINUS, m.id(m.x), m.id(m.y))); }, INVARIANT, {}},
        {"3 < x", [&](M& m) { return lt(m, m.num(3), m.id(m.x)); }, GUARD, {}},
        {"x < y", [&](M& m) { return lt(m, m.id(m.x), m.id(m.y)); }, INVARIANT, {}},
        {"5 >= x", [](M& m) { return m.bin(GEQ, m.num(5), m.id(m.x)); }, INVARIANT, {}},
        {"x >= 5", [](M& m) { return m.bin(GEQ, m.id(m.x), m.num(5)); }, GUARD, {}},
        {"i < j", [&](M& m) { return lt(m, m.id(m.i), m.id(m.j)); }, BOOL, {}},
        {"x == y", [](M& m) { return m.bin(EQ, m.id(m.x), m.id(m.y)); }, GUARD, {}},
        {"a == a", [](M& m) { return m.bin(EQ, m.id(m.a), m.id(m.a)); }, BOOL, {}},
        {"s == t", [](M& m) { return m.bin(EQ, m.id(m.s), m.id(m.t)); }, UNKNOWN, {{"Type error", {}}}},
        {"x != 3", [](M& m) { return m.bin(NEQ, m.id(m.x), m.num(3)); }, CONSTRAINT, {}},
        {"x < true", [&](M& m) { return lt(m, m.id(m.x), m.boolean(true)); }, UNKNOWN, {{"Type error", {}}}},
        {"(x < 5) && (y > 3)",
         [&](M& m) { return m.bin(BOOL_AND, lt(m, m.id(m.x), m.num(5)), m.bin(GT, m.id(m.y), m.num(3))); }, GUARD, {}},
        {"(x < 5) && (y < 3)",
         [&](M& m) { return m.bin(BOOL_AND, lt(m, m.id(m.x), m.num(5)), lt(m, m.id(m.y), m.num(3))); }, INVARIANT, {}},
        {"b && i", [](M& m) { return m.bin(BOOL_AND, m.id(m.b), m.id(m.i)); }, BOOL, {}},
        {"(x < 5) || b", [&](M& m) { return m.bin(BOOL_OR, lt(m, m.id(m.x), m.num(5)), m.id(m.b)); }, INVARIANT, {}},
        {"b || (3 < x)", [&](M& m) { return m.bin(BOOL_OR, m.id(m.b), lt(m, m.num(3), m.id(m.x))); }, GUARD, {}},
        {"(x < 5) || (y < 3)",
         [&](M& m) { return m.bin(BOOL_OR, lt(m, m.id(m.x), m.num(5)), lt(m, m.id(m.y), m.num(3))); }, CONSTRAINT, {}},
        {"!(x < 5)", [&](M& m) { return m.un(NOT, lt(m, m.id(m.x), m.num(5))); }, CONSTRAINT, {}},
        {"!i", [](M& m) { return m.un(NOT, m.id(m.i)); }, BOOL, {}},
        {"c' == 2", [](M& m) { return m.bin(EQ, m.un(RATE, m.id(m.c)), m.num(2)); }, RATE_INVARIANT, {}},
        {"2 == c'", [](M& m) { return m.bin(EQ, m.num(2), m.un(RATE, m.id(m.c))); }, RATE_INVARIANT, {}},
        {"(x <= 4) && (c' == 2)",
         [](M& m) {
             // An invariant joined with a rate equation stays a RATE_INVARIANT; the next case
             // shows that a guard joined with one fails.
             return m.bin(BOOL_AND, m.bin(LEQ, m.id(m.x), m.num(4)), m.bin(EQ, m.un(RATE, m.id(m.c)), m.num(2)));
         },
         RATE_INVARIANT, {}},
        {"(3 < x) && (c' == 2)",
         [&](M& m) { return m.bin(BOOL_AND, lt(m, m.num(3), m.id(m.x)), m.bin(EQ, m.un(RATE, m.id(m.c)), m.num(2))); },
         UNKNOWN, {{"Type error", {}}}},
        {"x' == 1 (a failed operand silences the parent)",
         [](M& m) { return m.bin(EQ, m.un(RATE, m.id(m.x)), m.num(1)); }, UNKNOWN, {{"Type error", {0}}}},
        {"E<> (x < 5)", [&](M& m) { return m.un(EF, lt(m, m.id(m.x), m.num(5))); }, FORMULA, {}},
        {"E<> E<> b", [](M& m) { return m.un(EF, m.un(EF, m.id(m.b))); }, FORMULA, {}},
        {"E<> deadlock", [](M& m) { return m.un(EF, expression_t::createDeadlock(m.span())); }, FORMULA, {}},
        {"(E<> b) && b", [](M& m) { return m.bin(BOOL_AND, m.un(EF, m.id(m.b)), m.id(m.b)); }, UNKNOWN, {{"Type error", {}}}},
        {"b --> (x < 1)", [&](M& m) { return m.bin(LEADSTO, m.id(m.b), lt(m, m.id(m.x), m.num(1))); }, FORMULA, {}},
        {"A[ b U x ]", [](M& m) { return m.bin(A_U, m.id(m.b), m.id(m.x)); }, UNKNOWN, {{"Type error", {}}}},
        {"control: A[] b", [](M& m) { return m.un(CONTROL, m.un(AG, m.id(m.b))); }, FORMULA, {}},
        {"both operands fail: each reports",
         [](M& m) { return m.bin(PLUS, m.bin(PLUS, m.id(m.x), m.id(m.y)), m.un(UNARY_MINUS, m.id(m.x))); },
         UNKNOWN, {{"Type error", {0}}, {"Type error", {1}}}},
    });
}

TEST(TypeCheckerExpressions, QuantifiersAssignmentsAndAccess)
{
    using M = Model;
    // These cases fix further rules. forall keeps its body's kind, while exists widens a clock
    // bound to a CONSTRAINT. A plain int array takes any integer index but is reported for a
    // scalar one, and a scalar-set array is reported for any index outside its own set. An
    // assignment needs a writable left side, so neither a constant nor N qualifies, and += serves
    // ints and cost but not clocks. An inline if needs an integer condition and matching branches,
    // and comma operands must be values, not constraints or channels.
    runExpressionCases({
        {"forall (q : int[0,3]) a[q] > 0",
         [](M& m) { return m.quantifier(FORALL, [&](symbol_t q) { return m.bin(GT, m.index(m.id(m.a), m.id(q)), m.num(0)); }); },
         BOOL, {}},
        {"forall (q) x < q",
         [](M& m) { return m.quantifier(FORALL, [&](symbol_t q) { return m.bin(LT, m.id(m.x), m.id(q)); }); },
         INVARIANT, {}},
        {"forall (q) q < x",
         [](M& m) { return m.quantifier(FORALL, [&](symbol_t q) { return m.bin(LT, m.id(q), m.id(m.x)); }); },
         GUARD, {}},
        {"exists (q) x < q",
         [](M& m) { return m.quantifier(EXISTS, [&](symbol_t q) { return m.bin(LT, m.id(m.x), m.id(q)); }); },
         CONSTRAINT, {}},
        {"exists (q) (i = q) > 0: reported, still typed",
         [](M& m) {
             // The body assigns i, so the report lands on the body (path {1}), and the result is
             // still typed BOOL.
             return m.quantifier(EXISTS, [&](symbol_t q) {
                 return m.bin(GT, m.assign(ASSIGNMENT, m.id(m.i), m.id(q)), m.num(0));
             });
         },
         BOOL, {{"Expression must be side effect free", {1}}}},
        {"forall (q) E<> b",
         [](M& m) { return m.quantifier(FORALL, [&](symbol_t) { return m.un(EF, m.id(m.b)); }); },
         UNKNOWN, {{"Boolean expected", {1}}, {"Type error", {}}}},
        {"i[1]", [](M& m) { return m.index(m.id(m.i), m.num(1)); }, UNKNOWN, {{"Array expected", {0}}}},
        {"a[b]", [](M& m) { return m.index(m.id(m.a), m.id(m.b)); }, INT, {}},
        {"a[s]", [](M& m) { return m.index(m.id(m.a), m.id(m.s)); }, INT, {{"Incompatible type", {1}}}},
        {"sa[s]", [](M& m) { return m.index(m.id(m.sa), m.id(m.s)); }, INT, {}},
        {"sa[t]", [](M& m) { return m.index(m.id(m.sa), m.id(m.t)); }, INT, {{"Incompatible type", {1}}}},
        {"sa[1]", [](M& m) { return m.index(m.id(m.sa), m.num(1)); }, INT, {{"Incompatible type", {1}}}},
        {"x = 0", [](M& m) { return m.assign(ASSIGNMENT, m.id(m.x), m.num(0)); }, CLOCK, {}},
        {"x = y", [](M& m) { return m.assign(ASSIGNMENT, m.id(m.x), m.id(m.y)); }, UNKNOWN, {{"$Incompatible_types", {}}}},
        {"5 = i", [](M& m) { return m.assign(ASSIGNMENT, m.num(5), m.id(m.i)); }, UNKNOWN,
         {{"$Left_hand_side_value_expected", {0}}}},
        {"N = 1", [](M& m) { return m.assign(ASSIGNMENT, m.id(m.N), m.num(1)); }, UNKNOWN,
         {{"$Left_hand_side_value_expected", {0}}}},
        {"a[1] = b", [](M& m) { return m.assign(ASSIGNMENT, m.index(m.id(m.a), m.num(1)), m.id(m.b)); }, INT, {}},
        {"N += 1: reported, still typed", [](M& m) { return m.assign(ASSPLUS, m.id(m.N), m.num(1)); }, INT,
         {{"$Left_hand_side_value_expected", {0}}}},
        {"x += 1: reported, still typed", [](M& m) { return m.assign(ASSPLUS, m.id(m.x), m.num(1)); }, CLOCK,
         {{"$Increment_operator_can_only_be_used_for_integers_and_cost_variables", {}}}},
        {"c += 2", [](M& m) { return m.assign(ASSPLUS, m.id(m.c), m.num(2)); }, COST, {}},
        {"x *= 2", [](M& m) { return m.assign(ASSMULT, m.id(m.x), m.num(2)); }, UNKNOWN,
         {{"$Non-integer_types_must_use_regular_assignment_operator", {}}}},
        {"N <<= 1", [](M& m) { return m.assign(ASSLSHIFT, m.id(m.N), m.num(1)); }, UNKNOWN,
         {{"$Left_hand_side_value_expected", {0}}}},
        {"i %= 2", [](M& m) { return m.assign(ASSMOD, m.id(m.i), m.num(2)); }, INT, {}},
        {"i++", [](M& m) { return m.un(POSTINCREMENT, m.id(m.i)); }, INT, {}},
        {"++(i = 1)", [](M& m) { return m.un(PREINCREMENT, m.assign(ASSIGNMENT, m.id(m.i), m.num(1))); }, INT, {}},
        {"(i++)++", [](M& m) { return m.un(POSTINCREMENT, m.un(POSTINCREMENT, m.id(m.i))); }, UNKNOWN,
         {{"$Left_hand_side_value_expected", {0}}}},
        {"x--", [](M& m) { return m.un(POSTDECREMENT, m.id(m.x)); }, UNKNOWN, {{"$Integer_expected", {}}}},
        {"b ? x : y", [](M& m) { return expression_t::createTernary(INLINEIF, m.id(m.b), m.id(m.x), m.id(m.y), m.span()); },
         CLOCK, {}},
        {"b ? bch : ch",
         [](M& m) { return expression_t::createTernary(INLINEIF, m.id(m.b), m.id(m.bch), m.id(m.ch), m.span()); },
         UNKNOWN, {{"$Incompatible_arguments_to_inline_if", {}}}},
        {"x ? 1 : 2", [](M& m) { return expression_t::createTernary(INLINEIF, m.id(m.x), m.num(1), m.num(2), m.span()); },
         UNKNOWN, {{"$First_argument_of_inline_if_must_be_an_integer", {}}}},
        {"(b ? i : j) = 1: branches of other ranges are no place",
         [](M& m) {
             // The branches i and j have different ranges, so the inline if is not an assignable
             // place.
             expression_t place = expression_t::createTernary(INLINEIF, m.id(m.b), m.id(m.i), m.id(m.j), m.span(),
                                                              m.i.getType());
             return m.assign(ASSIGNMENT, place, m.num(1));
         },
         UNKNOWN, {{"$Left_hand_side_value_expected", {0}}}},
        {"(b ? i : i) = 1",
         [](M& m) {
             // Identical branches keep the inline if assignable.
             expression_t place = expression_t::createTernary(INLINEIF, m.id(m.b), m.id(m.i), m.id(m.i), m.span(),
                                                              m.i.getType());
             return m.assign(ASSIGNMENT, place, m.num(1));
         },
         INT, {}},
        {"i, x", [](M& m) { return expression_t::createBinary(COMMA, m.id(m.i), m.id(m.x), m.span()); }, CLOCK, {}},
        {"(x < 1), i",
         [](M& m) { return expression_t::createBinary(COMMA, m.bin(LT, m.id(m.x), m.num(1)), m.id(m.i), m.span()); },
         UNKNOWN, {{"$Incompatible_type_for_comma_expression", {0}}}},
        {"i, ch", [](M& m) { return expression_t::createBinary(COMMA, m.id(m.i), m.id(m.ch), m.span()); }, UNKNOWN,
         {{"$Incompatible_type_for_comma_expression", {1}}}},
    });
}

TEST(TypeCheckerExpressions, ArgumentsAgainstParameters)
{
    struct Case {
        const char* text;
        std::function<type_t(Model&)> parameter;
        std::function<expression_t(Model&)> argument;
        const char* report; // null when the argument is accepted
    };
    // Wraps a parameter type in REF.
    auto ref = [](type_t t) { return t.createPrefix(REF); };
    // Value parameters convert between int and bool but refuse clocks. Reference parameters need
    // an assignable argument with the exact range, though a const reference takes a constant. A
    // broadcast reference takes a plain channel and an urgent one takes a broadcast channel, while
    // a plain reference refuses a broadcast channel. An array parameter needs the same size and
    // index kind, a scalar-set parameter only its own set, and void accepts nothing.
    std::vector<Case> cases = {
        {"int <- b", [](Model& m) { return m.intType(); }, [](Model& m) { return m.id(m.b); }, nullptr},
        {"int& <- b", [&](Model& m) { return ref(m.intType()); }, [](Model& m) { return m.id(m.b); },
         "$Incompatible_argument"},
        {"bool <- i", [](Model&) { return prim(BOOL); }, [](Model& m) { return m.id(m.i); }, nullptr},
        {"int& <- 3", [&](Model& m) { return ref(m.intType()); }, [](Model& m) { return m.num(3); },
         "$Reference_parameter_requires_left_value_argument"},
        {"int[0,5]& <- j (int[0,10])", [&](Model& m) { return ref(m.range(0, 5)); },
         [](Model& m) { return m.id(m.j); }, "$Range_of_argument_does_not_match_range_of_formal_parameter"},
        {"int[0,5] <- j", [](Model& m) { return m.range(0, 5); }, [](Model& m) { return m.id(m.j); }, nullptr},
        {"const int[0,5]& <- 3", [&](Model& m) { return ref(m.range(0, 5).createPrefix(CONSTANT)); },
         [](Model& m) { return m.num(3); }, nullptr},
        {"int[0,10]& <- j", [&](Model& m) { return ref(m.range(0, 10)); }, [](Model& m) { return m.id(m.j); },
         nullptr},
        {"clock& <- x", [&](Model&) { return ref(prim(CLOCK)); }, [](Model& m) { return m.id(m.x); }, nullptr},
        {"int <- x", [](Model& m) { return m.intType(); }, [](Model& m) { return m.id(m.x); },
         "$Incompatible_argument"},
        {"broadcast chan& <- uch", [&](Model&) { return ref(prim(CHANNEL).createPrefix(BROADCAST)); },
         [](Model& m) { return m.id(m.uch); }, "$Incompatible_channel_type"},
        {"broadcast chan& <- ch", [&](Model&) { return ref(prim(CHANNEL).createPrefix(BROADCAST)); },
         [](Model& m) { return m.id(m.ch); }, nullptr},
        {"urgent chan& <- bch", [&](Model&) { return ref(prim(CHANNEL).createPrefix(URGENT)); },
         [](Model& m) { return m.id(m.bch); }, nullptr},
        {"chan& <- bch", [&](Model&) { return ref(prim(CHANNEL)); }, [](Model& m) { return m.id(m.bch); },
         "$Incompatible_channel_type"},
        {"int[4]& <- a (int[3])", [&](Model& m) { return ref(m.intType().createArray(m.range(0, 3))); },
         [](Model& m) { return m.id(m.a); }, "$Incompatible_type"},
        {"int[3] <- a", [](Model& m) { return m.intType().createArray(m.range(0, 2)); },
         [](Model& m) { return m.id(m.a); }, nullptr},
        {"int[S] <- a", [](Model& m) { return m.intType().createArray(m.S); }, [](Model& m) { return m.id(m.a); },
         "$Incompatible_type"},
        {"S <- t", [](Model& m) { return m.S; }, [](Model& m) { return m.id(m.t); }, "$Incompatible_argument"},
        {"S <- s", [](Model& m) { return m.S; }, [](Model& m) { return m.id(m.s); }, nullptr},
        {"void <- 1", [](Model&) { return prim(VOID); }, [](Model& m) { return m.num(1); },
         "$Incompatible_argument"},
    };
    for (const Case& c : cases) {
        Model m;
        // Each case declares void f(p) with the case's parameter type.
        FunctionRecord* f = m.function("f", prim(VOID), {{"p", c.parameter(m)}});
        expression_t argument = c.argument(m);
        expression_t call = m.call(f, {argument});
        TypeChecker checker(&m.system);
        // The call checks fine exactly when no report is expected.
        EXPECT_EQ(checker.checkExpression(call), c.report == nullptr) << c.text;
        std::vector<Report> expected;
        if (c.report != nullptr) {
            // The report is placed at the argument.
            expected.push_back(at(c.report, argument));
        }
        EXPECT_EQ(m.errors(), expected) << c.text;
    }
}

TEST(TypeCheckerExpressions, CallWithMissingArgumentsChecksThosePresent)
{
    Model m;
    FunctionRecord* f = m.function("f", m.intType(), {{"p", m.intType()}, {"q", prim(CLOCK).createPrefix(REF)}});
    // One argument for two parameters.
    expression_t call = m.call(f, {m.id(m.b)});
    TypeChecker checker(&m.system);
    // checkExpression reports no arity mismatch here; the argument present is checked and passes.
    EXPECT_TRUE(checker.checkExpression(call));
    EXPECT_TRUE(m.errors().empty());
    EXPECT_EQ(call.getType(), f->uid.getType()[0]) << "a call keeps its return type";
}

TEST(TypeCheckerExpressions, ConstructorChecksTheUpdateHooks)
{
    Model m;
    expression_t bad = m.bin(PLUS, m.id(m.x), m.id(m.y));
    // The hook is set before the checker exists.
    m.system.setAfterUpdate(bad);
    TypeChecker checker(&m.system);
    // Constructing the checker already checked the hook and reported it.
    EXPECT_EQ(m.errors(), std::vector<Report>{at("Type error", bad)});
}

// --- Statements and functions ----------------------------------------------

TEST(TypeCheckerFunctions, StatementsAndReturns)
{
    struct Case {
        const char* text;
        std::function<std::vector<Report>(Model&)> build; // declares functions, returns expected reports
    };
    std::vector<Case> cases = {
        {"int f() { return true; }",
         [](Model& m) {
             // A bool return value is accepted in an int function.
             m.function("f", m.intType())->body->push(new ReturnStatement(m.boolean(true)));
             return std::vector<Report>{};
         }},
        {"bool f() { return i; }",
         [](Model& m) {
             // An int return value is accepted in a bool function.
             m.function("f", prim(BOOL))->body->push(new ReturnStatement(m.id(m.i)));
             return std::vector<Report>{};
         }},
        {"void g() { return 1; }",
         [](Model& m) {
             expression_t one = m.num(1);
             m.function("g", prim(VOID))->body->push(new ReturnStatement(one));
             // A void function refuses a return value; the report is at the value.
             return std::vector<Report>{at("$Incompatible_argument", one)};
         }},
        {"void g() { return x + y; }: no second message",
         [](Model& m) {
             expression_t bad = m.bin(PLUS, m.id(m.x), m.id(m.y));
             m.function("g", prim(VOID))->body->push(new ReturnStatement(bad));
             return std::vector<Report>{at("Type error", bad)};
         }},
        {"clock h()",
         [](Model& m) {
             type_t clock = prim(CLOCK, m.span());
             m.function("h", clock);
             // A clock return type is refused at the type node.
             return std::vector<Report>{at("$Invalid_return_type", clock)};
         }},
        {"void f(const clock p)",
         [](Model& m) {
             type_t clock = prim(CLOCK, m.span());
             m.function("f", prim(VOID), {{"p", clock.createPrefix(CONSTANT)}});
             // Parameter types are checked like declarations.
             return std::vector<Report>{at("$This_type_cannot_be_declared_const_or meta", clock)};
         }},
        {"x < 5; and f(); with f void",
         [](Model& m) {
             FunctionRecord* g = m.function("g", prim(VOID));
             FunctionRecord* f = m.function("f", prim(VOID));
             expression_t constraint = m.bin(LT, m.id(m.x), m.num(5));
             f->body->push(new ExprStatement(constraint));
             f->body->push(new ExprStatement(m.call(g, {})));
             // A constraint used as a statement is refused; a call to a void function is not.
             return std::vector<Report>{at("$Invalid_assignment_expression", constraint)};
         }},
        {"while (x < 1) ; if (b) ; else do ; while (i)",
         [](Model& m) {
             FunctionRecord* f = m.function("f", prim(VOID));
             expression_t constraint = m.bin(LT, m.id(m.x), m.num(1));
             f->body->push(new WhileStatement(constraint, new EmptyStatement()));
             f->body->push(new IfStatement(m.id(m.b), new EmptyStatement(),
                                           new DoWhileStatement(new EmptyStatement(), m.id(m.i))));
             // Only the while condition is refused, because a constraint is not a boolean; b and i
             // pass as conditions.
             return std::vector<Report>{at("$Boolean_expected", constraint)};
         }},
        {"for (x < 1; x; i++) ;",
         [](Model& m) {
             FunctionRecord* f = m.function("f", prim(VOID));
             expression_t init = m.bin(LT, m.id(m.x), m.num(1));
             expression_t cond = m.id(m.x);
             f->body->push(new ForStatement(init, cond, m.un(POSTINCREMENT, m.id(m.i)), new EmptyStatement()));
             // A for loop's init is checked like a statement and its condition like a while
             // condition; the step i++ passes.
             return std::vector<Report>{at("$Invalid_assignment_expression", init),
                                        at("$Boolean_expected", cond)};
         }},
        {"for (q : bool) ; and for (q : int) ; reported at the written type",
         [](Model& m) {
             FunctionRecord* f = m.function("f", prim(VOID));
             frame_t scope1 = frame_t::createFrame(f->body->frame);
             // The builder makes the iterator constant with a prefix of no position.
             type_t written = prim(BOOL, m.span());
             type_t boolean = written.createPrefix(CONSTANT);
             symbol_t q1 = m.system.addVariableToFunction(f, scope1, boolean, "q", expression_t())->uid;
             f->body->push(new IterationStatement(q1, scope1, new EmptyStatement()));
             frame_t scope2 = frame_t::createFrame(f->body->frame);
             symbol_t q2 =
                 m.system.addVariableToFunction(f, scope2, m.intType().createPrefix(CONSTANT), "q", expression_t())->uid;
             f->body->push(new IterationStatement(q2, scope2, new EmptyStatement()));
             // The bool iterator is refused at the written bool type below the prefix; the int
             // iterator has a range and passes.
             return std::vector<Report>{at("$Scalar_set_or_integer_expected", written)};
         }},
        {"for (q : const int) ;",
         [](Model& m) {
             FunctionRecord* f = m.function("f", prim(VOID));
             frame_t scope = frame_t::createFrame(f->body->frame);
             type_t plain = m.constInt();
             symbol_t q = m.system.addVariableToFunction(f, scope, plain, "q", expression_t())->uid;
             f->body->push(new IterationStatement(q, scope, new EmptyStatement()));
             // const int has no range to iterate over.
             return std::vector<Report>{at("$Range_expected", plain)};
         }},
        {"locals: int l = g() where g writes a global; int k = h() where h writes a local",
         [](Model& m) {
             FunctionRecord* g = m.function("g", m.intType());
             g->body->push(new ExprStatement(m.assign(ASSIGNMENT, m.id(m.i), m.num(1))));
             g->body->push(new ReturnStatement(m.num(0)));
             FunctionRecord* h = m.function("h", m.intType());
             symbol_t own = m.local(h, "own", m.intType());
             h->body->push(new ExprStatement(m.assign(ASSIGNMENT, m.id(own), m.num(1))));
             h->body->push(new ReturnStatement(m.id(own)));
             FunctionRecord* f = m.function("f", prim(VOID));
             expression_t bad = m.call(g, {});
             // l's initialiser calls g, which writes the global i, so it is reported; k's
             // initialiser calls h, which writes only its own local, and passes.
             m.local(f, "l", m.intType(), bad);
             m.local(f, "k", m.intType(), m.call(h, {}));
             return std::vector<Report>{at("$Initialiser_must_be_side-effect_free", bad)};
         }},
    };
    for (const Case& c : cases) {
        Model m;
        std::vector<Report> expected = c.build(m);
        // Runs the full walk, then compares its errors with the expected list in order.
        m.check();
        EXPECT_EQ(m.errors(), expected) << c.text;
    }
}

TEST(TypeCheckerFunctions, ChangeAndDependencySetsStayOutsideTheFunction)
{
    Model m;
    symbol_t g = m.global("g", m.intType());
    symbol_t h = m.global("h", m.intType());
    FunctionRecord* f = m.function("f", prim(VOID), {{"p", m.intType()}, {"r", m.intType().createPrefix(REF)}});
    symbol_t p = f->body->frame[0];
    symbol_t r = f->body->frame[1];
    // l is a local initialised from the parameter p.
    symbol_t l = m.local(f, "l", m.intType(), m.id(p));
    f->body->push(new ExprStatement(m.assign(ASSIGNMENT, m.id(g), m.bin(PLUS, m.id(h), m.id(l)))));
    // An assignment through the reference parameter r.
    f->body->push(new ExprStatement(m.assign(ASSIGNMENT, m.id(r), m.num(0))));
    // A second function's sets include what its callee changes and reads.
    FunctionRecord* caller = m.function("caller", prim(VOID));
    caller->body->push(new ExprStatement(m.call(f, {m.num(1), m.id(m.i)})));
    m.check();
    ASSERT_TRUE(m.errors().empty());

    // Parameters, locals and the reference r are left out, so the only change is the global g.
    EXPECT_EQ(f->changes, std::set<symbol_t>{g});
    // The dependencies hold the read global h and the assigned g, but neither l nor p.
    EXPECT_EQ(f->depends, (std::set<symbol_t>{g, h}));
    // Passing i for r turns f's write through r into a change of i in the caller.
    EXPECT_EQ(caller->changes, (std::set<symbol_t>{g, m.i}));
    // Checked by membership, since the test does not fix the whole set.
    EXPECT_TRUE(caller->depends.count(h) == 1 && caller->depends.count(m.i) == 1);
}

// --- Locations and their rates ---------------------------------------------

TEST(TypeCheckerLocations, InvariantsAndRates)
{
    Model m;
    TemplateRecord* P = m.templ("P");
    // le builds clock <= v; rate builds c' == value.
    auto le = [&](symbol_t clock, int v) { return m.bin(LEQ, m.id(clock), m.num(v)); };
    auto rate = [&](expression_t value) { return m.bin(EQ, m.un(RATE, m.id(m.c)), value); };

    expression_t bound = le(m.x, 4), three = m.num(3);
    // An invariant and a rate together: the invariant keeps only the clock bound, and the rate
    // becomes 3.
    LocationRecord* mixed = m.system.addLocation(P, "mixed", m.bin(BOOL_AND, bound, rate(three)));

    expression_t four = m.num(4);
    // A rate alone, with the constant on the left: the invariant becomes empty, and the rate
    // becomes 4.
    LocationRecord* only = m.system.addLocation(P, "only", m.bin(EQ, four, m.un(RATE, m.id(m.c))));

    expression_t plain = le(m.x, 2);
    // Without a rate, the invariant is kept as written.
    LocationRecord* untouched = m.system.addLocation(P, "plain", plain);

    expression_t first = m.num(1), second = rate(m.num(2));
    expression_t bx = le(m.x, 4), by = le(m.y, 2);
    // With two rates the first wins, the second gets a warning, and the two bounds are joined
    // again.
    expression_t two = m.bin(BOOL_AND, m.bin(BOOL_AND, bx, rate(first)), m.bin(BOOL_AND, by, second));
    LocationRecord* twoRates = m.system.addLocation(P, "two", two);

    expression_t lower = m.bin(LT, m.num(5), m.id(m.x));
    // A lower bound is a guard and cannot serve as an invariant.
    m.system.addLocation(P, "lower", lower);
    expression_t writes = m.bin(GT, m.assign(ASSIGNMENT, m.id(m.i), m.num(1)), m.num(0));
    // An invariant with a side effect is reported and kept unchanged.
    LocationRecord* effect = m.system.addLocation(P, "effect", writes);

    m.check();
    // The first message embeds the printed type (guard) between two keys.
    EXPECT_EQ(m.errors(), (std::vector<Report>{
                              at("$Expression_of_type (guard) $cannot_be_used_as_an_invariant", lower),
                              at("$Invariant_must_be_side-effect_free", writes),
                          }));
    EXPECT_EQ(m.warnings(), std::vector<Report>{at("$Only_the_first_rate_of_a_location_is_used", second)});

    EXPECT_EQ(mixed->invariant, bound);
    EXPECT_EQ(mixed->rate, three);
    EXPECT_TRUE(only->invariant.empty());
    EXPECT_EQ(only->rate, four);
    EXPECT_EQ(untouched->invariant, plain);
    EXPECT_TRUE(untouched->rate.empty());
    EXPECT_EQ(effect->invariant, writes);

    // The kept conjuncts are joined into a typed conjunction at the
    // invariant's span; the first rate wins.
    const expression_t& joined = twoRates->invariant;
    ASSERT_EQ(joined.getKind(), BOOL_AND);
    EXPECT_EQ(joined[0], bx);
    EXPECT_EQ(joined[1], by);
    EXPECT_TRUE(joined.getType().is(INVARIANT));
    EXPECT_EQ(joined.getPosition().start, two.getPosition().start);
    EXPECT_EQ(joined.getPosition().end, two.getPosition().end);
    EXPECT_EQ(twoRates->rate, first);
}

// --- Edges -----------------------------------------------------------------

TEST(TypeCheckerEdges, GuardsSynchronisationsAndUpdates)
{
    struct Case {
        const char* text;
        std::function<void(Model&, TemplateRecord*, std::vector<Report>&, std::vector<Report>&)> build;
    };
    // x > 2 is a lower bound, which makes it a clock guard.
    auto clockGuard = [](Model& m) { return m.bin(GT, m.id(m.x), m.num(2)); };
    std::vector<Case> cases = {
        {"x > 2 on a broadcast receiver; the sender is free",
         [&](Model& m, TemplateRecord* P, std::vector<Report>& e, std::vector<Report>&) {
             expression_t receive = m.sync(m.bch, 0);
             // Direction 0 receives; the report goes to this edge's sync expression.
             m.edge(P, clockGuard(m), receive, {});
             m.edge(P, clockGuard(m), m.sync(m.bch, 1), {});
             e.push_back(at("$Clock_guards_are_not_allowed_on_broadcast_receivers", receive));
         }},
        {"x > 2 on both sides of an urgent channel; b is fine",
         [&](Model& m, TemplateRecord* P, std::vector<Report>& e, std::vector<Report>&) {
             expression_t send = m.sync(m.uch, 1), receive = m.sync(m.uch, 0);
             m.edge(P, clockGuard(m), send, {});
             m.edge(P, clockGuard(m), receive, {});
             // A guard on b reads no clock and is allowed on an urgent edge.
             m.edge(P, m.id(m.b), m.sync(m.uch, 0), {});
             e.push_back(at("$Clock_guards_are_not_allowed_on_urgent_edges", send));
             e.push_back(at("$Clock_guards_are_not_allowed_on_urgent_edges", receive));
         }},
        {"urgent broadcast counts as urgent",
         [&](Model& m, TemplateRecord* P, std::vector<Report>& e, std::vector<Report>&) {
             // URGENT below BROADCAST still makes the edges urgent.
             symbol_t ub = m.global("ub", prim(CHANNEL).createPrefix(URGENT).createPrefix(BROADCAST));
             expression_t send = m.sync(ub, 1);
             m.edge(P, clockGuard(m), send, {});
             e.push_back(at("$Clock_guards_are_not_allowed_on_urgent_edges", send));
         }},
        {"guard x != 3",
         [](Model& m, TemplateRecord* P, std::vector<Report>& e, std::vector<Report>&) {
             expression_t guard = m.bin(NEQ, m.id(m.x), m.num(3));
             m.edge(P, guard, {}, {});
             // != on a clock is a constraint, too wide for a guard.
             e.push_back(at("$Expression_of_type (constraint) $cannot_be_used_as_a_guard", guard));
         }},
        {"guard that writes i",
         [](Model& m, TemplateRecord* P, std::vector<Report>& e, std::vector<Report>&) {
             expression_t guard = m.bin(GT, m.assign(ASSIGNMENT, m.id(m.i), m.num(1)), m.num(0));
             m.edge(P, guard, {}, {});
             e.push_back(at("$Guard_must_be_side-effect_free", guard));
         }},
        {"sync on an integer",
         [](Model& m, TemplateRecord* P, std::vector<Report>& e, std::vector<Report>&) {
             expression_t sync = m.sync(m.i, 1);
             m.edge(P, {}, sync, {});
             // Reported at the sync's channel operand, not at the sync itself.
             e.push_back(at("$Channel_expected", sync[0]));
         }},
        {"sync on chans[i = 1]",
         [](Model& m, TemplateRecord* P, std::vector<Report>& e, std::vector<Report>&) {
             symbol_t chans = m.global("chans", prim(CHANNEL).createArray(m.range(0, 1)));
             expression_t channel = m.index(m.id(chans), m.assign(ASSIGNMENT, m.id(m.i), m.num(1)));
             expression_t sync = expression_t::createSync(channel, 1, m.span());
             m.edge(P, {}, sync, {});
             // The side effect sits in the index, but the report goes to the whole sync.
             e.push_back(at("$Synchronisation_must_be_side-effect_free", sync));
         }},
        {"updates: 1 + 2 warns, none and i = 0 do not, x < 1 is no assignment",
         [](Model& m, TemplateRecord* P, std::vector<Report>& e, std::vector<Report>& w) {
             expression_t sum = m.bin(PLUS, m.num(1), m.num(2));
             expression_t constraint = m.bin(LT, m.id(m.x), m.num(1));
             m.edge(P, {}, {}, sum);
             m.edge(P, {}, {}, {});
             m.edge(P, {}, {}, m.assign(ASSIGNMENT, m.id(m.i), m.num(0)));
             m.edge(P, {}, {}, constraint);
             // 1 + 2 draws a warning, while the constant 1 that edge() puts in for a missing
             // update does not.
             w.push_back(at("$Expression_does_not_have_any_effect", sum));
             e.push_back(at("$Invalid_assignment_expression", constraint));
             // A constraint used as an update draws both an error and a warning.
             w.push_back(at("$Expression_does_not_have_any_effect", constraint));
         }},
        {"update f() writing only locals warns; g(i) through a reference does not",
         [](Model& m, TemplateRecord* P, std::vector<Report>&, std::vector<Report>& w) {
             FunctionRecord* f = m.function("f", prim(VOID));
             symbol_t own = m.local(f, "own", m.intType());
             f->body->push(new ExprStatement(m.assign(ASSIGNMENT, m.id(own), m.num(1))));
             FunctionRecord* g = m.function("g", prim(VOID), {{"r", m.intType().createPrefix(REF)}});
             g->body->push(new ExprStatement(m.assign(ASSIGNMENT, m.id(g->body->frame[0]), m.num(1))));
             expression_t local = m.call(f, {});
             m.edge(P, {}, {}, local);
             m.edge(P, {}, {}, m.call(g, {m.id(m.i)}));
             // f writes only its own local, so its call has no effect; g writes i through a
             // reference, so its call does.
             w.push_back(at("$Expression_does_not_have_any_effect", local));
         }},
        {"select of a const clock",
         [](Model& m, TemplateRecord* P, std::vector<Report>& e, std::vector<Report>&) {
             EdgeRecord* edge = m.edge(P, {}, {}, {});
             // The select frame sits under the template's declarations.
             edge->select = frame_t::createFrame(P->declarations.frame);
             type_t clock = prim(CLOCK, m.span());
             edge->select.addSymbol("z", clock.createPrefix(CONSTANT));
             // The types of select variables are checked like declarations.
             e.push_back(at("$This_type_cannot_be_declared_const_or meta", clock));
         }},
    };
    for (const Case& c : cases) {
        Model m;
        std::vector<Report> errors, warnings;
        // One template per case.
        TemplateRecord* P = m.templ("P");
        c.build(m, P, errors, warnings);
        m.check();
        EXPECT_EQ(m.errors(), errors) << c.text;
        EXPECT_EQ(m.warnings(), warnings) << c.text;
    }
}

// --- Instantiations, processes and priorities ------------------------------

TEST(TypeCheckerSystem, InstantiationArguments)
{
    struct Case {
        const char* text;
        std::function<type_t(Model&)> parameter;
        std::function<expression_t(Model&)> argument;
        const char* report;
    };
    // A const parameter needs a computable argument, and a value range parameter takes 7 without
    // any bounds report. A reference needs an assignable argument with a computable index, and
    // here it refuses even an inline if with identical branches. A const reference takes N, an
    // argument with a side effect is refused, and a plain channel reference refuses a broadcast
    // channel.
    std::vector<Case> cases = {
        {"P(const int n) with i", [](Model& m) { return m.constInt(); }, [](Model& m) { return m.id(m.i); },
         "$Incompatible_argument"},
        {"P(const int n) with N + 1", [](Model& m) { return m.constInt(); },
         [](Model& m) { return m.bin(PLUS, m.id(m.N), m.num(1)); }, nullptr},
        {"P(int[0,3] n) with 7", [](Model& m) { return m.range(0, 3); }, [](Model& m) { return m.num(7); }, nullptr},
        {"P(int &r) with a[i]", [](Model& m) { return m.intType().createPrefix(REF); },
         [](Model& m) { return m.index(m.id(m.a), m.id(m.i)); }, "$Incompatible_argument"},
        {"P(int &r) with a[2]", [](Model& m) { return m.intType().createPrefix(REF); },
         [](Model& m) { return m.index(m.id(m.a), m.num(2)); }, nullptr},
        {"P(int &r) with b ? i : i", [](Model& m) { return m.intType().createPrefix(REF); },
         [](Model& m) { return expression_t::createTernary(INLINEIF, m.id(m.b), m.id(m.i), m.id(m.i), m.span(), m.i.getType()); },
         "$Incompatible_argument"},
        {"P(const int &q) with N", [](Model& m) { return m.constInt().createPrefix(REF); },
         [](Model& m) { return m.id(m.N); }, nullptr},
        {"P(int n) with i = 1", [](Model& m) { return m.intType(); },
         [](Model& m) { return m.assign(ASSIGNMENT, m.id(m.i), m.num(1)); }, "$Argument_ must_be_side-effect_free"},
        {"P(chan &c) with bch", [](Model&) { return prim(CHANNEL).createPrefix(REF); },
         [](Model& m) { return m.id(m.bch); }, "$Incompatible_channel_type"},
    };
    for (const Case& c : cases) {
        Model m;
        TemplateRecord* P = m.templ("P", {{"n", c.parameter(m)}});
        expression_t argument = c.argument(m);
        // Instance Q of P, with an empty frame and the one argument.
        m.system.addInstance("Q", P, frame_t::createFrame(), {argument});
        m.check();
        std::vector<Report> expected;
        if (c.report != nullptr) {
            // The report goes to the argument.
            expected.push_back(at(c.report, argument));
        }
        EXPECT_EQ(m.errors(), expected) << c.text;
    }
}

TEST(TypeCheckerSystem, FreeProcessParameters)
{
    struct Case {
        const char* text;
        std::function<type_t(Model&)> type;
        bool restricted;
        std::vector<const char*> reports;
    };
    const char* kind = "$Free_process_parameters_must_be_a_bounded_integer_or_a_scalar";
    const char* used =
        "$Free_process_parameters_must_not_be_used_directly_or_indirectly_in_an_array_declaration_or_select_expression";
    // A free parameter must be a bounded integer or a scalar set passed by value, and a plain int
    // counts because it is a range. A parameter that is also marked restricted draws the usage
    // report.
    std::vector<Case> cases = {
        {"int[0,3] n", [](Model& m) { return m.range(0, 3); }, false, {}},
        {"int n (a default int is a range)", [](Model& m) { return m.intType(); }, false, {}},
        {"S n", [](Model& m) { return m.S; }, false, {}},
        {"bool n", [](Model&) { return prim(BOOL); }, false, {kind}},
        {"int[0,3] &n", [](Model& m) { return m.range(0, 3).createPrefix(REF); }, false, {kind}},
        {"int[0,3] n sizing an array", [](Model& m) { return m.range(0, 3); }, true, {used}},
    };
    for (const Case& c : cases) {
        Model m;
        type_t type = c.type(m);
        TemplateRecord* P = m.templ("P", {{"n", type}});
        if (c.restricted) {
            // Marks n as used in an array size or a select expression, which is what the
            // restricted set records.
            P->restricted.insert(P->parameters[0]);
        }
        // Adding P directly as a process leaves its parameters free.
        m.system.addProcess(P);
        m.check();
        // A reference prefix made by the builder has no position: the
        // report points at the written type below it.
        type_t written = type.getKind() == REF ? type[0] : type;
        std::vector<Report> expected;
        for (const char* r : c.reports) {
            expected.push_back(at(r, written));
        }
        EXPECT_EQ(m.errors(), expected) << c.text;
    }
}

TEST(TypeCheckerSystem, ChannelPriorities)
{
    Model m;
    symbol_t chans = m.global("chans", prim(CHANNEL).createArray(m.range(0, 1)).createArray(m.range(0, 1)));
    expression_t i = m.id(m.i), one = m.num(1);
    // chans[1][i]: i is not computable, so the report goes to i.
    expression_t bad = m.index(m.index(m.id(chans), one), i);
    // chans[N][0] is computable and passes.
    expression_t good = m.index(m.index(m.id(chans), m.id(m.N)), m.num(0));
    // j is an int, not a channel.
    expression_t notChannel = m.id(m.j);
    expression_t writes = m.assign(ASSIGNMENT, m.id(m.N), m.num(0)); // fails its own check
    // A computable index with a side effect: a function said to change i
    // that reads nothing (a body cannot make such sets, so they are seeded).
    FunctionRecord* f = m.function("f", m.intType());
    f->changes.insert(m.i);
    f->body->push(new ReturnStatement(m.num(0)));
    expression_t effect = m.call(f, {});
    // Each priority chain starts with a channel and goes on with '<' or ',' entries; an empty
    // expression as an entry draws no report.
    m.system.beginChanPriority(bad);
    m.system.addChanPriority('<', expression_t()); // default
    m.system.addChanPriority(',', good);
    m.system.beginChanPriority(notChannel);
    m.system.addChanPriority('<', writes);
    // The call used as an index is computable but has a side effect, so the report goes to the
    // call.
    m.system.addChanPriority('<', m.index(m.index(m.id(chans), effect), m.num(0)));
    m.check();
    // The reports follow the order in which the entries were added.
    EXPECT_EQ(m.errors(), (std::vector<Report>{
                              at("$Must_be_computable_at_compile_time", i),
                              at("$Channel_expected", notChannel),
                              at("$Left_hand_side_value_expected", writes[0]),
                              at("$Index_must_be_side-effect_free", effect),
                          }));
}

TEST(TypeCheckerSystem, ProgressMeasures)
{
    Model m;
    expression_t guard = m.bin(LT, m.id(m.x), m.num(1));
    expression_t measure = m.id(m.x);
    // x < 1 is a clock constraint, not a boolean, and x is a clock, not a value.
    ProgressRecord progress{guard, measure};
    // An empty guard passes, and an int measure is a value.
    ProgressRecord fine{expression_t(), m.id(m.i)};
    TypeChecker checker(&m.system);
    // Called directly, without the full walk.
    checker.visitProgressMeasure(progress);
    checker.visitProgressMeasure(fine);
    EXPECT_EQ(m.errors(), (std::vector<Report>{at("$Progress_guard_must_evaluate_to_a_boolean", guard),
                                               at("$Progress_measure_must_evaluate_to_a_value", measure)}));
}

// --- Properties ------------------------------------------------------------

TEST(TypeCheckerSystem, Properties)
{
    using M = Model;
    struct Case {
        const char* text;
        std::function<expression_t(M&)> build;
        std::vector<std::pair<const char*, std::vector<uint32_t>>> reports;
    };
    // Path quantifiers may not nest; the report goes to the inner one, except under control. A
    // bare constraint is not a formula and is reported at the root, and so is a side effect. A
    // type error in an operand stays at that operand.
    std::vector<Case> cases = {
        {"E<> x > 3", [](M& m) { return m.un(EF, m.bin(GT, m.id(m.x), m.num(3))); }, {}},
        {"A[] not deadlock", [](M& m) { return m.un(AG, m.un(NOT, expression_t::createDeadlock(m.span()))); }, {}},
        {"E<> (A[] b)", [](M& m) { return m.un(EF, m.un(AG, m.id(m.b))); },
         {{"$Nesting_of_path_quantifiers_is_not_allowed", {0}}}},
        {"b --> (x < 1)", [](M& m) { return m.bin(LEADSTO, m.id(m.b), m.bin(LT, m.id(m.x), m.num(1))); }, {}},
        {"x < 3", [](M& m) { return m.bin(LT, m.id(m.x), m.num(3)); }, {{"$Property_must_be_a_valid_formula", {}}}},
        {"E<> (i = 1) > 0",
         [](M& m) { return m.un(EF, m.bin(GT, m.assign(ASSIGNMENT, m.id(m.i), m.num(1)), m.num(0))); },
         {{"$Property_ must_be_side-effect_free", {}}}},
        {"control: E<> (A[] b)", [](M& m) { return m.un(CONTROL, m.un(EF, m.un(AG, m.id(m.b)))); }, {}},
        {"E<> x + y", [](M& m) { return m.un(EF, m.bin(PLUS, m.id(m.x), m.id(m.y))); }, {{"Type error", {0}}}},
    };
    for (const Case& c : cases) {
        Model m;
        expression_t property = c.build(m);
        TypeChecker checker(&m.system); // constructed only, as the query side uses it
        // checkProperty adds its reports to the system's error list.
        checker.checkProperty(property);
        std::vector<Report> expected;
        for (const auto& r : c.reports) {
            expected.push_back(at(r.first, node(property, r.second)));
        }
        EXPECT_EQ(m.errors(), expected) << c.text;
    }
}
