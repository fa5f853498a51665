/*
 * Grows a bit array lazily: the memory is taken zeroed on the first set and freed again to clear
 * it or to change its size.
 */
#include "verifier/BitStateArray.h"

#include <cstdlib>
#include <new>

BitStateArray::~BitStateArray() {
    std::free(words);
}

void BitStateArray::setBits(int n) {
    if (n < MIN_BITS) n = MIN_BITS;
    if (n > MAX_BITS) n = MAX_BITS;
    // An unchanged size keeps the array and its bits.
    if (n == bits) return;
    std::free(words);
    words = nullptr;
    bits = n;
}

bool BitStateArray::set(uint32_t index) {
    if (words == nullptr) {
        // 2^(bits - 5) words of 32 bits; the default of 27 bits gives 2^22 words, 16 MiB.
        words = static_cast<uint32_t*>(std::calloc(size_t(1) << (bits - 5), sizeof(uint32_t)));
        if (words == nullptr) throw std::bad_alloc();
    }
    // The word is index / 32 and the bit is index % 32; index must be below 2^bits.
    uint32_t& word = words[index >> 5];
    const uint32_t bit = uint32_t(1) << (index & 31);
    const bool wasClear = (word & bit) == 0;
    word |= bit;
    return wasClear;
}

void BitStateArray::clear() {
    // A fresh zeroed array on the next use costs less than clearing this one.
    std::free(words);
    words = nullptr;
}
