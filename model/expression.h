#ifndef KELM_EXPRESSION_H
#define KELM_EXPRESSION_H

#include "model/kinds.h"
#include "model/position.h"
#include "model/symbols.h"
#include "model/type.h"

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace KELM {

// Counted handle to an expression node {span, kind, value, symbol, type,
// sub-expressions}. The node does not change after creation except for its
// type and, while a builder assembles a tree, its sub-expression slots.
// value: the integer of a CONSTANT, the field index of a DOT, the direction
// of a SYNC (0 "?", 1 "!"), the number of sub-expressions of a LIST or CALL.
// Releasing a tree is iterative, so very deep trees are released safely.
// Printing, equal and subst recurse: the expression builder bounds the
// nesting depth of the trees it makes.
class expression_t {
public:
    expression_t() : data(nullptr) {}
    expression_t(const expression_t& other);
    expression_t(expression_t&& other) noexcept : data(other.data) { other.data = nullptr; }
    ~expression_t();
    expression_t& operator=(const expression_t& other);
    expression_t& operator=(expression_t&& other) noexcept;

    // Factories: each returns a new node with count 1. The number of
    // operands given must be the number the kind has.
    static expression_t createConstant(int32_t value, position_t position = position_t());
    static expression_t createIdentifier(symbol_t symbol, position_t position = position_t());
    static expression_t createUnary(kind_t kind, expression_t operand,
                                    position_t position = position_t(), type_t type = type_t());
    static expression_t createBinary(kind_t kind, expression_t left, expression_t right,
                                     position_t position = position_t(), type_t type = type_t());
    static expression_t createTernary(kind_t kind, expression_t first, expression_t second,
                                      expression_t third, position_t position = position_t(),
                                      type_t type = type_t());
    // LIST or CALL (function first, then the arguments); value = subs.size().
    static expression_t createNary(kind_t kind, const std::vector<expression_t>& subs,
                                   position_t position = position_t(), type_t type = type_t());
    static expression_t createDot(expression_t operand, int32_t index,
                                  position_t position = position_t(), type_t type = type_t());
    // direction: 0 receives ("?"), 1 sends ("!").
    static expression_t createSync(expression_t channel, int32_t direction,
                                   position_t position = position_t());
    static expression_t createDeadlock(position_t position = position_t());

    // Accessors; except for empty, getSize and the symbol queries they need
    // a non-empty handle. Indices must be below getSize().
    bool empty() const { return data == nullptr; }
    kind_t getKind() const;
    position_t getPosition() const;
    int32_t getValue() const;
    int32_t getIndex() const; // value of a DOT
    int32_t getSync() const;  // value of a SYNC
    type_t getType() const;
    void setType(type_t type);
    uint32_t getSize() const; // 0 for an empty handle
    expression_t& operator[](uint32_t i);
    const expression_t& operator[](uint32_t i) const;
    expression_t get(uint32_t i) const;

    // The symbol the expression designates as an lvalue, or null.
    symbol_t getSymbol() const;
    // Symbol queries; an empty handle adds nothing and meets nothing.
    void collectLvalueSymbols(std::set<symbol_t>& symbols) const;
    bool designatesAnyOf(const std::set<symbol_t>& symbols) const;
    void collectPossibleWrites(std::set<symbol_t>& symbols) const;
    bool writesAnyOf(const std::set<symbol_t>& symbols) const;
    bool writesAnything() const;
    void collectPossibleReads(std::set<symbol_t>& symbols) const;
    bool readsAnyOf(const std::set<symbol_t>& symbols) const;

    // A copy of this node sharing its sub-expressions.
    expression_t clone() const;
    // Structural equality of kind, value, symbol and sub-expressions
    // (spans and types are not compared).
    bool equal(const expression_t& other) const;
    // Tree with every identifier of symbol replaced by replacement itself.
    expression_t subst(symbol_t symbol, expression_t replacement) const;

    // Printed form; oldSyntax writes assignments as ":=". Throws
    // std::runtime_error "Strange expression" for a kind it cannot print.
    std::string toString(bool oldSyntax = false) const;

    bool operator==(const expression_t& other) const { return data == other.data; }
    bool operator!=(const expression_t& other) const { return data != other.data; }
    // Node address order; false when either side is empty.
    bool operator<(const expression_t& other) const;

private:
    struct expression_data;
    expression_data* data;

    explicit expression_t(expression_data* data) : data(data) {}
    static expression_t create(kind_t kind, position_t position, int32_t value,
                               uint32_t size, type_t type);
    static void release(expression_data* node);
    static int getPrecedence(kind_t kind);
    void toString(bool oldSyntax, std::string& out) const;
};

std::ostream& operator<<(std::ostream& os, const expression_t& expression);

} // namespace KELM

#endif
