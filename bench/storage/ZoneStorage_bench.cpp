/*
 * Benchmarks zone storage under reductions 0 to 4 at dimensions 5, 10 and 20, first the save of a
 * zone, then the exact relation of a zone with a stored handle. A cached generator builds ZONES /
 * 2 distinct closed zones per dimension, then lays out ZONES copies in a scattered order with
 * their hashes. The save run reports the average pool words per distinct handle, and the relation
 * run reports the share of results that are not Different. Both index arrays of ZONES entries by
 * iteration, so they rely on the fixed iteration count set in kinds.
 */
#include "base/hash.h"
#include "dbm/dbm.h"
#include "dbm/mingraph.h"
#include "storage/AbstractZoneStorage.h"

#include <benchmark/benchmark.h>

#include <random>
#include <set>
#include <vector>

namespace {

using dbm::raw_t;
using storage::zone_handle_t;

constexpr size_t ZONES = 20000; // saves per run: half of them repeats

// Zones as a search meets them: clocks bounded by a few constants, some
// diagonal constraints, closed and non-empty.
struct Zones {
    uint32_t dim;
    std::vector<raw_t> cells;
    std::vector<uint32_t> hashes;
    explicit Zones(uint32_t dim, uint32_t seed) : dim(dim) {
        std::mt19937 rng(seed);
        const size_t d2 = size_t(dim) * dim;
        std::vector<std::vector<raw_t>> distinct;
        std::set<std::vector<raw_t>> seen;
        std::vector<raw_t> m(d2);
        // Repeats are dropped through seen, so the loop ends only with ZONES / 2 different
        // matrices.
        while (distinct.size() < ZONES / 2) {
            dbm::init(m.data(), dim);
            for (uint32_t k = 0; k < 2 * dim; ++k) {
                const uint32_t i = rng() % dim, j = rng() % dim;
                if (i == j)
                    continue;
                // The constraint is tried on a copy, so one that constrainOne rejects leaves m as
                // it was.
                std::vector<raw_t> copy = m;
                // Upper bounds (j == 0) take c in 0..199 and the other constraints take c in
                // -50..149, so rng() % 200 = 10 with j = 2 gives x_i - x_2 <= -40 or < -40, as the
                // low bit of the next draw picks.
                const int c = int(rng() % 200) - (j == 0 ? 0 : 50);
                if (dbm::constrainOne(copy.data(), dim, i, j, dbm::makeRaw(c, rng() & 1)))
                    m = copy;
            }
            if (seen.insert(m).second)
                distinct.push_back(m);
        }
        for (size_t i = 0; i < ZONES; ++i) {
            // 7919 and 10000 share no factor, so i = 0..9999 visits every distinct zone once and i
            // = 10000..19999 repeats that order exactly.
            const std::vector<raw_t> &z = distinct[(i * 7919) % distinct.size()];
            cells.insert(cells.end(), z.begin(), z.end());
            // Each cell is hashed as one 32-bit word.
            hashes.push_back(base::hashWords(reinterpret_cast<const uint32_t *>(z.data()), d2, 0));
        }
    }
    const raw_t *at(size_t i) const { return &cells[i * dim * dim]; }
};

const Zones &zones(uint32_t dim) {
    // The cache is indexed by dimension (so dim must be below 64), and seeding with dim makes each
    // dimension's zones the same in every run.
    static std::vector<Zones *> cache(64, nullptr);
    if (cache[dim] == nullptr)
        cache[dim] = new Zones(dim, dim);
    return *cache[dim];
}

size_t entryWords(int reduction, zone_handle_t h, uint32_t dim) {
    // The stored entry is counted as a fixed header plus either the full dim * dim matrix
    // (reduction 0) or the encoded size of the handle. The total is rounded up to an even count,
    // so dim 5 at reduction 0 gives ENTRY_WORDS + 25 rounded up.
    const size_t words = storage::AbstractZoneStorage::ENTRY_WORDS +
                         (reduction == 0 ? size_t(dim) * dim : dbm::encodedSize(h));
    return (words + 1) & ~size_t(1);
}

// One iteration is one save.
void BM_zoneSave(benchmark::State &state) {
    const int reduction = int(state.range(0));
    const Zones &z = zones(uint32_t(state.range(1)));
    Ref<base::DataAllocator> allocator(new base::DataAllocator);
    Ref<storage::ZoneStorage> store(storage::createZoneStorage(allocator, false, reduction));
    std::vector<zone_handle_t> handles(ZONES);
    size_t i = 0;
    for (auto _ : state) {
        handles[i] = store->save(z.at(i), z.dim, z.hashes[i]);
        ++i;
    }
    // Each repeat save returns the first handle again, so a set counts every stored zone once.
    std::set<zone_handle_t> distinct(handles.begin(), handles.end());
    size_t words = 0;
    for (zone_handle_t h : distinct)
        words += entryWords(reduction, h, z.dim);
    state.counters["words/zone"] = double(words) / double(distinct.size());
    state.SetLabel(storage::zoneStorageName(reduction));
}

// One iteration is one exact relation of a zone with a stored zone: every
// other one with its own stored copy (Equal, the full comparison), the rest
// with another zone (mostly Different, an early exit).
void BM_zoneExactRelation(benchmark::State &state) {
    const int reduction = int(state.range(0));
    const Zones &z = zones(uint32_t(state.range(1)));
    Ref<base::DataAllocator> allocator(new base::DataAllocator);
    Ref<storage::ZoneStorage> store(storage::createZoneStorage(allocator, false, reduction));
    std::vector<zone_handle_t> handles(ZONES);
    for (size_t i = 0; i < ZONES; ++i)
        handles[i] = store->save(z.at(i), z.dim, z.hashes[i]);
    size_t i = 0, related = 0;
    for (auto _ : state) {
        const dbm::relation_t r = store->relation(
            z.at(i % ZONES), z.dim, handles[(i & 1) ? i % ZONES : (i * 31 + 7) % ZONES]);
        related += r != dbm::Different;
        ++i;
    }
    state.counters["related"] = double(related) / double(i);
    state.SetLabel(storage::zoneStorageName(reduction));
}

void kinds(benchmark::internal::Benchmark *b) {
    for (int reduction : {0, 1, 2, 3, 4})
        for (int dim : {5, 10, 20})
            b->Args({reduction, dim});
    // The fixed count keeps i below ZONES in BM_zoneSave, where handles and hashes are indexed
    // without a modulo.
    b->Iterations(ZONES)->Unit(benchmark::kNanosecond);
}

BENCHMARK(BM_zoneSave)->Apply(kinds);
BENCHMARK(BM_zoneExactRelation)->Apply(kinds);

} // namespace
