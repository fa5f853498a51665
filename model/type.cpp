/*
 * Builds and queries immutable type trees of counted nodes, each holding a kind, a source
 * position, an optional expression and a fixed array of labelled child types. The creators
 * allocate a node with create and fill its children through setChild, so subtrees are shared
 * between trees rather than copied. Queries such as is, strip, getSub and getRange walk down child
 * 0 through wrapping nodes to reach the qualified type. rename and subst rebuild the whole tree
 * node by node, and toString prints it as nested parenthesised text.
 */
#include "model/type.h"

#include "model/expression.h"
#include "model/symbols.h"

#include <boost/format.hpp>

#include <cassert>
#include <functional>
#include <memory>
#include <ostream>

namespace KELM {

struct type_t::type_data {
    struct child_t {
        std::string label; // empty when unlabelled
        type_t type;
    };

    // Starts at 1 for the handle create returns; the private type_t constructor does not add to
    // it.
    int32_t count = 1;
    kind_t kind;
    position_t position;
    expression_t expression; // only in the bound children of a RANGE
    uint32_t size;
    // Holds exactly size entries and is null when size is 0, so every index has to stay below
    // size.
    std::unique_ptr<child_t[]> children;

    type_data(kind_t kind, position_t position, uint32_t size)
        : kind(kind), position(position), size(size),
          children(size > 0 ? new child_t[size] : nullptr) {}

    ~type_data() {
        // Children go from the last to the first, then the expression.
        for (uint32_t i = size; i > 0; --i) {
            children[i - 1].label.clear();
            children[i - 1].type = type_t();
        }
    }
};

type_t::type_t(const type_t& other) : data(other.data) {
    if (data) {
        ++data->count;
    }
}

type_t::~type_t() {
    if (data && --data->count == 0) {
        delete data;
    }
}

type_t& type_t::operator=(const type_t& other) {
    // Take the new count before releasing the old one: other may be held
    // only through this node.
    if (other.data) {
        ++other.data->count;
    }
    type_data* old = data;
    data = other.data;
    if (old && --old->count == 0) {
        delete old;
    }
    return *this;
}

type_t& type_t::operator=(type_t&& other) noexcept {
    if (this != &other) {
        type_data* old = data;
        data = other.data;
        other.data = nullptr;
        if (old && --old->count == 0) {
            delete old;
        }
    }
    return *this;
}

type_t type_t::create(kind_t kind, position_t position, uint32_t size) {
    // The private constructor adopts the new node's count of 1 without raising it.
    return type_t(new type_data(kind, position, size));
}

void type_t::setChild(uint32_t i, const std::string& label, type_t type) {
    assert(data && i < data->size);
    data->children[i].label = label;
    data->children[i].type = std::move(type);
}

type_t type_t::createPrimitive(kind_t kind, position_t position) {
    return create(kind, position, 0);
}

type_t type_t::createPrefix(kind_t kind, position_t position) const {
    type_t t = create(kind, position, 1);
    // *this is shared as the child, not copied; the new node adds a reference to it.
    t.setChild(0, std::string(), *this);
    return t;
}

type_t type_t::createLabel(const std::string& name, position_t position) const {
    type_t t = create(LABEL, position, 1);
    t.setChild(0, name, *this);
    return t;
}

type_t type_t::createArray(type_t size, position_t position) const {
    type_t t = create(ARRAY, position, 2);
    t.setChild(0, std::string(), *this);
    t.setChild(1, std::string(), std::move(size));
    return t;
}

type_t type_t::createRange(type_t base, expression_t lower, expression_t upper,
                           position_t position) {
    // Each bound lives in the expression field of a childless UNKNOWN node, which getRange reads
    // back and toString prints in quotes.
    type_t lo = create(UNKNOWN, position, 0);
    lo.data->expression = std::move(lower);
    type_t up = create(UNKNOWN, position, 0);
    up.data->expression = std::move(upper);
    type_t t = create(RANGE, position, 3);
    t.setChild(0, std::string(), std::move(base));
    t.setChild(1, std::string(), std::move(lo));
    t.setChild(2, std::string(), std::move(up));
    return t;
}

type_t type_t::createRecord(const std::vector<type_t>& fields,
                            const std::vector<std::string>& names, position_t position) {
    assert(fields.size() == names.size());
    type_t t = create(STRUCT, position, uint32_t(fields.size()));
    for (uint32_t i = 0; i < fields.size(); ++i) {
        t.setChild(i, names[i], fields[i]);
    }
    return t;
}

type_t type_t::createFunction(type_t ret, const std::vector<type_t>& parameters,
                              const std::vector<std::string>& names, position_t position) {
    assert(parameters.size() == names.size());
    // Child 0 is the unlabelled return type, so parameter i sits at child i + 1; a function with
    // two parameters has size 3.
    type_t t = create(FUNCTION, position, uint32_t(parameters.size() + 1));
    t.setChild(0, std::string(), std::move(ret));
    for (uint32_t i = 0; i < parameters.size(); ++i) {
        t.setChild(i + 1, names[i], parameters[i]);
    }
    return t;
}

type_t type_t::createTypeDef(const std::string& name, type_t type, position_t position) {
    type_t t = create(TYPEDEF, position, 1);
    t.setChild(0, name, std::move(type));
    return t;
}

type_t type_t::createInstance(frame_t frame, position_t position) {
    // Child types are the symbols' types at this moment; a later setType on a symbol leaves this
    // node unchanged.
    type_t t = create(INSTANCE, position, frame.getSize());
    for (uint32_t i = 0; i < frame.getSize(); ++i) {
        symbol_t s = frame[int32_t(i)];
        t.setChild(i, s.getName(), s.getType());
    }
    return t;
}

type_t type_t::createProcess(frame_t frame, position_t position) {
    type_t t = create(PROCESS, position, frame.getSize());
    for (uint32_t i = 0; i < frame.getSize(); ++i) {
        symbol_t s = frame[int32_t(i)];
        t.setChild(i, s.getName(), s.getType());
    }
    return t;
}

type_t type_t::cloneChildren(position_t position) const {
    assert(data);
    // The kind is PARAMETRIC_PROCESS whatever this node's kind is, and the children are the same
    // handles, not copies.
    type_t t = create(PARAMETRIC_PROCESS, position, data->size);
    for (uint32_t i = 0; i < data->size; ++i) {
        t.setChild(i, data->children[i].label, data->children[i].type);
    }
    return t;
}

kind_t type_t::getKind() const {
    // Null handles read as UNKNOWN, matching isUnknown.
    return data ? data->kind : UNKNOWN;
}

position_t type_t::getPosition() const {
    assert(data);
    return data->position;
}

uint32_t type_t::getSize() const {
    return data ? data->size : 0;
}

type_t type_t::operator[](uint32_t i) const {
    assert(data && i < data->size);
    return data->children[i].type;
}

const std::string& type_t::getLabel(uint32_t i) const {
    assert(data && i < data->size);
    return data->children[i].label;
}

expression_t type_t::getExpression() const {
    assert(data);
    return data->expression;
}

bool type_t::isUnknown() const {
    return data == nullptr || data->kind == UNKNOWN;
}

static bool isPrefixKind(kind_t kind) {
    switch (kind) {
    case RATE:
    case ARRAY:
    case RANGE:
    case LABEL:
    case STRUCT:
    case REF:
    case TYPEDEF:
    case PROCESS:
    case PARAMETRIC_PROCESS:
    case INSTANCE:
    case FUNCTION:
        return false;
    default:
        // Any other kind counts as a prefix only when its enum value lies outside the UNKNOWN to
        // FORMULA span.
        return kind < UNKNOWN || kind > FORMULA;
    }
}

bool type_t::isPrefix() const {
    return data && isPrefixKind(data->kind);
}

bool type_t::is(kind_t kind) const {
    // The node's own kind is tested before looking through, so is(LABEL) on a LABEL node is true.
    if (getKind() == kind) {
        return true;
    }
    if (data == nullptr) {
        return false;
    }
    // Prefixes, ranges and the two transparent wrappers all keep the type
    // they qualify in child 0.
    kind_t k = data->kind;
    // Example: for LABEL over RANGE over INT, is(INT) fails at LABEL and at RANGE, recurses down
    // child 0 twice and succeeds at INT. A wrapper with no children ends the search with false.
    if ((isPrefixKind(k) || k == RANGE || k == REF || k == LABEL) && data->size > 0) {
        return data->children[0].type.is(kind);
    }
    return false;
}

bool type_t::isIntegral() const {
    // Each of these tests widens the previous one, so an INT type also passes isInvariant,
    // isGuard, isConstraint and isFormula.
    return is(INT) || is(BOOL);
}

bool type_t::isInvariant() const {
    return is(INVARIANT) || isIntegral();
}

bool type_t::isGuard() const {
    return is(GUARD) || isInvariant();
}

bool type_t::isConstraint() const {
    return is(CONSTRAINT) || isGuard();
}

bool type_t::isFormula() const {
    return is(FORMULA) || isConstraint();
}

// Prefixes, ranges and the two transparent wrappers keep the type they
// qualify in child 0.
static bool looksThrough(kind_t kind) {
    return isPrefixKind(kind) || kind == RANGE || kind == LABEL || kind == REF;
}

// As looksThrough, but a range is an answer of its own.
static bool wraps(kind_t kind) {
    return isPrefixKind(kind) || kind == LABEL || kind == REF;
}

type_t type_t::strip() const {
    type_t t = *this;
    // The size check stops at a childless wrapping kind instead of indexing an empty array; LABEL
    // over RANGE over INT strips to the INT node.
    while (t.data && looksThrough(t.data->kind) && t.data->size > 0) {
        t = t.data->children[0].type;
    }
    return t;
}

type_t type_t::stripArray() const {
    type_t t = strip();
    // Each element type is stripped again, so prefixes between nested arrays are skipped too.
    while (t.data && t.data->kind == ARRAY) {
        t = t.data->children[0].type.strip();
    }
    return t;
}

type_t type_t::getArraySize() const {
    const type_data* n = data;
    // The walk stops at the first node that is not a prefix, LABEL or REF, so a RANGE stops it;
    // that node has to be an ARRAY, whose child 1 is the size type.
    while (wraps(n->kind)) {
        n = n->children[0].type.data;
    }
    assert(n->kind == ARRAY);
    return n->children[1].type;
}

uint32_t type_t::getRecordSize() const {
    const type_data* n = data;
    // Unlike getArraySize, a null node or a childless wrapper ends this walk, and a null result
    // gives 0.
    while (n && wraps(n->kind) && n->size > 0) {
        n = n->children[0].type.data;
    }
    return n ? n->size : 0;
}

const std::string& type_t::getRecordLabel(uint32_t i) const {
    const type_data* n = data;
    while (wraps(n->kind)) {
        n = n->children[0].type.data;
    }
    assert(i < n->size);
    return n->children[i].label;
}

int32_t type_t::findIndexOf(const std::string& name) const {
    type_t t = strip();
    // getSize of a null stripped handle is 0, so a null type yields -1. For a FUNCTION the match
    // is a child index, one above the parameter's position.
    for (uint32_t i = 0; i < t.getSize(); ++i) {
        if (t.data->children[i].label == name) {
            return int32_t(i);
        }
    }
    return -1;
}

std::pair<expression_t, expression_t> type_t::getRange() const {
    const type_data* n = data;
    // Every kind is looked through here, not only wrappers; the assert requires a child 0 at each
    // step before a RANGE is met.
    while (n->kind != RANGE) {
        assert(n->size > 0);
        n = n->children[0].type.data;
    }
    // Children 1 and 2 are the UNKNOWN bound holders built by createRange.
    return {n->children[1].type.getExpression(), n->children[2].type.getExpression()};
}

type_t type_t::getSub() const {
    assert(data);
    // LABEL and REF are dropped from the result, while each prefix is rebuilt around the element
    // type at the default position. Example: prefix P over ARRAY of INT gives P over INT.
    if (data->kind == LABEL || data->kind == REF) {
        return data->children[0].type.getSub();
    }
    if (isPrefixKind(data->kind)) {
        return data->children[0].type.getSub().createPrefix(data->kind);
    }
    assert(data->kind == ARRAY);
    return data->children[0].type;
}

type_t type_t::getSub(uint32_t i) const {
    assert(data);
    if (data->kind == LABEL || data->kind == REF) {
        return data->children[0].type.getSub(i);
    }
    if (isPrefixKind(data->kind)) {
        return data->children[0].type.getSub(i).createPrefix(data->kind);
    }
    // Children are indexed directly, so for a FUNCTION index 0 is the return type and parameters
    // start at 1.
    assert(i < data->size);
    return data->children[i].type;
}

type_t type_t::rename(const std::string& from, const std::string& to) const {
    if (data == nullptr) {
        return type_t();
    }
    // Every node is rebuilt even when no label matches, so the result shares no nodes with this
    // tree and compares unequal to it.
    type_t t = create(data->kind, data->position, data->size);
    t.data->expression = data->expression;
    for (uint32_t i = 0; i < data->size; ++i) {
        t.setChild(i, data->children[i].label, data->children[i].type.rename(from, to));
    }
    // Only the label of a LABEL node's child 0 changes; record fields, parameters and typedef
    // names keep their labels.
    if (data->kind == LABEL && data->children[0].label == from) {
        t.data->children[0].label = to;
    }
    return t;
}

type_t type_t::subst(symbol_t symbol, expression_t expression) const {
    if (data == nullptr) {
        return type_t();
    }
    type_t t = create(data->kind, data->position, data->size);
    for (uint32_t i = 0; i < data->size; ++i) {
        t.setChild(i, data->children[i].label,
                   data->children[i].type.subst(symbol, expression));
    }
    // Only nodes that carry an expression are substituted; the others are rebuilt without one.
    if (!data->expression.empty()) {
        t.data->expression = data->expression.subst(symbol, expression);
    }
    return t;
}

// The word written for a type node, or null for a kind without one.
static const char* typeWord(kind_t kind) {
    switch (kind) {
    case RATE: return "rate";
    case CONSTANT: return "const";
    case ARRAY: return "array";
    case UNKNOWN: return "unknown";
    case VOID: return "void";
    case CLOCK: return "clock";
    case INT: return "int";
    case BOOL: return "bool";
    case SCALAR: return "scalar";
    case LOCATION: return "location";
    case CHANNEL: return "channel";
    case COST: return "cost";
    case INVARIANT: return "invariant";
    case GUARD: return "guard";
    case DIFF: return "diff";
    case CONSTRAINT: return "constraint";
    case FORMULA: return "formula";
    case RANGE: return "range";
    case LABEL: return "label";
    case STRUCT: return "struct";
    case REF: return "ref";
    case URGENT: return "urgent";
    case COMMITTED: return "committed";
    case BROADCAST: return "broadcast";
    case TYPEDEF: return "def";
    case PROCESS: return "process";
    case INSTANCE: return "instance";
    case FUNCTION: return "function";
    default: return nullptr;
    }
}

void type_t::toString(std::string& out) const {
    if (data == nullptr) {
        out += "unknown";
        return;
    }
    // A node with an expression prints only the quoted expression, ignoring its kind and children,
    // so range bounds appear as quoted text.
    if (!data->expression.empty()) {
        out += '"';
        out += data->expression.toString(false);
        out += '"';
        return;
    }
    out += '(';
    if (const char* word = typeWord(data->kind)) {
        out += word;
    } else {
        // Kinds without a word print as type(n), with n the kind's integer value.
        out += (boost::format("type(%1%)") % int(data->kind)).str();
    }
    // Example: createLabel("x") over an INT primitive prints as (label x:(int)).
    for (uint32_t i = 0; i < data->size; ++i) {
        out += ' ';
        const std::string& label = data->children[i].label;
        if (!label.empty()) {
            out += label;
            out += ':';
        }
        data->children[i].type.toString(out);
    }
    out += ')';
}

std::string type_t::toString() const {
    std::string out;
    toString(out);
    return out;
}

bool type_t::operator<(const type_t& other) const {
    // std::less gives a total order on node addresses, so types key ordered containers by
    // identity, not by structure.
    return std::less<const type_data*>()(data, other.data);
}

std::ostream& operator<<(std::ostream& os, const type_t& type) {
    return os << type.toString();
}

} // namespace KELM
