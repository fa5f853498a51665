#include "base/words.h"

#include <cassert>
#include <new>
#include <utility>

namespace base {

void* allocateGuarded(size_t n, size_t elementSize) {
    // Past the guard the request could wrap; it fails as exhausted memory.
    if (n > MAX_GUARDED_ELEMENTS) throw std::bad_alloc();
    return ::operator new(n * elementSize);
}

void freeGuarded(void* p) noexcept {
    ::operator delete(p);
}

uint32_t* newWords(size_t n, void*) {
    return static_cast<uint32_t*>(allocateGuarded(n, sizeof(uint32_t)));
}

void deleteWords(uint32_t* p, size_t, void*) noexcept {
    freeGuarded(p);
}

const WordAllocator heapWordAllocator = {newWords, deleteWords};

// The loops below take n % 8 words first, then groups of eight.

void copyWords(uint32_t* dst, const uint32_t* src, size_t n) {
    assert(n == 0 || (dst != nullptr && src != nullptr));
    for (size_t r = n & 7; r > 0; --r) *dst++ = *src++;
    for (size_t g = n >> 3; g > 0; --g, dst += 8, src += 8) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        dst[3] = src[3];
        dst[4] = src[4];
        dst[5] = src[5];
        dst[6] = src[6];
        dst[7] = src[7];
    }
}

void fillWords(uint32_t* a, size_t n, uint32_t value) {
    assert(n == 0 || a != nullptr);
    for (size_t r = n & 7; r > 0; --r) *a++ = value;
    for (size_t g = n >> 3; g > 0; --g, a += 8) {
        a[0] = value;
        a[1] = value;
        a[2] = value;
        a[3] = value;
        a[4] = value;
        a[5] = value;
        a[6] = value;
        a[7] = value;
    }
}

uint32_t wordsDifferFrom(const uint32_t* a, size_t n, uint32_t value) {
    assert(n == 0 || a != nullptr);
    uint32_t diff = 0;
    for (size_t r = n & 7; r > 0; --r) diff |= *a++ ^ value;
    for (size_t g = n >> 3; g > 0; --g, a += 8) {
        diff |= (a[0] ^ value) | (a[1] ^ value) | (a[2] ^ value) | (a[3] ^ value) |
                (a[4] ^ value) | (a[5] ^ value) | (a[6] ^ value) | (a[7] ^ value);
    }
    return diff;
}

bool equalWords(const uint32_t* a, const uint32_t* b, size_t n) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    uint32_t diff = 0;
    for (size_t r = n & 7; r > 0; --r) diff |= *a++ ^ *b++;
    if (diff != 0) return false;
    for (size_t g = n >> 3; g > 0; --g, a += 8, b += 8) {
        diff = (a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3]) |
               (a[4] ^ b[4]) | (a[5] ^ b[5]) | (a[6] ^ b[6]) | (a[7] ^ b[7]);
        if (diff != 0) return false;
    }
    return true;
}

void sortWords(uint32_t* a, size_t n) {
    assert(n == 0 || a != nullptr);
    if (n < 2) return;
    // Quicksort over the closed index range [first, last] with the
    // lower-middle element as pivot. The smaller part is sorted by recursion
    // and the larger one by the loop, so the depth stays logarithmic.
    ptrdiff_t first = 0;
    ptrdiff_t last = static_cast<ptrdiff_t>(n - 1);
    while (first < last) {
        if (last - first == 1) {
            if (a[first] > a[last]) std::swap(a[first], a[last]);
            return;
        }
        const uint32_t pivot = a[first + (last - first) / 2];
        ptrdiff_t i = first;
        ptrdiff_t j = last;
        // The pivot value stops both scans, so they need no bound checks.
        for (;;) {
            while (a[i] < pivot) ++i;
            while (a[j] > pivot) --j;
            if (j < i) break;
            std::swap(a[i], a[j]);
            --j;
            ++i;
            if (j < i) break;
        }
        // Now a[first..j] <= pivot <= a[i..last]; either part may be empty.
        if (j - first < last - i) {
            if (first < j) sortWords(a + first, static_cast<size_t>(j - first + 1));
            first = i;
        } else {
            if (i < last) sortWords(a + i, static_cast<size_t>(last - i + 1));
            last = j;
        }
    }
}

uint32_t indexSetBits(const uint32_t* bits, size_t w, uint32_t* out) {
    assert(w == 0 || (bits != nullptr && out != nullptr));
    uint32_t rank = 0;
    for (size_t i = 0; i < w; ++i, out += 32) {
        // Stop at the word's highest set bit.
        uint32_t word = bits[i];
        for (uint32_t b = 0; word != 0; ++b, word >>= 1) {
            if (word & 1) out[b] = rank++;
        }
    }
    return rank;
}

} // namespace base
