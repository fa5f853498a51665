/*
 * Tests every zone storage reduction built by createZoneStorage. Zones, given as difference-bound
 * matrices, are saved under a caller-supplied hash into a pooled table that finds equal zones
 * again, and are returned as handles pointing past an entry header. Saving an equal zone returns
 * the same handle and raises its share count; each release lowers it, and the last one gives the
 * entry's words back to the allocator. Random closed zones from randomZone drive round trips,
 * sharing, release, saturation, and relation and hull checks against the dbm library. Other tests
 * cover the one-clock null handle, the property key, naming, scratch growth and table doubling.
 */
#include "storage/ZoneStorage.h"

#include "base/hash.h"
#include "dbm/dbm.h"
#include "storage/DBMStorage.h"
#include "storage/MinDBMStorage.h"
#include "storage/SimpleDBMStorage.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using dbm::raw_t;
using storage::AbstractZoneStorage;
using storage::zone_handle_t;
using Matrix = std::vector<raw_t>;

// Hashes the matrix cells as 32-bit words with seed 0, so equal matrices meet in one bucket.
uint32_t hashOf(const Matrix &m) {
    return base::hashWords(reinterpret_cast<const uint32_t *>(m.data()), m.size(), 0);
}

// A closed, non-empty zone: init tightened by random bounds that keep it
// non-empty; wide selects bounds beyond 16 bits.
Matrix randomZone(std::mt19937 &rng, uint32_t dim, bool wide = false) {
    // Starts from the dbm init zone and adds up to 2 * dim random single constraints.
    Matrix m(size_t(dim) * dim);
    dbm::init(m.data(), dim);
    const int range = wide ? 100000 : 40;
    for (int k = int(rng() % (2 * dim + 1)); k > 0; --k) {
        const uint32_t i = rng() % dim, j = rng() % dim;
        if (i == j)
            continue;
        // Upper bounds on a clock (j = 0) lie in [0, range). Other cells are shifted down by range
        // / 4, so with range 40 a bound lies in [-10, 29] and can be negative.
        const int c = int(rng() % uint32_t(range)) - (j == 0 ? 0 : range / 4);
        // Each constraint is tried on a copy and kept only when constrainOne succeeds, so m stays
        // non-empty after every step.
        Matrix copy = m;
        if (dbm::constrainOne(copy.data(), dim, i, j, dbm::makeRaw(c, rng() & 1)))
            m = copy;
    }
    return m;
}

// allocator is declared before store, so it is built first and is live when store's initializer
// passes it to createZoneStorage. Swapping the two members would hand over an unconstructed Ref.
struct Fixture {
    explicit Fixture(int reduction, bool loadShift = false)
        : store(static_cast<AbstractZoneStorage *>(
              storage::createZoneStorage(allocator, loadShift, reduction))) {}
    Ref<base::DataAllocator> allocator{new base::DataAllocator};
    Ref<AbstractZoneStorage> store;
};

class EveryZoneStorage : public ::testing::TestWithParam<int> {};

// Reductions 0 to 4 are the five kinds checked by name further down.
INSTANTIATE_TEST_SUITE_P(Reductions, EveryZoneStorage, ::testing::Values(0, 1, 2, 3, 4));

// With one clock there is only the reference clock: save returns the null handle, stores nothing,
// and every query treats the null handle as the single cell rawLeZero.
TEST_P(EveryZoneStorage, OneClockZoneIsNeverStored) {
    Fixture f(GetParam());
    const raw_t one = dbm::rawLeZero;
    EXPECT_EQ(f.store->save(&one, 1, 123), nullptr);
    EXPECT_EQ(f.store->size(), 0);
    EXPECT_EQ(f.store->getDimension(nullptr), 1u);
    // The value 77 shows that load really writes the cell.
    raw_t out = 77;
    EXPECT_EQ(f.store->load(&out, nullptr), 1u);
    EXPECT_EQ(out, dbm::rawLeZero);
    EXPECT_EQ(f.store->relation(&one, 1, nullptr), dbm::Equal);
    EXPECT_TRUE(f.store->includes(&one, 1, nullptr));
    f.store->release(nullptr);
    const bool inexact = false;
    f.store->setProperty(base::EXACT_RELATION, &inexact);
    // Inexact mode answers Subset where exact mode answered Equal.
    EXPECT_EQ(f.store->relation(&one, 1, nullptr), dbm::Subset);
    raw_t hull = dbm::rawLeZero;
    f.store->convexHull(&hull, 1, nullptr);
    EXPECT_EQ(hull, dbm::rawLeZero);
}

// Zones of several dimensions and magnitudes come back as saved; equal
// zones share one entry and its words go back with the last sharer.
TEST_P(EveryZoneStorage, SavedZonesRoundTripAndAreShared) {
    Fixture f(GetParam());
    std::mt19937 rng(7 + GetParam());
    std::vector<std::pair<Matrix, zone_handle_t>> saved;
    for (int round = 0; round < 400; ++round) {
        // Dimensions run from 2 to 10, and every fifth zone has wide bounds.
        const uint32_t dim = 2 + rng() % 9;
        const Matrix m = randomZone(rng, dim, round % 5 == 0);
        const zone_handle_t h = f.store->save(m.data(), dim, hashOf(m));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(f.store->getDimension(h), dim);
        // Filled with 99 so that load must write every cell.
        Matrix out(m.size(), 99);
        ASSERT_EQ(f.store->load(out.data(), h), dim);
        ASSERT_EQ(out, m);
        saved.emplace_back(m, h);
    }
    // Every zone saved again is found: the same handle, one more sharer.
    for (const auto &s : saved) {
        const uint32_t dim = f.store->getDimension(s.second);
        // If a random zone repeated an earlier one, both list entries share one handle; the count
        // still rises by exactly one per save.
        const uint32_t before = AbstractZoneStorage::shareCount(s.second);
        ASSERT_EQ(f.store->save(s.first.data(), dim, hashOf(s.first)), s.second);
        ASSERT_EQ(AbstractZoneStorage::shareCount(s.second), before + 1);
    }
    // Two releases per save take every entry out.
    for (const auto &s : saved) {
        // Each list entry stands for two saves of its zone, one per loop above, so two releases
        // per entry bring every count to zero, duplicates included.
        f.store->release(s.second);
        f.store->release(s.second);
    }
    EXPECT_EQ(f.store->size(), 0);
}

TEST_P(EveryZoneStorage, LastReleaseFreesTheEntry) {
    Fixture f(GetParam());
    std::mt19937 rng(3);
    const Matrix a = randomZone(rng, 4);
    Matrix b = a;
    // b differs from a only in the upper bound of clock 1, and is then closed again.
    b[1 * 4 + 0] = a[1 * 4 + 0] == dbm::rawInfinity ? dbm::rawLe(1000) : dbm::rawInfinity;
    ASSERT_TRUE(dbm::closure(b.data(), 4));
    // Both zones use hash 0x10001, so they land in one bucket and their entries share a chain.
    const zone_handle_t ha = f.store->save(a.data(), 4, 0x10001);
    const zone_handle_t hb = f.store->save(b.data(), 4, 0x10001); // same bucket, other zone
    ASSERT_NE(ha, hb);
    EXPECT_EQ(f.store->save(a.data(), 4, 0x10001), ha);
    EXPECT_EQ(AbstractZoneStorage::shareCount(ha), 2u);
    EXPECT_EQ(f.store->size(), 2);
    // The first release only drops the share count from 2 to 1.
    f.store->release(ha);
    EXPECT_EQ(f.store->size(), 2);
    f.store->release(ha);
    EXPECT_EQ(f.store->size(), 1);
    // The chain is intact: b is still found, a is stored anew.
    EXPECT_EQ(f.store->save(b.data(), 4, 0x10001), hb);
    // Re-saving a after its entry was freed makes a fresh entry with count 1.
    const zone_handle_t again = f.store->save(a.data(), 4, 0x10001);
    EXPECT_EQ(AbstractZoneStorage::shareCount(again), 1u);
    EXPECT_EQ(f.store->size(), 2);
}

// The last release gives back exactly the words save took: the entry was
// the last block cut from the pool, so the pool's bump pointer moves back
// to it only when the sizes agree, and the next block starts there.
TEST_P(EveryZoneStorage, ReleaseGivesBackExactlyTheSavedWords) {
    Fixture f(GetParam());
    std::mt19937 rng(17);
    for (int round = 0; round < 60; ++round) {
        const uint32_t dim = 2 + uint32_t(round % 12);
        const Matrix m = randomZone(rng, dim, round % 3 == 0);
        const zone_handle_t h = f.store->save(m.data(), dim, hashOf(m));
        // The handle points ENTRY_WORDS past the start of the block the allocator handed out.
        const uint32_t *entry = h - AbstractZoneStorage::ENTRY_WORDS;
        f.store->release(h);
        ASSERT_EQ(f.store->size(), 0);
        // A 2-word block taken right after the release must start at the freed entry. This holds
        // only if release returned exactly the size save allocated.
        ASSERT_EQ(f.allocator->allocate(2), entry) << "dimension " << dim;
        // Returning the probe block puts the pool back in the same state for the next round.
        f.allocator->deallocate(const_cast<uint32_t *>(entry), 2);
    }
}

TEST_P(EveryZoneStorage, ShareCountSaturates) {
    Fixture f(GetParam());
    std::mt19937 rng(5);
    const Matrix m = randomZone(rng, 3);
    zone_handle_t h = nullptr;
    for (uint32_t i = 0; i < 0xffff + 5; ++i)
        h = f.store->save(m.data(), 3, 42);
    // The count stops at 0xffff instead of wrapping, however many saves follow.
    EXPECT_EQ(AbstractZoneStorage::shareCount(h), 0xffffu);
    for (uint32_t i = 0; i < 0xffff + 5; ++i)
        f.store->release(h);
    // A saturated count is no longer lowered, so the entry is never freed and stays findable.
    EXPECT_EQ(AbstractZoneStorage::shareCount(h), 0xffffu);
    EXPECT_EQ(f.store->size(), 1);
    EXPECT_EQ(f.store->save(m.data(), 3, 42), h);
}

// relation and inclusion against the matrix operations on random pairs of
// one dimension (small bounds, so that inclusions happen), exact and
// inexact; and the convex hull.
TEST_P(EveryZoneStorage, RelationAndHullMatchTheMatrixOperations) {
    Fixture f(GetParam());
    std::mt19937 rng(11);
    int related = 0;
    for (int round = 0; round < 600; ++round) {
        // Dimensions 2 to 5 with narrow bounds give enough related pairs.
        const uint32_t dim = 2 + rng() % 4;
        const Matrix stored = randomZone(rng, dim);
        const Matrix m = randomZone(rng, dim);
        const zone_handle_t h = f.store->save(stored.data(), dim, hashOf(stored));
        // compareZones relates m to the stored zone, and includes must be true exactly when its
        // Subset bit is set.
        const dbm::relation_t expected = dbm::compareZones(m.data(), stored.data(), dim);
        related += expected != dbm::Different;
        bool exact = true;
        f.store->setProperty(base::EXACT_RELATION, &exact);
        ASSERT_EQ(f.store->relation(m.data(), dim, h), expected);
        ASSERT_EQ(f.store->includes(m.data(), dim, h), (expected & dbm::Subset) != 0);
        exact = false;
        // Inexact mode only separates inclusion from the rest: any outcome with the Subset bit
        // becomes Subset, and all others become Different.
        f.store->setProperty(base::EXACT_RELATION, &exact);
        ASSERT_FALSE(f.store->isExact());
        ASSERT_EQ(f.store->relation(m.data(), dim, h),
                  (expected & dbm::Subset) ? dbm::Subset : dbm::Different);
        ASSERT_EQ(f.store->includes(m.data(), dim, h), (expected & dbm::Subset) != 0);
        Matrix hull = m, expectedHull = m;
        f.store->convexHull(hull.data(), dim, h);
        // The library's hull of m with the stored zone serves as reference.
        dbm::convexHull(expectedHull.data(), stored.data(), dim);
        ASSERT_EQ(hull, expectedHull);
        Matrix back(stored.size());
        f.store->load(back.data(), h);
        ASSERT_EQ(back, stored) << "relation and hull leave the stored zone as it was";
        f.store->release(h);
    }
    // At least 100 of the 600 pairs must be related, so the Subset paths really run.
    EXPECT_GT(related, 100);
}

TEST(ZoneStorage, ExactRelationKeyIsComparedByAddress) {
    Fixture f(1);
    // This text equals base::EXACT_RELATION but lives at another address, so setProperty ignores
    // it and the store stays exact.
    const char sameText[] = "base:EXACT_RELATION";
    const bool no = false;
    f.store->setProperty(sameText, &no);
    EXPECT_TRUE(f.store->isExact());
    // An unrelated key and a null value both leave the flag as it was.
    f.store->setProperty(base::SIZE, &no);
    f.store->setProperty(base::EXACT_RELATION, nullptr);
    EXPECT_TRUE(f.store->isExact());
    f.store->setProperty(base::EXACT_RELATION, &no);
    EXPECT_FALSE(f.store->isExact());
    EXPECT_STREQ(base::EXACT_RELATION, "base:EXACT_RELATION");
    EXPECT_STREQ(base::SIZE, "base:SIZE");
    EXPECT_STREQ(base::FLAG, "base:FLAG");
}

TEST(ZoneStorage, ReductionsMakeTheirStoragesAndNames) {
    struct Case {
        int reduction;
        const char *name;
        int kind; // 0 simple, 1 copy, 2 minimal graph
        bool int16;
    };
    const Case cases[] = {
        {0, "Simple DBM copy", 0, false},
        {1, "DBM copy without diagonal", 1, false},
        {2, "DBM copy on int16 without diagonal", 1, true},
        {3, "DBM minimal graph reduction", 2, false},
        {4, "DBM minimal graph reduction on int16", 2, true},
        {9, "DBM copy without diagonal", 1, false},
        {-1, "DBM copy without diagonal", 1, false},
    };
    // A zone with small bounds: 16-bit storages keep it in half the words.
    const uint32_t dim = 5;
    // Clock i gets the upper bound 10 * i, from 10 to 40, which fits in 16 bits.
    Matrix m(dim * dim);
    dbm::init(m.data(), dim);
    for (uint32_t i = 1; i < dim; ++i)
        ASSERT_TRUE(dbm::constrainOne(m.data(), dim, i, 0, dbm::rawLe(int(10 * i))));
    for (const Case &c : cases) {
        // Reductions 9 and -1 lie outside 0..4 and fall back to the diagonal-free copy, name
        // included.
        EXPECT_STREQ(storage::zoneStorageName(c.reduction), c.name);
        Fixture f(c.reduction);
        storage::ZoneStorage *s = f.store.get();
        EXPECT_EQ(dynamic_cast<storage::SimpleDBMStorage *>(s) != nullptr, c.kind == 0);
        EXPECT_EQ(dynamic_cast<storage::DBMStorage *>(s) != nullptr &&
                      !dynamic_cast<storage::MinDBMStorage *>(s),
                  c.kind == 1);
        EXPECT_EQ(dynamic_cast<storage::MinDBMStorage *>(s) != nullptr, c.kind == 2);
        EXPECT_TRUE(s->isExact());
        // The simple storage keeps the dimension in the first diagonal cell. The others flag
        // 16-bit bounds in bit 16 and the minimal graph in bit 18 of the first word.
        const zone_handle_t h = s->save(m.data(), dim, 1);
        if (c.kind == 0) {
            EXPECT_EQ(h[0], dim) << "the first diagonal cell holds the dimension";
        } else {
            EXPECT_EQ((h[0] >> 16 & 1) != 0, c.int16) << "16-bit bounds in the header";
            EXPECT_EQ((h[0] >> 18 & 1) != 0, c.kind == 2) << "minimal graph in the header";
        }
    }
    // Positions 0, 1 and 2 map to reductions 0, 1 and 4.
    EXPECT_EQ(storage::zoneStorageTypeAt(0), 0);
    EXPECT_EQ(storage::zoneStorageTypeAt(1), 1);
    EXPECT_EQ(storage::zoneStorageTypeAt(2), 4);
}

TEST(ZoneStorage, ScratchGrowsOnceForALargerDimension) {
    Fixture f(1);
    storage::DBMStorage *s = static_cast<storage::DBMStorage *>(f.store.get());
    std::mt19937 rng(1);
    // A new store's scratch space fits dimension 13.
    EXPECT_EQ(s->scratchDimension(), 13);
    const Matrix m20 = randomZone(rng, 20);
    const zone_handle_t h20 = s->save(m20.data(), 20, 5);
    // Relating a dimension-20 zone grows the scratch, here to 22.
    EXPECT_EQ(s->relation(m20.data(), 20, h20), dbm::Equal);
    EXPECT_EQ(s->scratchDimension(), 22);
    const Matrix m22 = randomZone(rng, 22);
    const zone_handle_t h22 = s->save(m22.data(), 22, 6);
    s->relation(m22.data(), 22, h22);
    // Dimension 22 already fits, so neither relation nor hull grows the scratch again; the hull
    // works on a temporary copy of m22.
    s->convexHull(Matrix(m22).data(), 22, h22);
    EXPECT_EQ(s->scratchDimension(), 22);
}

// The doubly linked table doubles at half load with load shift 1 and keeps
// every back-link right: all zones are found again and can be released.
TEST(ZoneStorage, TableDoublesAndReleasesAfterwards) {
    // Reduction 3 with load shift 1: 0x8000 + 100 entries pass the point where the table of
    // 0x10000 buckets doubles.
    Fixture f(3, true);
    const uint32_t dim = 3;
    std::vector<zone_handle_t> handles;
    std::vector<Matrix> zones;
    for (int i = 0; i < 0x8000 + 100; ++i) {
        Matrix m(dim * dim);
        dbm::init(m.data(), dim);
        // Clock 1's bound i makes every zone distinct; clock 2's bound i % 7 varies the rest.
        ASSERT_TRUE(dbm::constrainOne(m.data(), dim, 1, 0, dbm::rawLe(i)));
        ASSERT_TRUE(dbm::constrainOne(m.data(), dim, 2, 0, dbm::rawLe(i % 7)));
        handles.push_back(f.store->save(m.data(), dim, hashOf(m)));
        zones.push_back(m);
    }
    EXPECT_EQ(f.store->bucketMask(), 0x1ffffu);
    for (size_t i = 0; i < zones.size(); ++i)
        ASSERT_EQ(f.store->save(zones[i].data(), dim, hashOf(zones[i])), handles[i]);
    // Each zone was saved twice, once per loop above, so two releases free every even one. Of
    // 32868 zones, 16434 stay.
    for (size_t i = 0; i < zones.size(); i += 2) {
        f.store->release(handles[i]);
        f.store->release(handles[i]);
    }
    EXPECT_EQ(f.store->size(), int32_t(zones.size() / 2));
    // Odd zones must still be found after their neighbours were unlinked, which checks the
    // back-links.
    for (size_t i = 1; i < zones.size(); i += 2)
        ASSERT_EQ(f.store->save(zones[i].data(), dim, hashOf(zones[i])), handles[i]);
    f.store->clear();
    EXPECT_EQ(f.store->size(), 0);
}

} // namespace
