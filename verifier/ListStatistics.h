#ifndef TEMPEX_VERIFIER_LISTSTATISTICS_H
#define TEMPEX_VERIFIER_LISTSTATISTICS_H

#include "verifier/Statistics.h"

#include <initializer_list>
#include <utility>

/// Attaches the list's provider to the collector and registers one row per
/// (id, name): group "Passed/Waiting set", unit "states". A null collector
/// only detaches the provider.
void registerListStatistics(AbstractStatisticsProvider& provider, StatisticsCollector* collector,
                            std::initializer_list<std::pair<int, const char*>> rows);

#endif
