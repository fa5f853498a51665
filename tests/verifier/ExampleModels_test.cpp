// Every query of the example models through the property builder and the
// model checker, against the verdicts known for them.

#include "verifier/ModelChecker.h"

#include "model/TimedAutomataSystem.h"
#include "parser/SystemLoader.h"
#include "verifier/PropertyBuilder.h"

#include "ModelQueries.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using modelqueries::QueryJob;
using modelqueries::sanitized;

// The verdict of each line of the model's query file: T satisfied, F not.
struct ExampleModel {
    const char* name;
    const char* verdicts;
    // Queries (from 1) that take too long under the sanitizers.
    std::vector<int> slowWhenSanitized;
};

const ExampleModel exampleModels[] = {
    {"fischer_4", "FTTFTTTF", {}},
    {"fischer_6", "FTTFTTTF", {6, 7}},
    {"traingate_4", "FTTTTTFT", {}},
};

struct ExampleQuery {
    const ExampleModel* model;
    int number; // from 1, the line of the query file
};

std::ostream& operator<<(std::ostream& out, const ExampleQuery& q) {
    return out << q.model->name << " query " << q.number;
}

std::vector<ExampleQuery> exampleQueries() {
    std::vector<ExampleQuery> queries;
    for (const ExampleModel& m : exampleModels)
        for (int i = 1; m.verdicts[i - 1] != '\0'; ++i) queries.push_back({&m, i});
    return queries;
}

std::string modelPath(const ExampleModel& m, const char* extension) {
    return std::string(TEMPEX_MODELS_DIR) + "/" + m.name + extension;
}

std::unique_ptr<KELM::TimedAutomataSystem> loadModel(const ExampleModel& m) {
    auto model = std::make_unique<KELM::TimedAutomataSystem>();
    KELM::loadXmlSystemFile(modelPath(m, ".xml").c_str(), model.get(), true);
    EXPECT_FALSE(model->hasErrors()) << model->getErrors().front().message;
    return model;
}

int expectedStatus(const ExampleModel& m, int number) {
    return m.verdicts[number - 1] == 'T' ? AbstractJob::SATISFIED : AbstractJob::NOT_SATISFIED;
}

class ExampleModelQuery : public ::testing::TestWithParam<ExampleQuery> {};

// Each query on a model checker of its own, under the default options.
TEST_P(ExampleModelQuery, AnswersItsVerdict) {
    const ExampleModel& m = *GetParam().model;
    const int number = GetParam().number;
    for (int slow : m.slowWhenSanitized)
        if (sanitized && slow == number) GTEST_SKIP() << "too slow under the sanitizers; run in the release build";
    const std::vector<std::string> lines = modelqueries::queryLines(modelqueries::readFile(modelPath(m, ".q")));
    ASSERT_EQ(lines.size(), std::string(m.verdicts).size());

    auto model = loadModel(m);
    Ref<ModelChecker> checker = new ModelChecker(model.get(), ServerOptions());
    ASSERT_FALSE(model->hasErrors());
    Ref<PropertyBuilder> builder = checker->createPropertyBuilder();
    builder->parseString(lines[size_t(number - 1)].c_str());
    ASSERT_FALSE(model->hasErrors()) << model->getErrors().front().message;
    ASSERT_EQ(builder->getProperties().size(), 1u);

    Ref<QueryJob> job = new QueryJob(builder->getProperties().front());
    checker->run(job.get());
    EXPECT_EQ(job->status, expectedStatus(m, number)) << lines[size_t(number - 1)];
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleModelQuery, ::testing::ValuesIn(exampleQueries()),
                         [](const ::testing::TestParamInfo<ExampleQuery>& info) {
                             return std::string(info.param.model->name) + "_q" + std::to_string(info.param.number);
                         });

std::ostream& operator<<(std::ostream& out, const ExampleModel& m) { return out << m.name; }

class ExampleModelFile : public ::testing::TestWithParam<ExampleModel> {};

// The whole query file read at once and answered in order by one model
// checker that keeps its state space where it can, as a client session does.
TEST_P(ExampleModelFile, AnswersEveryQueryInTurnWithReuse) {
    const ExampleModel& m = GetParam();
    if (sanitized && !m.slowWhenSanitized.empty())
        GTEST_SKIP() << "too slow under the sanitizers; run in the release build";
    auto model = loadModel(m);
    ServerOptions options;
    options.reuse = true;
    Ref<ModelChecker> checker = new ModelChecker(model.get(), options);
    Ref<PropertyBuilder> builder = checker->createPropertyBuilder();
    builder->parseString(modelqueries::readFile(modelPath(m, ".q")).c_str());
    ASSERT_FALSE(model->hasErrors()) << model->getErrors().front().message;
    ASSERT_EQ(builder->getProperties().size(), std::string(m.verdicts).size());
    for (const PropertyRecord& record : builder->getProperties()) {
        SCOPED_TRACE("query " + std::to_string(record.line));
        EXPECT_EQ(record.index + 1, record.line);
        Ref<QueryJob> job = new QueryJob(record);
        checker->run(job.get());
        EXPECT_EQ(job->status, expectedStatus(m, record.line));
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleModelFile, ::testing::ValuesIn(exampleModels),
                         [](const ::testing::TestParamInfo<ExampleModel>& info) {
                             return std::string(info.param.name);
                         });

// Other options on the two small models, each query file answered in turn by
// one model checker with reuse on. Bit-state hashing finds only states that
// exist (a miss is "maybe"), the convex hull misses none (a find is
// "maybe"), and lower/upper extrapolation forced on a query that forbids it
// makes every find "maybe". An exact find hands over a trace when one is
// kept.
struct OptionRow {
    const char* name;
    ServerOptions options;
    const char* verdicts[2]; // fischer_4, traingate_4
};

ServerOptions optionsWith(int representation, int order, int traceKind, int criterion, int extrapolation) {
    ServerOptions o;
    o.reuse = true;
    o.representation = representation;
    o.order = order;
    o.traceKind = traceKind;
    o.criterion = criterion;
    o.extrapolation = extrapolation;
    o.hashsize = 22;
    return o;
}

const OptionRow optionRows[] = {
    {"exact_states", optionsWith(0, 0, 0, 0, 0), {"FTTFTTTF", "FTTTTTFT"}},
    {"depth_first", optionsWith(1, 1, 0, 0, 0), {"FTTFTTTF", "FTTTTTFT"}},
    {"some_trace", optionsWith(1, 0, 1, 0, 0), {"FTTFTTTF", "FTTTTTFT"}},
    {"shortest_trace", optionsWith(1, 0, 2, 3, 0), {"FTTFTTTF", "FTTTTTFT"}},
    {"fastest_trace", optionsWith(1, 0, 2, 1, 0), {"FTTFTTTF", "FTTTTTFT"}},
    {"bit_state_hashing", optionsWith(2, 0, 0, 0, 0), {"MMTMMMMF", "MMTTMMFM"}},
    {"convex_hull", optionsWith(3, 0, 0, 0, 0), {"FTMFTTTM", "FTMMTTMT"}},
    {"lower_upper_forced", optionsWith(1, 0, 1, 0, 4), {"FTTFTMMM", "FTTTTMMM"}},
};

struct OptionCase {
    const OptionRow* row;
    int model; // index into exampleModels and the row's verdicts
};

std::ostream& operator<<(std::ostream& out, const OptionCase& c) {
    return out << exampleModels[c.model].name << " " << c.row->name;
}

std::vector<OptionCase> optionCases() {
    std::vector<OptionCase> cases;
    for (const OptionRow& row : optionRows)
        for (int m : {0, 2}) cases.push_back({&row, m});
    return cases;
}

class ExampleModelOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ExampleModelOptions, AnswerEveryQueryInTurn) {
    const OptionRow& row = *GetParam().row;
    const ExampleModel& m = exampleModels[GetParam().model];
    const char* verdicts = row.verdicts[GetParam().model == 0 ? 0 : 1];
    auto model = loadModel(m);
    Ref<ModelChecker> checker = new ModelChecker(model.get(), row.options);
    ASSERT_FALSE(model->hasErrors()) << model->getErrors().front().message;
    Ref<PropertyBuilder> builder = checker->createPropertyBuilder();
    builder->parseString(modelqueries::readFile(modelPath(m, ".q")).c_str());
    ASSERT_EQ(builder->getProperties().size(), std::string(verdicts).size());
    for (const PropertyRecord& record : builder->getProperties()) {
        SCOPED_TRACE("query " + std::to_string(record.line));
        Ref<QueryJob> job = new QueryJob(record);
        checker->run(job.get());
        const char verdict = verdicts[record.line - 1];
        EXPECT_EQ(job->status, verdict == 'T'   ? AbstractJob::SATISFIED
                               : verdict == 'F' ? AbstractJob::NOT_SATISFIED
                                                : AbstractJob::MAYBE);
        // E<> and E[] find what holds; A[], A<> and --> find what refutes.
        const bool found = (record.kind == 1 || record.kind == 2) == (verdict == 'T');
        EXPECT_EQ(job->prefix.get() != nullptr, row.options.traceKind != 0 && verdict != 'M' && found);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleModelOptions, ::testing::ValuesIn(optionCases()),
                         [](const ::testing::TestParamInfo<OptionCase>& info) {
                             return std::string(exampleModels[info.param.model].name) + "_" + info.param.row->name;
                         });

// The generated Fischer networks are the example files, queries included.
TEST(FischerDocument, IsTheExampleFileForFourAndSixProcesses) {
    for (int n : {4, 6}) {
        SCOPED_TRACE(n);
        const std::string base = std::string(TEMPEX_MODELS_DIR) + "/fischer_" + std::to_string(n);
        EXPECT_EQ(modelqueries::fischerDocument(n), modelqueries::readFile(base + ".xml"));
        const std::vector<std::string> lines = modelqueries::queryLines(modelqueries::readFile(base + ".q"));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(modelqueries::fischerMutualExclusion(n), lines[1]);
    }
}

} // namespace
