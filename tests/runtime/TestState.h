#ifndef TEMPEX_TESTS_RUNTIME_TESTSTATE_H
#define TEMPEX_TESTS_RUNTIME_TESTSTATE_H

// A state view over plain vectors, recording clock resets; it can withhold
// its values to stand for a read-only view.

#include "runtime/PublicState.h"
#include "runtime/StateVariableTable.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TestState : public PublicState {
public:
    std::vector<int32_t> integers;
    std::vector<int32_t> metas;
    std::vector<Location*> locations;
    std::vector<std::pair<unsigned, int32_t>> resets;
    bool values = true; // false: getIntegers and getMetas answer null

    int32_t* getIntegers() override { return values ? integers.data() : nullptr; }
    int32_t* getMetas() override { return values ? metas.data() : nullptr; }
    bool constrain(const dbm::constraint_t*, unsigned) override { return true; }
    void resetClock(unsigned clock, int32_t value) override { resets.emplace_back(clock, value); }
    Location* getLocation(int32_t process) override { return locations[size_t(process)]; }
    SymbolicState* getSymbolicState() override { return nullptr; }
    std::int64_t getTraceId() override { return -1; }
};

struct Row {
    std::string name;
    int32_t lower, upper, initial;
};

// Replaces the rows of the integer and the meta variable tables.
inline void defineVariables(const std::vector<Row>& integers, const std::vector<Row>& metas = {})
{
    integerVariableTable().clear();
    metaVariableTable().clear();
    for (const Row& r : integers) integerVariableTable().add(r.name, r.lower, r.upper, r.initial);
    for (const Row& r : metas) metaVariableTable().add(r.name, r.lower, r.upper, r.initial);
}

#endif
