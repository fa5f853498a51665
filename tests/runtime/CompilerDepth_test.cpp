// Trees as deep as the loader lets through (2000 levels) compile on an
// 8 MB stack, in the sanitizer build too. Each case runs on a thread whose
// stack is painted first, so that the bytes it used can be reported.

#include "CompilerFixture.h"

#include "parser/ExpressionBuilder.h"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <functional>
#include <iostream>

using KELM::expression_t;
using KELM::position_t;
using KELM::type_t;

namespace {

// The depth is the builder's nesting limit, so each tree here is exactly as deep as the loader
// admits; every loop below runs i from 1 to depth - 1, stacking depth - 1 nodes on one leaf for
// depth levels in all.
constexpr int depth = static_cast<int>(KELM::ExpressionBuilder::maxNestingDepth);
// 8 << 20 is 8,388,608 bytes, the size of the stack that each job is given.
constexpr size_t stackBytes = size_t(8) << 20;
// The fill byte: after a job, every byte still holding it is counted as never used.
constexpr unsigned char paint = 0xa5;

// Carries the work into the thread and any exception back out. It lives on the caller's stack, and
// the caller keeps it alive by joining before it reads error.
struct Job {
    std::function<void()> work;
    std::exception_ptr error;
};

// The thread entry. It catches everything because an exception leaving a thread's start routine
// ends the process; the stored exception is rethrown on the calling thread.
void* runJob(void* argument) {
    Job* job = static_cast<Job*>(argument);
    try {
        job->work();
    } catch (...) {
        job->error = std::current_exception();
    }
    return nullptr;
}

// Runs work on an 8 MB stack; answers the stack bytes it used. Its
// exceptions are thrown again here.
size_t onEightMegabytes(std::function<void()> work) {
    // The stack is 4096-aligned. If the allocation fails, std::bad_alloc is thrown before any
    // thread exists.
    void* stack = nullptr;
    if (posix_memalign(&stack, 4096, stackBytes) != 0) throw std::bad_alloc();
    // Painting the whole block before the thread starts is what lets the scan below tell used
    // bytes from unused ones.
    std::memset(stack, paint, stackBytes);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // With setstack the thread runs on this painted block instead of a stack the library picks.
    pthread_attr_setstack(&attributes, stack, stackBytes);
    Job job{std::move(work), nullptr};
    pthread_t thread;
    const int created = pthread_create(&thread, &attributes, runJob, &job);
    pthread_attr_destroy(&attributes);
    // Only a created thread is joined. If creation fails, the scan still runs and the EXPECT below
    // records the failure.
    if (created == 0) pthread_join(thread, nullptr);
    // The scan starts at the low address, the end farthest from where a downward-growing stack
    // begins, and stops at the first overwritten byte. If 8,000,000 bytes are still painted, the
    // answer is 388,608.
    size_t untouched = 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(stack);
    while (untouched < stackBytes && bytes[untouched] == paint) ++untouched;
    // The block is freed before the rethrow, so a throwing job does not keep its 8 MB.
    std::free(stack);
    EXPECT_EQ(0, created);
    if (job.error) std::rethrow_exception(job.error);
    return stackBytes - untouched;
}

// The model gives the tests a clock x, a bounded v, a two-element array a and a function f that
// adds one.
class CompilerDepthTest : public CompilerFixture {
protected:
    void SetUp() override {
        load("clock x; int[0,10] v; int a[2]; int f(int n) { return n + 1; }");
        // The plain int type is used as the result type of every PLUS node built by hand.
        integer = type_t::createPrimitive(KELM::INT);
    }

    type_t integer;

    expression_t one() const { return expression_t::createConstant(1); }
    // (((1 + 1) + 1) ...) and 1 + (1 + (...)), depth levels in all.
    expression_t leftChain() const {
        // Each step puts the tree so far on the left, so the depth grows down the left operands.
        // Adding depth ones gives depth.
        expression_t e = one();
        for (int i = 1; i < depth; ++i) e = expression_t::createBinary(KELM::PLUS, e, one(), position_t(), integer);
        return e;
    }
    expression_t rightNesting() const {
        expression_t e = one();
        // This is the mirror image: the tree so far goes on the right, so the recursion follows
        // right operands.
        for (int i = 1; i < depth; ++i) e = expression_t::createBinary(KELM::PLUS, one(), e, position_t(), integer);
        return e;
    }

    void report(const char* what, size_t bytes) {
        // The division is integer division, so the per-level figure is rounded down.
        // RecordProperty also stores it in the test's XML result.
        std::cout << what << ": " << bytes / depth << " stack bytes per level\n";
        RecordProperty(what, static_cast<int>(bytes / depth));
    }
};

TEST_F(CompilerDepthTest, Expressions) {
    const expression_t a = identifier("a");
    const expression_t f = identifier("f");
    // The element type of a types each ARRAY node, and f's type indexed at 0 types each CALL node.
    const type_t element = global("a").getType().getSub();
    const type_t result = global("f").getType()[0];
    // The innermost index is 0. Since a is all zeros after loading, every a[...] also yields 0,
    // and the case expects 0.
    expression_t indexes = expression_t::createConstant(0);
    // This builds depth - 1 nested calls of f on 0. Each call adds one, giving depth - 1.
    expression_t calls = expression_t::createConstant(0);
    // The chain v = v = ... = 1 assigns 1 at every level, so its value is 1.
    expression_t assignments = one();
    // The sum x + 1 + ... + 1 is typed as a clock, so the guard below is a clock comparison with
    // depth - 1 additions.
    expression_t guardTerms = identifier("x");
    for (int i = 1; i < depth; ++i) {
        indexes = expression_t::createBinary(KELM::ARRAY, a, indexes, position_t(), element);
        calls = expression_t::createNary(KELM::CALL, {f, calls}, position_t(), result);
        assignments = expression_t::createBinary(KELM::ASSIGNMENT, identifier("v"), assignments,
                                                 position_t(), global("v").getType());
        guardTerms = expression_t::createBinary(KELM::PLUS, guardTerms, one(), position_t(),
                                                global("x").getType());
    }
    const expression_t guard =
        expression_t::createBinary(KELM::LT, guardTerms, expression_t::createConstant(5000),
                                   position_t(), type_t::createPrimitive(KELM::GUARD));
    struct Case {
        const char* name;
        expression_t e;
        int value;
    };
    const Case cases[] = {
        {"left chain", leftChain(), depth},
        {"right nesting", rightNesting(), depth},
        {"a[a[...]]", indexes, 0},
        {"f(f(...))", calls, depth - 1},
        {"v = v = ...", assignments, 1},
        {"clock guard", guard, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int value = -1;
        // The value is captured by reference and written on the job thread. It is read only after
        // onEightMegabytes has joined.
        report(c.name, onEightMegabytes([&] { value = run(c.e); }));
        EXPECT_EQ(c.value, value);
    }
    // Quantifier bodies are copied with the bound value put in.
    KELM::frame_t frame = KELM::frame_t::createFrame();
    // The bound variable k ranges over 0 and 1.
    const KELM::symbol_t k = frame.addSymbol(
        "k", type_t::createRange(integer, expression_t::createConstant(0),
                                 expression_t::createConstant(1)));
    expression_t body = expression_t::createIdentifier(k);
    // The body holds depth - 1 copies of k summed. Substituting each bound value copies this whole
    // deep tree.
    for (int i = 2; i < depth; ++i) {
        body = expression_t::createBinary(KELM::PLUS, body, expression_t::createIdentifier(k),
                                          position_t(), integer);
    }
    const expression_t exists = expression_t::createBinary(
        KELM::EXISTS, expression_t::createIdentifier(k),
        expression_t::createBinary(KELM::GT, body, one(), position_t(),
                                   type_t::createPrimitive(KELM::BOOL)),
        position_t(), type_t::createPrimitive(KELM::BOOL));
    int value = -1;
    // For k = 0 the sum is 0, which is not greater than 1. For k = 1 it is depth - 1 = 1999, which
    // is greater than 1, so exists gives 1.
    report("quantifier body", onEightMegabytes([&] { value = run(exists); }));
    EXPECT_EQ(1, value);
}

TEST_F(CompilerDepthTest, AnArrayType) {
    loadModel("int v;");
    type_t type = type_t::createPrimitive(KELM::INT);
    // Each dimension's index range is [0,0], a single element, so depth - 1 nested dimensions
    // still hold one int.
    const type_t index = type_t::createRange(type_t::createPrimitive(KELM::INT),
                                             expression_t::createConstant(0),
                                             expression_t::createConstant(0));
    for (int i = 1; i < depth; ++i) type = type.createArray(index);
    model->addVariable(&model->getGlobals(), type, "deep", expression_t());
    report("array type", onEightMegabytes([&] { compiler->compile(); }));
    // The variable occupies one slot, and the integer table gets that one row plus the one for v.
    // The row's name of depth - 1 "[0]" suffixes is cut to 254 characters.
    EXPECT_EQ(1, node("deep")->size);
    const StateVariableTable& rows = integerVariableTable();
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(254u, rows[1].name.size());
}

TEST_F(CompilerDepthTest, FunctionBodies) {
    loadModel("int[0,10000] v; void blocks() { v = 0; } void ifs() { v = 0; }");
    const expression_t v = identifier("v");
    const type_t range = global("v").getType();
    const expression_t increment =
        expression_t::createBinary(KELM::ASSPLUS, v, one(), position_t(), range);
    // The same increment is wrapped depth - 1 times, once in blocks and once in if statements
    // testing v < depth.
    KELM::Statement* blocks = new KELM::ExprStatement(increment);
    KELM::Statement* ifs = new KELM::ExprStatement(increment);
    for (int i = 1; i < depth; ++i) {
        auto* block = new KELM::BlockStatement(KELM::frame_t::createFrame());
        block->push(blocks);
        blocks = block;
        ifs = new KELM::IfStatement(
            expression_t::createBinary(KELM::LT, v, expression_t::createConstant(depth),
                                       position_t(), type_t::createPrimitive(KELM::BOOL)),
            ifs);
    }
    // The deep statements are appended to bodies that already start with v = 0. Each call
    // therefore sets v to 0 and then adds one, and v is 1 after either function.
    static_cast<KELM::FunctionRecord*>(global("blocks").getData())->body->push(blocks);
    static_cast<KELM::FunctionRecord*>(global("ifs").getData())->body->push(ifs);
    report("statements", onEightMegabytes([&] { compiler->compile(); }));
    // The state is cleared after compiling, so both runs start from the initial values.
    state.reset();
    EXPECT_EQ(0, run("blocks()"));
    EXPECT_EQ(1, value("v"));
    EXPECT_EQ(0, run("ifs()"));
    EXPECT_EQ(1, value("v"));
}

TEST_F(CompilerDepthTest, RangesTargetsReadsAndWrites) {
    ExpressionAnalyser* analyser = compiler->getAnalyser();
    const expression_t a = identifier("a");
    const type_t element = global("a").getType().getSub();
    expression_t indexes = expression_t::createConstant(0);
    expression_t assignments = one();
    for (int i = 1; i < depth; ++i) {
        // These are the same a[a[...]] and v = v = ... shapes as in the Expressions test, given
        // here to the analyser directly.
        indexes = expression_t::createBinary(KELM::ARRAY, a, indexes, position_t(), element);
        assignments = expression_t::createBinary(KELM::ASSIGNMENT, identifier("v"), assignments,
                                                 position_t(), global("v").getType());
    }
    const uint32_t a0 = static_cast<uint32_t>(node("a")->getOffset());
    const uint32_t v = static_cast<uint32_t>(node("v")->getOffset());
    KELM::range_t range;
    report("range of a chain", onEightMegabytes([&] { range = analyser->getRange(leftChain()); }));
    // Every leaf is the constant 1, so the bound checked here is depth for both shapes.
    EXPECT_EQ(depth, range.lower);
    report("range of a nesting", onEightMegabytes([&] { range = analyser->getRange(rightNesting()); }));
    EXPECT_EQ(depth, range.upper);
    ExpressionAnalyser::Targets targets;
    report("targets of a[a[...]]", onEightMegabytes([&] { analyser->collectPossibleIndex(indexes, targets); }));
    // The innermost index is a[...] of unknown value, so both elements of the two-element a are
    // possible targets.
    EXPECT_EQ(2u, targets.size());
    ExpressionAnalyser::Slots reads;
    report("reads of a[a[...]]", onEightMegabytes([&] { analyser->collectReads(indexes, reads); }));
    // The reads are exactly the two slots of a, starting at a's offset.
    EXPECT_EQ((ExpressionAnalyser::Slots{a0, a0 + 1}), reads);
    ExpressionAnalyser::Slots writes;
    report("writes of v = v = ...", onEightMegabytes([&] { analyser->collectWrites(assignments, writes); }));
    // Every assignment in the chain writes v, and the set holds v's slot once.
    EXPECT_EQ(ExpressionAnalyser::Slots{v}, writes);
}

TEST_F(CompilerDepthTest, RuntimeExpressions) {
    const type_t guardType = type_t::createPrimitive(KELM::GUARD);
    // b tests an integer, while test is a clock conjunct typed as a guard.
    const expression_t b = expression_t::createBinary(KELM::LT, identifier("v"), one(), position_t(),
                                                      type_t::createPrimitive(KELM::BOOL));
    const expression_t test = expression_t::createBinary(KELM::LT, identifier("x"), one(),
                                                         position_t(), guardType);
    // Every other conjunct constrains the clock.
    expression_t left = test;
    expression_t right = test;
    expression_t terms = identifier("x");
    for (int i = 1; i < depth; ++i) {
        // Starting from test, the even i from 2 to 1998 add 999 more clock conjuncts, giving depth
        // / 2 = 1000 in each conjunction.
        const expression_t conjunct = i % 2 == 0 ? test : b;
        left = expression_t::createBinary(KELM::BOOL_AND, left, conjunct, position_t(), guardType);
        right = expression_t::createBinary(KELM::BOOL_AND, conjunct, right, position_t(), guardType);
        terms = expression_t::createBinary(KELM::PLUS, terms, one(), position_t(),
                                           global("x").getType());
    }
    // This counts conjuncts by walking the given side of each BOOL_AND node; side 0 walks a left
    // chain and side 1 a right nesting.
    auto conjuncts = [](expression_t e, uint32_t side) {
        int n = 1;
        for (; e.getKind() == KELM::BOOL_AND; e = e[side]) ++n;
        return n;
    };
    expression_t part;
    report("clock part of a chain", onEightMegabytes([&] { part = compiler->clockPart(left); }));
    // clockPart keeps the clock conjuncts only, still as a chain on the same side.
    EXPECT_EQ(depth / 2, conjuncts(part, 0));
    report("clock part of a nesting", onEightMegabytes([&] { part = compiler->clockPart(right); }));
    EXPECT_EQ(depth / 2, conjuncts(part, 1));
    const expression_t deepGuard = expression_t::createBinary(
        KELM::LT, terms, expression_t::createConstant(5000), position_t(), guardType);
    Ref<Expression> constraint;
    report("clock constraint", onEightMegabytes([&] { constraint = compiler->compileClockConstraint(deepGuard); }));
    // With no zone in the state, the clock constraint evaluates to 1.
    EXPECT_EQ(1, constraint->evaluate(&state));
    // The dump line of compile-only mode takes the range analysis' paths.
    Compiler::setCompileOnly(true);
    Ref<Expression> chain;
    try {
        report("dumped expression", onEightMegabytes([&] { chain = compiler->compileExpression(leftChain()); }));
    } catch (...) {
        Compiler::setCompileOnly(false);
        throw;
    }
    Compiler::setCompileOnly(false);
    // The dump line that compile-only mode wrote into the static stream is cleared here.
    Compiler::expressionsDump.str(std::string());
    EXPECT_EQ(depth, chain->evaluate(&state));
}

} // namespace
