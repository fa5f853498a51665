#ifndef TEMPEX_VERIFIER_PRIORITYORDER_H
#define TEMPEX_VERIFIER_PRIORITYORDER_H

#include "runtime/Exceptions.h"
#include "verifier/keys.h"
#include "verifier/StateOrder.h"

#include <map>
#include <vector>

/// Best first: the smallest priority comes first; among equal priorities
/// the item put last. Emptied buckets keep their map node and their room for
/// the next new priority, so a warm order allocates nothing.
template <typename T>
class PriorityOrder final : public StateOrder<T> {
public:
    using PriorityFunction = int (*)(SymbolicState*);

    /// "verifier:PRIORITYFUNCTION": the value is the function itself.
    void setProperty(const char* key, void* value) override {
        if (key == verifier::PRIORITYFUNCTION) priority = reinterpret_cast<PriorityFunction>(value);
    }

    void put(SymbolicState* state, const T& item) override {
        if (priority == nullptr) throw Bug("Priority order without a priority function");
        const int p = priority(state);
        auto it = buckets.find(p);
        if (it == buckets.end()) {
            if (!spare.empty()) {
                typename Buckets::node_type node = std::move(spare.back());
                spare.pop_back();
                node.key() = p;
                it = buckets.insert(std::move(node)).position;
            } else {
                it = buckets.emplace(p, std::vector<T>()).first;
            }
        }
        it->second.push_back(item);
        ++count;
    }

    bool get(T& out) override {
        if (count == 0) return false;
        --count;
        auto it = buckets.begin();
        out = it->second.back();
        it->second.pop_back();
        if (it->second.empty()) spare.push_back(buckets.extract(it));
        return true;
    }

    int64_t size() const override { return count; }
    /// The clone has no priority function.
    StateOrder<T>* clone() const override { return new PriorityOrder(); }

private:
    using Buckets = std::map<int, std::vector<T>>;

    int64_t count = 0;
    Buckets buckets; // each bucket's last item is its front
    std::vector<typename Buckets::node_type> spare;
    PriorityFunction priority = nullptr;
};

#endif
