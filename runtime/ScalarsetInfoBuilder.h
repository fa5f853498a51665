#ifndef TEMPEX_RUNTIME_SCALARSETINFOBUILDER_H
#define TEMPEX_RUNTIME_SCALARSETINFOBUILDER_H

// The compiler's collector of scalar-set information; its result is the list
// of sets, in the order in which they were first met.

#include <list>

#include "runtime/ScalarsetInfo.h"

struct ScalarsetInfoBuilder {
    std::list<ScalarsetInfo> sets;
};

#endif
