/*
 * Each registered row holds the same provider's address and differs from the others only in its id
 * and name; the remaining descriptor fields are identical.
 */
#include "verifier/ListStatistics.h"

void registerListStatistics(AbstractStatisticsProvider& provider, StatisticsCollector* collector,
                            std::initializer_list<std::pair<int, const char*>> rows) {
    provider.setCollector(collector);
    if (collector == nullptr) return;
    for (const auto& row : rows)
        collector->add(StatisticDescriptor{row.first, &provider, "Passed/Waiting set", row.second,
                                           "states", false, true, 1});
}
