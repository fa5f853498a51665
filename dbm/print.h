#ifndef TEMPEX_DBM_PRINT_H
#define TEMPEX_DBM_PRINT_H

// Debug printers of raw bounds, constraints and matrices. Each has a twin
// writing to a C FILE (except printConstraint and printZone).

#include "dbm/constraints.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iosfwd>

namespace dbm {

class zone_t;
class fed_t;

/// A node of a singly linked list of matrices: the link, then the matrix.
struct MatrixListNode {
    const MatrixListNode *next;
    const raw_t *matrix() const { return reinterpret_cast<const raw_t *>(this + 1); }
};

/// "INF", "-INF", the decimal value, or "illegal" outside the bound range.
void printBoundValue(std::ostream &out, int32_t value);
/// "<=" or "<", then the bound value: "<=5", "<INF".
void printRawBound(std::ostream &out, raw_t raw);
/// "x1-x0<=5".
void printConstraint(std::ostream &out, uint32_t i, uint32_t j, raw_t raw);
/// "[r1 r2 ...]".
void printRawBounds(std::ostream &out, const raw_t *raws, size_t n);
/// "[v1 v2 ...]".
void printBoundValues(std::ostream &out, const int32_t *values, size_t n);
/// "(i)-(j)<=c" per constraint, separated by blanks.
void printConstraints(std::ostream &out, const constraint_t *constraints, size_t n);
/// Each row: every cell and a tab, then "\\\n". Nothing for null or dim 0.
void printMatrix(std::ostream &out, const raw_t *dbm, uint32_t dim);
/// printMatrix of the zone's matrix; nothing for an empty zone.
void printZone(std::ostream &out, const zone_t &zone);
/// "n DBM(s) dimxdim {\n", the matrices separated by ",\n", "}"; for
/// dimension 1 with zones the single bound <=0 and a line break instead.
void printFederation(std::ostream &out, const fed_t &fed);
/// "{\n", the matrices of the list separated by line breaks, "}\n".
void printMatrixList(std::ostream &out, const MatrixListNode *list, uint32_t dim);
/// "DBM diff dimxdim:\n", the rows of a, an empty line, the rows of b; the
/// cells where they differ in red.
void printMatrixDiff(std::ostream &out, const raw_t *a, const raw_t *b, uint32_t dim);
/// printMatrixDiff of the matrix and its closure, with a warning first when
/// the closure is empty.
void printClosureDiff(std::ostream &out, const raw_t *dbm, uint32_t dim);

void printBoundValue(std::FILE *out, int32_t value);
void printRawBound(std::FILE *out, raw_t raw);
void printRawBounds(std::FILE *out, const raw_t *raws, size_t n);
void printBoundValues(std::FILE *out, const int32_t *values, size_t n);
void printConstraints(std::FILE *out, const constraint_t *constraints, size_t n);
void printMatrix(std::FILE *out, const raw_t *dbm, uint32_t dim);
void printMatrixList(std::FILE *out, const MatrixListNode *list, uint32_t dim);
void printMatrixDiff(std::FILE *out, const raw_t *a, const raw_t *b, uint32_t dim);
void printClosureDiff(std::FILE *out, const raw_t *dbm, uint32_t dim);

} // namespace dbm

#endif
