#ifndef TEMPEX_VERIFIER_TRACE_H
#define TEMPEX_VERIFIER_TRACE_H

// A diagnostic trace: a counted, rewindable sequence of transitions (interned
// edge arrays) that, replayed from a state, leads to the state it was cut for.

#include <cstdint>
#include <vector>

#include "base/Object.h"
#include "runtime/ConstEdgeArray.h"

class Trace : public base::Object {
public:
    /// Back to the first item.
    virtual void rewind() = 0;
    /// One item on; nothing at the end.
    virtual void next() = 0;
    /// Number of items.
    virtual std::int64_t length() = 0;
    /// The item under the cursor; meaningful only when not at the end.
    virtual ConstEdgeArray current() = 0;
    virtual bool atEnd() = 0;
};

/// The empty trace; current() is the empty transition.
class NullTrace : public Trace {
public:
    void rewind() override {}
    void next() override {}
    std::int64_t length() override { return 0; }
    ConstEdgeArray current() override { return ConstEdgeArray::empty(); }
    bool atEnd() override { return true; }
};

/// A trace that holds its own copy of the items.
class MTSTrace : public Trace {
public:
    explicit MTSTrace(std::vector<ConstEdgeArray> items) : items(std::move(items)), cursor(0) {}
    void rewind() override { cursor = 0; }
    void next() override {
        if (cursor < items.size()) ++cursor;
    }
    std::int64_t length() override { return std::int64_t(items.size()); }
    ConstEdgeArray current() override { return cursor < items.size() ? items[cursor] : ConstEdgeArray::empty(); }
    bool atEnd() override { return cursor >= items.size(); }

private:
    std::vector<ConstEdgeArray> items;
    size_t cursor;
};

/// The items of a first trace, then those of a second. Made by concatTraces.
class ConcatTrace : public Trace {
public:
    ConcatTrace(const Ref<Trace>& first, const Ref<Trace>& second);
    void rewind() override;
    void next() override;
    std::int64_t length() override { return first->length() + second->length(); }
    ConstEdgeArray current() override { return part ? part->current() : ConstEdgeArray::empty(); }
    bool atEnd() override { return part.get() == nullptr; }

private:
    Ref<Trace> first;
    Ref<Trace> second;
    Ref<Trace> part; ///< the trace being read, null at the end
};

/// b when a is empty, a when b is empty, else a new ConcatTrace of both.
Ref<Trace> concatTraces(const Ref<Trace>& a, const Ref<Trace>& b);

#endif
