#ifndef TEMPEX_TESTS_RUNTIME_COMPILERFIXTURE_H
#define TEMPEX_TESTS_RUNTIME_COMPILERFIXTURE_H

// A compiler over a small loaded model: the model's global declarations are
// allocated (the first steps of compiling), and expressions parsed over them
// are compiled at the end of the shared program, disassembled, or run on a
// hand-made state.

#include "parser/SystemLoader.h"
#include "runtime/ChannelTable.h"
#include "runtime/ClockTable.h"
#include "runtime/Compiler.h"
#include "runtime/Program.h"
#include "runtime/PublicState.h"
#include "runtime/StateVariableTable.h"
#include "runtime/Symbol.h"
#include "runtime/Variable.h"
#include "runtime/VariableTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

/// A state of integer and meta values only: no zone, no locations.
class ValuesState : public PublicState {
public:
    std::vector<int> integers;
    std::vector<int> metas;

    /// The initial values of the global variable tables.
    void reset() {
        integers.clear();
        for (const StateVariableInfo& row : integerVariableTable()) integers.push_back(row.initial);
        metas.clear();
        for (const StateVariableInfo& row : metaVariableTable()) metas.push_back(row.initial);
    }
    int* getIntegers() override { return integers.data(); }
    int* getMetas() override { return metas.data(); }
    bool constrain(const dbm::constraint_t*, unsigned) override { return true; }
    void resetClock(unsigned, int) override {}
    Location* getLocation(int) override { return nullptr; }
    SymbolicState* getSymbolicState() override { return nullptr; }
    std::int64_t getTraceId() override { return -1; }
};

/// The XML document of a model with these global declarations and one
/// trivial process.
inline std::string modelDocument(const std::string& declarations) {
    return "<nta><declaration><![CDATA[" + declarations +
           "]]></declaration><template><name>P</name><location id=\"a\"><name>A</name>"
           "</location><init ref=\"a\"/></template><system>system P;</system></nta>";
}

class CompilerFixture : public ::testing::Test {
protected:
    std::unique_ptr<KELM::TimedAutomataSystem> model;
    Ref<Compiler> compiler;
    ValuesState state;

    /// Loads and checks the model, empties the runtime tables and
    /// allocates the globals (no process is compiled); faults fail the test.
    void load(const std::string& declarations) {
        loadModel(declarations);
        compiler->allocateGlobals();
        state.reset();
    }

    /// Loads and checks a whole document on emptied process-wide tables and
    /// makes its compiler, compiling nothing; context names it in failures.
    void loadDocument(const std::string& document, const std::string& context = "") {
        clearClocks();
        clearChannels();
        integerVariableTable().clear();
        metaVariableTable().clear();
        model = std::make_unique<KELM::TimedAutomataSystem>();
        KELM::loadXmlSystemBuffer(document.c_str(), model.get(), true);
        for (const auto& e : model->getErrors()) ADD_FAILURE() << context << ": " << e.message;
        compiler = new Compiler(model.get());
    }
    /// loadDocument of the one-template model over the declarations.
    void loadModel(const std::string& declarations) { loadDocument(modelDocument(declarations), declarations); }

    Program* program() const { return compiler->getProgram(); }
    VariableTable* table() const { return compiler->getVariables(); }

    /// A typed expression over the globals.
    KELM::expression_t parse(const std::string& text) {
        model->clearErrors();
        KELM::expression_t e = KELM::parseExpressionText(text.c_str(), model.get(), true);
        for (const auto& error : model->getErrors()) ADD_FAILURE() << text << ": " << error.message;
        model->clearErrors();
        EXPECT_FALSE(e.empty()) << text;
        return e;
    }

    /// The global declared under name.
    KELM::symbol_t global(const std::string& name) const {
        const KELM::frame_t& frame = model->getGlobals().frame;
        const int32_t i = frame.getIndexOf(name);
        EXPECT_GE(i, 0) << name;
        return frame[i];
    }
    KELM::expression_t identifier(const std::string& name) const {
        return KELM::expression_t::createIdentifier(global(name));
    }
    /// The initialiser of the global variable declared under name.
    KELM::expression_t initialiser(const std::string& name) const {
        return static_cast<KELM::VariableRecord*>(global(name).getData())->initialiser;
    }
    Symbol* node(const std::string& name) const {
        return compiler->getLayout()->resolve(global(name));
    }

    /// The instructions from address start to end, "; "-separated, with jump
    /// targets written @k relative to start.
    std::string instructions(uint32_t start, uint32_t end = UINT32_MAX) const {
        std::ostringstream out;
        const std::vector<int32_t>& code = program()->getCode();
        end = std::min<uint32_t>(end, static_cast<uint32_t>(code.size()));
        for (uint32_t a = start; a < end; a += 1 + Program::operandCount(code[a])) {
            if (a != start) out << "; ";
            const int32_t op = code[a];
            if (op == Program::JMP || op == Program::JMPZ) {
                out << (op == Program::JMP ? "jmp @" : "jmpz @")
                    << static_cast<int64_t>(code[a + 1]) - start;
                continue;
            }
            std::ostringstream line;
            program()->printInstruction(line, a);
            std::string text = line.str();
            text = text.substr(text.find_last_of('\t') + 1);
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
            out << text;
        }
        return out.str();
    }

    /// The code compileRValue appends for e.
    std::string valueCode(const KELM::expression_t& e) {
        const uint32_t start = program()->label();
        compiler->compileRValue(e);
        return instructions(start);
    }
    std::string valueCode(const std::string& text) { return valueCode(parse(text)); }

    /// The code compileCode appends for e.
    std::string code(const KELM::expression_t& e) {
        const uint32_t start = program()->label();
        compiler->compileCode(e);
        return instructions(start);
    }
    std::string code(const std::string& text) { return code(parse(text)); }

    /// Compiles e as a value and runs it on the state.
    int run(const KELM::expression_t& e) {
        const uint32_t entry = program()->label();
        compiler->compileRValue(e);
        program()->emit(KELM::position_t(), Program::HALT);
        const uint32_t top = program()->run(&state, entry);
        return top == 0 ? 0 : program()->getStack()[top];
    }
    int run(const std::string& text) { return run(parse(text)); }

    /// The state value of a global scalar variable.
    int value(const std::string& name) {
        return table()->get(static_cast<uint32_t>(node(name)->getOffset()))->evaluate(&state);
    }
};

#endif
