/*
 * Tests PropertyBuilder, which parses query text against a loaded timed-automata model and either
 * appends property records or adds errors to the model. A one-process XML model is loaded, with or
 * without a channel-priority declaration. The cases check the kind each query form gets, which
 * error a refused query reports first, numbering by line, deadlock detection at any depth, and how
 * a builder's text positions are taken from the model and given back.
 */
#include "verifier/PropertyBuilder.h"

#include "model/TimedAutomataSystem.h"
#include "parser/SystemLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A one-process model; priorities adds a channel-priority declaration.
std::string queryModel(bool priorities) {
    std::string declarations = "clock x; int v; chan c, d;\n";
    // The < is written as &lt; because the declaration sits inside XML.
    if (priorities)
        declarations += "chan priority c &lt; d;\n";
    return "<nta><declaration>" + declarations +
           "</declaration><template><name>P</name><location id=\"a\"><name>A</name></location>"
           "<location id=\"b\"><name>B</name></location><init ref=\"a\"/>"
           "<transition><source ref=\"a\"/><target ref=\"b\"/></transition>"
           "</template><system>system P;</system></nta>";
}

std::unique_ptr<KELM::TimedAutomataSystem> loadQueryModel(bool priorities) {
    auto model = std::make_unique<KELM::TimedAutomataSystem>();
    KELM::loadXmlSystemBuffer(queryModel(priorities).c_str(), model.get(), true);
    // A refused query case must start from a model with no errors, so its first error is the
    // query's own.
    EXPECT_FALSE(model->hasErrors());
    return model;
}

struct QueryCase {
    const char* text;
    bool priorities;
    // Kinds 0 to 4 map to AG, EF, EG, AF and LEADSTO, matching the check against the formula kind.
    int kind;             // -1: refused
    const char* message;  // first error when refused
};

// Every query form with and without priorities, and the refusals in their
// order: typing first, then deadlock before priorities.
const QueryCase queryCases[] = {
    {"A[] v < 3", false, 0, nullptr},
    {"E<> P.B", false, 1, nullptr},
    {"E[] x <= 4", false, 2, nullptr},
    {"A<> P.B", false, 3, nullptr},
    {"P.A --> P.B", false, 4, nullptr},
    {"E<> deadlock", false, 1, nullptr},
    {"A[] not deadlock", false, 0, nullptr},
    {"A<> deadlock", false, -1, "$Cannot_handle_deadlock_predicate_in_E[],_A<>,_and_-->_formula"},
    {"E[] v == 0 && (x > 1 || deadlock)", false, -1,
     "$Cannot_handle_deadlock_predicate_in_E[],_A<>,_and_-->_formula"},
    {"deadlock --> P.B", false, -1, "$Cannot_handle_deadlock_predicate_in_E[],_A<>,_and_-->_formula"},
    {"A[ P.A U P.B ]", false, -1, "$Invalid_property_type"},
    {"A[ P.A W P.B ]", false, -1, "$Invalid_property_type"},
    {"E<> w == 1", false, -1, "$Unknown_identifier: w"},
    {"E<> P.B", true, 1, nullptr},
    {"A[] v < 3", true, 0, nullptr},
    {"E[] P.A", true, -1, "$Cannot_handle_A<>,_E[],_and_-->_formula_for_models_with_priorities"},
    {"A<> P.B", true, -1, "$Cannot_handle_A<>,_E[],_and_-->_formula_for_models_with_priorities"},
    {"P.A --> P.B", true, -1, "$Cannot_handle_A<>,_E[],_and_-->_formula_for_models_with_priorities"},
    {"E[] deadlock", true, -1, "$Cannot_handle_deadlock_predicate_in_E[],_A<>,_and_-->_formula"},
    {"A[] not deadlock", true, -1, "$Cannot_handle_deadlock_predicate_for_models_with_priorities"},
    {"E<> deadlock", true, -1, "$Cannot_handle_deadlock_predicate_for_models_with_priorities"},
};

TEST(PropertyBuilder, QueryTextsBecomeRecordsOrModelErrors) {
    for (const QueryCase& c : queryCases) {
        // Each check is reported with the query text and whether priorities were declared.
        SCOPED_TRACE(std::string(c.text) + (c.priorities ? " with priorities" : ""));
        auto model = loadQueryModel(c.priorities);
        Ref<PropertyBuilder> builder = new PropertyBuilder(model.get());
        builder->parseString(c.text);
        if (c.kind < 0) {
            // A refused query leaves no record, and its reason is the model's first error.
            EXPECT_TRUE(builder->getProperties().empty());
            ASSERT_TRUE(model->hasErrors());
            EXPECT_EQ(model->getErrors().front().message, c.message);
        } else {
            EXPECT_FALSE(model->hasErrors());
            ASSERT_EQ(builder->getProperties().size(), 1u);
            const PropertyRecord& record = builder->getProperties().front();
            EXPECT_EQ(record.kind, c.kind);
            EXPECT_EQ(record.index, 0);
            EXPECT_EQ(record.line, 1);
            EXPECT_EQ(int(record.formula.getKind()), int(c.kind == 0   ? KELM::AG
                                                        : c.kind == 1 ? KELM::EF
                                                        : c.kind == 2 ? KELM::EG
                                                        : c.kind == 3 ? KELM::AF
                                                                      : KELM::LEADSTO));
        }
    }
}

TEST(PropertyBuilder, PropertiesOfOneTextAreNumberedWithTheirLines) {
    auto model = loadQueryModel(false);
    Ref<PropertyBuilder> builder = new PropertyBuilder(model.get());
    builder->parseString("E<> P.B\n\nA[] v >= 0\n");
    ASSERT_FALSE(model->hasErrors());
    ASSERT_EQ(builder->getProperties().size(), 2u);
    EXPECT_EQ(builder->getProperties().front().index, 0);
    EXPECT_EQ(builder->getProperties().front().line, 1);
    EXPECT_EQ(builder->getProperties().back().index, 1);
    EXPECT_EQ(builder->getProperties().back().line, 3);
    EXPECT_EQ(builder->getProperties().back().kind, 0);

    // A second parse starts a new list.
    builder->parseString("E<> P.A");
    // The new parse replaces the two earlier records.
    EXPECT_EQ(builder->getProperties().size(), 1u);
}

TEST(PropertyBuilder, AnyErrorOfTheModelKeepsTheRecordOut) {
    auto model = loadQueryModel(false);
    // The valid query adds no record because the model already holds an error, and adds no error
    // of its own.
    model->addError(0, 0, "$Earlier");
    Ref<PropertyBuilder> builder = new PropertyBuilder(model.get());
    builder->parseString("E<> P.B");
    EXPECT_TRUE(builder->getProperties().empty());
    EXPECT_EQ(model->getErrors().size(), 1u);
}

TEST(PropertyBuilder, DeadlockIsFoundAtAnyDepth) {
    auto model = loadQueryModel(false);
    Ref<PropertyBuilder> builder = new PropertyBuilder(model.get());
    // Deadlock sits under a disjunction, a conjunction and a negation in the first query; the
    // second has none.
    builder->parseString("E<> (v == 1 || (x > 2 && !(v < 0 || deadlock)))\nE<> v == 1 || x > 2\n");
    ASSERT_EQ(builder->getProperties().size(), 2u);
    EXPECT_TRUE(containsDeadlock(builder->getProperties().front().formula));
    EXPECT_FALSE(containsDeadlock(builder->getProperties().back().formula));
}

// A rejected document parsed into another system leaves the shared counter
// below the model's end; the query must continue the model's own positions
// (else the position table refuses them and the server ends), and its
// errors must point into the query text.
TEST(PropertyBuilder, QueryAfterARejectedDocumentContinuesTheModelsPositions) {
    auto model = loadQueryModel(false);
    {
        KELM::TimedAutomataSystem rejected;
        KELM::loadXmlSystemBuffer("<nta><declaration>int;</declaration><system>system P;</system></nta>",
                                  &rejected, true);
        EXPECT_TRUE(rejected.hasErrors());
    }
    Ref<PropertyBuilder> builder = new PropertyBuilder(model.get());
    ASSERT_NO_THROW(builder->parseString("E<> P.B\nA[] v <  w"));
    ASSERT_TRUE(model->hasErrors());
    const KELM::ErrorRecord& error = model->getErrors().front();
    EXPECT_EQ(error.message, "$Unknown_identifier: w");
    EXPECT_EQ(error.start.line, 2);
    EXPECT_EQ(error.startColumn(), 9);
    EXPECT_EQ(error.endColumn(), 10);
    EXPECT_EQ(error.start.path, "");
}

TEST(PropertyBuilder, AnsweredQueriesGiveTheirPositionsBack) {
    auto model = loadQueryModel(false);
    // The model's position count and end before any query; each builder must restore both.
    const size_t count = model->getPositionCount();
    const int32_t end = model->getPositionEnd();
    for (int i = 0; i < 3; ++i) {
        Ref<PropertyBuilder> builder = new PropertyBuilder(model.get());
        builder->parseString("E<> P.B\nA[] v < w\n");
        ASSERT_EQ(model->getErrors().size(), 1u);
        EXPECT_EQ(model->getErrors().front().start.line, 2);
        // Parsing takes new positions from the model.
        EXPECT_GT(model->getPositionCount(), count);
        model->clearErrors();
        // Dropping the last reference to the builder gives its positions back, so the count and
        // the end return to what they were.
        builder = nullptr;
        EXPECT_EQ(model->getPositionCount(), count);
        EXPECT_EQ(model->getPositionEnd(), end);
    }
    // Explicit release, then the destructor does nothing more.
    Ref<PropertyBuilder> builder = new PropertyBuilder(model.get());
    builder->parseString("E<> P.B");
    // Releasing by hand restores the count and the end at once.
    builder->releasePositions();
    EXPECT_EQ(model->getPositionCount(), count);
    EXPECT_EQ(model->getPositionEnd(), end);
}

TEST(PropertyBuilder, AReleaseLeavesPositionsOfALaterParse) {
    auto model = loadQueryModel(false);
    Ref<PropertyBuilder> first = new PropertyBuilder(model.get());
    first->parseString("E<> P.B");
    Ref<PropertyBuilder> second = new PropertyBuilder(model.get());
    second->parseString("E<> P.A");
    // Counted after both parses; dropping the first builder must leave this count unchanged while
    // the second still holds its positions.
    const size_t count = model->getPositionCount();
    first = nullptr;
    EXPECT_EQ(model->getPositionCount(), count);
}

} // namespace
