#ifndef TEMPEX_DBM_DBM_H
#define TEMPEX_DBM_DBM_H

// Operations on difference-bound matrices held by the caller.
//
// A matrix of dimension dim is dim x dim raws, row-major; cell [i][j] bounds
// x_i - x_j, clock 0 is the reference clock (row 0: negated lower bounds,
// column 0: upper bounds). Unless said otherwise an operation takes a closed
// matrix with dim >= 1 and leaves it closed; one that finds the zone empty
// returns false and writes -1 into [0][0] (the matrix is then garbage).
// Nothing here allocates on the heap for dimensions of realistic models.
// Bit strings hold clock k in bit k % 32 of word k / 32.

#include <cstddef>
#include <cstdint>

#include "dbm/constraints.h"

namespace dbm {

/// Cell [i][j] of a matrix of dimension dim.
inline raw_t& cell(raw_t* dbm, uint32_t dim, uint32_t i, uint32_t j) { return dbm[size_t(i) * dim + j]; }
inline raw_t cell(const raw_t* dbm, uint32_t dim, uint32_t i, uint32_t j) { return dbm[size_t(i) * dim + j]; }

/// Number of 32-bit words of a bit string with one bit per clock.
inline size_t bitWords(uint32_t dim) { return (size_t(dim) + 31) / 32; }

// ---- Closures -------------------------------------------------------------

/// Full closure of any matrix. False (and [0][0] := -1) when it is empty.
bool closure(raw_t* dbm, uint32_t dim);
/// Re-closes a matrix that was closed before cell [i][j] was tightened; the
/// caller has checked the new bound against [j][i]. No emptiness test.
void closePair(raw_t* dbm, uint32_t dim, uint32_t i, uint32_t j);
/// closePair when dim > 2 (below, the complement test alone decides).
void closePairIfNeeded(raw_t* dbm, uint32_t dim, uint32_t i, uint32_t j);
/// Closes a matrix that was closed before the bounds of the clocks marked in
/// touched changed. False on emptiness, without marking [0][0].
bool closureTouched(raw_t* dbm, uint32_t dim, const uint32_t* touched);
/// Closure passes through the pivots marked in pivots, for a matrix whose
/// result is known non-empty (a stored zone read back). No emptiness test.
void closurePivots(raw_t* dbm, uint32_t dim, const uint32_t* pivots);
/// Closure through every pivot that has a constant in lower or upper (a clock
/// with minusInfinity in both is skipped). No emptiness test.
void closureActive(raw_t* dbm, uint32_t dim, const int32_t* lower, const int32_t* upper);
/// One closure pass through pivot k. False (and [0][0] := -1) on emptiness.
bool closePivot(raw_t* dbm, uint32_t dim, uint32_t k);

// ---- Initial zone ---------------------------------------------------------

/// All clocks >= 0, nothing else.
void init(raw_t* dbm, uint32_t dim);
/// The matrix equals what init writes.
bool isInit(const raw_t* dbm, uint32_t dim);

// ---- Constraining and intersection ----------------------------------------

/// Tightens x_i - x_j by raw and re-closes. False (and [0][0] := -1) on emptiness.
bool constrainOne(raw_t* dbm, uint32_t dim, uint32_t i, uint32_t j, raw_t raw);
/// Tightens x_i - x_j by raw and marks i and j in touched; does not close, so
/// the matrix needs closureTouched afterwards. False on contradiction.
bool constrainMarking(raw_t* dbm, uint32_t dim, uint32_t i, uint32_t j, raw_t raw, uint32_t* touched);
/// Tightens by n constraints and re-closes. False (and [0][0] := -1) when a
/// constraint contradicts; false without marking when the closure finds it empty.
bool constrainMany(raw_t* dbm, uint32_t dim, const constraint_t* constraints, size_t n);
/// constrainMany with clock indices mapped through table (table[i], table[j]).
bool constrainManyIndexed(raw_t* dbm, uint32_t dim, const int32_t* table, const constraint_t* constraints,
                          size_t n);
/// Fixes x_k = v (k >= 1). False (and [0][0], [k][k] := -1) on emptiness.
bool constrainClockValue(raw_t* dbm, uint32_t dim, uint32_t k, int32_t v);
/// dst &= src. False on emptiness, as constrainMany.
bool intersect(raw_t* dst, const raw_t* src, uint32_t dim);
/// out := weak(a) & weak(b), every finite bound made non-strict: whether the
/// closures of the two zones touch. False on emptiness, as constrainMany.
bool intersectRelaxed(raw_t* out, const raw_t* a, const raw_t* b, uint32_t dim);
/// The two zones share a point. Writes nothing.
bool intersects(const raw_t* a, const raw_t* b, uint32_t dim);
/// dst := the smallest zone holding dst and src (cellwise max).
void convexHull(raw_t* dst, const raw_t* src, uint32_t dim);

// ---- Time and clock operations --------------------------------------------

/// Lets time pass: upper bounds removed.
void delay(raw_t* dbm, uint32_t dim);
/// The past of the zone for the clocks from first on (1: every clock).
void past(raw_t* dbm, uint32_t dim, uint32_t first = 1);
/// Clock k takes any value >= 0.
void freeClock(raw_t* dbm, uint32_t dim, uint32_t k);
/// Row k (the bounds of x_k - x_i) := infinity.
void dropUpperBounds(raw_t* dbm, uint32_t dim, uint32_t k);
/// Column k := column 0.
void dropLowerBounds(raw_t* dbm, uint32_t dim, uint32_t k);
/// Everything outside row 0 := infinity (the diagonal stays <= 0).
void dropAllUpperBounds(raw_t* dbm, uint32_t dim);
/// dropAllUpperBounds would change nothing.
bool hasOnlyLowerBounds(const raw_t* dbm, uint32_t dim);
/// Every column from 1 := column 0, row 0 included.
void dropAllLowerBounds(raw_t* dbm, uint32_t dim);
/// row | column << 16 of the first cell dropAllLowerBounds changes, or 0.
uint32_t findLowerBoundToDrop(const raw_t* dbm, uint32_t dim);
/// x_k := v (k >= 1).
void resetClock(raw_t* dbm, uint32_t dim, uint32_t k, int32_t v);
/// x_a := x_b.
void copyClock(raw_t* dbm, uint32_t dim, uint32_t a, uint32_t b);
/// x_k := x_k + c.
void shiftClock(raw_t* dbm, uint32_t dim, uint32_t k, int32_t c);
/// x_a := x_b + c.
void assignClockSum(raw_t* dbm, uint32_t dim, uint32_t a, uint32_t b, int32_t c);
/// Exchanges clocks a and b.
void swapClocks(raw_t* dbm, uint32_t dim, uint32_t a, uint32_t b);
/// Every finite strict bound but [0][0] made non-strict (may leave the matrix unclosed).
void weakenAll(raw_t* dbm, uint32_t dim);
/// Weakens the strict bounds of column k, keeping strict those implied
/// through another strict bound.
void weakenColumn(raw_t* dbm, uint32_t dim, uint32_t k);
/// The same for row k.
void weakenRow(raw_t* dbm, uint32_t dim, uint32_t k);

// ---- Extrapolations -------------------------------------------------------
// Constant arrays have dim entries: index 0 holds 0, minusInfinity marks a
// clock without constant. The result is closed through the active clocks.

/// Extrapolation by the maximal constant of every clock.
void extrapolateMaxConstants(raw_t* dbm, uint32_t dim, const int32_t* max);
/// The diagonal-preserving form of extrapolateMaxConstants.
void extrapolateMaxConstantsDiagonal(raw_t* dbm, uint32_t dim, const int32_t* max);
/// Extrapolation by separate lower-bound and upper-bound constants.
void extrapolateLowerUpper(raw_t* dbm, uint32_t dim, const int32_t* lower, const int32_t* upper);
/// The diagonal form of extrapolateLowerUpper.
void extrapolateLowerUpperDiagonal(raw_t* dbm, uint32_t dim, const int32_t* lower, const int32_t* upper);

// ---- Comparison -----------------------------------------------------------

/// Exact relation of two closed matrices of the same dimension.
relation_t compareZones(const raw_t* a, const raw_t* b, uint32_t dim);
/// a is contained in b.
bool isIncluded(const raw_t* a, const raw_t* b, uint32_t dim);
/// The integer point (dim values, point[0] = 0) lies in the zone.
bool containsPoint(const int32_t* point, const raw_t* dbm, uint32_t dim);
/// The real point lies in the zone, within a tolerance of 10 x 2^-52 (and at
/// least that far inside strict bounds).
bool containsRealPoint(const double* point, const raw_t* dbm, uint32_t dim);

// ---- Resizing to another clock set ----------------------------------------
// Clock sets are bit strings of the same number of words; the reference
// clock's bit is set in both.

/// Copies src (oldDim) into dst for the clocks of newBits; new clocks are
/// free and non-negative. Fills positionTable[p] with the new index of each
/// new position p. Returns the new dimension.
uint32_t resize(const raw_t* src, raw_t* dst, uint32_t oldDim, const uint32_t* oldBits, const uint32_t* newBits,
                size_t words, uint32_t* positionTable);
/// Copies src into dst through oldIndex (the old index of every new clock,
/// -1 for a new clock).
void copyResized(raw_t* dst, const raw_t* src, uint32_t newDim, uint32_t oldDim, const int32_t* oldIndex);
/// Fills positionTable (new index per set new bit) and oldIndex (old index
/// per new clock, -1 for a new one); returns the new dimension.
uint32_t buildResizeTable(const uint32_t* oldBits, const uint32_t* newBits, size_t words, uint32_t* positionTable,
                          int32_t* oldIndex);

// ---- Checks ---------------------------------------------------------------

/// No cell is looser than a path through a third clock.
bool isClosed(const raw_t* dbm, uint32_t dim);
/// Closed, positive diagonal, and every clock >= 0.
bool isValid(const raw_t* dbm, uint32_t dim);
/// Some diagonal cell is <= 0 as an integer.
bool isMarkedEmpty(const raw_t* dbm, uint32_t dim);
/// Every diagonal cell is <= 1.
bool diagonalAtMostZero(const raw_t* dbm, uint32_t dim);
/// No clock has a finite upper bound.
bool isUnbounded(const raw_t* dbm, uint32_t dim);

} // namespace dbm

#endif
