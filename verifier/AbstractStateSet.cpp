/*
 * Keeps a hash set of symbolic states, keyed by their discrete part, in which a state is kept only
 * if no stored zone already covers it. insert hashes the locations and integers through prepare,
 * then walks the chain; compare reports a cover, an equal entry or neither, and drops stored
 * entries the new zone covers. pack builds new entries, and entered, left and relinked report
 * arrivals, removals and changes of chain predecessor. Each entry carries STORED, LOCKED and
 * MARKED flags: it is freed only once neither stored nor locked, so a key handed out as LOCKED
 * stays valid until unlock. Marked entries survive removeUnmarked.
 */
#include "verifier/AbstractStateSet.h"

#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/keys.h"
#include "verifier/StateHash.h"

#include "base/hash.h"

#include <cassert>

// The table reports entries it moves through relinker, which holds a pointer back to this set.
AbstractStateSet::AbstractStateSet(int processCount, int integerCount, int metaCount,
                                   int clockCount)
    : processCount(processCount), integerCount(integerCount), metaCount(metaCount),
      clockCount(clockCount), locationScratch(size_t(processCount)) {
    relinker.set = this;
    table.observer = &relinker;
}

AbstractStateSet::~AbstractStateSet() = default;

// Keys are compared by pointer, so only the constants themselves match. A null value for
// REUSE_KEYS or REDUCE leaves the setting unchanged, while a null SYSTEM sets the process count to
// 0.
void AbstractStateSet::setProperty(const char* key, void* value) {
    if (key == verifier::REUSE_KEYS && value != nullptr) {
        reuseKeys = *static_cast<bool*>(value);
    } else if (key == verifier::SYSTEM) {
        system = static_cast<System*>(value);
        setProcessCount(system ? int(system->getProcessCount()) : 0);
    } else if (key == verifier::REDUCE && value != nullptr) {
        reduce = *static_cast<bool*>(value);
    }
}

// Stored locations are indexes turned back into Location pointers through the system, so SYSTEM
// must have been set first.
void AbstractStateSet::restore(const Entry* entry, const int32_t* locations, const dbm::zone_t& zone,
                               SymbolicState* state) const {
    assert(system != nullptr && "unpacking needs the system's location table");
    for (int p = 0; p < processCount; ++p) state->locations[p] = system->getLocation(locations[p]);
    state->zone.assignZone(zone);
    state->traceId = entry->traceId;
    state->stored = (entry->flags & STATE_STORED_FLAG) != 0 ? 1 : 0;
}

// The hash combines the location hash with the integer values read as 32-bit words; meta variables
// do not enter it. probe.locations points into a member buffer, so a later prepare overwrites the
// locations of an earlier probe.
void AbstractStateSet::prepare(SymbolicState* state, Probe& probe) {
    assert(state->processCount == processCount);
    assert(state->integers.getCount() == integerCount && state->metas.getCount() == metaCount);
    probe.state = state;
    probe.zone = nullptr;
    probe.locations = locationScratch.data();
    probe.locationHash = hashLocations(*state, locationScratch.data());
    probe.hash = base::hashWords(reinterpret_cast<const uint32_t*>(state->integers.getValues()),
                                 size_t(integerCount), probe.locationHash);
    probe.measure = stateMeasure(*state);
    probe.matches = 0;
    probe.discreteKnown = false;
    probe.copyState = 0;
    probe.discreteParts[0] = probe.discreteParts[1] = 0;
    probe.partIndex = nullptr;
}

// Returns COVERED when a stored zone already includes the state, STORED when the state is held,
// and LOCKED when it is held and this call took the lock. For STORED and LOCKED, out receives the
// entry's key. With mark set, settle is skipped so every match on the walk is marked.
int AbstractStateSet::insert(SymbolicState* state, bool lock, void const*& out, bool mark) {
    assert(state->zone.size() <= 1 && "a state of several zones is split by the caller");
    // A state without a zone holds no clock valuation: nothing to store.
    if (state->zone.isEmpty()) return COVERED;

    // dropCovered may set currentMark to true, so a new state that replaces a marked entry stays
    // marked.
    currentMark = mark;
    pendingKey = nullptr;
    Probe probe;
    prepare(state, probe);
    probe.zone = &*state->zone.begin();

    // An index of the discrete part may settle the insertion without a walk.
    // The chain's first entry is fetched meanwhile: most insertions wait on
    // it otherwise.
    __builtin_prefetch(chain(probe.hash));
    // Apart from COVERED_WITHOUT_WALK and WALK, a result of settle means no match exists, so the
    // loop below starts at null and the state is packed at once.
    const int settled = currentMark ? WALK : settle(probe);
    if (settled == COVERED_WITHOUT_WALK) return COVERED;

    // compare may unlink and free the entry it is given: read the next first.
    // The entry before it in the chain lets a dropped one be unlinked
    // without walking the chain again. The next entry and its zone are
    // fetched while this one is compared: the walk waits on memory.
    Entry* next = nullptr;
    walkBefore = nullptr;
    for (Entry* e = settled == WALK ? chain(probe.hash) : nullptr; e != nullptr; e = next) {
        next = static_cast<Entry*>(e->next);
        if (next != nullptr) {
            __builtin_prefetch(next->next);
            __builtin_prefetch(reinterpret_cast<const void*>(next->parts[3]));
        }
        // An entry with another hash still becomes the predecessor of the next one.
        if (e->hash != probe.hash) {
            walkBefore = e;
            continue;
        }
        walkDropped = false;
        const int r = compare(e, probe);
        // When compare dropped e, walkBefore stays on the entry before it, which now precedes
        // next.
        if (!walkDropped) walkBefore = e;
        if (r == 1) {
            if (currentMark) e->flags |= MARKED_FLAG;
            pendingKey = nullptr;
            return COVERED;
        }
        if (r == 0) {
            if (currentMark) e->flags |= MARKED_FLAG;
            pendingKey = nullptr;
            out = e;
            // An entry that is already locked is reported as STORED, so a lock is taken only once.
            if ((e->flags & LOCKED_FLAG) != 0 || !lock) return STORED;
            e->flags |= LOCKED_FLAG;
            return LOCKED;
        }
    }

    Entry* e = pack(probe);
    // The first dropped entry whose key is still held is reused, so the holder's key now reaches
    // the new state.
    if (pendingKey != nullptr) {
        // The new state moves into the dropped entry whose holder keeps its
        // key; the key now leads to it.
        Entry* old = pendingKey;
        pendingKey = nullptr;
        releaseParts(old);
        old->measure = e->measure;
        for (int k = 0; k < 4; ++k) old->parts[k] = e->parts[k];
        old->traceId = e->traceId;
        // Keeps LOCKED for the old holder and takes the stored-state flag and the packing bits
        // from the new entry; MARKED and STORED are set again below.
        old->flags = LOCKED_FLAG | (e->flags & (STATE_STORED_FLAG | ~(FIRST_PACKING_FLAG - 1)));
        deallocate(e);
        e = old;
    }
    e->flags |= STORED_FLAG;
    if (currentMark) e->flags |= MARKED_FLAG;
    e->hash = probe.hash;
    // The bucket count taken before the insertion shows whether the table doubled.
    const int32_t buckets = table.bucketCount;
    try {
        table.insert(e);
    } catch (...) {
        // Unstored: a holder's unlock frees it.
        e->flags &= ~STORED_FLAG;
        if ((e->flags & LOCKED_FLAG) == 0) freeEntry(e);
        throw;
    }
    ++count;
    entered(e, probe);
    if (table.bucketCount != buckets) {
        // The doubling told where every other entry went; the new one, not
        // yet entered then, is looked for in its chain.
        Entry* previous = nullptr;
        for (Entry* n = chain(e->hash); n != e; n = static_cast<Entry*>(n->next)) previous = n;
        relinked(e, previous);
    }
    // The successor of e now has e as its predecessor.
    if (e->next != nullptr) relinked(static_cast<Entry*>(e->next), e);
    // A reused entry is still locked by its old holder, so this caller gets STORED with that key.
    if ((e->flags & LOCKED_FLAG) != 0) {
        out = e;
        return STORED;
    }
    if (lock) {
        e->flags |= LOCKED_FLAG;
        out = e;
        return LOCKED;
    }
    return STORED;
}

// table.remove returns the predecessor, which the successor of the removed entry now follows.
void AbstractStateSet::unlink(Entry* entry, Entry* before) {
    assert((before == nullptr || before->next == entry) && "a predecessor told is the right one");
    Entry* next = static_cast<Entry*>(entry->next);
    Entry* previous = static_cast<Entry*>(table.remove(entry, before));
    if (next != nullptr) relinked(next, previous);
}

// A locked entry is left for its holder's unlock to free. With reuseKeys, the first one dropped
// during an insertion is kept to receive the new state.
void AbstractStateSet::dropCovered(Entry* entry, Entry* before) {
    entry->flags &= ~STORED_FLAG;
    unlink(entry, before);
    walkDropped = true;
    left(entry);
    --count;
    if ((entry->flags & MARKED_FLAG) != 0) currentMark = true;
    if ((entry->flags & LOCKED_FLAG) == 0) {
        freeEntry(entry);
    } else if (reuseKeys && pendingKey == nullptr) {
        pendingKey = entry;
    }
}

// Returns 1 when the probe is covered and 2 to keep walking, never 0. Example with equal zones:
// probe measure 5 and entry 3 give 5 >= 3, so the probe is covered; probe 2 and entry 3 drop the
// entry and return 2, so the probe gets inserted.
int AbstractStateSet::compareExact(Entry* entry, const Probe& probe, dbm::relation_t relation) {
    switch (relation) {
    case dbm::Subset:
        return probe.measure >= entry->measure ? 1 : 2;
    case dbm::Equal:
        if (probe.measure >= entry->measure) return 1;
        dropCovered(entry, walkBefore);
        return 2;
    case dbm::Superset:
        // With entry 3 and probe 5, the entry's lower measure keeps both, and the walk goes on.
        if (entry->measure < probe.measure) return 2;
        dropCovered(entry, walkBefore);
        return 2;
    default:
        return 2;
    }
}

// settleIncluded may answer without a walk; otherwise an entry with the same hash must include the
// zone.
bool AbstractStateSet::includedZone(Probe& probe) {
    const int settled = settleIncluded(probe);
    if (settled != WALK) return settled == INCLUDED_WITHOUT_WALK;
    for (Entry* e = chain(probe.hash); e != nullptr; e = static_cast<Entry*>(e->next))
        if (e->hash == probe.hash && includes(e, probe)) return true;
    return false;
}

// An empty zone counts as contained. With several zones, each one must be included on its own, and
// copyState is reset before each new zone.
bool AbstractStateSet::contains(SymbolicState* state) {
    if (state->zone.isEmpty()) return true;
    Probe probe;
    prepare(state, probe);
    if (state->zone.size() == 1) {
        probe.zone = &*state->zone.begin();
        return includedZone(probe);
    }
    for (const dbm::zone_t& z : state->zone) {
        probe.zone = &z;
        probe.copyState = 0;
        if (!includedZone(probe)) return false;
    }
    return true;
}

// A key whose entry was already dropped is not unlinked again; a locked entry stays allocated
// until unlock.
void AbstractStateSet::remove(void const* key) {
    Entry* e = live(key);
    if ((e->flags & STORED_FLAG) != 0) {
        e->flags &= ~STORED_FLAG;
        unlink(e, predecessorHint(e));
        --count;
        left(e);
    }
    if ((e->flags & LOCKED_FLAG) == 0) freeEntry(e);
}

// An entry that was dropped while locked is freed here.
void AbstractStateSet::unlock(void const* key) {
    Entry* e = live(key);
    e->flags &= ~LOCKED_FLAG;
    if ((e->flags & STORED_FLAG) == 0) freeEntry(e);
}

bool AbstractStateSet::isStored(void const* key) {
    return (live(key)->flags & STORED_FLAG) != 0;
}

bool AbstractStateSet::isMarked(void const* key) {
    return (live(key)->flags & MARKED_FLAG) != 0;
}

// Marked or locked entries go back into their buckets; the marks are not cleared here. rechained
// runs afterwards because chain order may change.
void AbstractStateSet::removeUnmarked() {
    for (int32_t b = 0; b < table.bucketCount; ++b) {
        // Putting entries back never grows the table: it held them before.
        ChainedHashTable::Node* n = table.takeBucket(b);
        while (n != nullptr) {
            Entry* e = static_cast<Entry*>(n);
            n = n->next;
            if ((e->flags & (MARKED_FLAG | LOCKED_FLAG)) != 0) {
                table.insert(e);
            } else {
                left(e);
                freeEntry(e);
                --count;
            }
        }
    }
    rechained();
}

// Frees every entry, locked ones too, and resets the count.
void AbstractStateSet::clear() {
    for (int32_t b = 0; b < table.bucketCount; ++b) {
        ChainedHashTable::Node* n = table.takeBucket(b);
        while (n != nullptr) {
            Entry* e = static_cast<Entry*>(n);
            n = n->next;
            left(e);
            freeEntry(e);
        }
    }
    count = 0;
}

// The caller owns the enumerator it gets.
Enumerator<void const*>* AbstractStateSet::createEnumerator() {
    return new SetEnumerator(table);
}

// The bucket count is taken at creation, so the enumerator walks the table as it then stood.
AbstractStateSet::SetEnumerator::SetEnumerator(const ChainedHashTable& table)
    : table(table), bucket(0), bucketCount(table.bucketCount), current(nullptr) {
    advance();
}

// Skips empty buckets until a node is found or the buckets run out.
void AbstractStateSet::SetEnumerator::advance() {
    while (current == nullptr && bucket < bucketCount) current = table.buckets[bucket++];
}

// Keys are entry addresses, handed out in chain order bucket by bucket.
bool AbstractStateSet::SetEnumerator::next(void const*& out) {
    if (current == nullptr) return false;
    out = current;
    current = current->next;
    advance();
    return true;
}
