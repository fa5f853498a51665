/*
 * Tests the counted holders: each Ref adds one to refcount, and the last holder to let go calls
 * destroy(), which Probe overrides to count its deletion or to keep the object. The same counting
 * also holds for hand-written retain and release calls, for copies and for conversions. A final
 * test checks that FatalException hands back its message.
 */
#include "base/FatalException.h"
#include "base/Object.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Counts its destructions; an instance may refuse destruction by holders.
struct Probe : base::Object {
    explicit Probe(int* destroyed, bool keep = false) : destroyed(destroyed), keep(keep) {}
    ~Probe() override { ++*destroyed; }
    // destroy() is what the last release calls; with keep set it does nothing, so a Probe on the
    // stack can be held without being deleted.
    void destroy() override {
        if (!keep) delete this;
    }
    // The counter lives outside the probe so the test can read it after the probe is gone.
    int* destroyed;
    bool keep;
};

// Derived exists so that a Ref<Derived> can be converted to a Ref<Probe> holding the same object.
struct Derived : Probe {
    using Probe::Probe;
};

TEST(Ref, CountsHoldersAndDestroysWithTheLast) {
    int destroyed = 0;
    Probe* p = new Probe(&destroyed);
    EXPECT_EQ(p->refcount, 0);
    {
        Ref<Probe> a(p);
        EXPECT_EQ(p->refcount, 1);
        {
            Ref<Probe> b(a);
            EXPECT_EQ(p->refcount, 2);
        }
        EXPECT_EQ(p->refcount, 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, SelfAndSameObjectAssignmentKeepTheObject) {
    int destroyed = 0;
    Ref<Probe> a(new Probe(&destroyed));
    Ref<Probe>& alias = a;
    a = alias;
    EXPECT_EQ(a->refcount, 1);
    // The raw pointer names the object already held: retaining it before releasing the old one
    // keeps the count from reaching zero and deleting it.
    a = a.get();
    EXPECT_EQ(a->refcount, 1);
    Ref<Probe> b(a);
    a = b;
    EXPECT_EQ(a->refcount, 2);
    EXPECT_EQ(destroyed, 0);
}

TEST(Ref, AssignmentReleasesTheOldObject) {
    int first = 0, second = 0;
    Ref<Probe> a(new Probe(&first));
    a = new Probe(&second);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(a->refcount, 1);
    a = nullptr;
    EXPECT_EQ(second, 1);
    EXPECT_EQ(a, nullptr);
}

TEST(Ref, NullHoldersAreInert) {
    Ref<Probe> a;
    Ref<Probe> b(a);
    a = b;
    b = Ref<Probe>();
    EXPECT_FALSE(a);
    EXPECT_EQ(b.get(), nullptr);
}

TEST(Ref, MovesAndConversionsKeepTheCountRight) {
    int destroyed = 0;
    Ref<Derived> d(new Derived(&destroyed));
    Ref<Probe> p(d);
    EXPECT_EQ(d->refcount, 2);
    Ref<Probe> m(std::move(p));
    // A move hands over p's hold without counting, so the count stays 2 and p is left null.
    EXPECT_EQ(m->refcount, 2);
    EXPECT_EQ(p.get(), nullptr);
    Ref<Probe>& same = m;
    m = std::move(same); // moving onto itself keeps the object
    EXPECT_EQ(m->refcount, 2);
    p = d;
    d = nullptr;
    m = nullptr;
    // p still holds the object, so after d and m let go its count is 1 and nothing is deleted.
    EXPECT_EQ(destroyed, 0);
    p = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, OverriddenDestroyLeavesTheObjectAlone) {
    int destroyed = 0;
    Probe kept(&destroyed, true);
    { Ref<Probe> a(&kept); }
    EXPECT_EQ(destroyed, 0);
    // The release still brings the count down to 0, even though destroy() kept the object.
    EXPECT_EQ(kept.refcount, 0);
}

TEST(Ref, HandWrittenHoldersCountAlike) {
    int destroyed = 0;
    Probe* p = new Probe(&destroyed);
    Ref<Probe> a(p);
    base::retainObject(p);
    EXPECT_EQ(p->refcount, 2);
    a = nullptr;
    EXPECT_EQ(destroyed, 0);
    base::releaseObject(p);
    EXPECT_EQ(destroyed, 1);
    // Releasing null is allowed and does nothing.
    base::releaseObject(nullptr);
}

TEST(Object, CopyStartsWithoutHolders) {
    int destroyed = 0;
    Ref<Probe> a(new Probe(&destroyed));
    Probe copy(*a);
    EXPECT_EQ(copy.refcount, 0);
    // Assignment copies no holders either: the target stays at 0 and the source stays at 1.
    copy = *a;
    EXPECT_EQ(copy.refcount, 0);
    EXPECT_EQ(a->refcount, 1);
}

TEST(FatalException, CarriesItsMessage) {
    static const char key[] = "$Combinatorial_explosion_caused_overflow";
    try {
        throw base::FatalException(key);
    } catch (const std::exception& e) {
        // EXPECT_EQ on two char pointers compares addresses, so what() must return the very array
        // that was passed in, not a copy.
        EXPECT_EQ(e.what(), key);
    }
}

} // namespace
