// The largest constants that meet each clock, and the model's refusal when
// they could make a zone bound overflow. The zone library adds two closed
// bounds in 32-bit raw form (twice the value plus the strictness bit) and
// relies on the sum staying in range. A finite bound of a closed zone is the
// sum of the constants along a simple path of clocks, each constant charged
// to a distinct clock that it meets, so the sum over all clocks of their
// largest constants bounds every finite cell. Keeping that sum below 2^29
// keeps every sum of two cells inside the encoding.

#include "runtime/Compiler.h"

#include "runtime/ClockTable.h"
#include "runtime/CompilerErrors.h"
#include "runtime/Exceptions.h"
#include "runtime/Symbol.h"
#include "runtime/System.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using KELM::expression_t;

namespace M = compilerMessages;

namespace {

constexpr int64_t magnitudeLimit = System::clockMagnitudeLimit;
// The magnitude of a value the analysis cannot bound: above every limit.
constexpr int64_t unbounded = int64_t(1) << 31;

int64_t magnitudeOf(const KELM::range_t& range) {
    return std::max(std::llabs(int64_t(range.lower)), std::llabs(int64_t(range.upper)));
}

// Restores the compiler's layout when a scan of a function body ends.
class LayoutScope {
public:
    LayoutScope(Compiler* compiler, Symbol* node) : compiler(compiler), saved(compiler->getLayout()) {
        compiler->setLayout(node);
    }
    ~LayoutScope() { compiler->setLayout(saved); }
    LayoutScope(const LayoutScope&) = delete;
    LayoutScope& operator=(const LayoutScope&) = delete;

private:
    Compiler* const compiler;
    Symbol* const saved;
};

// Counts the clock assignments "=" of the expressions it is offered, and
// those of the functions they call (each function node once per compiler).
class ClockAssignmentCounter : public KELM::ExpressionVisitor {
public:
    ClockAssignmentCounter(Compiler* compiler, std::set<Symbol*>& counted)
        : compiler(compiler), counted(counted) {}

    void visitExpression(expression_t e) override { scan(e); }

    // Recurses once per level of the expression, with a small frame.
    void scan(const expression_t& e) {
        if (e.empty()) return;
        if (e.getKind() == KELM::ASSIGNMENT && e[0].getType().is(KELM::CLOCK)) {
            count(e);
        } else if (e.getKind() == KELM::CALL) {
            enter(e);
        }
        for (uint32_t i = 0; i < e.getSize(); ++i) scan(e[i]);
    }

private:
    Compiler* const compiler;
    std::set<Symbol*>& counted;

    __attribute__((noinline)) void count(const expression_t& assignment) {
        int64_t magnitude = 0;
        if (assignment[1].getKind() == KELM::CONSTANT) {
            magnitude = std::llabs(int64_t(assignment[1].getValue()));
        } else {
            try {
                magnitude = magnitudeOf(compiler->getAnalyser()->getRange(assignment[1]));
            } catch (const UndefinedRangeException&) {
                magnitude = unbounded;
            } catch (const Bug&) {
                magnitude = unbounded; // a reference the analysis cannot follow
            }
        }
        if (magnitude == 0) return;
        std::set<int> clocks;
        try {
            ExpressionAnalyser::Targets targets;
            compiler->getAnalyser()->collectPossibleIndex(assignment[0], targets);
            compiler->collectClocks(targets, clocks);
        } catch (const Bug&) {
            // A clock reference of a function: it may be any clock.
            clocks.clear();
            for (int c = 1; c < static_cast<int>(clockTable().size()); ++c) clocks.insert(c);
        }
        compiler->noteClockMagnitude(clocks, std::set<int>(), magnitude, assignment.getPosition());
    }

    __attribute__((noinline)) void enter(const expression_t& call) {
        const expression_t& callee = call[0];
        if (callee.getKind() != KELM::IDENTIFIER || !callee.getType().is(KELM::FUNCTION)) return;
        Symbol* const scope = compiler->getLayout();
        Symbol* node = scope == nullptr ? nullptr : scope->resolve(callee.getSymbol());
        auto* function = static_cast<KELM::FunctionRecord*>(callee.getSymbol().getData());
        if (node == nullptr || function == nullptr || function->body == nullptr ||
            !counted.insert(node).second) {
            return;
        }
        LayoutScope inside(compiler, node);
        function->body->accept(this);
    }
};

} // namespace

void Compiler::noteClockMagnitude(const std::set<int>& first, const std::set<int>& second,
                                  int64_t magnitude, KELM::position_t span) {
    std::set<int> clocks(first);
    clocks.insert(second.begin(), second.end());
    clocks.erase(clocks.begin(), clocks.upper_bound(0)); // the reference clock is always 0
    int64_t sum = clockMagnitudeSum;
    for (int c : clocks) {
        const std::size_t k = static_cast<std::size_t>(c);
        const int64_t known = k < clockMagnitudes.size() ? clockMagnitudes[k] : 0;
        if (magnitude > known) sum += magnitude - known;
    }
    if (sum >= magnitudeLimit) {
        throwCompileError(M::outOfRangeClockConstraint, span);
    }
    for (int c : clocks) {
        const std::size_t k = static_cast<std::size_t>(c);
        if (k >= clockMagnitudes.size()) clockMagnitudes.resize(k + 1, 0);
        clockMagnitudes[k] = std::max(clockMagnitudes[k], magnitude);
    }
    clockMagnitudeSum = sum;
}

void Compiler::noteClockAssignments(const expression_t& update) {
    ClockAssignmentCounter counter(this, countedFunctions);
    counter.scan(update);
}
