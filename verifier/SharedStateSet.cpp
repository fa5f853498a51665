/*
 * Stores states by interning four parts in separate key tables that share one pool allocator: the
 * location vector, the integer values, the meta values and the encoded zone. An entry holds
 * pointers to its interned parts plus flags, measure and trace id, so equal parts of different
 * states are kept once. pack builds an entry from a probe, sameDiscrete and the zone relation
 * answer compare and includes, and unpack copies the parts back into a state. Entries are freed
 * one by one; interned words go only with the allocator.
 */
#include "verifier/SharedStateSet.h"

#include "base/hash.h"
#include "dbm/mingraph.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/keys.h"
#include "verifier/StateShape.h"

#include <cassert>
#include <cstring>

// The counts come from the global state shape at construction. scratch is a full clockCount by
// clockCount matrix of raw bounds, and all four tables draw from the one allocator.
SharedStateSet::SharedStateSet()
    : AbstractStateSet(0, stateIntegerCount(), stateMetaCount(), stateClockCount()),
      scratch(size_t(clockCount) * size_t(clockCount)), allocator(new base::DataAllocator()),
      locations(allocator), zones(allocator), metas(allocator), integers(allocator) {}

SharedStateSet::~SharedStateSet() {
    // Entries and interned words live in the pool, which goes with the set.
}

// Allocation callback for the encoder: it hands out the set's own encoding vector, grown to at
// least n words, so encoding allocates nothing once the vector is large enough.
uint32_t* SharedStateSet::scratchWords(size_t n, void* set) {
    std::vector<uint32_t>& out = static_cast<SharedStateSet*>(set)->encoding;
    if (out.size() < n) out.resize(n);
    return out.data();
}

// Release callback: the encoding vector belongs to the set and is reused, so nothing is freed.
void SharedStateSet::noRelease(uint32_t*, size_t, void*) {}

AbstractStateSet::Entry* SharedStateSet::pack(Probe& probe) {
    const SymbolicState& s = *probe.state;
    const auto* ints = reinterpret_cast<const uint32_t*>(s.integers.getValues());
    const auto* metaValues = reinterpret_cast<const uint32_t*>(s.metas.getValues());
    // The zone is encoded as a minimal graph while reduce is set, into the encoding vector. The
    // result is valid only until the next encode.
    const uint32_t* encoded = dbm::writeEncoded(probe.zone->getMatrix(), uint32_t(clockCount), reduce,
                                                true, this, &scratchWords, &noRelease, 0);
    const uint32_t encodedWords = dbm::encodedSize(encoded);

    Entry* e = reinterpret_cast<Entry*>(allocator->allocate(ENTRY_WORDS));
    ++allocatedEntries;
    e->flags = s.stored != 0 ? STATE_STORED_FLAG : 0;
    e->measure = probe.measure;
    e->traceId = s.traceId;
    // If any intern throws, the entry goes back to the pool and the count drops again. Parts
    // already interned stay in their tables.
    try {
        e->parts[3] = reinterpret_cast<uintptr_t>(
            zones.intern(encoded, encodedWords, base::hashWords(encoded, encodedWords, 0)));
        e->parts[0] = reinterpret_cast<uintptr_t>(
            locations.intern(reinterpret_cast<const uint32_t*>(probe.locations),
                             uint32_t(processCount), probe.locationHash));
        e->parts[1] = reinterpret_cast<uintptr_t>(
            integers.intern(ints, uint32_t(integerCount), base::hashWords(ints, size_t(integerCount), 0)));
        e->parts[2] = reinterpret_cast<uintptr_t>(metas.intern(
            metaValues, uint32_t(metaCount), base::hashWords(metaValues, size_t(metaCount), 0)));
    } catch (...) {
        deallocate(e);
        throw;
    }
    return e;
}

void SharedStateSet::releaseParts(Entry*) {
    // Interned words stay until the set goes.
}

void SharedStateSet::deallocate(Entry* entry) {
    allocator->deallocate(reinterpret_cast<uint32_t*>(entry), ENTRY_WORDS);
    --allocatedEntries;
}

AbstractStateSet::Footprint SharedStateSet::footprint() const {
    Footprint f;
    f.entries = size_t(allocatedEntries) * sizeof(Entry);
    f.buckets = bucketBytes();
    // parts is the words in use minus those taken by entries, which leaves the interned vectors.
    // reserved counts whole pools, used or not.
    f.parts = allocator->getUsedWords() * sizeof(uint32_t) - f.entries;
    f.tables = locations.bucketBytes() + zones.bucketBytes() + metas.bucketBytes() + integers.bucketBytes();
    f.reserved = allocator->getPoolCount() * base::DataAllocator::POOL_WORDS * sizeof(uint32_t);
    return f;
}

bool SharedStateSet::sameDiscrete(const Entry* entry, const Probe& probe) const {
    // Discrete equality compares the interned location vector and the integer values word by word;
    // meta values take no part in it.
    return std::memcmp(reinterpret_cast<const void*>(entry->parts[0]), probe.locations,
                       size_t(processCount) * sizeof(int32_t)) == 0 &&
           std::memcmp(reinterpret_cast<const void*>(entry->parts[1]), probe.state->integers.getValues(),
                       size_t(integerCount) * sizeof(int32_t)) == 0;
}

dbm::relation_t SharedStateSet::relation(const Entry* entry, const Probe& probe) {
    // The exact relation decodes the stored zone with the help of the scratch matrix.
    return dbm::relationWithEncoded(probe.zone->getMatrix(), uint32_t(clockCount),
                                    reinterpret_cast<const uint32_t*>(entry->parts[3]),
                                    scratch.data());
}

int SharedStateSet::compare(Entry* entry, Probe& probe) {
    // Different discrete parts give 2 without looking at the zone; otherwise the zone relation and
    // the measures decide through compareExact.
    return sameDiscrete(entry, probe) ? compareExact(entry, probe, relation(entry, probe)) : 2;
}

// An entry includes the probe only when the discrete parts match, the probe's measure is at least
// the stored one, and the probe's zone is a subset of the stored zone.
bool SharedStateSet::includes(Entry* entry, Probe& probe) {
    // Inclusion alone needs no decoding of the stored minimal graph.
    return sameDiscrete(entry, probe) && probe.measure >= entry->measure &&
           dbm::relationWithEncoded(probe.zone->getMatrix(), uint32_t(clockCount),
                                    reinterpret_cast<const uint32_t*>(entry->parts[3]), nullptr) == dbm::Subset;
}

void SharedStateSet::unpack(void const* key, SymbolicState* state) {
    const Entry* e = live(key);
    // Empty integer or meta vectors are skipped, so nothing is copied from their pointers.
    if (integerCount != 0)
        std::memcpy(state->integers.getValues(), reinterpret_cast<const void*>(e->parts[1]),
                    size_t(integerCount) * sizeof(int32_t));
    if (metaCount != 0)
        std::memcpy(state->metas.getValues(), reinterpret_cast<const void*>(e->parts[2]),
                    size_t(metaCount) * sizeof(int32_t));
    // The stored zone is decoded into the scratch matrix, which then serves as the zone's matrix
    // of the reported dimension.
    const uint32_t dim =
        dbm::readEncoded(scratch.data(), reinterpret_cast<const uint32_t*>(e->parts[3]));
    dbm::zone_t zone;
    zone.assign(scratch.data(), dim);
    restore(e, reinterpret_cast<const int32_t*>(e->parts[0]), zone, state);
}

AbstractStateSet::StateSet* SharedStateSet::clone() {
    // The copy starts empty: it takes the process count, system and reduce setting, but no entries
    // or interned words.
    SharedStateSet* copy = new SharedStateSet();
    copy->setProcessCount(processCount);
    copy->system = system;
    copy->reduce = reduce;
    return copy;
}

int64_t SharedStateSet::internedCount(int table) const {
    switch (table) {
    case 0: return locations.size();
    case 1: return zones.size();
    case 2: return metas.size();
    // Index 3, and any index outside 0 to 2, reports the integers table.
    default: return integers.size();
    }
}

StateSet<void const*>* createSharedStateSet() {
    return new SharedStateSet();
}
