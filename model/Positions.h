#ifndef KELM_POSITIONS_H
#define KELM_POSITIONS_H

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace KELM {

// The start of one line of one parsed text, in the running position counter.
struct PositionRecord {
    uint32_t position; // counter value at the start of the line
    int32_t offset;    // offset of the line start within its text
    int32_t line;      // line number within its text, 1 for the first line
    std::string path;  // document path of the text
};

// One error or warning with the line records of both ends of its span.
struct ErrorRecord {
    PositionRecord start;
    PositionRecord end;
    int32_t startPosition;
    int32_t endPosition;
    std::string message;

    // Columns counted from 0 within their lines.
    int32_t startColumn() const;
    int32_t endColumn() const;
};

// Writes "msg in path at line L column C to line L column C" (the " in path"
// part only when the start has a path), without a newline.
std::ostream& operator<<(std::ostream& out, const ErrorRecord& error);

// Maps position counter values back to document path, line and column.
// Each system has its own table, so a table starts from any position; within
// one table the line starts must come in non-decreasing order.
class Positions {
public:
    // Appends a line start; throws std::logic_error "Positions must be
    // monotonically increasing" (adding nothing) when position is below the
    // last one added. An equal position is accepted.
    void add(uint32_t position, int32_t offset, int32_t line, std::string path);

    // The record of the line holding position: the last one not above it, or
    // the first when position precedes all. Throws std::logic_error "No
    // positions have been added" on an empty table.
    const PositionRecord& find(uint32_t position) const;

    // The same search restricted to records [lo, hi); lo < hi <= size().
    const PositionRecord& find(uint32_t position, size_t lo, size_t hi) const;

    // Drops the records from index count on (none when count >= size()).
    void truncate(size_t count);

    size_t size() const { return records.size(); }
    bool empty() const { return records.empty(); }

    // Diagnostic: every record on standard output, one per line.
    void dump() const;

private:
    std::vector<PositionRecord> records;
};

} // namespace KELM

#endif
