#ifndef TEMPEX_DBM_HALFCELLS_H
#define TEMPEX_DBM_HALFCELLS_H

// Relations between zones kept as 16-bit full copies: every cell but the
// diagonal, row-major, two cells a word with the low half first, as the
// 16-bit full-copy encoding of dbm/mingraph.h holds them. A stored zone of
// that form is compared with a new one directly, with no decoding and no
// closure; the comparison runs on the widest vector unit the processor has,
// chosen once at run time, with a portable loop everywhere else.
//
// 16-bit bounds keep the order of the raw bounds: finite ones fit in
// [-32766, 32765] and infinity is 32766.

#include <cstddef>
#include <cstdint>

#include "dbm/constraints.h"
#include "dbm/mingraph.h"

namespace dbm {

/// Words of the 16-bit cells of a matrix of dimension dim (dim >= 2).
inline size_t halfCellWords(uint32_t dim) { return (size_t(dim) * (dim - 1) + 1) / 2; }

/// Writes the cells of the closed matrix as 16-bit halves into out
/// (halfCellWords(dim) words, an odd last high half zero); false, with out
/// undefined, when some finite bound does not fit. dim >= 2.
bool writeHalfCells(const raw_t* dbm, uint32_t dim, uint32_t* out);

/// The 16-bit cells of an encoding that is a 16-bit full copy of dimension
/// dim; null for any other encoding (or null).
const uint32_t* halfCellsOf(const encoded_t* encoded, uint32_t dim);

/// Relation of the zone with cells a to the zone with cells b, both of n
/// 16-bit cells (halfCellWords words): the first above the second
/// everywhere is Superset, and so on.
relation_t relationOfHalfCells(const uint32_t* a, const uint32_t* b, size_t n);
/// Whether every cell of a is at most the one of b (a inside b).
bool isIncludedHalfCells(const uint32_t* a, const uint32_t* b, size_t n);

/// Words of a zone's head: its first 16 cells, which most often tell two
/// zones of one discrete part apart.
constexpr size_t halfCellHeadWords = 8;

/// The first of count zones laid out words apart (cells as above) that
/// includes a (Subset or Equal), or count when none does; then *covers, when
/// given, tells whether a includes some of them. With heads (n >= 16), the
/// first halfCellHeadWords words of each zone laid out again one after the
/// other, a zone is read whole only when its head leaves the answer open:
/// most are told apart by it, so the scan reads far less memory.
size_t findIncludingHalfCells(const uint32_t* a, const uint32_t* heads, const uint32_t* zones, size_t words,
                              size_t count, size_t n, bool* covers);

/// The kernels, for cross-checks: 0 is the portable loop, the others the
/// vector units this processor has, in order of width. Names them too.
int halfCellKernelCount();
const char* halfCellKernelName(int kernel);
relation_t relationOfHalfCellsWith(int kernel, const uint32_t* a, const uint32_t* b, size_t n);
bool isIncludedHalfCellsWith(int kernel, const uint32_t* a, const uint32_t* b, size_t n);
size_t findIncludingHalfCellsWith(int kernel, const uint32_t* a, const uint32_t* heads, const uint32_t* zones,
                                  size_t words, size_t count, size_t n, bool* covers);

} // namespace dbm

#endif
