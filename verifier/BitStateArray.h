#ifndef TEMPEX_VERIFIER_BITSTATEARRAY_H
#define TEMPEX_VERIFIER_BITSTATEARRAY_H

#include <cstddef>
#include <cstdint>

/// One bit per hash value of 2^bits values: the passed states of bit-state
/// hashing. The array is allocated, zeroed, on first use, so a list that
/// never records a state costs nothing (2^32 bits are 512 MiB).
class BitStateArray {
public:
    static constexpr int MIN_BITS = 5;
    static constexpr int MAX_BITS = 32;
    static constexpr int DEFAULT_BITS = 27;

    BitStateArray() = default;
    ~BitStateArray();
    BitStateArray(const BitStateArray&) = delete;
    BitStateArray& operator=(const BitStateArray&) = delete;

    /// A new size exponent, clamped to MIN_BITS..MAX_BITS; a change frees the
    /// array (every bit clear).
    void setBits(int n);
    int getBits() const { return bits; }
    /// The index of a hash: its top bits.
    uint32_t index(uint32_t hash) const { return uint32_t(uint64_t(hash) >> (32 - bits)); }
    bool test(uint32_t index) const {
        return words != nullptr && ((words[index >> 5] >> (index & 31)) & 1) != 0;
    }
    /// Sets the bit; answers whether it was clear.
    bool set(uint32_t index);
    /// Clears every bit.
    void clear();
    /// Whether the array exists, and its size in bytes when it does.
    bool allocated() const { return words != nullptr; }
    size_t byteSize() const { return (size_t(1) << (bits - 5)) * sizeof(uint32_t); }

private:
    int bits = DEFAULT_BITS;
    uint32_t* words = nullptr;
};

#endif
