// Queries answered through the model checker: verdicts per property kind on
// small models with known answers, the answers that cannot be exact, errors
// during a search, traces, and every query of the example models.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/TimedAutomataSystem.h"
#include "parser/SystemLoader.h"
#include "runtime/Edge.h"
#include "runtime/Location.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/AbstractJob.h"
#include "verifier/ModelChecker.h"
#include "verifier/Path.h"
#include "verifier/PropertyBuilder.h"
#include "verifier/Trace.h"
#include "ModelQueries.h"

namespace {

using modelqueries::QueryJob;

/// A loaded model and its model checker under some options.
struct Checker {
    std::unique_ptr<KELM::TimedAutomataSystem> model{new KELM::TimedAutomataSystem()};
    Ref<ModelChecker> checker;

    explicit Checker(const std::string& path, const ServerOptions& options = ServerOptions()) {
        KELM::loadXmlSystemBuffer(modelqueries::readFile(path).c_str(), model.get(), true);
        checker = new ModelChecker(model.get(), options);
    }

    /// Runs one query; the job keeps the status and the traces.
    Ref<QueryJob> run(const std::string& query) {
        Ref<PropertyBuilder> builder = checker->createPropertyBuilder();
        builder->parseString(query.c_str());
        EXPECT_EQ(builder->getProperties().size(), 1u) << query;
        if (builder->getProperties().empty()) return nullptr;
        Ref<QueryJob> job = new QueryJob(builder->getProperties().front());
        checker->run(job.get());
        return job;
    }

    /// The verdict letter of one query: T, F, M or E.
    char verdict(const std::string& query) {
        Ref<QueryJob> job = run(query);
        if (!job) return '?';
        model->clearErrors();
        return "??TFME"[job->status];
    }
};

std::string data(const char* name) { return std::string(TEMPEX_TEST_DATA) + "/" + name; }

struct Verdict {
    const char* model;
    const char* query;
    char expected;
};

TEST(ModelCheckerSearchTest, VerdictsPerKind) {
    const Verdict table[] = {
        {"loop.xml", "E<> P.B", 'T'},
        {"loop.xml", "E<> P.C", 'F'},
        {"loop.xml", "A[] not P.C", 'T'},
        {"loop.xml", "A[] P.A", 'F'},
        {"loop.xml", "E[] P.A or P.B", 'T'},        // a loop
        {"loop.xml", "E[] P.A", 'F'},               // A must be left
        {"loop.xml", "A<> P.B", 'T'},
        {"loop.xml", "A<> P.C", 'F'},
        {"loop.xml", "P.A --> P.B", 'T'},
        {"loop.xml", "P.B --> P.C", 'F'},
        {"zeno.xml", "E[] P.A", 'T'},               // a loop that takes no time
        {"zeno.xml", "A<> not P.A", 'F'},
        {"deadlock.xml", "E[] P.A or P.B", 'T'},    // the path ends in B
        {"deadlock.xml", "A<> P.B", 'T'},
        {"deadlock.xml", "P.B --> P.A", 'F'},
        {"deadlock.xml", "E<> deadlock", 'T'},
        {"deadlock.xml", "A[] not deadlock", 'F'},
        {"diverge.xml", "E[] P.A", 'T'},            // time passes for ever in A
        {"diverge.xml", "A<> P.B", 'F'},
        {"leave.xml", "E[] x <= 3", 'F'},         // the path must leave the formula
        {"leave.xml", "A<> x > 3", 'T'},
        {"leave.xml", "P.A --> P.B", 'T'},
    };
    for (const Verdict& v : table) {
        Checker checker(data(v.model));
        EXPECT_EQ(checker.verdict(v.query), v.expected) << v.model << ": " << v.query;
    }
}

TEST(ModelCheckerSearchTest, AnswersThatCannotBeExact) {
    auto with = [](int representation, int extrapolation) {
        ServerOptions options;
        options.representation = representation;
        options.extrapolation = extrapolation;
        return options;
    };
    struct Case {
        const char* model;
        ServerOptions options;
        const char* query;
        char expected;
    } cases[] = {
        {"loop.xml", with(2, 0), "E<> P.C", 'M'},       // bit-state hashing, not found
        {"loop.xml", with(2, 0), "A[] not P.C", 'M'},
        {"loop.xml", with(2, 0), "E<> P.B", 'T'},       // found is exact
        {"loop.xml", with(3, 0), "E<> P.B", 'M'},       // convex hull, found
        {"loop.xml", with(3, 0), "E<> P.C", 'F'},
        {"deadlock.xml", with(1, 4), "E<> deadlock", 'M'},
        // The lower/upper abstraction drops A's invariant bound, where its
        // guard's lower bound is below it: a deadlock that is not there.
        {"loop.xml", with(1, 4), "E<> deadlock", 'M'},
        {"zeno.xml", with(1, 4), "E<> deadlock", 'F'},
        {"difference.xml", with(1, 0), "E<> P.B", 'M'}, // differences and clock assignments
        {"loop.xml", with(1, 4), "E[] P.A or P.B", 'M'},
    };
    for (Case& c : cases) {
        Checker checker(data(c.model), c.options);
        Ref<QueryJob> job = checker.run(c.query);
        ASSERT_TRUE(job) << c.query;
        EXPECT_EQ("??TFME"[job->status], c.expected) << c.model << ": " << c.query;
    }
    // Under-approximation of an answer at risk is refused, with status E.
    ServerOptions options = with(2, 4);
    Checker refusing(data("deadlock.xml"), options);
    Ref<PropertyBuilder> builder = refusing.checker->createPropertyBuilder();
    builder->parseString("E<> deadlock");
    Ref<QueryJob> job = new QueryJob(builder->getProperties().front());
    try {
        refusing.checker->run(job.get());
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "$Cannot_use_under-approximation_for_system_with_expressions_over_clock_differences_and_"
                     "non-zero_assignments_to_clocks");
    }
    EXPECT_EQ(job->status, AbstractJob::ERROR);
}

TEST(ModelCheckerSearchTest, AnErrorDeepInTheSearchIsAModelErrorAndTheNextQueryAnswers) {
    for (const char* query : {"E[] true", "A<> P.C and x > 5", "P.A --> P.A and x > 5"}) {
        Checker checker(data("divzero.xml"));
        Ref<QueryJob> job = checker.run(query);
        ASSERT_TRUE(job);
        EXPECT_EQ(job->status, AbstractJob::ERROR) << query;
        ASSERT_FALSE(checker.model->getErrors().empty()) << query;
        EXPECT_EQ(checker.model->getErrors().front().message, "Division by zero") << query;
        checker.model->clearErrors();
        EXPECT_EQ(checker.verdict("E<> P.C"), 'T') << query;
    }
}

TEST(ModelCheckerSearchTest, TracesOfReachabilityAndLeadsToReplay) {
    ServerOptions options;
    options.traceKind = 1;
    Checker checker(data("loop.xml"), options);
    Ref<QueryJob> reach = checker.run("E<> P.B");
    ASSERT_EQ(reach->status, AbstractJob::SATISFIED);
    ASSERT_TRUE(reach->prefix && reach->continuation);
    EXPECT_EQ(reach->prefix->length(), 1);
    EXPECT_EQ(reach->continuation->length(), 0);
    SymbolicState* initial = checker.checker->getSystem()->getInitialState();
    EXPECT_TRUE(checker.checker->buildTrace(initial, reach->prefix, Ref<Expression>()));
    SymbolicState::recycle(initial);

    Ref<QueryJob> leadsTo = checker.run("P.B --> P.C");
    ASSERT_EQ(leadsTo->status, AbstractJob::NOT_SATISFIED);
    ASSERT_TRUE(leadsTo->prefix && leadsTo->continuation);
    EXPECT_GE(leadsTo->continuation->length(), 1);
    // The leads-to query compiled the model again (no lower/upper
    // extrapolation for it): the initial state comes from the new system.
    initial = checker.checker->getSystem()->getInitialState();
    Ref<Trace> whole = concatTraces(leadsTo->prefix, leadsTo->continuation);
    Ref<Path> path = checker.checker->buildTrace(initial, whole, Ref<Expression>());
    EXPECT_TRUE(path);
    SymbolicState::recycle(initial);
}

TEST(ModelCheckerSearchTest, TheShortestTraceEndsAtAGoalOfLeastDepth) {
    ServerOptions options;
    options.order = 1;
    options.traceKind = 2;
    options.criterion = 3;
    Checker checker(data("shortest.xml"), options);
    Ref<QueryJob> job = checker.run("E<> P.B");
    ASSERT_EQ(job->status, AbstractJob::SATISFIED);
    ASSERT_TRUE(job->prefix);
    EXPECT_EQ(job->prefix->length(), 1);
}

} // namespace
