#ifndef TEMPEX_DBM_RAW4_H
#define TEMPEX_DBM_RAW4_H

// Four raws in one vector register, for the kernels of this library that
// work a row at a time (GCC's vector extension: SSE2 on x86-64, portable
// code elsewhere). Sums are formed on the unsigned lanes so that they wrap.

#include <cstdint>
#include <cstring>

#include "dbm/constraints.h"

namespace dbm {

typedef int32_t raw4 __attribute__((vector_size(16)));
typedef uint32_t word4 __attribute__((vector_size(16)));

inline raw4 load4(const raw_t* p) {
    raw4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store4(raw_t* p, raw4 v) { std::memcpy(p, &v, sizeof v); }

} // namespace dbm

#endif
