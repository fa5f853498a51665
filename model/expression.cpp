/*
 * Expression trees are built here as shared, reference-counted nodes. Each expression_t handle
 * points at an expression_data node whose count tracks the handles sharing it; release frees dead
 * subtrees with a loop instead of recursion. The factories size a node's sub-expression slots by
 * kind and then fill them. The symbol queries walk those slots to find what an expression names,
 * writes or reads, and use a function's record at calls. The rest copies, compares, substitutes
 * and prints trees, using operator precedence to decide where parentheses go.
 */
#include "model/expression.h"

#include "model/statement.h"

#include <cassert>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace KELM {

// One node shared by all handles that point at it. count is the number of those handles and starts
// at 1 for the handle the factory returns.
struct expression_t::expression_data {
    int32_t count = 1;
    position_t position;
    kind_t kind;
    // Holds the constant for CONSTANT, the member index for DOT, the direction for SYNC, and the
    // slot count for nodes built by createNary.
    int32_t value;
    symbol_t symbol; // of an IDENTIFIER
    type_t type;
    // Number of slots in subs; subs is null when it is 0.
    uint32_t size;
    std::unique_ptr<expression_t[]> subs;

    // The slots start as empty handles; each factory fills them after the node exists.
    expression_data(kind_t kind, position_t position, int32_t value, uint32_t size, type_t type)
        : position(position), kind(kind), value(value), type(std::move(type)), size(size),
          subs(size > 0 ? new expression_t[size] : nullptr) {}
};

// Number of sub-expressions a node of this kind has.
[[maybe_unused]] static uint32_t operandCount(kind_t kind, int32_t value) {
    // Only the assert in create uses this. LIST and CALL have no fixed count, so their value must
    // equal their slot count, which createNary ensures.
    switch (kind) {
    case PLUS: case MINUS: case MULT: case DIV: case MOD:
    case BIT_AND: case BIT_OR: case BIT_XOR: case BIT_LSHIFT: case BIT_RSHIFT:
    case BOOL_AND: case BOOL_OR: case MIN: case MAX:
    case LT: case LEQ: case EQ: case NEQ: case GEQ: case GT:
    case FORALL: case EXISTS:
    case ASSIGNMENT: case ASSPLUS: case ASSMINUS: case ASSDIV: case ASSMOD:
    case ASSMULT: case ASSAND: case ASSOR: case ASSXOR: case ASSLSHIFT: case ASSRSHIFT:
    case LEADSTO: case A_U: case A_W: case ARRAY: case COMMA:
        return 2;
    case RATE: case NOT: case EF: case EG: case AF: case AG: case CONTROL:
    case POSTINCREMENT: case PREINCREMENT: case POSTDECREMENT: case PREDECREMENT:
    case UNARY_MINUS: case DOT: case SYNC:
        return 1;
    case INLINEIF:
        return 3;
    case LIST: case CALL:
        return uint32_t(value);
    default:
        return 0;
    }
}

// Handles

expression_t::expression_t(const expression_t& other) : data(other.data) {
    // A copy shares the node and raises its count; copying an empty handle gives another empty
    // handle.
    if (data) {
        ++data->count;
    }
}

expression_t::~expression_t() {
    // Only the last handle to go frees the node, and release also frees everything below it that
    // this death leaves unowned.
    if (data && --data->count == 0) {
        release(data);
    }
}

expression_t& expression_t::operator=(const expression_t& other) {
    // Take the new count before releasing the old one: other may be held
    // only through the old node.
    if (other.data) {
        ++other.data->count;
    }
    expression_data* old = data;
    data = other.data;
    if (old && --old->count == 0) {
        release(old);
    }
    return *this;
}

expression_t& expression_t::operator=(expression_t&& other) noexcept {
    // The guard matters: on self-move the code below would null this handle and drop the count,
    // losing the node. Otherwise ownership moves without a count change, and other is left empty.
    if (this != &other) {
        expression_data* old = data;
        data = other.data;
        other.data = nullptr;
        if (old && --old->count == 0) {
            release(old);
        }
    }
    return *this;
}

// Frees a node whose count reached zero, and every node that dies with it,
// without recursion: a left-nested sum of many thousand terms is valid input.
void expression_t::release(expression_data* node) {
    // pending holds only subtrees that must wait their turn. A chain needs no stack, because one
    // dying child per node is carried in next.
    std::vector<expression_data*> pending;
    while (node) {
        expression_data* next = nullptr;
        // Slots are taken from the last one down, so the last dying non-leaf becomes next and any
        // earlier ones are pushed. For ((a+b)+c)+d, d is a leaf deleted at once and (a+b)+c
        // becomes next, so pending stays empty all the way down.
        for (uint32_t i = node->size; i > 0; --i) {
            expression_data* sub = node->subs[i - 1].data;
            // The slot is nulled before delete node, so the slot array's destructors see empty
            // handles and never recurse.
            node->subs[i - 1].data = nullptr;
            // A sub still held elsewhere only loses this one count and stays alive.
            if (sub == nullptr || --sub->count > 0) {
                continue;
            }
            if (sub->size == 0) {
                delete sub; // a leaf: nothing below it
            } else if (next == nullptr) {
                next = sub; // a chain goes on without touching pending
            } else {
                pending.push_back(sub);
            }
        }
        delete node; // its slots are empty now; symbol and type go with it
        if (next == nullptr && !pending.empty()) {
            next = pending.back();
            pending.pop_back();
        }
        node = next;
    }
}

// Factories

expression_t expression_t::create(kind_t kind, position_t position, int32_t value,
                                  uint32_t size, type_t type) {
    // Catches a slot count that does not fit the kind, such as a binary kind built with three
    // slots.
    assert(size == operandCount(kind, value));
    return expression_t(new expression_data(kind, position, value, size, std::move(type)));
}

expression_t expression_t::createConstant(int32_t value, position_t position) {
    return create(CONSTANT, position, value, 0, type_t::createPrimitive(INT));
}

expression_t expression_t::createIdentifier(symbol_t symbol, position_t position) {
    // An empty symbol gives an untyped identifier; otherwise the node takes the symbol's type at
    // creation.
    type_t type = symbol == symbol_t() ? type_t() : symbol.getType();
    expression_t e = create(IDENTIFIER, position, 0, 0, std::move(type));
    e.data->symbol = std::move(symbol);
    return e;
}

expression_t expression_t::createUnary(kind_t kind, expression_t operand, position_t position,
                                       type_t type) {
    expression_t e = create(kind, position, 0, 1, std::move(type));
    e.data->subs[0] = std::move(operand);
    return e;
}

expression_t expression_t::createBinary(kind_t kind, expression_t left, expression_t right,
                                        position_t position, type_t type) {
    expression_t e = create(kind, position, 0, 2, std::move(type));
    e.data->subs[0] = std::move(left);
    e.data->subs[1] = std::move(right);
    return e;
}

expression_t expression_t::createTernary(kind_t kind, expression_t first, expression_t second,
                                         expression_t third, position_t position, type_t type) {
    expression_t e = create(kind, position, 0, 3, std::move(type));
    e.data->subs[0] = std::move(first);
    e.data->subs[1] = std::move(second);
    e.data->subs[2] = std::move(third);
    return e;
}

expression_t expression_t::createNary(kind_t kind, const std::vector<expression_t>& subs,
                                      position_t position, type_t type) {
    uint32_t n = uint32_t(subs.size());
    // The count goes into value as well as size, so operandCount agrees for LIST and CALL. The
    // subs are copied and shared rather than moved, because the vector is const.
    expression_t e = create(kind, position, int32_t(n), n, std::move(type));
    for (uint32_t i = 0; i < n; ++i) {
        e.data->subs[i] = subs[i];
    }
    return e;
}

expression_t expression_t::createDot(expression_t operand, int32_t index, position_t position,
                                     type_t type) {
    // index picks the member; the printer passes it to getRecordLabel of the operand's type.
    expression_t e = create(DOT, position, index, 1, std::move(type));
    e.data->subs[0] = std::move(operand);
    return e;
}

expression_t expression_t::createSync(expression_t channel, int32_t direction,
                                      position_t position) {
    // The printer shows direction 0 as '?' and 1 as '!', and prints no mark for other values.
    expression_t e = create(SYNC, position, direction, 1, type_t());
    e.data->subs[0] = std::move(channel);
    return e;
}

expression_t expression_t::createDeadlock(position_t position) {
    return create(DEADLOCK, position, 0, 0, type_t::createPrimitive(CONSTRAINT));
}

// Accessors

kind_t expression_t::getKind() const {
    assert(data);
    return data->kind;
}

position_t expression_t::getPosition() const {
    assert(data);
    return data->position;
}

int32_t expression_t::getValue() const {
    assert(data);
    return data->value;
}

int32_t expression_t::getIndex() const {
    return getValue();
}

int32_t expression_t::getSync() const {
    return getValue();
}

type_t expression_t::getType() const {
    assert(data);
    return data->type;
}

void expression_t::setType(type_t type) {
    assert(data);
    data->type = std::move(type);
}

uint32_t expression_t::getSize() const {
    // Unlike the other accessors this accepts an empty handle and returns 0, so walks over slots
    // can skip empty subs.
    return data ? data->size : 0;
}

expression_t& expression_t::operator[](uint32_t i) {
    assert(data && i < data->size);
    return data->subs[i];
}

const expression_t& expression_t::operator[](uint32_t i) const {
    assert(data && i < data->size);
    return data->subs[i];
}

// Returns a handle that shares the sub-node and raises its count, not a copy of the tree.
expression_t expression_t::get(uint32_t i) const {
    return (*this)[i];
}

bool expression_t::operator<(const expression_t& other) const {
    // Orders by node identity, not content: two separately built equal trees get distinct places,
    // while handles to one node are equivalent.
    return data && other.data && std::less<const expression_data*>()(data, other.data);
}

// Symbol queries

static bool isAssignment(kind_t kind) {
    // Counts every kind whose enumerator lies between ASSIGNMENT and ASSRSHIFT, so the assignment
    // kinds must stay contiguous in kind_t.
    return kind >= ASSIGNMENT && kind <= ASSRSHIFT;
}

// Follows the slot that names the storage: the target of an assignment, the base of an array
// access, the record of DOT, the channel of SYNC, the function of CALL. For INLINEIF and COMMA it
// takes slot 1, the true branch and the right side. For a[i].x = 3 it goes ASSIGNMENT, DOT, ARRAY,
// IDENTIFIER and returns a. Post-increments and arithmetic yield an empty symbol.
symbol_t expression_t::getSymbol() const {
    const expression_t* e = this;
    while (e->data) {
        kind_t k = e->data->kind;
        if (isAssignment(k) || k == ARRAY || k == PREINCREMENT || k == PREDECREMENT ||
            k == DOT || k == SYNC || k == CALL) {
            e = &e->data->subs[0];
        } else if (k == INLINEIF || k == COMMA) {
            e = &e->data->subs[1];
        } else if (k == IDENTIFIER) {
            return e->data->symbol;
        } else {
            break;
        }
    }
    return symbol_t();
}

// Works like getSymbol, but both branches of an inline-if count: it recurses into the true branch
// and loops on the false one. It does not look through CALL. For (c ? x : y[2]) = 0 on its left
// side it adds x and y, but not c.
void expression_t::collectLvalueSymbols(std::set<symbol_t>& symbols) const {
    const expression_t* e = this;
    while (e->data) {
        kind_t k = e->data->kind;
        if (isAssignment(k) || k == ARRAY || k == PREINCREMENT || k == PREDECREMENT ||
            k == DOT || k == SYNC) {
            e = &e->data->subs[0];
        } else if (k == IDENTIFIER) {
            if (e->data->symbol != symbol_t()) {
                symbols.insert(e->data->symbol);
            }
            return;
        } else if (k == INLINEIF) {
            e->data->subs[1].collectLvalueSymbols(symbols);
            e = &e->data->subs[2];
        } else if (k == COMMA) {
            e = &e->data->subs[1];
        } else {
            return;
        }
    }
}

// Whether the two sets share a symbol. The walk goes over the smaller set
// and looks each of its symbols up in the larger one: an expression collects
// a handful of symbols, while the set it is tested against may hold every
// variable of the system.
static bool meets(const std::set<symbol_t>& found, const std::set<symbol_t>& symbols) {
    // With found holding 2 symbols and symbols holding 500, the loop makes two lookups in the
    // large set. When the sizes are equal, found is walked.
    const std::set<symbol_t>& walked = found.size() <= symbols.size() ? found : symbols;
    const std::set<symbol_t>& searched = found.size() <= symbols.size() ? symbols : found;
    for (const symbol_t& s : walked) {
        if (searched.count(s) > 0) {
            return true;
        }
    }
    return false;
}

bool expression_t::designatesAnyOf(const std::set<symbol_t>& symbols) const {
    std::set<symbol_t> found;
    collectLvalueSymbols(found);
    return meets(found, symbols);
}

// A type is constant when its own node is a const prefix, when it is a
// record of constant fields only, or when the type it wraps is constant.
static bool isConstantType(const type_t& type) {
    // A record with no fields counts as constant, since the loop finds nothing to refuse.
    if (type.getKind() == CONSTANT) {
        return true;
    }
    if (type.getKind() == STRUCT) {
        for (uint32_t i = 0; i < type.getSize(); ++i) {
            if (!isConstantType(type[i])) {
                return false;
            }
        }
        return true;
    }
    // Other kinds look only through their first sub-type; a type with no sub-types is not
    // constant.
    return type.getSize() > 0 && isConstantType(type[0]);
}

// The record of the function that a call's first sub-expression names, or
// null when the call is not of a declared function.
static FunctionRecord* calledFunction(const expression_t& call, symbol_t& function) {
    // The out parameter is set even when the result is null. A symbol of FUNCTION type has its
    // data read as a FunctionRecord.
    function = call[0].getSymbol();
    if (function == symbol_t() || !function.getType().is(FUNCTION)) {
        return nullptr;
    }
    return static_cast<FunctionRecord*>(function.getData());
}

void expression_t::collectPossibleWrites(std::set<symbol_t>& symbols) const {
    if (data == nullptr) {
        return;
    }
    // Sub-expressions come first, so writes nested inside a target are found too. For a[i++] = 0
    // this adds i from the increment, then a from the assignment's target.
    for (uint32_t i = 0; i < data->size; ++i) {
        data->subs[i].collectPossibleWrites(symbols);
    }
    kind_t k = data->kind;
    if (isAssignment(k) || k == POSTINCREMENT || k == PREINCREMENT || k == POSTDECREMENT ||
        k == PREDECREMENT) {
        data->subs[0].collectLvalueSymbols(symbols);
    } else if (k == CALL && data->size > 0) {
        symbol_t function;
        if (FunctionRecord* record = calledFunction(*this, function)) {
            // The record's changes set is added whole, whatever arguments the call passes.
            symbols.insert(record->changes.begin(), record->changes.end());
            // Arguments passed to non-constant reference parameters.
            type_t type = function.getType();
            // Type slot j is paired with argument slot j, both counting after slot 0. The bound on
            // data->size stops at a call with fewer arguments than the type has parameters.
            for (uint32_t j = 1; j < type.getSize() && j < data->size; ++j) {
                type_t parameter = type[j];
                if (parameter.is(REF) && !isConstantType(parameter)) {
                    data->subs[j].collectLvalueSymbols(symbols);
                }
            }
        }
    }
}

bool expression_t::writesAnyOf(const std::set<symbol_t>& symbols) const {
    std::set<symbol_t> found;
    collectPossibleWrites(found);
    return meets(found, symbols);
}

// Is false for expressions that only read, such as x + 1, and for calls whose record lists no
// changes and which pass nothing to a non-constant reference parameter.
bool expression_t::writesAnything() const {
    std::set<symbol_t> found;
    collectPossibleWrites(found);
    return !found.empty();
}

// Every identifier counts as read, including assignment targets, so x = y yields both x and y. A
// call adds the function's depends set, and the function's own name is added through its
// identifier in slot 0.
void expression_t::collectPossibleReads(std::set<symbol_t>& symbols) const {
    if (data == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < data->size; ++i) {
        data->subs[i].collectPossibleReads(symbols);
    }
    if (data->kind == IDENTIFIER) {
        if (data->symbol != symbol_t()) {
            symbols.insert(data->symbol);
        }
    } else if (data->kind == CALL && data->size > 0) {
        symbol_t function;
        if (FunctionRecord* record = calledFunction(*this, function)) {
            symbols.insert(record->depends.begin(), record->depends.end());
        }
    }
}

bool expression_t::readsAnyOf(const std::set<symbol_t>& symbols) const {
    std::set<symbol_t> found;
    collectPossibleReads(found);
    return meets(found, symbols);
}

// Copies, comparison and substitution. Like the printer these recurse; the
// expression builder bounds how deeply the trees it makes nest.

expression_t expression_t::clone() const {
    // Shallow: only the root is new and its slots share the original's sub-nodes. This lets subst
    // and setType change the copy's root without touching the original.
    assert(data);
    expression_t e = create(data->kind, data->position, data->value, data->size, data->type);
    e.data->symbol = data->symbol;
    for (uint32_t i = 0; i < data->size; ++i) {
        e.data->subs[i] = data->subs[i];
    }
    return e;
}

bool expression_t::equal(const expression_t& other) const {
    // Compares kind, value, symbol and shape only; type and position are ignored. Handles to the
    // same node match at once, and an empty handle matches only another empty one.
    if (data == other.data) {
        return true;
    }
    if (data == nullptr || other.data == nullptr) {
        return false;
    }
    if (data->size != other.data->size || data->kind != other.data->kind ||
        data->value != other.data->value || data->symbol != other.data->symbol) {
        return false;
    }
    for (uint32_t i = 0; i < data->size; ++i) {
        if (!data->subs[i].equal(other.data->subs[i])) {
            return false;
        }
    }
    return true;
}

// Every inner node on the way is rebuilt through clone even if nothing below it matches. Leaves
// that do not match are shared as they are, and each match shares the one replacement node.
expression_t expression_t::subst(symbol_t symbol, expression_t replacement) const {
    if (data == nullptr) {
        return expression_t();
    }
    if (data->kind == IDENTIFIER && data->symbol == symbol) {
        return replacement;
    }
    if (data->size == 0) {
        return *this;
    }
    expression_t e = clone();
    for (uint32_t i = 0; i < data->size; ++i) {
        e.data->subs[i] = data->subs[i].subst(symbol, replacement);
    }
    return e;
}

// Printing

int expression_t::getPrecedence(kind_t kind) {
    // A higher number binds tighter. The printer compares a node's number with its operand's to
    // decide on parentheses, and a kind without an entry throws.
    switch (kind) {
    case IDENTIFIER: case CONSTANT: case DEADLOCK: case CALL:
        return 110;
    case RATE: case ARRAY: case POSTINCREMENT: case PREINCREMENT:
    case POSTDECREMENT: case PREDECREMENT: case DOT:
        return 100;
    case NOT: case UNARY_MINUS:
        return 90;
    case MULT: case DIV: case MOD:
        return 80;
    case PLUS: case MINUS:
        return 70;
    case BIT_LSHIFT: case BIT_RSHIFT:
        return 60;
    case MIN: case MAX:
        return 55;
    case LT: case LEQ: case GEQ: case GT:
        return 50;
    case EQ: case NEQ:
        return 40;
    case BIT_AND:
        return 37;
    case BIT_XOR:
        return 35;
    case BIT_OR:
        return 30;
    case BOOL_AND:
        return 25;
    case BOOL_OR:
        return 20;
    case INLINEIF:
        return 15;
    case ASSIGNMENT: case ASSPLUS: case ASSMINUS: case ASSDIV: case ASSMOD:
    case ASSMULT: case ASSAND: case ASSOR: case ASSXOR: case ASSLSHIFT: case ASSRSHIFT:
        return 10;
    case FORALL: case EXISTS:
        return 8;
    case A_U: case A_W:
        return 7;
    case EF: case EG: case AF: case AG:
        return 6;
    case LEADSTO:
        return 5;
    case COMMA:
        return 4;
    case SYNC:
        return 0;
    case LIST:
        return -1;
    default:
        throw std::runtime_error("Strange expression");
    }
}

// Non-null exactly for the infix binary kinds printed as left, operator, right. oldSyntax changes
// only plain assignment.
static const char* operatorText(kind_t kind, bool oldSyntax) {
    switch (kind) {
    case PLUS: return " + ";
    case MINUS: return " - ";
    case MULT: return " * ";
    case DIV: return " / ";
    case MOD: return " % ";
    case BIT_AND: return " & ";
    case BIT_OR: return " | ";
    case BIT_XOR: return " ^ ";
    case BIT_LSHIFT: return " << ";
    case BIT_RSHIFT: return " >> ";
    case BOOL_AND: return " && ";
    case BOOL_OR: return " || ";
    case MIN: return " <? ";
    case MAX: return " >? ";
    case LT: return " < ";
    case LEQ: return " <= ";
    case EQ: return " == ";
    case NEQ: return " != ";
    case GEQ: return " >= ";
    case GT: return " > ";
    case ASSIGNMENT: return oldSyntax ? " := " : " = ";
    case ASSPLUS: return " += ";
    case ASSMINUS: return " -= ";
    case ASSDIV: return " /= ";
    case ASSMOD: return " %= ";
    case ASSMULT: return " *= ";
    case ASSAND: return " &= ";
    case ASSOR: return " |= ";
    case ASSXOR: return " ^= ";
    case ASSLSHIFT: return " <<= ";
    case ASSRSHIFT: return " >>= ";
    default: return nullptr;
    }
}

// Appends to out instead of building a string per node; an empty handle appends nothing.
void expression_t::toString(bool oldSyntax, std::string& out) const {
    if (data == nullptr) {
        return;
    }
    const kind_t kind = data->kind;
    const expression_t* subs = data->subs.get();
    // CONTROL is handled before getPrecedence, which has no entry for it and would throw.
    if (kind == CONTROL) {
        out += "control (";
        subs[0].toString(oldSyntax, out);
        out += ") ";
        return;
    }
    const int p = getPrecedence(kind);

    // Prints sub-expression i, in parentheses when its precedence is below
    // p (or also at p, when atOrBelow is set).
    auto operand = [&](uint32_t i, bool atOrBelow) {
        const expression_t& e = subs[i];
        bool parens = e.data && (atOrBelow ? getPrecedence(e.data->kind) <= p
                                           : getPrecedence(e.data->kind) < p);
        if (parens) {
            out += '(';
        }
        e.toString(oldSyntax, out);
        if (parens) {
            out += ')';
        }
    };

    if (const char* text = operatorText(kind, oldSyntax)) {
        // Left-nested chains need no parentheses, right-nested ones do.
        operand(0, false);
        out += text;
        operand(1, true);
        return;
    }
    switch (kind) {
    case RATE:
        subs[0].toString(oldSyntax, out);
        // RATE prints its operand bare, even where a looser operand would need parentheses.
        out += '\'';
        break;
    case NOT:
        out += '!';
        operand(0, false);
        break;
    case UNARY_MINUS:
        out += '-';
        operand(0, false);
        break;
    case PREINCREMENT:
        out += "++";
        operand(0, false);
        break;
    case PREDECREMENT:
        out += "--";
        operand(0, false);
        break;
    case POSTINCREMENT:
        operand(0, false);
        out += "++";
        break;
    case POSTDECREMENT:
        operand(0, false);
        out += "--";
        break;
    case FORALL:
    case EXISTS: {
        // Slot 0 must hold a node whose symbol is the bound variable; its name and type are
        // printed, not its expression form.
        symbol_t bound = subs[0].data->symbol;
        out += kind == FORALL ? "forall (" : "exists (";
        out += bound.getName();
        out += ':';
        out += bound.getType().toString();
        out += ") ";
        subs[1].toString(oldSyntax, out);
        break;
    }
    case EF:
    case EG:
    case AF:
    case AG:
        // Kinds map to text as EF to E<>, EG to E[], AF to A<>, and AG to A[].
        out += kind == EF ? "E<> " : kind == EG ? "E[] " : kind == AF ? "A<> " : "A[] ";
        subs[0].toString(oldSyntax, out);
        break;
    case LEADSTO:
        subs[0].toString(oldSyntax, out);
        out += " --> ";
        subs[1].toString(oldSyntax, out);
        break;
    case A_U:
    case A_W:
        out += "A[";
        subs[0].toString(oldSyntax, out);
        out += kind == A_U ? " U " : " W ";
        subs[1].toString(oldSyntax, out);
        out += "] ";
        break;
    case IDENTIFIER:
        out += data->symbol.getName();
        break;
    case CONSTANT:
        out += std::to_string(data->value);
        break;
    case ARRAY:
        operand(0, false);
        out += '[';
        subs[1].toString(oldSyntax, out);
        out += ']';
        break;
    case LIST:
        out += "{ ";
        for (uint32_t i = 0; i < data->size; ++i) {
            if (i > 0) {
                out += ", ";
            }
            subs[i].toString(oldSyntax, out);
        }
        out += " }";
        break;
    case DOT: {
        // Only a member of a record or a process has a name to print.
        type_t type = subs[0].data ? subs[0].data->type : type_t();
        // A DOT on any other operand type prints nothing at all, not even the operand.
        if (type.is(PROCESS) || type.is(STRUCT)) {
            operand(0, false);
            out += '.';
            out += type.getRecordLabel(uint32_t(data->value));
        }
        break;
    }
    case INLINEIF:
        // All three parts are wrapped at or below 15, so a nested inline-if, an assignment or a
        // comma inside one always gets parentheses.
        operand(0, true);
        out += " ? ";
        operand(1, true);
        out += " : ";
        operand(2, true);
        break;
    case COMMA:
        subs[0].toString(oldSyntax, out);
        out += ", ";
        subs[1].toString(oldSyntax, out);
        break;
    case SYNC:
        subs[0].toString(oldSyntax, out);
        // Only directions 0 and 1 get a mark; any other value prints the bare channel.
        if (data->value == 0) {
            out += '?';
        } else if (data->value == 1) {
            out += '!';
        }
        break;
    case DEADLOCK:
        out += "deadlock";
        break;
    case CALL:
        subs[0].toString(oldSyntax, out);
        out += '(';
        // Slot 0 is the function, so arguments start at slot 1 and the comma goes before each
        // argument after the first.
        for (uint32_t i = 1; i < data->size; ++i) {
            if (i > 1) {
                out += ", ";
            }
            subs[i].toString(oldSyntax, out);
        }
        out += ')';
        break;
    default:
        throw std::runtime_error("Strange exception");
    }
}

std::string expression_t::toString(bool oldSyntax) const {
    std::string out;
    toString(oldSyntax, out);
    return out;
}

std::ostream& operator<<(std::ostream& os, const expression_t& expression) {
    // Streams always use the newer syntax, so plain assignment prints as " = ".
    return os << expression.toString(false);
}

} // namespace KELM
