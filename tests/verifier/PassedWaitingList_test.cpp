/*
 * Tests passed/waiting lists: the storage list in exact or hull mode and the bit-state hashing
 * list. The fixture creates each with a search order and a reuse-keys flag, then connects a
 * recording sink. offer calls tryPut, which forwards an accepted state to the sink and queues it.
 * take calls get for the next reference, unpacks it into a fresh pool state, copies out the zone
 * and the integer, and releases the reference either as passed or removed. The tests cover refusal
 * of covered states, cost pruning, release, reset, how multi-zone federations are split,
 * statistics rows, the factories, enumeration of stored states, and bit collisions.
 */
#include "verifier/BitStateHashingPassedWaitingList.h"
#include "verifier/SimplePassedWaitingList.h"
#include "verifier/StateHash.h"
#include "verifier/keys.h"

#include "runtime/Exceptions.h"

#include "RecordingSink.h"
#include "StoreNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Successor = PassedWaitingList::Successor;

enum class Kind { Exact, Hull, BitState };

// The cost of a state is its integer value.
int integerCost(SymbolicState* s) { return s->integers[0]; }

// Keeps every registered descriptor and counts remove calls, so the tests can check when a list
// leaves its collector.
class Collector : public StatisticsCollector {
public:
    void add(const StatisticDescriptor& d) override { rows.push_back(d); }
    void remove(StatisticsProvider* p) override {
        ++removals;
        // Walks backwards so that an erase only shifts rows already visited; the i-- > 0 form
        // stops after index 0 without wrapping the unsigned counter.
        for (size_t i = rows.size(); i-- > 0;)
            if (rows[i].provider == p) rows.erase(rows.begin() + long(i));
    }
    std::vector<StatisticDescriptor> rows;
    int removals = 0;
};

class PassedWaitingListTest : public ::testing::TestWithParam<Kind> {
protected:
    StoreNetwork net{2, 2, 2, 1};
    RecordingSink sink;

    // Any kind other than BitState goes to the storage factory, and Hull turns on its hull mode;
    // order is handed to the factory unchanged.
    std::unique_ptr<PassedWaitingList> makeList(Kind kind, bool reuseKeys = false, int order = 0) {
        PassedWaitingList* list = kind == Kind::BitState ? createBitStateHashingPassedWaitingList(order)
                                                         : createStoragePassedWaitingList(order, kind == Kind::Hull);
        list->setProperty(verifier::SYSTEM, net.system);
        list->setProperty(verifier::REUSE_KEYS, &reuseKeys);
        list->connect(&sink);
        list->init();
        return std::unique_ptr<PassedWaitingList>(list);
    }
    SymbolicState* make(std::vector<std::pair<int, int>> box, int integer = 0) {
        return net.state({0, 1}, {integer}, net.box(box));
    }
    bool offer(PassedWaitingList& list, SymbolicState* s) {
        Successor pair(s, ConstEdgeArray());
        return list.tryPut(&pair);
    }
    // Takes the next waiting state: its zone and integer, released as
    // passed (or removed). False when none waits.
    bool take(PassedWaitingList& list, dbm::fed_t* zone = nullptr, int* integer = nullptr,
              bool remove = false) {
        SymbolicStateReference* ref = nullptr;
        if (!list.get(&ref)) return false;
        // The reference is unpacked into a pool state, which is recycled once the wanted values
        // are copied out.
        SymbolicState* s = net.system->newState();
        ref->unpack(s);
        if (zone != nullptr) *zone = s->zone;
        if (integer != nullptr) *integer = s->integers[0];
        // Released only after the values are read; remove=false keeps the state as passed, and
        // true drops it, as ReleaseKeepsOrDropsTheState checks.
        ref->release(remove);
        SymbolicState::recycle(s);
        return true;
    }
};

// Box small lies inside box large, so a state with large covers one with small.
const std::vector<std::pair<int, int>> small = {{1, 2}, {1, 2}};
const std::vector<std::pair<int, int>> large = {{0, 3}, {0, 3}};

TEST_P(PassedWaitingListTest, AnEqualStateIsRefusedAndNothingHappens) {
    std::unique_ptr<PassedWaitingList> list = makeList(GetParam());
    EXPECT_TRUE(offer(*list, make(small)));
    SymbolicState* refused = make(small);
    EXPECT_FALSE(offer(*list, refused));
    SymbolicState* next = net.system->newState();
    EXPECT_EQ(next, refused) << "a refused state goes back to the pool";
    SymbolicState::recycle(next);
    // The refused copy neither adds to the queue nor reaches the sink.
    EXPECT_EQ(list->size(), 1u);
    EXPECT_EQ(sink.received.size(), 1u);
}

TEST_P(PassedWaitingListTest, ACoveredWaitingStateIsSkippedOrItsKeyReused) {
    for (bool reuse : {false, true}) {
        std::unique_ptr<PassedWaitingList> list = makeList(GetParam(), reuse);
        sink.received.clear();
        EXPECT_TRUE(offer(*list, make(small)));
        EXPECT_TRUE(offer(*list, make(large)));
        EXPECT_EQ(sink.received.size(), 2u);
        // The hull set merges, so the key is kept as with reuse.
        const bool keyKept = reuse || GetParam() == Kind::Hull;
        EXPECT_EQ(list->size(), keyKept ? 1u : 2u);
        dbm::fed_t zone;
        ASSERT_TRUE(take(*list, &zone));
        // Large was offered second yet comes out first, because the small entry is covered by it
        // and skipped.
        EXPECT_EQ(zone.exactRelation(net.box(large)), dbm::Equal);
        EXPECT_FALSE(take(*list)) << "the covered state is never handed out";
    }
}

TEST_P(PassedWaitingListTest, ACostReachingTheBoundIsRefused) {
    std::unique_ptr<PassedWaitingList> list = makeList(GetParam());
    list->setProperty(verifier::PRUNING, reinterpret_cast<void*>(&integerCost));
    int bound = 5;
    list->setProperty(verifier::MINCOST, &bound);
    // With bound 5, cost 5 is refused and cost 4 is taken, so a state is refused when its cost is
    // at least the bound.
    EXPECT_FALSE(offer(*list, make(small, 5)));
    EXPECT_TRUE(offer(*list, make(small, 4)));
    // A much larger bound no longer prunes cost 5.
    bound = 0x3fffffff;
    list->setProperty(verifier::MINCOST, &bound);
    EXPECT_TRUE(offer(*list, make(small, 5)));
}

TEST_P(PassedWaitingListTest, ReleaseKeepsOrDropsTheState) {
    // A passed state refuses an equal one; the bit-state list takes it but
    // never hands it out, since its bit is set.
    const bool bits = GetParam() == Kind::BitState;
    for (bool remove : {false, true}) {
        std::unique_ptr<PassedWaitingList> list = makeList(GetParam());
        offer(*list, make(small));
        ASSERT_TRUE(take(*list, nullptr, nullptr, remove));
        // remove=false: the exact lists refuse the equal state, while the bit-state list accepts
        // it but never hands it out; remove=true: every kind accepts it and take finds it.
        EXPECT_EQ(offer(*list, make(small)), remove || bits) << remove;
        EXPECT_EQ(take(*list), remove) << remove;
    }
}

TEST_P(PassedWaitingListTest, ResetEmptiesSetOrderAndBits) {
    std::unique_ptr<PassedWaitingList> list = makeList(GetParam());
    offer(*list, make(small, 1));
    take(*list);
    offer(*list, make(small, 2));
    // Reset must clear the queue, the stored states and the bits, so both integers are new again
    // afterwards.
    list->reset();
    EXPECT_EQ(list->size(), 0u);
    EXPECT_EQ(list->storedCount(), 0);
    EXPECT_FALSE(take(*list));
    EXPECT_TRUE(offer(*list, make(small, 1)));
    EXPECT_TRUE(offer(*list, make(small, 2)));
    EXPECT_TRUE(take(*list));
    EXPECT_TRUE(take(*list));
}

TEST_P(PassedWaitingListTest, AStateOfSeveralZonesIsStoredZoneByZone) {
    // Zones 2 and 3 go first, as states of their own with the trace id and
    // stored flag of the original, which keeps zone 1 and comes last.
    std::unique_ptr<PassedWaitingList> list = makeList(GetParam());
    const std::vector<std::pair<int, int>> boxes[] = {{{0, 1}, {0, 1}}, {{3, 4}, {3, 4}}, {{6, 7}, {0, 1}}};
    dbm::fed_t three(net.dim());
    for (const auto& b : boxes) {
        dbm::fed_t z = net.box(b);
        three.append(z);
    }
    ASSERT_EQ(three.size(), 3u);
    // Records the zones in the federation's own iteration order, which may differ from the order
    // they were appended in.
    std::vector<dbm::fed_t> order;
    for (const dbm::zone_t& z : three) {
        dbm::fed_t one(net.dim());
        one.assignZone(z);
        order.push_back(one);
    }
    SymbolicState* s = net.state({0, 1}, {0}, three);
    s->traceId = 77;
    s->stored = 0;
    EXPECT_TRUE(offer(*list, s));
    ASSERT_EQ(sink.received.size(), 3u);
    // The sink should see iteration zones 1, 2 and then 0, the original state's own zone coming
    // last.
    const int expected[] = {1, 2, 0};
    for (int k = 0; k < 3; ++k) {
        // The hull set passes on the hull it merged each part into.
        if (GetParam() != Kind::Hull) {
            EXPECT_EQ(sink.received[size_t(k)].zone.exactRelation(order[size_t(expected[k])]), dbm::Equal) << k;
        }
        EXPECT_EQ(sink.received[size_t(k)].traceId, 77);
        EXPECT_EQ(sink.received[size_t(k)].stored, 0);
    }
    // The hull set merges the three parts into one entry; the others queue one entry per zone.
    EXPECT_EQ(list->size(), GetParam() == Kind::Hull ? 1u : 3u);
    // Offered again: every part is covered, so the state is refused; with
    // one new zone it is taken.
    EXPECT_FALSE(offer(*list, net.state({0, 1}, {0}, three)));
    dbm::fed_t more = three;
    dbm::fed_t extra = net.box({{9, 9}, {9, 9}});
    more.append(extra);
    // The extra {9,9} zone is not covered, so the whole state is taken.
    EXPECT_TRUE(offer(*list, net.state({0, 1}, {0}, more)));
}

TEST_P(PassedWaitingListTest, StatisticsRowsAndUnknownIds) {
    std::unique_ptr<PassedWaitingList> list = makeList(GetParam());
    Ref<Collector> collector = new Collector();
    // Registering a second time makes the list first remove itself from the collector, which the
    // removal count of 1 shows.
    list->setProperty(verifier::STATISTICS, collector.get());
    list->setProperty(verifier::STATISTICS, collector.get());
    EXPECT_EQ(collector->removals, 1) << "registering again leaves the collector first";
    const std::vector<std::string> names =
        GetParam() == Kind::BitState ? std::vector<std::string>{"Load"} : std::vector<std::string>{"Size", "Load"};
    ASSERT_EQ(collector->rows.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const StatisticDescriptor& d = collector->rows[i];
        // Ids are numbered from 1 in row order, so the bit-state list has only id 1, for Load.
        EXPECT_EQ(d.id, int(i) + 1);
        EXPECT_EQ(d.group, "Passed/Waiting set");
        EXPECT_EQ(d.name, names[i]);
        EXPECT_EQ(d.unit, "states");
        EXPECT_FALSE(d.firstFlag);
        EXPECT_TRUE(d.secondFlag);
        EXPECT_EQ(d.lastField, 1);
    }
    offer(*list, make(small, 1));
    offer(*list, make(small, 2));
    take(*list);
    StatisticsProvider* provider = collector->rows[0].provider;
    // After two offers and one take, the exact lists report Size 2 and Load 1, and the bit-state
    // list reports Load 1.
    if (GetParam() == Kind::BitState) {
        EXPECT_EQ(provider->getStatistic(1), 1);
    } else {
        EXPECT_EQ(provider->getStatistic(1), 2);
        EXPECT_EQ(provider->getStatistic(2), 1);
    }
    // Ids outside the rows, here 0, 3 and -1, throw Bug with a fixed message.
    for (int id : {0, 3, -1}) {
        try {
            provider->getStatistic(id);
            ADD_FAILURE() << "id " << id;
        } catch (const Bug& e) {
            EXPECT_STREQ(e.what(), "Unknown statistics ID");
        }
    }
    // Resetting the unique_ptr destroys the list, and its destructor removes it from the collector
    // once more.
    list.reset();
    EXPECT_EQ(collector->removals, 2) << "a destroyed list leaves its collector";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PassedWaitingListTest, ::testing::Values(Kind::Exact, Kind::Hull, Kind::BitState));

TEST_F(PassedWaitingListTest, FactoriesRefuseUnknownKinds) {
    // Orders -1 and 3 make both factories return null, as do set kinds -1 and 2 for the storage
    // factory.
    for (int order : {-1, 3}) {
        EXPECT_EQ(createStoragePassedWaitingList(order, 0), nullptr);
        EXPECT_EQ(createBitStateHashingPassedWaitingList(order), nullptr);
    }
    for (int set : {-1, 2}) EXPECT_EQ(createStoragePassedWaitingList(0, set), nullptr);
}

TEST_F(PassedWaitingListTest, ExactListOffersItsStoredStatesAndAddsPassedOnes) {
    std::unique_ptr<PassedWaitingList> list = makeList(Kind::Exact);
    SymbolicState* s = make(small, 3);
    // A second addPassed of the same state answers false, and neither call queues anything.
    EXPECT_TRUE(list->addPassed(s));
    EXPECT_FALSE(list->addPassed(s));
    SymbolicState::recycle(s);
    EXPECT_EQ(list->size(), 0u) << "a passed state is not queued";
    offer(*list, make(small, 4));
    // The enumerator yields every stored state, both the one added as passed (integer 3) and the
    // offered one (integer 4); the order is not fixed, hence the sort.
    std::unique_ptr<pipeline::Source<SymbolicStateReference*>> stored(list->createEnumerator());
    ASSERT_NE(stored, nullptr);
    std::vector<int> seen;
    SymbolicStateReference* ref;
    while (stored->get(&ref)) {
        SymbolicState* t = net.system->newState();
        ref->unpack(t);
        ref->release(true);
        seen.push_back(t->integers[0]);
        SymbolicState::recycle(t);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
    // release(true) through the enumerator removes nothing, so both states stay stored.
    EXPECT_EQ(list->storedCount(), 2) << "the enumerator's release does nothing";
}

TEST_F(PassedWaitingListTest, PruningRunsOnceOnTheGetAfterTheInterval) {
    std::unique_ptr<PassedWaitingList> list = makeList(Kind::Exact);
    list->setProperty(verifier::PRUNING, reinterpret_cast<void*>(&integerCost));
    for (int cost : {1, 5, 9}) offer(*list, make(small, cost));
    // Drains the queue, so all three states are stored as passed before the bound is set.
    while (take(*list)) {
    }
    int bound = 5;
    list->setProperty(verifier::MINCOST, &bound);
    // PASS_INTERVAL empty gets leave the stored count at 3; pruning happens on the get after that.
    for (int i = 0; i < SimplePassedWaitingList::PASS_INTERVAL; ++i) EXPECT_FALSE(take(*list));
    EXPECT_EQ(list->storedCount(), 3);
    EXPECT_FALSE(take(*list));
    // Costs 5 and 9 reach the bound 5 and are dropped; only cost 1 stays.
    EXPECT_EQ(list->storedCount(), 1) << "costs 5 and 9 reach the bound";
}

TEST_F(PassedWaitingListTest, BitStateSkipsAStateWhoseBitAnotherSet) {
    // With 5 bits two states of different integers share a bit index.
    std::unique_ptr<PassedWaitingList> list = makeList(Kind::BitState);
    int size = 5;
    list->setProperty(verifier::PASSEDSIZE, &size);
    std::map<uint32_t, int> byIndex;
    int a = -1, b = -1;
    for (int i = 0; i < 100 && b < 0; ++i) {
        SymbolicState* s = make(small, i);
        // Size 5 gives 32 bits, and shifting the 32-bit hash right by 27 keeps its top 5 bits as
        // the index; with at most 32 indices, a repeat comes within 33 integers, well inside the
        // 100 tried.
        const uint32_t index = bitStateHash(*s) >> 27;
        SymbolicState::recycle(s);
        auto it = byIndex.find(index);
        if (it != byIndex.end()) {
            a = it->second;
            b = i;
        }
        byIndex[index] = i;
    }
    ASSERT_GE(b, 0);
    offer(*list, make(small, a));
    ASSERT_TRUE(take(*list));
    // State b is new to the exact check and so gets queued, but its bit is the one state a set.
    EXPECT_TRUE(offer(*list, make(small, b))) << "stored and queued";
    EXPECT_EQ(list->size(), 1u);
    EXPECT_FALSE(take(*list)) << "its bit is set: never explored";
    SymbolicState* s = make(small, a);
    EXPECT_FALSE(list->addPassed(s)) << "its bit was set already";
    SymbolicState::recycle(s);
    // The bit-state list has no stored states to enumerate and returns null.
    EXPECT_EQ(list->createEnumerator(), nullptr);
}

} // namespace
