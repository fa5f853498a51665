#ifndef TEMPEX_RUNTIME_PROGRAM_H
#define TEMPEX_RUNTIME_PROGRAM_H

// The byte code of one compilation: a flat array of 32-bit code words for a
// stack machine, one source span per word, the value stack shared by all
// runs, and the variable table whose indices the code uses. Every guard,
// invariant, update and user function of a model lives in one program; the
// compiler also runs temporary code in it to evaluate constant expressions.

#include "base/Object.h"
#include "model/position.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

class PublicState;
class VariableTable;

class Program : public base::Object {
public:
    /// The instruction set. Stack effects read left to right with the top
    /// last; var[i] is entry i of the variable table, evaluated, set or
    /// incremented on the run's state. Operand words follow the opcode.
    enum Opcode : int32_t {
        PUSH = 0,       // n:       … → … n
        LOAD = 1,       //          … i → … var[i]
        LOADN = 2,      // n:       … i → … var[i] … var[i+n-1]   (n <= 0: … i → …)
        LID = 3,        // n:       … → … var[n]
        PLUS = 4,       //          … a b → … a+b                 (wraps)
        MULT = 5,       //          … a b → … a*b                 (wraps)
        DIV = 6,        //          … a b → … a/b                 (b = 0 fails)
        MOD = 7,        //          … a b → … a%b                 (b = 0 fails)
        BAND = 8,       //          … a b → … a&b
        BOR = 9,        //          … a b → … a|b
        BXOR = 10,      //          … a b → … a^b
        BLSH = 11,      //          … a b → … a<<(b&31)           (b < 0 fails)
        BRSH = 12,      //          … a b → … a>>(b&31)           (b < 0 fails)
        AND = 13,       //          … a b → … (a!=0 && b!=0)
        LT = 14,        //          … a b → … (a<b)
        LE = 15,        //          … a b → … (a<=b)
        EQ = 16,        //          … a b → … (a==b)
        MIN = 17,       //          … a b → … min(a,b)
        MAX = 18,       //          … a b → … max(a,b)
        STORE = 19,     //          … i v → … i                   var[i] = v
        STOREN = 20,    // n:       … i x1 … xn → … i             var[i+k-1] = xk
        ASSIGNN = 21,   // n:       … i j → … i                   var[i+k] = var[j+k], k < n
        INCREMENT = 22, //          … i d → … i                   var[i] += d
        COMPAREN = 23,  // n:       … i j → … (var[i+k] == var[j+k] for all k < n)
        UMINUS = 24,    //          … a → … -a                    (wraps)
        NOT = 25,       //          … a → … (a==0)
        COPY = 26,      //          … a → … a a
        POP = 27,       //          … a → …
        SWAP = 28,      //          … a b → … b a
        CEXPR = 29,     // s:       … i j b → … (some zone has x_i - x_j < b, <= when s = 0)
        ARRAY = 30,     // n, m:    … base k → … base+k*m         (k outside [0, n) fails)
        JMP = 31,       // a:       … → …                         continue at a
        JMPZ = 32,      // a:       … c → …                       continue at a when c = 0
        HALT = 33,      //          end of the run; the result is the top
        CALL = 34,      //          … f → … frame                 continue at var[f]
        RETURN = 35,    //          frame … → …                   back after the call
        NOP = 36        //          reserved space, patched later
    };
    static const int32_t lastOpcode = NOP;

    /// An empty program over the table, with a stack of 1024 words.
    explicit Program(VariableTable* variables);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// Number of operand words of an opcode: 0, 1 or 2. Bug "Unsupported
    /// operation" for an opcode outside the instruction set.
    static int32_t operandCount(int32_t opcode);

    /// Appends one instruction (the operands the opcode has are taken from
    /// a and b, in order), every word at position; grows the stack to the
    /// new depth bound and optimises the tail of the window. An opcode
    /// outside the set raises Bug after its word was appended. A program
    /// that would pass INT_MAX words, or a stack that cannot be allocated,
    /// raises std::bad_alloc: the instruction is not appended, and the old
    /// stack stays with the old bound (a failure inside a rewrite of the
    /// optimiser leaves the code unusable, but never the stack unsound).
    void emit(KELM::position_t position, int32_t opcode, int32_t a = 0, int32_t b = 0);

    /// Resets the window; the address of the next instruction (a jump target).
    uint32_t label();
    /// Saves the window and resets it; the address of the next instruction.
    uint32_t mark();
    /// Cuts the code back to address and restores the window of the
    /// innermost mark. The depth bound keeps what the cut code added.
    void rewind(uint32_t address);
    /// Cuts code and positions to address words; the window forgets the
    /// instructions at or after it.
    void truncate(uint32_t address);
    /// Resets the window and emits k nop instructions; the first one's address.
    uint32_t emitNops(KELM::position_t position, int32_t k);
    /// Overwrites one code word (jump targets, reserved nops).
    void patch(uint32_t address, int32_t value);

    /// Runs from entry until halt on state (null: no state, for constant
    /// code) and answers the stack index of the result, 0 when the run
    /// pushed nothing. Failures raise CannotEvaluateExpression at the span
    /// of the failing instruction; the state keeps the earlier changes.
    uint32_t run(PublicState* state, uint32_t entry);

    /// Writes the text line of the instruction at address.
    void printInstruction(std::ostream& out, uint32_t address) const;
    /// Writes the lines of all instructions from address 0.
    std::ostream& disassemble(std::ostream& out) const;

    VariableTable* getVariables() const { return variables.get(); }
    const std::vector<int32_t>& getCode() const { return code; }
    const std::vector<KELM::position_t>& getPositions() const { return positions; }
    /// Number of code words: the address of the next instruction.
    uint32_t size() const { return uint32_t(code.size()); }
    /// The results of the last run (entries 1 … r of run's answer r); valid
    /// until the next emit, which may replace the array.
    const int32_t* getStack() const { return stack.get(); }
    uint32_t getStackCapacity() const { return stackCapacity; }
    /// Static bound of the stack words any run can use; never decreases.
    uint32_t getDepth() const { return depth; }

    /// Whether the optimiser runs: false when TEMPEX_DISABLE_OPTIMISER was
    /// in the environment at start-up.
    static bool optimiserEnabled();

private:
    void optimise();
    void resetWindow() { window.clear(); }
    [[noreturn]] void fail(const char* message, const int32_t* pc) const;
    [[noreturn]] static void unsupportedOperation();

    Ref<VariableTable> variables;
    std::vector<int32_t> code;
    std::vector<KELM::position_t> positions;
    std::unique_ptr<int32_t[]> stack;
    uint32_t stackCapacity;
    uint32_t depth;
    std::vector<uint32_t> window;
    std::vector<std::vector<uint32_t>> savedWindows;
};

#endif
