/*
 * Tests TransitionFilter, which takes one symbolic state and offers downstream every enabled
 * transition of it, each paired with that same state. These are internal edges, binary
 * sender-receiver pairs and broadcast combinations, followed by a closing pair logged as "end";
 * tryPut answers what the downstream answers for that closing pair. Hand-built cases fix the order
 * and the committed-location rules, and a random test compares the offered set with a brute-force
 * enumeration. The remaining tests cover registration, the property key, exceptions, pool
 * ownership and the overflow of combination counts.
 */
#include "verifier/TransitionFilter.h"

#include "base/FatalException.h"
#include "network.h"
#include "verifier/DelayFilter.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/SuccessorFilter.h"
#include "verifier/keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using testnet::Network;
using testnet::Recorder;
using Log = std::vector<std::string>;

// Wires a filter to a recorder; the SYSTEM property is set before init, and the key must be the
// verifier::SYSTEM pointer itself, as SystemKeyIsMatchedByAddress shows.
struct Wired {
    explicit Wired(Network &net) : recorder(net, false) {
        filter.setProperty(verifier::SYSTEM, net.system.get());
        filter.init();
        filter.connect(&recorder);
    }
    TransitionFilter filter;
    Recorder recorder;
};

// One hand-built network: channels has one character per channel, 'b' binary and 'B' broadcast; at
// gives each process's location, ints the integer values, and expected the recorder's log in offer
// order.
struct Case {
    const char *title;
    const char *channels;
    std::function<void(Network &)> make;
    std::vector<int> at;
    std::vector<int> ints;
    Log expected;
};

TEST(TransitionFilter, OffersTheTransitionsOfHandBuiltNetworksInOrder) {
    const Case cases[] = {
        {"no enabled edge yields only the closing pair",
         "b",
         [](Network &n) {
             // Edge a sends on channel 1, but its guard is false here, so the receiver r has no
             // partner and only the closing pair is offered.
             n.process("nn");
             n.edge("a", 0, 0, 1, 1).guard = new testnet::IntIs(0, 1);
             n.process("n");
             n.edge("r", 1, 0, 0, -1);
         },
         {0, 0},
         {},
         {"end"}},
        {"binary pairs go sender by sender, never within one process",
         "b",
         [](Network &n) {
             n.process("n");
             n.edge("s1", 0, 0, 0, 1);
             // r0 lies in the senders' own process, so it is never paired with s1 or s2.
             n.edge("r0", 0, 0, 0, -1);
             n.edge("s2", 0, 0, 0, 1);
             n.process("n");
             n.edge("r1", 1, 0, 0, -1);
             n.process("n");
             n.edge("r2", 2, 0, 0, -1);
         },
         {0, 0, 0},
         {},
         {"s1.r1", "s1.r2", "s2.r1", "s2.r2", "end"}},
        {"committed state: internal edges of committed processes, pairs with a committed side",
         "b",
         [](Network &n) {
             // Process 0 sits at a committed location: i0 is offered but not i1, and s.r is
             // offered because its sender is committed, while s2.r has no committed side and is
             // dropped.
             n.process("c");
             n.edge("i0", 0, 0, 0);
             n.edge("s", 0, 0, 0, 1);
             n.process("n");
             n.edge("i1", 1, 0, 0);
             n.edge("r", 1, 0, 0, -1);
             n.process("n");
             n.edge("s2", 2, 0, 0, 1);
         },
         {0, 0, 0},
         {},
         {"i0", "s.r", "end"}},
        {"broadcast without an enabled receiver is offered alone",
         "B",
         [](Network &n) {
             n.process("n");
             n.edge("s", 0, 0, 0, 1);
             n.process("n");
             // The only receiver's guard is false, so the broadcast goes out with no receivers.
             n.edge("r", 1, 0, 0, -1).guard = new testnet::IntIs(0, 1);
         },
         {0, 0},
         {},
         {"s", "end"}},
        {"broadcast combinations vary the lowest-numbered process fastest",
         "B",
         [](Network &n) {
             n.process("n");
             n.edge("s", 0, 0, 0, 1);
             n.process("n");
             n.edge("a", 1, 0, 0, -1);
             n.edge("b", 1, 0, 0, -1);
             // Process 2 has no receiving edge and is skipped; processes 1 and 3 have two each,
             // giving 2*2 = 4 combinations with process 1's edge changing first.
             n.process("n");
             n.process("n");
             n.edge("c", 3, 0, 0, -1);
             n.edge("d", 3, 0, 0, -1);
         },
         {0, 0, 0, 0},
         {},
         {"s.a.c", "s.b.c", "s.a.d", "s.b.d", "end"}},
        {"committed state: broadcasts whose sender or some receiver is committed",
         "BBB",
         [](Network &n) {
             // s reaches the committed receiver a; t sends on channel 2 with no committed side and
             // is dropped; u is sent by committed process 3 and, having no receivers, is offered
             // alone; i3 is the only internal edge of a committed process.
             n.process("n");
             n.edge("s", 0, 0, 0, 1);
             n.process("c");
             n.edge("a", 1, 0, 0, -1);
             n.process("n");
             n.edge("b", 2, 0, 0, -1);
             n.edge("b2", 2, 0, 0, -1);
             n.edge("t", 2, 0, 0, 2);
             n.process("c");
             n.edge("i3", 3, 0, 0);
             n.edge("u", 3, 0, 0, 3);
         },
         {0, 0, 0, 0},
         {},
         {"i3", "s.a.b", "s.a.b2", "u", "end"}},
        {"internal edges during the scan, then channels in number order",
         "bB",
         [](Network &n) {
             n.process("n");
             // send2 comes first in the scan, yet the channel 1 pair is offered before the channel
             // 2 pair, and the internal edges come before both.
             n.edge("send2", 0, 0, 0, 2);
             n.edge("i0", 0, 0, 0);
             n.process("n");
             n.edge("recv2", 1, 0, 0, -2);
             n.edge("send1", 1, 0, 0, 1);
             n.edge("i1", 1, 0, 0);
             n.process("n");
             n.edge("recv1", 2, 0, 0, -1);
         },
         {0, 0, 0},
         {},
         {"i0", "i1", "send1.recv1", "send2.recv2", "end"}},
        {"a false guard hides an index fault of the synchronisation",
         "b",
         [](Network &n) {
             n.process("n");
             testnet::EdgeShape &e = n.edge("e", 0, 0, 0, 1);
             e.guard = new testnet::IntIs(0, 1);
             // The guard is false, so the synchronisation expression, which fails with such
             // integers in the fault cases below, is never evaluated.
             e.sync = new testnet::Pick(1, {1});
         },
         {0},
         {0, 5},
         {"end"}},
        {"a channel chosen by an index",
         "bb",
         [](Network &n) {
             n.process("n");
             testnet::EdgeShape &e = n.edge("e", 0, 0, 0, 1);
             // With these integers the edge sends on channel 2, the channel r receives on; the
             // channel set lists the values the synchronisation may take.
             e.sync = new testnet::Pick(1, {1, 2, -1});
             e.channels = {1, 2, -1};
             n.process("n");
             n.edge("r", 1, 0, 0, -2);
         },
         {0, 0},
         {0, 1},
         {"e.r", "end"}},
        {"edges of the current location only",
         "b",
         [](Network &n) {
             n.process("nn");
             // away leaves location 1 while the process is at location 0.
             n.edge("away", 0, 1, 0);
             n.edge("here", 0, 0, 1);
         },
         {0},
         {},
         {"here", "end"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        Network net(c.channels, 0, 2);
        c.make(net);
        net.build();
        Wired w(net);
        SymbolicState *s = net.state(c.at, c.ints);
        EXPECT_TRUE(w.filter.tryPut(s));
        EXPECT_EQ(w.recorder.log, c.expected);
        // Every pair carries the input state itself, not a copy.
        for (SymbolicState *offered : w.recorder.states)
            EXPECT_EQ(offered, s);
        EXPECT_EQ(net.system->getPoolSize(), 1u); // handed over with the closing pair
    }
}

TEST(TransitionFilter, AnswersWhatTheDownstreamAnswersForTheClosingPair) {
    Network net("");
    net.process("n");
    net.edge("i", 0, 0, 0);
    net.build();
    Wired w(net);
    // The recorder refuses every pair, yet i is offered and the scan goes on; the false result
    // comes from the closing pair.
    w.recorder.answer = false;
    EXPECT_FALSE(w.filter.tryPut(net.state({0})));
    EXPECT_EQ(w.recorder.log, (Log{"i", "end"}));
}

TEST(TransitionFilter, SystemKeyIsMatchedByAddress) {
    Network net("");
    net.process("n");
    net.build();
    TransitionFilter filter;
    const std::string sameText = verifier::SYSTEM;
    // A different string with the same text is not taken as the SYSTEM key, so init throws Bug.
    filter.setProperty(sameText.c_str(), net.system.get());
    EXPECT_THROW(filter.init(), Bug);
}

TEST(TransitionFilter, IsRegisteredByName) {
    Ref<FilterConfiguration> configuration(new FilterConfiguration);
    // Creation by registered name hands the new filter to the caller, which deletes it.
    TransitionFilter *filter =
        configuration->createAs<TransitionFilter>(verifier::TRANSITION_FILTER);
    EXPECT_NE(filter, nullptr);
    delete filter;
}

// Random networks of binary and broadcast channels and committed locations
// against a plain enumeration of edge tuples: the same transitions.
TEST(TransitionFilter, RandomNetworksGiveTheTransitionsOfABruteForceEnumeration) {
    // A fixed seed, so a failing round can be replayed.
    std::mt19937 rng(18);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int round = 0; round < 300; ++round) {
        // 1 to 3 channels, each binary or broadcast at even odds.
        const int channels = 1 + pick(3);
        std::string kinds;
        for (int c = 0; c < channels; ++c)
            kinds += pick(2) ? 'B' : 'b';
        Network net(kinds);
        const int processes = 2 + pick(3);
        std::vector<std::string> flags;
        std::vector<int> at;
        for (int p = 0; p < processes; ++p) {
            std::string f;
            // 1 to 3 locations per process, each committed with probability 1/5.
            for (int l = 1 + pick(3); l > 0; --l)
                f += pick(5) == 0 ? 'c' : 'n';
            flags.push_back(f);
            net.process(f);
            at.push_back(pick(int(f.size())));
        }
        struct Shape {
            std::string name;
            int process, sync;
        };
        std::vector<Shape> enabled;
        for (int p = 0; p < processes; ++p)
            for (int k = pick(6); k > 0; --k) {
                const std::string name = "p" + std::to_string(p) + "e" + std::to_string(k);
                const int from = pick(int(flags[p].size()));
                // Between -channels and channels: 0 is internal, c sends on channel c and -c
                // receives on it.
                const int sync = pick(2 * channels + 1) - channels;
                testnet::EdgeShape &e = net.edge(name, p, from, pick(int(flags[p].size())), sync);
                // About one edge in five gets a guard that is false in these states, and such an
                // edge never enters the expected set.
                const bool guard = pick(5) != 0;
                if (!guard)
                    e.guard = new testnet::IntIs(0, 1);
                if (pick(3) == 0) // channel sets may list more than the value taken
                    e.channels.insert(pick(2 * channels + 1) - channels);
                // Whatever was inserted, the set never keeps 0.
                e.channels.erase(0);
                // An edge counts as enabled only with a true guard and a source at the process's
                // current location.
                if (guard && from == at[p])
                    enabled.push_back({name, p, sync});
            }
        net.build();

        auto isCommitted = [&](int p) { return flags[p][at[p]] == 'c'; };
        bool committed = false;
        for (int p = 0; p < processes; ++p)
            committed = committed || isCommitted(p);
        Log expected;
        // In a committed state, internal edges of processes not at a committed location are
        // dropped.
        for (const Shape &e : enabled)
            if (e.sync == 0 && (!committed || isCommitted(e.process)))
                expected.push_back(e.name);
        for (int c = 1; c <= channels; ++c)
            for (const Shape &s : enabled) {
                if (s.sync != c)
                    continue;
                // Binary: one pair per receiver in another process, kept unless the state is
                // committed and neither side is.
                if (kinds[c - 1] == 'b') {
                    for (const Shape &r : enabled)
                        if (r.sync == -c && r.process != s.process &&
                            (!committed || isCommitted(s.process) || isCommitted(r.process)))
                            expected.push_back(s.name + "." + r.name);
                    continue;
                }
                // Broadcast: receivers are grouped by process, skipping the sender's process and
                // processes with none, and combined one edge per process. For example, s with {a,
                // b} in one process and {c} in another gives s.a.c and s.b.c; with no receiving
                // process it gives just s.
                std::vector<std::vector<std::string>> perProcess;
                bool someCommitted = isCommitted(s.process);
                for (int q = 0; q < processes; ++q) {
                    std::vector<std::string> names;
                    for (const Shape &r : enabled)
                        if (r.process == q && q != s.process && r.sync == -c)
                            names.push_back(r.name);
                    if (!names.empty()) {
                        perProcess.push_back(names);
                        someCommitted = someCommitted || isCommitted(q);
                    }
                }
                // In a committed state the combinations are kept only if the sender or some
                // process with receivers is committed.
                if (committed && !someCommitted)
                    continue;
                std::vector<std::string> tuples{s.name};
                for (const auto &names : perProcess) {
                    std::vector<std::string> longer;
                    for (const std::string &t : tuples)
                        for (const std::string &n : names)
                            longer.push_back(t + "." + n);
                    tuples = longer;
                }
                expected.insert(expected.end(), tuples.begin(), tuples.end());
            }

        Wired w(net);
        w.filter.tryPut(net.state(at));
        ASSERT_FALSE(w.recorder.log.empty());
        EXPECT_EQ(w.recorder.log.back(), "end");
        // The closing "end" is cut off and both sides are sorted, since only the set of
        // transitions is compared here; the hand-built cases fix the order.
        Log offered(w.recorder.log.begin(), w.recorder.log.end() - 1);
        std::sort(offered.begin(), offered.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(offered, expected) << "round " << round;
    }
}

// A whole successor computation behind the transition filter, over a pool
// filled beforehand so that the test sees every state the run can use.
struct Chain {
    // The pool is filled with ten recycled states before the run, so after a fault the test can
    // count every state the run could have taken.
    static constexpr size_t poolSize = 10;

    explicit Chain(Network &net) : recorder(net, true) {
        std::vector<SymbolicState *> spare;
        for (size_t k = 0; k < poolSize; ++k)
            spare.push_back(net.system->newState());
        for (SymbolicState *s : spare)
            SymbolicState::recycle(s);
        transition.setProperty(verifier::SYSTEM, net.system.get());
        transition.init();
        // Pipeline order: transition, copy, successor, delay, recorder.
        transition.connect(&copy);
        copy.connect(&successor);
        successor.connect(&delay);
        delay.connect(&recorder);
    }
    TransitionFilter transition;
    testnet::CopyFilter copy;
    SuccessorFilter successor;
    DelayFilter delay;
    Recorder recorder;
};

TEST(TransitionFilter, AfterAnExceptionEveryStateIsInThePoolOnce) {
    struct FaultCase {
        const char *title;
        const char *channels;
        std::function<void(Network &)> make;
        std::vector<int> ints;
    };
    // Three internal self-loops t1 to t3 on one location; the update of the edge numbered failing
    // throws when evaluated.
    auto three = [](int failing) {
        return [failing](Network &n) {
            n.process("n");
            for (int k = 1; k <= 3; ++k)
                n.edge("t" + std::to_string(k), 0, 0, 0).update =
                    k == failing ? Ref<Expression>(new testnet::Fails) : Ref<Expression>();
        };
    };
    const FaultCase cases[] = {
        {"an update of the last transition fails: the successor filter owns the state itself",
         "",
         three(3),
         {}},
        {"an update of the first transition fails: the successor filter owns a copy",
         "",
         three(1),
         {}},
        {"a synchronisation fails in the scan after an internal edge was offered",
         "b",
         [](Network &n) {
             n.process("n");
             n.edge("i", 0, 0, 0);
             n.edge("e", 0, 0, 0, 1).sync = new testnet::Pick(1, {1});
         },
         {0, 7}},
        {"a synchronisation value beyond the channel table",
         "b",
         [](Network &n) {
             n.process("n");
             n.edge("e", 0, 0, 0, 1).sync = new Constant(2);
         },
         {}},
        {"a synchronisation value missing from its channel set",
         "b",
         [](Network &n) {
             n.process("n");
             n.edge("e", 0, 0, 0, 1).sync = new Constant(-1);
         },
         {}},
    };
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.title);
        Network net(c.channels, 0, 2);
        c.make(net);
        net.build();
        Chain chain(net);
        SymbolicState *s = net.state({0}, c.ints);
        // Wherever the fault strikes, every state must be back in the pool exactly once: ten in
        // all, none of them twice.
        EXPECT_ANY_THROW(chain.transition.tryPut(s));
        EXPECT_EQ(net.system->getPoolSize(), Chain::poolSize);
        EXPECT_TRUE(explore::poolDistinct(*net.system));
    }
}

TEST(TransitionFilter, FaultsOfOurOwnAreBugs) {
    for (int sync : {2, -2, -1}) { // beyond the table, or not in the channel set {+1}
        Network net("b");
        net.process("n");
        net.edge("e", 0, 0, 0, 1).sync = new Constant(sync);
        net.build();
        Wired w(net);
        // Faults in the channel table or the channel set are reported as Bug, not as a failed
        // evaluation of a model expression.
        EXPECT_THROW(w.filter.tryPut(net.state({0})), Bug) << sync;
    }
}

TEST(TransitionFilter, LentInputIsLeftToItsOwner) {
    Network net("", 0, 2);
    net.process("n");
    net.edge("e", 0, 0, 0).guard = new testnet::Fails;
    net.build();
    Wired w(net);
    // With lent input the filter leaves the state to its caller when it throws: the pool stays
    // empty and the test recycles s itself.
    w.filter.setInputLent(true);
    SymbolicState *s = net.state({0});
    EXPECT_THROW(w.filter.tryPut(s), CannotEvaluateExpression);
    EXPECT_EQ(net.system->getPoolSize(), 0u);
    SymbolicState::recycle(s);
}

// 32 receiving processes of 2 edges each make 2^32 combinations, which a
// 32-bit count would wrap to 0.
TEST(TransitionFilter, TooManyBroadcastCombinationsThrowBeforeAnyIsOffered) {
    Network net("B");
    net.process("n");
    net.edge("i", 0, 0, 0);
    net.edge("s", 0, 0, 0, 1);
    for (int q = 1; q <= 32; ++q) {
        net.process("n");
        net.edge("a" + std::to_string(q), q, 0, 0, -1);
        net.edge("b" + std::to_string(q), q, 0, 0, -1);
    }
    net.build();
    Wired w(net);
    try {
        w.filter.tryPut(net.state(std::vector<int>(33, 0)));
        FAIL() << "no exception";
    } catch (const base::FatalException &e) {
        EXPECT_STREQ(e.what(), "$Combinatorial_explosion_caused_overflow");
    }
    // The internal edge i is offered during the scan; the overflow is detected before the first
    // broadcast combination, and no closing pair follows.
    EXPECT_EQ(w.recorder.log, (Log{"i"}));
    // The input state still goes back to the pool after the throw.
    EXPECT_EQ(net.system->getPoolSize(), 1u);
}

} // namespace
