#ifndef TEMPEX_RUNTIME_CLOCKRANGE_H
#define TEMPEX_RUNTIME_CLOCKRANGE_H

// The zones from which an exact step keeps every bound inside the zone
// encoding. The compiler refuses a model whose clocks' largest constants sum
// to 2^29, and extrapolation keeps every zone of a search within those
// constants. A zone that nothing extrapolates (a client's state, a trace
// replayed exactly, a search without extrapolation, the hidden clock of the
// fastest trace) can outgrow them: each constraint of its minimal graph is
// then counted as a constant of the clocks it compares, and the zone is
// admitted while the clocks' largest constants still sum below 2^29, the
// bound the zone library relies on for the zones of a compiled model.

#include <cstdint>
#include <vector>

namespace dbm {
class fed_t;
class zone_t;
} // namespace dbm

class ClockRange {
public:
    /// The limit of the sum of the clocks' largest constants.
    static constexpr int64_t limit = int64_t(1) << 29;

    ClockRange() = default;
    /// magnitudes[k] is the largest constant that meets clock k (the
    /// reference clock's entry is not read); clocks beyond the vector have
    /// none.
    explicit ClockRange(std::vector<int64_t> magnitudes);

    /// Whether a step from the closed zone stays in the encoding. A quick
    /// bound (each clock charged with the largest bound of its row and
    /// column), allocation-free up to 128 clocks, decides most zones; the
    /// others are counted exactly.
    bool admits(const dbm::zone_t& zone) const;
    /// The count over the minimal graph of the closed, non-empty zone.
    bool admitsExactly(const dbm::zone_t& zone) const;
    /// Every zone of the federation is admitted.
    bool admits(const dbm::fed_t& zones) const;
    /// ClockRangeExceeded unless every zone is admitted.
    void require(const dbm::fed_t& zones) const;

private:
    int64_t magnitudeOf(uint32_t clock) const {
        return clock != 0 && clock < magnitudes.size() ? magnitudes[clock] : 0;
    }
    std::vector<int64_t> magnitudes;
};

#endif
