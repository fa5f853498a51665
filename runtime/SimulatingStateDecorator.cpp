#include "runtime/SimulatingStateDecorator.h"

#include <cstring>

#include "runtime/SymbolicState.h"

SimulatingStateDecorator::SimulatingStateDecorator(SymbolicState* inner)
    : ConstStateDecorator(inner), integers(size_t(inner->integers.getCount())),
      metas(size_t(inner->metas.getCount())) {
    if (integers.size())
        std::memcpy(integers.data(), inner->integers.getValues(), integers.size() * sizeof(int));
    if (metas.size()) std::memcpy(metas.data(), inner->metas.getValues(), metas.size() * sizeof(int));
}
