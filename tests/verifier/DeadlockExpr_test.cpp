/*
 * Checks the deadlock predicate and its negation. On random small networks, the part of a zone
 * each keeps is compared with a point-by-point reference built from transitions and deadlocked,
 * and the two parts must partition the zone. Further cases cover double negation, visitor
 * dispatch, the normal form that is not implemented, evaluation errors that must leave the state
 * pool and the caller's zone intact, and predicates made over a configuration owned by the caller.
 */
#include "verifier/DeadlockExpr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "ExplorationNetwork.h"
#include "runtime/Exceptions.h"
#include "runtime/ExpressionVisitor.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/FilterConfiguration.h"

using namespace explore;

namespace {

/// The transitions that the transition filter lists for a location vector
/// with all integers 0: internal edges and binary pairs whose discrete
/// guards hold, under the rule of committed locations.
std::vector<std::vector<std::pair<int, const EdgeShape*>>> transitions(const NetworkShape& net,
                                                                      const std::vector<int>& at) {
    // An edge with an integer guard counts as enabled only when it asks for value 0, since the
    // integer stays 0 in every state here.
    auto enabled = [](const EdgeShape& e) { return e.guardVar < 0 || e.guardValue == 0; };
    // If any process is in a committed location, only transitions with a committed participant are
    // kept: internal edges of committed processes, and pairs in which either side is committed.
    bool committed = false;
    for (size_t p = 0; p < at.size(); ++p) committed = committed || net.processes[p].locations[at[p]].committed;
    auto isCommitted = [&](size_t p) { return net.processes[p].locations[at[p]].committed; };
    std::vector<std::vector<std::pair<int, const EdgeShape*>>> result;
    for (size_t p = 0; p < at.size(); ++p)
        for (const EdgeShape& e : net.processes[p].edges)
            if (e.from == at[p] && e.sync == 0 && enabled(e) && (!committed || isCommitted(p)))
                result.push_back({{int(p), &e}});
    // A binary pair joins an edge with positive sync in p to an edge with the negated sync in
    // another process q, so each pair is listed once, from its positive side.
    for (size_t p = 0; p < at.size(); ++p)
        for (const EdgeShape& s : net.processes[p].edges)
            if (s.from == at[p] && s.sync > 0 && enabled(s))
                for (size_t q = 0; q < at.size(); ++q)
                    for (const EdgeShape& r : net.processes[q].edges)
                        if (q != p && r.from == at[q] && r.sync == -s.sync && enabled(r) &&
                            (!committed || isCommitted(p) || isCommitted(q)))
                            result.push_back({{int(p), &s}, {int(q), &r}});
    return result;
}

/// A point is not deadlocked when some transition can be taken at it after
/// some delay on the grid (none when time cannot pass).
bool deadlocked(const NetworkShape& net, const std::vector<int>& at, const std::vector<long>& v, long scale,
                bool timeMayPass, int horizon) {
    // Clock values are multiples of 1/scale, and index 0 is the reference clock, which stays 0.
    // Delays run over 0..horizon*scale steps, so scale 6 and horizon 5 give 31 delays of 1/6 each.
    auto tr = transitions(net, at);
    long maxDelay = timeMayPass ? horizon * scale : 0;
    for (long d = 0; d <= maxDelay; ++d) {
        std::vector<long> w = v;
        // A delay adds d to every clock except index 0.
        for (size_t c = 1; c < w.size(); ++c) w[c] += d;
        bool sourceInvariants = true;
        for (size_t p = 0; p < at.size(); ++p)
            sourceInvariants = sourceInvariants && holds(net.processes[p].locations[at[p]].invariant, w, scale);
        // A delay that breaks a source invariant is skipped, and the loop tries the next one.
        if (!sourceInvariants) continue;
        for (auto& t : tr) {
            bool ok = true;
            std::vector<int> target = at;
            // Guards are checked at the delayed point w; resets apply to the copy u, and target
            // invariants are checked after the resets.
            std::vector<long> u = w;
            for (auto& pe : t) {
                ok = ok && holds(pe.second->guard, w, scale);
                target[size_t(pe.first)] = pe.second->to;
            }
            if (!ok) continue;
            for (auto& pe : t)
                for (auto& r : pe.second->resets) u[size_t(r.first)] = long(r.second) * scale;
            for (size_t p = 0; p < at.size() && ok; ++p)
                ok = holds(net.processes[p].locations[target[p]].invariant, u, scale);
            // One transition taken at any delay is enough to make the point not deadlocked.
            if (ok) return false;
        }
    }
    return true;
}

/// Random networks of 1-2 processes over 2 clocks with constants up to 4.
NetworkShape randomNetwork(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    NetworkShape net;
    net.clocks = 2;
    net.integers = 1;
    net.channels.resize(1);
    int processes = pick(1, 2);
    // Builds n entries. Each is an upper bound x <= c with c in 1..4, a lower bound written as 0 -
    // x <= -c, or a difference between clocks 1 and 2 (3 - x picks the other clock). The fourth
    // flag is set one time in four, and upperOnly forces the first kind, as used for invariants.
    auto randomBounds = [&](int n, bool upperOnly) {
        Bounds b;
        for (int k = 0; k < n; ++k) {
            int x = pick(1, 2);
            if (upperOnly || pick(0, 1)) b.push_back({x, 0, pick(1, 4), pick(0, 3) == 0});
            else if (pick(0, 1)) b.push_back({0, x, -pick(0, 3), pick(0, 3) == 0});
            else b.push_back({x, 3 - x, pick(-2, 2), pick(0, 3) == 0});
        }
        return b;
    };
    for (int p = 0; p < processes; ++p) {
        ProcessShape proc;
        int locations = pick(2, 3);
        for (int l = 0; l < locations; ++l) {
            LocationShape loc;
            loc.invariant = randomBounds(pick(0, 1), true);
            proc.locations.push_back(loc);
        }
        // At most one location per process is marked: 1 makes it urgent, 2 committed, and 0 or 3
        // leave all plain.
        int special = pick(0, 3);
        if (special == 1) proc.locations[size_t(pick(0, locations - 1))].urgent = true;
        if (special == 2) proc.locations[size_t(pick(0, locations - 1))].committed = true;
        int edges = pick(1, 4);
        for (int e = 0; e < edges; ++e) {
            EdgeShape edge;
            edge.from = pick(0, locations - 1);
            edge.to = pick(0, locations - 1);
            edge.guard = randomBounds(pick(0, 2), false);
            // With two processes, about a third of the edges get a sync: 1 in process 0 and -1 in
            // process 1, which is how transitions pairs them.
            if (processes == 2 && pick(0, 2) == 0) edge.sync = p == 0 ? 1 : -1;
            // One edge in six gets an integer guard asking for value 1, which the reference treats
            // as disabled.
            if (pick(0, 5) == 0) {
                edge.guardVar = 0;
                edge.guardValue = 1;
            }
            for (int x = 1; x <= 2; ++x)
                if (pick(0, 2) == 0) edge.resets.push_back({x, pick(0, 2)});
            proc.edges.push_back(edge);
        }
        net.processes.push_back(proc);
    }
    return net;
}

} // namespace

// The predicate and its negation against a brute-force check of grid points:
// exact for integer constants with points on a 1/(n+1) grid and delays on a
// 1/(2(n+1)) grid. The two parts also partition the zone.
TEST(DeadlockExpr, AgreesWithPointCheckAndPartitionsTheZone) {
    // A fixed seed keeps the networks and states reproducible.
    std::mt19937 rng(20);
    const long scale = 6; // 2 (n + 1) for n = 2 clocks
    const int horizon = 5;
    int checkedStates = 0;
    for (int round = 0; round < 60; ++round) {
        NetworkShape net = randomNetwork(rng);
        Ref<System> system = build(net);
        Ref<FilterConfiguration> config = configuration();
        Ref<Expression> deadlock(new DeadlockExpr(config.get(), system.get()));
        Ref<Expression> live = deadlock->negate();
        for (int trial = 0; trial < 6; ++trial) {
            std::vector<int> at;
            for (auto& p : net.processes) at.push_back(std::uniform_int_distribution<int>(0, int(p.locations.size()) - 1)(rng));
            SymbolicState* s = makeState(*system, at);
            // Up to three random constraints narrow the zone; when constrain reports failure, the
            // zone is restored from the saved copy.
            for (int k = std::uniform_int_distribution<int>(0, 3)(rng); k > 0; --k) {
                int i = std::uniform_int_distribution<int>(0, 2)(rng), j = std::uniform_int_distribution<int>(0, 2)(rng);
                if (i == j) continue;
                dbm::fed_t before = s->zone;
                if (!s->zone.constrain(uint32_t(i), uint32_t(j), dbm::makeRaw(std::uniform_int_distribution<int>(-2, 4)(rng), rng() % 2)))
                    s->zone = before;
            }
            // Time may pass only without urgent or committed locations, and the reference gets the
            // same flag so both sides agree.
            bool timeMayPass = !s->hasUrgentOrCommittedLocation();
            if (timeMayPass) s->delay();
            // States whose invariants empty the zone are dropped and not counted.
            if (!s->satisfiesInvariants()) {
                SymbolicState::recycle(s);
                continue;
            }
            ++checkedStates;
            // Evaluation narrows the zone it is given to its own part, so each predicate gets a
            // clone while s keeps the full zone for the point check.
            SymbolicState* a = s->clone();
            SymbolicState* b = s->clone();
            // The result is 1 exactly when the narrowed zone is nonempty, and 0 when nothing is
            // left.
            int da = deadlock->evaluate(a);
            int db = live->evaluate(b);
            EXPECT_EQ(da, a->zone.isEmpty() ? 0 : 1);
            EXPECT_EQ(db, b->zone.isEmpty() ? 0 : 1);
            // Points step by 2 out of scale 6, which is the 1/3 = 1/(n+1) grid for two clocks,
            // while the reference delays step by 1/6. For example, x = 4 stands for 2/3.
            for (long x = 0; x <= horizon * scale; x += 2)
                for (long y = 0; y <= horizon * scale; y += 2) {
                    std::vector<long> v{0, x, y};
                    bool inZone = contains(s->zone, v, scale);
                    // Together the two checks require every zone point to lie in exactly one of a
                    // and b, and every point outside s to lie in neither.
                    bool dead = inZone && deadlocked(net, at, v, scale, timeMayPass, horizon);
                    ASSERT_EQ(contains(a->zone, v, scale), dead)
                        << "round " << round << " point (" << x << "," << y << ")/" << scale;
                    ASSERT_EQ(contains(b->zone, v, scale), inZone && !dead)
                        << "round " << round << " point (" << x << "," << y << ")/" << scale;
                }
            SymbolicState::recycle(a);
            SymbolicState::recycle(b);
            SymbolicState::recycle(s);
        }
        EXPECT_TRUE(poolDistinct(*system));
    }
    // More than 100 states must pass the invariant check, or the comparison would prove little.
    EXPECT_GT(checkedStates, 100);
}

namespace {

// Counts visits by kind, to show which visitor method each expression calls.
struct Visits : ExpressionVisitor {
    int deadlock = 0, notDeadlock = 0;
    void visitDeadlock(DeadlockExpr*) override { ++deadlock; }
    void visitNotDeadlock(NotDeadlockExpr*) override { ++notDeadlock; }
};

// One clock and one process with two locations, plus a single default edge whose target is
// location 1.
NetworkShape oneEdge() {
    NetworkShape net;
    net.clocks = 1;
    ProcessShape p;
    p.locations.resize(2);
    p.edges.push_back(EdgeShape{});
    p.edges[0].to = 1;
    net.processes.push_back(p);
    return net;
}

} // namespace

TEST(DeadlockExpr, NegationVisitorAndNormalForm) {
    Ref<System> system = build(oneEdge());
    Ref<FilterConfiguration> config = configuration();
    Ref<Expression> d(new DeadlockExpr(config.get(), system.get()));
    // Negating twice yields a DeadlockExpr again, so the visits are 2 deadlock (d, dd) and 1
    // not-deadlock (n).
    Ref<Expression> n = d->negate();
    Ref<Expression> dd = n->negate();
    EXPECT_NE(dynamic_cast<NotDeadlockExpr*>(n.get()), nullptr);
    EXPECT_NE(dynamic_cast<DeadlockExpr*>(dd.get()), nullptr);
    EXPECT_FALSE(d->isTrivial());
    EXPECT_FALSE(d->isConvex());
    Visits visits;
    d->accept(&visits);
    n->accept(&visits);
    dd->accept(&visits);
    EXPECT_EQ(visits.deadlock, 2);
    EXPECT_EQ(visits.notDeadlock, 1);
    ExpressionDnf dnf;
    struct Case {
        Expression* e;
        const char* message;
    } cases[] = {{d.get(), "DeadlockExpr::normalise() is not implemented"},
                 {n.get(), "NotDeadlockExpr::normalise() is not implemented"}};
    // Each kind must throw Bug with its own message; reaching ADD_FAILURE means nothing was
    // thrown.
    for (const Case& c : cases) {
        try {
            c.e->normalise(dnf);
            ADD_FAILURE() << c.message;
        } catch (const Bug& bug) {
            EXPECT_STREQ(bug.what(), c.message);
        }
    }
}

// The state under examination is only borrowed: an evaluation error leaves
// every state in the pool exactly once and the caller's state untouched,
// and the next evaluation gives the fresh result.
TEST(DeadlockExpr, EvaluationErrorKeepsThePoolSound) {
    // Edge 0 is unguarded. Edges 1 and 2 carry throwVar 0, so their evaluation throws while
    // integer 0 is 0 and not once it is 1, and their guards are x <= 3 and x >= 1 (written 0 - x
    // <= -1).
    NetworkShape net = oneEdge();
    EdgeShape second;
    second.to = 1;
    second.guard = {{1, 0, 3}};
    second.throwVar = 0;
    net.integers = 1;
    net.processes[0].edges.push_back(second);
    net.processes[0].edges.push_back(second);
    net.processes[0].edges[2].guard = {{0, 1, -1}};
    Ref<System> system = build(net);
    Ref<FilterConfiguration> config = configuration();
    Ref<Expression> d(new DeadlockExpr(config.get(), system.get()));
    Ref<Expression> n = d->negate();
    for (Expression* e : {d.get(), n.get()}) {
        SymbolicState* s = makeState(*system, {0});
        // The record pointer is kept to check that a failed evaluation leaves the caller's zone in
        // place rather than replacing it.
        const dbm::fedrecord_t* zone = s->zone.getRecord();
        s->integers[0] = 0;
        EXPECT_THROW(e->evaluate(s), CannotEvaluateExpression);
        EXPECT_EQ(s->zone.getRecord(), zone);
        EXPECT_TRUE(poolDistinct(*system));
        s->integers[0] = 1;
        // Once evaluation succeeds, the unguarded edge keeps the state from deadlock, so the
        // predicate gives 0 and its negation 1.
        EXPECT_EQ(e->evaluate(s), e == d.get() ? 0 : 1);
        EXPECT_TRUE(poolDistinct(*system));
        SymbolicState::recycle(s);
        EXPECT_TRUE(poolDistinct(*system));
    }
}

// A model checker keeps its configuration as a plain member: predicates made
// over it and dropped must leave it alone.
TEST(DeadlockExpr, LeavesAConfigurationItDoesNotOwn) {
    Ref<System> system = build(oneEdge());
    // The configuration lives on the stack, and the predicates get a raw pointer to it; two rounds
    // of making and dropping them must leave it usable.
    FilterConfiguration config;
    config.remove(verifier::EXTRAPOLATION_FILTER);
    for (int round = 0; round < 2; ++round) {
        Ref<Expression> d(new DeadlockExpr(&config, system.get()));
        Ref<Expression> n = d->negate();
        EXPECT_NE(dynamic_cast<NotDeadlockExpr*>(n.get()), nullptr);
    }
}
