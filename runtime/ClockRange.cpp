#include "runtime/ClockRange.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "base/SmallBuffer.h"
#include "dbm/fed.h"
#include "dbm/mingraph.h"
#include "dbm/zone.h"
#include "runtime/Exceptions.h"

ClockRange::ClockRange(std::vector<int64_t> magnitudes) : magnitudes(std::move(magnitudes)) {}

bool ClockRange::admits(const dbm::zone_t& zone) const
{
    if (zone.isEmpty()) {
        return true;
    }
    // Each clock charged with the largest bound of its row and column bounds
    // what the minimal graph charges it, so a sum below the limit admits the
    // zone at the cost of one pass over the matrix.
    const uint32_t dim = zone.getDimension();
    const dbm::raw_t* m = zone.getMatrix();
    base::SmallBuffer<int32_t, 128> largest(dim);
    largest.clear();
    for (uint32_t i = 0; i < dim; ++i) {
        const dbm::raw_t* row = m + size_t(i) * dim;
        int32_t inRow = 0;
        for (uint32_t j = 0; j < dim; ++j) {
            if (dbm::isFinite(row[j])) {
                const int32_t v = std::abs(dbm::boundValue(row[j]));
                inRow = std::max(inRow, v);
                largest[j] = std::max(largest[j], v);
            }
        }
        largest[i] = std::max(largest[i], inRow);
    }
    int64_t sum = 0;
    for (uint32_t k = 1; k < dim; ++k) {
        sum += std::max(magnitudeOf(k), int64_t(largest[k]));
    }
    return sum < limit || admitsExactly(zone);
}

/// The clocks are ordered by decreasing constant before the minimal graph is
/// found, so that a bound a class of clocks at a fixed distance shares (all
/// clocks of an initial state are one class) tends to meet the clock whose
/// constant already counts. The graph may still leave a class from another
/// member than it enters by; both members are then charged.
bool ClockRange::admitsExactly(const dbm::zone_t& zone) const
{
    const uint32_t dim = zone.getDimension();
    const dbm::raw_t* m = zone.getMatrix();

    // The reference clock first, then the clocks by decreasing constant.
    std::vector<uint32_t> order(dim);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin() + (dim > 0 ? 1 : 0), order.end(),
                     [&](uint32_t a, uint32_t b) { return magnitudeOf(a) > magnitudeOf(b); });
    const size_t cells = size_t(dim) * dim;
    base::SmallBuffer<dbm::raw_t, 256> permuted(cells);
    for (uint32_t a = 0; a < dim; ++a) {
        for (uint32_t b = 0; b < dim; ++b) {
            permuted[size_t(a) * dim + b] = m[size_t(order[a]) * dim + order[b]];
        }
    }
    base::SmallBuffer<uint32_t, 16> bits(dbm::bitMatrixWords(dim));
    dbm::analyzeMinimalGraph(permuted.data(), dim, bits.data());

    std::vector<int64_t> largest(dim, 0);
    int64_t sum = 0;
    for (uint32_t k = 1; k < dim; ++k) {
        largest[k] = magnitudeOf(k);
        sum += largest[k];
    }
    auto note = [&](uint32_t clock, int64_t magnitude) {
        if (clock != 0 && magnitude > largest[clock]) {
            sum += magnitude - largest[clock];
            largest[clock] = magnitude;
        }
    };
    for (size_t cell = 0; cell < cells; ++cell) {
        if ((bits[cell >> 5] >> (cell & 31) & 1u) != 0) {
            const int64_t magnitude = std::llabs(int64_t(dbm::boundValue(permuted[cell])));
            note(order[cell / dim], magnitude);
            note(order[cell % dim], magnitude);
        }
    }
    return sum < limit;
}

bool ClockRange::admits(const dbm::fed_t& zones) const
{
    for (const dbm::zone_t& zone : zones) {
        if (!admits(zone)) {
            return false;
        }
    }
    return true;
}

void ClockRange::require(const dbm::fed_t& zones) const
{
    if (!admits(zones)) {
        throw ClockRangeExceeded();
    }
}
