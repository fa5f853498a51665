#ifndef TEMPEX_BASE_OBJECT_H
#define TEMPEX_BASE_OBJECT_H

#include <cstdint>
#include <utility>

namespace base {

/// Root of every shared, reference-counted object. The count is a plain
/// integer (one thread only) and starts at 0: the first holder makes it 1,
/// and the release that takes it from 1 to 0 calls destroy().
class Object {
public:
    Object() : refcount(0) {}
    /// A copy is a new object: it starts without holders.
    Object(const Object&) : refcount(0) {}
    /// Assignment copies the contents, never the count.
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() {}

    /// Called by the last holder's release. Deletes the object; a class whose
    /// instances outlive their holders overrides it with an empty body.
    virtual void destroy() { delete this; }

    /// Number of counted holders.
    int32_t refcount;
};

/// Takes one count on o (null is ignored). For holders written by hand.
inline void retainObject(Object* o) {
    if (o != nullptr) ++o->refcount;
}

/// Drops one count on o (null is ignored); destroys o when the count was 1.
/// Releasing more counts than were taken is a fault of the caller.
inline void releaseObject(Object* o) {
    if (o != nullptr && o->refcount-- == 1) o->destroy();
}

} // namespace base

/// One-word counted holder of a base::Object (or subclass) T, possibly null.
/// Copying takes a count; assignment takes the new count before it releases
/// the old one, so assigning a holder of the same object never destroys it.
template <typename T>
class Ref {
public:
    Ref() : ptr_(nullptr) {}
    Ref(T* p) : ptr_(p) { base::retainObject(p); }
    Ref(const Ref& r) : ptr_(r.ptr_) { base::retainObject(ptr_); }
    Ref(Ref&& r) noexcept : ptr_(r.ptr_) { r.ptr_ = nullptr; }
    template <typename U>
    Ref(const Ref<U>& r) : ptr_(r.get()) { base::retainObject(ptr_); }
    ~Ref() { base::releaseObject(ptr_); }

    Ref& operator=(const Ref& r) { return assign(r.ptr_); }
    Ref& operator=(T* p) { return assign(p); }
    Ref& operator=(Ref&& r) noexcept {
        if (this != &r) {
            T* old = ptr_;
            ptr_ = r.ptr_;
            r.ptr_ = nullptr;
            base::releaseObject(old);
        }
        return *this;
    }
    template <typename U>
    Ref& operator=(const Ref<U>& r) { return assign(r.get()); }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    operator T*() const { return ptr_; }

private:
    Ref& assign(T* p) {
        base::retainObject(p);
        T* old = ptr_;
        ptr_ = p;
        base::releaseObject(old);
        return *this;
    }

    T* ptr_;
};

#endif
