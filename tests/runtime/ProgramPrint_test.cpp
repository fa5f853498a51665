// The text form of the byte code.
#include "runtime/Program.h"

#include "ProgramTesting.h"
#include "runtime/VariableTable.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

using P = Program;

namespace {

// Builds a program on a fresh variable table from the listed instructions.
Ref<Program> plainProgram(const Code& code)
{
    Ref<Program> program = new Program(new VariableTable());
    emitAll(*program, code, true);
    return program;
}

// Disassembles the whole program into a string.
std::string disassembly(const Program& program)
{
    std::ostringstream out;
    program.disassemble(out);
    return out.str();
}

} // namespace

// One instruction of every opcode. The prefix "address: words " is padded
// with tabs to column 24, at least one tab.
TEST(ProgramPrint, GoldenDisassembly)
{
    // Addresses advance by instruction size: one word without operands, two with one, three for
    // array.
    Ref<Program> program = plainProgram({
        {P::PUSH, 1},     {P::LOAD},         {P::LOADN, 3},    {P::LID, -4},   {P::PLUS},
        {P::MULT},        {P::DIV},          {P::MOD},         {P::BAND},      {P::BOR},
        {P::BXOR},        {P::BLSH},         {P::BRSH},        {P::AND},       {P::LT},
        {P::LE},          {P::EQ},           {P::MIN},         {P::MAX},       {P::STORE},
        {P::STOREN, 2},   {P::ASSIGNN, 5},   {P::INCREMENT},   {P::COMPAREN, 6}, {P::UMINUS},
        {P::NOT},         {P::COPY},         {P::POP},         {P::SWAP},      {P::CEXPR, 1},
        {P::ARRAY, 5, 2}, {P::JMP, 0},       {P::JMPZ, 47},    {P::HALT},      {P::CALL},
        {P::RETURN},      {P::NOP},
    });
    // Each line holds the address, the opcode number, the operands, tabs, then the mnemonic; call
    // is followed by a space with nothing after it. For example, "5: 3 -4 " is 8 characters and
    // takes two tabs.
    EXPECT_EQ("0: 0 1 \t\t\tpush 1\n"
              "2: 1 \t\t\tload\n"
              "3: 2 3 \t\t\tloadN 3\n"
              "5: 3 -4 \t\tlid -4\n"
              "7: 4 \t\t\tplus\n"
              "8: 5 \t\t\tmult\n"
              "9: 6 \t\t\tdiv\n"
              "10: 7 \t\t\tmod\n"
              "11: 8 \t\t\tband\n"
              "12: 9 \t\t\tbor\n"
              "13: 10 \t\t\tbxor\n"
              "14: 11 \t\t\tblsh\n"
              "15: 12 \t\t\tbrsh\n"
              "16: 13 \t\t\tand\n"
              "17: 14 \t\t\tlt\n"
              "18: 15 \t\t\tle\n"
              "19: 16 \t\t\teq\n"
              "20: 17 \t\t\tmin\n"
              "21: 18 \t\t\tmax\n"
              "22: 19 \t\t\tstore\n"
              "23: 20 2 \t\tstoreN 2\n"
              "25: 21 5 \t\tassignN 5\n"
              "27: 22 \t\t\tincrement\n"
              "28: 23 6 \t\tcompareN 6\n"
              "30: 24 \t\t\tuminus\n"
              "31: 25 \t\t\tnot\n"
              "32: 26 \t\t\tcopy\n"
              "33: 27 \t\t\tpop\n"
              "34: 28 \t\t\tswap\n"
              "35: 29 1 \t\tcexpr 1\n"
              "37: 30 5 2 \t\tarray 5 2\n"
              "40: 31 0 \t\tjmp 0\n"
              "42: 32 47 \t\tjmpz 47\n"
              "44: 33 \t\t\thalt\n"
              "45: 34 \t\t\tcall \n"
              "46: 35 \t\t\treturn\n"
              "47: 36 \t\t\tnop\n",
              disassembly(*program));
}

// Tabs: ((23 - L) div 8) + 1 for a prefix of L <= 23 characters, else one.
TEST(ProgramPrint, TabsAfterThePrefix)
{
    struct Case {
        uint32_t address;
        Ins ins;
        std::string line;
    };
    // Worked tabs: 7 characters give (16 div 8) + 1 = 3, 15 give (8 div 8) + 1 = 2, 16 give (7 div
    // 8) + 1 = 1, and longer prefixes also get one.
    const std::vector<Case> cases = {
        {0, {P::PUSH, 1}, "0: 0 1 \t\t\tpush 1\n"},                  // 7 characters
        {0, {P::PUSH, 10}, "0: 0 10 \t\tpush 10\n"},                // 8
        {12, {P::ARRAY, 5, 2}, "12: 30 5 2 \t\tarray 5 2\n"},       // 11
        {0, {P::PUSH, 123456789}, "0: 0 123456789 \t\tpush 123456789\n"},     // 15
        {0, {P::PUSH, 1234567890}, "0: 0 1234567890 \tpush 1234567890\n"},    // 16
        {10, {P::ARRAY, 1234567, 1234567}, "10: 30 1234567 1234567 \tarray 1234567 1234567\n"},
        {10000, {P::ARRAY, 100000, 100000}, "10000: 30 100000 100000 \tarray 100000 100000\n"},
        {10000, {P::ARRAY, INT_MIN, INT_MAX},
         "10000: 30 -2147483648 2147483647 \tarray -2147483648 2147483647\n"},
    };
    for (const Case& c : cases) {
        Ref<Program> program = new Program(new VariableTable());
        // Pads with nops so the instruction lands at c.address.
        program->emitNops(spanOf(0), int32_t(c.address));
        program->label();
        program->emit(spanOf(0), c.ins.op, c.ins.a, c.ins.b);
        std::ostringstream out;
        // Prints just the instruction at that address.
        program->printInstruction(out, c.address);
        EXPECT_EQ(c.line, out.str());
    }
}

// An unsupported opcode writes nothing.
TEST(ProgramPrint, UnsupportedOpcodeWritesNothing)
{
    Ref<Program> program = plainProgram({{P::PUSH, 1}, {P::NOP}});
    // The opcode word of the nop after the two-word push becomes 99, which is unsupported.
    program->patch(2, 99);
    std::ostringstream out;
    // The throw comes before anything is written.
    EXPECT_THROW(program->printInstruction(out, 2), Bug);
    EXPECT_EQ("", out.str());
    EXPECT_THROW(program->disassemble(out), Bug);
    // disassemble has written the push line before throwing at address 2.
    EXPECT_EQ("0: 0 1 \t\t\tpush 1\n", out.str());
}
