/*
 * Tests SymmetryFilter's canonicalisation of states of a model symmetric in one set S. Symmetric
 * builds the runtime tables, the system and the scalarset description of what belongs to each
 * value of S; Image is a plain copy of a state, and permuted computes, apart from the filter, what
 * renaming the values by a permutation does to it. With these the tests check that the filter's
 * result is always some permutation of its input and, where locations tell the processes apart,
 * the same for every permuted input. load writes an image back into one pooled state, reused
 * across samples and recycled at the end.
 */
#include "verifier/SymmetryFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "CollectingSink.h"
#include "TestSystem.h"
#include "runtime/Exceptions.h"
#include "runtime/ScalarsetInfoBuilder.h"

namespace {

using namespace testsystem;
using Item = std::pair<SymbolicState*, ConstEdgeArray>;

// A symmetric model over a set S of n values: processes P(0) .. P(n-1) with
// `locations` locations, a local variable, a local meta variable and a local
// clock each; a global g of type S, an array a[S] and a matrix m[S][S].
// Integer slots: g, a[0..n-1], m (row by row), then the process locals;
// clock 1 + v belongs to P(v); meta slot v to P(v).
struct Symmetric {
    // The size of S, which is also the number of processes and of non-reference clocks.
    int n;
    int locations;
    Ref<System> system;
    ScalarsetInfoBuilder builder;

    int g() const { return 0; }
    int a(int v) const { return 1 + v; }
    // Matrix entries follow a row by row: for n = 2, m[1][0] is slot 1 + 2 + 2 + 0 = 5.
    int m(int v, int w) const { return 1 + n + v * n + w; }
    int local(int v) const { return 1 + n + n * n + v; }
    // For n = 2 this is 1 + 2 + 4 + 2 = 9, the nine values of the first test.
    int integers() const { return 1 + n + n * n + n; }

    Symmetric(int size, int locationCount) : n(size), locations(locationCount) {
        // The reference clock plus one clock per process, every integer slot and one meta slot per
        // process; the tables must be set before buildSystem.
        resetTables(n + 1, integers(), n);
        std::vector<ProcessShape> shapes(static_cast<size_t>(n));
        // Each process gets `locations` locations with no invariant and no edges.
        for (ProcessShape& p : shapes) p.invariants.resize(size_t(locations));
        system = buildSystem(shapes);
        // The lists in the order the compiler's builder gives them: a[S]; the
        // inner level of m (column v) before its outer level (row v); then
        // the processes' own declarations.
        ScalarsetInfo set;
        set.size = n;
        // g holds a value of S, so it is listed as data: its value is renamed while its slot
        // stays.
        set.data = {g()};
        for (int v = 0; v < n; ++v) {
            ScalarsetElement e;
            e.element = v;
            e.locations = {v};
            e.variables.push_back(a(v));
            for (int u = 0; u < n; ++u) e.variables.push_back(m(u, v));
            for (int w = 0; w < n; ++w) e.variables.push_back(m(v, w));
            e.variables.push_back(local(v));
            e.metaVariables = {v};
            // Value v owns process v, a[v], column v and row v of m, the local of P(v), meta slot
            // v and clock 1 + v.
            e.clocks = {1 + v};
            set.elements.push_back(e);
        }
        builder.sets.push_back(set);
    }
};

/// A plain copy of the parts of a state the filter may change.
struct Image {
    std::vector<int> locations;
    std::vector<int> integers;
    std::vector<int> metas;
    dbm::fed_t zone;

    bool operator==(const Image& o) const {
        // Zones are compared as sets of clock valuations through the federation relation, not by
        // their stored form.
        return locations == o.locations && integers == o.integers && metas == o.metas &&
               zone.relation(o.zone) == dbm::Equal;
    }
};

Image imageOf(const SymbolicState& s) {
    Image im;
    // Keeps each process's local location index, which load turns back into a Location through the
    // process.
    for (int p = 0; p < s.processCount; ++p) im.locations.push_back(s.locations[p]->getLocalIndex());
    im.integers.assign(s.integers.getValues(), s.integers.getValues() + s.integers.getCount());
    im.metas.assign(s.metas.getValues(), s.metas.getValues() + s.metas.getCount());
    im.zone = s.zone;
    return im;
}

/// The image with value v renamed pi[v] everywhere.
Image permuted(const Symmetric& model, const Image& s, const std::vector<int>& pi) {
    const int n = model.n;
    Image r = s;
    const int gv = s.integers[size_t(model.g())];
    // g is renamed only when it holds a value of S; any other value, such as 5 in the clock test,
    // stays as it is.
    if (gv >= 0 && gv < n) r.integers[size_t(model.g())] = pi[size_t(gv)];
    for (int v = 0; v < n; ++v) {
        const size_t pv = size_t(pi[size_t(v)]);
        // Everything of process v moves to process pi[v]: with pi = {1, 0} the locations {3, 1}
        // become {1, 3}.
        r.locations[pv] = s.locations[size_t(v)];
        r.metas[pv] = s.metas[size_t(v)];
        r.integers[size_t(model.a(int(pv)))] = s.integers[size_t(model.a(v))];
        r.integers[size_t(model.local(int(pv)))] = s.integers[size_t(model.local(v))];
        for (int w = 0; w < n; ++w)
            r.integers[size_t(model.m(int(pv), pi[size_t(w)]))] = s.integers[size_t(model.m(v, w))];
    }
    // Clock 1 + v moves to 1 + pi[v].
    const uint32_t dim = uint32_t(n + 1);
    std::vector<dbm::raw_t> out(dim * dim);
    // Reads the first DBM of the federation; setZero, delay, resetClock and constrain keep the
    // zones built here a single DBM.
    const dbm::raw_t* in = s.zone.head()->zone.getMatrix();
    // Clock 0 is the reference and stays; clock k belongs to P(k - 1) and goes to clock 1 + pi[k -
    // 1].
    auto clockOf = [&](uint32_t k) { return k == 0 ? 0u : uint32_t(1 + pi[k - 1]); };
    for (uint32_t i = 0; i < dim; ++i)
        for (uint32_t j = 0; j < dim; ++j) out[clockOf(i) * dim + clockOf(j)] = in[i * dim + j];
    r.zone = dbm::fed_t(dim);
    r.zone.assignMatrix(out.data());
    return r;
}

void load(const Image& im, System& system, SymbolicState* s) {
    for (size_t p = 0; p < im.locations.size(); ++p)
        s->locations[p] = system.getProcess(int(p))->getLocation(im.locations[p]);
    std::copy(im.integers.begin(), im.integers.end(), s->integers.getValues());
    std::copy(im.metas.begin(), im.metas.end(), s->metas.getValues());
    s->zone = im.zone;
}

std::vector<std::vector<int>> allPermutations(int n) {
    std::vector<int> p(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) p[size_t(k)] = k;
    std::vector<std::vector<int>> all;
    // Starting from the sorted identity, next_permutation walks all n! orders lexicographically
    // and returns false after the last, so n = 3 gives six, identity first.
    do {
        all.push_back(p);
    } while (std::next_permutation(p.begin(), p.end()));
    return all;
}

Image randomImage(const Symmetric& model, std::mt19937& rng, bool distinctLocations) {
    const int n = model.n;
    Image im;
    // Integers and metas take 0 to 2 so repeats are common; g takes a value of S so that its
    // renaming matters.
    std::uniform_int_distribution<int> small(0, 2), location(0, model.locations - 1), value(0, n - 1);
    std::vector<int> locs(size_t(model.locations));
    for (int k = 0; k < model.locations; ++k) locs[size_t(k)] = k;
    std::shuffle(locs.begin(), locs.end(), rng);
    // Distinct locations come from a shuffle of all locations, which needs model.locations >= n;
    // here 4 locations serve n up to 4.
    for (int v = 0; v < n; ++v) im.locations.push_back(distinctLocations ? locs[size_t(v)] : location(rng));
    for (int k = 0; k < model.integers(); ++k) im.integers.push_back(small(rng));
    im.integers[size_t(model.g())] = value(rng);
    for (int v = 0; v < n; ++v) im.metas.push_back(small(rng));
    // Clocks with small random differences, some equal.
    const uint32_t dim = uint32_t(n + 1);
    im.zone = dbm::fed_t(dim);
    im.zone.setZero();
    for (uint32_t k = 1; k < dim; ++k) {
        // Resetting clock k after a delay makes it the youngest so far; a skipped reset, one time
        // in three, leaves it equal to the clocks not yet reset.
        im.zone.delay();
        if (small(rng) != 0) im.zone.resetClock(k, 0);
    }
    // x1 is reset no later than any other clock, so it is the largest, and capping it at 6 bounds
    // every clock.
    im.zone.constrain(1, 0, dbm::rawLe(6));
    return im;
}

TEST(SymmetryFilterTest, TwoProcessesAreExchangedWithEverythingThatBelongsToThem) {
    Symmetric model(2, 4);
    SymmetryFilter filter;
    // Properties are passed by pointer before init.
    filter.setProperty(verifier::SCALARSET_INFO, &model.builder);
    filter.setProperty(verifier::SYSTEM, model.system.get());
    filter.init();
    CollectingSink sink;
    // The sink answers false once; tryPut returns that answer.
    sink.answers = {false};
    filter.connect(&sink);

    Image before;
    before.locations = {3, 1};
    // Slots for n = 2: g = 0, a = {10, 11}, m row by row = {20, 21, 22, 23}, locals = {30, 31}.
    before.integers = {0, 10, 11, 20, 21, 22, 23, 30, 31};
    before.metas = {40, 41};
    before.zone = dbm::fed_t(3);
    before.zone.setZero();
    before.zone.delay();
    before.zone.resetClock(2, 0); // x2 <= x1
    SymbolicState* s = model.system->newState();
    load(before, *model.system, s);
    Item item(s, ConstEdgeArray());
    EXPECT_FALSE(filter.tryPut(&item)); // the downstream's answer, after the change
    ASSERT_EQ(sink.offered.size(), 1u);

    const Image after = imageOf(*s);
    EXPECT_EQ(after.locations, (std::vector<int>{1, 3}));
    // Traced with pi = {1, 0}: g 0 becomes 1, a and the locals swap, and m[v][w] moves to
    // m[1-v][1-w], reversing the four m values.
    EXPECT_EQ(after.integers, (std::vector<int>{1, 11, 10, 23, 22, 21, 20, 31, 30}));
    EXPECT_EQ(after.metas, (std::vector<int>{41, 40}));
    // The same result from the permuted helper, zone included.
    EXPECT_TRUE(after == permuted(model, before, {1, 0}));
    SymbolicState::recycle(s);
}

TEST(SymmetryFilterTest, CanonicalFormsOfPermutedStates) {
    std::mt19937 rng(22);
    for (int n = 1; n <= 4; ++n) {
        Symmetric model(n, 4);
        SymmetryFilter filter;
        filter.setProperty(verifier::SCALARSET_INFO, &model.builder);
        filter.setProperty(verifier::SYSTEM, model.system.get());
        filter.init();
        const std::vector<std::vector<int>> perms = allPermutations(n);
        SymbolicState* s = model.system->newState();
        for (int sample = 0; sample < 40; ++sample) {
            const bool distinct = sample % 2 == 0;
            const Image original = randomImage(model, rng, distinct);
            std::vector<Image> forms;
            for (const std::vector<int>& pi : perms) {
                load(permuted(model, original, pi), *model.system, s);
                // Every permuted copy of the original goes through the filter; each result must be
                // a permutation of the original, ties or not.
                filter.canonicalise(s);
                const Image form = imageOf(*s);
                bool isPermutation = false;
                for (const std::vector<int>& sigma : perms)
                    if (form == permuted(model, original, sigma)) isPermutation = true;
                EXPECT_TRUE(isPermutation) << "n " << n << ", sample " << sample;
                forms.push_back(form);
            }
            // Only with distinct locations must all n! inputs reach one form; with repeated
            // locations the test accepts different forms.
            if (distinct) {
                for (const Image& f : forms) EXPECT_TRUE(f == forms[0]) << "n " << n << ", sample " << sample;
            }
        }
        SymbolicState::recycle(s);
    }
}

TEST(SymmetryFilterTest, ClocksDecideWhenLocationsAndValuesAreEqual) {
    Symmetric model(2, 2);
    SymmetryFilter filter;
    filter.setProperty(verifier::SCALARSET_INFO, &model.builder);
    filter.setProperty(verifier::SYSTEM, model.system.get());
    filter.init();
    struct Case {
        const char* what;
        int reset; // after a delay from zero: the clock reset, 0 for none
        bool swapped;
    };
    const Case cases[] = {
        {"x2 below x1", 2, true},
        {"x1 below x2", 1, false},
        {"equal clocks", 0, false},
    };
    SymbolicState* s = model.system->newState();
    for (const Case& c : cases) {
        Image im;
        // Both processes in one location with all integers and metas zero, so only the zone can
        // order them.
        im.locations = {1, 1};
        im.integers.assign(size_t(model.integers()), 0);
        im.integers[size_t(model.g())] = 5; // no value of the set
        im.metas = {0, 0};
        im.zone = dbm::fed_t(3);
        im.zone.setZero();
        im.zone.delay();
        // After setZero and delay the two clocks are equal; resetting one makes it the smaller.
        if (c.reset != 0) im.zone.resetClock(uint32_t(c.reset), 0);
        load(im, *model.system, s);
        filter.canonicalise(s);
        EXPECT_TRUE(imageOf(*s) == (c.swapped ? permuted(model, im, {1, 0}) : im)) << c.what;
        if (c.swapped) {
            // Shows the swap changes the image, so the swapped case cannot pass on an unchanged
            // state.
            EXPECT_FALSE(im == permuted(model, im, {1, 0})) << c.what;
        }
    }
    SymbolicState::recycle(s);
}

TEST(SymmetryFilterTest, InitStartsFromIdentitiesOfTheCurrentSets) {
    Symmetric two(2, 4);
    Symmetric three(3, 4); // the tables are now those of three
    SymmetryFilter filter;
    filter.setProperty(verifier::SCALARSET_INFO, &two.builder);
    // The first init sees two's sets and no system; the second must start over from three's sets,
    // and every permutation of a three-process state must then reach one form.
    filter.init();
    filter.setProperty(verifier::SCALARSET_INFO, &three.builder);
    filter.setProperty(verifier::SYSTEM, three.system.get());
    filter.init();
    std::mt19937 rng(7);
    SymbolicState* s = three.system->newState();
    const Image original = randomImage(three, rng, true);
    load(original, *three.system, s);
    filter.canonicalise(s);
    const Image canonical = imageOf(*s);
    for (const std::vector<int>& pi : allPermutations(3)) {
        load(permuted(three, original, pi), *three.system, s);
        filter.canonicalise(s);
        EXPECT_TRUE(imageOf(*s) == canonical);
    }
    SymbolicState::recycle(s);
}

TEST(SymmetryFilterTest, LocationsOutOfLocalOrderAreABug) {
    resetTables(1);
    Ref<System> system = new System(2);
    Ref<Process> process = new Process(2, "P");
    // Local index 1 is added before local 0, so the system's order of locations differs from the
    // process's local order.
    Location* second = system->addLocation(0, 1, "B", false, false);
    Location* first = system->addLocation(0, 0, "A", false, false);
    process->setLocation(0, first);
    process->setLocation(1, second);
    process->setInitial(first);
    system->addProcess(process);
    SymmetryFilter filter;
    try {
        // The check runs as the system is handed to the filter, before any init.
        filter.setProperty(verifier::SYSTEM, system.get());
        // Reached only if setProperty returns normally.
        FAIL() << "no exception";
    } catch (const Bug& e) {
        EXPECT_STREQ(e.what(), "Location index mismatch in SymmetryFilter");
    }
}

} // namespace
