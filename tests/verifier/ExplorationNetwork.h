#ifndef TEMPEX_TESTS_VERIFIER_EXPLORATIONNETWORK_H
#define TEMPEX_TESTS_VERIFIER_EXPLORATIONNETWORK_H

// Hand-built runtime networks for the exploration tests, described as plain
// data so that the tests' brute-force oracles read the same description.

#include <utility>
#include <vector>

#include "base/Object.h"
#include "dbm/fed.h"

class Expression;
class FilterConfiguration;
class System;
class SymbolicState;

namespace explore {

/// x_i - x_j <= c, or < c when strict (clock 0 is the reference clock).
struct Bound {
    int i;
    int j;
    int c;
    bool strict = false;
};
using Bounds = std::vector<Bound>;

struct EdgeShape {
    int from = 0;
    int to = 0;
    Bounds guard;        ///< clock guard
    int sync = 0;        ///< +id sends, -id receives, 0 internal
    int guardVar = -1;   ///< discrete guard ints[guardVar] == guardValue, none when -1
    int guardValue = 0;
    int throwVar = -1;   ///< the guard divides by zero when ints[throwVar] == throwValue
    int throwValue = 0;
    std::vector<std::pair<int, int>> resets; ///< clock := value
    int setVar = -1;     ///< update ints[setVar] = setValue, none when -1
    int setValue = 0;
};

struct LocationShape {
    bool committed = false;
    bool urgent = false;
    Bounds invariant;
};

struct ProcessShape {
    std::vector<LocationShape> locations;
    std::vector<EdgeShape> edges;
    int priority = 0;
};

struct ChannelShape {
    bool urgent = false;
    bool broadcast = false;
};

struct NetworkShape {
    int clocks = 0;   ///< besides the reference clock
    int integers = 0; ///< ranged 0..100, initially 0
    std::vector<ChannelShape> channels;
    std::vector<ProcessShape> processes;
    /// Channel priorities: (higher, lower) identifier pairs (0 the default level).
    std::vector<std::pair<int, int>> priorities;
};

/// The conjunction of the bounds as one clock constraint expression; the
/// constant true without bounds.
Ref<Expression> clockFormula(const Bounds& bounds);

/// Guards with a throwVar divide by zero only while this is set (it is by default).
extern bool divisionArmed;

/// Empties the process-wide tables, fills them and builds the finalised system.
Ref<System> build(const NetworkShape& shape);

/// Points are integer vectors scaled by a common factor (point[0] is 0), so
/// that grid points compare exactly. Whether the point satisfies every bound:
bool holds(const Bounds& bounds, const std::vector<long>& point, long scale);
/// Whether some zone of the federation holds the point.
bool contains(const dbm::fed_t& fed, const std::vector<long>& point, long scale);

/// A state of the system at the given local locations, integers 0, the zone
/// where every clock is >= 0, stored 1, no trace identifier.
SymbolicState* makeState(System& system, const std::vector<int>& locations);

/// The standard configuration without extrapolation.
Ref<FilterConfiguration> configuration();

/// Number of pooled states, and whether they are all distinct (drains and refills the pool).
size_t poolSize(System& system);
bool poolDistinct(System& system);

} // namespace explore

#endif
