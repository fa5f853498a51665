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
/// close with endRange, nesting like array dimensions and process
/// parameters; inside a level the caller pushes one value at a time, and
/// every variable, meta variable, clock and process allocated meanwhile
/// belongs to the current value of every open level.
struct ScalarsetInfoBuilder {
    /// The result, read by the symmetry reduction. A list, so that the
    /// entries the open levels point at stay where they are.
    std::list<ScalarsetInfo> sets;

    /// Empty builder attached to its compiler.
    void init(Compiler* owner) { compiler = owner; }
    /// No scalar set recorded.
    bool isEmpty() const { return sets.empty(); }

    /// Opens a level over type, an array's index type or a process
    /// parameter's type.
    void beginRange(const KELM::type_t& type);
    /// Enters value of the innermost level.
    void pushElement(int value) { elementStack.push_back(value); }
    /// Leaves the current value of the innermost level.
    void popElement() {
        if (!elementStack.empty()) elementStack.pop_back();
    }
    /// Closes the innermost level, handing the entries it collected to its
    /// scalar set in ascending order of value.
    void endRange();
    /// An integer variable of the type at the index into the state's integers.
    void addVariable(const KELM::type_t& type, int index);
    /// The same for a meta variable.
    void addMetaVariable(const KELM::type_t& type, int index);
    void addClock(int clock);
    void addProcess(int process);
    /// The entry of a scalar set, created on first use. Sets match by name
    /// and size: namesakes of different sizes in different scopes are
    /// different sets.
    ScalarsetInfo* lookup(const KELM::type_t& type);

private:
    std::vector<int> elementStack;
    std::vector<ScalarsetInfo*> levels;
    std::vector<std::map<int, ScalarsetElement>> levelElements;
    Compiler* compiler = nullptr;

    /// The entry of the current value of every open level.
    template <typename Add> void addToLevels(Add add);
};

#endif
