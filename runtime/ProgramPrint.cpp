// The text form of the byte code, for the layout and debug dumps.

#include "runtime/Program.h"

#include "runtime/Exceptions.h"

#include <ostream>
#include <string>

namespace {

const char* const mnemonics[] = {
    "push ",  "load",   "loadN ",    "lid ",      "plus",  "mult",     "div",
    "mod",    "band",   "bor",       "bxor",      "blsh",  "brsh",     "and",
    "lt",     "le",     "eq",        "min",       "max",   "store",    "storeN ",
    "assignN ", "increment", "compareN ", "uminus", "not", "copy",    "pop",
    "swap",   "cexpr ", "array ",    "jmp ",      "jmpz ", "halt",     "call ",
    "return", "nop"};

static_assert(sizeof(mnemonics) / sizeof(mnemonics[0]) == Program::lastOpcode + 1,
              "one mnemonic per opcode");

} // namespace

// "address: words " padded with tabs to column 24 (tab stops every 8
// columns), at least one tab, then the mnemonic and its operands.
void Program::printInstruction(std::ostream& out, uint32_t address) const
{
    if (address >= code.size()) {
        throw Bug("Program::printInstruction() beyond the end of the code");
    }
    const int32_t opcode = code[address];
    const int32_t operands = operandCount(opcode); // Bug before any output
    if (address + uint32_t(operands) >= code.size()) {
        throw Bug("Program::printInstruction() beyond the end of the code");
    }

    std::string prefix = std::to_string(address) + ": ";
    for (int32_t i = 0; i <= operands; ++i) {
        prefix += std::to_string(code[address + uint32_t(i)]);
        prefix += ' ';
    }
    const size_t length = prefix.size();
    const size_t tabs = length <= 23 ? (23 - length) / 8 + 1 : 1;
    prefix.append(tabs, '\t');
    prefix += mnemonics[opcode];
    if (operands >= 1) {
        prefix += std::to_string(code[address + 1]);
    }
    if (operands == 2) {
        prefix += ' ';
        prefix += std::to_string(code[address + 2]);
    }
    prefix += '\n';
    out << prefix;
}

std::ostream& Program::disassemble(std::ostream& out) const
{
    for (uint32_t address = 0; address < code.size();
         address += 1 + uint32_t(operandCount(code[address]))) {
        printInstruction(out, address);
    }
    return out;
}
