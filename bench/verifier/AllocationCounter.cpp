#include "AllocationCounter.h"

#include <cstddef>
#include <malloc.h>

// The C library's own entry points; the definitions below stand in front of
// them for the whole program.
extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);
void __libc_free(void* p);
}

namespace {
uint64_t calls = 0;
int64_t live = 0;

void* counted(void* p) {
    if (p != nullptr) {
        ++calls;
        live += int64_t(malloc_usable_size(p));
    }
    return p;
}
} // namespace

namespace allocation {
uint64_t count() { return calls; }
int64_t liveBytes() { return live; }
} // namespace allocation

extern "C" {
void* malloc(size_t n) { return counted(__libc_malloc(n)); }
void* calloc(size_t n, size_t size) { return counted(__libc_calloc(n, size)); }
void* realloc(void* p, size_t n) {
    if (p != nullptr) live -= int64_t(malloc_usable_size(p));
    return counted(__libc_realloc(p, n));
}
void free(void* p) {
    if (p != nullptr) live -= int64_t(malloc_usable_size(p));
    __libc_free(p);
}
}
