#ifndef TEMPEX_BENCH_VERIFIER_ALLOCATIONCOUNTER_H
#define TEMPEX_BENCH_VERIFIER_ALLOCATIONCOUNTER_H

#include <cstddef>

/// Number of calls of malloc so far in the benchmark executable: every heap
/// allocation, operator new (which passes on to malloc) and the small
/// buffers' alike.
std::size_t allocationCount();

#endif
