#include "AllocationCounter.h"

#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);
}

namespace {
size_t allocations = 0;
}

size_t bench::allocationCount() { return allocations; }

// The executable's definitions take the place of the C library's, for the
// libraries it links too.
extern "C" void* malloc(size_t n) noexcept {
    ++allocations;
    return __libc_malloc(n);
}

extern "C" void* calloc(size_t n, size_t size) noexcept {
    ++allocations;
    return __libc_calloc(n, size);
}

extern "C" void* realloc(void* p, size_t n) noexcept {
    ++allocations;
    return __libc_realloc(p, n);
}
