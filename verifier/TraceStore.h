#ifndef TEMPEX_VERIFIER_TRACESTORE_H
#define TEMPEX_VERIFIER_TRACESTORE_H

// How every stored state of a search was reached: one record per successor,
// holding the transition and the index of the record of the state it came
// from. The records form a tree rooted at the initial state; a state's trace
// identifier is the index of its record.

#include <cstdint>
#include <vector>

#include "base/Object.h"
#include "runtime/ConstEdgeArray.h"
#include "verifier/Trace.h"

class TraceStore : public base::Object {
public:
    /// Appends the record {edges, parent} and answers its index; parent is
    /// -1 for a root. Indices are std::int64_t: long searches pass 2^31.
    virtual std::int64_t push(ConstEdgeArray edges, std::int64_t parent) = 0;
    /// Removes the last record.
    virtual void pop() = 0;
    /// The transitions from the root to the state of record index, rewound;
    /// an empty trace for -1 or an index not below the number of records.
    virtual Ref<Trace> createTrace(std::int64_t index) = 0;
    /// The transitions from the state of record from to that of record to;
    /// Bug when to does not descend from from.
    virtual Ref<Trace> createTrace(std::int64_t from, std::int64_t to) = 0;
};

/// The records in memory, appended and removed only at the end, so that
/// indices stay valid. They live in fixed chunks that never move; one
/// emptied chunk is kept back, so that pushing and popping across a chunk
/// boundary allocates nothing.
class MemoryTraceStore : public TraceStore {
public:
    MemoryTraceStore() = default;
    MemoryTraceStore(const MemoryTraceStore&) = delete;
    MemoryTraceStore& operator=(const MemoryTraceStore&) = delete;
    ~MemoryTraceStore() override;

    std::int64_t push(ConstEdgeArray edges, std::int64_t parent) override;
    /// Nothing on an empty store.
    void pop() override;
    Ref<Trace> createTrace(std::int64_t index) override;
    Ref<Trace> createTrace(std::int64_t from, std::int64_t to) override;

    /// Number of records.
    std::int64_t size() const { return count; }

    static constexpr int chunkBits = 12;
    static constexpr std::int64_t chunkSize = std::int64_t(1) << chunkBits;

private:
    /// A pointer-sized transition and a 64-bit parent.
    struct Record {
        ConstEdgeArray edges;
        std::int64_t parent;
    };

    const Record& at(std::int64_t index) const {
        return chunks[size_t(index >> chunkBits)][index & (chunkSize - 1)];
    }

    std::vector<Record*> chunks;
    Record* spare = nullptr;
    std::int64_t count = 0;
};

#endif
