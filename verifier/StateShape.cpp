/*
 * Each size is read from its global table at call time and narrowed to int.
 */
#include "verifier/StateShape.h"

#include "runtime/ClockTable.h"
#include "runtime/StateVariableTable.h"

int stateIntegerCount() {
    return int(integerVariableTable().size());
}

int stateMetaCount() {
    return int(metaVariableTable().size());
}

int stateClockCount() {
    return int(clockTable().size());
}
