/*
 * Checks the range analysis and the slot sets of the expression analyser. A seeded random test
 * compares rangeOfOperator for each binary operator against every result the byte-code arithmetic
 * gives on small operand ranges, including ranges at the ends of the integers. Fixture tests then
 * parse expressions over loaded declarations and compare exact ranges, parameter and loop variable
 * ranges, the refusals for expressions without a range, and the target, read and write slot sets.
 */
#include "CompilerFixture.h"

#include "runtime/Exceptions.h"
#include "runtime/ExpressionAnalyser.h"
#include "runtime/ProgramArithmetic.h"

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

using KELM::kind_t;
using KELM::range_t;

namespace {

// The binary operators the soundness test runs through.
const kind_t binaryOperators[] = {
    KELM::PLUS,    KELM::MINUS,      KELM::MULT,       KELM::DIV,      KELM::MOD,      KELM::BIT_AND,
    KELM::BIT_OR,  KELM::BIT_XOR,    KELM::BIT_LSHIFT, KELM::BIT_RSHIFT, KELM::BOOL_AND, KELM::BOOL_OR,
    KELM::MIN,     KELM::MAX,        KELM::LT,         KELM::LEQ,      KELM::EQ,       KELM::NEQ,
    KELM::GEQ,     KELM::GT};

// What the byte-code machine computes for a op b; false where it fails
// (division by zero, negative shift counts).
bool machine(kind_t op, int32_t a, int32_t b, int32_t& result) {
    // Uses the byte-code helpers, so wrapping and rounding match what executed code would give.
    switch (op) {
    case KELM::PLUS: result = bytecode::plus(a, b); return true;
    // Minus is built as a plus of the negation, the same composition checked against the range.
    case KELM::MINUS: result = bytecode::plus(a, bytecode::negate(b)); return true;
    case KELM::MULT: result = bytecode::mult(a, b); return true;
    case KELM::DIV:
        // Failing operations answer false, and the soundness loop skips such operand pairs.
        if (b == 0) return false;
        result = bytecode::divide(a, b);
        return true;
    case KELM::MOD:
        if (b == 0) return false;
        result = bytecode::modulo(a, b);
        return true;
    case KELM::BIT_AND: result = a & b; return true;
    case KELM::BIT_OR: result = a | b; return true;
    case KELM::BIT_XOR: result = a ^ b; return true;
    case KELM::BIT_LSHIFT:
        if (b < 0) return false;
        result = bytecode::shiftLeft(a, b);
        return true;
    case KELM::BIT_RSHIFT:
        if (b < 0) return false;
        result = bytecode::shiftRight(a, b);
        return true;
    case KELM::BOOL_AND: result = (a != 0 && b != 0); return true;
    case KELM::BOOL_OR: result = (a != 0 || b != 0); return true;
    case KELM::MIN: result = std::min(a, b); return true;
    case KELM::MAX: result = std::max(a, b); return true;
    case KELM::LT: result = a < b; return true;
    case KELM::LEQ: result = a <= b; return true;
    case KELM::EQ: result = a == b; return true;
    case KELM::NEQ: result = a != b; return true;
    case KELM::GEQ: result = a >= b; return true;
    // GT is the only operator in binaryOperators left for the default.
    default: result = a > b; return true;
    }
}

// A small range near 0, near either end of the integers, or around a
// power of two (either sign).
range_t smallRange(std::mt19937& random) {
    // Width 0 to 5, so a range holds at most six values and each round tries at most 36 operand
    // pairs.
    const int width = static_cast<int>(random() % 6);
    int64_t centre = 0;
    switch (random() % 4) {
    // A centre from -4 to 4.
    case 0: centre = static_cast<int64_t>(random() % 9) - 4; break;
    // A centre within 7 below INT32_MAX; the clamp below keeps the range inside.
    case 1: centre = INT32_MAX - static_cast<int64_t>(random() % 8); break;
    case 2: centre = INT32_MIN + static_cast<int64_t>(random() % 8); break;
    default: {
        // Powers 2^0 to 2^31 of either sign, shifted by -3 to 3; +2^31 lies above INT32_MAX and is
        // clamped.
        const int64_t power = int64_t(1) << (random() % 32);
        centre = (random() % 2 ? power : -power) + static_cast<int64_t>(random() % 7) - 3;
    }
    }
    // Keeps lower at least INT32_MIN and lower + width at most INT32_MAX: with centre INT32_MAX
    // and width 4, lower becomes INT32_MAX - 4 and the range ends at INT32_MAX.
    const int64_t lower = std::max<int64_t>(INT32_MIN, std::min<int64_t>(centre - width / 2, INT32_MAX - width));
    return range_t(static_cast<int32_t>(lower), static_cast<int32_t>(lower + width));
}

// Text form used in failure messages and to compare ranges.
std::string text(const range_t& r) {
    return "[" + std::to_string(r.lower) + ", " + std::to_string(r.upper) + "]";
}

} // namespace

// Every value an operator can give on its operands' ranges lies in the
// computed range, also where bounds wrap around.
TEST(ExpressionAnalyserSoundness, EveryResultLiesInTheComputedRange) {
    // A fixed seed keeps every run the same.
    std::mt19937 random(20261215);
    for (kind_t op : binaryOperators) {
        int failures = 0;
        // Each operator gets up to 3000 random pairs of ranges and stops at its first failure.
        for (int round = 0; round < 3000 && failures == 0; ++round) {
            const range_t left = smallRange(random);
            const range_t right = smallRange(random);
            const range_t computed = ExpressionAnalyser::rangeOfOperator(left, op, right);
            // 64-bit loop variables, so stepping past INT32_MAX cannot overflow.
            for (int64_t a = left.lower; a <= left.upper && failures == 0; ++a) {
                for (int64_t b = right.lower; b <= right.upper && failures == 0; ++b) {
                    int32_t result = 0;
                    if (!machine(op, int32_t(a), int32_t(b), result)) continue;
                    if (!computed.contains(result)) {
                        ++failures;
                        ADD_FAILURE() << "operator " << op << " on " << text(left) << " and " << text(right)
                                      << " gives " << text(computed) << " but " << a << ", " << b << " -> "
                                      << result;
                    }
                }
            }
        }
    }
}

class ExpressionAnalyserTest : public CompilerFixture {
protected:
    ExpressionAnalyser* analyser() const { return compiler->getAnalyser(); }
    // Parses the text and asks the analyser for its range.
    range_t range(const std::string& expression) { return analyser()->getRange(parse(expression)); }
};

TEST_F(ExpressionAnalyserTest, RangesOfExpressions) {
    load("int[0,10] x; int[-2,10] w; int[-3,3] t; bool b1, b2; int[0,3] s; int[5,9] y; int[2,9] y2;"
         "int[4,4] p, q; int[0,0] z; int[1,1] one; int[5,20] e20; int[0,2147483647] n;"
         "int[-2147483648,0] m; int[-1,-1] m1; int[0,31] k; int[0,40] k40; const int c[3] = {4, -7, 2};"
         "int[-5,5] f() { return 0; }");
    // Expected ranges are exact, and several show narrowing: a condition fixed at 1 or 0 takes one
    // branch's range, and an assignment or compound assignment is cut to the target's declared
    // range, as in x = e20 giving [5, 10].
    const struct {
        const char* expression;
        int32_t lower;
        int32_t upper;
    } cases[] = {
        {"x + 1", 1, 11},
        {"x - x", -10, 10},
        {"x * -1", -10, 0},
        {"x / 2", 0, 5},
        {"7 / x", 0, 7},
        {"7 / w", -7, 7},
        {"x % 3", 0, 3},
        {"8 % 3", 2, 2},
        {"x & 5", 0, 15},
        {"t & t", -4, 3},
        {"b1 | b2", 0, 1},
        {"s < y", 1, 1},
        {"s < y2", 0, 1},
        {"p == q", 1, 1},
        {"s == y", 0, 0},
        {"!z", 1, 1},
        {"!y", 0, 0},
        {"!x", 0, 1},
        {"one ? x : y", 0, 10},
        {"z ? x : y", 5, 9},
        {"b1 ? s : y", 0, 9},
        {"x = e20", 5, 10},
        {"++x", 1, 10},
        {"--x", 0, 9},
        {"x++", 0, 10},
        {"-w", -10, 2},
        {"f()", -5, 5},
        {"c[1]", -7, -7},
        {"c[s]", -7, 4},
        {"x += 2", 2, 10},
        {"x <? y", 0, 9},
        {"x >? y", 5, 10},
        // Bounds that leave the integers wrap around to any value.
        {"n + n", INT32_MIN, INT32_MAX},
        {"-m", INT32_MIN, INT32_MAX},
        {"m / m1", INT32_MIN, INT32_MAX},
        {"1 << k", INT32_MIN, INT32_MAX},
        {"1 << s", 1, 8},
        {"-8 >> k40", -8, -1},
        {"n * 2", INT32_MIN, INT32_MAX},
        {"++n", INT32_MIN, INT32_MAX},
        {"--m", INT32_MIN, INT32_MAX},
    };
    for (const auto& c : cases) {
        // Compared as text so a failure prints both ranges.
        EXPECT_EQ(text(range_t(c.lower, c.upper)), text(range(c.expression))) << c.expression;
    }
}

TEST_F(ExpressionAnalyserTest, ParametersAndIterationVariablesOfFunctionBodies) {
    // g has a value parameter, a constant parameter, a reference parameter and a loop variable j.
    load("int[1,6] v; int g(int[2,5] p, const int[0,3] c, int[1,6] &r) {"
         " for (j : int[1,4]) { p = j; } return p + c + r; }");
    // The function body is reached through the record stored with g's symbol.
    KELM::BlockStatement* body = static_cast<KELM::FunctionRecord*>(global("g").getData())->body;
    auto* loop = dynamic_cast<KELM::IterationStatement*>(body->statements.at(0));
    ASSERT_NE(nullptr, loop);
    // Set before the queries below, which ask about g's frame symbols.
    compiler->setLayout(node("g"));
    const struct {
        KELM::symbol_t symbol;
        int32_t lower;
        int32_t upper;
    } cases[] = {{body->frame[0], 2, 5}, {body->frame[1], 0, 3}, {body->frame[2], 1, 6},
                 {loop->variable, 1, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(text(range_t(c.lower, c.upper)),
                  text(analyser()->getRange(KELM::expression_t::createIdentifier(c.symbol))))
            << c.symbol.getName();
    }
    // A reference parameter is bound per call: its targets are unknown.
    ExpressionAnalyser::Targets targets;
    // Asking for the targets of the reference parameter throws Bug.
    EXPECT_THROW(analyser()->collectPossibleIndex(KELM::expression_t::createIdentifier(body->frame[2]),
                                                  targets),
                 Bug);
}

TEST_F(ExpressionAnalyserTest, ExpressionsWithoutRangeAreRefused) {
    load("clock x; int a[3];");
    const struct {
        const char* expression;
        const char* message;
    } cases[] = {
        {"x", "ExpressionAnalyser::getRange(type_t): (clock)"},
        {"forall (i : int[0,2]) a[i] == 0", "getRange: forall (i:"},
    };
    for (const auto& c : cases) {
        try {
            range(c.expression);
            ADD_FAILURE() << c.expression;
        } catch (const UndefinedRangeException& e) {
            // rfind from 0 is 0 only when the message starts with the expected prefix.
            EXPECT_EQ(0u, std::string(e.what()).rfind(c.message, 0)) << e.what();
        }
    }
}

class ExpressionAnalyserSetsTest : public ExpressionAnalyserTest {
protected:
    // Replaces the parent's declarations with these, which fix the slot numbers the test below
    // checks.
    void SetUp() override { load("int pad[9]; int a[4]; int[1,9] i; int x; bool b; int y;"); }

    // Collects target pairs and keeps only their slot numbers, joined with commas.
    std::string targets(const std::string& expression) {
        ExpressionAnalyser::Targets found;
        analyser()->collectPossibleIndex(parse(expression), found);
        ExpressionAnalyser::Slots offsets;
        for (const ExpressionAnalyser::Target& t : found) offsets.insert(t.second);
        return join(offsets);
    }
    static std::string join(const ExpressionAnalyser::Slots& slots) {
        std::string out;
        for (uint32_t s : slots) out += (out.empty() ? "" : ",") + std::to_string(s);
        return out;
    }
    std::string writes(const std::string& expression) {
        ExpressionAnalyser::Slots slots;
        analyser()->collectWrites(parse(expression), slots);
        return join(slots);
    }
    std::string reads(const std::string& expression) {
        ExpressionAnalyser::Slots slots;
        analyser()->collectReads(parse(expression), slots);
        return join(slots);
    }
};

// Slot 0 is taken before the globals; pad takes slots 1-9, a 10-13, then i 14, x 15, b 16, y 17.
TEST_F(ExpressionAnalyserSetsTest, TargetsReadsAndWrites) {
    // i ranges over 1 to 9 but a has four elements, so only indices 1 to 3 are kept: slots 10 + 1
    // to 10 + 3.
    EXPECT_EQ("11,12,13", targets("a[i]"));
    // A conditional may target either branch: x at 15 or y at 17.
    EXPECT_EQ("15,17", targets("b ? x : y"));
    EXPECT_EQ("", targets("x + 1"));
    // A slot counts as written only where every path writes it: both branches assigning x gives
    // 15, while a single branch or an operand after && gives none; in a[x = 1] = 2 the index
    // becomes 1, so slot 11 is written along with x.
    const struct {
        const char* expression;
        const char* writes;
        const char* reads;
    } cases[] = {
        {"a[i] = 0", "", "14"},
        {"a[2] = 0", "12", ""},
        {"x = y", "15", "17"},
        {"x += y", "15", "17"},
        {"x++", "15", "15"},
        {"x + a[i]", "", "11,12,13,14,15"},
        {"forall (k : int[0,3]) a[k] == x", "", ""},
        {"b ? x = 1 : x = 2", "15", "16"},
        {"b ? x = 1 : y = 2", "", "16"},
        {"b && (x = 1)", "", "15,16"},
        {"a[x = 1] = 2", "11,15", "15"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.writes, writes(c.expression)) << c.expression;
        EXPECT_EQ(c.reads, reads(c.expression)) << c.expression;
    }
}
