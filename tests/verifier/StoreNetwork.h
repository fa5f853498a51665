/*
 * The constructor clears the global clock, integer and meta tables before filling them, and the
 * destructor clears them again, so each network starts from empty tables. States and box zones are
 * built over the System it creates.
 */
#ifndef TEMPEX_TESTS_VERIFIER_STORENETWORK_H
#define TEMPEX_TESTS_VERIFIER_STORENETWORK_H

// A hand-built network for the store tests: processes with a few locations
// each, clocks, integer and meta variables in the global tables, and states
// made by hand from location indices, values and a zone.

#include "dbm/fed.h"
#include "runtime/ClockTable.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class StoreNetwork {
public:
    // Clock 0, the reference clock, is added first, so there are clocks + 1 in all. Integer and
    // meta variables range over -100..100 with initial value 0. Each process's location l takes
    // local index l, and location 0 is its initial one.
    StoreNetwork(int processes, int locationsPerProcess, int clocks, int integers, int metas = 0) {
        clearClocks();
        addClock("t(0)");
        for (int c = 1; c <= clocks; ++c) addClock("x" + std::to_string(c));
        integerVariableTable().clear();
        for (int i = 0; i < integers; ++i) integerVariableTable().add("i" + std::to_string(i), -100, 100, 0);
        metaVariableTable().clear();
        for (int m = 0; m < metas; ++m) metaVariableTable().add("m" + std::to_string(m), -100, 100, 0);
        system = new System(unsigned(processes * locationsPerProcess));
        for (int p = 0; p < processes; ++p) {
            Ref<Process> process = new Process(unsigned(locationsPerProcess), "P" + std::to_string(p));
            for (int l = 0; l < locationsPerProcess; ++l)
                process->setLocation(l, system->addLocation(p, l, "L" + std::to_string(l), false, false));
            process->setInitial(process->getLocation(0));
            system->addProcess(process);
        }
    }
    ~StoreNetwork() {
        // The System reference is dropped before the tables are cleared.
        system = nullptr;
        clearClocks();
        integerVariableTable().clear();
        metaVariableTable().clear();
    }

    // Counts the reference clock, so two clocks give 3.
    uint32_t dim() const { return uint32_t(clockTable().size()); }

    /// A state from the pool: local location indices, values and zone.
    SymbolicState* state(const std::vector<int>& locations, const std::vector<int>& integers,
                         const dbm::fed_t& zone, const std::vector<int>& metas = {}) {
        // locations and integers need an entry for each process and each integer variable; metas
        // may be shorter, and missing ones are 0. stored is set to 1 and traceId to -1.
        SymbolicState* s = system->newState();
        for (int p = 0; p < s->processCount; ++p)
            s->locations[p] = system->getProcess(p)->getLocation(locations[size_t(p)]);
        for (int i = 0; i < s->integers.getCount(); ++i) s->integers[i] = integers[size_t(i)];
        for (int m = 0; m < s->metas.getCount(); ++m) s->metas[m] = m < int(metas.size()) ? metas[size_t(m)] : 0;
        s->zone = zone;
        s->stored = 1;
        s->traceId = -1;
        return s;
    }

    /// The zone where each clock k lies in [bounds[k-1].first, bounds[k-1].second].
    dbm::fed_t box(const std::vector<std::pair<int, int>>& bounds) const {
        dbm::fed_t z(dim());
        z.setInit();
        for (size_t k = 0; k < bounds.size(); ++k) {
            // Both bounds are non-strict: {1, 2} gives 1 <= x1 <= 2 through rawLe(2) on (1, 0) and
            // rawLe(-1) on (0, 1). Clocks past bounds.size() get no bounds here.
            z.constrain(uint32_t(k + 1), 0, dbm::rawLe(bounds[k].second));
            z.constrain(0, uint32_t(k + 1), dbm::rawLe(-bounds[k].first));
        }
        return z;
    }

    /// Local location indices of a state.
    static std::vector<int> locationsOf(const SymbolicState& s) {
        std::vector<int> out;
        // getLocalIndex gives back the indices that were passed to state.
        for (int p = 0; p < s.processCount; ++p) out.push_back(s.locations[p]->getLocalIndex());
        return out;
    }
    static std::vector<int> integersOf(const SymbolicState& s) {
        // A copy of the integer values, in variable order.
        return std::vector<int>(s.integers.getValues(), s.integers.getValues() + s.integers.getCount());
    }

    Ref<System> system;
};

#endif
