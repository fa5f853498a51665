// Compiling whole networks: processes and their instances, locations,
// edges and select copies, and the example models.

#include "CompilerFixture.h"

#include "runtime/ClockExpr.h"
#include "runtime/Edge.h"
#include "runtime/Exceptions.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"

#include <fstream>
#include <iterator>

namespace {

std::string readModel(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A document of global declarations, templates (given as XML) and a
/// system line.
std::string networkDocument(const std::string& declarations, const std::string& templates,
                            const std::string& system) {
    return "<nta><declaration><![CDATA[" + declarations + "]]></declaration>" + templates +
           "<system><![CDATA[" + system + "]]></system></nta>";
}

/// A template with locations A (initial) and B, and the given edges as
/// (source, target, labels) XML.
std::string templateXml(const std::string& name, const std::string& parameters,
                        const std::string& declarations, const std::string& edges) {
    return "<template><name>" + name + "</name><parameter><![CDATA[" + parameters +
           "]]></parameter><declaration><![CDATA[" + declarations +
           "]]></declaration><location id=\"" + name + "a\"><name>A</name></location>"
           "<location id=\"" + name + "b\"><name>B</name><label kind=\"invariant\">" +
           "</label></location><init ref=\"" + name + "a\"/>" + edges + "</template>";
}

std::string edgeXml(const std::string& templ, const std::string& labels) {
    return "<transition><source ref=\"" + templ + "a\"/><target ref=\"" + templ + "b\"/>" +
           labels + "</transition>";
}

std::string label(const std::string& kind, const std::string& text) {
    return "<label kind=\"" + kind + "\"><![CDATA[" + text + "]]></label>";
}

class CompilerNetworkTest : public CompilerFixture {
protected:
    Ref<System> system;

    void compile(const std::string& document) {
        loadDocument(document);
        system = compiler->compile();
        ASSERT_TRUE(system.get() != nullptr);
    }

    std::vector<std::string> processNames() const {
        std::vector<std::string> names;
        for (const Ref<Process>& p : system->getProcesses()) names.push_back(p->getName());
        return names;
    }
    /// The initial state in the text form.
    std::string initialState() {
        SymbolicState* s = system->getInitialState();
        std::ostringstream out;
        s->writeProtocol(out, false);
        system->recycle(s);
        return out.str();
    }
};

struct ExampleModel {
    const char* file;
    std::vector<std::string> processes;
    std::vector<std::string> initialLocations;
    std::vector<int> edges; // per process
};

TEST_F(CompilerNetworkTest, ExampleModels) {
    const std::vector<ExampleModel> models = {
        {"fischer_4.xml", {"P1", "P2", "P3", "P4"}, {"A", "A", "A", "A"}, {4, 4, 4, 4}},
        {"fischer_6.xml",
         {"P1", "P2", "P3", "P4", "P5", "P6"},
         {"A", "A", "A", "A", "A", "A"},
         {4, 4, 4, 4, 4, 4}},
        // The gate's three select edges each become one edge per train.
        {"traingate_4.xml",
         {"Gate", "Train1", "Train2", "Train3", "Train4"},
         {"Free", "Safe", "Safe", "Safe", "Safe"},
         {14, 6, 6, 6, 6}},
    };
    for (const ExampleModel& m : models) {
        SCOPED_TRACE(m.file);
        compile(readModel(std::string(TEMPEX_MODELS_DIR) + "/" + m.file));
        EXPECT_EQ(m.processes, processNames());
        std::vector<std::string> initial;
        std::vector<int> edges;
        for (const Ref<Process>& p : system->getProcesses()) {
            initial.push_back(p->getInitial()->getName());
            edges.push_back(static_cast<int>(p->getEdges().size()));
        }
        EXPECT_EQ(m.initialLocations, initial);
        EXPECT_EQ(m.edges, edges);
        system->finalize();
        SymbolicState* s = system->getInitialState();
        for (int i = 0; i < s->processCount; ++i) {
            EXPECT_EQ(system->getProcess(i)->getInitial(), s->locations[i]);
        }
        for (std::size_t i = 0; i < integerVariableTable().size(); ++i) {
            EXPECT_EQ(integerVariableTable()[i].initial, s->integers[static_cast<int>(i)]);
        }
        system->recycle(s);
    }
}

// Texts in the old syntax, the clock part of each guard, the parameters.
TEST_F(CompilerNetworkTest, FischerStructure) {
    compile(readModel(std::string(TEMPEX_MODELS_DIR) + "/fischer_4.xml"));
    Process* p = system->getProcess(1);
    EXPECT_EQ("P", p->getTemplateName());
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"pid", "2"}}), p->getParameters());
    ASSERT_EQ(4, p->getLocationCount());
    EXPECT_EQ(16, system->getLocationCount());
    Location* req = p->getLocation(1);
    EXPECT_EQ("req", req->getName());
    EXPECT_EQ(5, req->getGlobalIndex());
    EXPECT_EQ("x <= k", req->getInvariantText());
    EXPECT_TRUE(dynamic_cast<ClockExpr*>(req->getInvariant().get()) != nullptr);
    EXPECT_EQ("", p->getLocation(0)->getInvariantText());
    EXPECT_TRUE(p->getLocation(0)->hasTrivialInvariant());

    struct Row {
        const char* guard;
        const char* update;
        bool clockGuard; // the clock guard is a ClockExpr, else the constant 1
    };
    const std::vector<Row> rows = {
        {"id == 0", "x := 0", false},
        {"x <= k", "x := 0, id := pid", true},
        {"x > k && id == pid", "1", true},
        {"1", "id := 0", false},
    };
    ASSERT_EQ(rows.size(), p->getEdges().size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Edge* e = p->getEdges()[i].get();
        EXPECT_EQ(static_cast<int>(i), e->getIndex());
        EXPECT_EQ(rows[i].guard, e->getGuardText());
        EXPECT_EQ(rows[i].update, e->getUpdateText());
        EXPECT_EQ("tau", e->getSyncText());
        EXPECT_TRUE(e->getChannels().empty());
        const auto* sync = dynamic_cast<const Constant*>(e->getSync().get());
        ASSERT_TRUE(sync != nullptr);
        EXPECT_EQ(0, sync->getValue());
        if (rows[i].clockGuard) {
            EXPECT_TRUE(dynamic_cast<const ClockExpr*>(e->getClockGuard().get()) != nullptr);
        } else {
            const auto* one = dynamic_cast<const Constant*>(e->getClockGuard().get());
            ASSERT_TRUE(one != nullptr);
            EXPECT_EQ(1, one->getValue());
        }
    }
    // The process's own clock is clock 2: t(0), then P1's x, then P2's.
    EXPECT_EQ(std::set<int>{2}, p->getEdges()[0]->getClockResets());
    EXPECT_EQ("P2.x", clockTable()[2].name);
    EXPECT_EQ(std::set<int>{0}, p->getEdges()[1]->getIntegerWrites());
    EXPECT_EQ("0\n0\n0\n0\n", initialState().substr(0, 8));
}

// Select copies share their edge's index, in the order of the values; the
// channel sets hold every channel the expression may name.
TEST_F(CompilerNetworkTest, TraingateChannels) {
    compile(readModel(std::string(TEMPEX_MODELS_DIR) + "/traingate_4.xml"));
    // appr 1-4, stop 5-8, leave 9-12, go 13-16.
    Process* gate = system->getProcess(0);
    std::vector<int> indices;
    std::vector<std::string> syncs;
    for (const Ref<Edge>& e : gate->getEdges()) {
        indices.push_back(e->getIndex());
        syncs.push_back(e->getSyncText());
    }
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 1, 2, 2, 2, 2, 3, 4, 4, 4, 4}), indices);
    EXPECT_EQ("appr[1]?", syncs[0]);
    EXPECT_EQ("appr[4]?", syncs[3]);
    EXPECT_EQ("go[front()]!", syncs[4]);
    EXPECT_EQ("leave[3]?", syncs[12]);
    EXPECT_EQ("len > 0 && 3 == front()", gate->getEdges()[12]->getGuardText());
    EXPECT_EQ(std::set<int>{-1}, gate->getEdges()[0]->getChannels());
    EXPECT_EQ((std::set<int>{13, 14, 15, 16}), gate->getEdges()[4]->getChannels());
    EXPECT_EQ(std::set<int>{-11}, gate->getEdges()[12]->getChannels());
    Process* train = system->getProcess(2);
    EXPECT_EQ("appr[id]!", train->getEdges()[0]->getSyncText());
    EXPECT_EQ(std::set<int>{2}, train->getEdges()[0]->getChannels());
    EXPECT_TRUE(gate->getLocation(2)->isCommitted());
    EXPECT_FALSE(gate->getLocation(1)->isCommitted());
}

// Instances in lexicographic order of their values, the first parameter
// slowest; locals carry the declared name.
TEST_F(CompilerNetworkTest, FreeParametersMakeInstances) {
    compile(networkDocument("", templateXml("T", "int[0,1] a, int[-1,1] b", "int v;", ""),
                            "system T;"));
    EXPECT_EQ((std::vector<std::string>{"T(0,-1)", "T(0,0)", "T(0,1)", "T(1,-1)", "T(1,0)",
                                        "T(1,1)"}),
              processNames());
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "-1"}}),
              system->getProcess(3)->getParameters());
    // Each instance has its parameters and its local as state variables.
    ASSERT_EQ(18u, integerVariableTable().size());
    EXPECT_EQ("T.a", integerVariableTable()[15].name);
    EXPECT_EQ("T.v", integerVariableTable()[17].name);
    EXPECT_EQ(-1, integerVariableTable()[10].initial);
    EXPECT_EQ(1, integerVariableTable()[9].initial);
    EXPECT_EQ(12, system->getLocationCount());
    EXPECT_EQ(5, system->getProcess(5)->getLocation(1)->getProcessIndex());
}

// A free parameter over an empty range has no instance, in the count of
// the network as in the compiled processes.
TEST_F(CompilerNetworkTest, EmptyParameterRangeMakesNoInstance) {
    compile(networkDocument("", templateXml("T", "int[0,3] a, int[3,1] b", "", "") +
                                    templateXml("U", "", "", ""),
                            "system T, U;"));
    EXPECT_EQ(std::vector<std::string>{"U"}, processNames());
    EXPECT_EQ(2, system->getLocationCount());
}

// The count is exact up to the limit and saturates beyond it, however
// large the ranges: the system then refuses the network.
TEST_F(CompilerNetworkTest, NetworkSizeLimit) {
    struct Case {
        const char* parameters;
        const char* system;
        uint32_t count;
    };
    const std::vector<Case> cases = {
        {"int[0,2047] a, int[0,4095] b", "system T;", 16777216}, // two locations each
        {"int[0,2047] a, int[0,4095] b", "system T, U;", 16777217},
        {"int[0,65535] a, int[0,65535] b", "system T;", 16777217}, // 2^33 in 32 bits: 0
        {"int[-2147483647,2147483647] a, int[-2147483647,2147483647] b, int[0,1] c", "system T;",
         16777217},
        {"int[0,65535] a, int[0,65535] b, int[1,0] c", "system T;", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        loadDocument(networkDocument(
            "", templateXml("T", c.parameters, "", "") + templateXml("U", "", "", ""), c.system));
        compiler->allocateGlobals();
        EXPECT_EQ(c.count, compiler->countLocations());
        if (c.count > System::maxLocations) {
            try {
                compiler->compile();
                ADD_FAILURE() << "compiled";
            } catch (const RuntimeError& e) {
                EXPECT_STREQ("Cannot handle systems with more than 16777216 locations", e.what());
            }
        }
    }
}

// Two select symbols: one edge per combination, the first symbol fastest;
// an empty select range makes no edge.
TEST_F(CompilerNetworkTest, SelectCombinations) {
    compile(networkDocument(
        "int g;",
        templateXml("T", "", "",
                    edgeXml("T", label("select", "i : int[0,1], j : int[0,1]") +
                                     label("assignment", "g = i + 2 * j")) +
                        edgeXml("T", label("select", "k : int[2,1]") + label("guard", "k > 0")) +
                        edgeXml("T", label("select", "m : int[2147483646,2147483647]") +
                                         label("assignment", "g = m"))),
        "system T;"));
    std::vector<std::string> updates;
    std::vector<int> indices;
    for (const Ref<Edge>& e : system->getProcess(0)->getEdges()) {
        updates.push_back(e->getUpdateText());
        indices.push_back(e->getIndex());
    }
    EXPECT_EQ((std::vector<std::string>{"g := 0 + 2 * 0", "g := 1 + 2 * 0", "g := 0 + 2 * 1",
                                        "g := 1 + 2 * 1", "g := 2147483646", "g := 2147483647"}),
              updates);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 2, 2}), indices);
}

// Faults met while building the network reach the caller as the model
// error at the span that holds them; a fault in a later edge leaves nothing
// behind of the edges made before it (the sanitizer build's leak checker
// watches).
TEST_F(CompilerNetworkTest, FaultsAreModelErrorsAtTheirSpan) {
    const struct {
        const char* declarations;
        std::string templates;
        const char* message;
    } cases[] = {
        {"clock x;",
         templateXml("T", "", "",
                     edgeXml("T", label("guard", "x < 5")) +
                         edgeXml("T", label("select", "i : int[0,2]") + label("guard", "x < 1073741823 - i"))),
         "$Out_of_range_clock_constraint"},
        {"const int Z = 0;", templateXml("T", "", "", edgeXml("T", label("select", "i : int[0, 5 / Z]"))),
         "Division by zero"},
    };
    for (const auto& c : cases) {
        loadDocument(networkDocument(c.declarations, c.templates, "system T;"));
        try {
            compiler->compile();
            ADD_FAILURE() << "compiled: " << c.message;
        } catch (const CompileError& e) {
            EXPECT_STREQ(c.message, e.what());
            EXPECT_LT(e.getPosition().first, e.getPosition().second) << c.message;
        }
    }
}

} // namespace
