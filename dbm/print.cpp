/*
 * Text printers for bounds, constraints, matrices, zones, federations, matrix lists and matrix
 * differences. Each std::FILE overload runs its std::ostream counterpart through io::printToFile.
 * Printing a matrix walks it row by row, puts a tab after every cell and ends each row with a
 * backslash and a newline. The diff printers show two matrices one after the other and colour in
 * red the cells where they differ.
 */
#include "dbm/print.h"

#include "base/FileStreamBuffer.h"
#include "base/SmallBuffer.h"
#include "base/print.h"
#include "dbm/dbm.h"
#include "dbm/fed.h"
#include "dbm/zone.h"

#include <ostream>

namespace dbm {

void printBoundValue(std::ostream &out, int32_t value) {
    // The two infinities are tested first; any other value outside -0x3ffffffe..0x3ffffffe prints
    // as illegal.
    if (value == boundInfinity)
        out << "INF";
    else if (value == minusInfinity)
        out << "-INF";
    else if (value >= -0x3ffffffe && value <= 0x3ffffffe)
        out << value;
    else
        out << "illegal";
}

void printRawBound(std::ostream &out, raw_t raw) {
    // The strictness comes first and then the value, for example "<=5" or "<INF".
    out << (isNonStrict(raw) ? "<=" : "<");
    printBoundValue(out, boundValue(raw));
}

void printConstraint(std::ostream &out, uint32_t i, uint32_t j, raw_t raw) {
    // Prints, for example, x1-x2<3 for cell [1][2].
    out << 'x' << i << '-' << 'x' << j;
    printRawBound(out, raw);
}

void printRawBounds(std::ostream &out, const raw_t *raws, size_t n) {
    out << '[';
    for (size_t i = 0; i < n; ++i) {
        if (i > 0)
            out << ' ';
        printRawBound(out, raws[i]);
    }
    out << ']';
}

void printBoundValues(std::ostream &out, const int32_t *values, size_t n) {
    out << '[';
    for (size_t i = 0; i < n; ++i) {
        if (i > 0)
            out << ' ';
        printBoundValue(out, values[i]);
    }
    out << ']';
}

void printConstraints(std::ostream &out, const constraint_t *constraints, size_t n) {
    for (size_t k = 0; k < n; ++k) {
        if (k > 0)
            out << ' ';
        // This uses a different form from printConstraint: (1)-(2)<=3.
        out << '(' << constraints[k].i << ")-(" << constraints[k].j << ')';
        printRawBound(out, constraints[k].raw);
    }
}

void printMatrix(std::ostream &out, const raw_t *dbm, uint32_t dim) {
    // A null matrix prints nothing at all, not even the row ends.
    if (dbm == nullptr)
        return;
    for (uint32_t i = 0; i < dim; ++i) {
        for (uint32_t j = 0; j < dim; ++j) {
            printRawBound(out, cell(dbm, dim, i, j));
            out << '\t';
        }
        out << "\\\n";
    }
}

void printZone(std::ostream &out, const zone_t &zone) {
    printMatrix(out, zone.getMatrix(), zone.getDimension());
}

void printFederation(std::ostream &out, const fed_t &fed) {
    const uint32_t dim = fed.getDimension();
    // Zero or one zone takes the singular word, for example "0 DBM 3x3 {" and "2 DBMs 3x3 {".
    out << fed.size() << (fed.size() < 2 ? " DBM " : " DBMs ") << dim << 'x' << dim << " {\n";
    // For a non-empty federation of dimension 1, a single <=0 bound is printed instead of its
    // matrices.
    if (dim == 1 && !fed.isEmpty()) {
        printRawBound(out, rawLeZero);
        out << '\n';
    } else {
        for (fed_t::const_iterator z = fed.begin(); z != fed.end(); ++z) {
            if (z != fed.begin())
                out << ",\n";
            printMatrix(out, z->getMatrix(), dim);
        }
    }
    out << '}';
}

void printMatrixList(std::ostream &out, const MatrixListNode *list, uint32_t dim) {
    out << "{\n";
    for (const MatrixListNode *node = list; node != nullptr; node = node->next) {
        // printMatrix already ends in a newline, so this leaves a blank line between matrices.
        if (node != list)
            out << '\n';
        printMatrix(out, node->matrix(), dim);
    }
    out << "}\n";
}

namespace {

// Prints shown and marks in red each cell that differs from the same cell of other. Unlike
// printMatrix, it puts tabs only between cells.
void printDiffRows(std::ostream &out, const raw_t *shown, const raw_t *other, uint32_t dim) {
    for (uint32_t i = 0; i < dim; ++i) {
        for (uint32_t j = 0; j < dim; ++j) {
            if (j > 0)
                out << '\t';
            const raw_t r = cell(shown, dim, i, j);
            if (r != cell(other, dim, i, j)) {
                out << base::COLOR_RED;
                printRawBound(out, r);
                out << base::COLOR_RESET;
            } else {
                printRawBound(out, r);
            }
        }
        out << '\n';
    }
}

} // namespace

void printMatrixDiff(std::ostream &out, const raw_t *a, const raw_t *b, uint32_t dim) {
    out << "DBM diff " << dim << 'x' << dim << ":\n";
    // A zero-dimension matrix has no cells, so only the header and an empty line are printed.
    if (dim == 0) {
        out << '\n';
        return;
    }
    // First a is printed with differences from b highlighted, then a blank line, then b
    // highlighted against a.
    printDiffRows(out, a, b, dim);
    out << '\n';
    printDiffRows(out, b, a, dim);
}

void printClosureDiff(std::ostream &out, const raw_t *dbm, uint32_t dim) {
    const size_t cells = size_t(dim) * dim;
    base::SmallBuffer<raw_t, 256> closed(cells);
    // Closure works on a copy so that dbm stays untouched and serves as the left side of the diff.
    for (size_t k = 0; k < cells; ++k)
        closed[k] = dbm[k];
    // The dim > 0 test skips closure for an empty matrix. When closure reports an empty zone, a
    // red warning goes before the diff, which is still printed.
    if (dim > 0 && !closure(closed.data(), dim))
        out << "\033[1;31mWarning: empty DBM!\033[0;0m ";
    printMatrixDiff(out, dbm, closed.data(), dim);
}

void printBoundValue(std::FILE *f, int32_t value) {
    io::printToFile(f, [&](std::ostream &out) { printBoundValue(out, value); });
}
void printRawBound(std::FILE *f, raw_t raw) {
    io::printToFile(f, [&](std::ostream &out) { printRawBound(out, raw); });
}
void printRawBounds(std::FILE *f, const raw_t *raws, size_t n) {
    io::printToFile(f, [&](std::ostream &out) { printRawBounds(out, raws, n); });
}
void printBoundValues(std::FILE *f, const int32_t *values, size_t n) {
    io::printToFile(f, [&](std::ostream &out) { printBoundValues(out, values, n); });
}
void printConstraints(std::FILE *f, const constraint_t *constraints, size_t n) {
    io::printToFile(f, [&](std::ostream &out) { printConstraints(out, constraints, n); });
}
void printMatrix(std::FILE *f, const raw_t *dbm, uint32_t dim) {
    // The null check is repeated here so that a null matrix never reaches printToFile.
    if (dbm == nullptr)
        return;
    io::printToFile(f, [&](std::ostream &out) { printMatrix(out, dbm, dim); });
}
void printMatrixList(std::FILE *f, const MatrixListNode *list, uint32_t dim) {
    io::printToFile(f, [&](std::ostream &out) { printMatrixList(out, list, dim); });
}
void printMatrixDiff(std::FILE *f, const raw_t *a, const raw_t *b, uint32_t dim) {
    io::printToFile(f, [&](std::ostream &out) { printMatrixDiff(out, a, b, dim); });
}
void printClosureDiff(std::FILE *f, const raw_t *dbm, uint32_t dim) {
    io::printToFile(f, [&](std::ostream &out) { printClosureDiff(out, dbm, dim); });
}

} // namespace dbm
