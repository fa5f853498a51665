/*
 * Keeps the clocks in a function-local static vector created on first use; addClock numbers each
 * entry by its position in it.
 */
#include "runtime/ClockTable.h"

namespace {

std::vector<ClockInfo>& clocks() {
    static std::vector<ClockInfo> table;
    return table;
}

} // namespace

int tauClockIndex = -1;

int addClock(const std::string& name) {
    std::vector<ClockInfo>& t = clocks();
    int index = int(t.size());
    t.push_back(ClockInfo{index, name});
    return index;
}

void clearClocks() { clocks().clear(); }

const std::vector<ClockInfo>& clockTable() { return clocks(); }
