// Client clock bounds against the model's constants: the server accepts a
// zone only where the bounds of its minimal constraint set, counted as the
// compiler counts the model's constants (the largest constant of each clock,
// a bound on x_i - x_j meeting both clocks), keep the sum below 2^29; it
// refuses the others with "Bad constraint" and goes on. The boundary of that
// rule, and every state the server writes, read back.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ServerProcess.h"
#include "StateReplies.h"

namespace {

std::string readTestFile(const std::string& name)
{
    std::ifstream in(std::string(TEMPEX_TESTS_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// One template P: A (invariant), B, and the edge from A (guard, update) to
/// B, or back to A.
std::string oneEdgeModel(const std::string& clocks, const std::string& invariant, const std::string& update,
                         bool loop)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<nta>\n<declaration>clock " + clocks +
           ";</declaration>\n<template>\n<name>P</name>\n"
           "<location id=\"a\"><name>A</name><label kind=\"invariant\">" + invariant + "</label></location>\n"
           "<location id=\"b\"><name>B</name></location>\n<init ref=\"a\"/>\n"
           "<transition><source ref=\"a\"/><target ref=\"" + (loop ? "a" : "b") + "\"/>"
           "<label kind=\"guard\">x &gt;= 2</label><label kind=\"assignment\">" + update +
           "</label></transition>\n</template>\n<system>system P;</system>\n</nta>\n";
}

std::string load(const std::string& model) { return "newXMLSystem2\n" + model + ".\n"; }

ServerRun runChecked(const std::string& request)
{
    ServerRun run = runServerProcess(request, 120.0);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(sanitizerReport(run.errors), "");
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 0);
    return run;
}

// ---- The boundary -----------------------------------------------------------

struct Bound {
    const char* name;
    const char* model;
    TextConstraint constraint;
    bool accepted;
};

void PrintTo(const Bound& b, std::ostream* out) { *out << b.name; }

/// The raw bound "<= c" (strict false) or "< c", as the text form writes it.
TextConstraint bound(int64_t i, int64_t j, int64_t c, bool strict = false)
{
    return {i, j, (2 * c + (strict ? 0 : 1)) ^ 1};
}

// two_clocks.xml counts 4 for x, two_clocks_large.xml 500000000; y has no
// constant. An upper bound c on y counts c for y; a bound c on y - x counts
// c for both clocks, and x keeps the larger of c and its own constant.
const Bound bounds[] = {
    {"small_y_at_most_536870907", "two_clocks.xml", bound(2, 0, 536870907), true},
    {"small_y_at_most_536870908", "two_clocks.xml", bound(2, 0, 536870908), false},
    {"small_y_below_536870907", "two_clocks.xml", bound(2, 0, 536870907, true), true},
    {"small_y_below_536870908", "two_clocks.xml", bound(2, 0, 536870908, true), false},
    {"small_y_at_least_536870907", "two_clocks.xml", bound(0, 2, -536870907), true},
    {"small_y_at_least_536870908", "two_clocks.xml", bound(0, 2, -536870908), false},
    {"small_y_minus_x_at_most_268435455", "two_clocks.xml", bound(2, 1, 268435455), true},
    {"small_y_minus_x_at_most_268435456", "two_clocks.xml", bound(2, 1, 268435456), false},
    {"large_y_at_most_36870911", "two_clocks_large.xml", bound(2, 0, 36870911), true},
    {"large_y_at_most_36870912", "two_clocks_large.xml", bound(2, 0, 36870912), false},
    {"large_x_at_most_500000000", "two_clocks_large.xml", bound(1, 0, 500000000), true},
    {"large_x_at_most_536870911", "two_clocks_large.xml", bound(1, 0, 536870911), true},
    {"large_x_at_most_536870912", "two_clocks_large.xml", bound(1, 0, 536870912), false},
    {"large_y_minus_x_at_most_36870911", "two_clocks_large.xml", bound(2, 1, 36870911), true},
    {"large_y_minus_x_at_most_36870912", "two_clocks_large.xml", bound(2, 1, 36870912), false},
};

class ClockBoundBoundary : public ::testing::TestWithParam<Bound> {};

TEST_P(ClockBoundBoundary, AcceptedWithRecordsOrRefusedAsABadConstraint)
{
    const Bound& b = GetParam();
    TextState state;
    state.locations = {"0"};
    state.constraints = {b.constraint};
    // The version after the state shows that the server goes on.
    ServerRun run = runChecked(load(readTestFile(std::string("server/data/") + b.model)) + state.request() +
                               "version\n");
    ReplyReader reader(run.output);
    reader.loaded();
    TransitionsReply reply = reader.transitions();
    if (b.accepted) {
        ASSERT_FALSE(reply.error) << reply.message;
        EXPECT_FALSE(reply.records.empty());
        for (const TransitionRecord& r : reply.records) {
            for (const TextState* s : r.states()) {
                EXPECT_FALSE(isEmptyZone(*s));
                EXPECT_TRUE(hasFiniteRawsOnly(*s));
            }
        }
    } else {
        EXPECT_TRUE(reply.error);
        EXPECT_EQ(reply.message, "Bad constraint");
    }
    EXPECT_EQ(reader.rest().rfind("ok\nTEMPEX", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, ClockBoundBoundary, ::testing::ValuesIn(bounds),
                         [](const ::testing::TestParamInfo<Bound>& info) { return std::string(info.param.name); });

// ---- States the server writes, read back ------------------------------------

struct Walk {
    const char* name;
    std::string model;
    /// A query whose trace the server writes; null for none.
    const char* query;
};

void PrintTo(const Walk& w, std::ostream* out) { *out << w.name; }

std::vector<Walk> walks()
{
    return {
        {"two_clocks", readTestFile("server/data/two_clocks.xml"), "E<> P.B and y > 3"},
        {"two_clocks_large", readTestFile("server/data/two_clocks_large.xml"), "E<> P.B and y > 30000000"},
        // The initial class of clocks is led by y, whose constant is none.
        {"large_constant_on_the_second_clock", oneEdgeModel("y, x", "x &lt;= 500000000", "", false),
         "E<> P.B and y > 30000000"},
        {"small_loop", oneEdgeModel("x, y", "x &lt;= 4", "x = 0", true), "E<> y > 30"},
        {"simple", readTestFile("server/data/simple.xml"), "E<> P.B"},
        {"urgent", readTestFile("server/data/urgent.xml"), "E<> deadlock"},
        // With clock differences a reachability verdict is not exact.
        {"differences", readTestFile("server/data/differences.xml"), nullptr},
        {"fischer_4", readTestFile("models/fischer_4.xml"), "E<> P1.cs and P2.wait"},
        {"traingate_4", readTestFile("models/traingate_4.xml"), "E<> Gate.len == N"},
    };
}

/// Every state of the replies.
void collect(const TransitionsReply& reply, std::vector<TextState>& into)
{
    for (const TransitionRecord& r : reply.records) {
        for (const TextState* s : r.states()) into.push_back(*s);
    }
}

std::vector<Walk> walksWithTraces()
{
    std::vector<Walk> all = walks(), some;
    for (Walk& w : all) {
        if (w.query != nullptr) some.push_back(std::move(w));
    }
    return some;
}

class ServerWrittenStates : public ::testing::TestWithParam<Walk> {};
class ServerWrittenTraces : public ::testing::TestWithParam<Walk> {};

// Breadth first from the initial state, in both zone formats: every state
// the server wrote is sent back, and none is refused.
TEST_P(ServerWrittenStates, AreReadBackWithoutError)
{
    const Walk& w = GetParam();
    for (const char* format : {"0", "1"}) {
        SCOPED_TRACE(std::string("zone format ") + format);
        const std::string prefix = "setOptions\nzoneFormat " + std::string(format) + "\n.\n" + load(w.model);
        std::vector<TextState> level;
        {
            ServerRun run = runChecked(prefix + "getInitialState\n");
            ReplyReader reader(run.output);
            reader.done();
            reader.loaded();
            level.push_back(reader.initialState());
        }
        std::set<std::string> seen;
        for (int depth = 0; depth < 8 && !level.empty(); ++depth) {
            std::string request = prefix;
            for (const TextState& s : level) request += s.request();
            ServerRun run = runChecked(request);
            ReplyReader reader(run.output);
            reader.done();
            reader.loaded();
            std::vector<TextState> next;
            for (const TextState& s : level) {
                TransitionsReply reply = reader.transitions();
                ASSERT_FALSE(reply.error) << reply.message << " for the state written by the server\n" << s.text();
                collect(reply, next);
            }
            level.clear();
            for (TextState& s : next) {
                if (level.size() < 40 && seen.insert(s.text()).second) level.push_back(std::move(s));
            }
        }
    }
}

// A trace's states are written with their minimal constraints, whatever the
// zone format: read back as well.
TEST_P(ServerWrittenTraces, AreReadBackWithoutError)
{
    const Walk& w = GetParam();
    const std::string prefix = "setOptions\ntrace 1\n.\n" + load(w.model);
    std::vector<TextState> trace;
    {
        ServerRun run = runChecked(prefix + "modelCheck\n" + w.query + "\n.\n");
        ReplyReader reader(run.output);
        reader.done();
        reader.loaded();
        ASSERT_EQ(reader.verdict(trace), 'T');
    }
    ASSERT_FALSE(trace.empty());
    std::string request = prefix;
    for (const TextState& s : trace) request += s.request();
    ServerRun run = runChecked(request);
    ReplyReader reader(run.output);
    reader.done();
    reader.loaded();
    for (const TextState& s : trace) {
        TransitionsReply reply = reader.transitions();
        ASSERT_FALSE(reply.error) << reply.message << " for the trace state\n" << s.text();
    }
}

auto walkName = [](const ::testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Models, ServerWrittenStates, ::testing::ValuesIn(walks()), walkName);
INSTANTIATE_TEST_SUITE_P(Models, ServerWrittenTraces, ::testing::ValuesIn(walksWithTraces()), walkName);

/// The initial state that the server writes for the loaded model.
TextState initialStateOf(const std::string& loadedModel)
{
    ServerRun run = runChecked(loadedModel + "getInitialState\n");
    ReplyReader reader(run.output);
    reader.loaded();
    return reader.initialState();
}

// Without extrapolation, a loop that resets x under x <= 500000000 grows
// y - x by up to 500000000 a step: the successor's zone counts 500000000 for
// y besides x's constant, and the step from it would add the invariant's
// 500000000 to y's bound of 1000000000, past the finite range. It is
// refused; the server goes on.
TEST(GrownStates, PastTheLimitAreRefusedAndTheServerGoesOn)
{
    const std::string model = load(oneEdgeModel("x, y", "x &lt;= 500000000", "x = 0", true));
    TextState successor;
    {
        ServerRun step = runChecked(model + initialStateOf(model).request());
        ReplyReader stepReader(step.output);
        stepReader.loaded();
        TransitionsReply reply = stepReader.transitions();
        ASSERT_FALSE(reply.error) << reply.message;
        ASSERT_FALSE(reply.records.empty());
        ASSERT_EQ(reply.records[0].kind, 0);
        successor = reply.records[0].successor;
    }
    ServerRun run = runChecked(model + successor.request() + "version\n");
    ReplyReader reader(run.output);
    reader.loaded();
    TransitionsReply reply = reader.transitions();
    EXPECT_TRUE(reply.error);
    EXPECT_EQ(reply.message, "Bad constraint");
    EXPECT_EQ(reader.rest().rfind("ok\nTEMPEX", 0), 0u);
}

// Simulation does not extrapolate either. Along the loop that resets x under
// x <= 20000000, the k-th successor has 2k <= y - x <= 20000000k, which the
// rule counts for both clocks: each state it admits steps to the exact
// successor, and the fourteenth successor (560000000 in all) is the first it
// refuses, far below the bounds where the zone arithmetic would wrap.
TEST(GrownStates, AlongALoopEveryAdmittedStepIsExactUntilTheRuleRefuses)
{
    const std::string model = load(oneEdgeModel("x, y", "x &lt;= 20000000", "x = 0", true));
    TextState state = initialStateOf(model);
    for (int64_t k = 1;; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        ServerRun run = runChecked(model + state.request());
        ReplyReader reader(run.output);
        reader.loaded();
        TransitionsReply reply = reader.transitions();
        if (k == 15) {
            EXPECT_TRUE(reply.error);
            EXPECT_EQ(reply.message, "Bad constraint");
            break;
        }
        ASSERT_FALSE(reply.error) << reply.message;
        ASSERT_FALSE(reply.records.empty());
        ASSERT_EQ(reply.records[0].kind, 0);
        state = reply.records[0].successor;
        int64_t upper = 0, lower = 0;
        for (const TextConstraint& c : state.constraints) {
            if (c.i == 2 && c.j == 1) upper = c.raw();
            if (c.i == 1 && c.j == 2) lower = c.raw();
        }
        EXPECT_EQ(upper, bound(2, 1, 20000000 * k).raw());
        EXPECT_EQ(lower, bound(1, 2, -2 * k).raw());
        ASSERT_LT(k, 15);
    }
}

} // namespace
