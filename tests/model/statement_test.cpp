/*
 * Tests the statement tree in several ways: which statements count as ending in a return, and how
 * compound statements own and delete their children. It also covers how BlockStatement push, pop
 * and back handle that ownership, and which result AbstractStatementVisitor yields for each
 * statement shape. The last tests cover the order in which ExpressionVisitor is offered
 * expressions and what the change and dependency collectors gather. Local helper types make
 * deletion counts, visit results and visit order observable.
 */
#include "model/statement.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace KELM;

namespace {

type_t intType()
{
    return type_t::createPrimitive(INT);
}

expression_t id(const symbol_t& s)
{
    return expression_t::createIdentifier(s);
}

// A statement that counts its destructions, to see who deletes it.
struct Counted : EmptyStatement {
    // Keeps a reference to the caller's counter, so the counter must outlive every Counted made
    // with it.
    explicit Counted(int& deleted) : deleted(deleted) {}
    // Each destruction adds one, so a test compares the count with how many Counted the owner was
    // expected to free.
    ~Counted() override { ++deleted; }
    int& deleted;
};

// Answers a fixed number for each simple statement.
struct NumberingVisitor : AbstractStatementVisitor {
    // ReturnStatement is tested first; anything that is neither a return nor an expression
    // statement, EmptyStatement included, yields 1.
    int visitStatement(Statement* s) override
    {
        if (dynamic_cast<ReturnStatement*>(s)) return 3;
        if (dynamic_cast<ExprStatement*>(s)) return 2;
        return 1;
    }
};

// Records the expressions offered, in order ("-" for an empty one).
struct RecordingVisitor : ExpressionVisitor {
    std::vector<std::string> seen;
    void visitExpression(expression_t e) override
    {
        // An empty expression is recorded as a dash so that its place in the order stays visible.
        seen.push_back(e.empty() ? "-" : e.toString());
    }
};

} // namespace

TEST(Statement, Returns)
{
    frame_t f = frame_t::createFrame();
    // Builds a block over the shared frame f and pushes each statement, handing its ownership to
    // the block.
    auto block = [&](std::vector<Statement*> ss) {
        auto* b = new BlockStatement(f);
        for (Statement* s : ss) b->push(s);
        return b;
    };
    auto ret = [] { return new ReturnStatement(); };
    expression_t c = expression_t::createConstant(1);
    struct Case {
        const char* what;
        Statement* statement;
        bool returns;
    } cases[] = {
        {"empty block", block({}), false},
        {"block ending in a return", block({new EmptyStatement, ret()}), true},
        {"block with a return before its end", block({ret(), new EmptyStatement}), false},
        {"block ending in if/else both returning",
         block({new IfStatement(c, ret(), block({ret()}))}), true},
        {"if without else", new IfStatement(c, ret()), false},
        {"if with one branch returning", new IfStatement(c, ret(), new EmptyStatement), false},
        {"while with returning body", new WhileStatement(c, ret()), false},
        {"for with returning body", new ForStatement(c, c, c, ret()), false},
        {"do-while with returning body", new DoWhileStatement(ret(), c), true},
        {"switch", new SwitchStatement(f, c), false},
    };
    // Each case's statement is deleted after its check, which also frees the nested statements it
    // owns.
    for (const Case& cs : cases) {
        // The expected answers say that a block returns only when its last statement does, and an
        // if only when it has an else and both branches return. While and for never return, and
        // do-while returns when its body does.
        EXPECT_EQ(cs.statement->returns(), cs.returns) << cs.what;
        delete cs.statement;
    }
}

TEST(Statement, CompoundStatementsDeleteTheirParts)
{
    int deleted = 0;
    expression_t c = expression_t::createConstant(1);
    frame_t f = frame_t::createFrame();
    auto* inner = new BlockStatement(f);
    inner->push(new Counted(deleted));
    inner->push(nullptr); // blocks tolerate empty slots
    inner->push(new IfStatement(c, new Counted(deleted), new Counted(deleted)));
    // Three Counted sit inside a block, inside an iteration, inside a do-while, inside a while,
    // inside a for. Deleting only the root must reach all three, and the null slot pushed above
    // must not be deleted.
    Statement* tree = new ForStatement(
        c, c, c,
        new WhileStatement(
            c, new DoWhileStatement(
                   new IterationStatement(symbol_t(), f, inner), c)));
    delete tree;
    EXPECT_EQ(deleted, 3);

    deleted = 0;
    { FunctionRecord fn; fn.body = new BlockStatement(f); fn.body->push(new Counted(deleted)); }
    // The FunctionRecord went out of scope at the closing brace above, and that freed its body and
    // with it the one Counted.
    EXPECT_EQ(deleted, 1);
}

TEST(Statement, PopGivesBackTheLastPushed)
{
    int deleted = 0;
    BlockStatement b(frame_t::createFrame());
    Statement* first = new Counted(deleted);
    Statement* second = new Counted(deleted);
    b.push(first);
    b.push(second);
    EXPECT_EQ(b.back(), second);
    // pop removes the last pointer and hands it back without deleting it, so the test takes
    // ownership here.
    std::unique_ptr<Statement> popped(b.pop());
    EXPECT_EQ(popped.get(), second);
    ASSERT_EQ(b.statements.size(), 1u);
    EXPECT_EQ(b.statements[0], first);
    EXPECT_EQ(b.pop(), first);
    // On an empty block pop yields nullptr.
    EXPECT_EQ(b.pop(), nullptr);
    // first was popped, so the block no longer owns it and the test must free it.
    delete first;
}

TEST(AbstractStatementVisitor, Results)
{
    NumberingVisitor v;
    frame_t f = frame_t::createFrame();
    expression_t c = expression_t::createConstant(1);
    BlockStatement empty(f);
    // An empty block yields 0; a non-empty block yields the result of its last statement, as the
    // cases below show.
    EXPECT_EQ(empty.accept(&v), 0);

    IfStatement noElse(c, new ReturnStatement());
    // Without an else the then-branch result comes back (3 for the return); with an else the else
    // result (2) comes back.
    EXPECT_EQ(noElse.accept(&v), 3);
    IfStatement withElse(c, new ReturnStatement(), new ExprStatement(c));
    EXPECT_EQ(withElse.accept(&v), 2);

    BlockStatement block(f);
    block.push(new ReturnStatement());
    block.push(new EmptyStatement());
    // The last statement is an EmptyStatement, so the result is 1 and not the return's 3.
    EXPECT_EQ(block.accept(&v), 1);

    // Switch, case and default are visited as blocks.
    SwitchStatement sw(f, c);
    sw.push(new ExprStatement(c));
    EXPECT_EQ(sw.accept(&v), 2);
    WhileStatement loop(c, new ReturnStatement());
    // A loop passes on its body's result.
    EXPECT_EQ(loop.accept(&v), 3);
}

TEST(ExpressionVisitor, OffersExpressionsInTreeOrder)
{
    frame_t globals = frame_t::createFrame();
    symbol_t a = globals.addSymbol("a", intType());
    symbol_t b = globals.addSymbol("b", intType());
    frame_t scope = frame_t::createFrame(globals);
    FunctionRecord fn;
    fn.variables.push_back(VariableRecord{symbol_t(), id(a)});
    VariableRecord& local = fn.variables.back();
    // x gets the record as its data, and that is how its initialiser id(a) comes to be offered
    // first, before the block's statements.
    local.uid = scope.addSymbol("x", intType(), &local);
    scope.addSymbol("p", intType()); // a parameter: no record, nothing offered

    auto* block = new BlockStatement(scope);
    block->push(new ExprStatement(id(b)));
    block->push(new ForStatement(expression_t::createConstant(1), expression_t::createConstant(2),
                                 expression_t::createConstant(3),
                                 new ExprStatement(expression_t::createConstant(4))));
    block->push(new WhileStatement(expression_t::createConstant(5),
                                   new DoWhileStatement(new ExprStatement(
                                                            expression_t::createConstant(7)),
                                                        expression_t::createConstant(6))));
    block->push(new IfStatement(expression_t::createConstant(8),
                                new ReturnStatement(expression_t::createConstant(9)),
                                new ReturnStatement()));
    block->push(new IterationStatement(symbol_t(), scope,
                                       new ExprStatement(expression_t::createConstant(10))));
    // fn now owns the block and frees it; it is not deleted here.
    fn.body = block;

    RecordingVisitor v;
    block->accept(&v);
    // The for offers init, condition, step, then body. The do-while offers its condition 6 before
    // its body 7. The if offers its condition, the then-branch return value, and a dash for the
    // else's empty return.
    std::vector<std::string> expected = {"a", "b", "1", "2", "3", "4", "5",
                                         "6", "7", "8", "9", "-", "10"};
    EXPECT_EQ(v.seen, expected);

    // Switch and case offer their value before their statements.
    SwitchStatement sw(frame_t::createFrame(), expression_t::createConstant(11));
    sw.push(new CaseStatement(frame_t::createFrame(), expression_t::createConstant(12)));
    sw.push(new DefaultStatement(frame_t::createFrame()));
    // back() is the DefaultStatement, pushed last; it is a block, so the cast lets the test add a
    // statement inside it.
    static_cast<BlockStatement*>(sw.back())->push(new ExprStatement(id(a)));
    v.seen.clear();
    sw.accept(&v);
    // The default contributes nothing of its own, only the statement it contains.
    EXPECT_EQ(v.seen, (std::vector<std::string>{"11", "12", "a"}));
}

TEST(CollectVisitors, ChangesAndDependenciesOfABlock)
{
    // { int x = y; z = x; return; }
    frame_t globals = frame_t::createFrame();
    symbol_t y = globals.addSymbol("y", intType());
    symbol_t z = globals.addSymbol("z", intType());
    frame_t scope = frame_t::createFrame(globals);
    FunctionRecord fn;
    fn.variables.push_back(VariableRecord{symbol_t(), id(y)});
    VariableRecord& x = fn.variables.back();
    x.uid = scope.addSymbol("x", intType(), &x);
    fn.body = new BlockStatement(scope);
    fn.body->push(new ExprStatement(expression_t::createBinary(ASSIGNMENT, id(z), id(x.uid))));
    fn.body->push(new ReturnStatement());

    std::set<symbol_t> changes, depends;
    CollectChangesVisitor changed(changes);
    CollectDependenciesVisitor read(depends);
    // Both visitors walk the same body and add into the sets given to them at construction.
    fn.body->accept(&changed);
    fn.body->accept(&read);
    // Only z is assigned; the return changes nothing.
    EXPECT_EQ(changes, (std::set<symbol_t>{z}));
    // The dependencies are x, read on the right side; y, read through x's initialiser in the
    // block's frame; and z itself, the assignment target.
    EXPECT_EQ(depends, (std::set<symbol_t>{x.uid, y, z}));
}
