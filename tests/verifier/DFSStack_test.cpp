#include <gtest/gtest.h>

#include "LivenessNetwork.h"
#include "dbm/constraints.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/DFSStack.h"
#include "verifier/PassedList.h"
#include "verifier/keys.h"

using namespace explore;

namespace {

class DFSStackTest : public ::testing::Test {
protected:
    DFSStackTest() {
        NetworkShape shape;
        shape.clocks = 1;
        shape.processes.resize(1);
        shape.processes[0].locations.resize(2);
        shape.processes[0].edges = {live::edge(0, 1), live::edge(1, 1)};
        system = build(shape);
        // The list takes its shape from the tables at construction.
        passed = createStoragePassedList();
        passed->setProperty(verifier::SYSTEM, system.get());
        passed->init();
        stack.setProperty(verifier::SYSTEM, system.get());
        stack.setProperty(verifier::PASSEDLIST, passed);
        stack.connect(&sink);
    }
    ~DFSStackTest() override {
        stack.clear();
        delete passed;
    }

    /// A state at location with lo <= x <= hi and the given trace identifier.
    SymbolicState* state(int location, int lo, int hi, int id) {
        SymbolicState* s = makeState(*system, {location});
        s->zone.constrain(0, 1, dbm::rawLe(-lo));
        s->zone.constrain(1, 0, dbm::rawLe(hi));
        s->traceId = id;
        return s;
    }
    void put(SymbolicState* s, int edge) {
        SuccessorPair pair(s, ConstEdgeArray::empty());
        (void)edge;
        stack.tryPut(&pair);
    }

    Ref<System> system;
    PassedList* passed = nullptr;
    DFSStack stack;
    live::ReportSink sink;
};

TEST_F(DFSStackTest, ASiblingOfTheSourceIsNotOnThePath) {
    // t, then the siblings s2 and s1 that one transition of t split into.
    SymbolicState* t = state(0, 0, 1, 1);
    put(t, 0);
    ASSERT_TRUE(stack.popTo(t));
    SymbolicState* s2 = state(1, 2, 3, 2);
    SymbolicState* s1 = state(1, 0, 1, 3);
    put(s2, 0);
    put(s1, 0);
    ASSERT_TRUE(stack.popTo(s1));
    // Reached from s1, covering s2's zone but not meeting s1's: s2 lies
    // below s1 on the stack, yet it is not a predecessor, so no loop.
    SymbolicState* u = state(1, 2, 10, 4);
    put(u, 1);
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_EQ(stack.topState(), u);

    // Covering s1's own zone closes the loop through s1.
    ASSERT_TRUE(stack.popTo(s1));
    SymbolicState* w = state(1, 0, 5, 5);
    put(w, 1);
    ASSERT_EQ(sink.reports.size(), 1u);
    EXPECT_EQ(sink.reports[0], LivenessReport(3, 5));
    EXPECT_EQ(stack.topState(), s1);
    // The closing state is kept aside: its transitions lead nowhere.
    EXPECT_FALSE(stack.popTo(w));
    EXPECT_EQ(stack.topState(), s1);
}

TEST_F(DFSStackTest, PopsFinishTheirStatesAndClearGivesEveryStateBack) {
    SymbolicState* t = state(0, 0, 1, 1);
    SymbolicState* s = state(1, 0, 1, 2);
    size_t pool = poolSize(*system);
    put(t, 0);
    stack.popTo(t);
    put(s, 0);
    stack.popTo(t);
    // s is finished: in the passed list and back in the pool.
    EXPECT_EQ(poolSize(*system), pool + 1);
    SymbolicState* again = state(1, 0, 1, 3);
    SuccessorPair pair(again, ConstEdgeArray::empty());
    EXPECT_FALSE(passed->tryPut(&pair));
    stack.clear();
    EXPECT_TRUE(stack.empty());
    EXPECT_EQ(poolSize(*system), pool + 2);
    EXPECT_TRUE(poolDistinct(*system));
    // t was not finished: clear adds nothing to the passed list.
    SymbolicState* t2 = state(0, 0, 1, 4);
    SuccessorPair other(t2, ConstEdgeArray::empty());
    passed->connect(nullptr);
    EXPECT_TRUE(passed->tryPut(&other));
    SymbolicState::recycle(t2);
}

} // namespace
