/*
 * Checks each state set kind against the same scenarios: insert answers by zone inclusion and
 * measure, keeping discrete parts apart, locked keys and takeovers with and without key reuse,
 * marks and removeUnmarked, enumeration while removing, unpack round trips, and randomised
 * agreement with a plain list of inserted states. Every set comes from makeSet, which sets SYSTEM,
 * REDUCE and REUSE_KEYS before init. States come from the fixture's StoreNetwork and are recycled
 * as soon as insert returns, so later checks must go back through the key with unpack. The hull
 * set has its own fixture for merging. A storage set with indexParts off is run against the
 * indexed one, operation by operation.
 */
#include "verifier/ConvexHullStateSet.h"
#include "verifier/SharedStateSet.h"
#include "verifier/StorageStateSet.h"

#include "verifier/keys.h"

#include "StoreNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Copying and Compact both come from createStorageStateSet and differ only in REDUCE; Shared and
// Hull have their own factories.
enum class Kind { Copying, Compact, Shared, Hull };

// Names the kinds in test names and failure messages; every value not matched above, which is
// Hull, falls to the default.
const char* kindName(Kind k) {
    switch (k) {
    case Kind::Copying: return "Copying";
    case Kind::Compact: return "Compact";
    case Kind::Shared: return "Shared";
    default: return "Hull";
    }
}

using Set = StateSet<void const*>;

// Properties are set before init(), and the returned unique_ptr owns the set; reuseKeys defaults
// to off.
std::unique_ptr<Set> makeSet(Kind kind, System* system, bool reuseKeys = false) {
    Set* set = kind == Kind::Shared ? createSharedStateSet()
               : kind == Kind::Hull ? createConvexHullStateSet()
                                    : createStorageStateSet();
    // Only the Copying kind runs with REDUCE off.
    bool reduce = kind != Kind::Copying;
    set->setProperty(verifier::SYSTEM, system);
    set->setProperty(verifier::REDUCE, &reduce);
    set->setProperty(verifier::REUSE_KEYS, &reuseKeys);
    set->init();
    return std::unique_ptr<Set>(set);
}

// The packed state's measure is its first meta value, which takes no part
// in the discrete part.
int metaMeasure(const SymbolicState& s) { return s.metas[0]; }

// Installs a global state measure for one scope and clears it on exit, so a failing or finished
// test leaves no measure behind for the next one.
struct MeasureGuard {
    explicit MeasureGuard(StateMeasure m) { setStateMeasure(m); }
    ~MeasureGuard() { setStateMeasure(nullptr); }
};

// Parameterised by Kind; each test gets a fresh StoreNetwork and so freshly filled global tables.
class StateSetTest : public ::testing::TestWithParam<Kind> {
protected:
    // Two processes of three locations, two clocks, one integer and one meta variable, in the
    // order the StoreNetwork constructor takes them.
    StoreNetwork net{2, 3, 2, 1, 1};

    // By default both processes are in location 0 and the integer and meta are 0, so states that
    // differ only in zone share a discrete part.
    SymbolicState* make(std::vector<std::pair<int, int>> box, int integer = 0, int meta = 0,
                        std::vector<int> locations = {0, 0}) {
        return net.state(locations, {integer}, net.box(box), {meta});
    }
    // Inserts and recycles the state; answers insert's answer.
    int insert(Set& set, SymbolicState* s, bool lock = false, void const** out = nullptr,
               bool mark = false) {
        void const* key = nullptr;
        int r = set.insert(s, lock, key, mark);
        if (out != nullptr) *out = key;
        // The state goes back to the pool right after insert, so the set can hold nothing but its
        // own packed copy.
        SymbolicState::recycle(s);
        return r;
    }
    // The zone, location vector and integer of the key's state.
    dbm::fed_t zoneOf(Set& set, void const* key) {
        // Unpacks into a fresh pooled state and copies the zone out before recycling that state.
        SymbolicState* s = net.system->newState();
        set.unpack(key, s);
        dbm::fed_t z = s->zone;
        SymbolicState::recycle(s);
        return z;
    }
};

// small lies inside large; aside meets small only at the point (2, 1) and reaches past large at x1
// = 4, so it is comparable with neither.
const std::vector<std::pair<int, int>> small = {{1, 2}, {1, 2}};
const std::vector<std::pair<int, int>> large = {{0, 3}, {0, 3}};
const std::vector<std::pair<int, int>> aside = {{2, 4}, {0, 1}};

// A lower measure counts as better. Per the table, a new state is covered only when an old zone
// includes it and the old measure is no higher; an old entry goes only when the new zone includes
// it and the new measure is no higher. For equal small zones at 5 then 3, the new state is not
// covered (5 > 3), and the old entry goes (3 <= 5).
TEST_P(StateSetTest, SecondStateAgainstFirstByZoneAndMeasure) {
    if (GetParam() == Kind::Hull) GTEST_SKIP() << "the hull set ignores measures";
    MeasureGuard guard(&metaMeasure);
    struct Case {
        std::vector<std::pair<int, int>> first, second;
        int firstMeasure, secondMeasure;
        int answer;
        int64_t size;
    };
    // answer is the second insert's result, with 0 for covered and 1 for stored; size is the entry
    // count after both inserts.
    const Case cases[] = {
        {small, small, 5, 5, 0, 1}, // equal: covered
        {small, small, 5, 7, 0, 1}, // equal, worse: covered
        {small, small, 5, 3, 1, 1}, // equal, better: the old entry goes
        {large, small, 5, 7, 0, 1}, // inside, worse: covered
        {large, small, 5, 3, 1, 2}, // inside, better: both stay
        {small, large, 5, 5, 1, 1}, // covers: the old entry goes
        {small, large, 5, 7, 1, 2}, // covers, worse: both stay
        {small, aside, 5, 5, 1, 2}, // incomparable
    };
    for (const Case& c : cases) {
        // A fresh set for each case, so one case's entries never meet the next.
        std::unique_ptr<Set> set = makeSet(GetParam(), net.system);
        EXPECT_EQ(insert(*set, make(c.first, 0, c.firstMeasure)), 1);
        EXPECT_EQ(insert(*set, make(c.second, 0, c.secondMeasure)), c.answer)
            << c.firstMeasure << " then " << c.secondMeasure;
        EXPECT_EQ(set->size(), c.size) << c.firstMeasure << " then " << c.secondMeasure;
    }
}

// large at {0, 0} with integer 0 would cover both small states that follow if only zones counted;
// a different location of the second process or a different integer keeps them apart.
TEST_P(StateSetTest, StatesOfOtherDiscretePartsNeverMeet) {
    std::unique_ptr<Set> set = makeSet(GetParam(), net.system);
    EXPECT_EQ(insert(*set, make(large, 0, 0, {0, 0})), 1);
    EXPECT_EQ(insert(*set, make(small, 0, 0, {0, 1})), 1);
    EXPECT_EQ(insert(*set, make(small, 1, 0, {0, 0})), 1);
    // Meta values are no part of the discrete part.
    EXPECT_EQ(insert(*set, make(small, 0, 9, {0, 0})), 0);
    // Three entries: the state that differs only in its meta value was covered by large.
    EXPECT_EQ(set->size(), 3);
}

// Without reuse, the covering state gets a new locked key and the old one points to a removed
// entry that its holder must still unlock. With reuse, the new entry takes over the old key, and
// insert answers 1 instead of 3.
TEST_P(StateSetTest, ACoveringStateTakesOverALockedKeyWhenKeysAreReused) {
    if (GetParam() == Kind::Hull) GTEST_SKIP() << "the hull set merges instead";
    for (bool reuse : {false, true}) {
        std::unique_ptr<Set> set = makeSet(GetParam(), net.system, reuse);
        void const* oldKey = nullptr;
        // A first insert that asks for a lock answers 3 and hands out the key.
        ASSERT_EQ(insert(*set, make(small), true, &oldKey), 3);
        void const* out = nullptr;
        const int r = insert(*set, make(large), true, &out);
        EXPECT_EQ(set->size(), 1);
        if (reuse) {
            // The old key's holder reaches the new state; no new key is given.
            EXPECT_EQ(r, 1);
            EXPECT_EQ(out, oldKey);
            EXPECT_TRUE(set->isStored(oldKey));
            EXPECT_EQ(zoneOf(*set, oldKey).exactRelation(net.box(large)), dbm::Equal);
        } else {
            EXPECT_EQ(r, 3);
            EXPECT_NE(out, oldKey);
            EXPECT_FALSE(set->isStored(oldKey));
            set->unlock(out);
        }
        // The old key is released in both branches; the set still holds one entry, large, which
        // then covers small.
        set->unlock(oldKey);
        EXPECT_EQ(set->size(), 1);
        EXPECT_EQ(insert(*set, make(small)), 0);
    }
}

TEST_P(StateSetTest, RepeatedTakeoversKeepTheHoldersKey) {
    // Each covering state takes over the same key: the holder's key is the
    // one reported every time, and it leads to the latest state.
    if (GetParam() == Kind::Hull) GTEST_SKIP() << "the hull set merges instead";
    // Key reuse is on, so each covering state may take over the held key.
    std::unique_ptr<Set> set = makeSet(GetParam(), net.system, true);
    void const* key = nullptr;
    // A zone of one point, (2, 2), which each later box around it covers.
    ASSERT_EQ(insert(*set, make({{2, 2}, {2, 2}}), true, &key), 3);
    for (int k = 1; k <= 2; ++k) {
        void const* out = nullptr;
        // k = 1 gives [1, 3] on both clocks and k = 2 gives [0, 4], each covering the entry before
        // it.
        EXPECT_EQ(insert(*set, make({{2 - k, 2 + k}, {2 - k, 2 + k}}), true, &out), 1);
        EXPECT_EQ(out, key);
    }
    EXPECT_TRUE(set->isStored(key));
    EXPECT_EQ(zoneOf(*set, key).exactRelation(net.box({{0, 4}, {0, 4}})), dbm::Equal);
    // Removing a held entry drops it from the set at once, while the key stays valid for the
    // unlock below.
    set->remove(key);
    EXPECT_FALSE(set->isStored(key));
    EXPECT_EQ(set->size(), 0);
    set->unlock(key);
    // Answers 1, not 0, so nothing of the removed entry still covers the point zone.
    EXPECT_EQ(insert(*set, make({{2, 2}, {2, 2}})), 1);
}

// remove on a locked entry takes it out of size and isStored at once; after unlock, the same state
// inserts as new.
TEST_P(StateSetTest, RemovedLockedEntryStaysForItsHolderUntilUnlocked) {
    std::unique_ptr<Set> set = makeSet(GetParam(), net.system);
    void const* key = nullptr;
    ASSERT_EQ(insert(*set, make(small), true, &key), 3);
    set->remove(key);
    EXPECT_FALSE(set->isStored(key));
    EXPECT_EQ(set->size(), 0);
    set->unlock(key);
    EXPECT_EQ(insert(*set, make(small)), 1);
}

TEST_P(StateSetTest, MarksSurviveRemoveUnmarkedAndPassToTheCoveringEntry) {
    std::unique_ptr<Set> set = makeSet(GetParam(), net.system);
    void const* locked = nullptr;
    // Trace: (small,1) is replaced by (large,1), which keeps its mark; (small,0) is replaced by
    // (large,0), which the covered marked insert then marks. That leaves large 1, large 0, locked
    // small 2 and small 3: four entries.
    insert(*set, make(small, 0), false, nullptr, false);
    insert(*set, make(small, 1), false, nullptr, true);      // marked
    insert(*set, make(large, 1), false, nullptr, false);     // covers it: inherits the mark
    insert(*set, make(large, 0), false, nullptr, false);     // unmarked, covers the first
    insert(*set, make(small, 0), false, nullptr, true);      // covered: marks its coverer
    insert(*set, make(small, 2), true, &locked, false);      // locked, unmarked
    insert(*set, make(small, 3), false, nullptr, false);     // goes
    ASSERT_EQ(set->size(), 4);
    // Drops only small 3; small 2 stays because it is locked, though unmarked.
    set->removeUnmarked();
    EXPECT_EQ(set->size(), 3);
    EXPECT_FALSE(set->isMarked(locked));
    EXPECT_TRUE(set->isStored(locked));
    // Both large entries survived, since each covers its small state; small 3 went, so it inserts
    // again.
    for (int i : {0, 1}) EXPECT_EQ(insert(*set, make(large, i)), 0) << i;
    EXPECT_EQ(insert(*set, make(small, 3)), 1);
    set->unlock(locked);
    // Once unlocked, small 2 goes, along with the re-inserted small 3, leaving the two marked
    // large entries.
    set->removeUnmarked();
    EXPECT_EQ(set->size(), 2);
}

TEST_P(StateSetTest, EnumeratorSurvivesRemovalOfTheEntryItHandedOut) {
    std::unique_ptr<Set> set = makeSet(GetParam(), net.system);
    // Integers -30..29 give 60 distinct discrete parts, so no state covers another and all 60 are
    // stored.
    for (int i = 0; i < 60; ++i) insert(*set, make(small, i - 30, 0, {i % 3, i % 2}));
    ASSERT_EQ(set->size(), 60);
    Ref<Enumerator<void const*>> entries = set->createEnumerator();
    void const* key;
    int walked = 0;
    // Each key is removed right after the enumerator hands it out; the count shows the walk
    // neither skips nor repeats an entry.
    while (entries->next(key)) {
        ++walked;
        set->remove(key);
    }
    EXPECT_EQ(walked, 60);
    EXPECT_EQ(set->size(), 0);
}

TEST_P(StateSetTest, UnpackGivesBackEveryPartOfTheState) {
    std::unique_ptr<Set> set = makeSet(GetParam(), net.system);
    // Process 0 in location 2, process 1 in location 1, integer -7 and meta 42, all away from
    // defaults so that each must come back from the packed form.
    SymbolicState* s = make({{1, 3}, {0, 2}}, -7, 42, {2, 1});
    s->traceId = int64_t(5) << 32; // trace ids pass 2^31
    // StoreNetwork::state writes 1 here, so reading back 0 shows stored is carried through the
    // set.
    s->stored = 0;
    void const* key = nullptr;
    // Called directly rather than through the fixture helper, since s must stay alive to set its
    // fields before the insert.
    ASSERT_EQ(set->insert(s, true, key, false), 3);
    SymbolicState::recycle(s);
    SymbolicState* t = net.system->newState();
    set->unpack(key, t);
    EXPECT_EQ(StoreNetwork::locationsOf(*t), (std::vector<int>{2, 1}));
    EXPECT_EQ(t->integers[0], -7);
    EXPECT_EQ(t->metas[0], 42);
    EXPECT_EQ(t->traceId, int64_t(5) << 32);
    EXPECT_EQ(t->stored, 0);
    // The zone comes back as a single DBM equal to the box.
    EXPECT_EQ(t->zone.size(), 1u);
    EXPECT_EQ(t->zone.exactRelation(net.box({{1, 3}, {0, 2}})), dbm::Equal);
    SymbolicState::recycle(t);
    set->unlock(key);
}

// A two-zone state is contained only once both zones are covered: with small alone, aside is
// missing.
TEST_P(StateSetTest, ContainsAsksForEveryZoneOfAState) {
    if (GetParam() == Kind::Hull) GTEST_SKIP() << "the hull set widens first (own test)";
    std::unique_ptr<Set> set = makeSet(GetParam(), net.system);
    insert(*set, make(small));
    dbm::fed_t two = net.box(small);
    two.unionWith(net.box(aside));
    SymbolicState* s = net.state({0, 0}, {0}, two);
    EXPECT_FALSE(set->contains(s));
    insert(*set, make(aside));
    EXPECT_TRUE(set->contains(s));
    SymbolicState::recycle(s);
}

TEST_P(StateSetTest, AStateWithoutZoneIsNeitherStoredNorMissing) {
    std::unique_ptr<Set> set = makeSet(GetParam(), net.system);
    // An empty federation of the right dimension.
    SymbolicState* s = net.state({0, 0}, {0}, dbm::fed_t(net.dim()));
    void const* key = nullptr;
    // Answers 0, as covered, and stores nothing; no key is locked, so there is nothing to unlock.
    EXPECT_EQ(set->insert(s, true, key, false), 0);
    EXPECT_TRUE(set->contains(s));
    EXPECT_EQ(set->size(), 0);
    SymbolicState::recycle(s);
}

// Randomised against a list of what was inserted: 2 clocks, zones with
// bounds and one diagonal in 0..4, doubled so that strict bounds show on
// the integer grid.
TEST_P(StateSetTest, AgreesWithTheListOfInsertedStatesOnTheGrid) {
    const Kind kind = GetParam();
    // A fixed seed, so a failure repeats run after run.
    std::mt19937 random(1234);
    // Returns 0..n-1.
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    for (int round = 0; round < 6; ++round) {
        // Odd rounds reuse keys, giving three rounds of each setting.
        std::unique_ptr<Set> set = makeSet(kind, net.system, round % 2 == 1);
        struct Inserted {
            int integer;
            dbm::fed_t zone;
        };
        std::vector<Inserted> inserted;
        std::vector<void const*> locked;
        for (int n = 0; n < 60; ++n) {
            dbm::fed_t z(net.dim());
            z.setInit();
            for (uint32_t k = 1; k <= 2; ++k) {
                // Bounds are even numbers 2*lo and 2*hi. A bound turns strict one time in four,
                // and only when hi > lo, so a point interval never goes empty. With lo = 1, hi = 2
                // and a strict upper bound, grid point 3 lies inside and 4 outside.
                const int lo = pick(5), hi = lo + pick(5);
                z.constrain(k, 0, dbm::makeRaw(2 * hi, pick(4) == 0 && hi > lo));
                z.constrain(0, k, dbm::makeRaw(-2 * lo, pick(4) == 0 && hi > lo));
            }
            // A diagonal on x1 - x2 between -6 and 6, strict half the time; it can empty the zone,
            // which is then skipped.
            if (pick(2) == 0) z.constrain(1, 2, dbm::makeRaw(2 * (pick(7) - 3), pick(2) == 0));
            if (z.isEmpty()) continue;
            // Three values give three discrete parts sharing one location vector.
            const int integer = pick(3);
            SymbolicState* s = net.state({0, 0}, {integer}, z, {0});
            void const* key = nullptr;
            // One insert in three asks for a lock; only answers of 3 record a key to release at
            // the end.
            const bool lock = pick(3) == 0;
            const int r = set->insert(s, lock, key, false);
            if (r == 3) locked.push_back(key);
            SymbolicState::recycle(s);
            // Covered states are listed too, since the set must still cover them.
            inserted.push_back({integer, z});
        }
        std::vector<Inserted> stored;
        Ref<Enumerator<void const*>> entries = set->createEnumerator();
        void const* key;
        // One scratch state serves every unpack; each zone is copied into the list.
        SymbolicState* t = net.system->newState();
        while (entries->next(key)) {
            set->unpack(key, t);
            stored.push_back({t->integers[0], t->zone});
        }
        SymbolicState::recycle(t);
        EXPECT_EQ(int64_t(stored.size()), set->size());

        // Every grid point of every inserted zone must lie in some stored zone of the same
        // integer. Index 0 of point is the reference clock.
        for (const Inserted& in : inserted) {
            for (int32_t x = 0; x <= 10; ++x)
                for (int32_t y = 0; y <= 10; ++y) {
                    const int32_t point[] = {0, x, y};
                    if (!in.zone.containsPoint(point, 3)) continue;
                    bool found = false;
                    for (const Inserted& st : stored)
                        found = found || (st.integer == in.integer && st.zone.containsPoint(point, 3));
                    ASSERT_TRUE(found) << kindName(kind) << " lost (" << x << ", " << y << ")";
                }
        }
        // For the other kinds, each stored zone must equal an inserted zone of its integer, and no
        // two stored zones of one integer may be nested.
        if (kind != Kind::Hull) {
            // Each entry is one inserted zone, and none includes another.
            for (size_t a = 0; a < stored.size(); ++a) {
                bool isInserted = false;
                for (const Inserted& in : inserted)
                    isInserted = isInserted || (in.integer == stored[a].integer &&
                                                in.zone.exactRelation(stored[a].zone) == dbm::Equal);
                EXPECT_TRUE(isInserted) << kindName(kind);
                for (size_t b = 0; b < stored.size(); ++b) {
                    if (a != b && stored[a].integer == stored[b].integer) {
                        EXPECT_FALSE(stored[a].zone.isSubsetOf(stored[b].zone)) << kindName(kind);
                    }
                }
            }
        } else {
            // One entry per discrete part.
            for (size_t a = 0; a < stored.size(); ++a) {
                for (size_t b = a + 1; b < stored.size(); ++b) {
                    EXPECT_NE(stored[a].integer, stored[b].integer);
                }
            }
        }
        // No insert asked for a mark, so once the locks are released, removeUnmarked must empty
        // the set.
        for (void const* k : locked) set->unlock(k);
        set->removeUnmarked();
        EXPECT_EQ(set->size(), 0);
    }
}

// A discrete part with many zones keeps them as copies in the compact set,
// which must answer every insertion and membership test as the copying set
// does, through the change of form and after it.
TEST_F(StateSetTest, CompactSetAnswersAsTheCopyingOneWhenADiscretePartHoldsManyZones) {
    // Both sets are fed the same states in the same order; their answers must match at every step.
    std::unique_ptr<Set> compact = makeSet(Kind::Compact, net.system);
    std::unique_ptr<Set> copying = makeSet(Kind::Copying, net.system);
    std::mt19937 random(4321);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    // Wider than in the test above: lo in 0..7, hi up to lo + 7 before doubling, and a diagonal
    // between -8 and 8.
    auto zone = [&] {
        dbm::fed_t z(net.dim());
        z.setInit();
        for (uint32_t k = 1; k <= 2; ++k) {
            const int lo = pick(8), hi = lo + pick(8);
            z.constrain(k, 0, dbm::makeRaw(2 * hi, pick(4) == 0 && hi > lo));
            z.constrain(0, k, dbm::makeRaw(-2 * lo, pick(4) == 0 && hi > lo));
        }
        if (pick(2) == 0) z.constrain(1, 2, dbm::makeRaw(2 * (pick(9) - 4), pick(2) == 0));
        return z;
    };
    for (int n = 0; n < 400; ++n) {
        const dbm::fed_t z = zone();
        if (z.isEmpty()) continue;
        // Integer 1 one time in eight, so integer 0 gathers most of the zones.
        const int integer = pick(8) == 0 ? 1 : 0;
        SCOPED_TRACE(n);
        // Two states of equal content, since each insert recycles its own.
        SymbolicState* a = net.state({0, 0}, {integer}, z, {0});
        SymbolicState* b = net.state({0, 0}, {integer}, z, {0});
        // contains is asked before insert, so both sets are compared on the same contents.
        EXPECT_EQ(compact->contains(a), copying->contains(b));
        EXPECT_EQ(insert(*compact, a), insert(*copying, b));
    }
    EXPECT_EQ(compact->size(), copying->size());
    // With 40 or fewer entries the run fails, as it would not reach many zones in one discrete
    // part.
    ASSERT_GT(compact->size(), 40) << "too few zones to keep copies";
    // Each compact entry must unpack to a state that the copying set contains.
    Ref<Enumerator<void const*>> entries = compact->createEnumerator();
    void const* key;
    int64_t seen = 0;
    while (entries->next(key)) {
        SymbolicState* s = net.system->newState();
        compact->unpack(key, s);
        EXPECT_TRUE(copying->contains(s));
        SymbolicState::recycle(s);
        ++seen;
    }
    EXPECT_EQ(seen, compact->size());
}

// Test names carry the kind's name from kindName.
INSTANTIATE_TEST_SUITE_P(Kinds, StateSetTest,
                         ::testing::Values(Kind::Copying, Kind::Compact, Kind::Shared, Kind::Hull),
                         [](const ::testing::TestParamInfo<Kind>& info) { return kindName(info.param); });

// Zones of more clocks than fit a small scratch matrix come back whole.
TEST(StateSetZones, ManyClocksComeBackFromEveryKind) {
    // One process with one location, ten clocks and one integer, so dim() is 11.
    StoreNetwork net{1, 1, 10, 1};
    std::vector<std::pair<int, int>> bounds;
    // Clock c + 1 lies in [c, c + 3].
    for (int c = 0; c < 10; ++c) bounds.push_back({c, c + 3});
    for (Kind kind : {Kind::Copying, Kind::Compact, Kind::Shared, Kind::Hull}) {
        SCOPED_TRACE(kindName(kind));
        std::unique_ptr<Set> set = makeSet(kind, net.system);
        SymbolicState* s = net.state({0}, {4}, net.box(bounds));
        void const* key = nullptr;
        // Only the low bit is checked, which is set in both stored answers, 1 and 3.
        ASSERT_EQ(set->insert(s, true, key, false) & 1, 1);
        SymbolicState* t = net.system->newState();
        set->unpack(key, t);
        EXPECT_EQ(t->zone.relation(s->zone), dbm::Equal);
        EXPECT_EQ(t->integers[0], 4);
        set->unlock(key);
        SymbolicState::recycle(t);
        SymbolicState::recycle(s);
    }
}

// Groups the hull tests under a name of their own; each builds Kind::Hull itself.
class ConvexHullStateSetTest : public StateSetTest {};

// small and aside are incomparable, so the hull set keeps one entry, their convex hull. Insert
// answers 3 when a lock is asked and the merged entry is not already held, and 1 otherwise.
TEST_F(ConvexHullStateSetTest, IncomparableZonesMergeIntoTheirHull) {
    struct Case {
        bool lockFirst, lockSecond;
        bool unlockBetween;
        int answer;
    };
    const Case cases[] = {
        {false, false, false, 1}, // merged, no lock asked
        {true, true, false, 1},   // merged into an entry still locked
        {true, true, true, 3},    // merged into an unlocked entry: locked anew
        {false, true, false, 3},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Set> set = makeSet(Kind::Hull, net.system);
        void const* first = nullptr;
        insert(*set, make(small), c.lockFirst, &first);
        if (c.unlockBetween) set->unlock(first);
        void const* second = nullptr;
        EXPECT_EQ(insert(*set, make(aside), c.lockSecond, &second), c.answer);
        EXPECT_EQ(set->size(), 1);
        dbm::fed_t hull = net.box(small);
        hull.convexUnion(net.box(aside));
        EXPECT_EQ(zoneOf(*set, second).exactRelation(hull), dbm::Equal);
        // Releases a fresh lock, or, while the first lock is still held, releases it through the
        // key the merge reported.
        if (c.answer == 3 || (c.lockFirst && !c.unlockBetween)) set->unlock(second);
    }
}

// contains widens the state's own zone to the hull with the stored entry and answers false,
// leaving the entry as it was.
TEST_F(ConvexHullStateSetTest, ContainsWidensAnIncomparableStateToTheHull) {
    std::unique_ptr<Set> set = makeSet(Kind::Hull, net.system);
    insert(*set, make(small));
    SymbolicState* s = make(aside);
    EXPECT_FALSE(set->contains(s));
    dbm::fed_t hull = net.box(small);
    hull.convexUnion(net.box(aside));
    EXPECT_EQ(s->zone.exactRelation(hull), dbm::Equal);
    // The entry is left as it was.
    Ref<Enumerator<void const*>> entries = set->createEnumerator();
    void const* key = nullptr;
    ASSERT_TRUE(entries->next(key));
    EXPECT_EQ(zoneOf(*set, key).exactRelation(net.box(small)), dbm::Equal);
    SymbolicState::recycle(s);
}

// The two inserts leave one entry, the hull of small and aside; a state holding the two boxes is
// widened to that hull as one zone and found.
TEST_F(ConvexHullStateSetTest, AStateOfSeveralZonesIsJudgedByItsHull) {
    std::unique_ptr<Set> set = makeSet(Kind::Hull, net.system);
    insert(*set, make(small));
    insert(*set, make(aside));
    dbm::fed_t two = net.box(small);
    two.unionWith(net.box(aside));
    SymbolicState* s = net.state({0, 0}, {0}, two);
    EXPECT_TRUE(set->contains(s));
    EXPECT_EQ(s->zone.size(), 1u);
    SymbolicState::recycle(s);
}

// The compact set with its per-part indices against the same set made to
// walk every chain: many zones of four clocks in two discrete parts, with
// locks, marks, removals and key takeovers, must get the same answers, keys
// and stored states in the same order.
class WalkingStateSet : public StorageStateSet {
public:
    // The only change from the storage set is indexParts off, set in the constructor before init
    // runs.
    WalkingStateSet() { indexParts = false; }
};

TEST(StateSetIndex, APartsIndexAnswersAsTheWalkDoes) {
    // Two processes of three locations, four clocks, one integer and no meta variables.
    StoreNetwork net{2, 3, 4, 1, 0};
    // Each setting gets its own seed.
    for (bool reuse : {false, true}) {
        SCOPED_TRACE(reuse ? "keys reused" : "keys not reused");
        std::mt19937 random(reuse ? 77 : 78);
        auto pick = [&](int n) { return int(random() % uint32_t(n)); };
        // Neither set has REDUCE set, so both run with the same properties.
        std::unique_ptr<Set> sets[2] = {std::unique_ptr<Set>(createStorageStateSet()),
                                        std::unique_ptr<Set>(new WalkingStateSet())};
        for (auto& set : sets) {
            set->setProperty(verifier::SYSTEM, net.system);
            set->setProperty(verifier::REUSE_KEYS, &reuse);
            set->init();
        }
        std::vector<std::pair<void const*, void const*>> held; // keys locked in both sets
        // The stored states in enumeration order, integer and zone bounds.
        auto contents = [&](Set& set) {
            std::vector<std::vector<int32_t>> out;
            Ref<Enumerator<void const*>> entries = set.createEnumerator();
            void const* key;
            SymbolicState* s = net.system->newState();
            while (entries->next(key)) {
                set.unpack(key, s);
                std::vector<int32_t> row{s->integers[0]};
                // Takes the first DBM of the zone and its dim() by dim() raw matrix, so rows
                // compare exact bounds as well as order.
                const dbm::raw_t* m = s->zone.begin()->getMatrix();
                row.insert(row.end(), m, m + net.dim() * net.dim());
                out.push_back(row);
            }
            SymbolicState::recycle(s);
            return out;
        };
        // In each of 1500 steps: 80 in 100 insert, 8 ask contains, 6 check and release a held key
        // (when one is held), and 1 in 100 runs removeUnmarked; the rest do nothing.
        for (int n = 0; n < 1500; ++n) {
            SCOPED_TRACE(n);
            const int what = pick(100);
            if (what < 80) {
                dbm::fed_t z(net.dim());
                z.setInit();
                // Now and then a wide zone, which covers several stored ones.
                const bool wide = pick(8) == 0;
                for (uint32_t k = 1; k <= 4; ++k) {
                    // A wide zone spans at least 4 on every clock before doubling; a narrow one
                    // starts at 0..3 and spans 0..4.
                    const int lo = wide ? pick(2) : pick(4), hi = lo + (wide ? 4 + pick(3) : pick(5));
                    z.constrain(k, 0, dbm::makeRaw(2 * hi, pick(4) == 0 && hi > lo));
                    z.constrain(0, k, dbm::makeRaw(-2 * lo, pick(4) == 0 && hi > lo));
                }
                if (pick(2) == 0) z.constrain(1 + uint32_t(pick(4)), 1 + uint32_t(pick(4)), dbm::makeRaw(2 * (pick(7) - 3), pick(2) == 0));
                if (z.isEmpty()) continue;
                // Integer 1 one time in five, so integer 0 holds most zones.
                const int integer = pick(5) == 0 ? 1 : 0;
                // One insert in three asks for a lock and one in six for a mark.
                const bool lock = pick(3) == 0, mark = pick(6) == 0;
                void const* keys[2] = {nullptr, nullptr};
                int answers[2];
                for (int k = 0; k < 2; ++k) {
                    SymbolicState* s = net.state({0, 0}, {integer}, z, {});
                    answers[k] = sets[k]->insert(s, lock, keys[k], mark);
                    SymbolicState::recycle(s);
                }
                ASSERT_EQ(answers[0], answers[1]);
                // Covered inserts and those without a key have nothing to pair.
                if (keys[0] == nullptr || answers[0] == Set::COVERED) continue;
                const auto known = std::find_if(held.begin(), held.end(), [&](const auto& h) { return h.first == keys[0]; });
                // A key already held, as after a takeover, must pair with the same key of the
                // other set.
                if (known != held.end()) {
                    EXPECT_EQ(known->second, keys[1]) << "the sets told keys of different entries";
                } else if (answers[0] == Set::LOCKED) {
                    held.emplace_back(keys[0], keys[1]);
                }
            } else if (what < 88) {
                // Each clock's lower bound is 0..5 and every upper bound is 6.
                dbm::fed_t z = net.box({{pick(6), 6}, {pick(6), 6}, {pick(6), 6}, {pick(6), 6}});
                SymbolicState* a = net.state({0, 0}, {0}, z, {});
                SymbolicState* b = net.state({0, 0}, {0}, z, {});
                EXPECT_EQ(sets[0]->contains(a), sets[1]->contains(b));
                SymbolicState::recycle(a);
                SymbolicState::recycle(b);
            } else if (what < 94 && !held.empty()) {
                const size_t at = size_t(pick(int(held.size())));
                EXPECT_EQ(sets[0]->isStored(held[at].first), sets[1]->isStored(held[at].second));
                EXPECT_EQ(sets[0]->isMarked(held[at].first), sets[1]->isMarked(held[at].second));
                // Half the time the held entry is removed before release, in both sets.
                if (pick(2) == 0) {
                    sets[0]->remove(held[at].first);
                    sets[1]->remove(held[at].second);
                }
                sets[0]->unlock(held[at].first);
                sets[1]->unlock(held[at].second);
                held.erase(held.begin() + std::ptrdiff_t(at));
            } else if (what == 99) {
                sets[0]->removeUnmarked();
                sets[1]->removeUnmarked();
            }
            // Sizes after every step; full contents every 100 steps, from the first step on.
            ASSERT_EQ(sets[0]->size(), sets[1]->size());
            if (n % 100 == 0) {
                ASSERT_EQ(contents(*sets[0]), contents(*sets[1]));
            }
        }
        // With 40 or fewer entries the run fails, as too few zones would reach the index.
        ASSERT_GT(sets[0]->size(), 40) << "too few zones for an index";
        ASSERT_EQ(contents(*sets[0]), contents(*sets[1]));
        // Releases the locks still held, so the sets end with none held.
        for (const auto& h : held) {
            sets[0]->unlock(h.first);
            sets[1]->unlock(h.second);
        }
    }
}

} // namespace
