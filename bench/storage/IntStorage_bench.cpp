#include "base/hash.h"
#include "storage/CompressIntStorage.h"
#include "storage/CopyIntStorage.h"

#include <benchmark/benchmark.h>

#include <set>
#include <vector>

namespace {

using storage::int_handle_t;

constexpr size_t OPS = 1000000;

// 10^6 vectors of length n, half of them repeats of the other half, in a
// mixed order: the first three values tell the vectors apart (7 bits each),
// the rest are small, as location vectors and bounded variables are.
struct Workload {
    std::vector<int32_t> values;
    std::vector<uint32_t> hashes;
    uint32_t n;
    explicit Workload(uint32_t n) : values(OPS * n), hashes(OPS), n(n) {
        for (size_t i = 0; i < OPS; ++i) {
            const uint32_t key = uint32_t((i * 7919) % (OPS / 2));
            int32_t *v = &values[i * n];
            for (uint32_t j = 0; j < n; ++j)
                v[j] = j < 3 ? int32_t((key >> (7 * j)) & 127) : int32_t((j * 5 + key) & 15);
            hashes[i] = base::hashWords(reinterpret_cast<const uint32_t *>(v), n, 0);
        }
    }
    const int32_t *at(size_t i) const { return &values[i * n]; }
};

const Workload &workload(uint32_t n) {
    static std::vector<Workload *> cache(65, nullptr);
    if (cache[n] == nullptr)
        cache[n] = new Workload(n);
    return *cache[n];
}

// Pool words of a stored vector, as the allocator hands them out (rounded
// to pointer size); 0 for vectors held in the handle.
size_t entryWords(int kind, int_handle_t h) {
    if (h == 0 || (h & 3) != 0)
        return 0;
    const uint32_t *header = reinterpret_cast<const uint32_t *>(h);
    size_t words;
    if (kind == 0) {
        const uint32_t n = header[0] & 0xffff;
        words = n == 0x8000 ? 4 + size_t(header[1]) : 3 + n;
    } else {
        const bool isLong = (header[0] & 8) != 0;
        const uint64_t n = isLong ? header[1] : (header[0] >> 5) & 0x7ff;
        words = 3 + (isLong ? 1 : 0) + size_t((n * (1u << (header[0] & 7)) + 31) / 32);
    }
    return (words + 1) & ~size_t(1);
}

void report(benchmark::State &state, int kind, const std::vector<int_handle_t> &handles) {
    std::set<int_handle_t> distinct(handles.begin(), handles.end());
    size_t words = 0;
    for (int_handle_t h : distinct)
        words += entryWords(kind, h);
    state.counters["words/vector"] = double(words) / double(distinct.size());
    state.counters["distinct"] = double(distinct.size());
}

// One iteration is one save; 10^6 iterations over the workload.
void BM_intSave(benchmark::State &state) {
    const int kind = int(state.range(0));
    const Workload &w = workload(uint32_t(state.range(1)));
    Ref<base::DataAllocator> allocator(new base::DataAllocator);
    Ref<storage::DiscreteStorage> store(storage::createIntStorage(allocator, false, kind));
    std::vector<int_handle_t> handles(OPS);
    size_t i = 0;
    for (auto _ : state) {
        handles[i] = store->save(w.at(i), w.n, w.hashes[i]);
        ++i;
    }
    report(state, kind, handles);
    state.SetLabel(storage::intStorageName(kind));
}

// One iteration is one load of a stored vector.
void BM_intLoad(benchmark::State &state) {
    const int kind = int(state.range(0));
    const Workload &w = workload(uint32_t(state.range(1)));
    Ref<base::DataAllocator> allocator(new base::DataAllocator);
    Ref<storage::DiscreteStorage> store(storage::createIntStorage(allocator, false, kind));
    std::vector<int_handle_t> handles(OPS);
    for (size_t i = 0; i < OPS; ++i)
        handles[i] = store->save(w.at(i), w.n, w.hashes[i]);
    std::vector<int32_t> out(w.n);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->load(out.data(), handles[i++]));
        benchmark::ClobberMemory();
    }
    state.SetLabel(storage::intStorageName(kind));
}

void lengths(benchmark::internal::Benchmark *b) {
    for (int kind : {0, 1})
        for (int n : {3, 8, 24, 64})
            b->Args({kind, n});
    b->Iterations(OPS)->Unit(benchmark::kNanosecond);
}

BENCHMARK(BM_intSave)->Apply(lengths);
BENCHMARK(BM_intLoad)->Apply(lengths);

} // namespace
