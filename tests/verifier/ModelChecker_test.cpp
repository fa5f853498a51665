/*
 * Checks how a ModelChecker sets itself up from its ServerOptions and the model: which pipeline
 * filters its filter configuration creates, the extra clock or meta variable it adds for optimal
 * traces, the options it refuses, which passed and waiting lists it makes, and when a prepared
 * system is kept or rebuilt between queries. Each test builds an inline model document with
 * document(), loads it through load() and then constructs the checker with make(). Free functions
 * such as clockTable(), tauClockIndex, modelCheckerDepthIndex() and createPassedWaitingList() are
 * read after construction and reflect the checker built last.
 */
#include "verifier/ModelChecker.h"

#include "model/TimedAutomataSystem.h"
#include "parser/SystemLoader.h"
#include "runtime/ClockTable.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/BitStateHashingPassedWaitingList.h"
#include "verifier/ExtrapolationFilter.h"
#include "verifier/LULocalExtrapolationFilter.h"
#include "verifier/LazyCopyFilter.h"
#include "verifier/LocalExtrapolationFilter.h"
#include "verifier/PassedList.h"
#include "verifier/PassedWaitingList.h"
#include "verifier/PriorityFilter.h"
#include "verifier/PropertyBuilder.h"
#include "verifier/SharedSweepLinePassedWaitingList.h"
#include "verifier/SortingFilter.h"
#include "verifier/SuccessorPair.h"
#include "verifier/SystemException.h"
#include "verifier/keys.h"

#include "ModelQueries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One process over clocks x and y: A (x <= 5) -[x >= 2, x := 0]-> B.
// The flavours add what the configuration reacts to.
enum Flavour { PLAIN, DIFFERENCE, SCALARS, PRIORITIES, PROGRESS };

// Each flavour changes one piece: DIFFERENCE swaps the guard for a clock difference, SCALARS adds
// a scalar set, PRIORITIES declares channel priorities and PROGRESS adds a progress measure over
// v. Comparison signs are written as XML entities because the text sits inside XML elements.
std::string document(Flavour flavour) {
    std::string declarations = "clock x, y; int v; chan c, d;\n";
    std::string guard = "x &gt;= 2";
    std::string system = "system P;";
    switch (flavour) {
    case DIFFERENCE: guard = "x - y &gt; 1"; break;
    case SCALARS: declarations += "typedef scalar[2] S; S s;\n"; break;
    case PRIORITIES: declarations += "chan priority c &lt; d;\n"; break;
    case PROGRESS: system = "system P; progress { v; }"; break;
    default: break;
    }
    // The result has one template P with locations A (invariant x <= 5) and B, and one transition
    // from A to B carrying the flavour's guard and the reset x = 0.
    return "<nta><declaration>" + declarations +
           "</declaration><template><name>P</name>"
           "<location id=\"a\"><name>A</name><label kind=\"invariant\">x &lt;= 5</label></location>"
           "<location id=\"b\"><name>B</name></location><init ref=\"a\"/>"
           "<transition><source ref=\"a\"/><target ref=\"b\"/><label kind=\"guard\">" +
           guard + "</label><label kind=\"assignment\">x = 0</label></transition>"
           "</template><system>" + system + "</system></nta>";
}

class ModelCheckerTest : public ::testing::Test {
protected:
    void load(Flavour flavour) {
        // The checker is released first so that no checker outlives the model it was constructed
        // over when the next line destroys the old model.
        checker = nullptr;
        model = std::make_unique<KELM::TimedAutomataSystem>();
        KELM::loadXmlSystemBuffer(document(flavour).c_str(), model.get(), true);
        // The streamed message reads the first error only when the assertion fails, so an empty
        // error list is never read.
        ASSERT_FALSE(model->hasErrors()) << model->getErrors().front().message;
    }
    void make(const ServerOptions& options) {
        // Releasing the old checker before constructing the new one keeps the two from coexisting;
        // later tests read global tables right after construction.
        checker = nullptr;
        checker = new ModelChecker(model.get(), options);
        ASSERT_FALSE(model->hasErrors()) << model->getErrors().front().message;
    }
    // The caller owns the created element, so it is deleted here. A name the configuration does
    // not create yields null, and dynamic_cast of null is null, so the check reads false.
    template <typename T> bool creates(const char* name) {
        pipeline::Connectable* element = checker->getFilterConfiguration()->create(name);
        const bool result = dynamic_cast<T*>(element) != nullptr;
        delete element;
        return result;
    }
    bool makes(const char* name) { return creates<pipeline::Connectable>(name); }
    void TearDown() override { checker = nullptr; }

    std::unique_ptr<KELM::TimedAutomataSystem> model;
    Ref<ModelChecker> checker;
};

// Every other option keeps its default value.
ServerOptions withTrace(int traceKind, int criterion) {
    ServerOptions o;
    o.traceKind = traceKind;
    o.criterion = criterion;
    return o;
}

TEST_F(ModelCheckerTest, FiltersFollowTheOptionsAndTheModel) {
    enum Extrapolation { NONE, FULL, LOCAL, LU };
    struct Case {
        const char* name;
        Flavour flavour;
        ServerOptions options;
        Extrapolation extrapolation;
        bool symmetry;
        bool priorities;
    };
    ServerOptions e1, e2, e3, e4, tracedE3;
    // The comma operator lets one statement set all four extrapolation modes.
    e1.extrapolation = 1, e2.extrapolation = 2, e3.extrapolation = 3, e4.extrapolation = 4;
    tracedE3 = withTrace(2, 1);
    tracedE3.extrapolation = 3;
    // Default options and mode 4 give the lower/upper filter, 1 gives none, 2 the full filter and
    // 3 the local one. Mode 3 with a fastest-trace criterion still gives lower/upper. A clock
    // difference in the model turns the automatic choice into the full filter. Symmetry needs
    // scalar sets and no trace, and priorities turn the copy filter into a PriorityFilter.
    const Case cases[] = {
        {"automatic, lower/upper allowed", PLAIN, ServerOptions(), LU, false, false},
        {"none", PLAIN, e1, NONE, false, false},
        {"difference", PLAIN, e2, FULL, false, false},
        {"local", PLAIN, e3, LOCAL, false, false},
        {"local with #tau", PLAIN, tracedE3, LU, false, false},
        {"lower/upper", PLAIN, e4, LU, false, false},
        {"automatic with a clock difference", DIFFERENCE, ServerOptions(), FULL, false, false},
        {"scalar sets, no trace", SCALARS, ServerOptions(), LU, true, false},
        {"scalar sets, some trace", SCALARS, withTrace(1, 0), LU, false, false},
        {"channel priorities", PRIORITIES, ServerOptions(), LU, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.flavour);
        make(c.options);
        ASSERT_NE(checker->getSystem().get(), nullptr);
        const char* name = verifier::EXTRAPOLATION_FILTER;
        // With no extrapolation, create returns null for the extrapolation filter's name.
        EXPECT_EQ(!makes(name), c.extrapolation == NONE);
        if (c.extrapolation == FULL) {
            EXPECT_TRUE(creates<ExtrapolationFilter>(name));
        } else if (c.extrapolation == LOCAL) {
            EXPECT_TRUE(creates<LocalExtrapolationFilter>(name));
        } else if (c.extrapolation == LU) {
            EXPECT_TRUE(creates<LULocalExtrapolationFilter>(name));
        }
        EXPECT_EQ(makes(verifier::SYMMETRY_FILTER), c.symmetry);
        EXPECT_EQ(creates<PriorityFilter>(verifier::COPY_FILTER), c.priorities);
        EXPECT_EQ(creates<LazyCopyFilter>(verifier::COPY_FILTER), !c.priorities);
        // The progress filter is created in every case, and no case here asks for a sorting order.
        EXPECT_TRUE(makes(verifier::PROGRESS_FILTER));
        EXPECT_FALSE(makes(verifier::SORTING_FILTER));
    }
}

TEST_F(ModelCheckerTest, SearchOrdersAndCriteria) {
    load(PLAIN);
    ServerOptions random;
    random.order = 2;
    make(random);
    // Order 2 creates the random sorting filter, while order 4 with criterion 3 creates the cost
    // sorting filter.
    EXPECT_TRUE(creates<RandomSortingFilter>(verifier::SORTING_FILTER));

    ServerOptions byCost = withTrace(2, 3);
    byCost.order = 4;
    make(byCost);
    EXPECT_TRUE(creates<CostSortingFilter>(verifier::SORTING_FILTER));

    // Shortest trace: the meta variable "#depth".
    make(withTrace(2, 3));
    // Criterion 3 adds the meta variable #depth, and the depth index is its position in the meta
    // variable table.
    EXPECT_GE(modelCheckerDepthIndex(), 0);
    EXPECT_EQ(modelCheckerDepthIndex(), metaVariableTable().find("#depth"));

    // Fastest trace: "#tau" is the last clock, its upper bound unbounded.
    make(withTrace(2, 1));
    EXPECT_EQ(clockTable().back().name, "#tau");
    EXPECT_EQ(tauClockIndex, int(clockTable().size()) - 1);
    EXPECT_EQ(checker->getExtrapolationInfo().upperBounds[size_t(tauClockIndex)], 0x3fffffff);
    // Criterion 1 adds the #tau clock instead and no depth variable.
    EXPECT_EQ(modelCheckerDepthIndex(), -1);

    // Without an optimal trace the criterion is dropped.
    make(withTrace(1, 1));
    // Trace kind 1 asks for no optimal trace, so criterion 1 adds no #tau clock.
    EXPECT_EQ(tauClockIndex, -1);

    // Orders by cost need a criterion.
    ServerOptions priority;
    priority.order = 3;
    // Clearing the checker first means that after the throw it is still null, since the assignment
    // never takes place.
    checker = nullptr;
    try {
        checker = new ModelChecker(model.get(), priority);
        ADD_FAILURE() << "accepted";
    } catch (const SystemException& e) {
        EXPECT_STREQ(e.what(),
                     "$Cannot_use_search_order_based_on_an_optimality_criterion_without_an_optimality_criterion");
    }
    // The refused construction leaves no #tau index and an empty clock table, undoing the setup
    // that the previous make left.
    EXPECT_EQ(tauClockIndex, -1);
    EXPECT_TRUE(clockTable().empty());
}

// With a clock difference in the model, criterion 1 (time) is refused, yet criterion 3 is accepted
// and the extrapolation becomes mode 2.
TEST_F(ModelCheckerTest, OnlyTheTimeCriterionIsRefusedWithClockDifferences) {
    load(DIFFERENCE);
    try {
        checker = new ModelChecker(model.get(), withTrace(2, 1));
        ADD_FAILURE() << "accepted";
    } catch (const SystemException& e) {
        EXPECT_STREQ(e.what(), "$Cannot_find_slowest_or_fastest_trace_for_models_with_difference_constraints");
    }
    make(withTrace(2, 3));
    EXPECT_TRUE(checker->getHasDifferenceConstraints());
    EXPECT_EQ(checker->getExtrapolation(), 2);
}

// Representations 1 and 3 give a sweep-line list only when the model has a progress measure, and
// representation 2 gives bit-state hashing even then.
TEST_F(ModelCheckerTest, ListFactoriesFollowTheRepresentationAndTheModel) {
    struct Case {
        Flavour flavour;
        int representation;
        bool sweepLine;
        bool bitState;
    } cases[] = {
        {PLAIN, 1, false, false},
        {PROGRESS, 1, true, false},
        {PROGRESS, 3, true, false},
        {PROGRESS, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.representation);
        load(c.flavour);
        ServerOptions o;
        o.representation = c.representation;
        make(o);
        std::unique_ptr<PassedWaitingList> list(createPassedWaitingList());
        EXPECT_EQ(dynamic_cast<SharedSweepLinePassedWaitingList*>(list.get()) != nullptr, c.sweepLine);
        EXPECT_EQ(dynamic_cast<BitStateHashingPassedWaitingList*>(list.get()) != nullptr, c.bitState);
    }
    // A representation outside 0 to 3 fails every preparation.
    load(PLAIN);
    ServerOptions bad;
    bad.representation = 4;
    // EXPECT_THROW prevents the assignment, and load() has already cleared the checker, so it
    // stays null.
    EXPECT_THROW(checker = new ModelChecker(model.get(), bad), std::logic_error);
    EXPECT_EQ(checker.get(), nullptr);
    EXPECT_TRUE(clockTable().empty());
}

// Counts what passes a passed list.
class Counter : public pipeline::Sink<SuccessorPair> {
public:
    // As the end of the chain, the sink recycles each state it is given and accepts every pair.
    bool tryPut(SuccessorPair* pair) override {
        ++count;
        SymbolicState::recycle(pair->first);
        return true;
    }
    int count = 0;
};

// The passed list of representation 3 keeps the zones met, not their hull:
// a state in the hull of two passed zones but in neither is new.
TEST_F(ModelCheckerTest, TheHullRepresentationsPassedListIsExact) {
    load(PLAIN);
    ServerOptions o;
    o.representation = 3;
    make(o);
    Ref<System> system = checker->getSystem();
    std::unique_ptr<PassedList> list(createPassedList());
    list->setProperty(verifier::SYSTEM, system.get());
    Counter counter;
    list->connect(&counter);
    list->init();
    // x in [lo, hi] at A (x - y = 0 throughout).
    auto at = [&](int lo, int hi) {
        SymbolicState* s = system->getInitialState();
        // Delay lets x and y grow together from zero, so the constraints below select an x
        // interval while x - y stays 0.
        s->delay();
        // Bounds use the DBM encoding 2 * bound + 1 for a non-strict bound. For at(3, 4) the pair
        // is {1, 0, 9}, meaning x <= 4, and {0, 1, -5}, meaning -x <= -3.
        const dbm::constraint_t c[] = {{1, 0, hi * 2 + 1}, {0, 1, -lo * 2 + 1}};
        s->constrain(c, 2);
        return s;
    };
    SymbolicState* low = at(0, 1);
    SymbolicState* high = at(3, 4);
    list->add(low);
    list->add(high);
    // The zone x = 2 lies inside the hull [0, 4] of the two stored zones but inside neither of
    // them, so it is new and reaches the counter.
    SuccessorPair between(at(2, 2), ConstEdgeArray::empty());
    EXPECT_TRUE(list->tryPut(&between));
    // The zone x = 3 is contained in the stored zone [3, 4], so it is refused and the counter
    // stays at 1.
    SuccessorPair inside(at(3, 3), ConstEdgeArray::empty());
    EXPECT_FALSE(list->tryPut(&inside));
    EXPECT_EQ(counter.count, 1);
    list->finish();
    SymbolicState::recycle(low);
    SymbolicState::recycle(high);
}

TEST_F(ModelCheckerTest, ReuseKeepsOnlyACompleteStateSpaceUnderTheSameBounds) {
    enum Change { NOTHING, REUSE_OFF, CONSTANT, QUERY_DIFFERENCE, MODEL_DIFFERENCE, BIT_STATE,
                  CRITERION, LOWER_UPPER, SWEEP_LINE, FAILED_SEARCH };
    const struct {
        const char* name;
        Change change;
        bool kept;
    } cases[] = {
        {"same bounds", NOTHING, true},
        {"reuse off", REUSE_OFF, false},
        {"another clock constant", CONSTANT, false},
        {"a difference in the query", QUERY_DIFFERENCE, false},
        {"a difference in the model", MODEL_DIFFERENCE, false},
        {"bit-state hashing", BIT_STATE, false},
        {"a criterion", CRITERION, false},
        {"lower/upper no longer allowed", LOWER_UPPER, false},
        {"a sweep-line list", SWEEP_LINE, false},
        {"a search that threw", FAILED_SEARCH, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.change == MODEL_DIFFERENCE ? DIFFERENCE : c.change == SWEEP_LINE ? PROGRESS : PLAIN);
        ServerOptions o;
        o.reuse = c.change != REUSE_OFF;
        if (c.change == BIT_STATE)
            o.representation = 2;
        if (c.change == CRITERION)
            o = withTrace(2, 3), o.reuse = true;
        make(o);
        Ref<System> before = checker->getSystem();
        ExtrapolationInfo query;
        if (c.change == CONSTANT)
            query.upperBounds[1] = 7;
        if (c.change == QUERY_DIFFERENCE)
            query.differences.insert(dbm::constraint_t{1, 2, 3});
        if (c.change == FAILED_SEARCH)
            checker->markStateSpaceIncomplete();
        // The second argument is false only in the LOWER_UPPER case, where lower/upper
        // extrapolation is no longer allowed.
        checker->prepare(query, c.change != LOWER_UPPER);
        ASSERT_NE(checker->getSystem().get(), nullptr);
        EXPECT_EQ(checker->getSystem().get() == before.get(), c.kept);
        // A second preparation with the same bounds keeps what the first built,
        // unless something forbids reuse for good.
        Ref<System> after = checker->getSystem();
        checker->prepare(query, c.change != LOWER_UPPER);
        // After one rebuild, the same query finds matching bounds for a new constant, a dropped
        // lower/upper permission or a cleared incomplete mark. Turning reuse off, differences,
        // bit-state hashing, a criterion and a sweep-line list prevent reuse on every preparation.
        const bool keptForGood = c.change == NOTHING || c.change == CONSTANT || c.change == LOWER_UPPER ||
                                 c.change == FAILED_SEARCH;
        EXPECT_EQ(checker->getSystem().get() == after.get(), keptForGood);
    }
}

// Queries answered in turn: a kept state space is the first query's list,
// stored states and all; a rebuilt one starts empty, and a search that finds
// the initial state stores only that one.
TEST_F(ModelCheckerTest, QueriesInTurnKeepOrRebuildTheStateSpace) {
    // The invariant v >= 0 holds in every state, so its search covers the whole state space, while
    // P.A already holds in the initial state.
    const char* const full = "A[] v >= 0";
    const char* const initial = "E<> P.A";
    ServerOptions reuse;
    reuse.reuse = true;
    ServerOptions noReuse;
    ServerOptions bitState = reuse;
    bitState.representation = 2;
    bitState.hashsize = 16; // a small table: each search clears it
    ServerOptions criterion = withTrace(2, 3);
    criterion.reuse = true;
    const struct {
        const char* name;
        Flavour flavour;
        ServerOptions options;
        // The variable v is never assigned, so 1 / v divides by zero and the search ends with an
        // error.
        const char* failing; // a query between the two whose search throws
        const char* second;
        bool kept;
    } cases[] = {
        {"same bounds", PLAIN, reuse, nullptr, initial, true},
        {"reuse off", PLAIN, noReuse, nullptr, initial, false},
        {"another clock constant", PLAIN, reuse, nullptr, "E<> P.A and y < 7", false},
        {"a difference in the query", PLAIN, reuse, nullptr, "E<> P.A and x - y < 1", false},
        {"a difference in the model", DIFFERENCE, reuse, nullptr, initial, false},
        {"bit-state hashing", PLAIN, bitState, nullptr, initial, false},
        {"a criterion", PLAIN, criterion, nullptr, initial, false},
        {"a deadlock query after a plain one", PLAIN, reuse, nullptr, "E<> P.A and not deadlock", false},
        {"a sweep-line list", PROGRESS, reuse, nullptr, initial, false},
        {"a search that threw", PLAIN, reuse, "E<> P.B and 1 / v == 1", initial, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.flavour);
        make(c.options);
        Ref<PropertyBuilder> builder = checker->createPropertyBuilder();
        // A single builder serves every query in a case, and the check for exactly one property
        // means that each parse replaces the properties of the previous one.
        auto answer = [&](const char* text) {
            builder->parseString(text);
            EXPECT_FALSE(model->hasErrors()) << text;
            EXPECT_EQ(builder->getProperties().size(), 1u) << text;
            Ref<modelqueries::QueryJob> job = new modelqueries::QueryJob(builder->getProperties().front());
            checker->run(job.get());
            return job;
        };
        Ref<modelqueries::QueryJob> first = answer(full);
        // Bit-state hashing may miss states: the invariant only maybe holds.
        EXPECT_EQ(first->status, c.options.representation == 2 ? AbstractJob::MAYBE : AbstractJob::SATISFIED);
        // The count must be read while the first search's list still exists, because stored()
        // returns -1 once its provider has gone.
        const std::int64_t stored = first->stored();
        Ref<System> system = checker->getSystem();
        if (c.failing != nullptr) {
            EXPECT_EQ(answer(c.failing)->status, AbstractJob::ERROR);
            EXPECT_TRUE(model->hasErrors());
            model->clearErrors();
        }
        Ref<modelqueries::QueryJob> second = answer(c.second);
        EXPECT_EQ(second->status, AbstractJob::SATISFIED);
        EXPECT_EQ(checker->getSystem().get() == system.get(), c.kept);
        // Bit-state hashing keeps no count of stored states, and the sweep
        // line drops the states behind it.
        if (c.options.representation != 2 && c.flavour != PROGRESS) {
            EXPECT_GE(stored, 1);
            // A kept state space reports the first search's count again, while a rebuilt one
            // stores only the initial state, where P.A already holds.
            EXPECT_EQ(second->stored(), c.kept ? stored : 1);
        }
    }
}

} // namespace
