/*
 * Checks that each key constant of the verifier namespace spells its expected text and that no two
 * constants share an address. The address matters because keys are matched by pointer, as in
 * AbstractStateSet::setProperty comparing key == verifier::REUSE_KEYS, so two keys with one
 * address could not be told apart.
 */
#include "verifier/keys.h"

#include "verifier/FilterConfiguration.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The texts are the system's own; every constant is a distinct address.
TEST(Keys, EveryConstantHoldsItsTextAtItsOwnAddress) {
    // Each row pairs a key constant with the text it must hold.
    const struct {
        const char *constant;
        const char *text;
    } table[] = {
        {verifier::SYSTEM, "verifier:SYSTEM"},
        {verifier::EXPRESSION, "verifier:EXPRESSION"},
        {verifier::EXPRESSION_INFO, "verifier:EXPRESSION_INFO"},
        {verifier::EXTRAPOLATE_LU, "verifier:EXTRAPOLATE_LU"},
        {verifier::JOB, "verifier:JOB"},
        {verifier::STOP, "verifier:STOP"},
        {verifier::STATISTICS, "verifier:STATISTICS"},
        {verifier::TRACESTORE, "verifier:TRACESTORE"},
        {verifier::PWLISTFACTORY, "verifier:PWLISTFACTORY"},
        {verifier::PASSEDLISTFACTORY, "verifier:PASSEDLISTFACTORY"},
        {verifier::PASSEDLIST, "verifier:PASSEDLIST"},
        {verifier::PASSEDSIZE, "verifier:PASSEDSIZE"},
        {verifier::REDUCE, "verifier:REDUCE"},
        {verifier::REUSE_KEYS, "verifier:REUSE_KEYS"},
        {verifier::SPACEOPT, "verifier:SPACEOPT"},
        {verifier::SCALARSET_INFO, "verifier:SCALARSET_INFO"},
        {verifier::PRIORITYFUNCTION, "verifier:PRIORITYFUNCTION"},
        {verifier::PRUNING, "verifier:PRUNING"},
        {verifier::MINCOST, "verifier:MINCOST"},
        {verifier::SILENT, "verifier:SILENT"},
        {verifier::REUSE, "verifier:REUSE"},
        {verifier::INFCOST, "verifier:INFCOST"},
        {verifier::SUPCOST, "verifier:SUPCOST"},
        {verifier::EXTRAPOLATION_FILTER, "extrapolation-filter"},
        {verifier::DIFFERENCE_EXTRAPOLATION_FILTER, "difference-extrapolation-filter"},
        {verifier::LOCAL_EXTRAPOLATION_FILTER, "local-extrapolation-filter"},
        {verifier::LU_LOCAL_EXTRAPOLATION_FILTER, "lu-local-extrapolation-filter"},
        {verifier::DELAY_FILTER, "delay-filter"},
        {verifier::SUCCESSOR_FILTER, "successor-filter"},
        {verifier::TRANSITION_FILTER, "transition-filter"},
        {verifier::TRACESTORE_FILTER, "tracestore-filter"},
        {verifier::COPY_FILTER, "copy-filter"},
        {verifier::PRIORITY_FILTER, "priority-filter"},
        {verifier::QUERY_FILTER, "query-filter"},
        {verifier::PROGRESS_FILTER, "progress-filter"},
        {verifier::SORTING_FILTER, "sorting-filter"},
        {verifier::SYMMETRY_FILTER, "symmetry-filter"},
    };
    // Collects the pointers themselves, not their texts.
    std::set<const void *> addresses;
    for (const auto &row : table) {
        // Converting to std::string compares the characters, not the pointers.
        EXPECT_EQ(std::string(row.constant), row.text);
        addresses.insert(row.constant);
    }
    // A set drops duplicate pointers, so its size equals the row count only when every constant
    // has an address of its own.
    EXPECT_EQ(addresses.size(), std::size(table));
}

} // namespace
