/*
 * Tests the sweep-line passed-waiting list from createSweepLinePassedWaitingList, alone and
 * against the exact list from createStoragePassedWaitingList. A progress measure is a pair of a
 * guard and a value expression. IntegerValue makes both read state integers, so layers follow the
 * integers a test chooses. makeList sets SYSTEM and REUSE_KEYS, connects a RecordingSink and calls
 * init. States then enter through tryPut and leave through get, unpack and release. Layer counts
 * and statistics are read through SharedSweepLinePassedWaitingList.
 */
#include "verifier/SharedSweepLinePassedWaitingList.h"
#include "verifier/SimplePassedWaitingList.h"
#include "verifier/keys.h"

#include "runtime/Exceptions.h"
#include "runtime/TrivialExpression.h"

#include "RecordingSink.h"
#include "StoreNetwork.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using Successor = PassedWaitingList::Successor;
using Measures = SharedSweepLinePassedWaitingList::ProgressMeasures;

// The value of integer variable i.
class IntegerValue : public TrivialExpression {
public:
    // evaluate returns integers[i] of the state with no range check on i. accept visits nothing,
    // so the expression shows no subexpressions.
    explicit IntegerValue(int i) : i(i) {}
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState* state) override { return state->getIntegers()[i]; }

private:
    int i;
};

Ref<Expression> value(int i) { return Ref<Expression>(new IntegerValue(i)); }

// Each pair is a guard, with nullptr for none as used below, and a value. They are copied into
// Measures in the order given.
Measures measures(std::vector<std::pair<Ref<Expression>, Ref<Expression>>> list) {
    return Measures(list.begin(), list.end());
}

// Used as the PRUNING cost, so a state's cost is its second integer.
int integerCost(SymbolicState* s) { return s->integers[1]; }
// Negated, so among states the priority order sees, one with a larger first integer gets a smaller
// priority.
int priorityOfFirst(SymbolicState* s) { return -s->integers[0]; }

class SweepLineTest : public ::testing::Test {
protected:
    StoreNetwork net{1, 3, 1, 2};
    RecordingSink sink;

    // The order of calls is properties, then connect, then init. REUSE_KEYS is given the address
    // of the parameter reuseKeys.
    std::unique_ptr<PassedWaitingList> makeList(const Measures& m, bool reuseKeys = true, int order = 0) {
        PassedWaitingList* list = createSweepLinePassedWaitingList(order, 0, m);
        list->setProperty(verifier::SYSTEM, net.system);
        list->setProperty(verifier::REUSE_KEYS, &reuseKeys);
        list->connect(&sink);
        list->init();
        return std::unique_ptr<PassedWaitingList>(list);
    }
    // A reference dynamic_cast throws std::bad_cast if the list is of another type.
    static SharedSweepLinePassedWaitingList& sweep(PassedWaitingList& list) {
        return dynamic_cast<SharedSweepLinePassedWaitingList&>(list);
    }
    // The zone comes from net.box over the given pair, so two calls with nested pairs give nested
    // zones.
    SymbolicState* make(int a, int b, std::pair<int, int> box = {0, 1}) {
        return net.state({0}, {a, b}, net.box({box}));
    }
    // The list's answer is passed on: false means it refused the state.
    bool offer(PassedWaitingList& list, SymbolicState* s) {
        Successor pair(s, ConstEdgeArray());
        return list.tryPut(&pair);
    }
    // The integers of the next waiting state, released as passed; {} when none.
    std::vector<int> take(PassedWaitingList& list) {
        SymbolicStateReference* ref = nullptr;
        if (!list.get(&ref)) return {};
        SymbolicState* s = net.system->newState();
        ref->unpack(s);
        std::vector<int> out = StoreNetwork::integersOf(*s);
        ref->release(false);
        SymbolicState::recycle(s);
        return out;
    }
};

// Worked trace with measure = first integer: 5 opens layer 2; a second 5 joins it; 2 is behind and
// opens layer 3; 7 is ahead and opens layer 4. Gets then yield 5,1, then 7,0, then 2,0.
TEST_F(SweepLineTest, LayersFollowTheProgressOfEachState) {
    std::unique_ptr<PassedWaitingList> list = makeList(measures({{nullptr, value(0)}}));
    SharedSweepLinePassedWaitingList& s = sweep(*list);
    EXPECT_EQ(s.layerCount(), 1u) << "the permanent first layer";
    offer(*list, make(5, 0));
    EXPECT_EQ(s.layerCount(), 2u);
    EXPECT_EQ(take(*list), (std::vector<int>{5, 0}));
    offer(*list, make(5, 1)); // equal progress: the current layer
    EXPECT_EQ(s.layerCount(), 2u);
    offer(*list, make(2, 0)); // behind: a layer before the current one
    EXPECT_EQ(s.layerCount(), 3u);
    offer(*list, make(7, 0));
    EXPECT_EQ(s.layerCount(), 4u);
    EXPECT_EQ(take(*list), (std::vector<int>{5, 1}));
    EXPECT_EQ(take(*list), (std::vector<int>{7, 0})) << "the sweep goes on first";
    EXPECT_EQ(take(*list), (std::vector<int>{2, 0})) << "then comes back for the state behind";
    EXPECT_TRUE(take(*list).empty());
    // Passed layers are given up, but the state that fell behind is kept.
    EXPECT_TRUE(offer(*list, make(5, 0)));
    EXPECT_TRUE(offer(*list, make(7, 0)));
    EXPECT_FALSE(offer(*list, make(2, 0)));
}

TEST_F(SweepLineTest, AnIncomparableStateCountsAsBehindAndAFalseGuardAsMinusInfinity) {
    // Any nonzero value counts as true.
    Ref<Expression> guard = value(1); // holds when the second integer is not 0
    std::unique_ptr<PassedWaitingList> list = makeList(measures({{nullptr, value(0)}, {guard, value(1)}}));
    SharedSweepLinePassedWaitingList& s = sweep(*list);
    offer(*list, make(1, 5));
    take(*list);
    // Against (1, 5), the first measure rises and the second falls. Such a state is incomparable
    // and is placed behind, giving a third layer.
    offer(*list, make(2, 4)); // greater in one, smaller in the other
    EXPECT_EQ(s.layerCount(), 3u);
    while (!take(*list).empty()) {
    }
    EXPECT_FALSE(offer(*list, make(2, 4))) << "kept for good: it fell behind";
    EXPECT_TRUE(offer(*list, make(1, 5))) << "its layer was given up";

    std::unique_ptr<PassedWaitingList> fresh = makeList(measures({{guard, value(0)}}));
    // With the guard false, the measure gives no progress, so the state joins the permanent first
    // layer and no layer is added.
    offer(*fresh, make(3, 0)); // guard false: the first layer's progress
    EXPECT_EQ(sweep(*fresh).layerCount(), 1u);
    EXPECT_EQ(take(*fresh), (std::vector<int>{3, 0}));
}

// Each taken state k offers k + 1 up to 30, so progress rises strictly. Statistic 1 must never
// exceed 2 along the way and must be 0 once the list is empty. The step assertion stops a runaway
// loop, since only 31 takes are expected.
TEST_F(SweepLineTest, StrictlyIncreasingProgressKeepsOnlyTheLiveLayers) {
    std::unique_ptr<PassedWaitingList> list = makeList(measures({{nullptr, value(0)}}));
    offer(*list, make(0, 0));
    int64_t most = 0;
    for (int step = 0;; ++step) {
        std::vector<int> got = take(*list);
        if (got.empty()) break;
        most = std::max(most, sweep(*list).getStatistic(1));
        if (got[0] < 30) offer(*list, make(got[0] + 1, 0));
        ASSERT_LT(step, 100);
    }
    EXPECT_LE(most, 2);
    EXPECT_EQ(sweep(*list).getStatistic(1), 0);
}

TEST_F(SweepLineTest, ARepeatedlyCoveredPassedStateIsExploredAgain) {
    // Breadth first reuses keys: each covering state takes over the key that
    // the layer passed, and must be queued again every time.
    std::unique_ptr<PassedWaitingList> list = makeList(measures({{nullptr, value(0)}}));
    // The boxes are {2, 2}, then {2, 3}, {1, 4} and {1, 5} for k = 1, 2, 3. Each strictly contains
    // the last, so every offer covers the state just passed and must be accepted and queued.
    offer(*list, make(1, 0, {2, 2}));
    for (int k = 1; k <= 3; ++k) {
        ASSERT_FALSE(take(*list).empty()) << k;
        EXPECT_TRUE(offer(*list, make(1, 0, {2 - k / 2, 2 + k})));
    }
    EXPECT_FALSE(take(*list).empty());
    EXPECT_TRUE(take(*list).empty());
}

TEST_F(SweepLineTest, CostBoundPriorityFunctionAndRefusedOperations) {
    // Order 2 makes the list ordered by priority.
    std::unique_ptr<PassedWaitingList> list = makeList(measures({{nullptr, value(0)}}), true, 2);
    list->setProperty(verifier::PRIORITYFUNCTION, reinterpret_cast<void*>(&priorityOfFirst));
    list->setProperty(verifier::PRUNING, reinterpret_cast<void*>(&integerCost));
    int bound = 3;
    // (1, 3) has cost 3 against bound 3 and is refused, so a cost equal to the bound is refused
    // too.
    list->setProperty(verifier::MINCOST, &bound);
    SymbolicState* refused = make(1, 3);
    EXPECT_FALSE(offer(*list, refused));
    SymbolicState* next = net.system->newState();
    // The pool hands back the most recently recycled state first, which is what lets this pointer
    // comparison work.
    EXPECT_EQ(next, refused) << "a refused state goes back to the pool";
    SymbolicState::recycle(next);
    // A layer made after the function arrived orders by it.
    offer(*list, make(4, 1, {0, 1}));
    offer(*list, make(4, 2, {0, 1}));
    // Both states have priority -4. The later put comes out first, as in PriorityOrder's tie rule.
    EXPECT_EQ(take(*list), (std::vector<int>{4, 2}));

    SymbolicState* s = make(1, 1);
    try {
        // addPassed must throw Bug with the message "Not implemented"; reaching the next line is a
        // failure.
        list->addPassed(s);
        ADD_FAILURE();
    } catch (const Bug& e) {
        EXPECT_STREQ(e.what(), "Not implemented");
    }
    SymbolicState::recycle(s);
    EXPECT_EQ(list->createEnumerator(), nullptr);
    EXPECT_THROW(sweep(*list).getStatistic(3), Bug);
    // A nonzero second argument, or order 3, makes the factory return nullptr.
    EXPECT_EQ(createSweepLinePassedWaitingList(0, 2, Measures()), nullptr);
    EXPECT_EQ(createSweepLinePassedWaitingList(3, 0, Measures()), nullptr);
}

// A random network of two processes over two clocks and two integers in
// 0..3, searched breadth and depth first with the exact list and with the
// sweep-line list: both reach the same zones in every discrete part.
struct RandomEdge {
    int process, from, to;
    int guardInteger, guardValue; // guardInteger -1: none
    int clock, lower;             // clock 0: no clock guard
    int reset;                    // 0: none
    int integer, delta;           // integer -1: no update
};

class SweepLineSearchTest : public ::testing::Test {
protected:
    StoreNetwork net{2, 3, 2, 2};
    std::vector<RandomEdge> edges;

    // A guard on clock c with lower bound l is applied as 0 - c <= -l, that is c >= l. An empty
    // result discards the clone. Integers are clamped to 0..3. The zone is delayed and then
    // extrapolated with bound 3 on both clocks, above the largest lower bound of 3, so zones stay
    // finite. Every successor is offered whatever tryPut answers.
    void successors(SymbolicState* s, PassedWaitingList& list) {
        const int32_t max[] = {0, 3, 3};
        for (const RandomEdge& e : edges) {
            if (s->locations[e.process]->getLocalIndex() != e.from) continue;
            if (e.guardInteger >= 0 && s->integers[e.guardInteger] != e.guardValue) continue;
            SymbolicState* t = s->clone();
            if (e.clock != 0 && !t->zone.constrain(0, uint32_t(e.clock), dbm::rawLe(-e.lower))) {
                SymbolicState::recycle(t);
                continue;
            }
            if (e.reset != 0) t->zone.resetClock(uint32_t(e.reset), 0);
            t->locations[e.process] = net.system->getProcess(e.process)->getLocation(e.to);
            if (e.integer >= 0) t->integers[e.integer] = std::min(3, std::max(0, t->integers[e.integer] + e.delta));
            t->zone.delay();
            t->zone.extrapolateMaxConstants(max);
            Successor pair(t, ConstEdgeArray());
            list.tryPut(&pair);
        }
    }

    // The search starts from locations 0, integers 0 and the delayed zero zone, and stops after
    // 100000 steps. It then merges what reached the sink by locations followed by integers,
    // uniting zones with the same key. So two lists are compared by what they passed on, not by
    // what they stored.
    std::map<std::vector<int>, dbm::fed_t> search(PassedWaitingList& list, RecordingSink& sink) {
        dbm::fed_t zero(net.dim());
        zero.setZero();
        zero.delay();
        SymbolicState* init = net.state({0, 0}, {0, 0}, zero);
        Successor pair(init, ConstEdgeArray());
        list.tryPut(&pair);
        SymbolicStateReference* ref;
        int64_t steps = 0;
        while (list.get(&ref)) {
            SymbolicState* s = net.system->newState();
            ref->unpack(s);
            // The flag given to release is whether the unpacked state's stored field is 0.
            ref->release(s->stored == 0);
            successors(s, list);
            SymbolicState::recycle(s);
            if (++steps > 100000) break;
        }
        std::map<std::vector<int>, dbm::fed_t> reached;
        for (const Received& r : sink.received) {
            std::vector<int> discrete = r.locations;
            discrete.insert(discrete.end(), r.integers.begin(), r.integers.end());
            auto it = reached.find(discrete);
            if (it == reached.end())
                reached.emplace(discrete, r.zone);
            else
                it->second.unionWith(r.zone);
        }
        return reached;
    }
};

TEST_F(SweepLineSearchTest, ReachesWhatTheExactListReaches) {
    // A fixed seed makes every round the same on each run.
    std::mt19937 random(99);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    const Measures progress = measures({{nullptr, value(0)}, {value(1), value(1)}});
    for (int round = 0; round < 16; ++round) {
        edges.clear();
        for (int k = 0; k < 14; ++k) {
            RandomEdge e;
            e.process = pick(2);
            e.from = pick(3);
            e.to = pick(3);
            // The values run from -2 to 1, and -2 is folded into -1 below, so half the edges have
            // no integer guard.
            e.guardInteger = pick(4) - 2; // half of them unguarded
            e.guardValue = pick(4);
            if (e.guardInteger < -1) e.guardInteger = -1;
            e.clock = pick(3);
            e.lower = pick(4);
            e.reset = pick(3);
            // -1 to 1, where -1 means no update.
            e.integer = pick(3) - 1;
            e.delta = pick(4) == 0 ? -1 : 1; // some measures regress
            edges.push_back(e);
        }
        for (int order : {0, 1}) {
            // Keys are reused only for breadth-first order 0, as in
            // ARepeatedlyCoveredPassedStateIsExploredAgain.
            bool reuse = order == 0;
            RecordingSink exactSink, sweepSink;
            std::unique_ptr<PassedWaitingList> exact(createStoragePassedWaitingList(order, 0));
            std::unique_ptr<PassedWaitingList> sweepLine(createSweepLinePassedWaitingList(order, 0, progress));
            for (auto entry : {std::make_pair(exact.get(), &exactSink), std::make_pair(sweepLine.get(), &sweepSink)}) {
                entry.first->setProperty(verifier::SYSTEM, net.system);
                entry.first->setProperty(verifier::REUSE_KEYS, &reuse);
                entry.first->connect(entry.second);
                entry.first->init();
            }
            const auto expected = search(*exact, exactSink);
            const auto got = search(*sweepLine, sweepSink);
            ASSERT_EQ(got.size(), expected.size()) << "round " << round << " order " << order;
            for (const auto& e : expected) {
                auto it = got.find(e.first);
                ASSERT_NE(it, got.end()) << "round " << round;
                // Each discrete part must have exactly the same union of zones under both lists,
                // not just overlapping or included zones.
                EXPECT_EQ(it->second.exactRelation(e.second), dbm::Equal) << "round " << round;
            }
        }
    }
}

} // namespace
