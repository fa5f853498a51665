#ifndef TEMPEX_VERIFIER_RINGBUFFER_H
#define TEMPEX_VERIFIER_RINGBUFFER_H

#include <cstddef>
#include <cstdint>
#include <memory>

/// First-in, first-out buffer of plain items in one power-of-two array that
/// doubles when full: no node per item, no allocation once it has grown.
template <typename T>
class RingBuffer {
public:
    RingBuffer() = default;
    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;

    void push(const T& item) {
        if (count == capacity) grow();
        items[(first + count) & (capacity - 1)] = item;
        ++count;
    }
    /// Takes the oldest item; the buffer must not be empty.
    T pop() {
        T item = items[first];
        first = (first + 1) & (capacity - 1);
        --count;
        return item;
    }
    bool empty() const { return count == 0; }
    size_t size() const { return count; }

private:
    void grow() {
        const size_t grown = capacity == 0 ? 16 : 2 * capacity;
        std::unique_ptr<T[]> next(new T[grown]);
        for (size_t i = 0; i < count; ++i) next[i] = items[(first + i) & (capacity - 1)];
        items = std::move(next);
        capacity = grown;
        first = 0;
    }

    std::unique_ptr<T[]> items;
    size_t capacity = 0; // a power of two, or 0
    size_t first = 0;
    size_t count = 0;
};

#endif
