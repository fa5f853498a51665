/*
 * Keeps a collector from listing a provider that has moved elsewhere or been destroyed.
 */
#include "verifier/Statistics.h"

AbstractStatisticsProvider::~AbstractStatisticsProvider() {
    if (collector != nullptr)
        collector->remove(this);
}

void AbstractStatisticsProvider::setCollector(StatisticsCollector *next) {
    if (collector != nullptr)
        collector->remove(this);
    collector = next;
}
