#ifndef TEMPEX_BENCH_VERIFIER_BENCHNETWORK_H
#define TEMPEX_BENCH_VERIFIER_BENCHNETWORK_H

// Hand-built networks for the exploration benchmarks.

#include "base/Object.h"

class FilterConfiguration;
class System;

namespace bench {

/// Fischer's protocol for n processes with constant k: one clock each and
/// the shared integer id. idle -> req (id == 0, x := 0), req -> wait
/// (x <= k, id := pid, x := 0; req has x <= k), wait -> cs (x > k, id ==
/// pid), wait -> req (id == 0, x := 0), cs -> idle (id := 0).
Ref<System> fischer(int n, int k);

/// One process with one location and `edges` self-loops over `clocks`
/// clocks: edge e guards clock (e mod clocks) + 1 by >= e mod 3 and resets
/// it; the location bounds every clock by 10.
Ref<System> loops(int edges, int clocks);

/// The standard configuration with an extrapolation by the largest constant
/// in place of the standard one (for the Fischer network).
Ref<FilterConfiguration> configuration(int maxConstant);

} // namespace bench

#endif
