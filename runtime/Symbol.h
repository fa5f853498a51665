#ifndef TEMPEX_RUNTIME_SYMBOL_H
#define TEMPEX_RUNTIME_SYMBOL_H

// The compile-time layout tree: one node per declaration of the parsed
// model, with child nodes for array elements, record fields, referenced
// storage, process parameters and declarations, and function locals. The
// compiler gives every node a size and an offset; the absolute offset of a
// node is the variable-table index of its first slot.

#include "base/Object.h"
#include "model/expression.h"
#include "model/statement.h"
#include "model/symbols.h"
#include "model/type.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class Symbol : public base::Object, public KELM::AbstractStatementVisitor {
public:
    /// An empty node: no name, null type, initialiser and symbol, flags
    /// false, numbers 0, no links.
    Symbol();
    /// Releases the child and sibling chains in a loop, so that a long list
    /// of declarations never costs one stack frame per sibling.
    ~Symbol() override;
    Symbol(const Symbol&) = delete;
    Symbol& operator=(const Symbol&) = delete;

    /// Appends a new node (name, type) as the last child; answers it.
    Symbol* addChild(const std::string& name, KELM::type_t type);

    /// Builds the subtree of one declaration below this node and answers
    /// its top node, or null for a declaration that takes no place in the
    /// layout. record is the declaration record (symbol data) or null.
    /// Recurses by the depth of the type.
    Symbol* addDeclaration(const std::string& name, KELM::type_t type, void* record);

    /// addDeclaration of every symbol of the frame in order; each node that
    /// comes back gets the symbol's position and the symbol itself.
    void addFrame(const KELM::frame_t& frame);

    /// The first child that declares symbol, else the same search from the
    /// parent on; null when no ancestor has one.
    Symbol* resolve(const KELM::symbol_t& symbol);

    /// The last child whose field index is index, or null.
    Symbol* getChild(int32_t index);

    /// The sum of the offsets of this node and all its ancestors.
    int32_t getOffset() const;
    /// Sets the relative offset so that getOffset answers absolute.
    void setOffset(int32_t absolute);

    /// Writes the node's line and its subtree to standard output; four
    /// blanks are appended to indent for the children (and stay there).
    void print(std::string& indent) const;

    // Blocks declare their frames, iteration statements their variable.
    int visitBlockStatement(KELM::BlockStatement* statement) override;
    int visitIterationStatement(KELM::IterationStatement* statement) override;

    std::string name;
    KELM::type_t type;
    KELM::expression_t initialiser;
    bool initialised;
    bool parameter;
    bool ref;
    int32_t lower;
    int32_t upper;
    int32_t returnIndex;
    int32_t size;
    int32_t fieldIndex;
    KELM::symbol_t symbol;
    int32_t offset;
    void* declaration; ///< not owned
    Ref<Symbol> firstChild;
    Ref<Symbol> lastChild;
    Ref<Symbol> nextSibling;
    Symbol* parent; ///< not counted

private:
    void printTree(std::ostream& out, std::string& indent) const;
};

#endif
