#ifndef TEMPEX_VERIFIER_LIVENESSREPORT_H
#define TEMPEX_VERIFIER_LIVENESSREPORT_H

#include <cstdint>
#include <utility>

/// A counter-example of a liveness or leads-to search, as two trace
/// identifiers: (stacked state, state that closes the loop) for a loop, the
/// state's own identifier twice for a deadlocked state or one in which time
/// passes forever.
using LivenessReport = std::pair<std::int64_t, std::int64_t>;

#endif
