// The emitter: layout of instructions, depth bound and stack growth, and the
// peephole optimiser. The optimiser cases hold in both modes: with
// TEMPEX_DISABLE_OPTIMISER set the code must be exactly as emitted.
#include "runtime/Program.h"

#include "ProgramTesting.h"
#include "runtime/VariableTable.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using P = Program;

namespace {

// Table entries the cases refer to.
enum { CONST7 = 0, CLOCK2 = 1, REGULAR = 2, STATIC = 3 };

// Table entries in the order of the enum above: constant 7, a clock numbered 2, a regular variable
// of state integer 0, and a static of range 0..100.
Ref<Program> newProgram()
{
    Ref<VariableTable> table = new VariableTable();
    table->addConstant(7);
    table->addClock(2);
    table->addRegular(0);
    table->addStatic("s", 0, 100);
    return new Program(table);
}

// With the optimiser off, the expected words are instead the case's code as written, with the
// labels dropped.
struct OptimiserCase {
    const char* name;
    Code code;               // emitted one after the other; LABEL marks a label
    std::vector<int32_t> optimised; // the words with the optimiser on
};

// Not an instruction: emitCase turns it into a label.
const int32_t LABEL = -1;

// The words expected with the optimiser on, or off.
std::vector<int32_t> inMode(std::vector<int32_t> on, std::vector<int32_t> off)
{
    // Lets a check name the expected words for both modes in one expression.
    return Program::optimiserEnabled() ? on : off;
}

// k counts labels too, so the entry at place k of the case is emitted at spanOf(k).
void emitCase(Program& program, const Code& code)
{
    int k = 0;
    for (const Ins& i : code) {
        if (i.op == LABEL) {
            program.label();
        } else {
            program.emit(spanOf(k), i.op, i.a, i.b);
        }
        ++k;
    }
}

// Labels emit no words, so this is the code the emitter writes with the optimiser off.
Code withoutLabels(const Code& code)
{
    Code out;
    for (const Ins& i : code) {
        if (i.op != LABEL) out.push_back(i);
    }
    return out;
}

} // namespace

TEST(Program, OptimiserCases)
{
    // In "folds cascade", (1 + 2) * 3 = 9. In "every foldable operator", 6 & 3 = 2, then | 8 = 10,
    // ^ 3 = 9, and with 5 gives 1, max with 4 is 4, min with -2 is -2, -2 <= -2 is 1, and 1 == 1
    // is 1. There, 65536 * 65536 wraps to 0, so the sum is 1. In the array folds, index 2 times
    // element size 4 gives 8, and base 10 gives 18. In "jumps and halts are left alone", only push
    // 0 and plus vanish.
    const std::vector<OptimiserCase> cases = {
        {"constants fold", {{P::PUSH, 1}, {P::PUSH, 2}, {P::PLUS}}, {P::PUSH, 3}},
        {"folds cascade",
         {{P::PUSH, 1}, {P::PUSH, 2}, {P::PLUS}, {P::PUSH, 3}, {P::MULT}},
         {P::PUSH, 9}},
        {"folding wraps", {{P::PUSH, INT_MAX}, {P::PUSH, 1}, {P::PLUS}}, {P::PUSH, INT_MIN}},
        {"comparisons fold with x below",
         {{P::PUSH, -1}, {P::PUSH, 2}, {P::LT}},
         {P::PUSH, 1}},
        {"every foldable operator",
         {{P::PUSH, 6}, {P::PUSH, 3}, {P::BAND}, {P::PUSH, 8}, {P::BOR}, {P::PUSH, 3},
          {P::BXOR}, {P::PUSH, 5}, {P::AND}, {P::PUSH, 4}, {P::MAX}, {P::PUSH, -2}, {P::MIN},
          {P::PUSH, -2}, {P::LE}, {P::PUSH, 1}, {P::EQ}, {P::PUSH, 65536}, {P::PUSH, 65536},
          {P::MULT}, {P::PLUS}},
         {P::PUSH, 1}},
        {"a label stops folding",
         {{P::PUSH, 1}, {LABEL}, {P::PUSH, 2}, {P::PLUS}},
         {P::PUSH, 1, P::PUSH, 2, P::PLUS}},
        {"division is never folded",
         {{P::PUSH, 5}, {P::PUSH, 0}, {P::DIV}},
         {P::PUSH, 5, P::PUSH, 0, P::DIV}},
        {"shifts and modulo are never folded",
         {{P::PUSH, 5}, {P::PUSH, 1}, {P::BLSH}, {P::PUSH, 1}, {P::BRSH}, {P::PUSH, 2}, {P::MOD}},
         {P::PUSH, 5, P::PUSH, 1, P::BLSH, P::PUSH, 1, P::BRSH, P::PUSH, 2, P::MOD}},
        {"swap of two pushes exchanges them",
         {{P::LID, REGULAR}, {P::PUSH, 4}, {P::SWAP}},
         {P::PUSH, 4, P::LID, REGULAR}},
        {"double not after a comparison",
         {{P::LID, REGULAR}, {P::PUSH, 4}, {P::LT}, {P::NOT}, {P::NOT}},
         {P::LID, REGULAR, P::PUSH, 4, P::LT}},
        {"double not after plus stays",
         {{P::LID, REGULAR}, {P::PUSH, 4}, {P::PLUS}, {P::NOT}, {P::NOT}},
         {P::LID, REGULAR, P::PUSH, 4, P::PLUS, P::NOT, P::NOT}},
        {"a >= b stays lt not",
         {{P::LID, REGULAR}, {P::PUSH, 4}, {P::LT}, {P::NOT}},
         {P::LID, REGULAR, P::PUSH, 4, P::LT, P::NOT}},
        {"push load becomes lid", {{P::PUSH, REGULAR}, {P::LOAD}}, {P::LID, REGULAR}},
        {"a constant becomes push", {{P::PUSH, CONST7}, {P::LOAD}}, {P::PUSH, 7}},
        {"a clock becomes its number", {{P::LID, CLOCK2}}, {P::PUSH, 2}},
        {"a static stays", {{P::LID, STATIC}}, {P::LID, STATIC}},
        {"an index beyond the table stays", {{P::LID, 99}}, {P::LID, 99}},
        {"not of a constant", {{P::PUSH, 0}, {P::NOT}, {P::PUSH, 5}, {P::NOT}, {P::PLUS}},
         {P::PUSH, 1}},
        {"negation wraps", {{P::PUSH, INT_MIN}, {P::UMINUS}}, {P::PUSH, INT_MIN}},
        {"negation of a constant", {{P::PUSH, 5}, {P::UMINUS}}, {P::PUSH, -5}},
        {"adding 0 and multiplying by 1 vanish",
         {{P::LID, REGULAR}, {P::PUSH, 0}, {P::PLUS}, {P::PUSH, 1}, {P::MULT}},
         {P::LID, REGULAR}},
        {"a constant index folds into an addition",
         {{P::LID, STATIC}, {P::PUSH, 2}, {P::ARRAY, 3, 4}},
         {P::LID, STATIC, P::PUSH, 8, P::PLUS}},
        {"a constant base and index fold entirely",
         {{P::PUSH, 10}, {P::PUSH, 2}, {P::ARRAY, 3, 4}},
         {P::PUSH, 18}},
        {"an index out of range is left to run time",
         {{P::LID, STATIC}, {P::PUSH, 3}, {P::ARRAY, 3, 1}},
         {P::LID, STATIC, P::PUSH, 3, P::ARRAY, 3, 1}},
        {"a negative index is left to run time",
         {{P::LID, STATIC}, {P::PUSH, -1}, {P::ARRAY, 3, 1}},
         {P::LID, STATIC, P::PUSH, -1, P::ARRAY, 3, 1}},
        {"copy of a constant pushes it again",
         {{P::PUSH, 4}, {P::COPY}},
         {P::PUSH, 4, P::PUSH, 4}},
        {"load then store becomes assignN 1",
         {{P::LID, STATIC}, {P::LID, STATIC}, {P::LOAD}, {P::STORE}},
         {P::LID, STATIC, P::LID, STATIC, P::ASSIGNN, 1}},
        {"loadN then storeN of one count",
         {{P::LID, STATIC}, {P::LID, STATIC}, {P::LOADN, 2}, {P::STOREN, 2}},
         {P::LID, STATIC, P::LID, STATIC, P::ASSIGNN, 2}},
        {"counts that differ stay",
         {{P::LID, STATIC}, {P::LID, STATIC}, {P::LOADN, 2}, {P::STOREN, 3}},
         {P::LID, STATIC, P::LID, STATIC, P::LOADN, 2, P::STOREN, 3}},
        {"loadN 1 and storeN 1 shorten",
         {{P::LID, STATIC}, {P::LID, STATIC}, {P::LOADN, 1}, {P::STOREN, 1}},
         {P::LID, STATIC, P::LID, STATIC, P::ASSIGNN, 1}},
        {"storeN 1 alone becomes store",
         {{P::LID, STATIC}, {P::LID, REGULAR}, {P::STOREN, 1}},
         {P::LID, STATIC, P::LID, REGULAR, P::STORE}},
        {"loadN 1 of a constant index becomes lid", {{P::PUSH, STATIC}, {P::LOADN, 1}},
         {P::LID, STATIC}},
        {"jumps and halts are left alone",
         {{P::PUSH, 1}, {P::JMPZ, 0}, {P::PUSH, 0}, {P::PLUS}, {P::HALT}},
         {P::PUSH, 1, P::JMPZ, 0, P::HALT}},
    };
    // A fresh program per case, so no window or code carries over.
    for (const OptimiserCase& c : cases) {
        Ref<Program> program = newProgram();
        emitCase(*program, c.code);
        // With the optimiser off nothing may change, so the words must match the case exactly.
        const std::vector<int32_t> expected =
            Program::optimiserEnabled() ? c.optimised : words(withoutLabels(c.code));
        EXPECT_EQ(expected, program->getCode()) << c.name;
        // The emitter keeps one position per code word, rewritten or not.
        EXPECT_EQ(program->getCode().size(), program->getPositions().size()) << c.name;
    }
}

// Rewritten words keep their positions; re-emitted instructions take the
// position of the first instruction of the matched pattern.
TEST(Program, PositionsOfRewrittenCode)
{
    struct Case {
        const char* name;
        Code code;
        std::vector<int> spans; // per word, the instruction k of spanOf(k)
    };
    // In "array folded", the lid keeps span 0 while push 8 and plus take span 1, that of push 2,
    // where the matched pattern starts. In "swap", each two-word slot keeps its slot's span while
    // the instructions trade places.
    const std::vector<Case> cases = {
        {"array folded", {{P::LID, STATIC}, {P::PUSH, 2}, {P::ARRAY, 3, 4}}, {0, 0, 1, 1, 1}},
        {"fold keeps the first", {{P::PUSH, 1}, {P::PUSH, 2}, {P::PLUS}}, {0, 0}},
        {"copy", {{P::PUSH, 4}, {P::COPY}}, {0, 0, 0, 0}},
        {"constant variable", {{P::PUSH, 9}, {P::LID, CONST7}}, {0, 0, 1, 1}},
        {"assignN", {{P::LID, STATIC}, {P::LID, STATIC}, {P::LOAD}, {P::STORE}},
         {0, 0, 1, 1, 2, 2}},
        {"swap", {{P::LID, REGULAR}, {P::PUSH, 4}, {P::SWAP}}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        Ref<Program> program = newProgram();
        emitAll(*program, c.code);
        std::vector<int> spans = c.spans;
        if (!Program::optimiserEnabled()) {
            // Nothing is rewritten: every word has its own instruction's span.
            spans.clear();
            for (size_t k = 0; k < c.code.size(); ++k) {
                // Each instruction has 1 + its operand count words, all at its own span.
                spans.insert(spans.end(), size_t(1 + Program::operandCount(c.code[k].op)), int(k));
            }
        }
        // The size is checked first, so the loop below never reads past the positions.
        ASSERT_EQ(spans.size(), program->getPositions().size()) << c.name;
        for (size_t w = 0; w < spans.size(); ++w) {
            EXPECT_EQ(spanOf(spans[w]).start, program->getPositions()[w].start) << c.name;
            EXPECT_EQ(spanOf(spans[w]).end, program->getPositions()[w].end) << c.name;
        }
    }
}

// The window is reset by a mark and by emitNops as by a label; a rewind
// restores code, positions and the window, but not the depth bound.
TEST(Program, MarkRewindAndNops)
{
    Ref<Program> program = newProgram();
    program->emit(spanOf(0), P::PUSH, 1);
    // mark answers the current size: push 1 fills words 0 and 1.
    const uint32_t mark = program->mark();
    EXPECT_EQ(2u, mark);
    program->emit(spanOf(1), P::PUSH, 2);
    program->emit(spanOf(1), P::PLUS);
    program->emit(spanOf(1), P::COPY);
    program->emit(spanOf(1), P::HALT);
    // Taken before the rewind, to show the rewind leaves the bound as high as the rewound code
    // made it.
    const uint32_t depth = program->getDepth();
    program->rewind(mark);
    EXPECT_EQ(depth, program->getDepth());
    EXPECT_EQ((std::vector<int32_t>{P::PUSH, 1}), program->getCode());
    EXPECT_EQ(2u, program->getPositions().size());
    // The restored window lets the next instruction fold with push 1.
    program->emit(spanOf(2), P::PUSH, 2);
    program->emit(spanOf(2), P::PLUS);
    if (Program::optimiserEnabled()) {
        EXPECT_EQ((std::vector<int32_t>{P::PUSH, 3}), program->getCode());
    }

    // Marks nest: each rewind restores the window of its own mark.
    Ref<Program> nested = newProgram();
    nested->emit(spanOf(0), P::PUSH, 1);
    const uint32_t outer = nested->mark();
    nested->emit(spanOf(0), P::PUSH, 2);
    const uint32_t inner = nested->mark();
    nested->emit(spanOf(0), P::PUSH, 3);
    nested->rewind(inner);
    // After the rewind to inner, push 2 is back in the window, so push 4 and plus fold to 6.
    nested->emit(spanOf(0), P::PUSH, 4);
    nested->emit(spanOf(0), P::PLUS);
    EXPECT_EQ(inMode({P::PUSH, 1, P::PUSH, 6}, {P::PUSH, 1, P::PUSH, 2, P::PUSH, 4, P::PLUS}),
              nested->getCode());
    nested->rewind(outer);
    nested->emit(spanOf(0), P::PUSH, 1);
    // After the rewind to outer only push 1 remains, and 1 + 1 folds to 2.
    nested->emit(spanOf(0), P::PLUS);
    EXPECT_EQ(inMode({P::PUSH, 2}, {P::PUSH, 1, P::PUSH, 1, P::PLUS}), nested->getCode());

    Ref<Program> nops = newProgram();
    nops->emit(spanOf(0), P::PUSH, 1);
    // emitNops answers the address of its first nop: 2, after push 1's two words.
    EXPECT_EQ(2u, nops->emitNops(spanOf(1), 3));
    // The nops stand between push 1 and the nots, so these do not fold into it.
    nops->emit(spanOf(2), P::NOT);
    nops->emit(spanOf(2), P::NOT);
    // A count of 0 emits no word.
    nops->emitNops(spanOf(3), 0);
    // With the optimiser on, push 0 and plus vanish, leaving 7 words; off, they add 3 words for
    // 10.
    nops->emit(spanOf(4), P::PUSH, 0);
    nops->emit(spanOf(4), P::PLUS);
    const std::vector<int32_t> kept = {P::PUSH, 1, P::NOP, P::NOP, P::NOP, P::NOT, P::NOT};
    EXPECT_EQ(kept, std::vector<int32_t>(nops->getCode().begin(), nops->getCode().begin() + 7));
    EXPECT_EQ(Program::optimiserEnabled() ? 7u : 10u, nops->size());

    // label answers the next address and patch rewrites one word.
    EXPECT_EQ(nops->size(), nops->label());
    nops->patch(1, 42);
    EXPECT_EQ(42, nops->getCode()[1]);
    // Address size() is one past the last word, so patching it is a Bug.
    EXPECT_THROW(nops->patch(nops->size(), 0), Bug);
    // A rewind without a mark is a fault of the caller.
    EXPECT_THROW(nops->rewind(0), Bug);
}

// The bound adds 1 per push, lid, copy and call and n per loadN n > 0; it
// also counts rewound code. The stack grows to twice the bound.
TEST(Program, DepthBoundAndStackGrowth)
{
    Ref<Program> program = newProgram();
    // A new program starts with room for 1024 values and a depth bound of 1.
    EXPECT_EQ(1024u, program->getStackCapacity());
    EXPECT_EQ(1u, program->getDepth());
    // Pushes alone give nothing to fold, so each adds 1 and the bound reaches 1024, still within
    // the capacity.
    for (int i = 0; i < 1023; ++i) program->emit(spanOf(0), P::PUSH, i);
    EXPECT_EQ(1024u, program->getDepth());
    EXPECT_EQ(1024u, program->getStackCapacity());
    program->emit(spanOf(0), P::PUSH, 0);
    EXPECT_EQ(1025u, program->getDepth());
    // One push beyond the capacity grows the stack to twice the new bound, 2 * 1025 = 2050.
    EXPECT_EQ(2050u, program->getStackCapacity());

    struct Case {
        Ins ins;
        uint32_t added;
    };
    // LOADN adds its count only when it is positive: LOADN 0 and LOADN -5 add nothing, and neither
    // do pops, stores or operators.
    const std::vector<Case> cases = {
        {{P::LID, STATIC}, 1}, {{P::COPY}, 1},      {{P::CALL}, 1},
        {{P::LOADN, 3}, 3},    {{P::LOADN, 0}, 0},  {{P::LOADN, -5}, 0},
        {{P::POP}, 0},         {{P::STOREN, 3}, 0}, {{P::PLUS}, 0},
    };
    for (const Case& c : cases) {
        Ref<Program> p = newProgram();
        p->label();
        // Each case emits one instruction into a new program, so the bound is 1 plus what that
        // instruction adds.
        p->emit(spanOf(0), c.ins.op, c.ins.a);
        EXPECT_EQ(1 + c.added, p->getDepth()) << c.ins.op << " " << c.ins.a;
    }
}

// Opcodes outside the set: the opcode word is appended, then Bug.
TEST(Program, UnsupportedOpcodes)
{
    // Values outside the opcode set, including a negative one.
    for (int32_t op : {37, 1000, -1}) {
        Ref<Program> program = newProgram();
        program->emit(spanOf(0), P::PUSH, 1);
        try {
            program->emit(spanOf(1), op);
            ADD_FAILURE() << op;
        } catch (const Bug& e) {
            EXPECT_STREQ("Unsupported operation", e.what());
        }
        // The opcode word and its position were written before the Bug, so the code holds three
        // words and three positions.
        EXPECT_EQ((std::vector<int32_t>{P::PUSH, 1, op}), program->getCode());
        EXPECT_EQ(3u, program->getPositions().size());
        // operandCount refuses the same values with Bug.
        EXPECT_THROW(Program::operandCount(op), Bug);
    }
    // Every value from 0 to NOP has a known count: ARRAY takes two operands, the nine listed take
    // one, and every other opcode takes none.
    for (int32_t op = 0; op <= P::NOP; ++op) {
        int32_t expected = op == P::ARRAY ? 2
                           : (op == P::PUSH || op == P::LOADN || op == P::LID || op == P::STOREN ||
                              op == P::ASSIGNN || op == P::COMPAREN || op == P::CEXPR ||
                              op == P::JMP || op == P::JMPZ)
                               ? 1
                               : 0;
        EXPECT_EQ(expected, Program::operandCount(op)) << op;
    }
}
