#ifndef TEMPEX_RUNTIME_EXPRESSIONANALYSER_H
#define TEMPEX_RUNTIME_EXPRESSIONANALYSER_H

// Static facts about the expressions of a parsed model, computed over the
// compiler's layout tree: the values an integer expression can take, the
// variables an lvalue may designate, and the slots an expression reads and
// writes.

#include "base/Object.h"
#include "model/expression.h"
#include "model/kinds.h"
#include "model/range.h"
#include "model/type.h"

#include <cstdint>
#include <set>
#include <utility>

class Compiler;
class Symbol;

/// Range analysis and target, read and write sets. Every range it gives
/// holds every value the expression can take at run time (bound arithmetic
/// is done in 64 bits; a bound that leaves the 32-bit range widens the
/// result to all integers, since wrap-around can then give any value).
class ExpressionAnalyser : public base::Object {
public:
    /// A layout node and the variable-table index of its first slot.
    using Target = std::pair<Symbol*, uint32_t>;
    using Targets = std::set<Target>;
    using Slots = std::set<uint32_t>;

    /// An analyser for the compiler (not owned); no layout yet.
    explicit ExpressionAnalyser(Compiler* compiler);

    /// The node from which identifiers are looked up (not owned).
    void setLayout(Symbol* node) { layout = node; }
    Symbol* getLayout() const { return layout; }

    /// The values of a type; UndefinedRangeException for types without an
    /// integer range.
    KELM::range_t getRange(const KELM::type_t& type);
    /// The values an expression can take; UndefinedRangeException when it
    /// has no integer range.
    KELM::range_t getRange(const KELM::expression_t& e);
    /// The values of left op right.
    KELM::range_t rangeOfBinary(const KELM::expression_t& left, KELM::kind_t op,
                                const KELM::expression_t& right);
    /// The rule of rangeOfBinary on the operands' ranges alone.
    static KELM::range_t rangeOfOperator(const KELM::range_t& left, KELM::kind_t op,
                                         const KELM::range_t& right);
    /// The declared values of an lvalue.
    KELM::range_t getDeclaredRange(const KELM::expression_t& e);
    /// The layout node an lvalue designates, or null.
    Symbol* resolveLvalue(const KELM::expression_t& e);

    /// Adds the targets that e may designate.
    void collectPossibleIndex(const KELM::expression_t& e, Targets& out);
    /// The only target of e, or (null, 0) when there is none or several.
    Target getUniqueIndex(const KELM::expression_t& e);
    /// Adds the slots that every evaluation of e writes.
    void collectWrites(const KELM::expression_t& e, Slots& out);
    /// Adds the slots that an evaluation of e may read.
    void collectReads(const KELM::expression_t& e, Slots& out);
    /// Adds every slot of every target.
    static void expandIndices(const Targets& targets, Slots& out);

private:
    Symbol* layout;
    Compiler* compiler;

    void addTargetsOfReference(Symbol* n, Targets& out);
    void addValueSlots(const KELM::expression_t& e, Slots& out);
    void addUniqueSlots(const KELM::expression_t& e, Slots& out);
    void addBranchWrites(const KELM::expression_t& e, Slots& out);
    KELM::range_t constantRange(const KELM::expression_t& e);
};

#endif
