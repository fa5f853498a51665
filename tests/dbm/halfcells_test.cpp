// The 16-bit copy relations: every vector kernel the processor has agrees
// with the portable loop and with the relation of the matrices, on random
// zones in all four relations and on cells at the limits of the 16-bit form.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "dbm/dbm.h"
#include "dbm/halfcells.h"
#include "dbm/mingraph.h"

namespace {

using dbm::raw_t;
using Matrix = std::vector<raw_t>;

uint32_t* keepWords(size_t n, void* out) {
    auto* words = static_cast<std::vector<uint32_t>*>(out);
    words->assign(n, 0);
    return words->data();
}
void releaseNever(uint32_t*, size_t, void*) {}

/// The 16-bit full copy the zone storages write.
std::vector<uint32_t> fullCopy(const Matrix& m, uint32_t dim) {
    std::vector<uint32_t> words;
    dbm::writeEncoded(m.data(), dim, false, true, &words, &keepWords, &releaseNever, 0);
    return words;
}

/// A closed zone: random bounds around a random point.
Matrix randomZone(std::mt19937& rng, uint32_t dim, int32_t maxValue) {
    Matrix m(size_t(dim) * dim);
    dbm::init(m.data(), dim);
    std::vector<int32_t> p(dim, 0);
    for (uint32_t i = 1; i < dim; ++i) p[i] = int32_t(rng() % uint32_t(maxValue + 1));
    for (uint32_t k = 0; k < 3 * dim; ++k) {
        const uint32_t i = rng() % dim, j = rng() % dim;
        if (i == j) continue;
        // A strict bound keeps some slack, so the point stays inside.
        const int32_t slack = int32_t(rng() % 5);
        const raw_t r = dbm::makeRaw(p[i] - p[j] + slack, slack > 0 && rng() % 2 == 0);
        raw_t& c = m[size_t(i) * dim + j];
        if (r < c) c = r;
    }
    EXPECT_TRUE(dbm::closure(m.data(), dim));
    return m;
}

/// Every kernel on the pair, checked against the expected relation.
void expectEveryKernel(const uint32_t* a, const uint32_t* b, size_t n, dbm::relation_t expected) {
    for (int k = 0; k < dbm::halfCellKernelCount(); ++k) {
        SCOPED_TRACE(dbm::halfCellKernelName(k));
        EXPECT_EQ(dbm::relationOfHalfCellsWith(k, a, b, n), expected);
        EXPECT_EQ(dbm::isIncludedHalfCellsWith(k, a, b, n), (expected & dbm::Subset) != 0);
    }
    EXPECT_EQ(dbm::relationOfHalfCells(a, b, n), expected);
}

// Moves a few bounds of the zone by one step either way, then closes it;
// false when that empties it.
bool nearby(std::mt19937& rng, Matrix& a, uint32_t dim) {
    for (uint32_t k = 1 + rng() % 3; k > 0; --k) {
        const uint32_t i = rng() % dim, j = rng() % dim;
        raw_t& c = a[size_t(i) * dim + j];
        if (i == j || dbm::isInfinite(c)) continue;
        if (rng() % 2 == 0)
            c -= 2;
        else if (i != 0)
            c += 2;
    }
    return dbm::closure(a.data(), dim);
}

TEST(HalfCells, KernelsGiveTheMatrixRelationOfNearbyRandomZones) {
    std::mt19937 rng(20261216);
    std::set<int> relations;
    // Dimensions past 17 give more than 256 cells: every vector width and tail.
    for (uint32_t dim = 2; dim <= 20; ++dim) {
        for (int rep = 0; rep < 30; ++rep) {
            SCOPED_TRACE(::testing::Message() << "dim " << dim << " pair " << rep);
            const Matrix z = randomZone(rng, dim, 40);
            Matrix a = z;
            if (!nearby(rng, a, dim)) continue;
            const dbm::relation_t exact = dbm::compareZones(a.data(), z.data(), dim);
            relations.insert(exact);

            const std::vector<uint32_t> stored = fullCopy(z, dim);
            const uint32_t* cells = dbm::halfCellsOf(stored.data(), dim);
            if (dim == 2 && cells == nullptr) continue; // the initial zone has a header of its own
            ASSERT_NE(cells, nullptr);
            std::vector<uint32_t> mine(dbm::halfCellWords(dim));
            ASSERT_TRUE(dbm::writeHalfCells(a.data(), dim, mine.data()));
            expectEveryKernel(mine.data(), cells, size_t(dim) * (dim - 1), exact);
        }
    }
    EXPECT_EQ(relations, (std::set<int>{dbm::Different, dbm::Subset, dbm::Superset, dbm::Equal}));
}

TEST(HalfCells, ScanFindsTheFirstIncludingZoneOrListsTheCoveredOnes) {
    std::mt19937 rng(1612);
    std::set<int> outcomes; // 0 found, 1 none but covers, 2 neither
    for (uint32_t dim = 2; dim <= 20; ++dim) {
        const size_t n = size_t(dim) * (dim - 1), words = dbm::halfCellWords(dim);
        for (int rep = 0; rep < 12; ++rep) {
            SCOPED_TRACE(::testing::Message() << "dim " << dim << " set " << rep);
            const Matrix base = randomZone(rng, dim, 40);
            std::vector<uint32_t> zones;
            std::vector<Matrix> kept;
            // Sets of more than a group of sums too, with a partial last one.
            const int zoneCount = rep % 3 == 0 ? 37 : 10;
            for (int z = 0; z < zoneCount; ++z) {
                Matrix m = base;
                if (z > 0 && !nearby(rng, m, dim)) continue;
                const size_t at = zones.size();
                zones.resize(at + words);
                ASSERT_TRUE(dbm::writeHalfCells(m.data(), dim, &zones[at]));
                kept.push_back(m);
            }
            Matrix probe = base;
            if (!nearby(rng, probe, dim)) continue;
            size_t expected = kept.size();
            std::vector<uint32_t> covers;
            for (size_t z = 0; z < kept.size() && expected == kept.size(); ++z) {
                const dbm::relation_t r = dbm::compareZones(probe.data(), kept[z].data(), dim);
                if ((r & dbm::Subset) != 0) expected = z;
                if (r == dbm::Superset) covers.push_back(uint32_t(z));
            }
            outcomes.insert(expected != kept.size() ? 0 : !covers.empty() ? 1 : 2);
            std::vector<uint32_t> mine(words), mineSums(dbm::halfCellSumWords);
            ASSERT_TRUE(dbm::writeHalfCells(probe.data(), dim, mine.data()));
            if (n >= 2 * dbm::halfCellSumWords) dbm::writeHalfCellSums(mine.data(), n, mineSums.data());
            // The block sums of the zones, in groups.
            const bool headed = n >= 2 * dbm::halfCellSumWords;
            std::vector<int16_t> heads(dbm::halfCellSumHalves(kept.size()));
            for (size_t z = 0; headed && z < kept.size(); ++z) {
                uint32_t sums[dbm::halfCellSumWords];
                dbm::writeHalfCellSums(&zones[z * words], n, sums);
                dbm::putHalfCellSums(heads.data(), z, sums);
            }
            std::vector<int16_t> bounds(dbm::halfCellBoundsHalves(kept.size()));
            for (size_t g = 0; headed && g * dbm::halfCellSumGroup < kept.size(); ++g)
                dbm::writeHalfCellBounds(heads.data(), kept.size(), g, bounds.data());
            std::vector<const uint32_t*> at;
            for (size_t z = 0; z < kept.size(); ++z) at.push_back(&zones[z * words]);
            for (int k = 0; k < dbm::halfCellKernelCount(); ++k) {
                for (int form = 0; form < 3; ++form) {
                    // Cells only, with block sums, with their groups' bounds too.
                    const int16_t* h = form > 0 && headed ? heads.data() : nullptr;
                    const int16_t* b = form > 1 && headed ? bounds.data() : nullptr;
                    SCOPED_TRACE(::testing::Message() << dbm::halfCellKernelName(k) << " form " << form);
                    std::vector<uint32_t> told(kept.size(), 99);
                    size_t toldCount = 99;
                    EXPECT_EQ(dbm::findIncludingHalfCellsWith(k, mine.data(), mineSums.data(), h, b, at.data(), kept.size(), n,
                                                              told.data(), &toldCount),
                              expected);
                    if (expected == kept.size()) {
                        ASSERT_LE(toldCount, told.size());
                        told.resize(toldCount);
                        EXPECT_EQ(told, covers);
                    }
                }
            }
        }
    }
    EXPECT_EQ(outcomes, (std::set<int>{0, 1, 2}));
}

TEST(HalfCells, OneCellAtTheLimitsOfTheSixteenBitForm) {
    // Cells as the copies hold them: the smallest and largest finite bound,
    // infinity, and neighbours of each. One cell of b differs from a's.
    const int16_t limits[] = {-32766, -32765, -1, 0, 1, 32764, 32765, 32766};
    std::mt19937 rng(7);
    for (size_t n : {size_t(2), size_t(6), size_t(8), size_t(15), size_t(16), size_t(17), size_t(56), size_t(110)}) {
        const size_t words = (n + 1) / 2;
        std::vector<uint32_t> a(words, 0);
        for (size_t k = 0; k < n; ++k) {
            const uint32_t h = uint16_t(limits[rng() % 8]);
            a[k >> 1] |= (k & 1) != 0 ? h << 16 : h;
        }
        for (size_t at : {size_t(0), n / 2, n - 1}) {
            for (int16_t value : limits) {
                SCOPED_TRACE(::testing::Message() << n << " cells, cell " << at << " := " << value);
                std::vector<uint32_t> b = a;
                const int shift = (at & 1) != 0 ? 16 : 0;
                const int16_t old = int16_t(uint16_t(a[at >> 1] >> shift));
                b[at >> 1] = (b[at >> 1] & ~(0xffffu << shift)) | uint32_t(uint16_t(value)) << shift;
                const dbm::relation_t expected = value == old ? dbm::Equal
                                                 : old < value ? dbm::Subset
                                                               : dbm::Superset;
                expectEveryKernel(a.data(), b.data(), n, expected);
                // A second cell moved the other way makes the zones incomparable.
                if (value != old && n > 1) {
                    const size_t other = at == 0 ? n - 1 : 0;
                    const int oshift = (other & 1) != 0 ? 16 : 0;
                    const int16_t o = int16_t(uint16_t(a[other >> 1] >> oshift));
                    const int16_t moved = old < value ? int16_t(o - 1) : int16_t(o + 1);
                    if (o == -32766 || o == 32766) continue;
                    b[other >> 1] = (b[other >> 1] & ~(0xffffu << oshift)) | uint32_t(uint16_t(moved)) << oshift;
                    expectEveryKernel(a.data(), b.data(), n, dbm::Different);
                }
            }
        }
    }
}

TEST(HalfCells, WrittenCellsAreTheStoredCopyAndRefuseBoundsThatDoNotFit) {
    struct Case {
        uint32_t dim;
        int32_t bound; // of x1 - x2
        bool fits;
    };
    // Small matrices are converted whole, up to sixteen cells at a time;
    // larger ones run by run between their diagonal cells.
    const Case cases[] = {{3, 0, true},       {3, 16382, true},   {3, 16383, false},  {3, -16383, true},
                          {12, 16382, true},  {12, 16383, false}, {12, -16383, true}, {12, -16384, false},
                          {20, 16382, true},  {20, 16383, false}, {20, -16383, true}, {20, -16384, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dim " << c.dim << " bound " << c.bound);
        const uint32_t dim = c.dim;
        Matrix m(size_t(dim) * dim);
        dbm::init(m.data(), dim);
        // x1 - x2 <= bound keeps the zone non-empty for any sign of it.
        m[1 * dim + 2] = dbm::rawLe(c.bound);
        ASSERT_TRUE(dbm::closure(m.data(), dim));
        std::vector<uint32_t> mine(dbm::halfCellWords(dim));
        EXPECT_EQ(dbm::writeHalfCells(m.data(), dim, mine.data()), c.fits);
        const std::vector<uint32_t> stored = fullCopy(m, dim);
        const uint32_t* cells = dbm::halfCellsOf(stored.data(), dim);
        EXPECT_EQ(cells != nullptr, c.fits) << "the copy is 16-bit exactly when the cells fit";
        if (c.fits && cells != nullptr) {
            EXPECT_EQ(std::vector<uint32_t>(cells, cells + mine.size()), mine);
        }
    }
    EXPECT_EQ(dbm::halfCellsOf(nullptr, 3), nullptr);
    // A bound just inside the range, written as the copy holds it.
    EXPECT_EQ(dbm::rawLe(-16383), -32765);
}

} // namespace
