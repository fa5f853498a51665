// Randomised checks of the extrapolation filters and the active-clock
// reduction on random states of random models: 2 to 4 clocks, two processes
// of three locations whose invariants give random constants (some none).

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <vector>

#include "CollectingSink.h"
#include "TestSystem.h"
#include "dbm/dbm.h"
#include "verifier/ActiveClockReductionFilter.h"
#include "verifier/ExtrapolationFilter.h"
#include "verifier/LULocalExtrapolationFilter.h"
#include "verifier/LocalExtrapolationFilter.h"

namespace {

using namespace testsystem;
using dbm::raw_t;
using Item = std::pair<SymbolicState*, ConstEdgeArray>;
// Marks a clock with no constant.
constexpr int32_t NONE = ExtrapolationInfo::minusInfinity;
constexpr int PROCESSES = 2, LOCATIONS = 3;

struct RandomModel {
    int dim; // clocks with the reference clock
    /// lower[p][l][k], upper[p][l][k]
    std::vector<std::vector<std::vector<int32_t>>> lower, upper;
    /// Difference guards of a self-loop on location 0 of process 0.
    std::vector<Bound> differences;
    Ref<System> system;

    RandomModel(std::mt19937& rng, bool withDifferences) {
        // 3 to 5 columns, so 2 to 4 clocks besides the reference clock.
        dim = std::uniform_int_distribution<int>(3, 5)(rng);
        resetTables(dim);
        // A negative draw leaves that side unconstrained, about two draws in seven; mentioned
        // skips a clock entirely about half the time.
        std::uniform_int_distribution<int> constant(-2, 4), mentioned(0, 1); // negative: none
        std::vector<ProcessShape> shapes(PROCESSES);
        // Every entry starts as NONE, including column 0 of the reference clock, which is never
        // drawn.
        lower.assign(PROCESSES, std::vector<std::vector<int32_t>>(LOCATIONS, std::vector<int32_t>(size_t(dim), NONE)));
        upper = lower;
        for (int p = 0; p < PROCESSES; ++p) {
            shapes[size_t(p)].invariants.resize(LOCATIONS);
            for (int l = 0; l < LOCATIONS; ++l) {
                for (int k = 1; k < dim; ++k) {
                    if (mentioned(rng) == 0) continue;
                    int lo = constant(rng), up = constant(rng);
                    if (lo >= 0) {
                        lower[size_t(p)][size_t(l)][size_t(k)] = lo;
                        shapes[size_t(p)].invariants[size_t(l)].push_back(ge(k, lo));
                    }
                    if (up >= 0) {
                        upper[size_t(p)][size_t(l)][size_t(k)] = up;
                        shapes[size_t(p)].invariants[size_t(l)].push_back(le(k, up));
                    }
                }
            }
        }
        if (withDifferences) {
            std::uniform_int_distribution<int> clock(1, dim - 1), c(-2, 3), count(1, 3);
            for (int n = count(rng); n > 0; --n) {
                int i = clock(rng), j = clock(rng);
                // A pair with equal clocks is dropped, so there may be fewer differences than were
                // drawn.
                if (i != j) differences.push_back({i, j, c(rng), c(rng) > 1});
            }
            // The difference guards sit on a self-loop of process 0's location 0.
            shapes[0].edges.push_back({0, 0, differences, {}});
        }
        system = buildSystem(shapes);
    }

    std::vector<int> randomLocations(std::mt19937& rng) const {
        std::uniform_int_distribution<int> l(0, LOCATIONS - 1);
        return {l(rng), l(rng)};
    }
    // The largest lower or upper constant of clock k at the given locations, or NONE when no
    // location there names it.
    int32_t localMax(const std::vector<int>& at, int k) const {
        int32_t m = NONE;
        for (int p = 0; p < PROCESSES; ++p) {
            m = std::max(m, lower[size_t(p)][size_t(at[size_t(p)])][size_t(k)]);
            m = std::max(m, upper[size_t(p)][size_t(at[size_t(p)])][size_t(k)]);
        }
        return m;
    }
    /// The bounds of the state's locations: max of both sides, lower, upper.
    std::vector<int32_t> localBounds(const std::vector<int>& at, int side) const {
        // side 0 takes both lower and upper constants, -1 only lower ones and +1 only upper ones;
        // the reference clock gets 0.
        std::vector<int32_t> out(size_t(dim), NONE);
        out[0] = 0;
        for (int k = 1; k < dim; ++k)
            for (int p = 0; p < PROCESSES; ++p) {
                const size_t l = size_t(at[size_t(p)]);
                if (side <= 0) out[size_t(k)] = std::max(out[size_t(k)], lower[size_t(p)][l][size_t(k)]);
                if (side >= 0) out[size_t(k)] = std::max(out[size_t(k)], upper[size_t(p)][l][size_t(k)]);
            }
        return out;
    }
    /// The largest constant of each clock over the whole model.
    std::vector<int32_t> globalBounds() const {
        std::vector<int32_t> out(size_t(dim), NONE);
        out[0] = 0;
        for (int p = 0; p < PROCESSES; ++p)
            for (int l = 0; l < LOCATIONS; ++l)
                for (int k = 1; k < dim; ++k)
                    out[size_t(k)] = std::max({out[size_t(k)], lower[size_t(p)][size_t(l)][size_t(k)],
                                               upper[size_t(p)][size_t(l)][size_t(k)]});
        // A difference x_i - x_j with constant c raises i's bound to c when c >= 0 and j's bound
        // to -c when c <= 0; for example, c = -2 makes j's bound at least 2, and c = 0 touches
        // both.
        for (const Bound& b : differences) {
            if (b.c >= 0) out[size_t(b.i)] = std::max(out[size_t(b.i)], b.c);
            if (b.c <= 0) out[size_t(b.j)] = std::max(out[size_t(b.j)], -b.c);
        }
        return out;
    }
    /// Clocks with a constant in one of the locations, or in a difference.
    std::vector<bool> active(const std::vector<int>& at) const {
        std::vector<bool> out(size_t(dim), false);
        out[0] = true;
        // A clock is active when a current location names it; every clock of a difference is
        // active at any location.
        for (int k = 1; k < dim; ++k) out[size_t(k)] = localMax(at, k) != NONE;
        for (const Bound& b : differences) out[size_t(b.i)] = out[size_t(b.j)] = true;
        return out;
    }
};

/// A random closed non-empty zone with every clock at most 8.
std::vector<raw_t> randomZone(std::mt19937& rng, int dim) {
    const uint32_t d = uint32_t(dim);
    std::vector<raw_t> m(d * d);
    dbm::init(m.data(), d);
    std::uniform_int_distribution<int> pick(0, dim - 1), value(-4, 8), coin(0, 1);
    // Every clock gets the upper bound 8 first.
    for (uint32_t k = 1; k < d; ++k) dbm::constrainOne(m.data(), d, k, 0, dbm::rawLe(8));
    for (int n = 0; n < 3 * dim; ++n) {
        uint32_t i = uint32_t(pick(rng)), j = uint32_t(pick(rng));
        if (i == j) continue;
        int c = value(rng);
        // Entries (0, j) bound x_j from below as -x_j <= c, so c is made non-positive there.
        if (j != 0 && i == 0) c = -std::abs(c);
        std::vector<raw_t> copy = m;
        // Each constraint is tried on a copy and kept only if the zone stays non-empty, so the
        // result is never empty.
        if (dbm::constrainOne(copy.data(), d, i, j, dbm::makeRaw(c, coin(rng) == 1))) m = copy;
    }
    return m;
}

dbm::fed_t fedOf(const std::vector<raw_t>& m, int dim) {
    dbm::fed_t f(static_cast<uint32_t>(dim));
    f.assignMatrix(m.data());
    return f;
}

/// Offers a state at the locations with the zone; answers the union of the
/// zones offered downstream (recycling their states).
dbm::fed_t run(pipeline::Sink<Item>& filter, CollectingSink& sink, System& system, const std::vector<int>& at,
               const dbm::fed_t& zone) {
    // Clears earlier offers, so the union covers only this state's successors.
    sink.offered.clear();
    Item item(stateAt(system, at, zone), ConstEdgeArray());
    filter.tryPut(&item);
    dbm::fed_t out(zone.getDimension());
    for (const Offered& o : sink.offered) {
        dbm::fed_t z(o.zone);
        // The filter may offer several zones, so the result is their union.
        out.append(z);
        SymbolicState::recycle(o.state);
    }
    return out;
}

/// x_i - x_j <= r, beyond max for x_i.
bool aboveMax(raw_t r, int32_t max) { return max < 0 || r > dbm::rawLe(max); }
/// x_i - x_j <= r for the classic rules: x_j beyond max, x_j > max included.
bool lowerBeyond(raw_t r, int32_t max) { return max < 0 || r <= dbm::rawLt(-max); }
/// The same for the diagonal rules, which leave x_j > max alone.
bool lowerAbove(raw_t r, int32_t max) { return max < 0 || r < dbm::rawLt(-max); }

using FilterPtr = std::unique_ptr<pipeline::AbstractFilter<Item, Item>>;
using At = std::vector<int>;

// One filter under test: a factory, the zone-library operation its result must equal, and a
// predicate for the matrix entries its rules may drop or change.
struct FilterUnderTest {
    const char* name;
    std::function<FilterPtr()> make;
    /// The zone library's operation with the constants the test computes.
    std::function<void(const RandomModel&, const At&, dbm::fed_t&)> expected;
    /// The filter's rules remove or replace entry (i, j) of the matrix, whatever it holds.
    std::function<bool(const RandomModel&, const At&, const raw_t*, uint32_t, uint32_t, uint32_t)> removable;
};

/// A zone that differs from z only in entries removable in both, or none.
bool variant(const FilterUnderTest& f, const RandomModel& model, const At& at, std::mt19937& rng,
             const std::vector<raw_t>& z, std::vector<raw_t>& out) {
    const uint32_t dim = uint32_t(model.dim);
    std::uniform_int_distribution<int> pick(0, model.dim - 1), value(-12, 12), coin(0, 3);
    // Up to 30 tries, each setting one removable entry of z to infinity (one time in four) or to a
    // random bound, then closing the matrix.
    for (int attempt = 0; attempt < 30; ++attempt) {
        const uint32_t i = uint32_t(pick(rng)), j = uint32_t(pick(rng));
        if (i == j || !f.removable(model, at, z.data(), dim, i, j)) continue;
        out = z;
        out[i * dim + j] = coin(rng) == 0 ? dbm::rawInfinity : dbm::makeRaw(value(rng), coin(rng) == 1);
        // An empty zone cannot serve, so that try is skipped.
        if (!dbm::closure(out.data(), dim)) continue;
        // Closure may change other entries too, so each entry that differs from z must be
        // removable in both matrices for the variant to count.
        bool ok = out != z;
        for (uint32_t a = 0; ok && a < dim; ++a)
            for (uint32_t b = 0; ok && b < dim; ++b)
                if (out[a * dim + b] != z[a * dim + b])
                    ok = f.removable(model, at, z.data(), dim, a, b) && f.removable(model, at, out.data(), dim, a, b);
        if (ok) return true;
    }
    return false;
}

void check(const FilterUnderTest& f) {
    // Fixed seed: 60 models with 5 random states each.
    std::mt19937 rng(150);
    int variants = 0;
    for (int sample = 0; sample < 60; ++sample) {
        RandomModel model(rng, false);
        FilterPtr filter = f.make();
        filter->setProperty(verifier::SYSTEM, model.system.get());
        // The SYSTEM property is set before init, and the sink is connected after it.
        filter->init();
        CollectingSink sink;
        filter->connect(&sink);
        for (int n = 0; n < 5; ++n) {
            const At at = model.randomLocations(rng);
            const std::vector<raw_t> z = randomZone(rng, model.dim);
            const dbm::fed_t zone = fedOf(z, model.dim);
            const dbm::fed_t result = run(*filter, sink, *model.system, at, zone);
            // Extrapolation may only enlarge the zone.
            EXPECT_TRUE(zone.isSubsetOf(result)) << f.name << ", sample " << sample;
            dbm::fed_t expected(zone);
            f.expected(model, at, expected);
            // The union offered must equal, exactly, the library operation on the test's own
            // constants.
            EXPECT_EQ(result.exactRelation(expected), dbm::Equal) << f.name << ", sample " << sample;
            std::vector<raw_t> z2;
            if (variant(f, model, at, rng, z, z2)) {
                ++variants;
                const dbm::fed_t other = run(*filter, sink, *model.system, at, fedOf(z2, model.dim));
                // Zones that differ only in removable entries must give the same result.
                EXPECT_EQ(result.exactRelation(other), dbm::Equal) << f.name << ", sample " << sample;
            }
        }
    }
    EXPECT_GT(variants, 100) << f.name; // the second property was tried often enough
}

TEST(ExtrapolationRandomTest, LocalExtrapolation) {
    check({"local",
           [] { return FilterPtr(new LocalExtrapolationFilter()); },
           [](const RandomModel& m, const At& at, dbm::fed_t& z) {
               // Diagonal max-constant extrapolation with both the lower and the upper constants
               // of the current locations.
               z.extrapolateMaxConstantsDiagonal(m.localBounds(at, 0).data());
           },
           [](const RandomModel& m, const At& at, const raw_t* z, uint32_t dim, uint32_t i, uint32_t j) {
               const std::vector<int32_t> max = m.localBounds(at, 0);
               // An entry of row i >= 1 may go once it exceeds i's constant; in row 0, a lower
               // bound on x_j may go only when it is strictly tighter than x_j > max.
               return (i >= 1 && aboveMax(z[i * dim + j], max[i])) ||
                      (i == 0 && j >= 1 && lowerAbove(z[j], max[j]));
           }});
}

TEST(ExtrapolationRandomTest, LowerUpperExtrapolation) {
    check({"lower/upper",
           [] { return FilterPtr(new LULocalExtrapolationFilter()); },
           [](const RandomModel& m, const At& at, dbm::fed_t& z) {
               // Lower constants for the rows, and upper constants for the lower bounds in row 0.
               z.extrapolateLowerUpperDiagonal(m.localBounds(at, -1).data(), m.localBounds(at, 1).data());
           },
           [](const RandomModel& m, const At& at, const raw_t* z, uint32_t dim, uint32_t i, uint32_t j) {
               const std::vector<int32_t> lower = m.localBounds(at, -1), upper = m.localBounds(at, 1);
               return (i >= 1 && aboveMax(z[i * dim + j], lower[i])) ||
                      (i == 0 && j >= 1 && lowerAbove(z[j], upper[j]));
           }});
}

// An entry involves an inactive clock when either of its indices is an inactive clock other than
// the reference clock.
bool involvesInactive(const RandomModel& m, const At& at, uint32_t i, uint32_t j) {
    const std::vector<bool> active = m.active(at);
    return (i >= 1 && !active[i]) || (j >= 1 && !active[j]);
}

void freeInactive(const RandomModel& m, const At& at, dbm::fed_t& z) {
    const std::vector<bool> active = m.active(at);
    for (uint32_t k = 1; k < uint32_t(m.dim); ++k)
        if (!active[k]) z.freeClock(k);
}

TEST(ExtrapolationRandomTest, ActiveClockReduction) {
    check({"active clocks",
           [] { return FilterPtr(new ActiveClockReductionFilter()); },
           freeInactive,
           [](const RandomModel& m, const At& at, const raw_t*, uint32_t, uint32_t i, uint32_t j) {
               // Any entry touching an inactive clock may hold anything, since freeing the clock
               // replaces it.
               return involvesInactive(m, at, i, j);
           }});
}

TEST(ExtrapolationRandomTest, GlobalExtrapolationWithoutDifferences) {
    check({"global",
           [] { return FilterPtr(new ExtrapolationFilter()); },
           [](const RandomModel& m, const At& at, dbm::fed_t& z) {
               // Classic extrapolation with the whole model's constants, then the inactive clocks
               // are freed; the models in check have no differences.
               z.extrapolateMaxConstants(m.globalBounds().data());
               freeInactive(m, at, z);
           },
           // Not the entries of inactive clocks: the closure after the
           // extrapolation carries them to active clocks before they are freed.
           [](const RandomModel& m, const At&, const raw_t* z, uint32_t dim, uint32_t i, uint32_t j) {
               const std::vector<int32_t> max = m.globalBounds();
               // Entries above max[i] in row i, and entries whose column clock x_j lies beyond its
               // constant, x_j > max included.
               return (i >= 1 && aboveMax(z[i * dim + j], max[i])) || (j >= 1 && lowerBeyond(z[i * dim + j], max[j]));
           }});
}

// Points on the grid of step 1 / (clocks + 1), as integers scaled by clocks + 1.
struct Grid {
    uint32_t dim;
    int scale;
    int extent; // scaled coordinates 0 .. extent

    // Compares x_i - x_j with the bound value times scale; for example, with scale 4 a bound < 1
    // admits scaled differences up to 3, and <= 1 admits up to 4.
    bool satisfies(const std::vector<int>& x, uint32_t i, uint32_t j, raw_t r) const {
        // An infinite entry constrains nothing.
        if (dbm::isInfinite(r)) return true;
        const int d = x[i] - x[j], c = dbm::boundValue(r) * scale;
        return dbm::isStrict(r) ? d < c : d <= c;
    }
    bool inside(const std::vector<int>& x, const raw_t* m) const {
        // A point is inside when it meets every off-diagonal entry.
        for (uint32_t i = 0; i < dim; ++i)
            for (uint32_t j = 0; j < dim; ++j)
                if (i != j && !satisfies(x, i, j, m[i * dim + j])) return false;
        return true;
    }
    /// Calls f on every grid point (x[0] = 0 for the reference clock).
    void forEach(const std::function<void(const std::vector<int>&)>& f) const {
        // Counts like an odometer with clock 1 fastest; extent is inclusive, so there are (extent
        // + 1)^(dim - 1) points, for example 13^2 = 169 for dim 3 and extent 12.
        std::vector<int> x(dim, 0);
        for (;;) {
            f(x);
            uint32_t k = 1;
            while (k < dim && x[k] == extent) x[k++] = 0;
            // Every clock has wrapped back to 0, so all points have been visited.
            if (k == dim) return;
            ++x[k];
        }
    }
};

TEST(ExtrapolationRandomTest, DifferenceExtrapolationKeepsTheSidesOfEveryDifference) {
    std::mt19937 rng(151);
    int split = 0;
    for (int sample = 0; sample < 24; ++sample) {
        RandomModel model(rng, true);
        ExtrapolationFilter filter;
        filter.setProperty(verifier::SYSTEM, model.system.get());
        filter.init();
        CollectingSink sink;
        filter.connect(&sink);
        // The difference constraints the filter collected from the model's guards.
        const std::vector<dbm::constraint_t>& differences = filter.getDifferences();
        const uint32_t dim = uint32_t(model.dim);
        // Input zones below 3; the points checked reach one beyond.
        const Grid grid{dim, model.dim, 4 * model.dim};
        const At at = model.randomLocations(rng);
        std::vector<raw_t> z;
        // Redraws until every clock can be bounded by 3 without emptying the zone; constrainOne
        // tightens z in place.
        for (bool bounded = false; !bounded;) {
            z = randomZone(rng, model.dim);
            bounded = true;
            for (uint32_t k = 1; bounded && k < dim; ++k) bounded = dbm::constrainOne(z.data(), dim, k, 0, dbm::rawLe(3));
        }
        const dbm::fed_t zone = fedOf(z, model.dim);
        const dbm::fed_t result = run(filter, sink, *model.system, at, zone);
        EXPECT_TRUE(zone.isSubsetOf(result)) << sample;
        // More than one offered zone means the result was split.
        if (sink.offered.size() > 1) ++split;

        // Which of the difference constraints a grid point satisfies.
        auto signature = [&](const std::vector<int>& x) {
            std::vector<bool> s;
            for (const dbm::constraint_t& c : differences) s.push_back(grid.satisfies(x, c.i, c.j, c.raw));
            return s;
        };
        std::set<std::vector<bool>> sides;
        // The sides of the differences that the input zone reaches on the grid.
        grid.forEach([&](const std::vector<int>& x) {
            if (grid.inside(x, z.data())) sides.insert(signature(x));
        });
        std::vector<const raw_t*> matrices(result.size());
        result.getMatrices(matrices.data());
        int outside = 0;
        // A result point on a side that no input point had means the extrapolation crossed a
        // difference.
        grid.forEach([&](const std::vector<int>& x) {
            for (const raw_t* m : matrices)
                if (grid.inside(x, m) && sides.count(signature(x)) == 0) ++outside;
        });
        EXPECT_EQ(outside, 0) << "sample " << sample;
    }
    EXPECT_GT(split, 3); // zones were cut by differences often enough
}

} // namespace
