/*
 * Selects, for each source state, the transitions that priorities allow. tryPut queues each
 * transition of a state; the closing pair, whose edges are empty, picks one of four selections by
 * whether the system's priority order is partial and whether the zone has clocks. Every selection
 * compares entries through higher, which reads the channel and process keys that computeKeys fills
 * in once per state. The timed selections narrow what lower transitions get through the cached
 * guard negations from disabled. Each selection owns the state it is given and either hands it
 * downstream or recycles it, and tryPut empties the queue afterwards, also when an exception
 * passes.
 */
#include "verifier/PriorityFilter.h"

#include <cstdlib>

#include "runtime/Edge.h"
#include "runtime/OrExpr.h"
#include "runtime/Process.h"
#include "runtime/SymbolicState.h"
#include "runtime/TrivialExpression.h"
#include "runtime/System.h"
#include "verifier/keys.h"

namespace {

// The channel key is the absolute value of the first edge's synchronisation value, negated in
// unsigned arithmetic, so -3 and 3 both give key 3.
std::uint32_t channelOf(SymbolicState* state, ConstEdgeArray edges) {
    int value = edges[0]->getSync()->evaluate(state);
    return value < 0 ? 0u - std::uint32_t(value) : std::uint32_t(value);
}

// The process key of a transition is the largest priority among all its edges; an empty array
// gives 0.
std::uint32_t processPriorityOf(ConstEdgeArray edges) {
    std::uint32_t best = 0;
    for (Edge* edge : edges) {
        std::uint32_t p = std::uint32_t(edge->getProcess()->getPriority());
        if (p > best) best = p;
    }
    return best;
}

} // namespace

// A null system also selects the partial-order selections, which test every pair of transitions
// instead of sorting them.
void PriorityFilter::setProperty(const char* key, void* value) {
    if (key == verifier::SYSTEM) {
        auto* system = static_cast<System*>(value);
        partialOrder = system == nullptr || !system->isPriorityOrderTotal();
        // Negations belong to the edges of one system.
        negations.clear();
    }
}

void PriorityFilter::init() { clear(); }
void PriorityFilter::finish() { clear(); }

void PriorityFilter::clear() { queue.clear(); }

// Same order as higher, but the keys are computed on each call instead of read from queued
// entries; identical arrays are never higher than each other.
bool PriorityFilter::higherPriority(SymbolicState* state, ConstEdgeArray a, ConstEdgeArray b) {
    if (a == b) return false;
    std::uint32_t i = channelOf(state, a), j = channelOf(state, b);
    const System* system = state->owner;
    if (system->hasHigherPriority(int(i), int(j))) return true;
    if (system->hasHigherPriority(int(j), int(i))) return false;
    return processPriorityOf(a) > processPriorityOf(b);
}

// Equal interned arrays answer false, so an entry never blocks itself; channel priority decides
// first in both directions, and only channels with no priority between them fall back to the
// process keys.
bool PriorityFilter::higher(SymbolicState* state, const Entry& a, const Entry& b) const {
    if (a.edges == b.edges) return false;
    const System* system = state->owner;
    if (system->hasHigherPriority(int(a.channel), int(b.channel))) return true;
    if (system->hasHigherPriority(int(b.channel), int(a.channel))) return false;
    return a.priority > b.priority;
}

void PriorityFilter::computeKeys(SymbolicState* state) {
    for (Entry& entry : queue) {
        entry.channel = channelOf(state, entry.edges);
        entry.priority = processPriorityOf(entry.edges);
    }
}

void PriorityFilter::offer(SymbolicState* state, ConstEdgeArray edges) {
    Pair pair(state, edges);
    downstream->tryPut(&pair);
}

// Results are cached by the interned array's address; an edge without a clock guard contributes
// constant 0, so a transition with no guards at all is never disabled, and the negations of
// several edges are joined by or.
Expression* PriorityFilter::disabled(ConstEdgeArray edges) {
    auto found = negations.find(edges.get());
    if (found != negations.end()) return found->second.get();
    Ref<Expression> result;
    for (Edge* edge : edges) {
        const Ref<Expression>& guard = edge->getClockGuard();
        Ref<Expression> negation = guard ? guard->negate() : Ref<Expression>(new Constant(0));
        result = result ? Ref<Expression>(new OrExpr(result, negation)) : negation;
    }
    return negations.emplace(edges.get(), result).first->second.get();
}

// Non-empty edges are interned and queued without touching the state; if queuing throws, the whole
// queue is dropped so that the next state does not inherit it. A closing pair with nothing queued
// only recycles its state.
bool PriorityFilter::tryPut(Pair* pair) {
    if (!pair->second.isEmpty()) {
        try {
            queue.push_back(Entry{ConstEdgeArray::intern(pair->second), 0, 0});
        } catch (...) {
            clear();
            throw;
        }
        return true;
    }
    SymbolicState* state = pair->first;
    try {
        if (queue.empty()) {
            SymbolicState::recycle(state);
        } else if (state->zone.getDimension() <= 1) {
            if (partialOrder)
                emitMaximal(state);
            else
                emitTopClass(state);
        } else {
            if (partialOrder)
                emitMaximalTimed(state);
            else
                emitClassesTimed(state);
        }
    } catch (...) {
        // Each selection recycles what it still owns.
        clear();
        throw;
    }
    clear();
    return true;
}

// Blocking is tested against every queued entry, so the maximal elements of a partial order are
// kept. Example: of three entries, 0 and 2 unblocked, entry 0 gets a clone and entry 2 the state
// itself; last stays n when nothing is selected, and the state is recycled.
void PriorityFilter::emitMaximal(SymbolicState* state) {
    size_t n = queue.size();
    size_t last = n;
    try {
        computeKeys(state);
        selected.assign(n, 0);
        for (size_t k = 0; k < n; ++k) {
            bool blocked = false;
            for (size_t u = 0; u < n && !blocked; ++u) blocked = higher(state, queue[u], queue[k]);
            if (!blocked) {
                selected[k] = 1;
                last = k;
            }
        }
        for (size_t k = 0; k < last; ++k)
            if (selected[k]) offer(state->clone(), queue[k].edges);
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    // The last selected transition takes the state itself.
    if (last < n)
        offer(state, queue[last].edges);
    else
        SymbolicState::recycle(state);
}

// Each entry gets its own clone, on which the disabled expression of every higher entry is
// evaluated in turn; the first that answers 0 ends the tests and the clone is recycled, otherwise
// it is offered. The evaluations never run on state, which every later entry clones from.
void PriorityFilter::emitMaximalTimed(SymbolicState* state) {
    size_t n = queue.size();
    try {
        computeKeys(state);
        for (size_t k = 0; k < n; ++k) {
            SymbolicState* copy = state->clone();
            try {
                bool left = true;
                for (size_t u = 0; u < n && left; ++u)
                    if (higher(state, queue[u], queue[k])) left = disabled(queue[u].edges)->evaluate(copy) != 0;
                if (!left) {
                    SymbolicState::recycle(copy);
                    continue;
                }
            } catch (...) {
                SymbolicState::recycle(copy);
                throw;
            }
            offer(copy, queue[k].edges);
        }
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    SymbolicState::recycle(state);
}

void PriorityFilter::sortByPriority(SymbolicState* state) {
    // Insertion sort: safe with any comparator, and the queue of one state is short.
    for (size_t i = 1; i < queue.size(); ++i) {
        Entry entry = queue[i];
        size_t j = i;
        while (j > 0 && higher(state, entry, queue[j - 1])) {
            queue[j] = queue[j - 1];
            --j;
        }
        queue[j] = entry;
    }
}

// After sorting, the top class is queue[0] and every following entry that queue[0] is not higher
// than; only these are offered, each with a clone. Example: sorted priorities 5, 5, 2 give end 2.
void PriorityFilter::emitTopClass(SymbolicState* state) {
    try {
        computeKeys(state);
        sortByPriority(state);
        size_t end = 1;
        while (end < queue.size() && !higher(state, queue[0], queue[end])) ++end;
        for (size_t k = 0; k < end; ++k) offer(state->clone(), queue[k].edges);
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    SymbolicState::recycle(state);
}

// Walks the sorted classes from the top. Every transition of a class gets one discrete clone per
// zone of the federation, and the next class is reached only while every disabled expression of
// the current class evaluates nonzero on the state. zones is copied from the state anew for each
// class, after the previous class's evaluations ran on it.
void PriorityFilter::emitClassesTimed(SymbolicState* state) {
    try {
        computeKeys(state);
        sortByPriority(state);
        size_t n = queue.size();
        size_t start = 0;
        while (start < n) {
            size_t end = start + 1;
            while (end < n && !higher(state, queue[start], queue[end])) ++end;
            dbm::fed_t zones = state->zone;
            for (size_t k = start; k < end; ++k) {
                for (const dbm::zone_t& zone : zones) {
                    SymbolicState* copy = state->cloneDiscrete();
                    copy->zone.assignZone(zone);
                    offer(copy, queue[k].edges);
                }
            }
            if (end == n) break;
            bool left = true;
            for (size_t k = start; k < end && left; ++k) left = disabled(queue[k].edges)->evaluate(state) != 0;
            if (!left) break;
            start = end;
        }
    } catch (...) {
        SymbolicState::recycle(state);
        throw;
    }
    SymbolicState::recycle(state);
}

pipeline::Connectable* createPriorityFilter(FilterConfiguration*, const char*) { return new PriorityFilter(); }
