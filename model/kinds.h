#ifndef KELM_KINDS_H
#define KELM_KINDS_H

namespace KELM {

// One numbering for the kinds of expression nodes and of type nodes.
// The numbers are fixed and the gaps between groups are deliberate: other
// parts of the system store and compare these values.
enum kind_t {
    // Binary arithmetic, bit and boolean operators.
    PLUS = 0,
    MINUS = 1,
    MULT = 2,
    DIV = 3,
    MOD = 4,
    BIT_AND = 5,
    BIT_OR = 6,
    BIT_XOR = 7,
    BIT_LSHIFT = 8,
    BIT_RSHIFT = 9,
    BOOL_AND = 10,
    BOOL_OR = 11,
    MIN = 12,  // <?
    MAX = 13,  // >?
    RATE = 14, // postfix ' (also the type of such an expression)

    // Comparisons.
    LT = 20,
    LEQ = 21,
    EQ = 22,
    NEQ = 23,
    GEQ = 24,
    GT = 25,

    // Negation and quantifiers.
    NOT = 30,
    FORALL = 31,
    EXISTS = 32,

    // Assignments.
    ASSIGNMENT = 40,
    ASSPLUS = 41,
    ASSMINUS = 42,
    ASSDIV = 43,
    ASSMOD = 44,
    ASSMULT = 45,
    ASSAND = 46,
    ASSOR = 47,
    ASSXOR = 48,
    ASSLSHIFT = 49,
    ASSRSHIFT = 50,

    // Temporal operators.
    EF = 60,      // E<>
    EG = 61,      // E[]
    AF = 62,      // A<>
    AG = 63,      // A[]
    LEADSTO = 64, // -->
    A_U = 65,     // A[ a U b ]
    A_W = 66,     // A[ a W b ]

    CONTROL = 70, // control objective wrapper

    // Other expressions.
    IDENTIFIER = 512,
    CONSTANT = 513, // expression: integer constant; type: const prefix
    ARRAY = 514,    // expression: subscript; type: array
    POSTINCREMENT = 515,
    PREINCREMENT = 516,
    POSTDECREMENT = 517,
    PREDECREMENT = 518,
    UNARY_MINUS = 519,
    LIST = 520,
    DOT = 521,
    INLINEIF = 522,
    COMMA = 523,
    SYNC = 525,
    DEADLOCK = 526,
    CALL = 527,

    // Types.
    UNKNOWN = 600, // also the kind of a null type handle
    VOID = 601,
    CLOCK = 602,
    INT = 603,
    BOOL = 604,
    SCALAR = 605,
    LOCATION = 606,
    CHANNEL = 607,
    COST = 608,
    INVARIANT = 609,
    RATE_INVARIANT = 610,
    GUARD = 611,
    DIFF = 612,
    CONSTRAINT = 613,
    FORMULA = 614,

    RANGE = 650,
    LABEL = 651,
    STRUCT = 652,
    REF = 654,
    URGENT = 655,
    COMMITTED = 656,
    BROADCAST = 657,
    TYPEDEF = 658,
    PROCESS = 659,
    PARAMETRIC_PROCESS = 660,
    INSTANCE = 661,
    META = 662,
    FUNCTION = 663
};

} // namespace KELM

#endif
