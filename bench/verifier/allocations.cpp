// Counts every heap allocation of the benchmark program, so that the
// benchmarks can report allocations per item after warm-up. The global
// operator new of this program is replaced elsewhere; it and everything
// else allocate through malloc, which is counted here and passed on to the
// C library's allocator.

#include <cstddef>

extern "C" void *__libc_malloc(std::size_t size);

long allocations = 0;

extern "C" void *malloc(std::size_t size) {
    ++allocations;
    return __libc_malloc(size);
}
