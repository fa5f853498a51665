#ifndef TEMPEX_RUNTIME_SCALARSETINFOBUILDER_H
#define TEMPEX_RUNTIME_SCALARSETINFOBUILDER_H

// The compiler's collector of scalar-set information; its result is the list
// of sets, in the order in which they were first met.

#include <list>
#include <map>
#include <vector>

#include "model/type.h"
#include "runtime/ScalarsetInfo.h"

class Compiler;

/// Collects the scalar-set information while the compiler allocates
/// declarations and instantiates processes. Levels open with beginRange and
/// close with endRange; inside a level the caller pushes one value at a time.
/// The collecting operations are not written yet: they record nothing, so
/// every model reads as one without scalar sets.
struct ScalarsetInfoBuilder {
    /// The result, read by the symmetry reduction.
    std::list<ScalarsetInfo> sets;

    /// Empty builder attached to its compiler.
    void init(Compiler* owner) { compiler = owner; }
    /// No scalar set recorded.
    bool isEmpty() const { return sets.empty(); }

    void beginRange(const KELM::type_t&) {}
    void pushElement(int) {}
    void popElement() {}
    void endRange() {}
    void addVariable(const KELM::type_t&, int) {}
    void addMetaVariable(const KELM::type_t&, int) {}
    void addClock(int) {}
    void addProcess(int) {}
    /// The entry of a scalar set; none while nothing is recorded.
    ScalarsetInfo* lookup(const KELM::type_t&) { return nullptr; }

private:
    std::vector<int> elementStack;
    std::vector<ScalarsetInfo*> levels;
    std::vector<std::map<int, ScalarsetElement>> levelElements;
    Compiler* compiler = nullptr;
};

#endif
