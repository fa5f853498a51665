// Cost of one element in a chain of pass-through filters: the pipeline's
// per-element overhead, one virtual call.

#include <benchmark/benchmark.h>

#include "verifier/pipeline.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// Shaped like a successor pair: a pointer and an edge array.
using Item = std::pair<void *, const void *>;

class PassThrough : public pipeline::AbstractFilter<Item, Item> {
public:
    bool tryPut(Item *item) override { return downstream->tryPut(item); }
};

class Counter : public pipeline::Sink<Item> {
public:
    bool tryPut(Item *item) override {
        benchmark::DoNotOptimize(item);
        ++count;
        return true;
    }
    long count = 0;
};

void BM_PassThroughChain(benchmark::State &state) {
    const int length = int(state.range(0));
    std::vector<std::unique_ptr<PassThrough>> chain;
    for (int i = 0; i < length; ++i)
        chain.push_back(std::make_unique<PassThrough>());
    Counter sink;
    for (int i = 0; i + 1 < length; ++i)
        chain[i]->connect(chain[i + 1].get());
    chain.back()->connect(&sink);
    pipeline::Sink<Item> *front = chain.front().get();
    int dummy = 0;
    Item item{&dummy, &dummy};
    for (auto _ : state)
        benchmark::DoNotOptimize(front->tryPut(&item));
    // Items per second here reads as elements passed per second.
    state.SetItemsProcessed(state.iterations() * length);
}
BENCHMARK(BM_PassThroughChain)->Arg(8);

} // namespace
