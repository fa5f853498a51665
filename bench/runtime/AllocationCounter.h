#ifndef TEMPEX_BENCH_RUNTIME_ALLOCATIONCOUNTER_H
#define TEMPEX_BENCH_RUNTIME_ALLOCATIONCOUNTER_H

// Counts the C library allocations (operator new allocates through them)
// of the benchmark executable.

#include <cstddef>

namespace bench {

/// Number of malloc, calloc and realloc calls since the program started.
size_t allocationCount();

} // namespace bench

#endif
