#ifndef TEMPEX_RUNTIME_SCALARSETINFO_H
#define TEMPEX_RUNTIME_SCALARSETINFO_H

// The compiled information of one scalar set: which parts of a state belong
// to each of its values, so that the verifier can permute them.

#include <vector>

#include "model/type.h"

/// The parts of a state that belong to one value of a scalar set. Within one
/// set, the lists of one kind of all elements have equal lengths and pair by
/// position. They come in allocation order, which is not ascending and may
/// repeat an index when arrays over one set nest.
struct ScalarsetElement {
    int element = 0;
    /// Processes instantiated for the value.
    std::vector<int> locations;
    /// Slots of the state's integer values.
    std::vector<int> variables;
    /// Slots of the state's meta values.
    std::vector<int> metaVariables;
    /// Clock numbers.
    std::vector<int> clocks;
};

struct ScalarsetInfo {
    int size = 0;
    KELM::type_t type;
    /// Integer slots of the variables whose values are elements of the set.
    std::vector<int> data;
    /// The same for meta variables.
    std::vector<int> metadata;
    /// The entry of value k at position k.
    std::vector<ScalarsetElement> elements;
};

#endif
