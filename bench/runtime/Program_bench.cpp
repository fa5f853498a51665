// The byte-code machine on the guards a model checker evaluates for every
// state, emitted by hand as the compiler emits them, on a symbolic state:
//   a[i] == 3 && b < 5,
//   forall (k : int[0,9]) a[k] <= b,
//   f() > 20 (false: the sum is 13) with int f() { int s = 0; for (k : int[0,9]) s += a[k]; return s; },
//   x <= 5 (a clock guard that tests the zone).
// Counters: code words of the guard, and heap allocations per evaluation.
// Run with TEMPEX_DISABLE_OPTIMISER set to see the unoptimised code.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "runtime/ClockTable.h"
#include "runtime/Program.h"
#include "runtime/ProgramExpression.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "runtime/VariableTable.h"

// Counts the heap allocations of the whole executable. Kept out of line, so
// that the compiler never pairs an inlined malloc with an inlined free.
static size_t allocations = 0;

__attribute__((noinline)) void* operator new(size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using P = Program;
const KELM::position_t at(1, 2);

// Variable-table layout, as the compiler numbers it.
enum : int32_t {
    T0 = 0,     // clock t(0)
    X = 1,      // clock x
    A0 = 2,     // int a[10], slots 0 .. 9
    I = 12,     // int[0,9] i, slot 10
    B = 13,     // int b, slot 11
    F = 14,     // f: entry (constant), F + 1 "return", F + 2 s, F + 3 k
    RESULT = 18 // the call site's result variable
};

struct Corpus {
    Ref<VariableTable> table = new VariableTable();
    Ref<Program> program = new Program(table);
    Ref<System> system;
    SymbolicState* state = nullptr;
    uint32_t entries[4];
    uint32_t words[4];

    Corpus()
    {
        clearClocks();
        addClock("t(0)");
        addClock("x");
        integerVariableTable().clear();
        metaVariableTable().clear();
        for (int k = 0; k < 10; ++k) integerVariableTable().add("a[" + std::to_string(k) + "]", 0, 10, 0);
        integerVariableTable().add("i", 0, 9, 0);
        integerVariableTable().add("b", -100, 100, 0);

        table->addClock(0);
        table->addClock(1);
        for (int k = 0; k < 10; ++k) table->addRegular(k);
        table->addRegular(10);
        table->addRegular(11);

        // f's body comes first, as the compiler compiles it at its declaration.
        const uint32_t entry = program->label();
        table->addConstant(int32_t(entry));
        table->addStatic("return", INT32_MIN, INT32_MAX);
        table->addStatic("f.s", -32768, 32767);
        table->addStatic("f.k", 0, 9);
        emitFunction();
        table->addStatic("return return value", -32768, 32767);

        entries[0] = emitAndGuard();
        entries[1] = emitForall();
        entries[2] = emitCall();
        entries[3] = emitClockGuard();
        words[0] = entries[1] - entries[0];
        words[1] = entries[2] - entries[1];
        words[2] = entries[3] - entries[2] + entries[0]; // with f's body
        words[3] = program->size() - entries[3];

        system = new System(0);
        state = system->newState();
        int* v = state->getIntegers();
        for (int k = 0; k < 10; ++k) v[k] = k % 4;
        v[10] = 3; // i: a[3] == 3
        v[11] = 4; // b
        dbm::fed_t zone(2);
        zone.setInit();
        zone.constrain(1, 0, 2 * 7 + 1); // x <= 7
        state->zone = zone;
    }
    ~Corpus()
    {
        system->recycle(state);
        integerVariableTable().clear();
        clearClocks();
    }

    void emitFunction()
    {
        Program& p = *program;
        // s = 0
        p.emit(at, P::PUSH, F + 2);
        p.emit(at, P::PUSH, 0);
        p.emit(at, P::STORE);
        p.emit(at, P::POP);
        // for (k : int[0,9])
        p.emit(at, P::PUSH, F + 3);
        p.emit(at, P::PUSH, 0);
        p.emit(at, P::STORE);
        const uint32_t loop = p.label();
        //   s += a[k]
        p.emit(at, P::PUSH, F + 2);
        p.emit(at, P::COPY);
        p.emit(at, P::LOAD);
        p.emit(at, P::PUSH, A0);
        p.emit(at, P::PUSH, F + 3);
        p.emit(at, P::LOAD);
        p.emit(at, P::PUSH, 0);
        p.emit(at, P::PLUS);
        p.emit(at, P::ARRAY, 10, 1);
        p.emit(at, P::LOAD);
        p.emit(at, P::PLUS);
        p.emit(at, P::STORE);
        p.emit(at, P::POP);
        p.emit(at, P::LOAD);
        p.emit(at, P::PUSH, -9);
        p.emit(at, P::PLUS);
        const uint32_t exit = p.label();
        p.emit(at, P::JMPZ, 0);
        p.emit(at, P::PUSH, F + 3);
        p.emit(at, P::PUSH, 1);
        p.emit(at, P::INCREMENT);
        p.emit(at, P::JMP, int32_t(loop));
        p.patch(exit + 1, int32_t(p.label()));
        // return s
        p.emit(at, P::LID, F + 1);
        p.emit(at, P::PUSH, F + 2);
        p.emit(at, P::LOAD);
        p.emit(at, P::STORE);
        p.emit(at, P::RETURN);
    }

    uint32_t emitAndGuard()
    {
        Program& p = *program;
        const uint32_t entry = p.label();
        p.emit(at, P::PUSH, A0);
        p.emit(at, P::PUSH, I);
        p.emit(at, P::LOAD);
        p.emit(at, P::PUSH, 0);
        p.emit(at, P::PLUS);
        p.emit(at, P::ARRAY, 10, 1);
        p.emit(at, P::LOAD);
        p.emit(at, P::PUSH, 3);
        p.emit(at, P::EQ);
        p.emit(at, P::COPY);
        const uint32_t jump = p.label();
        p.emit(at, P::JMPZ, 0);
        p.emit(at, P::PUSH, B);
        p.emit(at, P::LOAD);
        p.emit(at, P::PUSH, 5);
        p.emit(at, P::LT);
        p.emit(at, P::AND);
        p.patch(jump + 1, int32_t(p.label()));
        p.emit(at, P::HALT);
        return entry;
    }

    uint32_t emitForall()
    {
        Program& p = *program;
        const uint32_t entry = p.label();
        std::vector<uint32_t> jumps;
        for (int k = 0; k < 10; ++k) {
            p.emit(at, P::PUSH, A0);
            p.emit(at, P::PUSH, k);
            p.emit(at, P::PUSH, 0);
            p.emit(at, P::PLUS);
            p.emit(at, P::ARRAY, 10, 1);
            p.emit(at, P::LOAD);
            p.emit(at, P::PUSH, B);
            p.emit(at, P::LOAD);
            p.emit(at, P::LE);
            if (k < 9) {
                jumps.push_back(p.label());
                p.emit(at, P::JMPZ, 0);
            }
        }
        const uint32_t done = p.label();
        p.emit(at, P::JMP, 0);
        const uint32_t fail = p.label();
        for (uint32_t j : jumps) p.patch(j + 1, int32_t(fail));
        p.emit(at, P::PUSH, 0);
        p.patch(done + 1, int32_t(p.label()));
        p.emit(at, P::HALT);
        return entry;
    }

    uint32_t emitCall()
    {
        Program& p = *program;
        const uint32_t entry = p.label();
        // 20 < f()
        p.emit(at, P::PUSH, 20);
        p.emit(at, P::PUSH, F);
        p.emit(at, P::COPY);
        p.emit(at, P::PUSH, 1);
        p.emit(at, P::PLUS);
        p.emit(at, P::PUSH, RESULT);
        p.emit(at, P::STORE);
        p.emit(at, P::POP);
        p.emit(at, P::CALL);
        p.emit(at, P::PUSH, RESULT);
        p.emit(at, P::LOAD);
        p.emit(at, P::LT);
        p.emit(at, P::HALT);
        return entry;
    }

    uint32_t emitClockGuard()
    {
        Program& p = *program;
        const uint32_t entry = p.label();
        p.emit(at, P::PUSH, X);
        p.emit(at, P::LOAD);
        p.emit(at, P::PUSH, T0);
        p.emit(at, P::LOAD);
        p.emit(at, P::PUSH, 5);
        p.emit(at, P::CEXPR, 0);
        p.emit(at, P::HALT);
        return entry;
    }
};

Corpus& corpus()
{
    static Corpus c;
    return c;
}

void evaluateGuard(benchmark::State& s, int which, int expected)
{
    Corpus& c = corpus();
    Ref<Expression> guard = new ProgramExpression(c.program, c.entries[which]);
    if (guard->evaluate(c.state) != expected) {
        s.SkipWithError("wrong guard value");
        return;
    }
    const size_t before = allocations;
    for (int k = 0; k < 1000; ++k) benchmark::DoNotOptimize(guard->evaluate(c.state));
    const double perEvaluation = double(allocations - before) / 1000;
    for (auto _ : s) {
        benchmark::DoNotOptimize(guard->evaluate(c.state));
    }
    s.counters["words"] = double(c.words[which]);
    s.counters["allocs/eval"] = perEvaluation;
}

void BM_AndGuard(benchmark::State& s) { evaluateGuard(s, 0, 1); }
void BM_Forall10(benchmark::State& s) { evaluateGuard(s, 1, 1); }
void BM_CallWithLoop(benchmark::State& s) { evaluateGuard(s, 2, 0); }
void BM_ClockGuard(benchmark::State& s) { evaluateGuard(s, 3, 1); }

BENCHMARK(BM_AndGuard);
BENCHMARK(BM_Forall10);
BENCHMARK(BM_CallWithLoop);
BENCHMARK(BM_ClockGuard);

} // namespace
