/*
 * Runs the deadlock and unboundedness detectors on one-process networks. Each case builds a system
 * and hands the detector one state at location 0, starting from x = 0. It then reads whether a
 * liveness report reached the sink, and checks that pooled states are neither lost nor duplicated.
 */
#include <gtest/gtest.h>

#include "LivenessNetwork.h"
#include "runtime/Exceptions.h"
#include "verifier/DeadlockDetector.h"
#include "verifier/UnboundednessDetector.h"

using namespace explore;

namespace {

// The network has one clock, one integer, location 0 with the invariant {1, 0, 5} (x <= 5 by the
// row names) and a plain second location; only the edges vary.
NetworkShape stopsAt5(std::vector<EdgeShape> edges) {
    NetworkShape shape;
    shape.clocks = 1;
    shape.integers = 1;
    shape.processes.resize(1);
    shape.processes[0].locations = {LocationShape{false, false, {{1, 0, 5}}}, LocationShape{}};
    shape.processes[0].edges = std::move(edges);
    return shape;
}

/// Whether the detector reports the state at x = 0 in location 0 of the network.
template <typename Detector> bool reports(Detector& detector, System& system, bool urgent = false) {
    live::ReportSink sink;
    detector.setProperty(verifier::SYSTEM, &system);
    detector.connect(&sink);
    detector.init();
    SymbolicState* s = makeState(system, {0});
    s->zone.setZero();
    // Unless urgent, the point x = 0 is delayed and then cut by the invariants, so the state
    // covers 0 <= x <= 5; an urgent call keeps the single point.
    if (!urgent) s->delay();
    s->satisfiesInvariants();
    s->traceId = 7;
    SuccessorPair pair(s, ConstEdgeArray::empty());
    // If tryPut throws, the state is recycled before rethrowing, so a pool check after an
    // evaluation error still sees it returned.
    try {
        EXPECT_TRUE(detector.tryPut(&pair));
    } catch (...) {
        SymbolicState::recycle(s);
        throw;
    }
    SymbolicState::recycle(s);
    if (!sink.reports.empty()) {
        // A report must carry the identifier 7 set above in both positions.
        EXPECT_EQ(sink.reports[0], LivenessReport(7, 7));
    }
    return !sink.reports.empty();
}

TEST(DeadlockDetectorTest, ReportsAStateThatCanNeitherMoveNorWait) {
    struct Row {
        const char* name;
        std::vector<EdgeShape> edges;
        bool deadlocked;
    } rows[] = {
        {"no edge", {}, true},
        {"an edge enabled at x = 5", {live::edge(0, 1, {{0, 1, -5}})}, false},
        {"an edge enabled only after the invariant", {live::edge(0, 1, {{0, 1, -6}})}, true},
        {"an edge enabled before x = 2 only", {live::edge(0, 1, {{1, 0, 2}})}, true},
    };
    for (const Row& row : rows) {
        Ref<System> system = build(stopsAt5(row.edges));
        Ref<FilterConfiguration> configuration = explore::configuration();
        size_t pool = poolSize(*system);
        DeadlockDetector detector(configuration.get());
        EXPECT_EQ(reports(detector, *system), row.deadlocked) << row.name;
        detector.finish();
        // The pool may grow but must not shrink: every state the detector took while checking has
        // to come back.
        EXPECT_GE(poolSize(*system), pool) << row.name;
        EXPECT_TRUE(poolDistinct(*system)) << row.name;
    }
}

TEST(DeadlockDetectorTest, AnEvaluationErrorGivesTheCopyBack) {
    EdgeShape failing = live::edge(0, 1);
    failing.throwVar = 0;
    Ref<System> system = build(stopsAt5({failing}));
    Ref<FilterConfiguration> configuration = explore::configuration();
    DeadlockDetector detector(configuration.get());
    EXPECT_THROW(reports(detector, *system), CannotEvaluateExpression);
    EXPECT_TRUE(poolDistinct(*system));
}

TEST(UnboundednessDetectorTest, ReportsAStateInWhichTimePassesForever) {
    NetworkShape shape = stopsAt5({});
    // The appended location is never used by the states below; location 0 keeps its invariant, so
    // time is bounded and no report is expected.
    shape.processes[0].locations.push_back(LocationShape{false, true, {}});
    Ref<System> bounded = build(shape);
    UnboundednessDetector detector;
    EXPECT_FALSE(reports(detector, *bounded));

    // A plain location 0 drops the invariant, so the delayed zone is unbounded and is reported.
    shape.processes[0].locations[0] = LocationShape{};
    Ref<System> free = build(shape);
    EXPECT_TRUE(reports(detector, *free));

    // With the second flag set, time is frozen in location 0. The state is not delayed, and the
    // detector, reused with a fresh sink, must stay silent even though the zone is unbounded.
    shape.processes[0].locations[0] = LocationShape{false, true, {}};
    Ref<System> urgent = build(shape);
    SymbolicState* s = makeState(*urgent, {0}); // unbounded zone, but time is frozen
    live::ReportSink sink;
    detector.connect(&sink);
    SuccessorPair pair(s, ConstEdgeArray::empty());
    detector.tryPut(&pair);
    EXPECT_TRUE(sink.reports.empty());
    SymbolicState::recycle(s);
}

} // namespace
