/*
 * Checks the compiler against the declarations loaded before each test: constant sharing,
 * compile-only constants, evaluation that leaves no lasting code or variables, evaluation into
 * word vectors, constant substitution and scalar set info. Tests read the program, the variable
 * table and the disassembled instructions through the fixture's helpers to see what evaluation
 * left behind.
 */
#include "CompilerFixture.h"

#include "runtime/Exceptions.h"
#include "runtime/ProgramExpression.h"

using KELM::expression_t;

namespace {

// Declares an array, a bounded integer, a function returning its argument plus one and an
// initialised array, all used by the tests below.
const char* const declarations =
    "int a[4]; int[0,10] v; int f(int n) { return n + 1; } int three[3] = {1, 2, 3};";

class CompilerTest : public CompilerFixture {
protected:
    // Runs before every test, so each starts from these declarations; a test may call load again
    // with its own.
    void SetUp() override { load(declarations); }
};

TEST_F(CompilerTest, ConstantsAreSharedAcrossCompilers) {
    Ref<Expression> first = compiler->makeConstant(7);
    Ref<Compiler> other = new Compiler(model.get());
    // A second compiler on the same model gets the very same constant object for 7, while 8 gives
    // a different object; evaluating a constant needs no state, so nullptr is passed.
    EXPECT_EQ(first.get(), other->makeConstant(7).get());
    EXPECT_NE(first.get(), compiler->makeConstant(8).get());
    EXPECT_EQ(7, first->evaluate(nullptr));
}

// In compile-only mode each constant gets its own code, and the test expects the second entry
// three words after the first.
TEST_F(CompilerTest, CompileOnlyConstantsAreCodeThreeWordsApart) {
    Compiler::setCompileOnly(true);
    Ref<Expression> first = compiler->makeConstant(7);
    Ref<Expression> second = compiler->makeConstant(7);
    // Reset before the ASSERTs below, since a failing ASSERT returns early and would leave the
    // static flag on for later tests.
    Compiler::setCompileOnly(false);
    auto* p = dynamic_cast<ProgramExpression*>(first.get());
    auto* q = dynamic_cast<ProgramExpression*>(second.get());
    ASSERT_NE(nullptr, p);
    ASSERT_NE(nullptr, q);
    EXPECT_EQ(p->entry + 3, q->entry);
    EXPECT_EQ(7, p->evaluate(nullptr));
    EXPECT_EQ(7, q->evaluate(nullptr));
}

// Evaluation leaves the code, the variable table and the optimiser's
// window as they were, whether it answers or throws.
TEST_F(CompilerTest, EvaluationLeavesNoTrace) {
    // A case expects either a value or an error message, never both.
    struct Case {
        const char* text;
        int value;          // when no error
        const char* error;  // or the evaluation error
    };
    const Case cases[] = {
        {"(3 + 4) * 2", 14, nullptr},
        {"f(f(2))", 4, nullptr},          // result variables are dropped
        {"10 / 0", 0, "Division by zero"},
        {"f(3) / 0", 0, "Division by zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const expression_t e = parse(c.text);
        // Sizes are taken after parsing, so only what evaluate adds is measured.
        const uint32_t words = program()->size();
        const uint32_t entries = table()->size();
        if (c.error == nullptr) {
            EXPECT_EQ(c.value, compiler->evaluate(e));
        } else {
            try {
                compiler->evaluate(e);
                // ADD_FAILURE, not FAIL, so the remaining cases still run.
                ADD_FAILURE() << "no error";
            } catch (const CannotEvaluateExpression& error) {
                EXPECT_STREQ(c.error, error.what());
                // The reported position spans the whole evaluated expression, also when the
                // failing division sits inside it.
                EXPECT_EQ(e.getPosition().start, error.getPosition().first);
                EXPECT_EQ(e.getPosition().end, error.getPosition().second);
            }
        }
        EXPECT_EQ(words, program()->size());
        EXPECT_EQ(entries, table()->size());
    }
}

// Temporary code between two instructions must not stop the optimiser from
// folding them: the window is restored.
TEST_F(CompilerTest, EvaluationRestoresTheOptimiserWindow) {
    // Records the current address so instructions(start) prints only what this test emits.
    const uint32_t start = program()->label();
    program()->emit(KELM::position_t(), Program::PUSH, 1);
    compiler->evaluate(parse("2 * 3"));
    program()->emit(KELM::position_t(), Program::PUSH, 2);
    program()->emit(KELM::position_t(), Program::PLUS);
    // With the optimiser on, push 1; push 2; plus folds into push 3 only if the code evaluate
    // emitted between them was fully taken back.
    EXPECT_EQ(Program::optimiserEnabled() ? "push 3" : "push 1; push 2; plus",
              instructions(start));
}

TEST_F(CompilerTest, EvaluateIntoPutsTheWordsInFront) {
    std::vector<int> out = {9};
    // A plain value goes in before the existing 9 and the call answers false; the initialiser of
    // three gives 1, 2, 3.
    EXPECT_FALSE(compiler->evaluateInto(initialiser("three"), out, false));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 9}), out);

    // A reference: the address of the variable, the variables kept.
    const uint32_t entries = table()->size();
    out.clear();
    // As a reference, a[2] gives the address of its element: a's offset plus 2, and the call
    // answers true.
    EXPECT_TRUE(compiler->evaluateInto(parse("a[2]"), out, true));
    EXPECT_EQ((std::vector<int>{node("a")->getOffset() + 2}), out);
    out.clear();
    EXPECT_TRUE(compiler->evaluateInto(parse("f(1)"), out, true));
    // The call's result variable is the newest table entry, so its index is the old table size.
    EXPECT_EQ((std::vector<int>{static_cast<int>(entries)}), out);
    EXPECT_EQ(entries + 1, table()->size()); // the call's result variable stays

    // A value asked for as a reference keeps nothing.
    out.clear();
    // f(1) + 1 is no reference: it answers false with the value 2 + 1 = 3, and the table keeps
    // only the entry from the earlier call.
    EXPECT_FALSE(compiler->evaluateInto(parse("f(1) + 1"), out, true));
    EXPECT_EQ((std::vector<int>{3}), out);
    EXPECT_EQ(entries + 1, table()->size());
}

TEST_F(CompilerTest, SubstitutionCopiesAndMatchesTheSymbol) {
    // Replaces the fixture's declarations for this test.
    load("int a[4]; int[0,3] i;");
    const expression_t e = parse("a[i] + i");
    const std::string before = e.toString();
    // The result is a new tree: the original keeps its text and neither the root nor its first
    // child is shared.
    const expression_t result = substituteConstant(e, global("i"), 2);
    EXPECT_EQ("a[2] + 2", result.toString());
    EXPECT_EQ(before, e.toString());
    EXPECT_NE(e, result);
    EXPECT_NE(e[0], result[0]);

    // An inner quantifier binds another symbol of the same name.
    const expression_t nested = parse("forall (k : int[0,1]) forall (k : int[0,1]) a[k] > 0");
    const expression_t body = nested[1];
    // nested[0] is the outer k; the body binds its own k, so nothing in it matches and the text
    // stays the same.
    EXPECT_EQ(body.toString(), substituteConstant(body, nested[0].getSymbol(), 5).toString());
    // An empty expression gives an empty result.
    EXPECT_TRUE(substituteConstant(expression_t(), global("i"), 1).empty());
}

TEST_F(CompilerTest, AModelWithoutScalarSetsHasNone) {
    EXPECT_FALSE(compiler->hasScalarsets());
    EXPECT_TRUE(compiler->getScalarsetInfo()->isEmpty());
    // The compiler's system is the loaded model itself.
    EXPECT_EQ(model.get(), compiler->getSystem());
}

} // namespace
