// Stores of explored states on a population of Fischer-like states (6
// processes, 6 clocks): bytes per stored state by representation, and the
// cost of inserts (new, covered, covering) and look-ups.

#include "AllocationCounter.h"
#include "FischerStates.h"

#include "storage/ZoneStorage.h"
#include "verifier/BitStateHashingPassedWaitingList.h"
#include "verifier/ConvexHullStateSet.h"
#include "verifier/SharedStateSet.h"
#include "verifier/SimplePassedWaitingList.h"
#include "verifier/StateHash.h"
#include "verifier/StorageStateSet.h"
#include "verifier/keys.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using Successor = PassedWaitingList::Successor;

// Keeps what the list passes on: nothing, the states go back to the pool.
class DropSink : public pipeline::Sink<Successor> {
public:
    // Gives each state the list passes on back to its pool and reports it as taken, so neither the
    // population's search nor the bit-state run holds on to successors after the list is done with
    // them.
    bool tryPut(Successor* pair) override {
        SymbolicState::recycle(pair->first);
        return true;
    }
};

// A representation's set: 0 exact, 1 compact, 2 the bit-state list's
// shared set, 3 convex hull.
std::unique_ptr<AbstractStateSet> makeSet(int representation, System* system) {
    // Representations 0 and 1 both get the storage set and differ only in the reduce flag below;
    // any value other than 2 or 3 falls through to the storage set.
    StateSet<void const*>* set = representation == 2   ? createSharedStateSet()
                                 : representation == 3 ? createConvexHullStateSet()
                                                       : createStorageStateSet();
    // Representations 1 and 2 store reduced zones; 0 and 3 store them unreduced.
    bool reduce = representation == 1 || representation == 2;
    bool reuse = true;
    set->setProperty(verifier::SYSTEM, system);
    set->setProperty(verifier::REDUCE, &reduce);
    set->setProperty(verifier::REUSE_KEYS, &reuse);
    // init comes after every property is set, so the set starts with the system, reduction and key
    // reuse in place.
    set->init();
    // The returned pointer owns the set, so it is destroyed when the benchmark drops or resets it.
    return std::unique_ptr<AbstractStateSet>(static_cast<AbstractStateSet*>(set));
}

// A zone strictly inside the state's (one bound tightened by 1), or the
// zone itself when none can be.
dbm::fed_t shrink(const dbm::fed_t& zone) {
    // Works on the first DBM of the federation, which holds one zone for these states.
    const uint32_t dim = zone.getDimension();
    const dbm::raw_t* m = zone.begin()->getMatrix();
    // Tries each clock's lower bound (row 0, column k) and then its upper bound (row k, column 0),
    // and returns the first tightening that gives a nonempty strict subset.
    for (uint32_t k = 1; k < dim; ++k) {
        for (int side = 0; side < 2; ++side) {
            const uint32_t i = side == 0 ? 0 : k, j = side == 0 ? k : 0;
            const dbm::raw_t raw = m[i * dim + j];
            if (dbm::isInfinite(raw)) continue;
            dbm::fed_t smaller = zone;
            // A raw bound holds the bound doubled plus the strictness bit, so subtracting 2 lowers
            // the bound by 1 and keeps its strictness: x <= 5 becomes x <= 4. constrain is false
            // when the result is empty, and the subset check rules out a tightening that changes
            // nothing.
            if (smaller.constrain(i, j, raw - 2) && smaller.exactRelation(zone) == dbm::Subset) return smaller;
        }
    }
    // When no bound can be tightened, the shrunk state equals the fresh one, and the covering
    // benchmark then inserts an equal state for it instead of a covering one.
    return zone;
}

// Built once per process, this holds every state the set benchmarks insert: up to SIZE successors
// collected from a search on the network, the distinct stored states the exact set keeps of them,
// and a shrunk copy of each stored state.
struct Population {
    static constexpr size_t SIZE = 100000;

    FischerNetwork net{6};
    std::vector<SymbolicState*> states; // successors in breadth-first order
    std::vector<SymbolicState*> fresh;  // the stored states: distinct, incomparable
    std::vector<SymbolicState*> shrunk; // each fresh state's zone made smaller
    int64_t explored = 0;
    size_t discreteParts = 0;

    Population() {
        // The search runs on an exact list whose output goes to DropSink, so only the clones kept
        // in states remain.
        std::unique_ptr<PassedWaitingList> list(createStoragePassedWaitingList(0, 0));
        DropSink drop;
        bool reuse = true;
        list->setProperty(verifier::SYSTEM, net.system);
        list->setProperty(verifier::REUSE_KEYS, &reuse);
        list->connect(&drop);
        list->init();
        Successor first(net.initial(), ConstEdgeArray());
        list->tryPut(&first);
        SymbolicStateReference* ref;
        // Stops once SIZE successors are collected or the waiting list runs empty, whichever comes
        // first.
        while (states.size() < SIZE && list->get(&ref)) {
            SymbolicState* s = net.system->newState();
            // The reference is unpacked into a new state and then released, so the list keeps no
            // hold on it while its successors are generated.
            ref->unpack(s);
            ref->release(false);
            ++explored;
            net.successors(*s, [&](SymbolicState* t) {
                // The population keeps its own clone because t itself is handed to the list. It
                // keeps every successor, duplicates and covered ones included, so the insert
                // benchmarks see the redundancy of a real search.
                if (states.size() < SIZE) states.push_back(t->clone());
                Successor pair(t, ConstEdgeArray());
                list->tryPut(&pair);
            });
            SymbolicState::recycle(s);
        }
        // A discrete part is the global location index of every process plus the first integer
        // variable; the zones of all states that share it count as one part.
        std::set<std::vector<int>> discrete;
        for (SymbolicState* s : states) {
            std::vector<int> d;
            for (int p = 0; p < s->processCount; ++p) d.push_back(s->locations[p]->getGlobalIndex());
            d.push_back(s->integers[0]);
            discrete.insert(d);
        }
        discreteParts = discrete.size();
        // The exact set drops equal and covered states, so its entries are the distinct,
        // incomparable states in fresh.
        std::unique_ptr<AbstractStateSet> set = makeSet(0, net.system);
        void const* key;
        for (SymbolicState* s : states) set->insert(s, false, key, false);
        Ref<Enumerator<void const*>> entries = set->createEnumerator();
        while (entries->next(key)) {
            SymbolicState* s = net.system->newState();
            // Each stored state is unpacked into a state of its own; fresh and shrunk belong to
            // the static population and stay alive for the whole run.
            set->unpack(key, s);
            fresh.push_back(s);
            SymbolicState* t = s->clone();
            t->zone = shrink(s->zone);
            shrunk.push_back(t);
        }
    }
};

Population& population() {
    // A function-local static, so the exploration runs on the first call only, and whichever
    // benchmark calls first pays for it outside its own figures.
    static Population p;
    return p;
}

void reportFootprint(benchmark::State& state, const AbstractStateSet& set) {
    const AbstractStateSet::Footprint f = set.footprint();
    const double n = double(set.size());
    state.counters["stored"] = n;
    state.counters["entry_B"] = double(f.entries) / n;
    state.counters["buckets_B"] = double(f.buckets) / n;
    state.counters["parts_B"] = double(f.parts) / n;
    state.counters["tables_B"] = double(f.tables) / n;
    // used_B sums the four parts the set uses; pool_reserved_B, what the pool holds in reserve, is
    // kept apart from it.
    state.counters["used_B"] = double(f.entries + f.buckets + f.parts + f.tables) / n;
    state.counters["pool_reserved_B"] = double(f.reserved) / n;
}

void BM_Population(benchmark::State& state) {
    Population& p = population();
    // The loop only satisfies the framework; the counters describe the population built above.
    for (auto _ : state) benchmark::DoNotOptimize(p.states.size());
    state.counters["states"] = double(p.states.size());
    state.counters["explored"] = double(p.explored);
    state.counters["discrete_parts"] = double(p.discreteParts);
    state.counters["distinct_stored"] = double(p.fresh.size());
}
BENCHMARK(BM_Population)->Iterations(1);

// Bytes per stored state: everything operator new handed out while the
// population went in (pool chunks counted whole), and its split.
void BM_BytesPerStoredState(benchmark::State& state) {
    Population& p = population();
    const int representation = int(state.range(0));
    for (auto _ : state) {
        const int64_t before = allocation::liveBytes();
        // The set is built between the two heap readings, so heap_B includes the set object and
        // its pools along with the entries.
        std::unique_ptr<AbstractStateSet> set = makeSet(representation, p.net.system);
        void const* key;
        // All SIZE successors go in, and duplicates and covered states are dropped, so the figures
        // divide by the states the set actually keeps, not by SIZE.
        for (SymbolicState* s : p.states) set->insert(s, false, key, false);
        state.counters["heap_B"] = double(allocation::liveBytes() - before) / double(set->size());
        reportFootprint(state, *set);
    }
}
BENCHMARK(BM_BytesPerStoredState)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1);

// Bit-state hashing: the exact set holds only the waiting states; bytes of
// the list's heap at the end per explored state, and the bit array.
void BM_BitStateBytesPerExploredState(benchmark::State& state) {
    Population& p = population();
    for (auto _ : state) {
        const int64_t before = allocation::liveBytes();
        std::unique_ptr<PassedWaitingList> list(createBitStateHashingPassedWaitingList(0));
        DropSink drop;
        bool reuse = true;
        // The size given to the list for its bit array; the array's actual byte count is read back
        // below.
        int bits = 22;
        list->setProperty(verifier::SYSTEM, p.net.system);
        list->setProperty(verifier::REUSE_KEYS, &reuse);
        list->setProperty(verifier::PASSEDSIZE, &bits);
        list->connect(&drop);
        list->init();
        Successor first(p.net.initial(), ConstEdgeArray());
        list->tryPut(&first);
        SymbolicStateReference* ref;
        int64_t explored = 0, peak = 0;
        // The same expansion as the population's search, stopped after SIZE explored states rather
        // than SIZE collected successors.
        while (explored < int64_t(Population::SIZE) && list->get(&ref)) {
            SymbolicState* s = p.net.system->newState();
            ref->unpack(s);
            ref->release(false);
            ++explored;
            p.net.successors(*s, [&](SymbolicState* t) {
                Successor pair(t, ConstEdgeArray());
                list->tryPut(&pair);
            });
            SymbolicState::recycle(s);
            // Waiting states are held in the exact set, so peak_waiting records the most the list
            // ever held at once.
            peak = std::max(peak, int64_t(list->size()));
        }
        // The cast depends on the factory above returning this list type.
        const auto& bitList = static_cast<const BitStateHashingPassedWaitingList&>(*list);
        const double arrayBytes = double(bitList.getBits().byteSize());
        const AbstractStateSet::Footprint f =
            static_cast<const AbstractStateSet&>(bitList.getSet()).footprint();
        state.counters["explored"] = double(explored);
        state.counters["peak_waiting"] = double(peak);
        state.counters["heap_B_per_explored"] =
            (double(allocation::liveBytes() - before) - arrayBytes) / double(explored);
        state.counters["used_B_per_explored"] = double(f.entries + f.buckets + f.parts + f.tables) / double(explored);
        state.counters["bit_array_B"] = arrayBytes;
    }
}
BENCHMARK(BM_BitStateBytesPerExploredState)->Iterations(1);

// ns per insert of a state that no entry covers: the stored states into an
// empty set.
void BM_InsertNew(benchmark::State& state) {
    Population& p = population();
    const int representation = int(state.range(0));
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration builds a new empty set while timing is paused, so every timed insert
        // finds its state uncovered.
        std::unique_ptr<AbstractStateSet> set = makeSet(representation, p.net.system);
        const uint64_t before = allocation::count();
        state.ResumeTiming();
        void const* key;
        for (SymbolicState* s : p.fresh) benchmark::DoNotOptimize(set->insert(s, false, key, false));
        state.PauseTiming();
        allocations += allocation::count() - before;
        // Destroying the set is kept out of the timing, and its frees do not affect the allocation
        // count.
        set.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(p.fresh.size()));
    state.counters["allocs_per_insert"] =
        double(allocations) / double(state.iterations()) / double(p.fresh.size());
}
BENCHMARK(BM_InsertNew)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// ns per insert of a state equal to a stored one, and per contains.
void BM_InsertCovered(benchmark::State& state) {
    Population& p = population();
    const int representation = int(state.range(0));
    const bool lookUp = state.range(1) != 0;
    // The set is filled once, so every timed insert or contains finds a stored state equal to its
    // own.
    std::unique_ptr<AbstractStateSet> set = makeSet(representation, p.net.system);
    void const* key;
    for (SymbolicState* s : p.fresh) set->insert(s, false, key, false);
    size_t i = 0;
    uint64_t before = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        // Allocations are counted from the 1001st call on, after the first 1000 calls have grown
        // the pools.
        if (calls == 1000) before = allocation::count(); // after warm-up
        SymbolicState* s = p.fresh[i];
        // Cycles through fresh, so consecutive calls touch different entries.
        if (++i == p.fresh.size()) i = 0;
        if (lookUp)
            benchmark::DoNotOptimize(set->contains(s));
        else
            benchmark::DoNotOptimize(set->insert(s, false, key, false));
        ++calls;
    }
    state.counters["allocs_after_warmup"] = double(allocation::count() - before);
}
BENCHMARK(BM_InsertCovered)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

// ns per insert of a state that covers a stored one (which it drops).
void BM_InsertCovering(benchmark::State& state) {
    Population& p = population();
    const int representation = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<AbstractStateSet> set = makeSet(representation, p.net.system);
        void const* key;
        // Each shrunk zone is a strict subset of its fresh one, so each fresh insert covers one
        // stored state and removes it; when shrink found no bound to tighten, the two are equal
        // and that insert is covered instead.
        for (SymbolicState* s : p.shrunk) set->insert(s, false, key, false);
        state.ResumeTiming();
        for (SymbolicState* s : p.fresh) benchmark::DoNotOptimize(set->insert(s, false, key, false));
        state.PauseTiming();
        set.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(p.fresh.size()));
}
BENCHMARK(BM_InsertCovering)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// What a covered insert must at least do: the state's hash and one exact
// relation with its stored zone (in a storage of the same reduction).
void BM_HashAndZoneRelation(benchmark::State& state) {
    Population& p = population();
    const int reduction = int(state.range(0));
    Ref<base::DataAllocator> allocator = new base::DataAllocator();
    // The storage uses the reduction from range(0), the same values passed to createZoneStorage by
    // the argument list below.
    Ref<storage::ZoneStorage> zones = storage::createZoneStorage(allocator, false, reduction);
    std::vector<storage::zone_handle_t> handles;
    const uint32_t dim = p.fresh[0]->zone.getDimension();
    for (SymbolicState* s : p.fresh)
        handles.push_back(zones->save(s->zone.begin()->getMatrix(), dim, zoneHash(*s->zone.begin())));
    size_t i = 0;
    for (auto _ : state) {
        SymbolicState* s = p.fresh[i];
        benchmark::DoNotOptimize(stateHash(*s));
        // The zone is compared with its own stored copy, as in the insert of an equal state.
        benchmark::DoNotOptimize(zones->relation(s->zone.begin()->getMatrix(), dim, handles[i]));
        if (++i == p.fresh.size()) i = 0;
    }
}
BENCHMARK(BM_HashAndZoneRelation)->Arg(2)->Arg(4);

} // namespace
