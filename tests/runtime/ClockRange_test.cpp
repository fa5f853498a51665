// The clock range: its quick bound never admits a zone that the count over
// the minimal graph refuses, and the count is over the minimal graph alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "dbm/constraints.h"
#include "dbm/fed.h"
#include "dbm/zone.h"
#include "runtime/ClockRange.h"
#include "runtime/Exceptions.h"

namespace {

// Random closed zones with bounds around the limit shared among the clocks,
// and random constants: both answers occur, and the quick bound agrees with
// the exact count on each.
TEST(ClockRange, QuickBoundAgreesWithTheExactCount)
{
    std::mt19937 random(7);
    int admitted = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        const uint32_t dim = 2 + random() % 6;
        const int64_t share = ClockRange::limit / (dim - 1);
        std::vector<int64_t> magnitudes(dim);
        for (uint32_t k = 1; k < dim; ++k) {
            magnitudes[k] = random() % 2 == 0 ? 0 : int64_t(random() % uint64_t(share));
        }
        dbm::zone_t zone(dim);
        zone.setInit();
        zone.delay();
        for (int c = 0, n = int(random() % (2 * dim)); c < n; ++c) {
            const uint32_t i = random() % dim, j = random() % dim;
            if (i == j) continue;
            const int32_t bound = int32_t(random() % uint64_t(2 * share)) - int32_t(share / 2);
            dbm::zone_t narrowed = zone;
            if (narrowed.constrain(i, j, dbm::rawLe(bound))) zone = narrowed;
        }
        const ClockRange range(magnitudes);
        const bool exact = range.admitsExactly(zone);
        ASSERT_EQ(range.admits(zone), exact) << "round " << round;
        ++(exact ? admitted : refused);
    }
    EXPECT_GT(admitted, 200);
    EXPECT_GT(refused, 200);
}

// y - x = d with x <= 100 and x's constant 1000: the minimal graph charges d
// to both clocks and leaves out y <= d + 100, which the quick bound counts,
// so the exact count decides near the limit. require refuses a federation
// with such a zone.
TEST(ClockRange, DifferencesOfTheMinimalGraphAreChargedToBothClocks)
{
    const ClockRange range({0, 1000, 0});
    struct Case {
        int64_t distance;
        bool admitted;
    };
    for (const Case& c : {Case{1000, true}, Case{ClockRange::limit / 2 - 1, true}, Case{ClockRange::limit / 2, false}}) {
        SCOPED_TRACE(c.distance);
        dbm::zone_t zone(3);
        zone.setInit();
        ASSERT_TRUE(zone.constrain(2, 1, dbm::rawLe(int32_t(c.distance))));
        ASSERT_TRUE(zone.constrain(1, 2, dbm::rawLe(int32_t(-c.distance))));
        ASSERT_TRUE(zone.constrain(1, 0, dbm::rawLe(100)));
        EXPECT_EQ(range.admits(zone), c.admitted);
        dbm::fed_t zones(3);
        zones.assignZone(zone);
        if (c.admitted) {
            EXPECT_NO_THROW(range.require(zones));
        } else {
            EXPECT_THROW(range.require(zones), ClockRangeExceeded);
        }
    }
}

} // namespace
