#ifndef TEMPEX_TESTS_RUNTIME_PROGRAMTESTING_H
#define TEMPEX_TESTS_RUNTIME_PROGRAMTESTING_H

// Helpers of the byte-code tests: instructions written as {opcode, operands}
// and turned into code words or emitted into a program.

#include "runtime/Program.h"

#include <cstdint>
#include <vector>

struct Ins {
    int32_t op;
    int32_t a = 0;
    int32_t b = 0;
};

using Code = std::vector<Ins>;

// The code words of the instructions, as an emitter without optimiser
// writes them.
inline std::vector<int32_t> words(const Code& code)
{
    std::vector<int32_t> out;
    for (const Ins& i : code) {
        out.push_back(i.op);
        int32_t n = Program::operandCount(i.op);
        if (n >= 1) out.push_back(i.a);
        if (n == 2) out.push_back(i.b);
    }
    return out;
}

// The span of the k-th instruction of a test program.
inline KELM::position_t spanOf(int k)
{
    return KELM::position_t(10 * k, 10 * k + 5);
}

// Emits the instructions, the k-th at spanOf(k); with plain set, a label
// before each keeps the optimiser from rewriting anything.
inline void emitAll(Program& program, const Code& code, bool plain = false)
{
    int k = 0;
    for (const Ins& i : code) {
        if (plain) program.label();
        program.emit(spanOf(k++), i.op, i.a, i.b);
    }
}

#endif
