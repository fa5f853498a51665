#ifndef TEMPEX_VERIFIER_STATESHAPE_H
#define TEMPEX_VERIFIER_STATESHAPE_H

/// Sizes of the global tables that every state of the compiled model has:
/// integer and meta values, zone dimension.
int stateIntegerCount();
int stateMetaCount();
int stateClockCount();

#endif
