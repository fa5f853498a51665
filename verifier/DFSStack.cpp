/*
 * Implements the depth-first stack of a liveness search with a hash table keyed by the discrete
 * part. tryPut looks for stacked states with the same locations and integers whose zones meet the
 * new one and that lie on the current path. closesCycle then decides whether a loop through such a
 * state can run forever. Entries are reused through a free list and loop elements through the loop
 * vector. popTo and popAll hand finished states to the passed list before the states go back to
 * the pool.
 */
#include "verifier/DFSStack.h"

#include "base/hash.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/PassedList.h"
#include "verifier/keys.h"

#include <algorithm>

DFSStack::DFSStack() = default;

DFSStack::~DFSStack() {
    clear();
    // clear has put every stacked entry on the free list, so deleting the list frees all entries.
    while (freeEntries != nullptr) {
        Entry* next = freeEntries->below;
        delete freeEntries;
        freeEntries = next;
    }
}

void DFSStack::setProperty(const char* key, void* value) {
    if (key == verifier::SYSTEM)
        system = static_cast<System*>(value);
    else if (key == verifier::PASSEDLIST)
        passed = static_cast<PassedList*>(value);
}

std::uint32_t DFSStack::discreteHash(const SymbolicState& state) {
    static_assert(sizeof(Location*) % sizeof(std::uint32_t) == 0, "pointers are whole words");
    // The hash covers the location pointers as 32-bit words and then the integer values, seeded
    // with the first hash; zones are left out, so states that differ only in their clocks share a
    // bucket.
    std::uint32_t h = base::hashWords(reinterpret_cast<const std::uint32_t*>(state.locations),
                                      size_t(state.processCount) * (sizeof(Location*) / sizeof(std::uint32_t)), 0);
    return base::hashWords(reinterpret_cast<const std::uint32_t*>(state.integers.getValues()),
                           size_t(state.integers.getCount()), h);
}

bool DFSStack::timePasses(SymbolicState* state) {
    return !state->hasUrgentOrCommittedLocation() && !state->hasEnabledUrgentSync();
}

DFSStack::Entry* DFSStack::takeEntry() {
    if (freeEntries == nullptr) return new Entry();
    Entry* entry = freeEntries;
    freeEntries = entry->below;
    return entry;
}

void DFSStack::releaseEntry(Entry* entry) {
    entry->state = nullptr;
    entry->below = freeEntries;
    freeEntries = entry;
}

bool DFSStack::tryPut(SuccessorPair* pair) {
    SymbolicState* state = pair->first;
    std::uint32_t hash;
    try {
        hash = discreteHash(*state);
        // The bucket index comes from the hash's top bits; nodes with other hashes in the same
        // bucket are skipped.
        for (ChainedHashTable::Node* node = table.buckets[hash >> table.shift]; node != nullptr; node = node->next) {
            if (node->hash != hash) continue;
            Entry* entry = static_cast<Entry*>(node);
            // A candidate must match discretely, share clock valuations with the new state and be
            // an ancestor on the path, not a sibling left on the stack.
            if (!entry->state->equal(*state) || !entry->state->zone.intersects(state->zone) || !onPath(entry))
                continue;
            if (closesCycle(entry, pair)) {
                // The state is kept aside instead of pushed, because the rest of the search step
                // still uses it; popTo later refuses it.
                aside.push_back(state);
                LivenessReport report(entry->state->traceId, state->traceId);
                downstream->tryPut(&report);
                return true;
            }
        }
    } catch (...) {
        // A state already in aside belongs to aside, which gives it back at clear, so it must not
        // be recycled here too.
        if (std::find(aside.begin(), aside.end(), state) == aside.end()) SymbolicState::recycle(state);
        throw;
    }
    push(pair, hash);
    return true;
}

void DFSStack::push(SuccessorPair* pair, std::uint32_t hash) {
    Entry* entry;
    try {
        entry = takeEntry();
    } catch (...) {
        SymbolicState::recycle(pair->first);
        throw;
    }
    entry->next = nullptr;
    entry->hash = hash;
    entry->state = pair->first;
    entry->edges = pair->second;
    entry->predecessor = source;
    // Depth grows by one along the path, for example 0 for the start state and 3 three transitions
    // down; onPath relies on this.
    entry->depth = source ? source->depth + 1 : 0;
    try {
        table.insert(entry);
    } catch (...) {
        SymbolicState::recycle(entry->state);
        releaseEntry(entry);
        throw;
    }
    entry->below = top;
    top = entry;
    ++pushed;
}

void DFSStack::pop() {
    Entry* entry = top;
    top = entry->below;
    // The entry leaves the table before its state reaches the passed list, so later lookups never
    // match a finished state.
    table.remove(entry);
    SymbolicState* state = entry->state;
    releaseEntry(entry);
    try {
        if (passed != nullptr) passed->add(state);
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    SymbolicState::recycle(state);
}

bool DFSStack::popTo(SymbolicState* state) {
    if (!aside.empty() && std::find(aside.begin(), aside.end(), state) != aside.end()) return false;
    while (top != nullptr && top->state != state) pop();
    source = top;
    return top != nullptr;
}

void DFSStack::popAll() {
    source = nullptr;
    while (top != nullptr) pop();
}

void DFSStack::clear() {
    source = nullptr;
    while (top != nullptr) {
        Entry* entry = top;
        top = entry->below;
        SymbolicState::recycle(entry->state);
        releaseEntry(entry);
    }
    table.clear();
    for (SymbolicState* state : aside) SymbolicState::recycle(state);
    aside.clear();
    // Reused loop elements are reset to empty one-dimensional zones, so they hold no large
    // federations.
    for (std::size_t i = 0; i < loopSize; ++i) loop[i].zone.setEmptyWithDimension(1);
    loopSize = 0;
}

bool DFSStack::onPath(const Entry* entry) const {
    const Entry* walk = source;
    while (walk != nullptr && walk->depth > entry->depth) walk = walk->predecessor;
    return walk == entry;
}

void DFSStack::appendLoop(SymbolicState* state, ConstEdgeArray edges, const dbm::fed_t& zone) {
    if (loopSize == loop.size()) loop.push_back(LoopElement{state, edges, zone});
    else loop[loopSize] = LoopElement{state, edges, zone};
    ++loopSize;
}

bool DFSStack::closesCycle(Entry* entry, SuccessorPair* pair) {
    SymbolicState* state = pair->first;
    const dbm::fed_t& stacked = entry->state->zone;
    // When the stacked zone lies inside the new one, the loop is taken as closed without the
    // fixpoint below.
    if (stacked.isSubsetOf(state->zone)) return true;
    dbm::fed_t zone = state->zone;
    zone.intersectWith(stacked);
    if (zone.isEmpty()) return false;

    // The loop list runs from the new state back along its path to the
    // entry: each element's state was reached from the next one's through
    // the element's edges, the last one from the entry's state.
    loopSize = 0;
    appendLoop(state, pair->second, zone);
    for (Entry* l = source; l != entry; l = l->predecessor) {
        const LoopElement& h = loop[loopSize - 1];
        zone = h.zone;
        // When time may pass in the later state, its past is taken before the edges are stepped
        // back; for example, a zone x>=2 becomes x>=0.
        if (timePasses(h.state)) zone.past();
        system->stepBack(*l->state, h.edges, zone);
        zone.intersectWith(l->state->zone);
        appendLoop(l->state, l->edges, zone);
    }

    // Shrink the elements to the points that can go round once more, until
    // one stays unchanged (a loop that runs forever) or one empties.
    std::size_t l = 0;
    // The first step wraps around: the last element was reached from the entry's state, which
    // equals loop[0]'s state discretely, so loop[0] is stepped back from it.
    std::size_t h = loopSize - 1;
    for (;;) {
        zone = loop[h].zone;
        if (timePasses(loop[h].state)) zone.past();
        system->stepBack(*loop[l].state, loop[h].edges, zone);
        if (loop[l].zone.isSubsetOf(zone)) return true;
        loop[l].zone.intersectWith(zone);
        if (loop[l].zone.isEmpty()) return false;
        h = l;
        // After the element at the entry end, the walk starts again at the wrap-around pair.
        if (++l == loopSize) {
            l = 0;
            h = loopSize - 1;
        }
    }
}
