#ifndef KELM_POSITION_H
#define KELM_POSITION_H

#include <cstdint>

namespace KELM {

// A source span in the units of the parser's position protocol; the
// position table maps them to document path, line and column.
// The default span (0, -1) means "no position".
struct position_t {
    int32_t start;
    int32_t end;

    position_t() : start(0), end(-1) {}
    position_t(int32_t start, int32_t end) : start(start), end(end) {}
};

} // namespace KELM

#endif
