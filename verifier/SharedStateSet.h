#ifndef TEMPEX_VERIFIER_SHAREDSTATESET_H
#define TEMPEX_VERIFIER_SHAREDSTATESET_H

#include "base/DataAllocator.h"
#include "base/SmallBuffer.h"
#include "verifier/AbstractStateSet.h"
#include "verifier/KeyTable.h"

#include <vector>

/// State set interning each part of a state in a key table of its own:
/// location vectors, integer values, meta values and encoded zones (minimal
/// graphs while reduce is on, the default). Interned words are never freed
/// before the set.
class SharedStateSet : public AbstractStateSet {
public:
    /// Counts from the global tables at this moment.
    SharedStateSet();
    ~SharedStateSet() override;

    void unpack(void const* key, SymbolicState* state) override;
    StateSet* clone() override;
    Footprint footprint() const override;

    /// Vectors interned per table: locations, zones, metas, integers.
    int64_t internedCount(int table) const;

protected:
    Entry* pack(Probe& probe) override;
    void releaseParts(Entry* entry) override;
    void deallocate(Entry* entry) override;
    int compare(Entry* entry, Probe& probe) override;
    bool includes(Entry* entry, Probe& probe) override;

private:
    bool sameDiscrete(const Entry* entry, const Probe& probe) const;
    dbm::relation_t relation(const Entry* entry, const Probe& probe);
    static uint32_t* scratchWords(size_t n, void* set);
    static void noRelease(uint32_t* block, size_t n, void* set);

    std::vector<dbm::raw_t> scratch; // clockCount x clockCount, exact relations
    std::vector<uint32_t> encoding;  // the encoder's output before interning
    Ref<base::DataAllocator> allocator;
    KeyTable locations;
    KeyTable zones;
    KeyTable metas;
    KeyTable integers;
    int64_t allocatedEntries = 0;
};

StateSet<void const*>* createSharedStateSet();

#endif
