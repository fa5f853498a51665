#ifndef TEMPEX_BASE_OPENHASHTABLE_H
#define TEMPEX_BASE_OPENHASHTABLE_H

#include <cstdint>

namespace base {

/// Header of an entry of a singly linked table (and a ChainedHashTable
/// node). Owners derive their entry types from it. hash: the owner's hash
/// word; growth reads only its bits at and above the bucket count's bit, so
/// an owner may keep other data in the low bits.
struct HashEntry {
    HashEntry* next;
    uint32_t hash;
};

/// Header of an entry of a doubly linked table. back: the address of the
/// word that points to this entry (the bucket cell or the previous entry's
/// next field).
struct LinkedHashEntry {
    LinkedHashEntry* next;
    LinkedHashEntry** back;
    uint32_t hash;
};

/// Doubles a singly linked table of mask + 1 buckets, indexed by hash & mask:
/// each entry of bucket i goes to i or i + mask + 1 by its hash bit
/// mask + 1. Both arguments are updated. On std::bad_alloc the table is left
/// as it was.
void growHashTable(HashEntry**& buckets, uint32_t& mask);

/// The same for a doubly linked table, keeping every back-link right.
void growLinkedHashTable(LinkedHashEntry**& buckets, uint32_t& mask);

} // namespace base

#endif
