#include "AllocationCounter.h"

#include <cstdlib>

// malloc of the benchmark executable, counting and passing on to the C
// library's allocator; free, calloc and realloc stay the library's, which
// shares the same heap.

extern "C" void* __libc_malloc(std::size_t size);

namespace {
std::size_t mallocCalls = 0;
}

std::size_t allocationCount() { return mallocCalls; }

extern "C" void* malloc(std::size_t size) {
    ++mallocCalls;
    return __libc_malloc(size);
}
