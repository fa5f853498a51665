#include "verifier/Path.h"

#include "runtime/SymbolicState.h"

#include <utility>

Path::~Path()
{
    if (state != nullptr)
        SymbolicState::recycle(state);
    // Unlink every ancestor that only this chain holds before it goes, so
    // that each destructor finds its parent link already empty.
    Ref<Path> link = std::move(parent);
    while (link.get() != nullptr && link->refcount == 1) {
        Ref<Path> up = std::move(link->parent);
        link = std::move(up);
    }
}

Path* Path::first(Path* last)
{
    Path* element = last;
    while (element->parent.get() != nullptr) {
        element->parent->next = element;
        element = element->parent.get();
    }
    return element;
}
