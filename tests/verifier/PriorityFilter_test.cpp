/*
 * Tests PriorityFilter, which is offered each transition of a state as a (state, edge array) pair,
 * then a closing pair with an empty array, and passes on to the probe only what no higher-priority
 * transition blocks. Helpers intern edge arrays, build networks of self-looping processes, and
 * rank transitions by channel and by process priority to give a reference order. Untimed cases
 * check which arrays reach the probe and which pair carries the original state. A randomized timed
 * test compares the forwarded zones with a check at each grid point. The last test checks that an
 * exception leaves no state queued. poolDistinct checks the state pool after each run.
 */
#include "verifier/PriorityFilter.h"

#include <gtest/gtest.h>

#include <random>

#include "ExplorationNetwork.h"
#include "PipelineProbe.h"
#include "runtime/Edge.h"
#include "runtime/Process.h"
#include "runtime/System.h"
#include "verifier/keys.h"

using namespace explore;

namespace {

/// One transition as an interned array of edges (process, edge index).
struct Transition {
    // Pairs of (process, edge index) that the reference order in rank reads.
    std::vector<std::pair<int, int>> edges;
    ConstEdgeArray array;
};

Transition transition(System& system, std::vector<std::pair<int, int>> edges) {
    std::vector<Edge*> raw;
    // Looks up each edge by process and index; the trailing nullptr ends the raw list that is
    // interned.
    for (auto& e : edges) raw.push_back(system.getProcess(e.first)->getEdges()[size_t(e.second)].get());
    raw.push_back(nullptr);
    return Transition{edges, ConstEdgeArray::intern(raw.data())};
}

/// Offers the transitions and the closing pair; answers what reached the probe.
void run(PriorityFilter& filter, SymbolicState* s, const std::vector<Transition>& ts) {
    for (const Transition& t : ts) {
        Pair pair(s, t.array);
        filter.tryPut(&pair);
    }
    // The empty array closes the list of transitions for s.
    Pair closing(s, ConstEdgeArray::empty());
    filter.tryPut(&closing);
}

/// Processes with one location; every edge is a self-loop. Process 0 sends
/// on channel 1 on its edges with an odd index, the others receive on it on
/// theirs.
NetworkShape loops(int processes, int edgesEach, int clocks, bool declarePriority) {
    NetworkShape net;
    net.clocks = clocks;
    net.channels.resize(1);
    for (int p = 0; p < processes; ++p) {
        ProcessShape proc;
        proc.locations.resize(1);
        for (int e = 0; e < edgesEach; ++e) {
            EdgeShape edge;
            // With three edges per process, index 1 is the only synchronizing edge: process 0
            // sends on channel 1 (sync 1), and every other process receives on it (sync -1).
            if (e % 2 == 1) edge.sync = p == 0 ? 1 : -1;
            proc.edges.push_back(edge);
        }
        net.processes.push_back(proc);
    }
    if (declarePriority) net.priorities.push_back({1, 0});
    return net;
}

} // namespace

TEST(PriorityFilter, UntimedSelections) {
    struct Case {
        const char* name;
        bool total;
        std::vector<int> processPriority;
        std::vector<std::vector<std::pair<int, int>>> offered;
        std::vector<size_t> expected; ///< indices into offered, in offer order
        bool lastIsTheState;
    } cases[] = {
        {"no transitions", false, {0, 0}, {}, {}, false},
        {"partial: equal priorities all offered, the last with the state", false, {0, 0}, {{{0, 0}}, {{1, 0}}}, {0, 1}, true},
        {"partial: process priority blocks", false, {0, 2}, {{{0, 0}}, {{1, 0}}, {{0, 2}}}, {1}, true},
        {"partial: equal arrays never block each other", false, {0, 0}, {{{0, 0}}, {{0, 0}}}, {0, 1}, true},
        {"total: top class, each with a clone", true, {0, 0}, {{{0, 0}}, {{1, 0}}}, {0, 1}, false},
        {"total: channel bit before process priority", true, {0, 5}, {{{1, 0}}, {{0, 1}, {1, 1}}}, {1}, false},
        {"partial: channel bit before process priority", false, {0, 5}, {{{1, 0}}, {{0, 1}, {1, 1}}, {{1, 2}}}, {1}, true},
    };
    for (const Case& c : cases) {
        // Two processes with three edges each and no clocks, so guards play no part and only
        // priorities decide.
        NetworkShape net = loops(2, 3, 0, true);
        for (size_t p = 0; p < c.processPriority.size(); ++p) net.processes[p].priority = c.processPriority[p];
        // An unnamed second channel leaves the channel order partial.
        if (!c.total) net.channels.resize(2);
        Ref<System> system = build(net);
        ASSERT_EQ(system->isPriorityOrderTotal(), c.total);
        PriorityFilter filter;
        PairProbe probe;
        filter.connect(&probe);
        filter.setProperty(verifier::SYSTEM, system.get());
        std::vector<Transition> ts;
        for (auto& edges : c.offered) ts.push_back(transition(*system, edges));
        // Every transition is offered with this same state s.
        SymbolicState* s = makeState(*system, {0, 0});
        run(filter, s, ts);
        ASSERT_EQ(probe.seen.size(), c.expected.size()) << c.name;
        for (size_t k = 0; k < c.expected.size(); ++k) {
            // Compares interned pointers, so the same array must come through in offer order.
            EXPECT_EQ(probe.seen[k].edges.get(), ts[c.expected[k]].array.get()) << c.name;
            // Only the partial order passes s itself on, in the last forwarded pair; every other
            // forwarded pair holds another state.
            EXPECT_EQ(probe.seen[k].state == s, c.lastIsTheState && k + 1 == c.expected.size()) << c.name;
        }
        // The probe keeps every forwarded state, and recycling them all must leave the pool
        // without duplicates.
        probe.recycleAll();
        EXPECT_TRUE(poolDistinct(*system)) << c.name;
    }
}

namespace {

/// Channel of a transition and the largest process priority of its edges.
std::pair<int, int> rank(const NetworkShape& net, const Transition& t) {
    // Takes the channel from the first edge's sync, so a transition without sync ranks on channel
    // 0.
    int channel = std::abs(net.processes[size_t(t.edges[0].first)].edges[size_t(t.edges[0].second)].sync);
    int priority = 0;
    for (auto& e : t.edges) priority = std::max(priority, net.processes[size_t(e.first)].priority);
    return {channel, priority};
}

bool higherByDefinition(const System& system, const NetworkShape& net, const Transition& a, const Transition& b) {
    // An array never ranks above itself, so identical transitions never block each other.
    if (a.array == b.array) return false;
    auto ra = rank(net, a), rb = rank(net, b);
    // The channel order decides first, and process priority only when neither channel is higher.
    if (system.hasHigherPriority(ra.first, rb.first)) return true;
    if (system.hasHigherPriority(rb.first, ra.first)) return false;
    return ra.second > rb.second;
}

// True when the guard of every edge of t holds at point v; scale is passed to holds.
bool guardHolds(const NetworkShape& net, const Transition& t, const std::vector<long>& v, long scale) {
    for (auto& e : t.edges)
        if (!holds(net.processes[size_t(e.first)].edges[size_t(e.second)].guard, v, scale)) return false;
    return true;
}

} // namespace

// With clocks, a grid point of the state lies in a state offered with t iff
// the full clock guard of no higher transition holds there: no higher one
// in a partial order, none of an earlier class in a total order.
TEST(PriorityFilter, TimedSelectionsAgreeWithPointCheck) {
    // A fixed seed makes the 80 rounds the same on every run.
    std::mt19937 rng(114);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const long scale = 6;
    for (int round = 0; round < 80; ++round) {
        // Even rounds keep the channel order total; odd ones add a second channel, which makes it
        // partial.
        bool total = round % 2 == 0;
        NetworkShape net = loops(3, 3, 2, true);
        if (!total) net.channels.resize(2);
        for (auto& p : net.processes) {
            p.priority = pick(0, 2);
            for (auto& e : p.edges)
                for (int k = pick(0, 2); k > 0; --k) {
                    int x = pick(1, 2);
                    e.guard.push_back(pick(0, 1) ? Bound{x, 0, pick(0, 4)} : Bound{0, x, -pick(0, 4), pick(0, 1) == 1});
                }
        }
        Ref<System> system = build(net);
        ASSERT_EQ(system->isPriorityOrderTotal(), total);
        std::vector<Transition> ts;
        for (int p = 0; p < 3; ++p)
            for (int e = 0; e < 3; e += 2)
                if (pick(0, 3) > 0) ts.push_back(transition(*system, {{p, e}}));
        for (int r = 1; r < 3; ++r)
            if (pick(0, 1)) ts.push_back(transition(*system, {{0, 1}, {r, 1}}));
        std::shuffle(ts.begin(), ts.end(), rng);

        SymbolicState* s = makeState(*system, {0, 0, 0});
        for (int k = pick(0, 2); k > 0; --k) {
            dbm::fed_t before = s->zone;
            // A constraint for which constrain answers false is undone by restoring the copy.
            if (!s->zone.constrain(uint32_t(pick(0, 2)), uint32_t(pick(1, 2)), dbm::rawLe(pick(0, 4)))) s->zone = before;
        }
        // One round in three joins two parts built from copies of the same zone.
        if (pick(0, 2) == 0) {
            // A zone of two parts.
            dbm::fed_t other = s->zone;
            other.constrain(0, 1, dbm::rawLe(-5));
            s->zone.constrain(1, 0, dbm::rawLe(2));
            s->zone.unionWith(other);
        }
        // Copied before the run, since the filter may pass s itself on to the probe.
        dbm::fed_t zone = s->zone;
        PriorityFilter filter;
        PairProbe probe;
        filter.connect(&probe);
        filter.setProperty(verifier::SYSTEM, system.get());
        run(filter, s, ts);

        for (const Transition& t : ts) {
            // Collects every piece of zone forwarded with t, since t may come through in several
            // pairs.
            dbm::fed_t offered(zone.getDimension());
            for (auto& seen : probe.seen)
                if (seen.edges == t.array) offered.unionWith(seen.zone);
            // The grid runs from 0 to 6 * scale = 36 on each clock axis in steps of 2, and is read
            // at this scale.
            for (long x = 0; x <= 6 * scale; x += 2)
                for (long y = 0; y <= 6 * scale; y += 2) {
                    std::vector<long> v{0, x, y};
                    bool blocked = false;
                    for (const Transition& u : ts)
                        blocked = blocked || (higherByDefinition(*system, net, u, t) && guardHolds(net, u, v, scale));
                    // A point must be forwarded with t exactly when it lies in the state's zone
                    // and no higher transition's guard holds there.
                    ASSERT_EQ(contains(offered, v, scale), contains(zone, v, scale) && !blocked)
                        << "round " << round << " point " << x << "," << y;
                }
        }
        probe.recycleAll();
        EXPECT_TRUE(poolDistinct(*system));
    }
}

// An evaluation error during a selection returns the states the filter
// owns, and the next state starts from an empty queue.
TEST(PriorityFilter, ExceptionLeavesNothingQueued) {
    NetworkShape net = loops(2, 3, 1, true);
    // Process 1 outranks process 0, and with one clock a zone is involved.
    net.processes[1].priority = 1;
    Ref<System> system = build(net);
    PriorityFilter filter;
    PairProbe probe;
    filter.connect(&probe);
    filter.setProperty(verifier::SYSTEM, system.get());
    std::vector<Transition> ts{transition(*system, {{0, 0}}), transition(*system, {{1, 0}})};
    SymbolicState* s = makeState(*system, {0, 0});
    // The probe recycles the first state it is offered and then throws, as an owner that takes the
    // state would.
    probe.throwAt = 0;
    EXPECT_THROW(run(filter, s, ts), std::runtime_error);
    // The states the filter owned must be back in the pool exactly once.
    EXPECT_TRUE(poolDistinct(*system));
    SymbolicState* next = makeState(*system, {0, 0});
    Pair closing(next, ConstEdgeArray::empty());
    // A lone closing pair forwards nothing, so nothing from the failed selection was left queued.
    filter.tryPut(&closing);
    EXPECT_TRUE(probe.seen.empty());
    EXPECT_TRUE(poolDistinct(*system));
}
