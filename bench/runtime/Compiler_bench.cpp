// Compiling the example models into runtime systems: the time of one
// compilation (the model is loaded once; the global runtime tables are
// emptied before each run, as preparation does), the code words, and the
// classes that guards and invariants became. Run once as is and once with
// TEMPEX_DISABLE_OPTIMISER set to compare the code sizes.

#include "parser/SystemLoader.h"
#include "runtime/ChannelTable.h"
#include "runtime/ClockExpr.h"
#include "runtime/ClockTable.h"
#include "runtime/Compiler.h"
#include "runtime/Edge.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/Program.h"
#include "runtime/ProgramExpression.h"
#include "runtime/StateVariableTable.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "runtime/Variable.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

void clearTables() {
    clearClocks();
    clearChannels();
    integerVariableTable().clear();
    metaVariableTable().clear();
}

std::unique_ptr<KELM::TimedAutomataSystem> loadModel(const std::string& file) {
    std::ifstream in(std::string(TEMPEX_MODELS_DIR) + "/" + file);
    if (!in) throw std::runtime_error("cannot read " + file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto model = std::make_unique<KELM::TimedAutomataSystem>();
    KELM::loadXmlSystemBuffer(text.c_str(), model.get(), true);
    if (model->hasErrors()) throw std::runtime_error(model->getErrors()[0].message);
    return model;
}

// Code words from entry up to and including its halt.
uint32_t wordsFrom(const Program& program, uint32_t entry) {
    const std::vector<int32_t>& code = program.getCode();
    uint32_t a = entry;
    while (a < code.size() && code[a] != Program::HALT) a += 1 + uint32_t(Program::operandCount(code[a]));
    return a + 1 - entry;
}

// The class an expression became, as a counter name.
const char* kindOf(Expression* e) {
    if (dynamic_cast<Constant*>(e) != nullptr) return "Constant";
    if (dynamic_cast<Variable*>(e) != nullptr) return "Variable";
    if (dynamic_cast<ClockExpr*>(e) != nullptr) return "ClockExpr";
    if (dynamic_cast<ProgramExpression*>(e) != nullptr) return "Program";
    return "other";
}

void compileModel(benchmark::State& state, const char* file) {
    std::unique_ptr<KELM::TimedAutomataSystem> model = loadModel(file);
    Ref<Compiler> compiler = new Compiler(model.get());
    Ref<System> system;
    for (auto _ : state) {
        clearTables();
        system = compiler->compile();
        benchmark::DoNotOptimize(system.get());
    }

    // Figures of the last compilation.
    const Program& program = *compiler->getProgram();
    state.counters["words"] = program.size();
    double edges = 0, guardWords = 0;
    for (const Ref<Process>& p : system->getProcesses()) {
        for (const Ref<Edge>& e : p->getEdges()) {
            ++edges;
            if (auto* code = dynamic_cast<ProgramExpression*>(e->getGuard().get()))
                guardWords += wordsFrom(program, code->entry);
            state.counters[std::string("guard_") + kindOf(e->getGuard().get())] += 1;
            state.counters[std::string("clockguard_") + kindOf(e->getClockGuard().get())] += 1;
        }
        for (Location* l : p->getLocations())
            state.counters[std::string("invariant_") + kindOf(l->getInvariant().get())] += 1;
    }
    state.counters["words_per_guard"] = edges > 0 ? guardWords / edges : 0;
    state.SetLabel(Program::optimiserEnabled() ? "optimised" : "unoptimised");
    clearTables();
}

BENCHMARK_CAPTURE(compileModel, fischer_4, "fischer_4.xml")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(compileModel, fischer_6, "fischer_6.xml")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(compileModel, traingate_4, "traingate_4.xml")->Unit(benchmark::kMicrosecond);

} // namespace
