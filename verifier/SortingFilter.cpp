/*
 * Both filters collect the successors of one expansion in tryPut and pass them on in after: the
 * random filter shuffles them, and the cost filter sorts them by cost with random ties. Whenever
 * an exception leaves tryPut or after, every state the filter still holds is recycled and the
 * buffer is emptied.
 */
#include "verifier/SortingFilter.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/SymbolicState.h"
#include "verifier/keys.h"

bool RandomSortingFilter::tryPut(std::pair<SymbolicState*, ConstEdgeArray>* pair) {
    try {
        // If the push fails, the offered state is recycled along with those already buffered, and
        // then the exception is rethrown.
        buffer.push_back(*pair);
    } catch (...) {
        SymbolicState::recycle(pair->first);
        discard();
        throw;
    }
    return true;
}

bool RandomSortingFilter::after(bool result) {
    size_t n = buffer.size();
    for (size_t i = 1; i < n; ++i) {
        // Fisher–Yates from the front: j lies in [0, i]. For n = 3, index 1 swaps with 0 or 1,
        // then index 2 with 0, 1 or 2.
        size_t j = size_t(lrand48()) % (i + 1);
        if (j != i) std::swap(buffer[i], buffer[j]);
    }
    size_t i = 0;
    try {
        // The answer of downstream is ignored; every pair is offered.
        for (; i < n; ++i) downstream->tryPut(&buffer[i]);
    } catch (...) {
        // The pair that threw was passed on; the rest are still ours.
        for (size_t k = i + 1; k < n; ++k) SymbolicState::recycle(buffer[k].first);
        buffer.clear();
        throw;
    }
    buffer.clear();
    return result;
}

void RandomSortingFilter::discard() {
    for (auto& pair : buffer) SymbolicState::recycle(pair.first);
    buffer.clear();
}

void CostSortingFilter::setProperty(const char* key, void* value) {
    // Any other key is ignored, not passed on.
    if (key == verifier::PRUNING) cost = reinterpret_cast<CostFunction>(value);
}

bool CostSortingFilter::tryPut(std::pair<SymbolicState*, ConstEdgeArray>* pair) {
    try {
        std::uint32_t key = std::uint32_t(lrand48());
        int c = cost(pair->first);
        buffer.push_back(Record{c, key, pair->first, pair->second});
    } catch (...) {
        SymbolicState::recycle(pair->first);
        discard();
        throw;
    }
    return true;
}

bool CostSortingFilter::after(bool result) {
    std::sort(buffer.begin(), buffer.end(), [](const Record& a, const Record& b) {
        // Ascending cost, then ascending random key; for example, costs 9, 2, 5, 5 become 2, 5, 5,
        // 9.
        return a.cost != b.cost ? a.cost < b.cost : a.key < b.key;
    });
    size_t i = buffer.size();
    try {
        // The walk runs from the back, so the sorted example is offered as 9, 5, 5, 2.
        while (i > 0) {
            --i;
            std::pair<SymbolicState*, ConstEdgeArray> pair(buffer[i].state, buffer[i].edges);
            downstream->tryPut(&pair);
        }
    } catch (...) {
        // Records below i were never offered, so they are recycled; the one at i was passed on
        // when it threw.
        for (size_t k = 0; k < i; ++k) SymbolicState::recycle(buffer[k].state);
        buffer.clear();
        throw;
    }
    buffer.clear();
    return result;
}

void CostSortingFilter::discard() {
    for (auto& record : buffer) SymbolicState::recycle(record.state);
    buffer.clear();
}

pipeline::Connectable* createRandomSortingFilter(FilterConfiguration*, const char*) { return new RandomSortingFilter(); }
pipeline::Connectable* createCostSortingFilter(FilterConfiguration*, const char*) { return new CostSortingFilter(); }
