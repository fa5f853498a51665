// Timings of the matrix operations at the dimensions of small to large models.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "dbm/dbm.h"

using namespace dbm;

namespace {

using Matrix = std::vector<raw_t>;

// A closed zone over dim clocks with random bounds up to about 100 on the
// clocks and their differences, built from a fixed seed; open receives the
// same constraints written without closure.
struct Zone {
    uint32_t dim;
    Matrix closed, open;
    std::vector<int32_t> lower, upper, max;

    explicit Zone(uint32_t d, unsigned seed = 7) : dim(d), closed(size_t(d) * d), open(size_t(d) * d) {
        std::mt19937 rng(seed);
        for (;;) {
            init(closed.data(), dim);
            init(open.data(), dim);
            bool ok = true;
            for (uint32_t k = 1; k < dim && ok; ++k) {
                const int32_t lo = int32_t(rng() % 20), hi = lo + 20 + int32_t(rng() % 80);
                ok = constrainOne(closed.data(), dim, 0, k, rawLe(-lo)) &&
                     constrainOne(closed.data(), dim, k, 0, rawLt(hi));
                cell(open.data(), dim, 0, k) = rawLe(-lo);
                cell(open.data(), dim, k, 0) = rawLt(hi);
            }
            for (uint32_t n = 0; n < dim && ok; ++n) {
                const uint32_t i = 1 + rng() % (dim - 1), j = 1 + rng() % (dim - 1);
                if (i == j) continue;
                const raw_t r = rawLe(int32_t(rng() % 60) - 10);
                ok = constrainOne(closed.data(), dim, i, j, r);
                if (r < cell(open.data(), dim, i, j)) cell(open.data(), dim, i, j) = r;
            }
            if (ok) break;
        }
        lower.assign(dim, 0);
        upper.assign(dim, 0);
        max.assign(dim, 0);
        for (uint32_t k = 1; k < dim; ++k) {
            lower[k] = int32_t(rng() % 60);
            upper[k] = int32_t(rng() % 60);
            max[k] = std::max(lower[k], upper[k]);
        }
    }
};

#define DIMENSIONS ->Arg(3)->Arg(5)->Arg(10)->Arg(20)->Arg(40)

void BM_copy(benchmark::State& state) {
    const Zone z(uint32_t(state.range(0)));
    Matrix m(z.closed.size());
    for (auto _ : state) {
        std::memcpy(m.data(), z.closed.data(), m.size() * sizeof(raw_t));
        benchmark::DoNotOptimize(m.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_copy) DIMENSIONS;

// Copies the unclosed matrix and closes it: dim^3 min-plus steps.
void BM_closure(benchmark::State& state) {
    const Zone z(uint32_t(state.range(0)));
    Matrix m(z.open.size());
    for (auto _ : state) {
        std::memcpy(m.data(), z.open.data(), m.size() * sizeof(raw_t));
        benchmark::DoNotOptimize(closure(m.data(), z.dim));
        benchmark::ClobberMemory();
    }
    const double steps = double(z.dim) * z.dim * z.dim;
    state.counters["steps"] = steps;
    state.counters["ns_per_step"] =
        benchmark::Counter(steps * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_closure) DIMENSIONS;

// The closure through the clocks with constants, as after an extrapolation;
// a third of the clocks have none.
void BM_closureActive(benchmark::State& state) {
    const Zone z(uint32_t(state.range(0)));
    std::vector<int32_t> lower = z.lower, upper = z.upper;
    for (uint32_t k = 3; k < z.dim; k += 3) lower[k] = upper[k] = minusInfinity;
    Matrix m(z.open.size());
    for (auto _ : state) {
        std::memcpy(m.data(), z.open.data(), m.size() * sizeof(raw_t));
        closureActive(m.data(), z.dim, lower.data(), upper.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_closureActive) DIMENSIONS;

// The closure through the clocks of a touched set: the first half.
void BM_closureTouched(benchmark::State& state) {
    const Zone z(uint32_t(state.range(0)));
    std::vector<uint32_t> touched(bitWords(z.dim), 0);
    for (uint32_t k = 0; k < z.dim / 2; ++k) touched[k / 32] |= 1u << (k % 32);
    Matrix m(z.open.size());
    for (auto _ : state) {
        std::memcpy(m.data(), z.open.data(), m.size() * sizeof(raw_t));
        benchmark::DoNotOptimize(closureTouched(m.data(), z.dim, touched.data()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_closureTouched) DIMENSIONS;

// Copy, tighten the upper bound of clock 1 by one, re-close the pair.
void BM_closePair(benchmark::State& state) {
    const Zone z(uint32_t(state.range(0)));
    Matrix m(z.closed.size());
    const raw_t tighter = cell(z.closed.data(), z.dim, 1, 0) - 2;
    for (auto _ : state) {
        std::memcpy(m.data(), z.closed.data(), m.size() * sizeof(raw_t));
        cell(m.data(), z.dim, 1, 0) = tighter;
        closePair(m.data(), z.dim, 1, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_closePair) DIMENSIONS;

// Copy and constrain the difference of the last two clocks (a tightening).
void BM_constrainOne(benchmark::State& state) {
    const Zone z(uint32_t(state.range(0)));
    Matrix m(z.closed.size());
    const uint32_t i = z.dim - 1, j = z.dim > 2 ? z.dim - 2 : 0;
    const raw_t r = cell(z.closed.data(), z.dim, i, j) - 2;
    for (auto _ : state) {
        std::memcpy(m.data(), z.closed.data(), m.size() * sizeof(raw_t));
        benchmark::DoNotOptimize(constrainOne(m.data(), z.dim, i, j, r));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_constrainOne) DIMENSIONS;

// A zone against its delayed form: the answer Subset needs the full scan.
void BM_compareZones(benchmark::State& state) {
    const Zone z(uint32_t(state.range(0)));
    Matrix delayed = z.closed;
    delay(delayed.data(), z.dim);
    for (auto _ : state) benchmark::DoNotOptimize(compareZones(z.closed.data(), delayed.data(), z.dim));
}
BENCHMARK(BM_compareZones) DIMENSIONS;

void BM_isIncluded(benchmark::State& state) {
    const Zone z(uint32_t(state.range(0)));
    Matrix delayed = z.closed;
    delay(delayed.data(), z.dim);
    for (auto _ : state) benchmark::DoNotOptimize(isIncluded(z.closed.data(), delayed.data(), z.dim));
}
BENCHMARK(BM_isIncluded) DIMENSIONS;

// In place: every call does the same work.
void BM_delay(benchmark::State& state) {
    Zone z(uint32_t(state.range(0)));
    for (auto _ : state) {
        delay(z.closed.data(), z.dim);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_delay) DIMENSIONS;

void BM_resetClock(benchmark::State& state) {
    Zone z(uint32_t(state.range(0)));
    for (auto _ : state) {
        resetClock(z.closed.data(), z.dim, 1, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_resetClock) DIMENSIONS;

// The extrapolations copy the zone first, since they change it.
template <typename Op>
void runExtrapolation(benchmark::State& state, Op op) {
    const Zone z(uint32_t(state.range(0)));
    Matrix m(z.closed.size());
    for (auto _ : state) {
        std::memcpy(m.data(), z.closed.data(), m.size() * sizeof(raw_t));
        op(m.data(), z);
        benchmark::ClobberMemory();
    }
}

void BM_extrapolateMaxConstants(benchmark::State& state) {
    runExtrapolation(state, [](raw_t* m, const Zone& z) { extrapolateMaxConstants(m, z.dim, z.max.data()); });
}
BENCHMARK(BM_extrapolateMaxConstants) DIMENSIONS;

void BM_extrapolateMaxConstantsDiagonal(benchmark::State& state) {
    runExtrapolation(state, [](raw_t* m, const Zone& z) { extrapolateMaxConstantsDiagonal(m, z.dim, z.max.data()); });
}
BENCHMARK(BM_extrapolateMaxConstantsDiagonal) DIMENSIONS;

void BM_extrapolateLowerUpper(benchmark::State& state) {
    runExtrapolation(state,
                     [](raw_t* m, const Zone& z) { extrapolateLowerUpper(m, z.dim, z.lower.data(), z.upper.data()); });
}
BENCHMARK(BM_extrapolateLowerUpper) DIMENSIONS;

void BM_extrapolateLowerUpperDiagonal(benchmark::State& state) {
    runExtrapolation(state, [](raw_t* m, const Zone& z) {
        extrapolateLowerUpperDiagonal(m, z.dim, z.lower.data(), z.upper.data());
    });
}
BENCHMARK(BM_extrapolateLowerUpperDiagonal) DIMENSIONS;

} // namespace
