// The runtime expressions of a model: guards, invariants, updates,
// synchronisations, progress measures and clock comparisons. Constants,
// variables and plain synchronisations cost one virtual call at run time;
// everything else runs the shared program from its own entry.

#include "runtime/Compiler.h"

#include "runtime/AndExpr.h"
#include "runtime/ClockExpr.h"
#include "runtime/CompilerErrors.h"
#include "runtime/Exceptions.h"
#include "runtime/OrExpr.h"
#include "runtime/Program.h"
#include "runtime/ProgramExpression.h"
#include "runtime/Symbol.h"
#include "runtime/System.h"
#include "runtime/TrivialExpression.h"
#include "runtime/Variable.h"
#include "runtime/VariableTable.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <utility>

using KELM::expression_t;
using KELM::type_t;

namespace M = compilerMessages;

namespace {

// A bound beyond these may overflow the zone's encoding.
constexpr int boundLimit = 1073741822;

// Comma-separated with no trailing comma; an empty container writes nothing.
void writeList(std::ostream& out, const ExpressionAnalyser::Slots& slots) {
    bool first = true;
    for (uint32_t slot : slots) {
        if (!first) out << ',';
        out << slot;
        first = false;
    }
}

// The wider of two guard-like types: an invariant, then a guard, then a
// constraint.
type_t widerOf(const type_t& a, const type_t& b) {
    // The order of the tests matters. Any non-guard operand makes a constraint, then any
    // non-invariant makes a guard. An invariant with a guard gives a guard.
    if (!a.isGuard() || !b.isGuard()) return type_t::createPrimitive(KELM::CONSTRAINT);
    if (!a.isInvariant() || !b.isInvariant()) return type_t::createPrimitive(KELM::GUARD);
    return type_t::createPrimitive(KELM::INVARIANT);
}

// Gathers the two clock terms with their possible clocks, the bound expression, strictness and the
// bound's range low..high into one ClockConstraint.
ClockConstraint constraintOf(Ref<Expression> i, Ref<Expression> j, Ref<Expression> bound,
                             bool strict, const std::set<int>& clocksI,
                             const std::set<int>& clocksJ, int low, int high) {
    return ClockConstraint{std::move(i), std::move(j), std::move(bound), strict, clocksI, clocksJ,
                           low, high};
}

Ref<Expression> single(ClockConstraint constraint) {
    return new ClockExpr(std::vector<ClockConstraint>{std::move(constraint)});
}

} // namespace

// "entry:reads:writes:text", each list ascending.
static void writeDumpLine(ExpressionAnalyser* analyser, unsigned entry, const expression_t& e,
                          bool withDenoted) {
    // With withDenoted, the slots the expression may denote, such as a bare identifier's own slot,
    // also count as reads. compileExpression passes true, compileUpdate false.
    ExpressionAnalyser::Slots reads;
    ExpressionAnalyser::Slots writes;
    analyser->collectReads(e, reads);
    if (withDenoted) {
        ExpressionAnalyser::Targets denoted;
        analyser->collectPossibleIndex(e, denoted);
        for (const ExpressionAnalyser::Target& target : denoted) reads.insert(target.second);
    }
    analyser->collectWrites(e, writes);
    std::ostream& out = Compiler::expressionsDump;
    out << entry << ':';
    writeList(out, reads);
    out << ':';
    writeList(out, writes);
    out << ':' << e.toString(false) << '\n';
    // Flushed after each line so the dump is complete up to the last expression compiled.
    out.flush();
}

Ref<Expression> Compiler::compileExpression(const expression_t& e) {
    // Outside compile-only mode, constants, variables and syncs on a plain channel identifier skip
    // the program. In compile-only mode every expression gets code, so each appears in the dump.
    if (!compileOnly) {
        const KELM::kind_t kind = e.getKind();
        if (kind == KELM::CONSTANT) {
            return makeConstant(e.getValue());
        }
        if (kind == KELM::IDENTIFIER) {
            Symbol* n = layout->resolve(e.getSymbol());
            if (n == nullptr) {
                throwBug(M::noStorage, e);
            }
            Variable* v = getVariable(n->getOffset());
            // A reference's word holds the table index of its target, so one more lookup reaches
            // the referenced variable; evaluate(nullptr) reads that value at compile time.
            if (n->ref) {
                v = getVariable(v->evaluate(nullptr));
            }
            return v;
        }
        if (kind == KELM::SYNC && e[0].getKind() == KELM::IDENTIFIER) {
            Symbol* n = layout->resolve(e[0].getSymbol());
            if (n == nullptr) {
                throwBug(M::noStorage, e);
            }
            Variable* v = getVariable(n->getOffset());
            if (n->ref) {
                v = getVariable(v->evaluate(nullptr));
            }
            const int channel = v->evaluate(nullptr);
            // Sync kind 0 negates the channel: channel 4 becomes -4, while any other sync kind
            // keeps 4.
            return makeConstant(e.getSync() == 0 ? -channel : channel);
        }
    }
    // Code goes into the shared program from the current label and ends with HALT, so the
    // ProgramExpression runs just this entry.
    const unsigned entry = program->label();
    compileRValue(e);
    program->emit(e.getPosition(), Program::HALT);
    if (compileOnly) {
        writeDumpLine(analyser.get(), entry, e, true);
    }
    return new ProgramExpression(program, entry);
}

Ref<Expression> Compiler::compileUpdate(const expression_t& e) {
    // Clock assignments are noted before the code is emitted. An update is compiled as statements
    // with compileCode, not as a value.
    noteClockAssignments(e);
    const unsigned entry = program->label();
    compileCode(e);
    program->emit(e.getPosition(), Program::HALT);
    if (compileOnly) {
        writeDumpLine(analyser.get(), entry, e, false);
    }
    return new ProgramExpression(program, entry);
}

void Compiler::collectClocks(const ExpressionAnalyser::Targets& targets, std::set<int>& out) {
    for (const ExpressionAnalyser::Target& target : targets) {
        // Each possible target's value at compile time is taken as a clock number.
        out.insert(getVariable(static_cast<int>(target.second))->evaluate(nullptr));
    }
}

Ref<Expression> Compiler::compileClockConstraint(const expression_t& e) {
    ClockTerms terms;
    // The left side fills the positive terms and the right side the negative ones. A missing clock
    // term or bound compiles to the constant 0, with an empty clock set and range 0..0.
    splitTerms(terms, e[0], true);
    splitTerms(terms, e[1], false);

    std::set<int> clocksI;
    std::set<int> clocksJ;
    Ref<Expression> i;
    Ref<Expression> j;
    if (terms.positive.empty()) {
        i = makeConstant(0);
    } else {
        ExpressionAnalyser::Targets targets;
        analyser->collectPossibleIndex(terms.positive, targets);
        collectClocks(targets, clocksI);
        i = compileExpression(terms.positive);
    }
    if (terms.negative.empty()) {
        j = makeConstant(0);
    } else {
        ExpressionAnalyser::Targets targets;
        analyser->collectPossibleIndex(terms.negative, targets);
        collectClocks(targets, clocksJ);
        j = compileExpression(terms.negative);
    }

    Ref<Expression> bound;
    int low = 0;
    int high = 0;
    if (terms.bound.empty()) {
        bound = makeConstant(0);
    } else {
        bound = compileExpression(terms.bound);
        // The analyser's range of the bound gives low and high, and either end past ±boundLimit
        // stops compilation.
        const KELM::range_t range = analyser->getRange(terms.bound);
        low = range.lower;
        high = range.upper;
        if (high > boundLimit || low < -boundLimit) {
            throwCompileError(M::outOfRangeClockConstraint, e.getPosition());
        }
    }

    const KELM::kind_t kind = e.getKind();
    switch (kind) {
    case KELM::LT:
    case KELM::LEQ:
    case KELM::EQ:
    case KELM::NEQ:
    case KELM::GEQ:
    case KELM::GT:
        break;
    default:
        throwBug(M::cannotNormaliseKind);
    }
    // The larger absolute end is computed in 64 bits: range -5..3 reports 5.
    noteClockMagnitude(clocksI, clocksJ,
                       std::max(std::llabs(int64_t(low)), std::llabs(int64_t(high))),
                       e.getPosition());
    // The bound checks above keep -high and -low inside 32 bits.
    auto minusBound = [&] { return Ref<Expression>(new Product(new Constant(-1), bound)); };
    // LT and LEQ keep the operands. EQ joins two non-strict constraints and NEQ two strict ones;
    // the second and the GEQ/GT cases swap i and j and negate the bound, so range 2..7 becomes
    // -7..-2.
    switch (kind) {
    case KELM::LT:
    case KELM::LEQ:
        return single(constraintOf(i, j, bound, kind == KELM::LT, clocksI, clocksJ, low, high));
    case KELM::EQ:
        return makeConjunction(
            single(constraintOf(i, j, bound, false, clocksI, clocksJ, low, high)),
            single(constraintOf(j, i, minusBound(), false, clocksJ, clocksI, -high, -low)));
    case KELM::NEQ:
        return new OrExpr(
            single(constraintOf(i, j, bound, true, clocksI, clocksJ, low, high)),
            single(constraintOf(j, i, minusBound(), true, clocksJ, clocksI, -high, -low)));
    default: // GEQ, GT
        return single(
            constraintOf(j, i, minusBound(), kind == KELM::GT, clocksJ, clocksI, -high, -low));
    }
}

// Recurses once per conjunction level with a small frame.
expression_t Compiler::clockPart(const expression_t& g) {
    // From "x < 5 && n == 1 && y >= 2" only "x < 5 && y >= 2" is kept, typed by widerOf.
    // Non-conjunctions that are integral or not guards give the empty expression.
    if (g.empty()) return g;
    if (g.getKind() == KELM::BOOL_AND) {
        expression_t left = clockPart(g[0]);
        expression_t right = clockPart(g[1]);
        if (left.empty()) return right;
        if (right.empty()) return left;
        const type_t type = widerOf(left.getType(), right.getType());
        return expression_t::createBinary(KELM::BOOL_AND, left, right, KELM::position_t(), type);
    }
    const type_t type = g.getType();
    if (type.isGuard() && !type.isIntegral()) return g;
    return expression_t();
}

void Compiler::compileProgressMeasures(const std::list<KELM::ProgressRecord>& records) {
    if (system.get() == nullptr) {
        throwBug("Progress measures before the system");
    }
    // A record without a guard passes an empty reference; the measure is always compiled.
    for (const KELM::ProgressRecord& record : records) {
        Ref<Expression> guard;
        if (!record.guard.empty()) guard = compileExpression(record.guard);
        Ref<Expression> measure = compileExpression(record.measure);
        system->addProgressMeasure(guard, measure);
    }
}
