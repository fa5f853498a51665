#ifndef KELM_TYPE_H
#define KELM_TYPE_H

#include "model/kinds.h"
#include "model/position.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace KELM {

class expression_t;
class frame_t;
class symbol_t;

// Counted handle to an immutable type node {kind, span, expression,
// labelled children}. A null handle is a valid value of kind UNKNOWN.
// Handles compare by node identity; "changing" a type builds new nodes.
// Include "model/expression.h" to use getExpression, getRange and subst.
class type_t {
public:
    type_t() : data(nullptr) {}
    type_t(const type_t& other);
    type_t(type_t&& other) noexcept : data(other.data) { other.data = nullptr; }
    ~type_t();
    type_t& operator=(const type_t& other);
    type_t& operator=(type_t&& other) noexcept;

    // Creators: each returns a new node with count 1 at the given span.

    // A node of that kind without children.
    static type_t createPrimitive(kind_t kind, position_t position = position_t());
    // A prefix (or REF) node with this type as child 0.
    type_t createPrefix(kind_t kind, position_t position = position_t()) const;
    // A LABEL node whose child 0 is this type, labelled name.
    type_t createLabel(const std::string& name, position_t position = position_t()) const;
    // An ARRAY node of this element type and the given size type.
    type_t createArray(type_t size, position_t position = position_t()) const;
    // A RANGE node {base, UNKNOWN carrying lower, UNKNOWN carrying upper}.
    static type_t createRange(type_t base, expression_t lower, expression_t upper,
                              position_t position = position_t());
    // A STRUCT node; fields and names are parallel vectors.
    static type_t createRecord(const std::vector<type_t>& fields,
                               const std::vector<std::string>& names,
                               position_t position = position_t());
    // A FUNCTION node: return type, then the labelled parameters.
    static type_t createFunction(type_t ret, const std::vector<type_t>& parameters,
                                 const std::vector<std::string>& names,
                                 position_t position = position_t());
    // A TYPEDEF node with one child labelled name.
    static type_t createTypeDef(const std::string& name, type_t type,
                                position_t position = position_t());
    // INSTANCE / PROCESS node: one child (name, type) per symbol of the frame.
    static type_t createInstance(frame_t frame, position_t position = position_t());
    static type_t createProcess(frame_t frame, position_t position = position_t());
    // A PARAMETRIC_PROCESS node sharing this node's children. Not null.
    type_t cloneChildren(position_t position = position_t()) const;

    // Accessors of this node (no looking through).
    kind_t getKind() const;         // UNKNOWN for a null handle
    position_t getPosition() const; // not null
    uint32_t getSize() const;       // 0 for a null handle
    type_t operator[](uint32_t i) const;         // i < getSize()
    const std::string& getLabel(uint32_t i) const; // i < getSize()
    expression_t getExpression() const;          // not null

    bool isUnknown() const;
    bool isPrefix() const;

    // Kind test looking through prefixes, RANGE, REF and LABEL.
    bool is(kind_t kind) const;
    bool isIntegral() const;   // INT or BOOL
    bool isInvariant() const;  // INVARIANT or integral
    bool isGuard() const;      // GUARD or invariant
    bool isConstraint() const; // CONSTRAINT or guard
    bool isFormula() const;    // FORMULA or constraint

    // Removes prefixes, ranges, labels and references (null stays null).
    type_t strip() const;
    // strip, then the stripped element type while it is an ARRAY.
    type_t stripArray() const;

    // These look through prefixes, LABEL and REF but not RANGE.
    type_t getArraySize() const;                   // of an array
    uint32_t getRecordSize() const;                // of a record, process, instance or function
    const std::string& getRecordLabel(uint32_t i) const;

    // Index of the child of strip() labelled name (first match), or -1.
    int32_t findIndexOf(const std::string& name) const;
    // Bounds (lower, upper) of the first RANGE met along child 0.
    std::pair<expression_t, expression_t> getRange() const;
    // Element type of an array, keeping the array's prefixes.
    type_t getSub() const;
    // Type of field i of a record, keeping the record's prefixes.
    type_t getSub(uint32_t i) const;

    // Copy in which LABEL names equal to from become to.
    type_t rename(const std::string& from, const std::string& to) const;
    // Copy in which every bound or size expression has symbol replaced.
    type_t subst(symbol_t symbol, expression_t expression) const;

    std::string toString() const;

    bool operator==(const type_t& other) const { return data == other.data; }
    bool operator!=(const type_t& other) const { return data != other.data; }
    bool operator<(const type_t& other) const;

private:
    struct type_data;
    type_data* data;

    explicit type_t(type_data* data) : data(data) {}
    static type_t create(kind_t kind, position_t position, uint32_t size);
    void setChild(uint32_t i, const std::string& label, type_t type);
    void toString(std::string& out) const;
};

std::ostream& operator<<(std::ostream& os, const type_t& type);

} // namespace KELM

#endif
