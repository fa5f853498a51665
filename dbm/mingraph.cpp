#include "dbm/mingraph.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/SmallBuffer.h"
#include "dbm/dbm.h"
#include "dbm/raw4.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace dbm {

namespace {

// Header bits.
constexpr uint32_t kDimensionMask = 0xffff;
constexpr uint32_t kSixteenBit = 0x10000;
constexpr uint32_t kCouples = 0x20000;
constexpr uint32_t kMinimal = 0x40000;
constexpr uint32_t kCountWord = 0x200000;
constexpr uint32_t kCountShift = 22;
constexpr uint32_t kWidthShift = 19;
/// Header of a minimal graph without constraints: the initial zone.
constexpr uint32_t kInitialZone = kMinimal | kCouples;
/// Counts from this one on go into the word after the header.
constexpr uint32_t kHeaderCountLimit = 1024;
/// The 16-bit stand-in for infinity; 16-bit bounds are used only when every
/// finite raw folds below it.
constexpr uint32_t kInfinity16 = 32766;

constexpr const char* kVersionText = "0.1";

// Scratch sized by the dimension: inline up to 64 clocks, on the heap beyond,
// so that a model with thousands of clocks cannot overflow the stack.
using BitMatrixBuffer = base::SmallBuffer<uint32_t, 128>;
using ClockBuffer = base::SmallBuffer<int32_t, 64>;
using TouchedBuffer = base::SmallBuffer<uint32_t, 2>;
using RawBuffer = base::SmallBuffer<raw_t, 1024>;
using WideBuffer = base::SmallBuffer<int64_t, 1024>;

/// Formats, (header >> 16) & 7.
enum Format : uint32_t {
    FullCopy32 = 0,
    FullCopy16 = 1,
    Invalid2 = 2,
    Invalid3 = 3,
    Matrix32 = 4,
    Matrix16 = 5,
    Couples32 = 6,
    Couples16 = 7,
};

inline uint32_t formatOf(uint32_t header) { return (header >> 16) & 7; }

inline bool testBit(const uint32_t* bits, size_t k) { return (bits[k >> 5] >> (k & 31)) & 1u; }
inline void setBit(uint32_t* bits, size_t k) { bits[k >> 5] |= 1u << (k & 31); }
inline void clearBit(uint32_t* bits, size_t k) { bits[k >> 5] &= ~(1u << (k & 31)); }

/// Bound of the path of two finite bounds, exact (no wrap-around), for
/// comparisons only.
inline int64_t pathBound(raw_t a, raw_t b) { return int64_t(a) + b - ((a | b) & 1); }

/// r ^ (r >> 31): the magnitude test of 16-bit bounds.
inline uint32_t fold(raw_t r) { return r < 0 ? ~uint32_t(r) : uint32_t(r); }

inline uint32_t halfOf(raw_t r) { return uint32_t(r) & 0xffffu; }
inline raw_t signExtend16(uint32_t h) {
    h &= 0xffffu;
    return raw_t(h) - ((h & 0x8000u) ? 0x10000 : 0);
}
/// A halfword of a full copy: 32766 stands for infinity.
inline uint32_t fullHalfOf(raw_t r) { return isInfinite(r) ? kInfinity16 : halfOf(r); }
inline raw_t fullRawOf16(uint32_t h) { return (h & 0xffffu) == kInfinity16 ? rawInfinity : signExtend16(h); }

/// Words of a stored bit matrix (none for dimension 0).
inline size_t storedMatrixWords(uint32_t dim) { return (size_t(dim) * dim + 31) / 32; }

inline size_t popcount(const uint32_t* bits, size_t words) {
    size_t n = 0;
    for (size_t w = 0; w < words; ++w) n += size_t(__builtin_popcount(bits[w]));
    return n;
}

[[noreturn]] void invalidEncoding(const char* what) {
    std::fprintf(stderr, "\033[1;31mTEMPEX %s fatal error: invalid encoded DBM %s\033[0;0m\n", kVersionText, what);
    std::fflush(stderr);
    std::_Exit(2);
}

/// The OR of the folded finite raws of cells 0 .. 2 floor(dim^2 / 2) - 1 is
/// below 32766, so each of them fits 16 bits with 32766 left for infinity
/// (the last cell, a diagonal one, is left out).
bool fits16(const raw_t* dbm, uint32_t dim) {
    size_t cells = size_t(dim) * dim / 2 * 2;
    uint32_t m = 0;
    for (size_t k = 0; k < cells; ++k)
        if (isFinite(dbm[k])) m |= fold(dbm[k]);
    return m < kInfinity16;
}

/// Puts 16-bit values into consecutive halfwords, low half first.
class HalfwordWriter {
public:
    explicit HalfwordWriter(encoded_t* p) : p_(p) {}
    void put(uint32_t h) {
        if (high_) {
            *p_++ |= (h & 0xffffu) << 16;
        } else {
            *p_ = h & 0xffffu;
        }
        high_ = !high_;
    }
    /// The word after the last one written (an odd count leaves a zero high half).
    encoded_t* end() const { return high_ ? p_ + 1 : p_; }

private:
    encoded_t* p_;
    bool high_ = false;
};

/// Where the parts of a minimal-graph encoding lie.
struct GraphLayout {
    uint32_t dim;
    uint32_t count;
    bool sixteen;
    bool couples;
    uint32_t width; // bits per couple index
    const encoded_t* raws;
    const encoded_t* graph;
};

GraphLayout graphLayout(const encoded_t* encoded) {
    uint32_t header = encoded[0];
    GraphLayout l;
    l.dim = header & kDimensionMask;
    const encoded_t* p = encoded + 1;
    if (header & kCountWord) {
        l.count = *p++;
    } else {
        l.count = header >> kCountShift;
    }
    l.sixteen = (header & kSixteenBit) != 0;
    l.couples = (header & kCouples) != 0;
    l.width = 4u << ((header >> kWidthShift) & 3);
    l.raws = p;
    l.graph = p + (l.sixteen ? (size_t(l.count) + 1) / 2 : size_t(l.count));
    return l;
}

inline raw_t storedRaw(const GraphLayout& l, uint32_t k) {
    if (!l.sixteen) return raw_t(l.raws[k]);
    uint32_t w = l.raws[k >> 1];
    return signExtend16((k & 1) ? w >> 16 : w);
}

/// Calls f(i, j, raw) for each stored constraint in stored order while f
/// returns true.
template <typename F>
void forEachStored(const GraphLayout& l, F f) {
    if (l.count == 0) return;
    uint32_t k = 0;
    if (!l.couples) {
        const size_t words = storedMatrixWords(l.dim);
        for (size_t w = 0; w < words; ++w) {
            for (uint32_t b = l.graph[w]; b != 0; b &= b - 1) {
                size_t cellIndex = w * 32 + size_t(__builtin_ctz(b));
                if (!f(uint32_t(cellIndex / l.dim), uint32_t(cellIndex % l.dim), storedRaw(l, k))) return;
                if (++k == l.count) return;
            }
        }
        return;
    }
    if (l.width == 32) { // never written; two words a couple
        for (; k < l.count; ++k)
            if (!f(l.graph[2 * k], l.graph[2 * k + 1], storedRaw(l, k))) return;
        return;
    }
    const uint32_t shift = 2 * l.width;
    const uint32_t perWord = 32 / shift;
    const uint32_t mask = (1u << l.width) - 1;
    const encoded_t* p = l.graph;
    uint32_t word = 0;
    for (; k < l.count; ++k) {
        if (k % perWord == 0) {
            word = *p++;
        } else {
            word >>= shift;
        }
        if (!f(word & mask, (word >> l.width) & mask, storedRaw(l, k))) return;
    }
}

/// Gets offset + size words and writes the header; returns the block.
uint32_t* allocateEncoding(size_t size, uint32_t header, void* context, base::AllocateWords allocate,
                           size_t offset, encoded_t** encoded) {
    uint32_t* block = allocate(offset + size, context);
    *encoded = block + offset;
    (*encoded)[0] = header;
    return block;
}

uint32_t* writeSingleHeader(uint32_t header, void* context, base::AllocateWords allocate, size_t offset) {
    encoded_t* e;
    return allocateEncoding(1, header, context, allocate, offset, &e);
}

/// Every cell but the diagonal, row-major: format 0, or 1 when sixteen.
uint32_t* writeFullCopy(const raw_t* dbm, uint32_t dim, bool sixteen, void* context, base::AllocateWords allocate,
                        size_t offset) {
    size_t cells = size_t(dim) * (dim - 1);
    encoded_t* e;
    uint32_t* block = allocateEncoding(1 + (sixteen ? cells / 2 : cells), dim | (sixteen ? kSixteenBit : 0), context,
                                       allocate, offset, &e);
    if (sixteen) {
        HalfwordWriter out(e + 1);
        for (uint32_t i = 0; i < dim; ++i)
            for (uint32_t j = 0; j < dim; ++j)
                if (i != j) out.put(fullHalfOf(cell(dbm, dim, i, j)));
    } else {
        encoded_t* p = e + 1;
        for (uint32_t i = 0; i < dim; ++i)
            for (uint32_t j = 0; j < dim; ++j)
                if (i != j) *p++ = uint32_t(cell(dbm, dim, i, j));
    }
    return block;
}

/// Dimensions 0 to 2, whatever the caller asked for.
uint32_t* writeSmall(const raw_t* dbm, uint32_t dim, void* context, base::AllocateWords allocate, size_t offset) {
    if (dim <= 1) return writeSingleHeader(dim, context, allocate, offset);
    raw_t lower = dbm[1], upper = dbm[2];
    if (lower == rawLeZero && isInfinite(upper)) return writeSingleHeader(kInitialZone | 2, context, allocate, offset);
    uint32_t m = 0;
    if (isFinite(lower)) m |= fold(lower);
    if (isFinite(upper)) m |= fold(upper);
    encoded_t* e;
    if (m >= kInfinity16) {
        uint32_t* block = allocateEncoding(3, 2, context, allocate, offset, &e);
        e[1] = uint32_t(lower);
        e[2] = uint32_t(upper);
        return block;
    }
    uint32_t* block = allocateEncoding(2, 2 | kSixteenBit, context, allocate, offset, &e);
    e[1] = fullHalfOf(lower) | (fullHalfOf(upper) << 16);
    return block;
}

/// The smallest encoding of a minimal graph of n > 0 constraints (dim >= 3,
/// trivial lower bounds already cleared).
uint32_t* writeGraphChoice(const raw_t* dbm, uint32_t dim, const uint32_t* bits, uint32_t n, bool allow16,
                           void* context, base::AllocateWords allocate, size_t offset) {
    assert(dim >= 3 && n > 0);
    assert(popcount(bits, bitMatrixWords(dim)) == n);
    const bool sixteen = allow16 && fits16(dbm, dim);
    const uint64_t cells = uint64_t(dim) * (dim - 1);
    const uint64_t rawWords = sixteen ? (uint64_t(n) + 1) >> 1 : n;
    const uint64_t headerWords = n < kHeaderCountLimit ? 1 : 2;
    const uint64_t full = sixteen ? cells / 2 + 1 : cells + 1;
    const uint64_t matrixWords = (uint64_t(dim) * dim + 31) / 32;
    const uint64_t matrix = rawWords + headerWords + matrixWords;
    const uint32_t code = dim <= 16 ? 0 : dim <= 256 ? 1 : 2;
    const uint64_t coupleWords = code == 0 ? (8 * uint64_t(n) + 31) / 32 : code == 1 ? (16 * uint64_t(n) + 31) / 32 : n;
    const uint64_t couples = rawWords + headerWords + coupleWords;

    bool useCouples;
    if (full <= matrix) {
        if (full <= couples) return writeFullCopy(dbm, dim, sixteen, context, allocate, offset);
        useCouples = true;
    } else {
        useCouples = matrix > couples;
    }

    uint32_t header = dim | kMinimal;
    if (sixteen) header |= kSixteenBit;
    if (useCouples) header |= kCouples | (code << kWidthShift);
    if (n < kHeaderCountLimit) {
        header |= n << kCountShift;
    } else {
        header |= kCountWord;
    }
    encoded_t* e;
    uint32_t* block =
        allocateEncoding(size_t(useCouples ? couples : matrix), header, context, allocate, offset, &e);
    encoded_t* p = e + 1;
    if (n >= kHeaderCountLimit) *p++ = n;

    // The raws of the set bits in cell order; at most n of them, so that the
    // block is never overrun whatever the bit matrix holds.
    const size_t words = bitMatrixWords(dim);
    if (sixteen) {
        HalfwordWriter out(p);
        uint32_t k = 0;
        for (size_t w = 0; w < words && k < n; ++w)
            for (uint32_t b = bits[w]; b != 0 && k < n; b &= b - 1, ++k)
                out.put(halfOf(dbm[w * 32 + size_t(__builtin_ctz(b))]));
        p = out.end();
    } else {
        uint32_t k = 0;
        for (size_t w = 0; w < words && k < n; ++w)
            for (uint32_t b = bits[w]; b != 0 && k < n; b &= b - 1, ++k)
                *p++ = uint32_t(dbm[w * 32 + size_t(__builtin_ctz(b))]);
    }

    if (!useCouples) {
        std::memcpy(p, bits, matrixWords * sizeof(uint32_t));
        return block;
    }
    const uint32_t width = 4u << code;
    uint32_t word = 0, shift = 0, k = 0;
    for (size_t w = 0; w < words && k < n; ++w) {
        for (uint32_t b = bits[w]; b != 0 && k < n; b &= b - 1, ++k) {
            size_t cellIndex = w * 32 + size_t(__builtin_ctz(b));
            uint32_t couple = uint32_t(cellIndex / dim) | (uint32_t(cellIndex % dim) << width);
            word |= couple << shift;
            shift += 2 * width;
            if (shift == 32) {
                *p++ = word;
                word = 0;
                shift = 0;
            }
        }
    }
    if (shift != 0) *p = word;
    return block;
}

/// Writes the reduced minimal graph bits (n constraints) of the matrix.
uint32_t* writeReducedGraph(const raw_t* dbm, uint32_t dim, const uint32_t* bits, uint32_t n, bool allow16,
                            void* context, base::AllocateWords allocate, size_t offset) {
    if (n == 0) return writeSingleHeader(kInitialZone | dim, context, allocate, offset);
    if (dim <= 2) return writeSmall(dbm, dim, context, allocate, offset);
    return writeGraphChoice(dbm, dim, bits, n, allow16, context, allocate, offset);
}

/// Groups the clocks at a fixed distance from each other into classes:
/// leaders gets the first clock of every class in increasing order, next the
/// following member of each clock's class (-1 after the last). Returns the
/// number of leaders.
uint32_t findClasses(const raw_t* dbm, uint32_t dim, int32_t* leaders, int32_t* next) {
    std::memset(next, 0, dim * sizeof(int32_t));
    uint32_t count = 0;
    for (uint32_t c = 0; c < dim; ++c) {
        if (next[c] != 0) continue;
        leaders[count++] = int32_t(c);
        uint32_t last = c;
        for (uint32_t j = c + 1; j < dim; ++j) {
            if (next[j] == 0 && boundValue(cell(dbm, dim, c, j)) + boundValue(cell(dbm, dim, j, c)) == 0) {
                next[last] = int32_t(j);
                last = j;
            }
        }
        next[last] = -1;
    }
    return count;
}

/// Stored cell k (row-major, diagonal left out) of a full copy.
inline raw_t fullStored(const encoded_t* cells, bool sixteen, size_t k) {
    if (!sixteen) return raw_t(cells[k]);
    uint32_t w = cells[k >> 1];
    return fullRawOf16((k & 1) ? w >> 16 : w);
}

/// Full copies: each cell but the diagonal against the stored one, in
/// row-major order; f(cell raw, stored raw) returns false to stop.
template <typename F>
void forEachFullCell(const raw_t* dbm, uint32_t dim, const encoded_t* encoded, F f) {
    const encoded_t* cells = encoded + 1;
    const bool sixteen = (encoded[0] & kSixteenBit) != 0;
    size_t k = 0;
    for (uint32_t i = 0; i < dim; ++i)
        for (uint32_t j = 0; j < dim; ++j)
            if (i != j && !f(cell(dbm, dim, i, j), fullStored(cells, sixteen, k++))) return;
}

/// The matrix's reduced minimal graph (bits, n) against a minimal-graph encoding.
bool equalsGraph(const raw_t* dbm, uint32_t dim, const uint32_t* bits, uint32_t n, const encoded_t* encoded) {
    const GraphLayout l = graphLayout(encoded);
    if (l.count != n) return false;
    if (l.couples) {
        bool equal = true;
        forEachStored(l, [&](uint32_t i, uint32_t j, raw_t raw) {
            equal = i < dim && j < dim && testBit(bits, size_t(i) * dim + j) && cell(dbm, dim, i, j) == raw;
            return equal;
        });
        return equal;
    }
    const size_t words = storedMatrixWords(dim);
    if (std::memcmp(bits, l.graph, words * sizeof(uint32_t)) != 0) return false;
    uint32_t k = 0;
    for (size_t w = 0; w < words && k < n; ++w)
        for (uint32_t b = bits[w]; b != 0 && k < n; b &= b - 1, ++k)
            if (dbm[w * 32 + size_t(__builtin_ctz(b))] != storedRaw(l, k)) return false;
    return true;
}

relation_t relationImpl(const raw_t* dbm, uint32_t dim, const encoded_t* encoded, raw_t* scratch, bool subsetFirst) {
    const uint32_t header = encoded[0];
    if (header == 1 || (header & kDimensionMask) != dim) {
        if (header == 1 && dim == 1 && dbm[0] == rawLeZero) return scratch ? Equal : Subset;
        return Different;
    }
    bool decided = false;
    int result;
    switch (formatOf(header)) {
    case FullCopy32:
    case FullCopy16:
        if (scratch) {
            decided = true;
            result = Equal;
            forEachFullCell(dbm, dim, encoded, [&](raw_t mine, raw_t stored) {
                if (mine > stored) {
                    result &= Superset;
                } else if (mine < stored) {
                    result &= Subset;
                }
                return result != Different;
            });
        } else {
            result = Subset;
            forEachFullCell(dbm, dim, encoded, [&](raw_t mine, raw_t stored) {
                if (mine > stored) result = Different;
                return result == Subset;
            });
        }
        break;
    case Invalid2:
    case Invalid3: invalidEncoding("to compute relation with");
    default: {
        // The stored edges are entries of the stored zone's closed matrix:
        // an edge looser in the matrix shows that the matrix is not inside
        // the stored zone, a tighter one that the stored zone is not inside
        // the matrix. Both decide Different without decoding, so the walk
        // goes on past a looser edge when the exact relation is asked for.
        result = Subset;
        bool looser = false;
        forEachStored(graphLayout(encoded), [&](uint32_t i, uint32_t j, raw_t raw) {
            raw_t mine = cell(dbm, dim, i, j);
            if (mine > raw) {
                result = Different;
                looser = true;
            } else if (mine < raw) {
                decided = true;
            }
            return !looser || (scratch != nullptr && !decided);
        });
    }
    }
    if (!scratch || decided || (subsetFirst && result == Subset)) return relation_t(result);
    readEncoded(scratch, encoded);
    return compareZones(dbm, scratch, dim);
}

/// Up to this many clocks (leaders), edges are tested through bit masks of
/// the finite bounds.
constexpr uint32_t kMaskedLeaders = 32;

/// Bit l set where lane l of the comparison result m is true (-1).
inline uint32_t laneBits(raw4 m) {
#ifdef __SSE2__
    return uint32_t(_mm_movemask_ps(_mm_castsi128_ps(__m128i(m))));
#else
    return uint32_t(m[0] & 1) | uint32_t(m[1] & 2) | uint32_t(m[2] & 4) | uint32_t(m[3] & 8);
#endif
}

/// Stands in for an infinite bound and for the diagonal in the copy the
/// vector edge test reads: with every finite bound in [-2^29, 2^29), a path
/// through it stays above every finite bound, and no sum wraps.
constexpr raw_t kFar = (1 << 30) + (1 << 28);

/// For 4 <= n <= 32: copies the n x n matrix g into far with the infinite
/// bounds and the diagonal replaced by kFar, sets in rows[a] the finite
/// bounds [a][k], k != a, and returns whether every finite bound lies in
/// [-2^29, 2^29). A row goes by vectors of four, the last ending at its end.
bool copyFar(const raw_t* g, uint32_t n, raw_t* far, uint32_t* rows) {
    assert(n >= 4 && n <= kMaskedLeaders);
    const uint32_t last = n - 4;
    raw4 magnitude = {};
    for (uint32_t a = 0; a < n; ++a) {
        const raw_t* ga = g + size_t(a) * n;
        raw_t* fa = far + size_t(a) * n;
        uint32_t mask = 0;
        for (uint32_t j = 0;; j += 4) {
            if (j > last) j = last;
            const raw4 v = load4(ga + j);
            const raw4 finite = v <= rawMaxFinite;
            magnitude |= (v ^ (v >> 31)) & finite;
            store4(fa + j, (v & finite) | (kFar & ~finite));
            mask |= laneBits(finite) << j;
            if (j == last) break;
        }
        fa[a] = kFar;
        rows[a] = mask & ~(1u << a);
    }
    return uint32_t(magnitude[0] | magnitude[1] | magnitude[2] | magnitude[3]) < (1u << 29);
}

/// findClasses on the copy from copyFar: a tie needs both bounds finite
/// there, since a finite bound within [-2^29, 2^29) cannot cancel an
/// infinite one.
uint32_t findClassesFar(const raw_t* far, uint32_t n, const uint32_t* rows, int32_t* leaders, int32_t* next) {
    uint32_t unassigned = n == 32 ? ~0u : (1u << n) - 1;
    uint32_t count = 0;
    for (uint32_t c = 0; c < n; ++c) {
        if (!((unassigned >> c) & 1)) continue;
        leaders[count++] = int32_t(c);
        uint32_t last = c;
        const uint32_t later = c == 31 ? 0 : ~0u << (c + 1);
        for (uint32_t t = rows[c] & unassigned & later; t != 0; t &= t - 1) {
            const uint32_t j = uint32_t(__builtin_ctz(t));
            if (((rows[j] >> c) & 1) != 0 &&
                boundValue(far[size_t(c) * n + j]) + boundValue(far[size_t(j) * n + c]) == 0) {
                next[last] = int32_t(j);
                last = j;
                unassigned &= ~(1u << j);
            }
        }
        unassigned &= ~(1u << c);
        next[last] = -1;
    }
    return count;
}

/// Bit j set where row[j] is finite, j < n <= 32.
inline uint32_t finiteMask(const raw_t* row, uint32_t n) {
    uint32_t mask = 0;
    for (uint32_t j = 0; j < n; ++j) mask |= uint32_t(isFinite(row[j])) << j;
    return mask;
}

/// columns[b] := the finite bounds [k][b], k != b, from the rows' masks.
void columnMasks(const uint32_t* rows, uint32_t n, uint32_t* columns) {
    std::memset(columns, 0, n * sizeof(uint32_t));
    for (uint32_t a = 0; a < n; ++a)
        for (uint32_t m = rows[a]; m != 0; m &= m - 1) columns[__builtin_ctz(m)] |= 1u << a;
}

/// kept[a] := the edges [a][b] of rows[a] (the finite bounds of row a of
/// the n x n matrix g, n <= 32) that no path a -> k -> b through a third
/// clock implies. A path implies only when both its bounds are finite: the
/// masks leave each edge the k to test, and it stops at the first path as
/// tight as itself. Exact for any bounds; reads only the finite bounds.
void clearImpliedScalar(const raw_t* g, uint32_t n, const uint32_t* rows, const uint32_t* columns, uint32_t* kept) {
    for (uint32_t a = 0; a < n; ++a) {
        const raw_t* ga = g + size_t(a) * n;
        kept[a] = rows[a];
        for (uint32_t m = rows[a]; m != 0; m &= m - 1) {
            const uint32_t b = uint32_t(__builtin_ctz(m));
            for (uint32_t c = rows[a] & columns[b]; c != 0; c &= c - 1) {
                const uint32_t k = uint32_t(__builtin_ctz(c));
                if (pathBound(ga[k], g[size_t(k) * n + b]) <= ga[b]) {
                    kept[a] &= ~(1u << b);
                    break;
                }
            }
        }
    }
}

/// clearImpliedScalar on the copy from copyFar, for n up to 4 * C: row a is
/// held in C vectors of four edges (the last ending at the row's end), each
/// tested against the path through every k with a finite [a][k]. No branch
/// depends on whether a path implies, which the early exit of the scalar
/// loop cannot avoid; it costs fewer instructions too.
template <uint32_t C>
void clearImpliedChunks(const raw_t* far, uint32_t n, const uint32_t* rows, uint32_t* kept) {
    assert(n >= 4 && n <= 4 * C && n > 4 * (C - 1));
    uint32_t start[C];
#pragma GCC unroll 8
    for (uint32_t c = 0; c < C; ++c) start[c] = c + 1 < C ? 4 * c : n - 4;
    for (uint32_t a = 0; a < n; ++a) {
        const raw_t* fa = far + size_t(a) * n;
        raw4 ab[C], above[C]; // above: no path through a k so far is as tight
#pragma GCC unroll 8
        for (uint32_t c = 0; c < C; ++c) {
            ab[c] = load4(fa + start[c]);
            above[c] = ab[c] == ab[c];
        }
        for (uint32_t m = rows[a]; m != 0; m &= m - 1) {
            const uint32_t k = uint32_t(__builtin_ctz(m));
            const raw_t* fk = far + size_t(k) * n;
            const word4 ak = word4{} + uint32_t(fa[k]);
#pragma GCC unroll 8
            for (uint32_t c = 0; c < C; ++c) {
                const word4 kb = word4(load4(fk + start[c]));
                above[c] &= raw4(ak + kb - ((ak | kb) & 1u)) > ab[c];
            }
        }
        uint32_t implied = 0;
#pragma GCC unroll 8
        for (uint32_t c = 0; c < C; ++c) implied |= laneBits(~above[c]) << start[c];
        kept[a] = rows[a] & ~implied;
    }
}

void clearImpliedVector(const raw_t* far, uint32_t n, const uint32_t* rows, uint32_t* kept) {
    switch ((n + 3) / 4) {
    case 1: clearImpliedChunks<1>(far, n, rows, kept); break;
    case 2: clearImpliedChunks<2>(far, n, rows, kept); break;
    case 3: clearImpliedChunks<3>(far, n, rows, kept); break;
    case 4: clearImpliedChunks<4>(far, n, rows, kept); break;
    case 5: clearImpliedChunks<5>(far, n, rows, kept); break;
    case 6: clearImpliedChunks<6>(far, n, rows, kept); break;
    case 7: clearImpliedChunks<7>(far, n, rows, kept); break;
    default: clearImpliedChunks<8>(far, n, rows, kept); break;
    }
}

/// Sets the bits of the leaders' edges in kept; returns how many.
uint32_t markKept(const uint32_t* kept, const int32_t* leaders, uint32_t nl, uint32_t dim, uint32_t* bitMatrix) {
    uint32_t count = 0;
    for (uint32_t a = 0; a < nl; ++a)
        for (uint32_t m = kept[a]; m != 0; m &= m - 1, ++count)
            setBit(bitMatrix, size_t(leaders[a]) * dim + size_t(leaders[__builtin_ctz(m)]));
    return count;
}

/// Sets the cycle of each class of two or more clocks; returns how many bits.
uint32_t markCycles(const int32_t* leaders, const int32_t* next, uint32_t nl, uint32_t dim, uint32_t* bitMatrix) {
    uint32_t count = 0;
    for (uint32_t ci = 0; ci < nl; ++ci) {
        const int32_t c = leaders[ci];
        if (next[size_t(c)] == -1) continue;
        for (int32_t m = c; m != -1; m = next[size_t(m)], ++count)
            setBit(bitMatrix, size_t(m) * dim + size_t(next[size_t(m)] == -1 ? c : next[size_t(m)]));
    }
    return count;
}

/// The leaders' edges for any number of leaders; returns how many. The
/// bounds are widened to 64 bits, where an infinite bound and the path of
/// a leader through itself become one that no path through it can bring
/// down to a finite bound: the inner loop then has a single test. It reads
/// the row of a and the column of b gathered over the leaders, contiguously.
uint32_t markLeaderEdgesWide(const raw_t* dbm, uint32_t dim, const int32_t* leaders, uint32_t nLeaders,
                             uint32_t* bitMatrix) {
    const size_t nl = nLeaders;
    constexpr int64_t kNoPath = int64_t(1) << 40;
    auto widened = [](raw_t r) { return isInfinite(r) ? kNoPath : int64_t(r); };
    WideBuffer columns(nl * nl), fromA(nl);
    for (size_t bi = 0; bi < nl; ++bi)
        for (size_t ki = 0; ki < nl; ++ki)
            columns[bi * nl + ki] =
                ki == bi ? kNoPath : widened(cell(dbm, dim, uint32_t(leaders[ki]), uint32_t(leaders[bi])));
    uint32_t count = 0;
    for (size_t ai = 0; ai < nl; ++ai) {
        const raw_t* row = dbm + size_t(leaders[ai]) * dim;
        for (size_t ki = 0; ki < nl; ++ki) fromA[ki] = ki == ai ? kNoPath : widened(row[leaders[ki]]);
        for (size_t bi = 0; bi < nl; ++bi) {
            const raw_t ab = row[leaders[bi]];
            if (bi == ai || isInfinite(ab)) continue;
            const int64_t* toB = &columns[bi * nl];
            bool implied = false;
            for (size_t ki = 0; ki < nl; ++ki) {
                if (fromA[ki] + toB[ki] - ((fromA[ki] | toB[ki]) & 1) <= ab) {
                    implied = true;
                    break;
                }
            }
            if (!implied) {
                setBit(bitMatrix, size_t(leaders[ai]) * dim + size_t(leaders[bi]));
                ++count;
            }
        }
    }
    return count;
}

/// The leaders' n x n submatrix of the dim x dim matrix m.
void gatherLeaders(const raw_t* m, uint32_t dim, const int32_t* leaders, uint32_t n, raw_t* out) {
    for (uint32_t a = 0; a < n; ++a)
        for (uint32_t b = 0; b < n; ++b) out[size_t(a) * n + b] = cell(m, dim, uint32_t(leaders[a]), uint32_t(leaders[b]));
}

/// findMinimalGraph for 4 <= dim <= 32 on the copy from copyFar.
uint32_t findMinimalGraphFar(const raw_t* far, uint32_t dim, const uint32_t* rows, uint32_t* bitMatrix) {
    int32_t leaders[kMaskedLeaders], next[kMaskedLeaders];
    uint32_t kept[kMaskedLeaders];
    const uint32_t nl = findClassesFar(far, dim, rows, leaders, next);
    if (nl == dim) {
        // No classes: row a's kept edges go in as one mask at bit a * dim.
        clearImpliedVector(far, dim, rows, kept);
        uint32_t count = 0;
        for (uint32_t a = 0; a < dim; ++a) {
            const size_t at = size_t(a) * dim;
            const uint64_t bits = uint64_t(kept[a]) << (at & 31);
            bitMatrix[at >> 5] |= uint32_t(bits);
            if ((bits >> 32) != 0) bitMatrix[(at >> 5) + 1] |= uint32_t(bits >> 32);
            count += uint32_t(__builtin_popcount(kept[a]));
        }
        return count;
    }
    raw_t g[kMaskedLeaders * kMaskedLeaders];
    gatherLeaders(far, dim, leaders, nl, g);
    uint32_t gRows[kMaskedLeaders] = {};
    for (uint32_t a = 0; a < nl; ++a) {
        uint32_t mask = 0;
        for (uint32_t b = 0; b < nl; ++b) mask |= uint32_t(g[size_t(a) * nl + b] != kFar) << b;
        gRows[a] = mask;
    }
    if (nl >= 4) {
        clearImpliedVector(g, nl, gRows, kept);
    } else {
        uint32_t gColumns[kMaskedLeaders];
        columnMasks(gRows, nl, gColumns);
        clearImpliedScalar(g, nl, gRows, gColumns, kept);
    }
    return markKept(kept, leaders, nl, dim, bitMatrix) + markCycles(leaders, next, nl, dim, bitMatrix);
}

typedef int16_t half4 __attribute__((vector_size(8)));

/// Stored cells k to k + 3 of a full copy.
inline raw4 fullStored4(const encoded_t* cells, bool sixteen, size_t k) {
    if (!sixteen) return load4(reinterpret_cast<const raw_t*>(cells) + k);
    half4 h;
    std::memcpy(&h, reinterpret_cast<const char*>(cells) + 2 * k, sizeof h);
    const raw4 r = __builtin_convertvector(h, raw4);
    const raw4 infinite = r == raw_t(kInfinity16);
    return (r & ~infinite) | (rawInfinity & infinite);
}

/// Rebuilds a full copy's matrix. The cells are stored row by row without
/// the diagonal, so the dim cells between two diagonal cells of the matrix
/// lie together in the copy: from four clocks on each such run goes by
/// vectors of four, the last ending at the run's end.
void readFullCopy(raw_t* out, uint32_t dim, const encoded_t* cells, bool sixteen) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (dim >= 4) {
        const uint32_t last = dim - 4;
        for (uint32_t i = 0; i + 1 < dim; ++i) {
            const size_t from = size_t(i) * dim;
            raw_t* to = out + size_t(i) * (dim + 1) + 1;
            for (uint32_t t = 0;; t += 4) {
                if (t > last) t = last;
                store4(to + t, fullStored4(cells, sixteen, from + t));
                if (t == last) break;
            }
        }
        for (uint32_t i = 0; i < dim; ++i) cell(out, dim, i, i) = rawLeZero;
        return;
    }
#endif
    size_t k = 0;
    for (uint32_t i = 0; i < dim; ++i)
        for (uint32_t j = 0; j < dim; ++j) cell(out, dim, i, j) = i == j ? rawLeZero : fullStored(cells, sixteen, k++);
}

} // namespace

// ---- Minimal graphs -------------------------------------------------------

uint32_t analyzeMinimalGraph(const raw_t* dbm, uint32_t dim, uint32_t* bitMatrix) {
    if (dim <= 1) {
        bitMatrix[0] = 0;
        return 0;
    }
    if (dim == 2) {
        // [0][1] is always finite; [1][0] counts when it is.
        if (isInfinite(dbm[2])) {
            bitMatrix[0] = 1u << 1;
            return 1;
        }
        bitMatrix[0] = (1u << 1) | (1u << 2);
        return 2;
    }
    return findMinimalGraph(dbm, dim, bitMatrix);
}

uint32_t findMinimalGraph(const raw_t* dbm, uint32_t dim, uint32_t* bitMatrix) {
    assert(dim >= 3);
    std::memset(bitMatrix, 0, bitMatrixWords(dim) * sizeof(uint32_t));
    if (dim >= 4 && dim <= kMaskedLeaders) {
        RawBuffer far(size_t(dim) * dim);
        uint32_t rows[kMaskedLeaders];
        if (copyFar(dbm, dim, far.data(), rows)) return findMinimalGraphFar(far.data(), dim, rows, bitMatrix);
    }
    // Large bounds or many clocks: the same analysis on the matrix itself.
    ClockBuffer leaders(dim), next(dim);
    const uint32_t nl = findClasses(dbm, dim, leaders.data(), next.data());
    uint32_t count;
    if (nl <= kMaskedLeaders) {
        RawBuffer g(size_t(nl) * nl);
        gatherLeaders(dbm, dim, leaders.data(), nl, g.data());
        uint32_t rows[kMaskedLeaders] = {}, columns[kMaskedLeaders], kept[kMaskedLeaders];
        for (uint32_t a = 0; a < nl; ++a) rows[a] = finiteMask(g.data() + size_t(a) * nl, nl) & ~(1u << a);
        columnMasks(rows, nl, columns);
        clearImpliedScalar(g.data(), nl, rows, columns, kept);
        count = markKept(kept, leaders.data(), nl, dim, bitMatrix);
    } else {
        count = markLeaderEdgesWide(dbm, dim, leaders.data(), nl, bitMatrix);
    }
    return count + markCycles(leaders.data(), next.data(), nl, dim, bitMatrix);
}

uint32_t dropTrivialLowerBounds(const raw_t* dbm, uint32_t dim, uint32_t* bitMatrix, uint32_t count) {
    for (uint32_t i = 1; i < dim; ++i) {
        if (dbm[i] > 0 && testBit(bitMatrix, i)) {
            clearBit(bitMatrix, i);
            --count;
        }
    }
    return count;
}

void listGraphCells(const uint32_t* bitMatrix, uint32_t count, uint32_t* out, uint32_t dim) {
    const size_t words = bitMatrixWords(dim);
    uint32_t k = 0;
    for (size_t w = 0; w < words && k < count; ++w) {
        for (uint32_t b = bitMatrix[w]; b != 0 && k < count; b &= b - 1) {
            size_t cellIndex = w * 32 + size_t(__builtin_ctz(b));
            out[k++] = uint32_t(cellIndex / dim) | (uint32_t(cellIndex % dim) << 16);
        }
    }
}

// ---- Writers --------------------------------------------------------------

uint32_t* writeEncoded(const raw_t* dbm, uint32_t dim, bool minimal, bool allow16, void* context,
                       base::AllocateWords allocate, base::ReleaseWords release, size_t offset) {
    (void)release;
    assert(dim <= kDimensionMask);
    if (dim <= 2) return writeSmall(dbm, dim, context, allocate, offset);
    if (!minimal) return writeFullCopy(dbm, dim, allow16 && fits16(dbm, dim), context, allocate, offset);
    BitMatrixBuffer bits(bitMatrixWords(dim));
    uint32_t n = findMinimalGraph(dbm, dim, bits.data());
    n = dropTrivialLowerBounds(dbm, dim, bits.data(), n);
    return writeReducedGraph(dbm, dim, bits.data(), n, allow16, context, allocate, offset);
}

uint32_t* writeEncodedGraph(const raw_t* dbm, uint32_t dim, uint32_t* bitMatrix, uint32_t count, bool allow16,
                            void* context, base::AllocateWords allocate, base::ReleaseWords release, size_t offset) {
    (void)release;
    assert(dim <= kDimensionMask);
    if (dim > 1) count = dropTrivialLowerBounds(dbm, dim, bitMatrix, count);
    return writeReducedGraph(dbm, dim, bitMatrix, count, allow16, context, allocate, offset);
}

// ---- Encodings ------------------------------------------------------------

uint32_t encodedSize(const encoded_t* encoded) {
    const uint32_t header = encoded[0];
    const uint64_t dim = header & kDimensionMask;
    if (!(header & kMinimal)) {
        const uint64_t cells = dim * (dim > 0 ? dim - 1 : 0);
        return uint32_t(1 + ((header & kSixteenBit) ? cells / 2 : cells));
    }
    const GraphLayout l = graphLayout(encoded);
    const uint64_t n = l.count;
    uint64_t size = 1 + ((header & kCountWord) ? 1 : 0) + (l.sixteen ? (n + 1) / 2 : n);
    size += l.couples ? (n * 2 * l.width + 31) / 32 : (dim * dim + 31) / 32;
    return uint32_t(size);
}

int encodedKindCode(const encoded_t* encoded) {
    static const int kCodes[8] = {1, 4, 7, 7, 2, 5, 3, 6};
    return encoded[0] == 1 ? 0 : kCodes[formatOf(encoded[0])];
}

uint32_t readEncoded(raw_t* out, const encoded_t* encoded) {
    const uint32_t header = encoded[0];
    if (header <= 1) {
        out[0] = rawLeZero;
        return header;
    }
    const uint32_t dim = header & kDimensionMask;
    switch (formatOf(header)) {
    case FullCopy32:
    case FullCopy16: {
        readFullCopy(out, dim, encoded + 1, (header & kSixteenBit) != 0);
        break;
    }
    case Invalid2:
    case Invalid3: invalidEncoding("to read");
    default: {
        if (dim == 0) {
            out[0] = rawLeZero;
            break;
        }
        init(out, dim);
        // A path passes through a clock only if the graph leaves it: every
        // clock but 0 has the bound from 0 of init or a lower bound, and 0
        // bounds every clock, so a pivot is a clock with an edge out of it
        // and 0 when an upper bound leads into it.
        TouchedBuffer pivots(bitWords(dim));
        pivots.clear();
        forEachStored(graphLayout(encoded), [&](uint32_t i, uint32_t j, raw_t raw) {
            assert(i < dim && j < dim);
            cell(out, dim, i, j) = raw;
            if (i != 0) {
                setBit(pivots.data(), i);
                if (j == 0) setBit(pivots.data(), 0);
            }
            return true;
        });
        closurePivots(out, dim, pivots.data());
    }
    }
    return dim;
}

uint32_t readEncodedWithGraph(uint32_t* bitMatrix, const encoded_t* encoded, bool known, raw_t* dbm) {
    const uint32_t header = encoded[0];
    if (header <= 1) {
        bitMatrix[0] = 0;
        if (!known) dbm[0] = rawLeZero;
        return 0;
    }
    const uint32_t dim = header & kDimensionMask;
    const uint32_t format = formatOf(header);
    if (format == Invalid2 || format == Invalid3) invalidEncoding("to read");
    if (format == FullCopy32 || format == FullCopy16) {
        if (!known) readEncoded(dbm, encoded);
        return analyzeMinimalGraph(dbm, dim, bitMatrix);
    }

    const GraphLayout l = graphLayout(encoded);
    const size_t words = bitMatrixWords(dim);
    if (l.couples) {
        std::memset(bitMatrix, 0, words * sizeof(uint32_t));
        forEachStored(l, [&](uint32_t i, uint32_t j, raw_t) {
            setBit(bitMatrix, size_t(i) * dim + j);
            return true;
        });
    } else {
        std::memcpy(bitMatrix, l.graph, storedMatrixWords(dim) * sizeof(uint32_t));
    }
    if (!known) {
        if (l.couples) {
            init(dbm, dim);
            forEachStored(l, [&](uint32_t i, uint32_t j, raw_t raw) {
                cell(dbm, dim, i, j) = raw;
                return true;
            });
            closure(dbm, dim);
        } else {
            readEncoded(dbm, encoded);
        }
    }
    uint32_t count = l.count;
    if (dim < 2) return count;

    // Give the graph back the trivial lower bounds that the writer dropped.
    ClockBuffer leaders(dim), next(dim);
    const uint32_t nLeaders = findClasses(dbm, dim, leaders.data(), next.data());
    for (uint32_t ci = 1; ci < nLeaders; ++ci) {
        const uint32_t c = uint32_t(leaders[ci]);
        if (dbm[c] <= 0 || testBit(bitMatrix, c)) continue;
        bool implied = false;
        for (uint32_t ki = 1; ki < nLeaders && !implied; ++ki) {
            const uint32_t k = uint32_t(leaders[ki]);
            if (k == c) continue;
            const raw_t zk = dbm[k], kc = cell(dbm, dim, k, c);
            implied = isFinite(zk) && isFinite(kc) && pathBound(zk, kc) <= rawLeZero;
        }
        if (!implied) {
            setBit(bitMatrix, c);
            ++count;
        }
    }
    if (next[0] != -1 && !testBit(bitMatrix, size_t(next[0]))) {
        setBit(bitMatrix, size_t(next[0]));
        ++count;
    }
    return count;
}

// ---- Comparison -----------------------------------------------------------

bool isEqualToEncoded(const raw_t* dbm, uint32_t dim, const encoded_t* encoded) {
    const uint32_t header = encoded[0];
    if (header == 1) return dim == 1 && dbm[0] == rawLeZero;
    if ((header & kDimensionMask) != dim) return false;
    switch (formatOf(header)) {
    case FullCopy32:
    case FullCopy16: {
        bool equal = true;
        forEachFullCell(dbm, dim, encoded, [&](raw_t mine, raw_t stored) {
            equal = mine == stored;
            return equal;
        });
        return equal;
    }
    case Invalid2:
    case Invalid3: invalidEncoding("to compare with");
    default: {
        if (formatOf(header) == Couples32 && graphLayout(encoded).count == 0) return isInit(dbm, dim);
        BitMatrixBuffer bits(bitMatrixWords(dim));
        uint32_t n = analyzeMinimalGraph(dbm, dim, bits.data());
        n = dropTrivialLowerBounds(dbm, dim, bits.data(), n);
        return equalsGraph(dbm, dim, bits.data(), n, encoded);
    }
    }
}

bool isEqualToEncodedGraph(const raw_t* dbm, uint32_t dim, uint32_t* bitMatrix, uint32_t* count,
                           const encoded_t* encoded) {
    const uint32_t header = encoded[0];
    if (header == 1) return dim == 1 && dbm[0] == rawLeZero;
    if ((header & kDimensionMask) != dim) return false;
    switch (formatOf(header)) {
    case FullCopy32:
    case FullCopy16: return isEqualToEncoded(dbm, dim, encoded);
    case Invalid2:
    case Invalid3: invalidEncoding("to compare with");
    default:
        *count = dropTrivialLowerBounds(dbm, dim, bitMatrix, *count);
        return equalsGraph(dbm, dim, bitMatrix, *count, encoded);
    }
}

bool isEqualByDecoding(const raw_t* dbm, uint32_t dim, const encoded_t* encoded, raw_t* scratch) {
    if (encodedDimension(encoded) != dim) return false;
    readEncoded(scratch, encoded);
    return std::memcmp(dbm, scratch, size_t(dim) * dim * sizeof(raw_t)) == 0;
}

relation_t relationWithEncoded(const raw_t* dbm, uint32_t dim, const encoded_t* encoded, raw_t* scratch) {
    return relationImpl(dbm, dim, encoded, scratch, false);
}

relation_t relationWithEncodedSubsetFirst(const raw_t* dbm, uint32_t dim, const encoded_t* encoded, raw_t* scratch) {
    return relationImpl(dbm, dim, encoded, scratch, true);
}

void convexHullWithEncoded(raw_t* dbm, uint32_t dim, const encoded_t* encoded, raw_t* scratch) {
    if (dim < 2) return;
    assert(encodedDimension(encoded) == dim);
    switch (formatOf(encoded[0])) {
    case FullCopy32:
    case FullCopy16: {
        const encoded_t* cells = encoded + 1;
        const bool sixteen = (encoded[0] & kSixteenBit) != 0;
        size_t k = 0;
        for (uint32_t i = 0; i < dim; ++i)
            for (uint32_t j = 0; j < dim; ++j) {
                if (i == j) continue;
                const raw_t stored = fullStored(cells, sixteen, k++);
                raw_t& c = cell(dbm, dim, i, j);
                if (stored > c) c = stored;
            }
        break;
    }
    case Invalid2:
    case Invalid3: invalidEncoding("to read");
    default:
        if (graphLayout(encoded).count == 0) {
            init(dbm, dim);
        } else {
            readEncoded(scratch, encoded);
            convexHull(dbm, scratch, dim);
        }
    }
}

} // namespace dbm
