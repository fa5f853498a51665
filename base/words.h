#ifndef TEMPEX_BASE_WORDS_H
#define TEMPEX_BASE_WORDS_H

#include <cstddef>
#include <cstdint>

namespace base {

/// Largest number of elements a guarded allocation grants (0x7f000000 bytes
/// of words). Larger requests fail with std::bad_alloc instead of wrapping.
constexpr size_t MAX_GUARDED_ELEMENTS = 0x1fc00000;

/// Guarded heap allocation of n elements of elementSize bytes each:
/// std::bad_alloc when n exceeds MAX_GUARDED_ELEMENTS or memory is out.
/// Contents undefined. Free with freeGuarded.
void* allocateGuarded(size_t n, size_t elementSize);
/// Frees a block of allocateGuarded; null is ignored.
void freeGuarded(void* p) noexcept;

/// Guarded array of n plain (trivially constructible) elements, such as
/// bucket arrays of pointers. Contents undefined.
template <typename T>
T* newArray(size_t n) {
    return static_cast<T*>(allocateGuarded(n, sizeof(T)));
}
template <typename T>
void deleteArray(T* p) noexcept {
    freeGuarded(p);
}

/// Allocation callback pair of the encoded-matrix writers: allocate(n words,
/// context) gives n writable words; release(block, n words, context) gives
/// them back.
using AllocateWords = uint32_t* (*)(size_t n, void* context);
using ReleaseWords = void (*)(uint32_t* block, size_t n, void* context);

struct WordAllocator {
    AllocateWords allocate;
    ReleaseWords release;
};

/// A new heap array of n words, contents undefined; std::bad_alloc when
/// n > MAX_GUARDED_ELEMENTS. The context is ignored (callback form).
uint32_t* newWords(size_t n, void* context = nullptr);
/// Gives an array of newWords back; null is ignored, as are n and context.
void deleteWords(uint32_t* p, size_t n = 0, void* context = nullptr) noexcept;

/// The heap pair {newWords, deleteWords}.
extern const WordAllocator heapWordAllocator;

/// Copies n words; the ranges do not overlap.
void copyWords(uint32_t* dst, const uint32_t* src, size_t n);
/// Writes value into all n words.
void fillWords(uint32_t* a, size_t n, uint32_t value);
/// 0 when all n words equal value (n = 0 gives 0), non-zero otherwise.
uint32_t wordsDifferFrom(const uint32_t* a, size_t n, uint32_t value);
/// True when a and b are the same address (two nulls included), false when
/// exactly one is null, otherwise true when the n words are pairwise equal.
bool equalWords(const uint32_t* a, const uint32_t* b, size_t n);
/// Sorts n words in place, ascending as unsigned numbers.
void sortWords(uint32_t* a, size_t n);

/// Bit strings: bit k is bit (k % 32) of word (k / 32), bit 0 least significant.
/// For every set bit k of the w-word string, out[k] := its rank among the set
/// bits (0 for the first); entries at clear bits are not written. out has
/// room for 32 x w entries. Returns the number of set bits.
uint32_t indexSetBits(const uint32_t* bits, size_t w, uint32_t* out);

} // namespace base

#endif
