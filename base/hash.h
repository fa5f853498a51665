#ifndef TEMPEX_BASE_HASH_H
#define TEMPEX_BASE_HASH_H

#include <cstddef>
#include <cstdint>

namespace base {

/// Seeded 32-bit hash of n words. Zero words hash to the seed. Hash values
/// decide bucket placement only and never leave the process.
uint32_t hashWords(const uint32_t* k, size_t n, uint32_t seed);
/// The same family over n 16-bit units.
uint32_t hashShorts(const uint16_t* k, size_t n, uint32_t seed);
/// The same family over n bytes (read little-endian whatever the machine).
uint32_t hashBytes(const void* k, size_t n, uint32_t seed);

} // namespace base

#endif
