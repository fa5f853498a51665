/*
 * Records, while declarations are allocated, which integer and meta slots, clocks and processes
 * belong to each value of a scalar set. Each open level pairs a set, or null when its range type
 * is not a scalar set, with an ordered map from value to collected entry. Every add call appends
 * to the entry for the current value of each open level, level k taking the k-th pushed value.
 * endRange appends the map's entries to the set's elements in ascending value order and pops the
 * level, so beginRange and endRange are expected to come in pairs.
 */
#include "runtime/ScalarsetInfoBuilder.h"

#include "runtime/Compiler.h"
#include "runtime/Exceptions.h"

#include <string>
#include <utility>

using KELM::type_t;

namespace {

// The type without its reference, const and meta wrappers.
type_t unwrapped(type_t t) {
    // A wrapper with no child stops the loop and is returned as it is.
    while ((t.getKind() == KELM::REF || t.getKind() == KELM::CONSTANT || t.getKind() == KELM::META) &&
           t.getSize() > 0) {
        t = t[0];
    }
    return t;
}

void append(std::vector<int>& to, const std::vector<int>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

void ScalarsetInfoBuilder::beginRange(const type_t& type) {
    // A level over a range that is not a scalar set gets a null set: its entries are still
    // collected but are dropped at endRange.
    levels.push_back(type.is(KELM::SCALAR) ? lookup(type) : nullptr);
    levelElements.emplace_back();
}

void ScalarsetInfoBuilder::endRange() {
    if (levels.empty()) return;
    ScalarsetInfo* set = levels.back();
    if (set != nullptr) {
        for (const auto& entry : levelElements.back()) {
            // A value outside 0..size-1 of the set raises a Bug instead of being dropped.
            if (entry.first < 0 || entry.first >= static_cast<int>(set->elements.size())) {
                throw Bug("Scalar set value " + std::to_string(entry.first) + " out of range");
            }
            ScalarsetElement& element = set->elements[static_cast<std::size_t>(entry.first)];
            append(element.locations, entry.second.locations);
            append(element.variables, entry.second.variables);
            append(element.metaVariables, entry.second.metaVariables);
            append(element.clocks, entry.second.clocks);
        }
    }
    levels.pop_back();
    levelElements.pop_back();
}

template <typename Add> void ScalarsetInfoBuilder::addToLevels(Add add) {
    // Levels that have no pushed value yet receive nothing.
    for (std::size_t k = 0; k < levelElements.size() && k < elementStack.size(); ++k) {
        const int value = elementStack[k];
        auto found = levelElements[k].find(value);
        if (found == levelElements[k].end()) {
            found = levelElements[k].emplace(value, ScalarsetElement()).first;
            found->second.element = value;
        }
        add(found->second);
    }
}

void ScalarsetInfoBuilder::addVariable(const type_t& type, int index) {
    if (type.is(KELM::SCALAR)) lookup(type)->data.push_back(index);
    addToLevels([index](ScalarsetElement& e) { e.variables.push_back(index); });
}

void ScalarsetInfoBuilder::addMetaVariable(const type_t& type, int index) {
    if (type.is(KELM::SCALAR)) lookup(type)->metadata.push_back(index);
    addToLevels([index](ScalarsetElement& e) { e.metaVariables.push_back(index); });
}

void ScalarsetInfoBuilder::addClock(int clock) {
    addToLevels([clock](ScalarsetElement& e) { e.clocks.push_back(clock); });
}

void ScalarsetInfoBuilder::addProcess(int process) {
    addToLevels([process](ScalarsetElement& e) { e.locations.push_back(process); });
}

ScalarsetInfo* ScalarsetInfoBuilder::lookup(const type_t& type) {
    const std::pair<KELM::expression_t, KELM::expression_t> bounds = type.getRange();
    const long long lower = compiler->evaluate(bounds.first);
    // The size is upper - lower + 1 from the evaluated bounds, so 2..5 gives 4, while the elements
    // are numbered 0 to 3.
    const long long size = compiler->evaluate(bounds.second) - lower + 1;
    const type_t named = unwrapped(type);
    if (named.getKind() == KELM::LABEL) {
        for (ScalarsetInfo& set : sets) {
            const type_t other = unwrapped(set.type);
            // Only a named type can match an existing set; an unnamed range always gets a fresh
            // entry.
            if (other.getKind() == KELM::LABEL && other.getLabel(0) == named.getLabel(0) && set.size == size) {
                return &set;
            }
        }
    }
    sets.emplace_back();
    ScalarsetInfo& set = sets.back();
    set.type = type;
    // An empty or inverted range gives a set of size 0.
    set.size = size > 0 ? static_cast<int>(size) : 0;
    set.elements.resize(static_cast<std::size_t>(set.size));
    for (int k = 0; k < set.size; ++k) set.elements[static_cast<std::size_t>(k)].element = k;
    return &set;
}
