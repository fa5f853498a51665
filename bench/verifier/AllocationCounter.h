#ifndef TEMPEX_BENCH_VERIFIER_ALLOCATIONCOUNTER_H
#define TEMPEX_BENCH_VERIFIER_ALLOCATIONCOUNTER_H

// Counts the heap blocks of the verifier benchmarks at the C library's
// malloc, under every operator new (AllocationCounter.cpp).

#include <cstddef>
#include <cstdint>

namespace allocation {

/// Calls of malloc, calloc and realloc so far.
uint64_t count();
/// Bytes held by heap blocks now.
int64_t liveBytes();

} // namespace allocation

#endif
