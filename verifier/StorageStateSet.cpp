#include "verifier/StorageStateSet.h"

#include "base/SmallBuffer.h"
#include "base/hash.h"
#include "dbm/halfcells.h"
#include "storage/AbstractZoneStorage.h"
#include "storage/CopyIntStorage.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/keys.h"
#include "verifier/StateHash.h"
#include "verifier/StateShape.h"

#include <cassert>

StorageStateSet::StorageStateSet()
    : AbstractStateSet(0, stateIntegerCount(), stateMetaCount(), stateClockCount()) {}

StorageStateSet::StorageStateSet(const StorageStateSet& prototype, int)
    : AbstractStateSet(prototype.processCount, prototype.integerCount, prototype.metaCount,
                       prototype.clockCount) {
    reduce = prototype.reduce;
    system = prototype.system;
}

StorageStateSet::~StorageStateSet() {
    // Entries live in the pool, which goes with the last reference to it;
    // the storages die with theirs.
}

void StorageStateSet::setProperty(const char* key, void* value) {
    AbstractStateSet::setProperty(key, value);
    if (key == verifier::REDUCE && value != nullptr) {
        // The next init builds storages of the new kind; stored entries keep
        // the storages that hold their parts.
        if (allocatedEntries == 0) {
            discrete = nullptr;
            zones = nullptr;
            copies = nullptr;
            allocator = nullptr;
        }
    }
}

void StorageStateSet::init() {
    if (discrete == nullptr || zones == nullptr) {
        if (allocator == nullptr) allocator = new base::DataAllocator();
        if (discrete == nullptr)
            discrete = storage::createIntStorage(allocator, false, reduce ? 1 : 0);
        if (zones == nullptr) zones = storage::createZoneStorage(allocator, false, reduce ? 4 : 2);
    }
    if (reduce && copies == nullptr) copies = storage::createZoneStorage(allocator, false, 2);
    if (clockCount >= 2) {
        probeHalves.resize(dbm::halfCellWords(uint32_t(clockCount)));
        scratch.resize(size_t(clockCount) * size_t(clockCount));
    }
}

AbstractStateSet::Entry* StorageStateSet::pack(Probe& probe) {
    assert(discrete != nullptr && zones != nullptr && "init builds the storages");
    const SymbolicState& s = *probe.state;
    Entry* e = reinterpret_cast<Entry*>(allocator->allocate(ENTRY_WORDS));
    ++allocatedEntries;
    e->flags = s.stored != 0 ? STATE_STORED_FLAG : 0;
    e->measure = probe.measure;
    e->traceId = s.traceId;
    const auto* ints = reinterpret_cast<const uint32_t*>(s.integers.getValues());
    const auto* metas = reinterpret_cast<const uint32_t*>(s.metas.getValues());
    // Stored vectors are never freed one by one: the handles a walk learnt
    // from an entry stay valid after that entry is gone.
    if (probe.discreteKnown) {
        e->parts[0] = probe.discreteParts[0];
        e->parts[1] = probe.discreteParts[1];
    } else {
        e->parts[0] = discrete->save(probe.locations, uint32_t(processCount), probe.locationHash);
        e->parts[1] = discrete->save(s.integers.getValues(), uint32_t(integerCount),
                                     base::hashWords(ints, size_t(integerCount), 0));
    }
    e->parts[2] = discrete->save(s.metas.getValues(), uint32_t(metaCount),
                                 base::hashWords(metas, size_t(metaCount), 0));
    const bool copy = copies != nullptr && probe.matches >= COPY_FROM_MATCHES;
    if (copy) e->flags |= COPY_FLAG;
    e->parts[3] = reinterpret_cast<uintptr_t>((copy ? copies : zones)
                                                  ->save(probe.zone->getMatrix(), uint32_t(clockCount),
                                                         zoneHash(*probe.zone)));
    return e;
}

void StorageStateSet::releaseParts(Entry* entry) {
    discrete->release(entry->parts[0]);
    discrete->release(entry->parts[1]);
    discrete->release(entry->parts[2]);
    zoneStorage(entry)->release(reinterpret_cast<storage::zone_handle_t>(entry->parts[3]));
}

void StorageStateSet::deallocate(Entry* entry) {
    allocator->deallocate(reinterpret_cast<uint32_t*>(entry), ENTRY_WORDS);
    --allocatedEntries;
}

bool StorageStateSet::sameDiscrete(const Entry* entry, Probe& probe) const {
    if (probe.discreteKnown)
        return entry->parts[0] == probe.discreteParts[0] && entry->parts[1] == probe.discreteParts[1];
    if (!discrete->equals(probe.locations, uint32_t(processCount), entry->parts[0]) ||
        !discrete->equals(probe.state->integers.getValues(), uint32_t(integerCount), entry->parts[1]))
        return false;
    probe.discreteKnown = true;
    probe.discreteParts[0] = entry->parts[0];
    probe.discreteParts[1] = entry->parts[1];
    return true;
}

const uint32_t* StorageStateSet::halfCells(const Entry* entry) const {
    if (reduce && (entry->flags & COPY_FLAG) == 0) return nullptr;
    return dbm::halfCellsOf(reinterpret_cast<const uint32_t*>(entry->parts[3]), uint32_t(clockCount));
}

const uint32_t* StorageStateSet::probeCells(Probe& probe) {
    if (probe.copyState == 0)
        probe.copyState = dbm::writeHalfCells(probe.zone->getMatrix(), uint32_t(clockCount), probeHalves.data())
                              ? 1
                              : -1;
    return probe.copyState > 0 ? probeHalves.data() : nullptr;
}

void StorageStateSet::makeCopy(Entry* entry) {
    const auto graph = reinterpret_cast<storage::zone_handle_t>(entry->parts[3]);
    const uint32_t dim = zones->load(scratch.data(), graph);
    assert(dim == uint32_t(clockCount));
    const storage::zone_handle_t copy = copies->save(scratch.data(), dim, zoneHash(scratch.data(), dim));
    zones->release(graph);
    entry->parts[3] = reinterpret_cast<uintptr_t>(copy);
    entry->flags |= COPY_FLAG;
}

dbm::relation_t StorageStateSet::zoneRelation(Entry* entry, Probe& probe) {
    if (clockCount >= 2) {
        if (copies != nullptr && (entry->flags & COPY_FLAG) == 0 && probe.matches >= COPY_FROM_MATCHES)
            makeCopy(entry);
        const uint32_t* stored = halfCells(entry);
        const uint32_t* mine = stored != nullptr ? probeCells(probe) : nullptr;
        if (mine != nullptr)
            return dbm::relationOfHalfCells(mine, stored, size_t(clockCount) * size_t(clockCount - 1));
    }
    return zoneStorage(entry)->relation(probe.zone->getMatrix(), uint32_t(clockCount),
                                        reinterpret_cast<storage::zone_handle_t>(entry->parts[3]));
}

int StorageStateSet::compare(Entry* entry, Probe& probe) {
    if (!sameDiscrete(entry, probe)) return 2;
    ++probe.matches;
    return compareExact(entry, probe, zoneRelation(entry, probe));
}

bool StorageStateSet::includes(Entry* entry, Probe& probe) {
    if (!sameDiscrete(entry, probe) || probe.measure < entry->measure) return false;
    if (clockCount >= 2) {
        const uint32_t* stored = halfCells(entry);
        const uint32_t* mine = stored != nullptr ? probeCells(probe) : nullptr;
        if (mine != nullptr)
            return dbm::isIncludedHalfCells(mine, stored, size_t(clockCount) * size_t(clockCount - 1));
    }
    return zoneStorage(entry)->includes(probe.zone->getMatrix(), uint32_t(clockCount),
                                        reinterpret_cast<storage::zone_handle_t>(entry->parts[3]));
}

void StorageStateSet::unpack(void const* key, SymbolicState* state) {
    const Entry* e = live(key);
    base::SmallBuffer<int32_t, 64> locations(static_cast<size_t>(processCount));
    discrete->load(locations.data(), e->parts[0]);
    discrete->load(state->integers.getValues(), e->parts[1]);
    discrete->load(state->metas.getValues(), e->parts[2]);
    // Loaded straight into a fresh block: a scratch matrix of more than 64
    // cells (eight clocks and up) would cost a heap block per state taken.
    const auto handle = reinterpret_cast<storage::zone_handle_t>(e->parts[3]);
    dbm::zone_t zone{uint32_t(clockCount)};
    const uint32_t dim = zoneStorage(e)->load(dbm::makeWritableOrAllocate(zone), handle);
    assert(dim == uint32_t(clockCount) && "a stored zone has the dimension of the set's clocks");
    (void)dim;
    restore(e, locations.data(), zone, state);
}

AbstractStateSet::StateSet* StorageStateSet::clone() {
    return new StorageStateSet(*this, 0);
}

AbstractStateSet::Footprint StorageStateSet::footprint() const {
    Footprint f{size_t(allocatedEntries) * sizeof(Entry), bucketBytes(), 0, 0, 0};
    if (allocator == nullptr) return f;
    f.parts = allocator->getUsedWords() * sizeof(uint32_t) - f.entries;
    if (auto* d = dynamic_cast<const storage::CopyIntStorage*>(discrete.get()))
        f.tables += (size_t(d->bucketMask()) + 1) * sizeof(void*);
    if (auto* z = dynamic_cast<const storage::AbstractZoneStorage*>(zones.get()))
        f.tables += (size_t(z->bucketMask()) + 1) * sizeof(void*);
    if (auto* c = dynamic_cast<const storage::AbstractZoneStorage*>(copies.get()))
        f.tables += (size_t(c->bucketMask()) + 1) * sizeof(void*);
    f.reserved = allocator->getPoolCount() * base::DataAllocator::POOL_WORDS * sizeof(uint32_t);
    return f;
}

StateSet<void const*>* createStorageStateSet() {
    return new StorageStateSet();
}
