// Code generation over global declarations: the time to compile one
// expression of a small corpus and the code words it takes. Run once as is
// and once with TEMPEX_DISABLE_OPTIMISER set to compare the code sizes.

#include "parser/SystemLoader.h"
#include "runtime/ChannelTable.h"
#include "runtime/ClockTable.h"
#include "runtime/Compiler.h"
#include "runtime/Program.h"
#include "runtime/StateVariableTable.h"
#include "runtime/VariableTable.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The globals, a record type and a looping function that the captured expressions below refer to;
// the model wraps them with a single template P of one location.
const char* const declarations =
    "clock x, y; int a[10]; int[0,10] i; int[0,10] b;"
    "typedef struct { int m; bool n; int o[3]; } R; R r, s;"
    "int sum(int n) { int t = 0; int k; for (k = 0; k < n; k++) t += k; return t; }";

struct Corpus {
    std::unique_ptr<KELM::TimedAutomataSystem> model;
    Ref<Compiler> compiler;

    Corpus() : model(std::make_unique<KELM::TimedAutomataSystem>()) {
        // The global runtime tables are emptied before loading, so each Corpus numbers clocks,
        // channels and variables from the start.
        clearClocks();
        clearChannels();
        integerVariableTable().clear();
        metaVariableTable().clear();
        const std::string document =
            std::string("<nta><declaration><![CDATA[") + declarations +
            "]]></declaration><template><name>P</name><location id=\"a\"/><init ref=\"a\"/>"
            "</template><system>system P;</system></nta>";
        KELM::loadXmlSystemBuffer(document.c_str(), model.get(), true);
        if (model->hasErrors()) throw std::runtime_error(model->getErrors()[0].message);
        compiler = new Compiler(model.get());
        // The whole model is compiled once before any expression, so the globals already have
        // their variable-table entries when compileCode is timed.
        compiler->compile();
    }
    KELM::expression_t parse(const char* text) {
        KELM::expression_t e = KELM::parseExpressionText(text, model.get(), true);
        if (model->hasErrors()) throw std::runtime_error(model->getErrors()[0].message);
        return e;
    }
};

void compileOne(benchmark::State& state, const char* text) {
    Corpus corpus;
    const KELM::expression_t e = corpus.parse(text);
    Program* program = corpus.compiler->getProgram();
    VariableTable* table = corpus.compiler->getVariables();
    // The table's size before any expression is compiled; each iteration truncates the table back
    // to it.
    const uint32_t entries = table->size();
    uint32_t words = 0;
    for (auto _ : state) {
        const uint32_t start = program->mark();
        corpus.compiler->compileCode(e);
        words = program->size() - start;
        // Rewinding the code and truncating the table undo each compilation, so every iteration
        // starts from the same program and table, and words is the size of one compilation rather
        // than a growing total.
        program->rewind(start);
        table->truncate(entries);
    }
    state.counters["words"] = words;
    // 1 when the optimiser ran, to tell the two runs apart.
    state.counters["optimiser"] = Program::optimiserEnabled() ? 1 : 0;
}

BENCHMARK_CAPTURE(compileOne, index_and_compare, "a[i] == 3 && b < 5");
BENCHMARK_CAPTURE(compileOne, forall_10, "forall (k : int[0,9]) a[k] >= k");
BENCHMARK_CAPTURE(compileOne, call_with_loop, "sum(b) > 3");
BENCHMARK_CAPTURE(compileOne, clock_guard, "x - y <= 3 && x > 2");
BENCHMARK_CAPTURE(compileOne, record_assignment, "r = s");

} // namespace
