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

/// The header word of a 16-bit full copy of dimension dim >= 3: followed by
/// its halfCellWords(dim) words of cells, it is the copy writeEncoded writes
/// where the cells fit.
uint32_t halfCellCopyHeader(uint32_t dim);

/// The 16-bit cells of an encoding that is a 16-bit full copy of dimension
/// dim; null for any other encoding (or null).
const uint32_t* halfCellsOf(const encoded_t* encoded, uint32_t dim);

/// Relation of the zone with cells a to the zone with cells b, both of n
/// 16-bit cells (halfCellWords words): the first above the second
/// everywhere is Superset, and so on.
relation_t relationOfHalfCells(const uint32_t* a, const uint32_t* b, size_t n);
/// Whether every cell of a is at most the one of b (a inside b).
bool isIncludedHalfCells(const uint32_t* a, const uint32_t* b, size_t n);

/// Block sums of a zone: its cells, clamped to a range that keeps the sums
/// within 16 bits, in eight runs of about equal length, each summed. Where a
/// zone lies inside another, every block sum is at most the other's; so
/// block sums above in one block and below in another prove two zones
/// incomparable, and that settles most zones of one discrete part from 16
/// bytes instead of the whole matrix.
constexpr size_t halfCellSumWords = 4;

/// Writes the block sums of n >= 8 cells (as 16-bit cells, two a word) into sums.
void writeHalfCellSums(const uint32_t* cells, size_t n, uint32_t* sums);

/// Many zones' block sums, as the scans read them: sixteen zones a group,
/// and in a group the first sums of the sixteen, then their second sums, and
/// so on, so that one vector compares one sum of sixteen zones at once.
constexpr size_t halfCellSumGroup = 16;
constexpr size_t halfCellSumGroupHalves = halfCellSumGroup * 2 * halfCellSumWords;
/// Halves that the groups of count zones take.
inline size_t halfCellSumHalves(size_t count) {
    return (count + halfCellSumGroup - 1) / halfCellSumGroup * halfCellSumGroupHalves;
}
/// Puts zone m's block sums, as writeHalfCellSums wrote them, into the groups.
void putHalfCellSums(int16_t* groups, size_t m, const uint32_t* sums);
/// Zone to's block sums become zone from's.
void copyHalfCellSums(int16_t* groups, size_t to, size_t from);
/// Zones a and b trade block sums.
void swapHalfCellSums(int16_t* groups, size_t a, size_t b);

/// The bounds of a group: the least of each block sum over its zones, then
/// the greatest. A zone of the group can include another only if the
/// greatest sums are all at least the other's, and lie inside it only if the
/// least are all at most: most groups are passed over from these 32 bytes.
constexpr size_t halfCellBoundHalves = 4 * halfCellSumWords;
/// Halves that the bounds of the groups of count zones take.
inline size_t halfCellBoundsHalves(size_t count) {
    return (count + halfCellSumGroup - 1) / halfCellSumGroup * halfCellBoundHalves;
}
/// Writes the bounds of group g of count zones' sums into bounds, the
/// bounds of every group one after the other.
void writeHalfCellBounds(const int16_t* groups, size_t count, size_t g, int16_t* bounds);
/// Widens the bounds of zone m's group to take in its sums: still bounds,
/// if not the tightest, when the zone took the place of another.
void widenHalfCellBounds(const int16_t* groups, size_t m, int16_t* bounds);

/// The first of count zones (the cells of each, as above, at zones[m]) that
/// includes a (Subset or Equal), or count when none does; then, when covered
/// is given (room for count), it holds in order the positions of the zones
/// that a includes, and *coveredCount their number. With sums (n >= 8), the
/// block sums of the zones in groups, and aSums, those of a, a zone is read
/// only when its sums leave the answer open: the scan reads contiguous
/// memory otherwise. With bounds too, the groups' bounds, a group is passed
/// over when they show that none of its zones can be the answer.
size_t findIncludingHalfCells(const uint32_t* a, const uint32_t* aSums, const int16_t* sums,
                              const int16_t* bounds, const uint32_t* const* zones, size_t count, size_t n,
                              uint32_t* covered, size_t* coveredCount);

/// The kernels, for cross-checks: 0 is the portable loop, the others the
/// vector units this processor has, in order of width. Names them too.
int halfCellKernelCount();
const char* halfCellKernelName(int kernel);
relation_t relationOfHalfCellsWith(int kernel, const uint32_t* a, const uint32_t* b, size_t n);
bool isIncludedHalfCellsWith(int kernel, const uint32_t* a, const uint32_t* b, size_t n);
size_t findIncludingHalfCellsWith(int kernel, const uint32_t* a, const uint32_t* aSums, const int16_t* sums,
                                  const int16_t* bounds, const uint32_t* const* zones, size_t count, size_t n,
                                  uint32_t* covered, size_t* coveredCount);

} // namespace dbm

#endif
