#ifndef TEMPEX_BASE_DEBUG_H
#define TEMPEX_BASE_DEBUG_H

// Console spinner and bit-string utilities for debugging.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace base {

/// Whether the environment variable TERM is exactly "dumb"; set once at
/// start-up, read by spin.
extern bool terminalIsDumb;

/// Writes the next of '|', '/', '-', '\\' and a backspace to a terminal
/// FILE and flushes it; nothing when the FILE is not a terminal or the
/// terminal is dumb.
void spin(std::FILE *file);

/// Fills the n words with random bits (lrand48, or-ed with mask) so that
/// exactly k bits are set, as far as the words allow; k = 0 clears them.
void randomBitString(uint32_t *words, size_t n, size_t k, uint32_t mask);

/// Moves the set bits at index b and above of the n-word string to the
/// highest clear places below b. Returns how many found no place; n = 0 or
/// b beyond the string gives n.
size_t moveBitsDown(uint32_t *words, size_t n, size_t b);

/// Whether table[k] is the rank of k among the set bits for every set bit
/// k of the w-word string, and there are count of them (the table
/// base::indexSetBits writes).
bool checkBitIndexTable(const uint32_t *bits, size_t w, const uint32_t *table, size_t count);

/// The tail of a slash-separated path from its second-to-last component,
/// or from the one before when the second-to-last begins with text; a
/// shorter path from where its components run out.
const char *shortenPath(const char *path, const char *text);

} // namespace base

#endif
