#ifndef TEMPEX_DBM_MINGRAPH_H
#define TEMPEX_DBM_MINGRAPH_H

// Minimal graphs of closed matrices and the compact encoding of a matrix into
// 32-bit words (dbm::encoded_t) that stored states keep.
//
// A minimal-graph bit matrix of dimension dim has bitMatrixWords(dim) words;
// cell [i][j] is bit (i * dim + j) % 32 of word (i * dim + j) / 32.
//
// An encoding starts with a header word: bits 0-15 the dimension, bit 16
// 16-bit bounds, bit 17 index couples, bit 18 minimal graph, bits 19-20 the
// couple index width code, bit 21 the count in the next word, bits 22-31 the
// count when below 1024. Its format is (header >> 16) & 7; formats 2 and 3
// are invalid and stop the process when read, compared or related.
//
// Unless said otherwise a matrix argument is closed and non-empty, and its
// dimension agrees with the encoding's.

#include <cstddef>
#include <cstdint>

#include "base/words.h"
#include "dbm/constraints.h"

namespace dbm {

/// One word of an encoded matrix; an encoding is named by its header word.
using encoded_t = uint32_t;

/// Words of a minimal-graph bit matrix of dimension dim (at least one: the
/// graph of dimension 0 or 1 is the single word 0).
inline size_t bitMatrixWords(uint32_t dim) { return dim <= 1 ? 1 : (size_t(dim) * dim + 31) / 32; }

// ---- Minimal graphs -------------------------------------------------------

/// Marks the minimal graph of the matrix in bitMatrix (bitMatrixWords(dim)
/// words, all written) and returns its number of constraints.
uint32_t analyzeMinimalGraph(const raw_t* dbm, uint32_t dim, uint32_t* bitMatrix);
/// analyzeMinimalGraph for dim >= 3: clocks at a fixed distance collapse into
/// classes, edges between class leaders are kept unless a path through a
/// third leader is as tight, and each class contributes its cycle.
uint32_t findMinimalGraph(const raw_t* dbm, uint32_t dim, uint32_t* bitMatrix);
/// Clears the bits of the trivial lower bounds (cells [0][i], i >= 1, holding
/// <= 0) and returns count less the bits cleared.
uint32_t dropTrivialLowerBounds(const raw_t* dbm, uint32_t dim, uint32_t* bitMatrix, uint32_t count);
/// Writes row | column << 16 of the first count set bits, in cell order, to out.
void listGraphCells(const uint32_t* bitMatrix, uint32_t count, uint32_t* out, uint32_t dim);

// ---- Writers --------------------------------------------------------------
// A writer asks allocate for offset + encodedSize words (release is never
// called), writes the encoding from word offset on and returns the block.

/// Encodes the matrix: a full copy without the diagonal, or with minimal set
/// the smallest of full copy, minimal graph as bit matrix or as index
/// couples; 16-bit bounds when allowed and every finite bound fits.
uint32_t* writeEncoded(const raw_t* dbm, uint32_t dim, bool minimal, bool allow16, void* context,
                       base::AllocateWords allocate, base::ReleaseWords release, size_t offset);
/// The minimal form of writeEncoded from the caller's bitMatrix and count
/// (from analyzeMinimalGraph); the trivial lower bounds are cleared from the
/// bit matrix first.
uint32_t* writeEncodedGraph(const raw_t* dbm, uint32_t dim, uint32_t* bitMatrix, uint32_t count, bool allow16,
                            void* context, base::AllocateWords allocate, base::ReleaseWords release, size_t offset);

// ---- Encodings ------------------------------------------------------------

/// Size of the encoding in words, header and count word included.
uint32_t encodedSize(const encoded_t* encoded);
/// The dimension in the header.
inline uint32_t encodedDimension(const encoded_t* encoded) { return encoded[0] & 0xffff; }
/// 0 for the reference-clock header, else by format 0-7: 1, 4, 7, 7, 2, 5, 3, 6.
int encodedKindCode(const encoded_t* encoded);

/// Rebuilds the closed matrix into out (encodedDimension^2 raws) and returns
/// its dimension.
uint32_t readEncoded(raw_t* out, const encoded_t* encoded);
/// Writes the full minimal graph into bitMatrix and returns its count. With
/// known false the matrix is first rebuilt into dbm; with known true dbm
/// already holds it.
uint32_t readEncodedWithGraph(uint32_t* bitMatrix, const encoded_t* encoded, bool known, raw_t* dbm);

// ---- Comparison -----------------------------------------------------------

/// The matrix and the encoded zone are equal (a dimension mismatch is false).
bool isEqualToEncoded(const raw_t* dbm, uint32_t dim, const encoded_t* encoded);
/// isEqualToEncoded with the matrix's minimal graph from analyzeMinimalGraph;
/// when it is needed its trivial lower bounds are cleared and *count reduced.
bool isEqualToEncodedGraph(const raw_t* dbm, uint32_t dim, uint32_t* bitMatrix, uint32_t* count,
                           const encoded_t* encoded);
/// Equality by reading the encoding into scratch (dim x dim raws).
bool isEqualByDecoding(const raw_t* dbm, uint32_t dim, const encoded_t* encoded, raw_t* scratch);
/// Relation of the matrix to the encoded zone. With scratch (dim x dim raws)
/// the exact relation; with null only Subset or Different.
relation_t relationWithEncoded(const raw_t* dbm, uint32_t dim, const encoded_t* encoded, raw_t* scratch);
/// relationWithEncoded, but a Subset found by the direct pass is final.
relation_t relationWithEncodedSubsetFirst(const raw_t* dbm, uint32_t dim, const encoded_t* encoded, raw_t* scratch);
/// dbm := the convex hull of dbm and the encoded zone; scratch has dim x dim raws.
void convexHullWithEncoded(raw_t* dbm, uint32_t dim, const encoded_t* encoded, raw_t* scratch);

} // namespace dbm

#endif
