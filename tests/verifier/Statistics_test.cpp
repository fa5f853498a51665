/*
 * Checks AbstractStatisticsProvider's handling of its collector through a collector that logs
 * calls. Attaching again, moving to another collector, or destroying the provider must first call
 * remove on the current collector with the provider itself. The provider holds one reference to
 * its collector, seen through refcount.
 */
#include "verifier/Statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs add and remove with the provider's address.
class LoggingCollector : public StatisticsCollector {
public:
    void add(const StatisticDescriptor &d) override { log.push_back("add " + d.name); }
    void remove(StatisticsProvider *provider) override {
        // Tells a remove for the expected provider apart from one for any other.
        log.push_back(provider == expected ? "remove" : "remove other");
    }
    std::vector<std::string> log;
    StatisticsProvider *expected = nullptr;
};

class Provider : public AbstractStatisticsProvider {
public:
    // A value above 32 bits, read back in the first test.
    std::int64_t getStatistic(int) override { return std::int64_t(1) << 40; }
    // setCollector makes any remove call; attach then announces one statistic through the
    // collector field.
    void attach(StatisticsCollector *c) {
        setCollector(c);
        collector->add({1, this, "Passed/Waiting set", "Size", "states", false, true, 1});
    }
};

TEST(AbstractStatisticsProvider, LeavesItsCollectorBeforeAttachingAgainAndWhenDestroyed) {
    Ref<LoggingCollector> collector(new LoggingCollector);
    {
        Provider provider;
        collector->expected = &provider;
        provider.attach(collector);
        // Attaching to the same collector still logs a remove before the second add.
        provider.attach(collector);
        // One reference here and one held by the provider.
        EXPECT_EQ(collector->refcount, 2);
        EXPECT_EQ(provider.getStatistic(1), std::int64_t(1) << 40);
    }
    EXPECT_EQ(collector->log,
              (std::vector<std::string>{"add Size", "remove", "add Size", "remove"}));
    // The provider's destructor logged the last remove and dropped its reference.
    EXPECT_EQ(collector->refcount, 1);
}

TEST(AbstractStatisticsProvider, MovingToAnotherCollectorLeavesAndReleasesTheFirst) {
    Ref<LoggingCollector> first(new LoggingCollector), second(new LoggingCollector);
    Provider provider;
    first->expected = second->expected = &provider;
    provider.attach(first);
    provider.attach(second);
    EXPECT_EQ(first->log, (std::vector<std::string>{"add Size", "remove"}));
    EXPECT_EQ(first->refcount, 1);
    EXPECT_EQ(second->refcount, 2);
    // Clearing the collector drops the provider's reference to the second one.
    provider.setCollector(nullptr);
    EXPECT_EQ(second->refcount, 1);
}

} // namespace
