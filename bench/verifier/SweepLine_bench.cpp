// The sweep-line list: ns per tryPut of a covered state when 10 or 1000
// layers are live (found by a linear scan from the current layer), with 1
// and 3 progress measures. The state's clone is included; its cost alone is
// BM_CloneOnly.

#include "FischerStates.h"

#include "runtime/TrivialExpression.h"
#include "verifier/SharedSweepLinePassedWaitingList.h"
#include "verifier/keys.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Successor = PassedWaitingList::Successor;

class IntegerValue : public TrivialExpression {
public:
    void accept(ExpressionVisitor*) override {}
    int evaluate(PublicState* state) override { return state->getIntegers()[0]; }
};

class DropSink : public pipeline::Sink<Successor> {
public:
    bool tryPut(Successor* pair) override {
        SymbolicState::recycle(pair->first);
        return true;
    }
};

void BM_SweepLineTryPut(benchmark::State& state) {
    const int measureCount = int(state.range(0));
    const int layers = int(state.range(1));
    FischerNetwork net(2);
    SharedSweepLinePassedWaitingList::ProgressMeasures measures;
    for (int m = 0; m < measureCount; ++m) measures.emplace_back(nullptr, Ref<Expression>(new IntegerValue()));
    std::unique_ptr<PassedWaitingList> list(createSweepLinePassedWaitingList(0, 0, measures));
    DropSink drop;
    list->setProperty(verifier::SYSTEM, net.system);
    list->connect(&drop);
    list->init();
    // One waiting state per progress value: every layer stays live.
    SymbolicState* templ = net.initial();
    for (int v = 0; v < layers; ++v) {
        SymbolicState* s = templ->clone();
        s->integers[0] = v;
        Successor pair(s, ConstEdgeArray());
        list->tryPut(&pair);
    }
    templ->integers[0] = layers - 1; // the last layer: the longest scan
    for (auto _ : state) {
        Successor pair(templ->clone(), ConstEdgeArray());
        benchmark::DoNotOptimize(list->tryPut(&pair));
    }
    SymbolicState::recycle(templ);
}
BENCHMARK(BM_SweepLineTryPut)->ArgsProduct({{1, 3}, {10, 1000}});

void BM_CloneOnly(benchmark::State& state) {
    FischerNetwork net(2);
    SymbolicState* templ = net.initial();
    for (auto _ : state) SymbolicState::recycle(templ->clone());
    SymbolicState::recycle(templ);
}
BENCHMARK(BM_CloneOnly);

} // namespace
