/*
 * Maps character positions to the record of the line and file they fall in, and prints error spans
 * with columns derived from those records. Records must be added in non-decreasing position order,
 * which lets find use binary search.
 */
#include "model/Positions.h"

#include <cassert>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace KELM {

// Columns are computed in unsigned arithmetic so that a span end before its
// line start (the empty span (0, -1)) cannot overflow.
int32_t ErrorRecord::startColumn() const
{
    // For example, startPosition 105 with start.position 100 gives column 5.
    return static_cast<int32_t>(static_cast<uint32_t>(startPosition) - start.position);
}

int32_t ErrorRecord::endColumn() const
{
    return static_cast<int32_t>(static_cast<uint32_t>(endPosition) - end.position);
}

std::ostream& operator<<(std::ostream& out, const ErrorRecord& error)
{
    out << error.message;
    if (!error.start.path.empty()) {
        out << " in " << error.start.path;
    }
    out << " at line " << error.start.line << " column " << error.startColumn()
        << " to line " << error.end.line << " column " << error.endColumn();
    return out;
}

void Positions::add(uint32_t position, int32_t offset, int32_t line, std::string path)
{
    // Equal positions are accepted; find then returns the later of them.
    if (!records.empty() && position < records.back().position) {
        throw std::logic_error("Positions must be monotonically increasing");
    }
    records.push_back(PositionRecord{position, offset, line, std::move(path)});
}

void Positions::truncate(size_t count)
{
    // A count at or above the size leaves the records untouched.
    if (count < records.size()) {
        records.resize(count);
    }
}

const PositionRecord& Positions::find(uint32_t position) const
{
    if (records.empty()) {
        throw std::logic_error("No positions have been added");
    }
    return find(position, 0, records.size());
}

const PositionRecord& Positions::find(uint32_t position, size_t lo, size_t hi) const
{
    assert(lo < hi && hi <= records.size());
    // Ends at the last record whose position is at most the one sought, or at the first record
    // when it lies before all of them; for records at 0, 10 and 20, finding 15 narrows lo to 1 and
    // returns the record at 10.
    while (lo + 1 < hi) {
        size_t mid = (lo + hi) / 2;
        if (position >= records[mid].position) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return records[lo];
}

void Positions::dump() const
{
    for (const PositionRecord& r : records) {
        std::cout << r.position << " " << r.offset << " " << r.line << " " << r.path << "\n";
    }
    std::cout.flush();
}

} // namespace KELM
