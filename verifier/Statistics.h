#ifndef TEMPEX_VERIFIER_STATISTICS_H
#define TEMPEX_VERIFIER_STATISTICS_H

// Running statistics of a search: providers (the passed/waiting lists)
// register descriptors of their figures with a collector that the job
// supplies, and whoever reads the collector asks the provider by id.

#include "base/Object.h"

#include <cstdint>
#include <string>

class StatisticsProvider {
public:
    virtual ~StatisticsProvider() {}
    /// The current value of statistic id. 64 bits: stored-state counts pass
    /// 2^31.
    virtual std::int64_t getStatistic(int id) = 0;
};

class StatisticsCollector;

/// One figure that a provider offers. A collector keeps copies.
struct StatisticDescriptor {
    int id;
    StatisticsProvider *provider;
    std::string group;
    std::string name;
    std::string unit;
    // Given as false, true and 1 by every registration; read by nothing.
    bool firstFlag;
    bool secondFlag;
    int lastField;
};

class StatisticsCollector : public base::Object {
public:
    virtual void add(const StatisticDescriptor &descriptor) = 0;
    /// Forgets every descriptor of provider.
    virtual void remove(StatisticsProvider *provider) = 0;
};

/// A provider attached to at most one collector at a time, which it holds
/// by a counted reference and leaves when it is attached elsewhere or
/// destroyed.
class AbstractStatisticsProvider : public StatisticsProvider {
public:
    AbstractStatisticsProvider() = default;
    AbstractStatisticsProvider(const AbstractStatisticsProvider &) = delete;
    AbstractStatisticsProvider &operator=(const AbstractStatisticsProvider &) = delete;
    ~AbstractStatisticsProvider() override;

    /// Leaves the attached collector (its remove is called also when it is
    /// the same collector again), then holds collector (may be null).
    void setCollector(StatisticsCollector *collector);

protected:
    Ref<StatisticsCollector> collector;
};

#endif
