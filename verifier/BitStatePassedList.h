#ifndef TEMPEX_VERIFIER_BITSTATEPASSEDLIST_H
#define TEMPEX_VERIFIER_BITSTATEPASSEDLIST_H

#include "verifier/BitStateArray.h"
#include "verifier/PassedList.h"

/// Passed list of one bit per hash value: two states whose hashes share the
/// top bits are taken for one, so a state may wrongly count as passed (the
/// search under-approximates), never the reverse.
class BitStatePassedList final : public PassedList {
public:
    /// "verifier:PASSEDSIZE" only: the size exponent, clamped to 5..32.
    void setProperty(const char* key, void* value) override;
    bool tryPut(Successor* pair) override;
    void clear() override { bits.clear(); }
    void add(SymbolicState* state) override;

    const BitStateArray& getBits() const { return bits; }

private:
    BitStateArray bits;
};

#endif
