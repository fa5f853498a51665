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

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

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
    if (reduce && copies == nullptr) copies = new storage::DBMStorage(allocator, false, true);
    if (clockCount >= 2) {
        probeHalves.resize(dbm::halfCellWords(uint32_t(clockCount)));
        copyHalves.resize(dbm::halfCellWords(uint32_t(clockCount)));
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
    // A zone of a part with many entries, and of an index member, stays a
    // copy for good. Any other zone is a copy until it is first taken out
    // (within a bound): the minimal graph is made only for states that stay
    // stored that long, and until then comparisons with the zone need no
    // decoding.
    const auto* index = static_cast<const PartIndex*>(probe.partIndex);
    const bool many = clockCount >= 2 && (probe.matches >= COPY_FROM_MATCHES || (index != nullptr && index->enabled));
    const bool fresh = clockCount >= 3 && copies != nullptr && freshCopies < freshCopyLimit();
    const bool copy = copies != nullptr && indexParts && (many || fresh);
    if (copy) {
        // A copy that waits to become a minimal graph is the entry's own
        // block, made without a look-up; one kept for good is shared with
        // equal zones of other parts, which saves much memory.
        storeCopy(e, probe.zone->getMatrix(), probeCells(probe), !many);
        if (!many) {
            e->flags |= FRESH_FLAG;
            ++freshCopies;
        }
    } else {
        // Hashed as a copy on its way to a minimal graph is, so that both
        // find the same stored zone.
        const dbm::raw_t* matrix = probe.zone->getMatrix();
        e->parts[3] = reinterpret_cast<uintptr_t>(zones->save(
            matrix, uint32_t(clockCount), cellsHash(matrix, clockCount >= 2 ? probeCells(probe) : nullptr)));
    }
    return e;
}

void StorageStateSet::releaseParts(Entry* entry) {
    discrete->release(entry->parts[0]);
    discrete->release(entry->parts[1]);
    discrete->release(entry->parts[2]);
    releaseZone(entry);
}

void StorageStateSet::releaseZone(Entry* entry) {
    const auto handle = reinterpret_cast<storage::zone_handle_t>(entry->parts[3]);
    if ((entry->flags & FRESH_FLAG) != 0) --freshCopies;
    if ((entry->flags & OWN_FLAG) != 0) {
        allocator->deallocate(const_cast<uint32_t*>(handle), ownCopyWords());
    } else {
        zoneStorage(entry)->release(handle);
    }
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
    probe.partIndex = indexOfPart(entry);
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

const uint32_t* StorageStateSet::probeSums(Probe& probe) {
    assert(summed() && probe.copyState > 0);
    if (probe.copyState == 1) {
        dbm::writeHalfCellSums(probeHalves.data(), cellCount(), probeBlockSums);
        probe.copyState = 2;
    }
    return probeBlockSums;
}

namespace {

/// A hash of n words that only places zones in the storages' tables, so it
/// may differ from the state hashes: eight bytes a step, two independent
/// lanes, and a final mix that spreads every bit over the low and high
/// halves that the tables use.
uint32_t placeWords(const uint32_t* w, size_t n, uint32_t seed) {
    constexpr uint64_t kOdd = 0x9e3779b97f4a7c15ull, kOther = 0xc2b2ae3d27d4eb4full;
    uint64_t a = seed ^ (uint64_t(n) << 32), b = ~a;
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        uint64_t x, y;
        std::memcpy(&x, w + k, sizeof x);
        std::memcpy(&y, w + k + 2, sizeof y);
        a = (a ^ x) * kOdd;
        b = (b ^ y) * kOther;
        a ^= a >> 29;
        b ^= b >> 31;
    }
    for (; k < n; ++k) a = (a ^ w[k]) * kOdd;
    uint64_t h = a ^ (b * kOdd) ^ (b >> 27);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return uint32_t(h) ^ uint32_t(h >> 32);
}

} // namespace

uint32_t StorageStateSet::cellsHash(const dbm::raw_t* matrix, const uint32_t* cells) const {
    return cells != nullptr ? placeWords(cells, cellWords(), uint32_t(clockCount))
                            : zoneHash(matrix, uint32_t(clockCount));
}

void StorageStateSet::storeCopy(Entry* entry, const dbm::raw_t* matrix, const uint32_t* cells, bool own) {
    if (own && cells != nullptr && clockCount >= 3) {
        uint32_t* block = allocator->allocate(ownCopyWords());
        block[0] = dbm::halfCellCopyHeader(uint32_t(clockCount));
        std::copy_n(cells, cellWords(), block + 1);
        entry->parts[3] = reinterpret_cast<uintptr_t>(block);
        entry->flags |= COPY_FLAG | OWN_FLAG;
    } else {
        const uint32_t hash = cellsHash(matrix, cells);
        entry->parts[3] = reinterpret_cast<uintptr_t>(
            cells != nullptr && clockCount >= 3 ? copies->saveHalfCells(cells, uint32_t(clockCount), hash)
                                                : copies->save(matrix, uint32_t(clockCount), hash));
        entry->flags |= COPY_FLAG;
    }
}

void StorageStateSet::makeCopy(Entry* entry) {
    const auto graph = reinterpret_cast<storage::zone_handle_t>(entry->parts[3]);
    const uint32_t dim = zones->load(scratch.data(), graph);
    assert(dim == uint32_t(clockCount));
    const bool fits = dbm::writeHalfCells(scratch.data(), dim, copyHalves.data());
    storeCopy(entry, scratch.data(), fits ? copyHalves.data() : nullptr, false);
    zones->release(graph);
}

dbm::relation_t StorageStateSet::zoneRelation(Entry* entry, Probe& probe) {
    if (clockCount >= 2) {
        if (copies != nullptr && (entry->flags & COPY_FLAG) == 0 && probe.matches >= COPY_FROM_MATCHES &&
            slotOf(entry) == 0)
            makeCopy(entry);
        const uint32_t* stored = halfCells(entry);
        const uint32_t* mine = stored != nullptr ? probeCells(probe) : nullptr;
        if (mine != nullptr)
            return dbm::relationOfHalfCells(mine, stored, cellCount());
    }
    // Where the probe's measure is no lower, an equal zone is covered as a
    // larger one is: telling them apart would decode a minimal graph.
    const auto handle = reinterpret_cast<storage::zone_handle_t>(entry->parts[3]);
    storage::ZoneStorage* storage = zoneStorage(entry);
    return probe.measure >= entry->measure
               ? storage->relationSubsetFirst(probe.zone->getMatrix(), uint32_t(clockCount), handle)
               : storage->relation(probe.zone->getMatrix(), uint32_t(clockCount), handle);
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
            return dbm::isIncludedHalfCells(mine, stored, cellCount());
    }
    return zoneStorage(entry)->includes(probe.zone->getMatrix(), uint32_t(clockCount),
                                        reinterpret_cast<storage::zone_handle_t>(entry->parts[3]));
}

StorageStateSet::PartIndex* StorageStateSet::indexFor(Probe& probe) {
    for (Entry* e = chain(probe.hash); e != nullptr && !probe.discreteKnown; e = static_cast<Entry*>(e->next))
        if (e->hash == probe.hash) sameDiscrete(e, probe);
    return static_cast<PartIndex*>(probe.partIndex);
}

StorageStateSet::Scan StorageStateSet::scanIndex(Probe& probe, bool wantCovers) {
    // Without state measures every stored zone of a part is incomparable with
    // the others, so a new zone inside one is inside no other and covers
    // none: it is covered, or it is new when it covers nothing either.
    if (!indexParts || indices.empty() || probe.measure != 0 || clockCount < 2) return Scan::OPEN;
    PartIndex* index = indexFor(probe);
    if (!probe.discreteKnown) return Scan::NONE;
    if (index == nullptr || !index->enabled || index->measured != 0) return Scan::OPEN;
    const uint32_t* mine = probeCells(probe);
    if (mine == nullptr) return Scan::OPEN;
    const size_t members = index->members.size();
    if (wantCovers && coveredSlots.size() < members) {
        try {
            coveredSlots.resize(std::max(members, 2 * coveredSlots.size()));
        } catch (const std::bad_alloc&) {
            return Scan::OPEN; // the walk needs no memory
        }
    }
    coveredCount = 0;
    const bool withSums = summed();
    const size_t found = dbm::findIncludingHalfCells(
        mine, withSums ? probeSums(probe) : nullptr, withSums ? index->sums.data() : nullptr,
        withSums ? index->bounds.data() : nullptr, index->cells.data(), members, cellCount(),
        wantCovers ? coveredSlots.data() : nullptr, wantCovers ? &coveredCount : nullptr);
    if (found != members) {
        index->moveToFront(found, summed());
        return Scan::INSIDE;
    }
    if (coveredCount != 0 && reusesKeys()) {
        // The first locked entry dropped, in chain order, passes its key on
        // to the new state; with two, the walk tells which.
        int locked = 0;
        for (size_t k = 0; k < coveredCount; ++k)
            locked += (index->members[coveredSlots[k]]->flags & LOCKED_FLAG) != 0 ? 1 : 0;
        if (locked > 1) return Scan::OPEN;
    }
    probe.matches = int32_t(members);
    return coveredCount == 0 ? Scan::NONE : Scan::COVERS;
}

int StorageStateSet::settle(Probe& probe) {
    // Every insertion needs the zone's cells, to compare or to hash: made
    // first, they cover the wait for the chain.
    if (clockCount >= 2) probeCells(probe);
    switch (scanIndex(probe, true)) {
    case Scan::INSIDE: return COVERED_WITHOUT_WALK;
    case Scan::NONE: return NEW_WITHOUT_WALK;
    case Scan::COVERS: {
        // Highest slot first: taking a member out moves the last one into
        // its slot, which is then no covered one still to drop.
        PartIndex& index = *static_cast<PartIndex*>(probe.partIndex);
        for (size_t k = coveredCount; k-- > 0;) {
            const uint32_t at = coveredSlots[k];
            dropCovered(index.members[at], index.before[at]);
        }
        return NEW_WITHOUT_WALK;
    }
    default: return WALK;
    }
}

int StorageStateSet::settleIncluded(Probe& probe) {
    switch (scanIndex(probe, false)) {
    case Scan::INSIDE: return INCLUDED_WITHOUT_WALK;
    case Scan::NONE: return MISSING_WITHOUT_WALK;
    default: return WALK;
    }
}

void StorageStateSet::PartIndex::add(Entry* entry, const uint32_t* zone, const uint32_t* zoneSums, size_t n,
                                     bool summed, Entry* previous) {
    // Room first, doubling: the appends below cannot fail then.
    auto room = [](auto& v, size_t more) {
        if (v.size() + more > v.capacity()) v.reserve(std::max(2 * v.capacity(), v.size() + more));
    };
    room(cells, 1);
    const size_t m = members.size();
    if (summed && m % dbm::halfCellSumGroup == 0) {
        room(sums, dbm::halfCellSumGroupHalves);
        room(bounds, dbm::halfCellBoundHalves);
    }
    room(members, 1);
    room(before, 1);
    cells.push_back(zone);
    if (summed) {
        sums.resize(dbm::halfCellSumHalves(m + 1));
        if (zoneSums != nullptr) {
            dbm::putHalfCellSums(sums.data(), m, zoneSums);
        } else {
            uint32_t made[dbm::halfCellSumWords];
            dbm::writeHalfCellSums(zone, n, made);
            dbm::putHalfCellSums(sums.data(), m, made);
        }
    }
    members.push_back(entry);
    before.push_back(previous);
    if (summed) {
        bounds.resize(dbm::halfCellBoundsHalves(m + 1));
        bound(m);
    }
    setSlot(entry, members.size());
    if (entry->measure != 0) ++measured;
}

void StorageStateSet::PartIndex::removeAt(size_t at, bool summed) {
    const size_t last = members.size() - 1;
    if (members[at]->measure != 0) --measured;
    setSlot(members[at], 0);
    if (at != last) {
        members[at] = members[last];
        before[at] = before[last];
        cells[at] = cells[last];
        if (summed) dbm::copyHalfCellSums(sums.data(), at, last);
        setSlot(members[at], at + 1);
    }
    members.pop_back();
    before.pop_back();
    cells.pop_back();
    if (summed) {
        sums.resize(dbm::halfCellSumHalves(last));
        bounds.resize(dbm::halfCellBoundsHalves(last));
        // The slot's group has another member, the last one's one fewer.
        if (at < last) bound(at);
        if (last % dbm::halfCellSumGroup != 0 &&
            (at == last || last / dbm::halfCellSumGroup != at / dbm::halfCellSumGroup))
            bound(last - 1);
    }
}

void StorageStateSet::PartIndex::moveToFront(size_t at, bool summed) {
    if (at == 0) return;
    std::swap(members[0], members[at]);
    std::swap(before[0], before[at]);
    std::swap(cells[0], cells[at]);
    if (summed) {
        // This runs for most insertions: the groups' bounds are widened, not
        // made anew; a removal makes them tight again.
        dbm::swapHalfCellSums(sums.data(), 0, at);
        if (at >= dbm::halfCellSumGroup) {
            dbm::widenHalfCellBounds(sums.data(), 0, bounds.data());
            dbm::widenHalfCellBounds(sums.data(), at, bounds.data());
        }
    }
    setSlot(members[0], 1);
    setSlot(members[at], at + 1);
}

void StorageStateSet::disable(PartIndex& index) {
    for (Entry* m : index.members) setSlot(m, 0);
    std::vector<Entry*>().swap(index.members);
    std::vector<Entry*>().swap(index.before);
    std::vector<const uint32_t*>().swap(index.cells);
    std::vector<int16_t>().swap(index.sums);
    std::vector<int16_t>().swap(index.bounds);
    index.measured = 0;
    index.enabled = false;
}

const uint32_t* StorageStateSet::makeMember(Entry* entry) {
    if (copies != nullptr) {
        if ((entry->flags & COPY_FLAG) == 0) {
            makeCopy(entry);
        } else if ((entry->flags & FRESH_FLAG) != 0) {
            entry->flags &= ~FRESH_FLAG;
            --freshCopies;
        }
    }
    return halfCells(entry);
}

StorageStateSet::PartIndex* StorageStateSet::takeIndex() {
    while (!emptied.empty()) {
        PartIndex& index = *indices[emptied.back()];
        emptied.pop_back();
        index.listed = false;
        // Listed, it may have taken members since: only a still empty one
        // serves, and no stored entry names it then.
        if (index.enabled && index.members.empty()) return &index;
    }
    auto made = std::make_unique<PartIndex>();
    made->number = uint32_t(indices.size());
    indices.push_back(std::move(made));
    return indices.back().get();
}

void StorageStateSet::buildIndex(Probe& probe) {
    PartIndex* index = nullptr;
    try {
        index = takeIndex();
    } catch (const std::bad_alloc&) {
        return; // without an index the chain is walked, as before
    }
    // Every entry of the part names the index, also once it is disabled, so
    // that the next insertion finds it and does not build it again.
    Entry* previous = nullptr;
    for (Entry* e = chain(probe.hash); e != nullptr; previous = e, e = static_cast<Entry*>(e->next)) {
        if (e->hash != probe.hash || e->parts[0] != probe.discreteParts[0] || e->parts[1] != probe.discreteParts[1])
            continue;
        e->tag = index->number + 1;
        if (!index->enabled) continue;
        try {
            const uint32_t* cells = makeMember(e);
            if (cells == nullptr || index->members.size() >= MAX_SLOTS)
                disable(*index);
            else
                index->add(e, cells, nullptr, cellCount(), summed(), previous);
        } catch (const std::bad_alloc&) {
            disable(*index);
        }
    }
    probe.partIndex = index;
}

void StorageStateSet::entered(Entry* entry, Probe& probe) {
    entry->tag = 0;
    if (!indexParts || clockCount < 2) return;
    // The scan or walk met the part's index in its first entry.
    PartIndex* found = static_cast<PartIndex*>(probe.partIndex);
    if (found == nullptr) {
        if (probe.matches >= COPY_FROM_MATCHES && probe.discreteKnown) buildIndex(probe);
        return;
    }
    entry->tag = found->number + 1;
    PartIndex& index = *found;
    if (!index.enabled) return;
    try {
        const uint32_t* cells = makeMember(entry);
        if (cells == nullptr || index.members.size() >= MAX_SLOTS) {
            disable(index);
            return;
        }
        // The new member's zone is the probe's: its block sums may be made.
        // It heads its chain; a growing table reorders the chains after.
        const bool withSums = summed() && probeCells(probe) != nullptr;
        index.add(entry, cells, withSums ? probeSums(probe) : nullptr, cellCount(), summed(), nullptr);
    } catch (const std::bad_alloc&) {
        disable(index);
    }
}

StorageStateSet::PartIndex& StorageStateSet::indexOf(const Entry* entry) {
    PartIndex* index = indexOfPart(entry);
    assert(index != nullptr && "an entry with a slot belongs to an index");
    assert(index->members[slotOf(entry) - 1] == entry);
    return *index;
}

void StorageStateSet::left(Entry* entry) {
    const uint32_t slot = slotOf(entry);
    if (slot == 0) return;
    PartIndex& index = indexOf(entry);
    index.removeAt(slot - 1, summed());
    if (index.members.empty() && !index.listed) {
        try {
            emptied.push_back(index.number);
            index.listed = true;
        } catch (const std::bad_alloc&) {
            // Not listed, the index is not used again: it only costs memory.
        }
    }
}

void StorageStateSet::relinked(Entry* entry, Entry* before) {
    const uint32_t slot = slotOf(entry);
    if (slot != 0) indexOf(entry).before[slot - 1] = before;
}

void StorageStateSet::rechained() {
    if (indices.empty()) return;
    for (int32_t b = 0; b < chainCount(); ++b) {
        Entry* previous = nullptr;
        for (Entry* e = chainAt(b); e != nullptr; previous = e, e = static_cast<Entry*>(e->next))
            relinked(e, previous);
    }
}

AbstractStateSet::Entry* StorageStateSet::predecessorHint(const Entry* entry) {
    const uint32_t slot = slotOf(entry);
    return slot != 0 ? indexOf(entry).before[slot - 1] : nullptr;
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
    if ((e->flags & FRESH_FLAG) != 0) {
        Entry* own = live(key);
        const storage::zone_handle_t graph =
            zones->save(zone.getMatrix(), dim, cellsHash(zone.getMatrix(), dbm::halfCellsOf(handle, dim)));
        releaseZone(own);
        own->parts[3] = reinterpret_cast<uintptr_t>(graph);
        own->flags &= ~(COPY_FLAG | FRESH_FLAG | OWN_FLAG);
    }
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
