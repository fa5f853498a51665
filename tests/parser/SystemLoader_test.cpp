/*
 * Exercises the entry points that fill a TimedAutomataSystem from XML buffers, XML files, textual
 * models and single expressions, checking their return codes and the error records they leave
 * behind. Each test builds a fresh system, loads into it, then compares the recorded errors'
 * message, path and columns. A return of 0 means the XML was read even when errors were recorded,
 * -1 means the input could not be read at all, and structural faults arrive as std::runtime_error.
 * The helper model builds one template whose guard and invariant each test varies.
 */
#include "parser/SystemLoader.h"

#include "parser/Parser.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace KELM;

namespace {

// Prints every recorded error through its stream operator, one per line, so an empty result means
// no errors and the same string serves as a readable failure message.
std::string errorsOf(const TimedAutomataSystem& system) {
    std::ostringstream out;
    for (const ErrorRecord& e : system.getErrors()) out << e << "\n";
    return out.str();
}

// A small model with one guard and one invariant to vary.
std::string model(const std::string& guard, const std::string& invariant = "x &lt;= 5") {
    // Both arguments are spliced into XML unescaped, so callers write '<' as &lt;, as the default
    // invariant does. Template P has initial location A carrying the invariant, location B, and
    // one edge A to B whose guard is label[1] of transition[1].
    return "<nta><declaration>clock x; int v;</declaration>"
           "<template><name>P</name>"
           "<location id=\"a\"><name>A</name><label kind=\"invariant\">" + invariant +
           "</label></location>"
           "<location id=\"b\"><name>B</name></location><init ref=\"a\"/>"
           "<transition><source ref=\"a\"/><target ref=\"b\"/>"
           "<label kind=\"guard\">" + guard + "</label></transition>"
           "</template><system>system P;</system></nta>";
}

} // namespace

// Each example model must return 0, record no errors and yield at least one process.
TEST(SystemLoader, ExampleModelsLoadWithoutErrors) {
    for (const char* name : {"fischer_4.xml", "fischer_6.xml", "traingate_4.xml"}) {
        std::string text = readTestFile(std::string(TEMPEX_MODELS_DIR) + "/" + name);
        TimedAutomataSystem system;
        EXPECT_EQ(0, loadXmlSystemBuffer(text.c_str(), &system, true)) << name;
        EXPECT_EQ("", errorsOf(system)) << name;
        EXPECT_FALSE(system.getProcesses().empty()) << name;
    }
}

TEST(SystemLoader, TypeErrorsAreRecordedAfterACleanBuild) {
    TimedAutomataSystem system;
    // "v = 1" parses but assigns, so exactly one type error is expected. Its columns 0 to 5 cover
    // the whole five-character label, counted from the label's own text rather than from the
    // document.
    ASSERT_EQ(0, loadXmlSystemBuffer(model("v = 1").c_str(), &system, true));
    ASSERT_EQ(1u, system.getErrors().size()) << errorsOf(system);
    const ErrorRecord& e = system.getErrors()[0];
    EXPECT_EQ("$Guard_must_be_side-effect_free", e.message);
    EXPECT_EQ("/nta/template[1]/transition[1]/label[1]", e.start.path);
    EXPECT_EQ(0, e.startColumn());
    EXPECT_EQ(5, e.endColumn());
}

TEST(SystemLoader, SyntaxErrorSkipsTheTypeCheck) {
    // The invariant is also wrong in type, but the check never runs.
    TimedAutomataSystem system;
    // The guard "v ==" fails to parse, and only that error appears even though the invariant "v =
    // 2" would also fail a type check.
    ASSERT_EQ(0, loadXmlSystemBuffer(model("v ==", "v = 2").c_str(), &system, true));
    ASSERT_EQ(1u, system.getErrors().size()) << errorsOf(system);
    EXPECT_EQ("/nta/template[1]/transition[1]/label[1]", system.getErrors()[0].start.path);
    EXPECT_NE(std::string::npos, system.getErrors()[0].message.find("syntax error"));
}

TEST(SystemLoader, StructuralFaultPassesOut) {
    TimedAutomataSystem system;
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the
                // exception type.
                loadXmlSystemBuffer("<template><name>P</name></template>", &system, true);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ("Missing nta element", e.what());
                throw;
            }
        },
        std::runtime_error);
}

TEST(SystemLoader, UnreadableInputIsMinusOne) {
    TimedAutomataSystem system;
    // A path that cannot be opened gives -1 and must add no error records.
    EXPECT_EQ(-1, loadXmlSystemFile("/nonexistent/model.xml", &system, true));
    EXPECT_FALSE(system.hasErrors());
}

TEST(SystemLoader, TextModels) {
    TimedAutomataSystem good;
    EXPECT_TRUE(parseTextSystemBuffer(
        "int v; process P() { state A; init A; trans A -> A { guard v < 2; assign v = v + 1; }; }"
        " system P;",
        &good, true))
        << errorsOf(good);
    TimedAutomataSystem bad;
    // Q is never declared, so the text parse reports failure.
    EXPECT_FALSE(parseTextSystemBuffer("int v; system Q;", &bad, true));
}

TEST(SystemLoader, Expressions) {
    TimedAutomataSystem system;
    ASSERT_TRUE(parseTextSystemBuffer("int v; bool b; process P() { state A; init A; } system P;", &system, true)) << errorsOf(system);

    // Names are resolved against the system's declarations, so v and b are known and the result
    // has a guard type; toString gives back the input spacing here.
    expression_t e = parseExpressionText("v + 1 < 3 && b", &system, true);
    ASSERT_FALSE(e.empty());
    EXPECT_EQ("v + 1 < 3 && b", e.toString());
    EXPECT_TRUE(e.getType().isGuard());
    EXPECT_FALSE(system.hasErrors());

    // The undeclared w is recorded on the system while the call still returns.
    expression_t unknown = parseExpressionText("w + 1", &system, true);
    ASSERT_EQ(1u, system.getErrors().size());
    EXPECT_EQ("$Unknown_identifier: w", system.getErrors()[0].message);

    TimedAutomataSystem other;
    // A text that cannot be parsed yields an empty expression_t.
    EXPECT_TRUE(parseExpressionText("(", &other, true).empty());
}

TEST(SystemLoader, PositionsStayPerSystem) {
    // A second system parsed in between must not disturb the first one's
    // positions: errors in the first still land on its own texts.
    TimedAutomataSystem first;
    ASSERT_EQ(0, loadXmlSystemBuffer(model("v &lt; 1").c_str(), &first, true));
    TimedAutomataSystem second;
    ASSERT_EQ(0, loadXmlSystemBuffer(model("v &lt;").c_str(), &second, true));
    EXPECT_TRUE(second.hasErrors());
    // The second counted from 0 (its text is the shorter one).
    const int32_t firstEnd = first.getPositionEnd();
    EXPECT_LT(second.getPositionEnd(), firstEnd);

    // The first continues above its own end, so its table accepts the text.
    parseExpressionText("v + zz", &first, true);
    ASSERT_EQ(1u, first.getErrors().size()) << errorsOf(first);
    EXPECT_EQ("", first.getErrors()[0].start.path);
    EXPECT_EQ(4, first.getErrors()[0].startColumn());
    EXPECT_GT(first.getPositionEnd(), firstEnd);
}
