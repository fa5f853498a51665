/*
 * Checks how the compiler lays out declarations: sizes, field offsets and index bounds, default
 * and declared initial values, and the two slots allocated for a reference bound to a value. It
 * also checks how channel numbers are collected and marked, that oversized declarations raise
 * std::bad_alloc, and that indexing works when the lower index is the lowest integer.
 */
#include "CompilerFixture.h"

#include "runtime/Exceptions.h"

#include <new>

using KELM::expression_t;
using KELM::type_t;

namespace {

class CompilerSizesTest : public CompilerFixture {};

TEST_F(CompilerSizesTest, SizesOffsetsAndBounds) {
    // R's fields take 1, 3 and 1 words, so R has size 5 with offsets 0, 1 and 4. x[2][3] has 6
    // words in rows of 3. An index type int[2,5] sets the bounds to 2 and 5.
    load("typedef struct { int a; int b[3]; bool c; } R; R r; int x[2][3];"
         "int d[int[2,5]]; int e[-5]; int after; int f(int &z[4]) { return z[0]; }");
    Symbol* r = node("r");
    EXPECT_EQ(5, r->size);
    std::vector<int> offsets;
    for (Symbol* field = r->firstChild; field != nullptr; field = field->nextSibling) {
        offsets.push_back(field->offset);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 4}), offsets);

    EXPECT_EQ(6, node("x")->size);
    EXPECT_EQ(3, node("x")->firstChild->size);
    EXPECT_EQ(0, node("x")->lower);
    EXPECT_EQ(1, node("x")->upper);
    EXPECT_EQ(2, node("d")->lower);
    EXPECT_EQ(5, node("d")->upper);

    // An index range whose upper bound is below its lower one is empty.
    EXPECT_EQ(0, node("e")->size);
    // e takes no words, so the next declaration starts at the same address.
    EXPECT_EQ(node("e")->getOffset(), node("after")->getOffset());

    // A reference is one word; the referenced layout has its own size.
    Symbol* z = node("f")->firstChild->nextSibling;
    EXPECT_TRUE(z->ref);
    EXPECT_EQ(1, z->size);
    EXPECT_EQ(4, z->firstChild->size);
}

TEST_F(CompilerSizesTest, DefaultInitialValues) {
    // The default is 0 when the range contains 0 and the lower bound otherwise: -5 for a, 3 for b,
    // 0 for c. Structs and arrays repeat their elements' defaults.
    load("int[-5,-2] a; int[3,7] b; int[-3,3] c; int d; bool e; clock x;"
         "typedef struct { int[1,2] p; bool q; } R; R f; int[1,2] g[2]; R h[2];");
    const std::pair<const char*, const char*> cases[] = {
        {"a", "-5"}, {"b", "3"}, {"c", "0"}, {"d", "0"}, {"e", "0"}, {"x", "0"},
        {"f", "{ 1, 0 }"}, {"g", "{ 1, 1 }"}, {"h", "{ { 1, 0 }, { 1, 0 } }"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const expression_t e = compiler->defaultInitialiser(node(name));
        EXPECT_EQ(text, e.toString());
        EXPECT_EQ(0, e.getPosition().start);
        EXPECT_EQ(-1, e.getPosition().end);
    }
}

// The initial words of declarations, one per scalar in layout order, as the
// state variables start.
TEST_F(CompilerSizesTest, InitialValuesOfDeclarations) {
    // The expected rows are 0,0,0 for a, then 1,2,3 for r, -4,4 for s, and 1,0 for b, with true
    // stored as 1.
    load("int a[3]; typedef struct { int p; int q[2]; } R; R r = {1, {2, 3}};"
         "int[-4,4] s[2] = {-4, 4}; bool b[2] = {true, false};");
    std::vector<int> initial;
    for (const StateVariableInfo& row : integerVariableTable()) initial.push_back(row.initial);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 2, 3, -4, 4, 1, 0}), initial);
}

// A reference bound to a value points at constants holding it.
TEST_F(CompilerSizesTest, AReferenceBoundToAValue) {
    load("int v;");
    Ref<Symbol> parent = new Symbol();
    const type_t integer = type_t::createPrimitive(KELM::INT);
    Symbol* r = parent->addDeclaration("r", integer.createPrefix(KELM::REF), nullptr);
    ASSERT_NE(nullptr, r);
    ASSERT_TRUE(r->ref);
    r->initialiser = expression_t::createConstant(7);
    // computeSize, initialValues and allocateVariables run in this order. They add two entries:
    // first holds 7 and first + 1 holds first's address, which becomes r's offset.
    const uint32_t first = table()->size();
    compiler->computeSize(r);
    compiler->initialValues(r);
    compiler->allocateVariables("", r);
    ASSERT_EQ(first + 2, table()->size());
    EXPECT_EQ(7, table()->get(first)->evaluate(nullptr));
    EXPECT_EQ(static_cast<int>(first), table()->get(first + 1)->evaluate(nullptr));
    EXPECT_EQ(static_cast<int>(first + 1), r->getOffset());
}

TEST_F(CompilerSizesTest, ChannelNumbersOfPriorities) {
    // Channel numbers start at 1 here: d takes 1..4, c takes 5..7 and e takes 8..11. So d[1] gives
    // 2 and e[1] gives its second row, 10 and 11.
    load("chan d[4]; chan c[3]; chan e[2][2];");
    std::vector<int> out;
    std::vector<bool> marks(12);
    compiler->collectChannels(parse("c"), out, marks);
    EXPECT_EQ((std::vector<int>{5, 6, 7}), out);
    // An empty expression appends 0.
    compiler->collectChannels(expression_t(), out, marks);
    compiler->collectChannels(parse("e[1]"), out, marks);
    compiler->collectChannels(parse("d[1]"), out, marks);
    EXPECT_EQ((std::vector<int>{5, 6, 7, 0, 10, 11, 2}), out);
    std::vector<bool> expected(12);
    for (int k : out) expected[static_cast<size_t>(k)] = true;
    EXPECT_EQ(expected, marks);
}

// Sizes never wrap: a declaration above 2147483647 words is refused as
// exhausted memory.
TEST_F(CompilerSizesTest, HugeDeclarationsAreRefused) {
    // The word counts are 10^10, 2 × 1.6 × 10^9, and 2.2 × 10^9, all above 2147483647. A
    // function's local array also counts toward its static storage.
    const char* const cases[] = {
        "int a[100000][100000];",
        "typedef struct { int a[40000][40000]; int b[40000][40000]; } H; H h;",
        "int a[2][1100000000];",
        "void f() { int a[100000][100000]; }", // the static storage of a function
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        loadModel(text);
        EXPECT_THROW(compiler->compile(), std::bad_alloc);
    }
}

// The lowest index is negated with wrap-around, and the machine's wrapping
// plus gives the right element.
TEST_F(CompilerSizesTest, TheLowestIntegerAsLowerIndex) {
    // m is indexed from the lowest int and has size 2. Its lower bound is subtracted by adding its
    // negation, which wraps back to -2147483648. The wrapping plus then gives k - lower = 0, so
    // m[k] is element 0.
    load("int[-2147483647 - 1, 0] k = -2147483647 - 1;"
         "int m[int[-2147483647 - 1, -2147483647]] = {5, 6};");
    EXPECT_EQ(-2147483647 - 1, node("m")->lower);
    EXPECT_EQ(2, node("m")->size);
    if (!Program::optimiserEnabled()) {
        EXPECT_EQ("push " + std::to_string(node("m")->getOffset()) + "; push " +
                      std::to_string(node("k")->getOffset()) +
                      "; loadN 1; push -2147483648; plus; array 2 1; loadN 1",
                  valueCode("m[k]"));
    }
    EXPECT_EQ(5, run("m[k]"));
    EXPECT_EQ(6, run("m[k + 1]"));
}

} // namespace
