/*
 * Checks processes built with the fixture's NetworkBuilder. Finishing a network fills in each
 * location's urgent edge lists, channel bit sets and loop-entry flag, which a search from the
 * initial location sets, also on chains too long for recursion. Further tests cover ChannelSets
 * meeting, the order in which visitors see the model, and the text form of edges.
 */
#include "runtime/Process.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using namespace testing_runtime;

using Processes = RuntimeTest;

TEST_F(Processes, FinalizeListsUrgentEdgesAndSetsChannelBits) {
    // 1 urgent binary, 2 urgent broadcast, 3 plain binary, 4 plain broadcast, 5 urgent broadcast.
    addChannel(true, false, "ub");
    // Channels get ids 1 to 5 in the order they are added.
    addChannel(true, true, "uB");
    addChannel(false, false, "pb");
    addChannel(false, true, "pB");
    addChannel(true, true, "uB2");
    // Positive ids send and negative ones receive; the table maps channel 1 to bit 0x1 and channel
    // 3 to 0x4, and sets no bits for broadcast channels.
    struct Case {
        std::set<int> channels;
        bool binaryList, broadcastList;
        uint32_t send, receive, urgentSend, urgentReceive;
    } cases[] = {
        {{1}, true, false, 0x1, 0, 0x1, 0},
        {{-1}, true, false, 0, 0x1, 0, 0x1},
        {{2}, false, true, 0, 0, 0, 0},
        {{-2}, false, false, 0, 0, 0, 0},
        {{3}, false, false, 0x4, 0, 0, 0},
        {{-3}, false, false, 0, 0x4, 0, 0},
        {{4}, false, false, 0, 0, 0, 0},
        {{-2, 5}, false, false, 0, 0, 0, 0},  // smallest value receives
        {{-3, 2}, false, false, 0, 0x4, 0, 0}, // smallest value receives
        {{1, 4}, false, true, 0x1, 0, 0x1, 0}, // broadcast among them, all sending
        {{-1, 3}, true, false, 0x4, 0x1, 0, 0x1},
        {{}, false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh two-location network for each case.
        NetworkBuilder net(2);
        Process* p = net.process("P", {"A", "B"});
        Edge* e = net.edge(0, 1, nullptr, nullptr, nullptr, c.channels);
        net.finish();
        Location* a = p->getLocation(0);
        EXPECT_EQ(e->getProcess(), p);
        EXPECT_EQ(a->getUrgentBinaryEdges().size(), c.binaryList ? 1u : 0u);
        EXPECT_EQ(a->getUrgentBroadcastSendEdges().size(), c.broadcastList ? 1u : 0u);
        // Five channels fit in one word.
        ASSERT_EQ(a->getChannels().send.size(), 1u);
        EXPECT_EQ(a->getChannels().send[0], c.send);
        EXPECT_EQ(a->getChannels().receive[0], c.receive);
        EXPECT_EQ(a->getUrgentChannels().send[0], c.urgentSend);
        EXPECT_EQ(a->getUrgentChannels().receive[0], c.urgentReceive);
        // The target location has no outgoing edge, so it has no channel bits.
        EXPECT_FALSE(p->getLocation(1)->getChannels().any());
        ASSERT_EQ(p->getOutgoing(0).size(), 1u);
        EXPECT_EQ(p->getOutgoing(0)[0].get(), e);
        // The edge is listed as leaving location 0 and entering location 1.
        EXPECT_EQ(p->getIncoming(1)[0].get(), e);
        EXPECT_TRUE(p->getIncoming(0).empty());
    }
}

TEST_F(Processes, ChannelSetsMeetOnASendAgainstAReceive) {
    ChannelSets a(40), b(40);
    // 40 channels take two words, and zero channels take none.
    EXPECT_EQ(a.send.size(), 2u);
    EXPECT_TRUE(ChannelSets(0).send.empty());
    EXPECT_FALSE(a.any());
    a.setSend(35);
    b.setSend(35);
    EXPECT_TRUE(a.any());
    // Two sends on the same channel do not meet; a send against a receive does, in either order,
    // but not across channels.
    EXPECT_FALSE(a.meets(b));
    b.setReceive(35);
    EXPECT_TRUE(a.meets(b));
    EXPECT_TRUE(b.meets(a));
    ChannelSets c(40);
    c.setReceive(34);
    EXPECT_FALSE(a.meets(c));
}

TEST_F(Processes, LoopEntriesCloseCyclesOfTheSearchFromTheInitialLocation) {
    struct Case {
        int locations;
        std::vector<std::pair<int, int>> edges;
        // One flag per location; in the last case the edges 3 to 1 and 2 to 0 close cycles, so 0
        // and 1 are entries.
        std::vector<bool> loopEntry;
    } cases[] = {
        {2, {{0, 1}, {1, 0}}, {true, false}},
        {3, {{0, 1}, {1, 1}}, {false, true, false}},
        {3, {{0, 1}, {0, 2}, {1, 2}}, {false, false, false}}, // a diamond is no cycle
        {3, {{1, 2}, {2, 1}}, {false, false, false}},         // not reachable from the initial one
        {4, {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {2, 0}}, {true, true, false, false}},
    };
    for (const Case& c : cases) {
        NetworkBuilder net(unsigned(c.locations));
        std::vector<std::string> names(size_t(c.locations), "L");
        Process* p = net.process("P", names);
        for (auto& e : c.edges) net.edge(e.first, e.second);
        net.finish();
        for (int k = 0; k < c.locations; ++k) EXPECT_EQ(p->getLocation(k)->isLoopEntry(), c.loopEntry[size_t(k)]) << k;
    }
}

TEST_F(Processes, ALongChainIsSearchedWithoutRecursion) {
    // A ring of 100000 locations; the search from location 0 has to get through the whole ring
    // without recursion.
    const int n = 100000;
    NetworkBuilder net(n);
    Process* p = net.process("P", std::vector<std::string>(n, "L"));
    std::vector<Ref<Edge>> edges;
    for (int k = 0; k < n; ++k) {
        Ref<Edge> e(new Edge());
        e->setSource(p->getLocation(k));
        // The last edge leads back to location 0, the only one closing a cycle.
        e->setTarget(p->getLocation((k + 1) % n));
        // Edges built by hand with constant guards and an empty sync set named tau.
        e->setGuards(constant(1), constant(1), "");
        e->setSync(constant(0), {}, "tau");
        edges.push_back(e);
    }
    // Edges are set before finish, which computes the flags.
    p->setEdges(edges);
    net.finish();
    EXPECT_TRUE(p->getLocation(0)->isLoopEntry());
    EXPECT_FALSE(p->getLocation(1)->isLoopEntry());
    EXPECT_FALSE(p->getLocation(n - 1)->isLoopEntry());
}

TEST_F(Processes, VisitorsSeeLocationsThenEdgesThenTheOwner) {
    ThreeProcesses net;
    struct Order : ModelVisitor {
        std::string seen;
        void visitSystem(System*) override { seen += "S"; }
        void visitProcess(Process* p) override { seen += p->getName(); }
        void visitLocation(Location* l) override { seen += l->getName(); }
        void visitEdge(Edge* e) override { seen += std::to_string(e->getIndex()); }
    } order;
    net.system()->accept(&order);
    // Each process shows its locations, then its edge indices, then its own name; the system comes
    // last.
    EXPECT_EQ(order.seen, "AB01PCD01QEF01RS");
}

TEST_F(Processes, EdgeTextFormIsProcessAndOneBasedIndex) {
    ThreeProcesses net;
    std::ostringstream out;
    Ref<Edge> third(new Edge());
    // Stored index 2 prints as 3, after the process number 0.
    third->setIndex(2);
    third->setProcess(net.system()->getProcess(0));
    third->writeProtocol(out);
    // rc prints as process 2, edge 2.
    net.rc->writeProtocol(out);
    EXPECT_EQ(out.str(), "0 3\n2 2\n");
}

} // namespace
