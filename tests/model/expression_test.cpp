/*
 * Tests expression_t, the handle to shared expression trees. The cases cover printing with the
 * least parentheses in both syntaxes, the factory functions, node sharing and comparison by
 * identity, the release of very deep trees, structural equality, clone and substitution, and the
 * symbol analyses behind reads and writes. The fixture owns one frame of symbols, and id either
 * finds a name in it or adds it, so the same name always stands for one symbol. This lets sym, and
 * the sets built from it, be compared with the symbols inside trees built earlier.
 */
#include "model/expression.h"

#include "model/statement.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

using namespace KELM;

namespace {

// Identifiers over one frame of int variables, and short tree builders.
struct ExpressionTest : ::testing::Test {
    frame_t frame = frame_t::createFrame();

    // A type is only used when the name is new; a later call with the same name returns the first
    // symbol whatever type is passed.
    expression_t id(const std::string& name, type_t type = type_t::createPrimitive(INT)) {
        symbol_t s;
        if (!frame.resolve(name, s)) {
            s = frame.addSymbol(name, type);
        }
        return expression_t::createIdentifier(s);
    }
    // Goes through id, so it adds the name as an int if it is not there yet.
    symbol_t sym(const std::string& name) { return id(name).getSymbol(); }
    static expression_t num(int32_t v) { return expression_t::createConstant(v); }
    static expression_t bin(kind_t k, expression_t l, expression_t r) {
        return expression_t::createBinary(k, l, r);
    }
    static expression_t un(kind_t k, expression_t e) { return expression_t::createUnary(k, e); }
    static expression_t ite(expression_t c, expression_t t, expression_t e) {
        return expression_t::createTernary(INLINEIF, c, t, e);
    }
    static expression_t nary(kind_t k, std::vector<expression_t> subs) {
        return expression_t::createNary(k, subs);
    }
};

} // namespace

TEST_F(ExpressionTest, PrintedForms) {
    expression_t a = id("a"), b = id("b"), c = id("c"), d = id("d"), e = id("e");
    type_t record = type_t::createRecord({type_t::createPrimitive(INT),
                                          type_t::createPrimitive(CLOCK)},
                                         {"x", "y"});
    // The label wraps the record type, and a dot with field index 1 prints the record's second
    // field name, y.
    expression_t s = id("s", record.createLabel("S"));
    // This symbol lives in its own frame with a range type, whose printed form shows up in the
    // quantifier text.
    symbol_t i = frame_t::createFrame().addSymbol(
        "i", type_t::createRange(type_t::createPrimitive(INT), num(0), num(3)));

    struct Case {
        expression_t expr;
        bool oldSyntax;
        const char* text;
    };
    // A right operand of the same precedence is parenthesised but a left one is not ("a - b - c"
    // against "a - (b - c)"). The old syntax prints assignments as := and parenthesises nested
    // ones. Sync 1 prints !, 0 prints ? and 2 prints nothing. A dot on the non-record a prints
    // nothing, and A_U, A_W and control end with a space.
    const Case cases[] = {
        {expression_t(), false, ""},
        {num(-5), false, "-5"},
        {bin(MINUS, a, bin(MINUS, b, c)), false, "a - (b - c)"},
        {bin(MINUS, bin(MINUS, a, b), c), false, "a - b - c"},
        {bin(MULT, bin(PLUS, a, b), c), false, "(a + b) * c"},
        {bin(PLUS, bin(MULT, a, b), c), false, "a * b + c"},
        {bin(PLUS, a, bin(MULT, b, c)), false, "a + b * c"},
        {bin(BOOL_OR, bin(BOOL_AND, a, b), bin(LEQ, c, num(2))), false, "a && b || c <= 2"},
        {bin(BIT_AND, bin(BIT_OR, a, b), bin(BIT_LSHIFT, c, d)), false, "(a | b) & c << d"},
        {bin(MIN, a, bin(MAX, b, c)), false, "a <? (b >? c)"},
        {bin(ASSIGNMENT, a, b), false, "a = b"},
        {bin(ASSIGNMENT, a, b), true, "a := b"},
        {bin(ASSIGNMENT, a, bin(ASSIGNMENT, b, c)), true, "a := (b := c)"},
        {bin(ASSPLUS, a, bin(ASSRSHIFT, b, c)), true, "a += (b >>= c)"},
        {ite(c, bin(ASSIGNMENT, a, b), d), true, "c ? (a := b) : d"},
        {ite(c, d, ite(e, a, b)), false, "c ? d : (e ? a : b)"},
        {ite(ite(c, d, e), a, b), false, "(c ? d : e) ? a : b"},
        {ite(bin(LT, a, b), a, b), false, "a < b ? a : b"},
        {un(NOT, bin(BOOL_AND, a, b)), false, "!(a && b)"},
        {un(UNARY_MINUS, un(UNARY_MINUS, a)), false, "--a"},
        {un(UNARY_MINUS, bin(PLUS, a, b)), false, "-(a + b)"},
        {un(POSTINCREMENT, a), false, "a++"},
        {un(PREDECREMENT, bin(ARRAY, a, b)), false, "--a[b]"},
        {un(RATE, a), false, "a'"},
        {bin(ARRAY, a, bin(PLUS, b, num(1))), false, "a[b + 1]"},
        {bin(ARRAY, bin(PLUS, a, b), c), false, "(a + b)[c]"},
        {expression_t::createSync(c, 1), false, "c!"},
        {expression_t::createSync(c, 0), false, "c?"},
        {expression_t::createSync(c, 2), false, "c"},
        {nary(CALL, {id("f")}), false, "f()"},
        {nary(CALL, {id("f"), a, bin(PLUS, b, num(1))}), false, "f(a, b + 1)"},
        {nary(LIST, {num(1), num(2)}), false, "{ 1, 2 }"},
        {nary(LIST, {nary(LIST, {num(1)}), a}), false, "{ { 1 }, a }"},
        {bin(COMMA, bin(ASSIGNMENT, a, b), c), true, "a := b, c"},
        {expression_t::createDot(s, 1), false, "s.y"},
        {expression_t::createDot(a, 0), false, ""},
        {bin(FORALL, expression_t::createIdentifier(i), bin(LT, expression_t::createIdentifier(i), a)),
         false, "forall (i:(range (int) \"0\" \"3\")) i < a"},
        {bin(EXISTS, expression_t::createIdentifier(i), a), false,
         "exists (i:(range (int) \"0\" \"3\")) a"},
        {un(EF, bin(BOOL_AND, a, b)), false, "E<> a && b"},
        {un(EG, a), false, "E[] a"},
        {un(AF, a), false, "A<> a"},
        {un(AG, un(NOT, expression_t::createDeadlock())), false, "A[] !deadlock"},
        {bin(LEADSTO, a, b), false, "a --> b"},
        {bin(A_U, a, b), false, "A[a U b] "},
        {bin(A_W, a, b), false, "A[a W b] "},
        {un(CONTROL, un(EF, a)), false, "control (E<> a) "},
        {expression_t::createDeadlock(), false, "deadlock"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.expr.toString(k.oldSyntax), k.text);
    }
    std::ostringstream os;
    // The stream operator prints in the default, new syntax.
    os << bin(ASSIGNMENT, a, b);
    EXPECT_EQ(os.str(), "a = b");
}

TEST_F(ExpressionTest, KindWithoutPrecedenceIsStrange) {
    // A kind with no precedence throws even when it is nested in another operand, and control
    // under a plus throws the same way.
    expression_t strange = nary(VOID, {});
    expression_t inControl = bin(PLUS, id("a"), un(CONTROL, id("b")));
    for (const expression_t& e : {strange, bin(PLUS, id("a"), strange), inControl}) {
        try {
            e.toString();
            ADD_FAILURE() << "printed a kind without precedence";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Strange expression");
        }
    }
}

TEST_F(ExpressionTest, FactoriesFillValueTypeAndOperands) {
    expression_t c = num(7);
    EXPECT_EQ(c.getKind(), CONSTANT);
    EXPECT_EQ(c.getValue(), 7);
    EXPECT_TRUE(c.getType().is(INT));
    // A constant carries the empty position, whose end is -1.
    EXPECT_EQ(c.getType().getPosition().end, -1);
    EXPECT_EQ(c.getSize(), 0u);

    expression_t d = expression_t::createDeadlock(position_t(3, 11));
    EXPECT_EQ(d.getType().getKind(), CONSTRAINT);
    EXPECT_EQ(d.getPosition().start, 3);
    EXPECT_EQ(d.getPosition().end, 11);

    // An identifier takes its symbol's type, and an empty symbol gives an unknown type.
    EXPECT_TRUE(expression_t::createIdentifier(symbol_t()).getType().isUnknown());
    EXPECT_EQ(id("x").getType(), sym("x").getType());

    expression_t call = nary(CALL, {id("f"), num(1), num(2)});
    // For an n-ary node the value is its operand count, callee included: f, 1 and 2 make 3.
    EXPECT_EQ(call.getValue(), 3);
    EXPECT_EQ(call.getSize(), 3u);
    EXPECT_EQ(call.get(2).getValue(), 2);
    EXPECT_EQ(expression_t::createDot(id("s"), 4).getIndex(), 4);
    EXPECT_EQ(expression_t::createSync(id("ch"), 1).getSync(), 1);
    EXPECT_TRUE(expression_t::createSync(id("ch"), 1).getType().isUnknown());
    EXPECT_EQ(expression_t().getSize(), 0u);

    // Slots may be set while a tree is assembled; the type may be set later.
    expression_t sum = bin(PLUS, num(1), num(2));
    // A slot can be replaced in place, and setType overrides the type without checking the
    // operands.
    sum[1] = num(5);
    sum.setType(type_t::createPrimitive(BOOL));
    EXPECT_EQ(sum.toString(), "1 + 5");
    EXPECT_TRUE(sum.getType().is(BOOL));
}

TEST_F(ExpressionTest, HandlesShareNodesAndCompareByIdentity) {
    expression_t shared = bin(PLUS, id("x"), num(1));
    expression_t first = bin(MULT, shared, num(2));
    expression_t second = un(NOT, shared);
    // Both parents point to the same child node, and == compares nodes, not contents.
    EXPECT_EQ(first[0], second[0]);
    shared = expression_t();
    first = expression_t(); // the shared node lives on in second
    EXPECT_EQ(second.toString(), "!(x + 1)");

    expression_t self = bin(PLUS, num(1), num(2));
    // The child must be kept before the parent handle is replaced, or assigning from the node's
    // own slot would drop the value being read.
    self = self[0]; // assigned from a slot of its own node
    EXPECT_EQ(self.toString(), "1");

    expression_t a = num(1), b = num(1);
    EXPECT_TRUE(expression_t() == expression_t());
    // Equal contents in different nodes still differ, < gives a strict order between them, and the
    // empty handle is neither below nor above a.
    EXPECT_NE(a, b);
    EXPECT_NE(a < b, b < a);
    EXPECT_FALSE(a < expression_t());
    EXPECT_FALSE(expression_t() < a);
}

TEST_F(ExpressionTest, DeepTreesAreReleasedWithoutRecursion) {
    // Each shape has 100000 levels and nests through a different path: the left operand, the right
    // operand, both sides with unary chains on the left, and a unary chain alone; resetting each
    // handle frees its whole tree.
    const int terms = 100000;
    // 1 + 1 + ... + 1 nests to the left.
    expression_t left = num(1);
    for (int k = 1; k < terms; ++k) {
        left = bin(PLUS, left, num(1));
    }
    // x = (x = (... )) nests to the right.
    expression_t right = id("x");
    for (int k = 1; k < terms; ++k) {
        right = bin(ASSIGNMENT, id("x"), right);
    }
    // Both sides of every node are inner nodes.
    expression_t both = num(0);
    for (int k = 1; k < terms; ++k) {
        both = bin(PLUS, un(UNARY_MINUS, un(NOT, num(k))), both);
    }
    expression_t chain = id("c");
    for (int k = 1; k < terms; ++k) {
        chain = un(NOT, chain);
    }
    // Only the top node is looked at: the outermost plus still has its two operands.
    EXPECT_EQ(left.getSize(), 2u);
    left = expression_t();
    right = expression_t();
    both = expression_t();
    chain = expression_t();
}

TEST_F(ExpressionTest, EqualCloneAndSubst) {
    expression_t x1 = bin(PLUS, id("x"), num(1));
    expression_t x1b = bin(PLUS, id("x"), num(1));
    x1b.setType(type_t::createPrimitive(BOOL));
    // equal compares kind, value, symbol and operands in turn, but not the type, so x1b's BOOL
    // type does not matter; a different operand count does.
    EXPECT_TRUE(x1.equal(x1b));
    EXPECT_FALSE(x1.equal(bin(PLUS, id("x"), num(2))));
    EXPECT_FALSE(x1.equal(bin(MINUS, id("x"), num(1))));
    EXPECT_FALSE(x1.equal(bin(PLUS, id("y"), num(1))));
    EXPECT_FALSE(x1.equal(expression_t()));
    EXPECT_TRUE(expression_t().equal(expression_t()));
    EXPECT_FALSE(nary(LIST, {num(1)}).equal(nary(LIST, {num(1), num(1)})));

    // clone makes a new top node with the same type that shares the old operands, so the copies
    // differ but their first operands are one node.
    expression_t copy = x1.clone();
    EXPECT_NE(copy, x1);
    EXPECT_EQ(copy[0], x1[0]);
    EXPECT_EQ(copy.getType(), x1.getType());

    expression_t xx = bin(MULT, id("x"), id("x"));
    xx.setType(type_t::createPrimitive(INT));
    expression_t replacement = bin(PLUS, id("y"), num(1));
    // Both x leaves are replaced by the very same replacement node and the top type is kept; xx
    // itself is unchanged, a tree without x comes back as the same handle, and an empty tree stays
    // empty.
    expression_t result = xx.subst(sym("x"), replacement);
    EXPECT_EQ(result[0], replacement);
    EXPECT_EQ(result[1], replacement);
    EXPECT_EQ(result.getType(), xx.getType());
    EXPECT_EQ(result.toString(), "(y + 1) * (y + 1)");
    EXPECT_EQ(xx.toString(), "x * x");
    expression_t untouched = num(3);
    EXPECT_EQ(untouched.subst(sym("x"), replacement), untouched);
    EXPECT_TRUE(expression_t().subst(sym("x"), replacement).empty());
}

TEST_F(ExpressionTest, DesignatedSymbols) {
    type_t record = type_t::createRecord({type_t::createPrimitive(INT)}, {"f"});
    expression_t field = expression_t::createDot(bin(ARRAY, id("a", record), id("i")), 0);
    // The assignment designates what its left side does, reached through the dot and the array
    // index down to a. Post-increment designates nothing but pre-increment designates x. A
    // conditional gives its first branch, a comma its right side and a call its callee.
    EXPECT_EQ(bin(ASSIGNMENT, field, num(3)).getSymbol(), sym("a"));
    EXPECT_EQ(un(POSTINCREMENT, id("x")).getSymbol(), symbol_t());
    EXPECT_EQ(un(PREINCREMENT, id("x")).getSymbol(), sym("x"));
    EXPECT_EQ(ite(id("c"), id("p"), id("q")).getSymbol(), sym("p"));
    EXPECT_EQ(bin(COMMA, id("p"), id("q")).getSymbol(), sym("q"));
    EXPECT_EQ(nary(CALL, {id("g"), id("x")}).getSymbol(), sym("g"));
    EXPECT_EQ(bin(PLUS, id("x"), num(1)).getSymbol(), symbol_t());

    std::set<symbol_t> lvalues;
    // Lvalue collection follows both branches of the conditional and the right side of the comma,
    // so p and q are found but not c or r.
    bin(ASSIGNMENT, ite(id("c"), id("p"), bin(COMMA, id("r"), id("q"))), num(1))
        .collectLvalueSymbols(lvalues);
    EXPECT_EQ(lvalues, (std::set<symbol_t>{sym("p"), sym("q")}));
    lvalues.clear();
    nary(CALL, {id("g")}).collectLvalueSymbols(lvalues); // calls are not followed
    EXPECT_TRUE(lvalues.empty());
    EXPECT_TRUE(un(PREDECREMENT, id("p")).designatesAnyOf({sym("p")}));
    EXPECT_FALSE(un(PREDECREMENT, id("p")).designatesAnyOf({sym("q")}));
}

TEST_F(ExpressionTest, PossibleWritesAndReads) {
    // a[i] = b[j]++
    expression_t update = bin(ASSIGNMENT, bin(ARRAY, id("a"), id("i")),
                              un(POSTINCREMENT, bin(ARRAY, id("b"), id("j"))));
    std::set<symbol_t> writes;
    // a is written through the assignment target and b through the post-increment, while the
    // indices i and j are only read.
    update.collectPossibleWrites(writes);
    EXPECT_EQ(writes, (std::set<symbol_t>{sym("a"), sym("b")}));
    EXPECT_TRUE(update.writesAnything());
    EXPECT_TRUE(update.writesAnyOf({sym("j"), sym("b")}));
    EXPECT_FALSE(update.writesAnyOf({sym("i"), sym("j")}));
    EXPECT_FALSE(bin(PLUS, id("a"), id("b")).writesAnything());
    EXPECT_FALSE(expression_t().writesAnything());

    std::set<symbol_t> reads;
    update.collectPossibleReads(reads);
    // Reads cover every identifier in the tree, including the two that are written.
    EXPECT_EQ(reads, (std::set<symbol_t>{sym("a"), sym("b"), sym("i"), sym("j")}));
    EXPECT_TRUE(update.readsAnyOf({sym("i")}));
    EXPECT_FALSE(update.readsAnyOf({sym("z")}));
}

TEST_F(ExpressionTest, CallsWriteThroughNonConstantReferences) {
    type_t intType = type_t::createPrimitive(INT);
    type_t byRef = intType.createPrefix(REF);
    type_t byConstRef = intType.createPrefix(CONSTANT).createPrefix(REF);
    type_t constRecordRef =
        type_t::createRecord({intType.createPrefix(CONSTANT)}, {"k"}).createPrefix(REF);
    type_t mixedRecordRef =
        type_t::createRecord({intType.createPrefix(CONSTANT), intType}, {"k", "m"})
            .createPrefix(REF);
    type_t fn = type_t::createFunction(
        type_t::createPrimitive(VOID), {byRef, byConstRef, intType, constRecordRef, mixedRecordRef},
        {"p", "q", "v", "r", "s"});

    // The record's changes and depends tell what a call writes and reads beyond its arguments, and
    // its uid ties it back to the symbol f.
    FunctionRecord record;
    record.changes = {sym("g")};
    record.depends = {sym("h")};
    symbol_t f = frame.addSymbol("f", fn, &record);
    record.uid = f;
    expression_t call = nary(CALL, {expression_t::createIdentifier(f), id("x"), id("y"),
                                    id("z"), id("u"), id("w")});

    std::set<symbol_t> writes;
    call.collectPossibleWrites(writes);
    // Writes are g from changes, x through the plain reference, and w through a reference to a
    // record with a non-constant field. y (constant reference), z (by value) and u (a record whose
    // fields are all constant) are not written.
    EXPECT_EQ(writes, (std::set<symbol_t>{sym("g"), sym("x"), sym("w")}));

    std::set<symbol_t> reads;
    call.collectPossibleReads(reads);
    // Reads take in the callee f, h from depends and every argument.
    EXPECT_EQ(reads, (std::set<symbol_t>{f, sym("h"), sym("x"), sym("y"), sym("z"), sym("u"),
                                         sym("w")}));

    // A function without its record, and a call of something else, add
    // nothing of their own.
    symbol_t bare = frame.addSymbol("bare", fn);
    std::set<symbol_t> none;
    // Without a function record even the plain reference argument x is not counted as written, and
    // calling an int symbol adds nothing either.
    nary(CALL, {expression_t::createIdentifier(bare), id("x")}).collectPossibleWrites(none);
    nary(CALL, {id("notfn"), id("x")}).collectPossibleWrites(none);
    EXPECT_TRUE(none.empty());
}
