/*
 * Allocates a new SuccessorToSymbolicStateFilter on each call and returns it.
 */
#include "verifier/SuccessorToSymbolicStateFilter.h"

SuccessorToSymbolicStateFilter* createSuccessorToSymbolicStateFilter() { return new SuccessorToSymbolicStateFilter(); }
