// Storage sizes, array bounds and field offsets on the layout tree, default
// and initial values of declarations, and the channel numbers of priority
// declarations. Words lie depth first: record fields in order, array
// elements from the lower to the upper index, a reference as one word.

#include "runtime/Compiler.h"

#include "runtime/CompilerErrors.h"
#include "runtime/Symbol.h"
#include "runtime/VariableTable.h"

#include <climits>
#include <new>

using KELM::expression_t;
using KELM::type_t;

namespace {

long long elementCount(int lower, int upper) {
    return upper < lower ? 0 : static_cast<long long>(upper) - lower + 1;
}

// Variable-table indices are 32-bit: a declaration may take at most
// 2147483647 words. A larger one is the exhausted-memory failure.
int checkedSize(long long words) {
    if (words > INT_MAX) {
        throw std::bad_alloc();
    }
    return static_cast<int>(words);
}

} // namespace

void Compiler::computeSize(Symbol* n) {
    const type_t& type = n->type;
    if (n->ref) {
        computeSize(n->firstChild);
        n->size = 1;
    } else if (type.is(KELM::STRUCT)) {
        long long size = 0;
        for (Symbol* field = n->firstChild; field != nullptr; field = field->nextSibling) {
            computeSize(field);
            field->offset = static_cast<int>(size);
            size = checkedSize(size + field->size);
        }
        n->size = static_cast<int>(size);
    } else if (type.is(KELM::ARRAY)) {
        Symbol* element = n->firstChild;
        computeSize(element);
        const std::pair<int, int> bounds = evaluateBounds(type.getArraySize());
        n->lower = bounds.first;
        n->upper = bounds.second;
        n->size = checkedSize(elementCount(n->lower, n->upper) * element->size);
        n->offset = 0;
    } else if (type.is(KELM::PARAMETRIC_PROCESS)) {
        // One level per free parameter, each with the parameter's range.
        const auto* instance = static_cast<const KELM::InstanceRecord*>(n->declaration);
        Symbol* level = n;
        for (int32_t i = 0; i < instance->unbound && level != nullptr; ++i) {
            const std::pair<int, int> bounds = evaluateBounds(instance->parameters[i].getType());
            level->lower = bounds.first;
            level->upper = bounds.second;
            level = level->firstChild;
        }
    } else if (n->firstChild == nullptr) {
        n->size = 1;
    }
}

// 0 when the range holds 0, else its lower bound.
expression_t Compiler::defaultInitialiser(Symbol* n) {
    const type_t& type = n->type;
    if (type.is(KELM::INT) || type.is(KELM::SCALAR)) {
        int value = 0;
        if (type.is(KELM::RANGE)) {
            const std::pair<int, int> bounds = evaluateBounds(type);
            if (bounds.first >= 1 || bounds.second < 0) {
                value = bounds.first;
            }
        }
        return expression_t::createConstant(value);
    }
    if (type.is(KELM::STRUCT)) {
        uint32_t fields = 0;
        for (Symbol* field = n->firstChild; field != nullptr; field = field->nextSibling) {
            ++fields;
        }
        expression_t list = expression_t::createNary(
            KELM::LIST, std::vector<expression_t>(fields), KELM::position_t());
        uint32_t i = 0;
        for (Symbol* field = n->firstChild; field != nullptr; field = field->nextSibling) {
            list[i++] = defaultInitialiser(field);
        }
        return list;
    }
    if (type.is(KELM::ARRAY)) {
        // Every element starts alike: the list shares one element node.
        const long long count = elementCount(n->lower, n->upper);
        if (count > INT_MAX) {
            throw std::bad_alloc();
        }
        const expression_t element = defaultInitialiser(n->firstChild);
        return expression_t::createNary(
            KELM::LIST, std::vector<expression_t>(static_cast<std::size_t>(count), element),
            KELM::position_t());
    }
    return expression_t::createConstant(0);
}

void Compiler::initialValues(Symbol* n) {
    values.clear();
    const bool kept = evaluateInto(n->initialiser.empty() ? defaultInitialiser(n) : n->initialiser,
                                   values, n->ref);
    if (n->ref && !kept) {
        // Bound to a value: the reference points at constants holding it.
        const int first = static_cast<int>(variables->size());
        for (int word : values) {
            variables->addConstant(word);
        }
        values.assign(1, first);
    }
    nextValue = 0;
}

void Compiler::collectChannels(const expression_t& e, std::vector<int>& out,
                               std::vector<bool>& marks) {
    if (e.empty()) {
        if (marks.empty()) {
            marks.resize(1);
        }
        marks[0] = true;
        out.push_back(0);
        return;
    }
    std::vector<int> words;
    evaluateInto(e, words, false);
    enumerateChannels(words.empty() ? 0 : words.front(), e.getType(), out, marks);
}

int Compiler::enumerateChannels(int k, const type_t& type, std::vector<int>& out,
                                std::vector<bool>& marks) {
    if (type.is(KELM::ARRAY)) {
        const std::pair<int, int> bounds = evaluateBounds(type.getArraySize());
        const type_t element = type.getSub();
        for (long long i = bounds.first; i <= bounds.second; ++i) {
            k = enumerateChannels(k, element, out, marks);
        }
        return k;
    }
    if (k < 0) {
        throwBug(compilerMessages::cannotBuild);
    }
    if (static_cast<std::size_t>(k) >= marks.size()) {
        marks.resize(static_cast<std::size_t>(k) + 1);
    }
    marks[static_cast<std::size_t>(k)] = true;
    out.push_back(k);
    return k + 1;
}
