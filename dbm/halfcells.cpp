/*
 * Converts a dim-by-dim matrix of raws into its dim*(dim-1) off-diagonal cells, stored as signed
 * 16-bit halves packed two to a word, and compares zones in that form. relationOfHalfCells and
 * isIncludedHalfCells compare two zones cell by cell. findIncludingHalfCells scans a list of zones
 * for one that includes a given zone and can also list the zones that zone strictly includes. The
 * scan is pruned by per-zone block sums (writeHalfCellSums, stored zone by zone with
 * putHalfCellSums) and per-group least and greatest sums (writeHalfCellBounds,
 * widenHalfCellBounds), which are built from sums already in place. Each comparison goes through a
 * Kernel of function pointers chosen from the processor's features: the widest is fixed at
 * start-up, and the *With entry points select one by index.
 */
#include "dbm/halfcells.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "base/SmallBuffer.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Builds on x86 compile the vector kernels below and the run-time feature checks that choose among
// them.
#define TEMPEX_HALFCELLS_X86 1
#endif

namespace dbm {

namespace {

// halfCellsOf accepts a copy only when the first encoded word equals dim with this bit set.
constexpr uint32_t kSixteenBitCopy = 0x10000; // header bit of 16-bit bounds, format full copy
// Each infinite raw becomes this value; finite raws must lie in -32766..32765, so no finite cell
// can equal it.
constexpr raw_t kInfinity16 = 32766;
// The number of 16-bit block sums a zone has; they are read back with halfAt like cells.
constexpr size_t kSums = 2 * halfCellSumWords; // block sums, two a word

/// Cell k of n packed halves.
inline int16_t halfAt(const uint32_t* w, size_t k) {
    // Cell k sits in word k/2, the low half for even k and the high half for odd k; for example, k
    // = 5 is the top 16 bits of w[2]. The int16_t cast restores the sign.
    const uint32_t x = w[k >> 1];
    return int16_t(uint16_t((k & 1) != 0 ? x >> 16 : x));
}

inline relation_t relationOf(bool above, bool below) {
    // above means some cell of a exceeds b's, so b cannot include a; below means the reverse. With
    // neither flag set, both bits are set, because equal zones include each other.
    return relation_t((below ? 0 : Superset) | (above ? 0 : Subset));
}

/// Cells from..n by the portable loop, on top of what the caller found.
relation_t relationTail(const uint32_t* a, const uint32_t* b, size_t from, size_t n, bool above, bool below) {
    // Stops at the first pair that shows both directions, since later cells cannot undo Different.
    for (size_t k = from; k < n; ++k) {
        const int16_t x = halfAt(a, k), y = halfAt(b, k);
        above = above || x > y;
        below = below || x < y;
        if (above && below) return Different;
    }
    return relationOf(above, below);
}

// True when each cell of a is at most b's; the first larger cell decides false.
bool includedTail(const uint32_t* a, const uint32_t* b, size_t from, size_t n) {
    for (size_t k = from; k < n; ++k)
        if (halfAt(a, k) > halfAt(b, k)) return false;
    return true;
}

relation_t relationPortable(const uint32_t* a, const uint32_t* b, size_t n) {
    return relationTail(a, b, 0, n, false, false);
}

bool includedPortable(const uint32_t* a, const uint32_t* b, size_t n) { return includedTail(a, b, 0, n); }

/// Block sum k of zone m in the groups.
inline int16_t groupSum(const int16_t* groups, size_t m, size_t k) {
    // A group keeps its zones block by block: block k of all its zones lies together, and the zone
    // sits at offset m % halfCellSumGroup. With groups of sixteen, zone 35's block 2 is at group
    // 2's base + 32 + 3.
    return groups[m / halfCellSumGroup * halfCellSumGroupHalves + k * halfCellSumGroup + m % halfCellSumGroup];
}

/// The group's bounds show that none of its zones includes a nor, when
/// wantCovers, lies inside it.
inline bool groupPassedOver(const int16_t* bounds, const uint32_t* mine, bool wantCovers) {
    // If the least sum of block k is above a's, every zone of the group has a larger sum there, so
    // none can lie inside a. If a's sum is above the greatest, every zone is smaller there, so
    // none can include a.
    bool noneIncludes = false, noneInside = false;
    for (size_t k = 0; k < kSums; ++k) {
        noneInside = noneInside || bounds[k] > halfAt(mine, k);
        noneIncludes = noneIncludes || halfAt(mine, k) > bounds[kSums + k];
    }
    return noneIncludes && (noneInside || !wantCovers);
}

// Checks zones in index order and returns the first whose cells are all at least a's, or count
// when there is none. covered receives, in order met, the zones a strictly includes. The sums and
// bounds only skip zones the cell comparison would reject.
size_t findIncludingPortable(const uint32_t* a, const uint32_t* mine, const int16_t* sums, const int16_t* bounds,
                             const uint32_t* const* zones, size_t count, size_t n, uint32_t* covered,
                             size_t* coveredCount) {
    size_t found = 0;
    for (size_t m = 0; m < count; ++m) {
        // A group's bounds are tested once, at its first zone.
        if (bounds != nullptr && m % halfCellSumGroup == 0 &&
            groupPassedOver(bounds + m / halfCellSumGroup * halfCellBoundHalves, mine, covered != nullptr)) {
            // Moves to the group's last zone, so the loop's increment lands on the next group's
            // first zone.
            m += halfCellSumGroup - 1;
            continue;
        }
        // Cells ordered one way give block sums ordered the same way, so a sum above in one block
        // and below in another proves that neither zone includes the other, and the cells are not
        // read.
        if (sums != nullptr) {
            bool above = false, below = false;
            for (size_t k = 0; k < kSums; ++k) {
                above = above || halfAt(mine, k) > groupSum(sums, m, k);
                below = below || halfAt(mine, k) < groupSum(sums, m, k);
            }
            if (above && below) continue;
        }
        const relation_t r = relationTail(a, zones[m], 0, n, false, false);
        // The Subset bit means no cell of a is above the zone's, so the zone includes a; equal
        // zones also return here.
        if ((r & Subset) != 0) return m;
        // Only a strict Superset is listed; equality has already returned.
        if (r == Superset && covered != nullptr) covered[found++] = uint32_t(m);
    }
    // Reached only when no zone includes a; the early return leaves coveredCount unwritten.
    if (coveredCount != nullptr) *coveredCount = found;
    return count;
}

/// The zones of a group of sixteen (from first on, count in all) whose
/// sums leave the answer open, two bits a zone as movemask gives them: the
/// low bit of each pair tells.
inline uint32_t openZones(uint32_t incomparable, size_t first, size_t count) {
    // movemask gives two equal bits for each 16-bit lane, so one bit per zone is kept. For
    // example, with 3 zones left the mask is (1 << 6) - 1 = 0x3F, which keeps zones 0 to 2.
    uint32_t open = ~incomparable & 0x55555555u;
    const size_t left = count - first;
    if (left < halfCellSumGroup) open &= (uint32_t(1) << (2 * left)) - 1;
    return open;
}

#ifdef TEMPEX_HALFCELLS_X86

inline __m128i load128(const uint32_t* w, size_t k) {
    // Loads eight cells starting at cell k, unaligned: on these little-endian processors cell k
    // starts at byte 2k of the packed words.
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(reinterpret_cast<const char*>(w) + 2 * k));
}

// Compares eight signed cells per step, and the movemask bits collect any lane where a is above or
// below b. The remainder of fewer than eight cells goes to relationTail, together with the flags
// found so far.
__attribute__((target("sse2"))) relation_t relationSse2(const uint32_t* a, const uint32_t* b, size_t n) {
    size_t k = 0;
    int above = 0, below = 0;
    for (; k + 8 <= n; k += 8) {
        const __m128i x = load128(a, k), y = load128(b, k);
        above |= _mm_movemask_epi8(_mm_cmpgt_epi16(x, y));
        below |= _mm_movemask_epi8(_mm_cmpgt_epi16(y, x));
        if (above != 0 && below != 0) return Different;
    }
    return relationTail(a, b, k, n, above != 0, below != 0);
}

// Returns false as soon as any lane of a is above b's.
__attribute__((target("sse2"))) bool includedSse2(const uint32_t* a, const uint32_t* b, size_t n) {
    size_t k = 0;
    for (; k + 8 <= n; k += 8)
        if (_mm_movemask_epi8(_mm_cmpgt_epi16(load128(a, k), load128(b, k))) != 0) return false;
    return includedTail(a, b, k, n);
}

__attribute__((target("avx2"))) inline __m256i load256(const uint32_t* w, size_t k) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(reinterpret_cast<const char*>(w) + 2 * k));
}

// Compares sixteen cells per step, then one eight-cell step, then at most seven cells one by one.
// For n = 42: two wide steps cover 32 cells, the SSE step reaches 40, and the tail compares 2.
__attribute__((target("avx2"))) relation_t relationAvx2(const uint32_t* a, const uint32_t* b, size_t n) {
    size_t k = 0;
    __m256i above = _mm256_setzero_si256(), below = _mm256_setzero_si256();
    for (; k + 16 <= n; k += 16) {
        const __m256i x = load256(a, k), y = load256(b, k);
        above = _mm256_or_si256(above, _mm256_cmpgt_epi16(x, y));
        below = _mm256_or_si256(below, _mm256_cmpgt_epi16(y, x));
        // testz is nonzero only when the register is all zero, so each negation asks whether any
        // lane has been set so far.
        if (!_mm256_testz_si256(above, above) && !_mm256_testz_si256(below, below)) return Different;
    }
    bool up = !_mm256_testz_si256(above, above), down = !_mm256_testz_si256(below, below);
    if (k + 8 <= n) {
        const __m128i x = load128(a, k), y = load128(b, k);
        up = up || _mm_movemask_epi8(_mm_cmpgt_epi16(x, y)) != 0;
        down = down || _mm_movemask_epi8(_mm_cmpgt_epi16(y, x)) != 0;
        if (up && down) return Different;
        k += 8;
    }
    return relationTail(a, b, k, n, up, down);
}

__attribute__((target("avx2"))) bool includedAvx2(const uint32_t* a, const uint32_t* b, size_t n) {
    size_t k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m256i above = _mm256_cmpgt_epi16(load256(a, k), load256(b, k));
        if (!_mm256_testz_si256(above, above)) return false;
    }
    if (k + 8 <= n) {
        if (_mm_movemask_epi8(_mm_cmpgt_epi16(load128(a, k), load128(b, k))) != 0) return false;
        k += 8;
    }
    return includedTail(a, b, k, n);
}

// The scans read each zone in whole vectors; the last one starts n - width
// cells in, over cells already compared, which changes nothing: no read goes
// past the zone.

/// What the cells of zone b tell of a: 0 b includes a, 1 a includes b, 2
/// neither. The last vector starts n - 8 cells in, over cells already
/// compared, which changes nothing: no read goes past the zone.
__attribute__((target("sse2"))) inline int zoneVerdictSse2(const uint32_t* a, const uint32_t* b, size_t n) {
    // Needs n >= 8, which findIncludingSse2 ensures. For n = 20, the loads start at 0, 8 and then
    // 12, so the last load covers cells 12 to 19.
    const size_t last = n - 8;
    int above = 0, below = 0;
    for (size_t k = 0; k < n; k += 8) {
        const size_t at = k < last ? k : last;
        const __m128i x = load128(a, at), y = load128(b, at);
        above |= _mm_movemask_epi8(_mm_cmpgt_epi16(x, y));
        below |= _mm_movemask_epi8(_mm_cmpgt_epi16(y, x));
        if (above != 0 && below != 0) return 2;
    }
    // 0: no cell of a is above b's (this includes equal zones); 1: a is above somewhere and never
    // below.
    return above == 0 ? 0 : below == 0 ? 1 : 2;
}

__attribute__((target("avx2"))) inline int zoneVerdictAvx2(const uint32_t* a, const uint32_t* b, size_t n) {
    // Needs n >= 16, which the AVX callers ensure before scanning.
    const size_t last = n - 16;
    __m256i above = _mm256_setzero_si256(), below = _mm256_setzero_si256();
    bool up = false, down = false;
    for (size_t k = 0; k < n; k += 16) {
        const size_t at = k < last ? k : last;
        const __m256i x = load256(a, at), y = load256(b, at);
        above = _mm256_or_si256(above, _mm256_cmpgt_epi16(x, y));
        below = _mm256_or_si256(below, _mm256_cmpgt_epi16(y, x));
        // The flags are recomputed from the accumulated masks at each step, so the values after
        // the loop cover every load.
        up = !_mm256_testz_si256(above, above);
        down = !_mm256_testz_si256(below, below);
        if (up && down) return 2;
    }
    return !up ? 0 : !down ? 1 : 2;
}

/// groupPassedOver in one vector: the least sums above a's somewhere, the
/// greatest below a's somewhere.
__attribute__((target("sse2"))) inline bool groupPassedOverSse2(const int16_t* bounds, __m128i mine,
                                                                bool wantCovers) {
    // bounds holds the kSums least sums first, then the kSums greatest sums.
    const __m128i least = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bounds));
    const __m128i greatest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bounds + kSums));
    // The same test as the portable loop: any lane where a's sum exceeds the greatest means no
    // zone includes a.
    const bool noneIncludes = _mm_movemask_epi8(_mm_cmpgt_epi16(mine, greatest)) != 0;
    return noneIncludes && (!wantCovers || _mm_movemask_epi8(_mm_cmpgt_epi16(least, mine)) != 0);
}

/// The scan over every zone, or over the zones that a group's sums leave
/// open, with the cell verdict of one width; groups that their bounds pass
/// over are not read.
template <int (*verdict)(const uint32_t*, const uint32_t*, size_t), class Groups>
__attribute__((always_inline)) inline size_t scanZones(const uint32_t* a, const uint32_t* mine, bool withSums,
                                                       const int16_t* bounds, Groups incomparable,
                                                       const uint32_t* const* zones, size_t count, size_t n,
                                                       uint32_t* covered, size_t* coveredCount) {
    // Walks the zones a group at a time, so that one incomparable call yields the pruning bits for
    // the whole group. The result and covered follow the same rules as findIncludingPortable.
    size_t found = 0;
    const __m128i mineSums =
        bounds != nullptr ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(mine)) : _mm_setzero_si128();
    for (size_t first = 0; first < count; first += halfCellSumGroup) {
        if (bounds != nullptr &&
            groupPassedOverSse2(bounds + first / halfCellSumGroup * halfCellBoundHalves, mineSums, covered != nullptr))
            continue;
        // Without sums, every zone of the group that exists is open.
        uint32_t open = withSums ? openZones(incomparable(first / halfCellSumGroup), first, count)
                                 : openZones(0, first, count);
        while (open != 0) {
            // Zone bits are taken lowest first, so zones are checked in index order. For example,
            // open = 0x14: ctz gives 2, which is zone first + 1; clearing that bit leaves 0x10,
            // which is zone first + 2.
            const size_t m = first + size_t(__builtin_ctz(open)) / 2;
            open &= open - 1;
            const int v = verdict(a, zones[m], n);
            if (v == 0) return m;
            if (v == 1 && covered != nullptr) covered[found++] = uint32_t(m);
        }
    }
    if (coveredCount != nullptr) *coveredCount = found;
    return count;
}

__attribute__((target("sse2"))) size_t findIncludingSse2(const uint32_t* a, const uint32_t* mine,
                                                         const int16_t* sums, const int16_t* bounds,
                                                         const uint32_t* const* zones,
                                                         size_t count, size_t n, uint32_t* covered,
                                                         size_t* coveredCount) {
    // Below eight cells, a vector verdict would start its last load before cell 0.
    if (n < 8) return findIncludingPortable(a, mine, sums, bounds, zones, count, n, covered, coveredCount);
    __m128i lanes[kSums];
    // Each of a's block sums is copied into every lane, so that one compare tests it against eight
    // zones at once.
    for (size_t k = 0; k < kSums; ++k) lanes[k] = _mm_set1_epi16(halfAt(mine, k));
    // Two bits a zone whose sums lie above a's in one block and below in another.
    const auto incomparable = [&](size_t group) __attribute__((target("sse2"))) {
        const int16_t* g = sums + group * halfCellSumGroupHalves;
        uint32_t bits = 0;
        // Two halves of eight zones each; the second half's bits go into the upper 16 bits.
        for (size_t h = 0; h < 2; ++h) {
            __m128i above = _mm_setzero_si128(), below = _mm_setzero_si128();
#pragma GCC unroll 8
            for (size_t k = 0; k < kSums; ++k) {
                const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + k * halfCellSumGroup + 8 * h));
                above = _mm_or_si128(above, _mm_cmpgt_epi16(lanes[k], y));
                below = _mm_or_si128(below, _mm_cmpgt_epi16(y, lanes[k]));
            }
            // A zone is marked only when it was above in some block and below in another; each
            // zone gets two bits.
            bits |= uint32_t(_mm_movemask_epi8(_mm_and_si128(above, below))) << (16 * h);
        }
        return bits;
    };
    // Bounds are used only together with sums, as the entry points assert.
    return scanZones<zoneVerdictSse2>(a, mine, sums != nullptr, sums != nullptr ? bounds : nullptr, incomparable,
                                      zones, count, n, covered, coveredCount);
}

__attribute__((target("avx2"))) size_t findIncludingAvx2(const uint32_t* a, const uint32_t* mine,
                                                         const int16_t* sums, const int16_t* bounds,
                                                         const uint32_t* const* zones,
                                                         size_t count, size_t n, uint32_t* covered,
                                                         size_t* coveredCount) {
    // Below sixteen cells, the SSE2 kernel, or the portable one below eight, handles the scan.
    if (n < 16) return findIncludingSse2(a, mine, sums, bounds, zones, count, n, covered, coveredCount);
    __m256i lanes[kSums];
    for (size_t k = 0; k < kSums; ++k) lanes[k] = _mm256_set1_epi16(halfAt(mine, k));
    const auto incomparable = [&](size_t group) __attribute__((target("avx2"))) {
        const int16_t* g = sums + group * halfCellSumGroupHalves;
        __m256i above = _mm256_setzero_si256(), below = _mm256_setzero_si256();
#pragma GCC unroll 8
        for (size_t k = 0; k < kSums; ++k) {
            // One load reads block k of all sixteen zones in the group.
            const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g + k * halfCellSumGroup));
            above = _mm256_or_si256(above, _mm256_cmpgt_epi16(lanes[k], y));
            below = _mm256_or_si256(below, _mm256_cmpgt_epi16(y, lanes[k]));
        }
        // The 32 movemask bits give two bits per zone, the layout openZones expects.
        return uint32_t(_mm256_movemask_epi8(_mm256_and_si256(above, below)));
    };
    return scanZones<zoneVerdictAvx2>(a, mine, sums != nullptr, sums != nullptr ? bounds : nullptr, incomparable,
                                      zones, count, n, covered, coveredCount);
}

// With the mask registers of the 512-bit instruction set (on 256-bit
// vectors), a comparison yields one bit a cell or zone directly.
#define TEMPEX_AVX512 "avx2,avx512f,avx512bw,avx512vl,bmi2"

// The compare masks give one bit per cell, so no movemask step is needed.
__attribute__((target(TEMPEX_AVX512))) inline int zoneVerdictAvx512(const uint32_t* a, const uint32_t* b, size_t n) {
    const size_t last = n - 16;
    uint32_t above = 0, below = 0;
    for (size_t k = 0; k < n; k += 16) {
        const size_t at = k < last ? k : last;
        const __m256i x = load256(a, at), y = load256(b, at);
        above |= _mm256_cmpgt_epi16_mask(x, y);
        below |= _mm256_cmpgt_epi16_mask(y, x);
        if (above != 0 && below != 0) return 2;
    }
    return above == 0 ? 0 : below == 0 ? 1 : 2;
}

__attribute__((target(TEMPEX_AVX512))) size_t findIncludingAvx512(const uint32_t* a, const uint32_t* mine,
                                                                  const int16_t* sums, const int16_t* bounds,
                                                                  const uint32_t* const* zones,
                                                                  size_t count, size_t n, uint32_t* covered,
                                                                  size_t* coveredCount) {
    // With fewer than sixteen cells, the scan falls back to the narrower kernels, as in the AVX2
    // version.
    if (n < 16) return findIncludingSse2(a, mine, sums, bounds, zones, count, n, covered, coveredCount);
    __m256i lanes[kSums];
    for (size_t k = 0; k < kSums; ++k) lanes[k] = _mm256_set1_epi16(halfAt(mine, k));
    const auto incomparable = [&](size_t group) __attribute__((target(TEMPEX_AVX512))) {
        const int16_t* g = sums + group * halfCellSumGroupHalves;
        uint32_t above = 0, below = 0;
#pragma GCC unroll 8
        for (size_t k = 0; k < kSums; ++k) {
            const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g + k * halfCellSumGroup));
            // Each mask has one bit per zone of the group.
            above |= _mm256_cmpgt_epi16_mask(lanes[k], y);
            below |= _mm256_cmpgt_epi16_mask(y, lanes[k]);
        }
        // Two bits a zone, as the other widths give them.
        return _pdep_u32(above & below, 0x55555555u) * 3;
    };
    return scanZones<zoneVerdictAvx512>(a, mine, sums != nullptr, sums != nullptr ? bounds : nullptr, incomparable,
                                        zones, count, n, covered, coveredCount);
}

#endif

// One comparison set: relation and inclusion of two zones, and the zone-list scan.
struct Kernel {
    const char* name;
    relation_t (*relation)(const uint32_t*, const uint32_t*, size_t);
    bool (*included)(const uint32_t*, const uint32_t*, size_t);
    size_t (*findIncluding)(const uint32_t*, const uint32_t*, const int16_t*, const int16_t*, const uint32_t* const*,
                            size_t, size_t, uint32_t*, size_t*);
};

/// The kernels this processor can run, narrowest first.
struct KernelTable {
    // There are at most four entries: portable, then sse2, avx2 and avx512 when the processor
    // supports them.
    Kernel kernels[4];
    int count = 0;

    KernelTable() {
        kernels[count++] = {"portable", &relationPortable, &includedPortable, &findIncludingPortable};
#ifdef TEMPEX_HALFCELLS_X86
        // The table is built during static initialization, and the feature checks require the CPU
        // data to be initialized first.
        __builtin_cpu_init();
        if (__builtin_cpu_supports("sse2")) kernels[count++] = {"sse2", &relationSse2, &includedSse2, &findIncludingSse2};
        if (__builtin_cpu_supports("avx2")) kernels[count++] = {"avx2", &relationAvx2, &includedAvx2, &findIncludingAvx2};
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
            __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
            __builtin_cpu_supports("bmi2"))
            kernels[count++] = {"avx512", &relationAvx2, &includedAvx2, &findIncludingAvx512};
#endif
    }
};

const KernelTable& kernelTable() {
    // As a function-local static, the table is built on first call, so kBest and the *With
    // functions read the same entries.
    static const KernelTable table;
    return table;
}

/// The widest kernel, fixed at start-up so that the hot path reads one pointer.
const Kernel kBest = kernelTable().kernels[kernelTable().count - 1];

} // namespace

namespace {

/// The raws from j on, one by one; true when a finite one does not fit.
__attribute__((always_inline)) inline bool convertTail(const raw_t* from, uint32_t j, uint32_t count, uint16_t* to) {
    // Infinite raws are written as kInfinity16. A finite raw outside -32766..32765 sets the flag,
    // and its low 16 bits are still written.
    bool outside = false;
    for (; j < count; ++j) {
        const raw_t r = from[j];
        const bool infinite = isInfinite(r);
        outside = outside || (!infinite && (r >= kInfinity16 || r < -kInfinity16));
        to[j] = uint16_t(infinite ? kInfinity16 : r);
    }
    return outside;
}

/// Converts count raws to 16-bit cells; true when a finite one does not fit.
bool convertRun(const raw_t* from, uint32_t count, uint16_t* to) {
    uint32_t j = 0;
    bool outside = false;
#ifdef __SSE2__
    // SSE2 is part of every x86-64 processor: no choice at run time here.
    const __m128i maxFinite = _mm_set1_epi32(rawMaxFinite), infinity16 = _mm_set1_epi32(kInfinity16);
    const __m128i highest = _mm_set1_epi32(kInfinity16 - 1), lowest = _mm_set1_epi32(-kInfinity16);
    __m128i bad = _mm_setzero_si128();
    for (; j + 8 <= count; j += 8) {
        __m128i x[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + j + 4 * h));
            // A raw above rawMaxFinite counts as infinite.
            const __m128i infinite = _mm_cmpgt_epi32(r, maxFinite);
            // Only finite raws above 32765 are flagged here; the next statement flags raws below
            // -32766.
            bad = _mm_or_si128(bad, _mm_andnot_si128(infinite, _mm_cmpgt_epi32(r, highest)));
            bad = _mm_or_si128(bad, _mm_cmplt_epi32(r, lowest));
            // Infinite lanes take kInfinity16 and the others keep their raw value.
            x[h] = _mm_or_si128(_mm_and_si128(infinite, infinity16), _mm_andnot_si128(infinite, r));
        }
        // In range, the saturating pack is a plain one.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + j), _mm_packs_epi32(x[0], x[1]));
    }
    // The flag is read once after the loop, and the tail's result is combined with it.
    outside = _mm_movemask_epi8(bad) != 0;
#endif
    // convertTail is called first, so the tail cells are written even when the vector part has
    // already found a misfit.
    return convertTail(from, j, count, to) || outside;
}

#ifdef TEMPEX_HALFCELLS_X86
/// convertRun sixteen raws a step.
__attribute__((target("avx2"))) bool convertRunAvx2(const raw_t* from, uint32_t count, uint16_t* to) {
    const __m256i maxFinite = _mm256_set1_epi32(rawMaxFinite), infinity16 = _mm256_set1_epi32(kInfinity16);
    const __m256i highest = _mm256_set1_epi32(kInfinity16 - 1), lowest = _mm256_set1_epi32(-kInfinity16);
    __m256i bad = _mm256_setzero_si256();
    uint32_t j = 0;
    for (; j + 16 <= count; j += 16) {
        __m256i x[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + j + 8 * h));
            // As in convertRun: a raw above rawMaxFinite is infinite.
            const __m256i infinite = _mm256_cmpgt_epi32(r, maxFinite);
            bad = _mm256_or_si256(bad, _mm256_andnot_si256(infinite, _mm256_cmpgt_epi32(r, highest)));
            bad = _mm256_or_si256(bad, _mm256_cmpgt_epi32(lowest, r));
            // blendv takes kInfinity16 in the infinite lanes.
            x[h] = _mm256_blendv_epi8(r, infinity16, infinite);
        }
        // The pack works within 128-bit lanes: the permutation puts the
        // quarters back in order.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(x[0], x[1]), 0xd8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + j), packed);
    }
    // The rest one by one here: the narrower unit's code would pay for
    // switching from this one's.
    const bool outside = !_mm256_testz_si256(bad, bad);
    return convertTail(from, j, count, to) || outside;
}
#endif

/// The conversion of a whole matrix, on the widest unit there is.
using ConvertFn = bool (*)(const raw_t*, uint32_t, uint16_t*);
// AVX2 is used when the processor has it; otherwise the SSE2 or scalar convertRun compiled in.
ConvertFn pickConvert() {
#ifdef TEMPEX_HALFCELLS_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return &convertRunAvx2;
#endif
    return &convertRun;
}
// Chosen once at static initialization; only the small-matrix path of writeHalfCells uses it.
const ConvertFn kConvertWhole = pickConvert();

} // namespace

// Writes the off-diagonal cells in row-major order, skipping the diagonal, into halfCellWords(dim)
// words. Returns false when a finite raw falls outside the 16-bit range; out may then hold partial
// data.
bool writeHalfCells(const raw_t* dbm, uint32_t dim, uint32_t* out) {
    assert(dim >= 2);
    out[halfCellWords(dim) - 1] = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The cells between two diagonal cells lie together, dim of them: each
    // such run is converted straight to its place. Two cells a word, the low
    // half first, is the halves' own order in memory, so one copy writes all.
    const size_t n = size_t(dim) * (dim - 1);
    // The buffers below have room for the fixed 16-cell moves: 16 * 16 + 16 halves in and 16 * 15
    // + 16 out.
    if (dim <= 16) {
        // Small matrices, the common ones: one conversion of the whole
        // matrix, then each run moved whole as 32 bytes; what a move writes
        // past its run the next one writes again.
        uint16_t halves[16 * 16 + 16], kept[16 * 15 + 16];
        // All dim * dim raws are converted, including the diagonal, so an out-of-range finite
        // diagonal raw also gives false.
        if (kConvertWhole(dbm, dim * dim, halves)) return false;
        for (uint32_t i = 0; i + 1 < dim; ++i)
            std::memcpy(kept + size_t(i) * dim, halves + size_t(i) * (dim + 1) + 1, 16 * sizeof(uint16_t));
        std::memcpy(out, kept, n * sizeof(uint16_t));
        return true;
    }
    // Larger matrices convert each run in place with convertRun, so the diagonal is never
    // converted.
    base::SmallBuffer<uint16_t, 1024> kept(n + 1);
    bool outside = false;
    for (uint32_t i = 0; i + 1 < dim; ++i)
        outside = convertRun(dbm + 1 + size_t(i) * (dim + 1), dim, kept.data() + size_t(i) * dim) || outside;
    if (outside) return false;
    std::memcpy(out, kept.data(), n * sizeof(uint16_t));
#else
    const size_t cells = size_t(dim) * dim;
    base::SmallBuffer<uint16_t, 1024> halves(cells + 1);
    if (convertRun(dbm, uint32_t(cells), halves.data())) return false;
    size_t k = 0;
    for (uint32_t i = 0; i < dim; ++i)
        for (uint32_t j = 0; j < dim; ++j, ++k)
            if (j != i) {
                // at is k less the diagonal cells before it. For dim 3, i = 1 and j = 2: k = 5, so
                // at = 5 - 1 - 1 = 3, the same place the run copy gives.
                const size_t at = k - i - (j > i ? 1 : 0);
                uint32_t& w = out[at >> 1];
                // An even at writes the whole word and clears the high half before the following
                // odd cell ORs its value in.
                w = (at & 1) != 0 ? (w | uint32_t(halves[k]) << 16) : halves[k];
            }
#endif
    return true;
}

// The header that halfCellsOf checks for.
uint32_t halfCellCopyHeader(uint32_t dim) { return dim | kSixteenBitCopy; }

void writeHalfCellSums(const uint32_t* cells, size_t n, uint32_t* sums) {
    assert(n >= kSums);
    // Cells are clamped to a range whose block sums fit 16 bits. Clamping
    // keeps the order of cells, and sums keep the order of their terms: a
    // zone inside another still has no block sum above the other's.
    const size_t longest = (n + kSums - 1) / kSums + 1;
    const int16_t limit = int16_t(32767 / longest);
    // The cells clamped in one pass that the compiler turns into vector code.
    base::SmallBuffer<int16_t, 1024> clamped(n + 1);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // On little-endian, the packed words already hold the cells in order, so a single copy reads
    // them.
    std::memcpy(clamped.data(), cells, n * sizeof(int16_t));
#else
    for (size_t k = 0; k < n; ++k) clamped[k] = halfAt(cells, k);
#endif
    int16_t* c = clamped.data();
    for (size_t k = 0; k < n; ++k) c[k] = std::min<int16_t>(std::max<int16_t>(c[k], int16_t(-limit)), limit);
    size_t k = 0;
    for (size_t b = 0; b < kSums; ++b) {
        // Block boundaries are floor((b + 1) * n / kSums), so block sizes differ by at most one
        // and together cover all n cells.
        const size_t end = (b + 1) * n / kSums;
        int32_t sum = 0;
        for (; k < end; ++k) sum += c[k];
        const uint32_t h = uint32_t(sum) & 0xffffu;
        // The even block writes the whole word before the odd block ORs in its high half.
        sums[b >> 1] = (b & 1) != 0 ? (sums[b >> 1] | h << 16) : h;
    }
}

void putHalfCellSums(int16_t* groups, size_t m, const uint32_t* sums) {
    // Zone m's slot in its group; its block k is halfCellSumGroup halves further on for each k.
    int16_t* at = groups + m / halfCellSumGroup * halfCellSumGroupHalves + m % halfCellSumGroup;
    for (size_t k = 0; k < kSums; ++k) at[k * halfCellSumGroup] = halfAt(sums, k);
}

void writeHalfCellBounds(const int16_t* groups, size_t count, size_t g, int16_t* bounds) {
    // The last group may hold fewer zones than halfCellSumGroup; only zones below count are read.
    const size_t first = g * halfCellSumGroup, end = std::min(count, first + halfCellSumGroup);
    assert(first < end);
    int16_t* to = bounds + g * halfCellBoundHalves;
    for (size_t k = 0; k < kSums; ++k) {
        const int16_t* run = groups + g * halfCellSumGroupHalves + k * halfCellSumGroup;
        // The first zone seeds least and greatest, which the assert above guarantees exists.
        int16_t least = run[0], greatest = run[0];
        for (size_t m = 1; m < end - first; ++m) {
            least = std::min(least, run[m]);
            greatest = std::max(greatest, run[m]);
        }
        to[k] = least;
        to[kSums + k] = greatest;
    }
}

// Reads zone m's sums from groups, so they must already be stored there, for example by
// putHalfCellSums. The bounds can only widen.
void widenHalfCellBounds(const int16_t* groups, size_t m, int16_t* bounds) {
    int16_t* to = bounds + m / halfCellSumGroup * halfCellBoundHalves;
    for (size_t k = 0; k < kSums; ++k) {
        const int16_t sum = groupSum(groups, m, k);
        to[k] = std::min(to[k], sum);
        to[kSums + k] = std::max(to[kSums + k], sum);
    }
}

// Moves zone from's sums into zone to's slot; the group bounds are left unchanged.
void copyHalfCellSums(int16_t* groups, size_t to, size_t from) {
    int16_t* x = groups + to / halfCellSumGroup * halfCellSumGroupHalves + to % halfCellSumGroup;
    const int16_t* y = groups + from / halfCellSumGroup * halfCellSumGroupHalves + from % halfCellSumGroup;
    for (size_t k = 0; k < kSums; ++k) x[k * halfCellSumGroup] = y[k * halfCellSumGroup];
}

// Exchanges the sums of two zone slots; the group bounds are left unchanged.
void swapHalfCellSums(int16_t* groups, size_t a, size_t b) {
    int16_t* x = groups + a / halfCellSumGroup * halfCellSumGroupHalves + a % halfCellSumGroup;
    int16_t* y = groups + b / halfCellSumGroup * halfCellSumGroupHalves + b % halfCellSumGroup;
    for (size_t k = 0; k < kSums; ++k) std::swap(x[k * halfCellSumGroup], y[k * halfCellSumGroup]);
}

const uint32_t* halfCellsOf(const encoded_t* encoded, uint32_t dim) {
    // Returns the cells following the header, or nullptr when encoded is null, dim is below 2, or
    // the header does not match.
    return encoded != nullptr && dim >= 2 && encoded[0] == (dim | kSixteenBitCopy) ? encoded + 1 : nullptr;
}

// Uses the widest kernel, chosen at start-up.
relation_t relationOfHalfCells(const uint32_t* a, const uint32_t* b, size_t n) { return kBest.relation(a, b, n); }

bool isIncludedHalfCells(const uint32_t* a, const uint32_t* b, size_t n) { return kBest.included(a, b, n); }

// aSums are a's block sums from writeHalfCellSums; sums and bounds are the group arrays. Pass null
// to skip pruning.
size_t findIncludingHalfCells(const uint32_t* a, const uint32_t* aSums, const int16_t* sums,
                              const int16_t* bounds, const uint32_t* const* zones, size_t count, size_t n,
                              uint32_t* covered, size_t* coveredCount) {
    // Sums need at least one cell per block and a's own sums to compare against.
    assert(sums == nullptr || (n >= kSums && aSums != nullptr));
    assert(bounds == nullptr || sums != nullptr);
    return kBest.findIncluding(a, aSums, sums, bounds, zones, count, n, covered, coveredCount);
}

// The same scan with an explicitly chosen kernel, indexed from 0 (portable) to
// halfCellKernelCount() - 1.
size_t findIncludingHalfCellsWith(int kernel, const uint32_t* a, const uint32_t* aSums, const int16_t* sums,
                                  const int16_t* bounds, const uint32_t* const* zones, size_t count, size_t n,
                                  uint32_t* covered, size_t* coveredCount) {
    assert(kernel >= 0 && kernel < halfCellKernelCount());
    assert(sums == nullptr || (n >= kSums && aSums != nullptr));
    assert(bounds == nullptr || sums != nullptr);
    return kernelTable().kernels[kernel].findIncluding(a, aSums, sums, bounds, zones, count, n, covered, coveredCount);
}

// At least 1, since the portable kernel is always present.
int halfCellKernelCount() { return kernelTable().count; }

// The name is a string literal stored in the table.
const char* halfCellKernelName(int kernel) {
    assert(kernel >= 0 && kernel < halfCellKernelCount());
    return kernelTable().kernels[kernel].name;
}

// Index 0 is always the portable kernel.
relation_t relationOfHalfCellsWith(int kernel, const uint32_t* a, const uint32_t* b, size_t n) {
    assert(kernel >= 0 && kernel < halfCellKernelCount());
    return kernelTable().kernels[kernel].relation(a, b, n);
}

// The kernel's inclusion test: true when each cell of a is at most b's.
bool isIncludedHalfCellsWith(int kernel, const uint32_t* a, const uint32_t* b, size_t n) {
    assert(kernel >= 0 && kernel < halfCellKernelCount());
    return kernelTable().kernels[kernel].included(a, b, n);
}

} // namespace dbm
