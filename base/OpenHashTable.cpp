#include "base/OpenHashTable.h"

#include "base/words.h"

#include <cassert>

namespace base {

// Growth allocates the new array before anything changes, so that running
// out of memory leaves the table as it was. Each chain splits by the hash
// bit just above the old mask; no hash is computed again. The order within
// a chain is reversed, which nothing depends on.

void growHashTable(HashEntry**& buckets, uint32_t& mask) {
    const size_t n = size_t(mask) + 1;
    assert((n & (n - 1)) == 0);
    HashEntry** grown = newArray<HashEntry*>(2 * n);
    for (size_t i = 0; i < n; ++i) {
        grown[i] = nullptr;
        grown[i + n] = nullptr;
    }
    for (size_t i = 0; i < n; ++i) {
        HashEntry* e = buckets[i];
        while (e != nullptr) {
            HashEntry* following = e->next;
            HashEntry** head = &grown[(e->hash & n) ? i + n : i];
            e->next = *head;
            *head = e;
            e = following;
        }
    }
    deleteArray(buckets);
    buckets = grown;
    mask = static_cast<uint32_t>(2 * n - 1);
}

void growLinkedHashTable(LinkedHashEntry**& buckets, uint32_t& mask) {
    const size_t n = size_t(mask) + 1;
    assert((n & (n - 1)) == 0);
    LinkedHashEntry** grown = newArray<LinkedHashEntry*>(2 * n);
    for (size_t i = 0; i < n; ++i) {
        grown[i] = nullptr;
        grown[i + n] = nullptr;
    }
    for (size_t i = 0; i < n; ++i) {
        LinkedHashEntry* e = buckets[i];
        while (e != nullptr) {
            LinkedHashEntry* following = e->next;
            LinkedHashEntry** head = &grown[(e->hash & n) ? i + n : i];
            e->next = *head;
            if (*head != nullptr) (*head)->back = &e->next;
            *head = e;
            e->back = head;
            e = following;
        }
    }
    deleteArray(buckets);
    buckets = grown;
    mask = static_cast<uint32_t>(2 * n - 1);
}

} // namespace base
