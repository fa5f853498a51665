// The contract of the exact state sets: queries of every kind (E<>, A[], E[],
// A<>, leads-to, deadlock) on the example models and on Fischer's protocol,
// under the representations, search orders, reductions, extrapolations and
// trace options that store states in the exact sets, answer the verdict, the
// stored and explored counts and the reply recorded in
// ExactStateSetsFigures.h. The figures are those of the code before the
// insertion and membership of the exact sets were rewritten for speed: any
// difference is one that a client or a test can see.
//
// Each case is one model under one option row, its queries answered in turn
// by one model checker (which keeps its states between queries only when the
// row turns reuse on). Per query it records:
// - the verdict letter, X when the model checker refuses the query;
// - stored: the size of the reachability search's passed/waiting list when
//   the search ends (a leads-to query's reachability part; -1 for E[] and
//   A<>, whose lists count nothing);
// - explored: the states the progress filter hands to the transition filter
//   (reachability and the reachability part of leads-to; 0 otherwise);
// - pushed and passed: for E[], A<> and leads-to without reuse or trace, the
//   states pushed on the liveness search's DFS stack and those in its passed
//   list when it ends, from a second search of the same query over the
//   model checker's configuration (-1 where not measured);
// - the FNV-1a hash of the modelCheck reply after "ok": the verdict line and
//   the trace, byte for byte (of "error", the message and a line break for
//   a refused query).
//
// TEMPEX_RECORD_CONTRACT=<file> appends every case's row, written as in the
// table, to the file and compares nothing; run the test binary alone then
// (not through CTest, which runs cases side by side).

#include "verifier/ModelChecker.h"

#include "model/TimedAutomataSystem.h"
#include "parser/SystemLoader.h"
#include "runtime/Expression.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "server/VerdictReply.h"
#include "verifier/LeadsToChecker.h"
#include "verifier/LivenessChecker.h"
#include "verifier/PropertyBuilder.h"
#include "verifier/ReachabilityFilter.h"
#include "verifier/SimplePassedList.h"
#include "verifier/TraceStopSink.h"
#include "verifier/keys.h"

#include "ExactStateSetsFigures.h"
#include "ModelQueries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using exactsets::ContractRow;
using exactsets::Figures;
using modelqueries::QueryJob;

// --- Models -----------------------------------------------------------------

/// The example files' queries on Fischer's protocol for n processes: the
/// lines of fischer_4.q and fischer_6.q for 4 and 6.
std::vector<std::string> fischerFileQueries(int n) {
    return {"E<> P1.cs and P2.cs",
            modelqueries::fischerMutualExclusion(n),
            "E<> P1.cs",
            "E<> P1.cs and P1.x <= k",
            "A[] P1.req imply P1.x <= k",
            "A[] not deadlock",
            "P1.req --> P1.wait",
            "P1.wait --> P1.cs"};
}

/// Kinds the query files lack: a deadlock search, E[] and A<> that end at
/// the first loop and that explore all they reach, and a clock difference.
const char* const fischerExtraQueries[] = {
    "E<> deadlock",
    "E[] not P1.cs",
    "A<> P1.cs",
    "E[] not P1.cs and P1.x <= 3",
    "A<> P1.cs or P1.x > 3",
    "E<> P1.cs and P2.x - P1.x > 3",
};
const char* const traingateExtraQueries[] = {
    "E<> deadlock",
    "E[] not Train1.Cross",
    "A<> Train1.Cross",
    "E[] Train1.x <= 25",
    "A<> Train1.Cross or Train1.x > 25",
    "E<> Train1.Cross and Train2.x - Train1.x > 10",
};

/// Replaces the first from in text by to; from must be there.
void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("no " + from + " in the model document");
    text.replace(at, from.size(), to);
}

/// Fischer's protocol for n processes where leaving cs counts a round and
/// the rounds end at limit (a process in cs then stays there): the rounds
/// are a progress measure, so the searches run over the sweep-line list.
std::string fischerRoundsDocument(int n, int limit) {
    std::string text = modelqueries::fischerDocument(n);
    const std::string bound = std::to_string(limit);
    replaceOnce(text, "</declaration>", "\nint[0," + bound + "] rounds = 0;  // rounds ended</declaration>");
    replaceOnce(text, "<label kind=\"assignment\">id = 0</label>",
                "<label kind=\"guard\">rounds &lt; " + bound +
                    "</label>\n      <label kind=\"assignment\">id = 0, rounds = rounds + 1</label>");
    replaceOnce(text, ";</system>", ";\nprogress { rounds; }</system>");
    return text;
}

const char* const roundsQueries[] = {
    "E<> deadlock",
    "A[] not deadlock",
    "E<> rounds == 2 and P1.cs",
    "A[] not (P1.cs and P2.cs)",
    "E[] not P1.cs and P1.x <= 3",
    "A<> rounds == 2",
    "P1.req --> P1.wait",
    "P1.wait --> P1.cs",
};

/// Fischer's protocol for n processes whose identifiers are a scalar set:
/// a flag tells that id is set, and the symmetry reduction folds the
/// states that differ by a permutation of the processes.
std::string fischerSymmetricDocument(int n) {
    std::string text = modelqueries::fischerDocument(n);
    replaceOnce(text, "int[0,N] id = 0;  // 0 when free, else the process that wrote it last",
                "typedef scalar[N] pid_t;\nbool busy = false;  // id is set\npid_t id;  // the "
                "process that wrote it last");
    replaceOnce(text, "const int pid", "const pid_t pid");
    replaceOnce(text, "<label kind=\"guard\">id == 0</label>", "<label kind=\"guard\">!busy</label>");
    replaceOnce(text, "x = 0, id = pid</label>", "x = 0, id = pid, busy = true</label>");
    replaceOnce(text, "x &gt; k &amp;&amp; id == pid</label>", "x &gt; k &amp;&amp; busy &amp;&amp; id == pid</label>");
    replaceOnce(text, "<label kind=\"assignment\">id = 0</label>", "<label kind=\"assignment\">busy = false</label>");
    const size_t system = text.find("<system>");
    text.replace(system, text.find("</system>") - system, "<system>system P;");
    return text;
}

const char* const symmetricQueries[] = {
    "E<> deadlock",
    "A[] not deadlock",
    "E<> busy and not exists (i : pid_t) P(i).cs",
    "A[] forall (i : pid_t) forall (j : pid_t) P(i).cs and P(j).cs imply i == j",
    "E[] forall (i : pid_t) not P(i).cs",
    "A<> exists (i : pid_t) P(i).cs",
    "exists (i : pid_t) P(i).req --> busy",
    "busy --> exists (i : pid_t) P(i).cs",
};

/// The train-gate controller where leave goes before the other channels
/// and appr after them. Channel priorities are refused by the deadlock
/// predicate and by the searches for loops: only E<> and A[] without
/// deadlock are asked.
std::string traingatePrioritiesDocument() {
    std::string text = modelqueries::readFile(std::string(TEMPEX_MODELS_DIR) + "/traingate_4.xml");
    replaceOnce(text, "chan go[id_t];</declaration>",
                "chan go[id_t];\nchan priority appr &lt; default &lt; leave;</declaration>");
    return text;
}

/// Models by size: 0 the small example models, which every option row runs;
/// 1 the generated networks; 2 six processes, only in the optimised build.
struct Model {
    const char* name;
    int level;
    std::string document;
    std::vector<std::string> queries;
};

std::vector<std::string> withExtras(std::vector<std::string> queries, const char* const* extras, size_t count) {
    queries.insert(queries.end(), extras, extras + count);
    return queries;
}

std::vector<std::string> reachabilityOnly(std::vector<std::string> queries) {
    std::vector<std::string> kept;
    for (std::string& q : queries)
        if ((q.rfind("E<>", 0) == 0 || q.rfind("A[]", 0) == 0) && q.find("deadlock") == std::string::npos)
            kept.push_back(std::move(q));
    return kept;
}

std::vector<std::string> fileQueries(const std::string& name) {
    return modelqueries::queryLines(modelqueries::readFile(std::string(TEMPEX_MODELS_DIR) + "/" + name + ".q"));
}

Model exampleModel(const char* name, int level, const char* const* extras, size_t count) {
    return {name, level, modelqueries::readFile(std::string(TEMPEX_MODELS_DIR) + "/" + name + ".xml"),
            withExtras(fileQueries(name), extras, count)};
}

Model fischerModel(const char* name, int n, int level) {
    return {name, level, modelqueries::fischerDocument(n),
            withExtras(fischerFileQueries(n), fischerExtraQueries, std::size(fischerExtraQueries))};
}

const std::vector<Model>& models() {
    static const std::vector<Model> all = {
        exampleModel("fischer_4", 0, fischerExtraQueries, std::size(fischerExtraQueries)),
        exampleModel("traingate_4", 0, traingateExtraQueries, std::size(traingateExtraQueries)),
        fischerModel("fischer3", 3, 1),
        fischerModel("fischer5", 5, 1),
        {"fischer3_rounds", 1, fischerRoundsDocument(3, 2),
         std::vector<std::string>(std::begin(roundsQueries), std::end(roundsQueries))},
        {"fischer3_symmetric", 1, fischerSymmetricDocument(3),
         std::vector<std::string>(std::begin(symmetricQueries), std::end(symmetricQueries))},
        {"traingate_4_priorities", 1, traingatePrioritiesDocument(),
         reachabilityOnly(
             withExtras(fileQueries("traingate_4"), traingateExtraQueries, std::size(traingateExtraQueries)))},
        exampleModel("fischer_6", 2, fischerExtraQueries, std::size(fischerExtraQueries)),
    };
    return all;
}

// --- Option rows ------------------------------------------------------------

/// trace is the server's option: 0 none, 1 some, 2 shortest, 3 fastest.
/// The progress report is on in every row, so that the explored states are
/// counted.
ServerOptions options(int representation, int order, int trace, int reduction, int extrapolation, bool reuse) {
    static const int traceKinds[4][2] = {{0, 0}, {1, 0}, {2, 3}, {2, 1}};
    ServerOptions o;
    o.representation = representation;
    o.order = order;
    o.traceKind = traceKinds[trace][0];
    o.criterion = traceKinds[trace][1];
    o.reduction = reduction;
    o.extrapolation = extrapolation;
    o.reuse = reuse;
    o.reportProgress = true;
    return o;
}

/// reach: the largest model level the row runs on.
struct OptionRow {
    const char* name;
    ServerOptions options;
    int reach;
};

//                   representation, order, trace, reduction, extrapolation, reuse
const OptionRow optionRows[] = {
    {"rep0", options(0, 0, 0, 1, 0, false), 2},
    {"rep1", options(1, 0, 0, 1, 0, false), 2},
    {"rep3", options(3, 0, 0, 1, 0, false), 0},
    {"rep0_dfs", options(0, 1, 0, 1, 0, false), 1},
    {"rep1_dfs", options(1, 1, 0, 1, 0, false), 1},
    {"rep0_random_dfs", options(0, 2, 0, 1, 0, false), 0},
    {"rep1_random_dfs", options(1, 2, 0, 1, 0, false), 1},
    {"rep0_no_reduction", options(0, 0, 0, 0, 0, false), 0},
    {"rep1_no_reduction", options(1, 0, 0, 0, 0, false), 1},
    {"rep0_aggressive", options(0, 0, 0, 2, 0, false), 0},
    {"rep1_aggressive", options(1, 0, 0, 2, 0, false), 1},
    {"rep0_difference", options(0, 0, 0, 1, 2, false), 0},
    {"rep1_difference", options(1, 0, 0, 1, 2, false), 0},
    {"rep0_local", options(0, 0, 0, 1, 3, false), 0},
    {"rep1_local", options(1, 0, 0, 1, 3, false), 0},
    {"rep0_lower_upper", options(0, 0, 0, 1, 4, false), 0},
    {"rep1_lower_upper", options(1, 0, 0, 1, 4, false), 0},
    {"rep0_some_trace", options(0, 0, 1, 1, 0, false), 1},
    {"rep1_some_trace", options(1, 0, 1, 1, 0, false), 2},
    {"rep0_some_trace_dfs", options(0, 1, 1, 1, 0, false), 0},
    {"rep1_some_trace_dfs", options(1, 1, 1, 1, 0, false), 1},
    {"rep0_shortest_trace", options(0, 0, 2, 1, 0, false), 0},
    {"rep1_shortest_trace", options(1, 0, 2, 1, 0, false), 1},
    {"rep0_fastest_trace", options(0, 0, 3, 1, 0, false), 0},
    {"rep1_fastest_trace", options(1, 0, 3, 1, 0, false), 1},
    {"rep1_shortest_by_priority", options(1, 3, 2, 1, 0, false), 0},
    {"rep1_fastest_sorted_dfs", options(1, 4, 3, 1, 0, false), 0},
    {"rep0_reuse", options(0, 0, 0, 1, 0, true), 1},
    {"rep1_reuse", options(1, 0, 0, 1, 0, true), 1},
    {"rep1_reuse_some_trace", options(1, 0, 1, 1, 0, true), 0},
};

struct Case {
    const Model* model;
    const OptionRow* row;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.model->name << " " << c.row->name; }

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Model& m : models())
        for (const OptionRow& row : optionRows)
            if (m.level <= row.reach) all.push_back({&m, &row});
    return all;
}

const ContractRow* contractRow(const Case& c) {
    for (const ContractRow& row : exactsets::contract)
        if (std::string(row.model) == c.model->name && std::string(row.options) == c.row->name) return &row;
    return nullptr;
}

// --- Measuring --------------------------------------------------------------

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

/// Seed of the random orders, set before every search.
constexpr long seed = 31;

/// The liveness search of an E[], A<> or leads-to query again, as the model
/// checker runs it (prepared afresh: the rows that measure it keep nothing
/// between queries), with its DFS stack and passed list read before they
/// are emptied. Runs without a trace store.
void measureLoops(ModelChecker& checker, QueryJob& job, Figures& figures) {
    ExtrapolationInfo queryInfo;
    checker.makeExpression(&job)->accept(&queryInfo);
    checker.prepare(queryInfo, false);
    Ref<Expression> expression = checker.makeExpression(&job);
    std::unique_ptr<pipeline::CompoundFilter<SymbolicState, LivenessReport>> search;
    LivenessChecker* liveness = nullptr;
    if (job.record.kind == 4) {
        LeadsToChecker* leadsTo = createLeadsToChecker(checker.getPipeline(), checker.getFilterConfiguration());
        search.reset(leadsTo);
        liveness = leadsTo->getLivenessChecker();
    } else {
        liveness = createLivenessChecker(checker.getFilterConfiguration());
        search.reset(liveness);
    }
    TraceStopSink sink(search.get());
    SymbolicState* start = checker.getSystem()->getInitialState();
    try {
        checker.setPipelineProperties(search.get());
        search->connect(&sink);
        search->setProperty(verifier::JOB, &job);
        search->setProperty(verifier::EXPRESSION, expression.get());
        search->init();
        search->tryPut(start);
        figures.pushed = liveness->pushedCount();
        auto* passed = dynamic_cast<SimplePassedList*>(liveness->getPassedList());
        figures.passed = passed != nullptr ? std::int64_t(passed->getSet().size()) : -2;
    } catch (...) {
        search->finish();
        SymbolicState::recycle(start);
        throw;
    }
    search->finish();
    SymbolicState::recycle(start);
    // A leads-to search filled the pipeline's list: nothing may reuse it.
    checker.markStateSpaceIncomplete();
}

struct Answer {
    Figures figures;
    std::string reply;
};

std::vector<Answer> answer(const Case& c) {
    auto model = std::make_unique<KELM::TimedAutomataSystem>();
    KELM::loadXmlSystemBuffer(c.model->document.c_str(), model.get(), true);
    if (model->hasErrors()) throw std::runtime_error(model->getErrors().front().message);
    const ServerOptions& o = c.row->options;
    Ref<ModelChecker> checker = new ModelChecker(model.get(), o);
    if (model->hasErrors()) throw std::runtime_error(model->getErrors().front().message);
    Ref<PropertyBuilder> builder = checker->createPropertyBuilder();
    std::string text;
    for (const std::string& q : c.model->queries) text += q + "\n";
    builder->parseString(text.c_str());
    if (model->hasErrors()) throw std::runtime_error(model->getErrors().front().message);
    if (builder->getProperties().size() != c.model->queries.size())
        throw std::runtime_error("the query text parses to another number of properties");

    std::vector<Answer> answers;
    for (const PropertyRecord& record : builder->getProperties()) {
        Answer a;
        srand48(seed);
        Ref<QueryJob> job = new QueryJob(record);
        try {
            checker->run(job.get());
            std::ostringstream reply;
            writeVerdictReply(reply, *checker, *job, job->status, job->prefix, job->continuation);
            a.reply = reply.str();
            a.figures.verdict = a.reply.empty() ? '?' : a.reply[0];
        } catch (const std::exception& e) {
            // Refused by the model checker (the server answers an error).
            a.reply = std::string("error\n") + e.what() + "\n";
            a.figures.verdict = 'X';
        }
        a.figures.stored = job->stored();
        a.figures.explored = job->progressed;
        a.figures.reply = fnv1a(a.reply);
        model->clearErrors();
        if (record.kind >= 2 && !o.reuse && o.traceKind == 0 && a.figures.verdict != 'X' &&
            job->status != AbstractJob::ERROR) {
            srand48(seed);
            Ref<QueryJob> again = new QueryJob(record);
            measureLoops(*checker, *again, a.figures);
        }
        answers.push_back(a);
    }
    return answers;
}

std::string rowText(const Case& c, const std::vector<Answer>& answers) {
    std::ostringstream out;
    out << "    {\"" << c.model->name << "\", \"" << c.row->name << "\", {\n";
    for (size_t i = 0; i < answers.size(); ++i) {
        const Figures& f = answers[i].figures;
        char hash[32];
        std::snprintf(hash, sizeof hash, "0x%016llxull", static_cast<unsigned long long>(f.reply));
        out << "        {'" << f.verdict << "', " << f.stored << ", " << f.explored << ", " << f.pushed << ", "
            << f.passed << ", " << hash << "}, // " << c.model->queries[i].substr(0, 48) << "\n";
    }
    out << "    }},\n";
    return out.str();
}

// --- Tests ------------------------------------------------------------------

class ExactStateSets : public ::testing::TestWithParam<Case> {};

TEST_P(ExactStateSets, AnswerAsRecorded) {
    const Case& c = GetParam();
    if (modelqueries::sanitized && c.model->level >= 2)
        GTEST_SKIP() << "too slow under the sanitizers; run in the optimised build";
    const std::vector<Answer> answers = answer(c);

    if (const char* file = std::getenv("TEMPEX_RECORD_CONTRACT")) {
        std::ofstream(file, std::ios::app) << rowText(c, answers);
        return;
    }
    const ContractRow* row = contractRow(c);
    ASSERT_NE(row, nullptr) << "no figures recorded; as recorded today:\n" << rowText(c, answers);
    ASSERT_EQ(row->figures.size(), answers.size());
    bool same = true;
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE("query " + std::to_string(i + 1) + ": " + c.model->queries[i]);
        const Figures& want = row->figures[i];
        const Figures& got = answers[i].figures;
        EXPECT_EQ(got.verdict, want.verdict);
        EXPECT_EQ(got.stored, want.stored);
        EXPECT_EQ(got.explored, want.explored);
        EXPECT_EQ(got.pushed, want.pushed);
        EXPECT_EQ(got.passed, want.passed);
        EXPECT_EQ(got.reply, want.reply) << "the reply now:\n" << answers[i].reply.substr(0, 4000);
        same = same && got.verdict == want.verdict && got.stored == want.stored && got.explored == want.explored &&
               got.pushed == want.pushed && got.passed == want.passed && got.reply == want.reply;
    }
    if (!same) ADD_FAILURE() << "the figures now:\n" << rowText(c, answers);
}

INSTANTIATE_TEST_SUITE_P(Contract, ExactStateSets, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.model->name) + "_" + info.param.row->name;
                         });

// Every case has its figures, one per query, and every recorded row is a case.
TEST(ExactStateSetsContract, CoversEveryCase) {
    const std::vector<Case> all = cases();
    for (const Case& c : all) {
        const ContractRow* row = contractRow(c);
        ASSERT_NE(row, nullptr) << c;
        EXPECT_EQ(row->figures.size(), c.model->queries.size()) << c;
    }
    EXPECT_EQ(std::size(exactsets::contract), all.size());
}

// The same query answers the same under representations 0 and 1, and so do
// the orders and reductions in the verdicts: a cross-check of the table.
TEST(ExactStateSetsContract, RepresentationsAgreeOnVerdicts) {
    for (const ContractRow& zero : exactsets::contract) {
        const std::string name = zero.options;
        if (name.rfind("rep0", 0) != 0) continue;
        for (const ContractRow& one : exactsets::contract) {
            if (std::string(one.model) != zero.model || std::string(one.options) != "rep1" + name.substr(4)) continue;
            ASSERT_EQ(zero.figures.size(), one.figures.size());
            for (size_t i = 0; i < zero.figures.size(); ++i)
                EXPECT_EQ(zero.figures[i].verdict, one.figures[i].verdict) << zero.model << " " << name << " " << i + 1;
        }
    }
}

} // namespace
