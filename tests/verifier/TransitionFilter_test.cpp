#include "verifier/TransitionFilter.h"

#include "base/FatalException.h"
#include "network.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using testnet::Network;
using testnet::Recorder;
using Log = std::vector<std::string>;

struct Wired {
    explicit Wired(Network &net) : recorder(net, false) {
        filter.setProperty(verifier::SYSTEM, net.system.get());
        filter.init();
        filter.connect(&recorder);
    }
    TransitionFilter filter;
    Recorder recorder;
};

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
        {"no enabled edge yields only the closing pair", "b",
         [](Network &n) {
             n.process("nn");
             n.edge("a", 0, 0, 1, 1).guard = new testnet::IntIs(0, 1);
             n.process("n");
             n.edge("r", 1, 0, 0, -1);
         },
         {0, 0}, {}, {"end"}},
        {"binary pairs go sender by sender, never within one process", "b",
         [](Network &n) {
             n.process("n");
             n.edge("s1", 0, 0, 0, 1);
             n.edge("r0", 0, 0, 0, -1);
             n.edge("s2", 0, 0, 0, 1);
             n.process("n");
             n.edge("r1", 1, 0, 0, -1);
             n.process("n");
             n.edge("r2", 2, 0, 0, -1);
         },
         {0, 0, 0}, {}, {"s1.r1", "s1.r2", "s2.r1", "s2.r2", "end"}},
        {"committed state: internal edges of committed processes, pairs with a committed side", "b",
         [](Network &n) {
             n.process("c");
             n.edge("i0", 0, 0, 0);
             n.edge("s", 0, 0, 0, 1);
             n.process("n");
             n.edge("i1", 1, 0, 0);
             n.edge("r", 1, 0, 0, -1);
             n.process("n");
             n.edge("s2", 2, 0, 0, 1);
         },
         {0, 0, 0}, {}, {"i0", "s.r", "end"}},
        {"broadcast without an enabled receiver is offered alone", "B",
         [](Network &n) {
             n.process("n");
             n.edge("s", 0, 0, 0, 1);
             n.process("n");
             n.edge("r", 1, 0, 0, -1).guard = new testnet::IntIs(0, 1);
         },
         {0, 0}, {}, {"s", "end"}},
        {"broadcast combinations vary the lowest-numbered process fastest", "B",
         [](Network &n) {
             n.process("n");
             n.edge("s", 0, 0, 0, 1);
             n.process("n");
             n.edge("a", 1, 0, 0, -1);
             n.edge("b", 1, 0, 0, -1);
             n.process("n");
             n.process("n");
             n.edge("c", 3, 0, 0, -1);
             n.edge("d", 3, 0, 0, -1);
         },
         {0, 0, 0, 0}, {}, {"s.a.c", "s.b.c", "s.a.d", "s.b.d", "end"}},
        {"committed state: broadcasts whose sender or some receiver is committed", "BBB",
         [](Network &n) {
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
         {0, 0, 0, 0}, {}, {"i3", "s.a.b", "s.a.b2", "u", "end"}},
        {"internal edges during the scan, then channels in number order", "bB",
         [](Network &n) {
             n.process("n");
             n.edge("send2", 0, 0, 0, 2);
             n.edge("i0", 0, 0, 0);
             n.process("n");
             n.edge("recv2", 1, 0, 0, -2);
             n.edge("send1", 1, 0, 0, 1);
             n.edge("i1", 1, 0, 0);
             n.process("n");
             n.edge("recv1", 2, 0, 0, -1);
         },
         {0, 0, 0}, {}, {"i0", "i1", "send1.recv1", "send2.recv2", "end"}},
        {"a false guard hides an index fault of the synchronisation", "b",
         [](Network &n) {
             n.process("n");
             testnet::EdgeSpec &e = n.edge("e", 0, 0, 0, 1);
             e.guard = new testnet::IntIs(0, 1);
             e.sync = new testnet::Pick(1, {1});
         },
         {0}, {0, 5}, {"end"}},
        {"a channel chosen by an index", "bb",
         [](Network &n) {
             n.process("n");
             testnet::EdgeSpec &e = n.edge("e", 0, 0, 0, 1);
             e.sync = new testnet::Pick(1, {1, 2, -1});
             e.channels = {1, 2, -1};
             n.process("n");
             n.edge("r", 1, 0, 0, -2);
         },
         {0, 0}, {0, 1}, {"e.r", "end"}},
        {"edges of the current location only", "b",
         [](Network &n) {
             n.process("nn");
             n.edge("away", 0, 1, 0);
             n.edge("here", 0, 0, 1);
         },
         {0}, {}, {"here", "end"}},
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
        for (SymbolicState *offered : w.recorder.states)
            EXPECT_EQ(offered, s);
        EXPECT_EQ(net.system->getPoolSize(), 1u); // handed over with the closing pair
    }
}

} // namespace
