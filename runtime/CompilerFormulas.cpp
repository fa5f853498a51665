// Guards, invariants and query formulas as runtime expression trees: data
// parts as data expressions, clock comparisons as clock constraints, and
// the connectives and quantifiers as conjunctions, disjunctions and
// negations of those.

#include "runtime/Compiler.h"

#include "runtime/AndExpr.h"
#include "runtime/Exceptions.h"
#include "runtime/OrExpr.h"

#include <boost/format.hpp>

#include <cstdint>
#include <vector>

using KELM::expression_t;

namespace {

// Up to this many instances a quantifier is joined left to right, the
// first instance innermost; beyond it as a balanced tree, so that the
// operations that recurse through the result stay shallow.
constexpr std::int64_t chainedInstances = 1000;

[[noreturn]] __attribute__((noinline)) void throwNotSupported(const expression_t& e) {
    throw Bug(boost::format("Operation %1% not supported.") % static_cast<int>(e.getKind()));
}

Ref<Expression> join(bool conjunction, const Ref<Expression>& left, const Ref<Expression>& right) {
    if (conjunction) {
        return makeConjunction(left, right);
    }
    return new OrExpr(left, right);
}

} // namespace

Ref<Expression> Compiler::compileFormula(const expression_t& e, const Ref<Expression>& deadlock) {
    if (e.getType().isIntegral()) {
        return compileExpression(e);
    }
    switch (e.getKind()) {
    case KELM::BOOL_AND: {
        // The right operand's code comes first.
        Ref<Expression> right = compileFormula(e[1], deadlock);
        Ref<Expression> left = compileFormula(e[0], deadlock);
        return makeConjunction(left, right);
    }
    case KELM::BOOL_OR: {
        Ref<Expression> left = compileFormula(e[0], deadlock);
        Ref<Expression> right = compileFormula(e[1], deadlock);
        return new OrExpr(left, right);
    }
    case KELM::LT:
    case KELM::LEQ:
    case KELM::EQ:
    case KELM::NEQ:
    case KELM::GEQ:
    case KELM::GT:
        return compileClockConstraint(e);
    case KELM::NOT:
        return compileFormula(e[0], deadlock)->negate();
    case KELM::FORALL:
    case KELM::EXISTS:
        return compileQuantifiedFormula(e, deadlock);
    case KELM::DEADLOCK:
        return deadlock;
    default:
        throwNotSupported(e);
    }
}

// Every instance of the body is compiled on its own, in the order of the
// bound's values, with the bound replaced by the value.
__attribute__((noinline)) Ref<Expression>
Compiler::compileQuantifiedFormula(const expression_t& e, const Ref<Expression>& deadlock) {
    const bool forall = e.getKind() == KELM::FORALL;
    const KELM::symbol_t bound = e[0].getSymbol();
    const std::pair<int, int> range = evaluateBounds(bound.getType());
    const std::int64_t lower = range.first, upper = range.second;
    if (upper < lower) {
        return makeConstant(forall ? 1 : 0);
    }
    const expression_t& body = e[1];
    if (upper - lower + 1 <= chainedInstances) {
        Ref<Expression> result = compileFormula(substituteConstant(body, bound, range.first), deadlock);
        for (std::int64_t v = lower + 1; v <= upper; ++v) {
            Ref<Expression> next =
                compileFormula(substituteConstant(body, bound, static_cast<int>(v)), deadlock);
            result = join(forall, result, next);
        }
        return result;
    }
    std::vector<Ref<Expression>> parts;
    parts.reserve(static_cast<std::size_t>(upper - lower + 1));
    for (std::int64_t v = lower; v <= upper; ++v) {
        parts.push_back(compileFormula(substituteConstant(body, bound, static_cast<int>(v)), deadlock));
    }
    // Neighbours are joined pairwise, level by level: the instances keep
    // their order from left to right.
    while (parts.size() > 1) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < parts.size(); i += 2) {
            parts[kept++] = i + 1 < parts.size() ? join(forall, parts[i], parts[i + 1]) : parts[i];
        }
        parts.resize(kept);
    }
    return parts.front();
}
