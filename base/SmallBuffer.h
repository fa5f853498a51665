#ifndef TEMPEX_BASE_SMALLBUFFER_H
#define TEMPEX_BASE_SMALLBUFFER_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace base {

/// Scratch array of trivially copyable elements: N elements live inline (on
/// the stack for a local), larger requests go to the heap. Used wherever a
/// scratch size comes from data (a dimension, a zone count) so that a large
/// model cannot overflow the stack. The contents start uninitialised.
template <typename T, size_t N>
class SmallBuffer {
    static_assert(std::is_trivially_copyable<T>::value, "SmallBuffer holds plain data only");

public:
    explicit SmallBuffer(size_t n = 0) { resize(n); }
    SmallBuffer(const SmallBuffer&) = delete;
    SmallBuffer& operator=(const SmallBuffer&) = delete;
    ~SmallBuffer() {
        if (data_ != inline_) std::free(data_);
    }

    /// Makes room for n elements; keeps the first min(n, size()) elements.
    void resize(size_t n) {
        if (n > capacity_) {
            if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
            T* p = static_cast<T*>(std::malloc(n * sizeof(T)));
            if (p == nullptr) throw std::bad_alloc();
            if (size_) std::memcpy(p, data_, size_ * sizeof(T));
            if (data_ != inline_) std::free(data_);
            data_ = p;
            capacity_ = n;
        }
        size_ = n;
    }

    /// Sets every element to zero bytes.
    void clear() {
        if (size_) std::memset(data_, 0, size_ * sizeof(T));
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    size_t size() const { return size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }

private:
    T inline_[N];
    T* data_ = inline_;
    size_t size_ = 0;
    size_t capacity_ = N;
};

} // namespace base

#endif
