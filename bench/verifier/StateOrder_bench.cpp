// Search orders: ns per put and get in a steady state (1000 keys in, 1000
// out), and the heap allocations of that state (aim: none).

#include "AllocationCounter.h"

#include "verifier/StateOrder.h"
#include "verifier/keys.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

int priority(SymbolicState* s) { return int(reinterpret_cast<intptr_t>(s) & 15); }

void BM_OrderPutGet(benchmark::State& state) {
    std::unique_ptr<StateOrder<void const*>> order(createStateOrder<void const*>(int(state.range(0))));
    order->setProperty(verifier::PRIORITYFUNCTION, reinterpret_cast<void*>(&priority));
    constexpr int N = 1000;
    auto round = [&] {
        for (intptr_t i = 0; i < N; ++i) order->put(reinterpret_cast<SymbolicState*>(i * 7), &order);
        void const* key;
        while (order->get(key)) benchmark::DoNotOptimize(key);
    };
    round(); // warm-up
    const uint64_t before = allocation::count();
    for (auto _ : state) round();
    state.SetItemsProcessed(int64_t(state.iterations()) * N);
    state.counters["allocs_after_warmup"] = double(allocation::count() - before);
}
BENCHMARK(BM_OrderPutGet)->Arg(0)->Arg(1)->Arg(2);

} // namespace
