/*
 * Tests how TimedAutomataSystem builds a model through its add calls. The cases cover the clock
 * that a new system declares, duplicate definitions, the numbering of locations and edges in each
 * template, and how instances bind template parameters in order and then become processes. Further
 * cases cover process and channel priorities, errors placed through the position table, and the
 * order in which accept walks the model. The helpers give primitive types, capture TypeException
 * messages and build a template with two int parameters. TraceVisitor logs one line per callback,
 * so a whole walk is checked against one expected list.
 */
#include "model/TimedAutomataSystem.h"

#include "model/TypeException.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace KELM;

namespace {

type_t prim(kind_t kind)
{
    return type_t::createPrimitive(kind);
}

// Returns the message of a TypeException thrown by f, or a sentinel when nothing is thrown; other
// exceptions escape and fail the test.
std::string typeExceptionOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const TypeException& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// A template T(int a, int b).
TemplateRecord* addT(TimedAutomataSystem& system)
{
    // The frame has no parent here; addTemplate takes these symbols as the parameters and puts
    // them first in the template's own frame, whose parent is the globals.
    frame_t params = frame_t::createFrame();
    params.addSymbol("a", prim(INT));
    params.addSymbol("b", prim(INT));
    return system.addTemplate("T", params);
}

// Writes one line per visit.
struct TraceVisitor : SystemVisitor {
    std::vector<std::string> trace;
    std::string skip; // template whose frame and edges are not wanted

    void beginSystem(TimedAutomataSystem*) override { trace.push_back("begin"); }
    void endSystem(TimedAutomataSystem*) override { trace.push_back("end"); }
    void visitVariable(VariableRecord& r) override { trace.push_back("var " + r.uid.getName()); }
    bool beginTemplate(TemplateRecord& r) override
    {
        trace.push_back("template " + r.uid.getName());
        // Returning false for the skipped template drops its locations, its edges and its
        // endTemplate call from the walk, as the expected trace shows.
        return r.uid.getName() != skip;
    }
    void endTemplate(TemplateRecord& r) override { trace.push_back("/template " + r.uid.getName()); }
    void visitLocation(LocationRecord& r) override { trace.push_back("loc " + r.uid.getName()); }
    void visitEdge(EdgeRecord& r) override
    {
        trace.push_back("edge " + r.src->uid.getName() + "->" + r.dst->uid.getName());
    }
    void visitInstance(InstanceRecord& r) override { trace.push_back("inst " + r.uid.getName()); }
    void visitProcess(InstanceRecord& r) override { trace.push_back("proc " + r.uid.getName()); }
    void visitFunction(FunctionRecord& r) override { trace.push_back("fun " + r.uid.getName()); }
    void visitTypeDef(symbol_t s) override { trace.push_back("typedef " + s.getName()); }
};

} // namespace

TEST(TimedAutomataSystem, NewSystemDeclaresOnlyTheClock)
{
    TimedAutomataSystem system;
    EXPECT_FALSE(system.hasErrors());
    EXPECT_FALSE(system.hasWarnings());
    EXPECT_FALSE(system.hasPriorities());
    EXPECT_TRUE(system.getTemplates().empty());
    EXPECT_TRUE(system.getProcesses().empty());
    const frame_t& globals = system.getGlobals().frame;
    // The single global is the clock, and its symbol's data is the address of the one variable
    // record, which has no initialiser.
    ASSERT_EQ(globals.getSize(), 1u);
    symbol_t clock = globals[0];
    EXPECT_EQ(clock.getName(), "t(0)");
    EXPECT_EQ(clock.getType().getKind(), CLOCK);
    ASSERT_EQ(system.getGlobals().variables.size(), 1u);
    EXPECT_EQ(clock.getData(), &system.getGlobals().variables.front());
    EXPECT_TRUE(system.getGlobals().variables.front().initialiser.empty());
}

TEST(TimedAutomataSystem, DuplicateDefinitionsAreAddedThenReported)
{
    TimedAutomataSystem system;
    declarations_t* globals = &system.getGlobals();
    system.addVariable(globals, prim(INT), "x", expression_t());
    // The second x throws but is still added, so the frame holds t(0), x and x (3 symbols), and
    // the name lookup gives the later one at index 2.
    EXPECT_EQ(typeExceptionOf([&] { system.addVariable(globals, prim(INT), "x", expression_t()); }),
              "$Duplicate_definition_of x");
    EXPECT_EQ(globals->frame.getSize(), 3u);
    EXPECT_EQ(globals->frame.getIndexOf("x"), 2);

    // The clock's name counts too.
    EXPECT_EQ(typeExceptionOf([&] { system.addVariable(globals, prim(CLOCK), "t(0)", expression_t()); }),
              "$Duplicate_definition_of t(0)");

    // A template may shadow a global.
    TemplateRecord* t = addT(system);
    // The template's declarations have their own frame, so the duplicate check does not see the
    // global x.
    EXPECT_NO_THROW(system.addVariable(&t->declarations, prim(INT), "x", expression_t()));

    FunctionRecord* f = nullptr;
    EXPECT_TRUE(system.addFunction(globals, prim(FUNCTION), "f", f));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->uid.getData(), f);
    FunctionRecord* g = nullptr;
    // addFunction reports a duplicate by returning false instead of throwing, and still hands back
    // a new record that differs from f.
    EXPECT_FALSE(system.addFunction(globals, prim(FUNCTION), "f", g));
    EXPECT_NE(g, f);

    // Locals go to the function and to the given scope.
    frame_t scope = frame_t::createFrame(globals->frame);
    // The record is appended to f's variables and the symbol to the given scope; the duplicate
    // throws after appending, so f ends with two variables.
    VariableRecord* local = system.addVariableToFunction(f, scope, prim(INT), "x", expression_t());
    EXPECT_EQ(&f->variables.back(), local);
    EXPECT_EQ(scope.getIndexOf("x"), 0);
    EXPECT_EQ(typeExceptionOf([&] { system.addVariableToFunction(f, scope, prim(INT), "x", expression_t()); }),
              "$Duplicate_definition_of x");
    EXPECT_EQ(f->variables.size(), 2u);
}

TEST(TimedAutomataSystem, TemplatesNumberLocationsAndEdges)
{
    TimedAutomataSystem system;
    TemplateRecord* t = addT(system);
    // A template is an instance of itself: templ points back to it, both parameters are unbound
    // and no arguments are given.
    EXPECT_EQ(t->templ, t);
    EXPECT_EQ(t->unbound, 2);
    EXPECT_EQ(t->arguments, 0);
    EXPECT_EQ(t->uid.getType().getKind(), INSTANCE);
    EXPECT_EQ(static_cast<InstanceRecord*>(t->uid.getData()), t);
    frame_t& frame = t->declarations.frame;
    EXPECT_EQ(frame.getSize(), 2u); // the parameters come first
    EXPECT_EQ(frame.getParent(), system.getGlobals().frame);

    LocationRecord* l0 = system.addLocation(t, "L0", expression_t());
    LocationRecord* l1 = system.addLocation(t, "L1", expression_t());
    LocationRecord* l2 = system.addLocation(t, "L2", expression_t());
    // Location indices count from 0 within their template.
    EXPECT_EQ(l0->index, 0);
    EXPECT_EQ(l1->index, 1);
    EXPECT_EQ(l2->index, 2);
    EXPECT_EQ(l1->uid.getType().getKind(), LOCATION);
    EXPECT_EQ(typeExceptionOf([&] { system.addLocation(t, "L1", expression_t()); }),
              "$Duplicate_definition_of L1");
    // The failed duplicate L1 was still appended, so the list holds L0, L1, L2 and the second L1.
    EXPECT_EQ(t->locations.size(), 4u);

    TemplateRecord* u = system.addTemplate("U", frame_t::createFrame());
    LocationRecord* m = system.addLocation(u, "M", expression_t());
    std::vector<int> indices;
    // Edge indices count per template: T's edges get 0, 1 and 2 even with U's edge added between
    // them, and that edge is 0 in U; the last argument sets the control flag.
    for (EdgeRecord* e : {system.addEdge(t, l0->uid, l1->uid, false),
                          system.addEdge(u, m->uid, m->uid, true),
                          system.addEdge(t, l1->uid, l2->uid, true),
                          system.addEdge(t, l2->uid, l0->uid, false)}) {
        indices.push_back(e->index);
    }
    EXPECT_EQ(indices, (std::vector<int>{0, 0, 1, 2}));
    EdgeRecord& second = t->edges[1];
    EXPECT_EQ(second.src, l1);
    EXPECT_EQ(second.dst, l2);
    EXPECT_TRUE(second.control);
}

TEST(TimedAutomataSystem, InstancesBindTheFirstParameters)
{
    TimedAutomataSystem system;
    TemplateRecord* t = addT(system);
    symbol_t a = t->parameters[0];
    symbol_t b = t->parameters[1];

    frame_t fresh = frame_t::createFrame();
    symbol_t x = fresh.addSymbol("x", prim(INT));
    expression_t xPlus1 = expression_t::createBinary(PLUS, expression_t::createIdentifier(x),
                                                     expression_t::createConstant(1));
    expression_t five = expression_t::createConstant(5);
    // Q binds T's first two parameters, a to x+1 and b to 5; its own new parameter x comes first,
    // so the list is x, a, b and only 3-2=1 stays unbound.
    InstanceRecord* q = system.addInstance("Q", t, fresh, {xPlus1, five});

    EXPECT_EQ(q->unbound, 1);
    EXPECT_EQ(q->arguments, 2);
    EXPECT_EQ(q->templ, t);
    EXPECT_EQ(q->uid.getData(), q);
    // The instance type lists only the unbound parameter x, not the bound a and b.
    ASSERT_EQ(q->parameters.getSize(), 3u);
    EXPECT_EQ(q->parameters[0], x);
    EXPECT_EQ(q->parameters[1], a);
    EXPECT_EQ(q->parameters[2], b);
    EXPECT_EQ(q->mapping, (std::map<symbol_t, expression_t>{{a, xPlus1}, {b, five}}));
    type_t qType = q->uid.getType();
    ASSERT_EQ(qType.getKind(), INSTANCE);
    ASSERT_EQ(qType.getSize(), 1u); // only the new parameter
    EXPECT_EQ(qType.getLabel(0), "x");

    // Binding x next keeps the inherited entries.
    frame_t none = frame_t::createFrame();
    // R binds Q's remaining x to 5, so nothing stays unbound; its mapping extends Q's, and templ
    // still points to T, not to Q.
    InstanceRecord* r = system.addInstance("R", q, none, {five});
    EXPECT_EQ(r->unbound, 0);
    EXPECT_EQ(r->templ, t);
    EXPECT_EQ(r->mapping, (std::map<symbol_t, expression_t>{{a, xPlus1}, {b, five}, {x, five}}));

    // Each added process is a new record whose symbol data points to itself, and it keeps the
    // instance's mapping.
    system.addProcess(q);
    system.addProcess(r);
    auto& processes = system.getProcesses();
    ASSERT_EQ(processes.size(), 2u);
    InstanceRecord& pq = processes.front();
    InstanceRecord& pr = processes.back();
    // An instance with unbound parameters becomes a parametric process typed by those parameters
    // only.
    EXPECT_EQ(pq.uid.getType().getKind(), PARAMETRIC_PROCESS);
    ASSERT_EQ(pq.uid.getType().getSize(), 1u);
    EXPECT_EQ(pq.uid.getType().getLabel(0), "x");
    EXPECT_EQ(pq.mapping, q->mapping);
    EXPECT_EQ(pq.uid.getData(), &pq);

    type_t prType = pr.uid.getType();
    EXPECT_EQ(prType.getKind(), PROCESS);
    // A fully bound instance becomes a process whose type has as many fields as T's declaration
    // frame (here just a and b).
    ASSERT_EQ(prType.getSize(), t->declarations.frame.getSize());
    EXPECT_EQ(prType.getLabel(0), "a");
    EXPECT_EQ(prType.getLabel(1), "b");

    // The name now binds the process; the instance symbol stays before it.
    const frame_t& globals = system.getGlobals().frame;
    symbol_t found;
    // Resolving Q finds the process symbol, which was added later in the same frame than Q's
    // instance symbol.
    ASSERT_TRUE(globals.resolve("Q", found));
    EXPECT_EQ(found, pq.uid);
    EXPECT_LT(globals.getIndexOf(q->uid), globals.getIndexOf(pq.uid));
}

TEST(TimedAutomataSystem, Priorities)
{
    TimedAutomataSystem system;
    struct Step {
        const char* process;
        int priority;
        bool hasPriorities;
    } steps[] = {{"P", 0, false}, {"P", 2, true}, {"P", 0, true}, {"Q", 1, true}};
    for (const Step& s : steps) {
        system.setProcPriority(s.process, s.priority);
        EXPECT_EQ(system.getProcPriority(s.process), s.priority);
        EXPECT_EQ(system.hasPriorities(), s.hasPriorities);
    }
    EXPECT_EQ(system.getProcPriority("nobody"), 0);

    TimedAutomataSystem channels;
    expression_t c1 = expression_t::createConstant(1), c2 = expression_t::createConstant(2);
    // A tail entry needs an open record, so addChanPriority without beginChanPriority throws;
    // begin sets the head and turns priorities on, and each add appends a separator and expression
    // to the last record.
    EXPECT_THROW(channels.addChanPriority(',', c1), std::logic_error);
    channels.beginChanPriority(c1);
    EXPECT_TRUE(channels.hasPriorities());
    channels.addChanPriority('<', c2);
    ASSERT_EQ(channels.getChanPriorities().size(), 1u);
    const ChanPriorityRecord& rec = channels.getChanPriorities().front();
    EXPECT_EQ(rec.head, c1);
    ASSERT_EQ(rec.tail.size(), 1u);
    EXPECT_EQ(rec.tail.front().first, '<');
    EXPECT_EQ(rec.tail.front().second, c2);
}

TEST(TimedAutomataSystem, ErrorsCarryTheirLines)
{
    TimedAutomataSystem system;
    // With an empty position table the error cannot be placed, so it throws and nothing is
    // recorded.
    EXPECT_THROW(system.addError(0, 1, "$e"), std::logic_error);
    EXPECT_FALSE(system.hasErrors());

    system.addPosition(0, 0, 1, "/nta/declaration");
    system.addPosition(10, 9, 2, "/nta/declaration");
    system.addPosition(30, 0, 1, "/nta/template[1]/label[2]");
    system.addError(12, 31, "$e");
    system.addWarning(3, 4, "$w");
    ASSERT_EQ(system.getErrors().size(), 1u);
    const ErrorRecord& e = system.getErrors()[0];
    EXPECT_EQ(e.start.line, 2);
    EXPECT_EQ(e.end.path, "/nta/template[1]/label[2]");
    EXPECT_EQ(e.startColumn(), 2);
    EXPECT_EQ(e.endColumn(), 1);
    EXPECT_EQ(system.getWarnings()[0].message, "$w");
    EXPECT_EQ(system.findPosition(29).line, 2);

    // Errors and warnings are kept and cleared separately.
    system.clearErrors();
    EXPECT_FALSE(system.hasErrors());
    EXPECT_TRUE(system.hasWarnings());
    system.clearWarnings();
    EXPECT_FALSE(system.hasWarnings());
}

TEST(TimedAutomataSystem, WalkOrder)
{
    TimedAutomataSystem system;
    declarations_t* globals = &system.getGlobals();
    system.addVariable(globals, prim(INT), "v", expression_t());
    globals->frame.addSymbol("Id", type_t::createTypeDef("Id", prim(INT)));
    type_t clocks = prim(CLOCK).createArray(prim(INT));
    system.addVariable(globals, clocks, "xs", expression_t());
    FunctionRecord* f = nullptr;
    system.addFunction(globals, type_t::createFunction(prim(VOID), {}, {}), "f", f);
    system.addVariable(globals, prim(CHANNEL).createPrefix(URGENT), "c", expression_t());

    TemplateRecord* t = addT(system); // parameters a, b: no records, not visited
    LocationRecord* l0 = system.addLocation(t, "L0", expression_t());
    // Declared between the two locations, w is visited between them: a template's locations and
    // variables are walked in the order they were added, and its edges after them.
    system.addVariable(&t->declarations, prim(BOOL), "w", expression_t());
    LocationRecord* l1 = system.addLocation(t, "L1", expression_t());
    system.addEdge(t, l0->uid, l1->uid, false);
    system.addEdge(t, l1->uid, l0->uid, false);

    TemplateRecord* u = system.addTemplate("U", frame_t::createFrame());
    LocationRecord* m = system.addLocation(u, "M", expression_t());
    system.addEdge(u, m->uid, m->uid, false);

    InstanceRecord* q = system.addInstance("Q", t, frame_t::createFrame(),
                                           {expression_t::createConstant(1),
                                            expression_t::createConstant(2)});
    system.addProcess(q);
    system.addProcess(u);

    TraceVisitor v;
    v.skip = "U";
    system.accept(v);
    // Globals come in declaration order: the typedef goes through visitTypeDef, the function
    // through visitFunction and the array and channel as variables. Then come the templates, then
    // every instance including the templates themselves, then the processes in the order they were
    // added.
    std::vector<std::string> expected = {
        "begin",
        "var t(0)", "var v", "typedef Id", "var xs", "fun f", "var c",
        "template T", "loc L0", "var w", "loc L1", "edge L0->L1", "edge L1->L0", "/template T",
        "template U",
        "inst T", "inst U", "inst Q", "proc Q", "proc U",
        "end",
    };
    EXPECT_EQ(v.trace, expected);
}
