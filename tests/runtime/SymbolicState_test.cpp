/*
 * Exercises symbolic states of the fixture's three-process network. It covers the state pool, zone
 * sharing between copies, the containment relation with and without a state measure, and urgency
 * and committedness of locations. It also covers urgent synchronisation, loop entries, invariants
 * and the decorators that evaluate expressions against a state. States come from the System and
 * are recycled before each test ends. The text form from writeProtocol is compared with literals
 * and with files under TEMPEX_TEST_DATA.
 */
#include "runtime/SymbolicState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixture.h"
#include "runtime/ConstEdgeArray.h"
#include "runtime/SimulatingStateDecorator.h"
#include "runtime/StepBackRecorder.h"

namespace {

using namespace testing_runtime;

class SymbolicStates : public RuntimeTest {
protected:
    // The network is built only after the base setup and deleted before the base teardown, so it
    // never outlives the fixture's own state.
    void SetUp() override {
        RuntimeTest::SetUp();
        net = new ThreeProcesses();
    }
    void TearDown() override {
        delete net;
        RuntimeTest::TearDown();
    }
    SymbolicState* initial() { return net->system()->getInitialState(); }

    ThreeProcesses* net = nullptr;
};

TEST_F(SymbolicStates, APoolIsLastInFirstOutAndKeepsWhatARecycledStateHad) {
    System* sys = net->system();
    SymbolicState* fresh = sys->newState();
    EXPECT_EQ(fresh->traceId, -1);
    EXPECT_EQ(fresh->stored, 0);
    EXPECT_TRUE(fresh->zone.isEmpty());
    EXPECT_EQ(fresh->zone.getDimension(), 3u);
    EXPECT_EQ(fresh->processCount, 3);
    EXPECT_EQ(fresh->integers.getCount(), 2);
    EXPECT_EQ(fresh->metas.getCount(), 1);
    EXPECT_EQ(fresh->owner, sys);

    SymbolicState* second = sys->newState();
    // 2^33 = 8589934592 checks that the full 64-bit trace id survives a trip through the pool.
    fresh->traceId = int64_t(1) << 33; // beyond 2^31 records
    fresh->stored = 1;
    SymbolicState::recycle(fresh);
    SymbolicState::recycle(second);
    EXPECT_EQ(sys->getPoolSize(), 2u);
    // The pool is last in, first out: second went in last, so it comes out first, and neither is
    // reset on the way.
    EXPECT_EQ(sys->newState(), second);
    SymbolicState* again = sys->newState();
    EXPECT_EQ(again, fresh);
    EXPECT_EQ(again->traceId, int64_t(1) << 33);
    EXPECT_EQ(again->getTraceId(), int64_t(1) << 33);
    EXPECT_EQ(again->stored, 1);
    SymbolicState::recycle(again);
    SymbolicState::recycle(second);
}

#ifndef NDEBUG
// Debug builds refuse a state that the pool already holds: it would be
// handed out twice.
TEST_F(SymbolicStates, ThePoolRefusesAStateItAlreadyHolds) {
    System* sys = net->system();
    SymbolicState* s = sys->newState();
    SymbolicState::recycle(s);
    // The death test runs in a child process, so the parent's pool still holds s exactly once.
    EXPECT_DEATH(SymbolicState::recycle(s), "recycled twice");
    EXPECT_EQ(sys->getPoolSize(), 1u);
    // Taken again, it may go back again.
    EXPECT_EQ(sys->newState(), s);
    SymbolicState::recycle(s);
}
#endif

TEST_F(SymbolicStates, CopiesShareTheZoneAndCloneDiscreteKeepsTheTakenZone) {
    SymbolicState* s = initial();
    s->delay();
    s->traceId = 12;
    s->stored = 1;
    s->integers[1] = 9;
    s->metas[0] = 4;

    SymbolicState* c = s->clone();
    EXPECT_EQ(c->zone.getRecord(), s->zone.getRecord()); // no matrix copied
    EXPECT_TRUE(c->equal(*s));
    EXPECT_EQ(c->traceId, 12);
    EXPECT_EQ(c->stored, 1);
    EXPECT_EQ(c->metas[0], 4);
    // Code 3 means each zone contains the other; the cases below use 1 for this containing the
    // other, 2 for the reverse and 0 for neither.
    EXPECT_EQ(c->relation(*s), 3);

    // The next taken state is c again, with c's zone; cloneDiscrete keeps it.
    c->zone.setZero();
    // This record is remembered so that the next state taken from the pool, which is c, can be
    // shown to keep it.
    const dbm::fedrecord_t* taken = c->zone.getRecord();
    SymbolicState::recycle(c);
    SymbolicState* d = s->cloneDiscrete();
    EXPECT_EQ(d, c);
    EXPECT_EQ(d->zone.getRecord(), taken);
    // Still equal to s although the zones differ, since the zero zone replaced the delayed one.
    EXPECT_TRUE(d->equal(*s));
    EXPECT_EQ(d->integers[1], 9);
    EXPECT_EQ(d->traceId, 12);

    // Metas and zones take no part in equality.
    d->metas[0] = 0;
    EXPECT_TRUE(d->equal(*s));
    d->integers[0] = 5;
    EXPECT_FALSE(d->equal(*s));
    // Differing discrete parts give 0 whatever the zones are.
    EXPECT_EQ(d->relation(*s), 0);

    *d = *s;
    EXPECT_EQ(d->zone.getRecord(), s->zone.getRecord());
    EXPECT_EQ(d->metas[0], 4);
    SymbolicState::recycle(d);
    SymbolicState::recycle(s);
}

// The measure is read from the first meta, so each case sets metas[0] on both states.
int measureOfMeta(const SymbolicState& s) { return s.metas[0]; }

TEST_F(SymbolicStates, RelationIsWeighedByTheStateMeasure) {
    SymbolicState* small = initial();      // the zero zone
    SymbolicState* large = small->clone(); // after delay
    large->delay();
    SymbolicState* other = small->clone();
    other->zone.setInit();
    other->zone.constrain(0, 1, dbm::rawLe(-1)); // x >= 1: meets neither

    struct Case {
        SymbolicState *a, *b;
        bool measured;
        int ma, mb, expected;
    } cases[] = {
        {large, small, false, 0, 0, 1}, {small, large, false, 0, 0, 2}, {small, small, false, 0, 0, 3},
        {small, other, false, 0, 0, 0},
        // r = 1: kept when the other is not better.
        {large, small, true, 1, 1, 1}, {large, small, true, 1, 2, 1}, {large, small, true, 2, 1, 0},
        // r = 2: kept when this is not better.
        {small, large, true, 1, 1, 2}, {small, large, true, 2, 1, 2}, {small, large, true, 1, 2, 0},
        // r = 3: the better measure wins.
        {small, small, true, 1, 1, 3}, {small, small, true, 2, 1, 2}, {small, small, true, 1, 2, 1},
        {small, other, true, 1, 1, 0},
    };
    // When a case compares a state with itself, b is this twin so that setting b's measure does
    // not overwrite a's.
    SymbolicState* twin = small->clone(); // equal zones, its own measure
    for (const Case& c : cases) {
        setStateMeasure(c.measured ? measureOfMeta : nullptr);
        SymbolicState* b = c.b == c.a ? twin : c.b;
        c.a->metas[0] = c.ma;
        b->metas[0] = c.mb;
        // A smaller measure counts as better. Equal zones with ma = 2, mb = 1 give 2, so a counts
        // as covered by b; with 1 and 2 they give 1.
        EXPECT_EQ(c.a->relation(*b), c.expected) << c.ma << " " << c.mb;
    }
    // Cleared so later tests see the unmeasured relation; with no measure set, stateMeasure
    // answers 0.
    setStateMeasure(nullptr);
    EXPECT_EQ(stateMeasure(*small), 0);
    for (SymbolicState* s : {small, large, other, twin}) SymbolicState::recycle(s);
}

TEST_F(SymbolicStates, UrgentAndCommittedLocations) {
    SymbolicState* s = initial();
    struct Case {
        int p, q, r;
        bool urgentOrCommitted, committed;
    } cases[] = {{0, 0, 0, false, false}, {0, 1, 0, true, true}, {0, 0, 1, true, false}, {1, 1, 1, true, true}};
    for (const Case& c : cases) {
        s->locations[0] = net->location(0, c.p);
        s->locations[1] = net->location(1, c.q);
        s->locations[2] = net->location(2, c.r);
        EXPECT_EQ(s->hasUrgentOrCommittedLocation(), c.urgentOrCommitted);
        EXPECT_EQ(s->hasCommittedLocation(), c.committed);
    }
    SymbolicState::recycle(s);
}

TEST_F(SymbolicStates, EnabledUrgentSynchronisationUsesOnlyDiscreteGuards) {
    SymbolicState* s = initial();
    struct Case {
        int i, p;
        bool expected;
    } cases[] = {
        {0, 0, true},  // a! (guard 0 <= i <= 1; its clock guard x >= 2 is not consulted) meets a?
        {2, 0, false}, // a! disabled, b! disabled
        {4, 0, true},  // b! enabled
        {0, 1, false}, // P at B: Q's a? has no partner
    };
    for (const Case& c : cases) {
        // integers[0] is the i that the per-case comments refer to.
        s->integers[0] = c.i;
        s->locations[0] = net->location(0, c.p);
        EXPECT_EQ(s->hasEnabledUrgentSync(), c.expected) << c.i << " " << c.p;
    }
    SymbolicState::recycle(s);
}

TEST_F(SymbolicStates, NoUrgentChannelMeansNoUrgentSync) {
    SymbolicState* s = initial();
    clearChannels();
    EXPECT_FALSE(s->hasEnabledUrgentSync());
    SymbolicState::recycle(s);
}

TEST_F(SymbolicStates, LoopEntriesOfTheMovingProcesses) {
    SymbolicState* s = initial(); // A, C, E: all loop entries
    std::vector<Edge*> pb = array({net->pb}), qa = array({net->qa});
    // Default and empty() edge arrays are both accepted. Like P's edge pb, they report false while
    // every process sits at its first location.
    EXPECT_FALSE(s->reachesNoLoopEntry(ConstEdgeArray()));
    EXPECT_FALSE(s->reachesNoLoopEntry(ConstEdgeArray::empty()));
    EXPECT_FALSE(s->reachesNoLoopEntry(ConstEdgeArray(pb.data())));
    s->locations[0] = net->location(0, 1);
    s->locations[1] = net->location(1, 1);
    EXPECT_TRUE(s->reachesNoLoopEntry(ConstEdgeArray(pb.data())));
    EXPECT_TRUE(s->reachesNoLoopEntry(ConstEdgeArray(qa.data())));
    SymbolicState::recycle(s);
}

TEST_F(SymbolicStates, InvariantsStopAtTheFirstThatFails) {
    SymbolicState* s = initial();
    std::vector<int> log;
    // The log stops at {0,1}: the second invariant yields false, so the third is never evaluated.
    net->location(0, 0)->setInvariant(Ref<Expression>(new Logged(&log, 0, 1)), "");
    net->location(1, 0)->setInvariant(Ref<Expression>(new Logged(&log, 1, 0)), "");
    net->location(2, 0)->setInvariant(Ref<Expression>(new Logged(&log, 2, 1)), "");
    EXPECT_FALSE(s->satisfiesInvariants());
    EXPECT_EQ(log, (std::vector<int>{0, 1}));

    // Clock invariants restrict the zone.
    net->location(0, 0)->setInvariant(clocks({le(2, 3)}), "y <= 3");
    net->location(1, 0)->setInvariant(nullptr, "");
    net->location(2, 0)->setInvariant(constant(1), "");
    s->delay();
    EXPECT_TRUE(s->satisfiesInvariants());
    // The first coordinate is the reference clock, held at 0.
    double inside[3] = {0, 3, 3}, outside[3] = {0, 3.5, 3.5};
    EXPECT_TRUE(s->zone.containsRealPoint(inside, 3));
    EXPECT_FALSE(s->zone.containsRealPoint(outside, 3));
    SymbolicState::recycle(s);
}

TEST_F(SymbolicStates, DecoratorsHideOrCopyTheState) {
    SymbolicState* s = initial();
    s->traceId = 5;
    Ref<Expression> update = sequence({Ref<Expression>(new SetInt(0, 8)), Ref<Expression>(new ResetClock(1, 2))});

    ConstStateDecorator hidden(s);
    EXPECT_EQ(hidden.getIntegers(), nullptr);
    EXPECT_EQ(hidden.getMetas(), nullptr);
    EXPECT_EQ(hidden.getSymbolicState(), nullptr);
    EXPECT_EQ(hidden.getLocation(2), s->locations[2]);
    EXPECT_EQ(hidden.getTraceId(), 5);
    // Holds although the state's zone is only the zero point, so this decorator answers the clock
    // guard without consulting the zone.
    EXPECT_TRUE(clocks({ge(1, 9)})->evaluate(&hidden));

    SimulatingStateDecorator simulated(s);
    // The simulating decorator reads the initial values, 3 and 7, and the update then writes 8
    // into its own copy only.
    EXPECT_EQ(simulated.getIntegers()[1], 3);
    EXPECT_EQ(simulated.getMetas()[0], 7);
    update->evaluate(&simulated);
    EXPECT_EQ(simulated.getIntegers()[0], 8);

    StepBackRecorder recorder(s);
    // The recorder answers 1 and keeps the guards instead of applying them. x >= 9 is stored as
    // row 0, column 1 with bound rawLe(-9), and y < 4 as rawLt(4).
    EXPECT_EQ(clocks({ge(1, 9), lt(2, 4)})->evaluate(&recorder), 1);
    update->evaluate(&recorder);
    ASSERT_EQ(recorder.constraints.size(), 2u);
    EXPECT_EQ(recorder.constraints[0].i, 0u);
    EXPECT_EQ(recorder.constraints[0].j, 1u);
    EXPECT_EQ(recorder.constraints[0].raw, dbm::rawLe(-9));
    EXPECT_EQ(recorder.constraints[1].raw, dbm::rawLt(4));
    // The clock reset from the update is kept as a (clock, value) pair rather than applied.
    EXPECT_EQ(recorder.resets, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(recorder.getIntegers()[0], 8);

    // The state itself is untouched.
    EXPECT_EQ(s->integers[0], 0);
    EXPECT_TRUE(s->zone.hasZeroPoint());
    EXPECT_EQ(s->zone.size(), 1u);
    double zero[3] = {0, 0, 0};
    EXPECT_TRUE(s->zone.containsRealPoint(zero, 3));
    SymbolicState::recycle(s);
}

TEST_F(SymbolicStates, DecoratorBuffersFollowLargeValueVectors) {
    SymbolicState* small = initial();
    StepBackRecorder reused(small);
    reused.resetClock(1, 0);
    EXPECT_EQ(clocks({ge(1, 9)})->evaluate(&reused), 1);

    for (int k = 0; k < 300; ++k) integerVariableTable().add("v" + std::to_string(k), 0, 1000, k);
    Ref<System> big(new System(0));
    SymbolicState* s = big->newState();
    s->integers.setInitial(integerVariableTable());
    StepBackRecorder recorder(s);
    // The 300 new variables follow the two already in the table, so v299 sits at 2 + 299 = 301
    // with initial value 299.
    EXPECT_EQ(recorder.getIntegers()[301], 299);

    // Rebound, a recorder grows its buffers and forgets what it recorded;
    // back on a small state it sees that state's values again.
    reused.rebind(s);
    // After rebinding, the recorder reads the large state's values and has dropped the reset and
    // guard recorded on the small state.
    EXPECT_EQ(reused.getIntegers()[301], 299);
    EXPECT_TRUE(reused.constraints.empty());
    EXPECT_TRUE(reused.resets.empty());
    reused.rebind(small);
    EXPECT_EQ(reused.getIntegers()[1], 3);
    SymbolicState::recycle(s);
    SymbolicState::recycle(small);
}

// ---- The state text form ----------------------------------------------------

std::string readFile(const std::string& name) {
    // Binary mode keeps line endings as stored, so the text compares byte for byte.
    std::ifstream in(std::string(TEMPEX_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

using StateText = RuntimeTest;

/// Two processes at local locations 1 and 0; ints (3); metas m = 7, #depth = 2.
struct TextCase {
    NetworkBuilder net{4};
    SymbolicState* s;

    // Clocks, variables and processes are added in this order before finish. The state is placed
    // at P's B and Q's C, with initial values and the initial zone.
    explicit TextCase(bool withTauClock) {
        addClock("t(0)");
        addClock("x");
        if (withTauClock) addClock("#tau");
        integerVariableTable().add("i", 0, 5, 3);
        metaVariableTable().add("m", 0, 9, 7);
        metaVariableTable().add("#depth", 0, 2147483647, 2);
        net.process("P", {"A", "B"});
        net.process("Q", {"C", "D"});
        net.finish();
        s = net.system->newState();
        s->locations[0] = net.system->getProcess(0)->getLocation(1);
        s->locations[1] = net.system->getProcess(1)->getLocation(0);
        s->integers.setInitial(integerVariableTable());
        s->metas.setInitial(metaVariableTable());
        s->zone.setInit();
    }
    // Returns the state to its system's pool.
    ~TextCase() { SymbolicState::recycle(s); }
    std::string text(bool minimalGraph) const {
        std::ostringstream out;
        s->writeProtocol(out, minimalGraph);
        return out.str();
    }
};

TEST_F(StateText, FormatsZeroAndOneWithoutTau) {
    TextCase c(false);
    c.s->zone.constrain(1, 0, dbm::rawLe(5));
    // The literal pins format 0 exactly, and the data file must agree with it; format 1 is checked
    // only against its file.
    EXPECT_EQ(c.text(false), "1\n0\n.\n0\n0\n0\n.\n0\n1\n0\n.\n1\n0\n10\n.\n1\n1\n0\n.\n.\n3\n7\n.\n");
    EXPECT_EQ(c.text(false), readFile("state_format0.txt"));
    EXPECT_EQ(c.text(true), readFile("state_format1.txt"));
}

TEST_F(StateText, TheTauClockIsNeverWritten) {
    // x - tau <= 2 ties x to tau: format 1 frees tau in its copy first.
    struct Case {
        int tau;
        const char* format0;
        const char* format1;
    } cases[] = {{2, "state_tau_format0.txt", "state_tau_format1.txt"},
                 {-1, "state_tau_unset_format0.txt", "state_tau_unset_format1.txt"}};
    for (const Case& k : cases) {
        // Every iteration builds a new TextCase that adds the same names again, so the tables are
        // reset before it.
        resetTables();
        TextCase c(true);
        c.s->zone.constrain(2, 0, dbm::rawLt(4));
        c.s->zone.constrain(1, 2, dbm::rawLe(-1));
        // Index 2 is #tau, the third clock added; -1 leaves no tau clock. It is restored
        // afterwards so that later tests see no tau clock.
        tauClockIndex = k.tau;
        EXPECT_EQ(c.text(false), readFile(k.format0)) << k.tau;
        EXPECT_EQ(c.text(true), readFile(k.format1)) << k.tau;
        tauClockIndex = -1;
    }
}

TEST_F(StateText, AFederationWithoutZoneWritesTheEmptyZone) {
    TextCase c(false);
    c.s->zone.setEmpty();
    // With no zone left, both formats write the same short text, which has no zone rows between
    // the location and variable parts.
    for (bool minimal : {false, true}) EXPECT_EQ(c.text(minimal), "1\n0\n.\n0\n0\n1\n.\n.\n3\n7\n.\n");
}

} // namespace
