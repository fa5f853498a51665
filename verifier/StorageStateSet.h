#ifndef TEMPEX_VERIFIER_STORAGESTATESET_H
#define TEMPEX_VERIFIER_STORAGESTATESET_H

#include "base/DataAllocator.h"
#include "storage/DiscreteStorage.h"
#include "storage/ZoneStorage.h"
#include "verifier/AbstractStateSet.h"

/// State set over the hash-consed storages: locations, integers and metas in
/// one discrete storage, zones in one zone storage, entries in the pool that
/// both share. With reduce on (the default) discrete parts are compressed
/// and zones kept as minimal graphs.
class StorageStateSet : public AbstractStateSet {
public:
    /// Counts from the global tables at this moment.
    StorageStateSet();
    ~StorageStateSet() override;

    /// A change of REDUCE before anything is stored drops the storages.
    void setProperty(const char* key, void* value) override;
    /// Builds the storages that are missing.
    void init() override;

    void unpack(void const* key, SymbolicState* state) override;
    StateSet* clone() override;
    Footprint footprint() const override;

protected:
    StorageStateSet(const StorageStateSet& prototype, int);
    Entry* pack(Probe& probe) override;
    void releaseParts(Entry* entry) override;
    void deallocate(Entry* entry) override;
    int compare(Entry* entry, Probe& probe) override;
    bool includes(Entry* entry, Probe& probe) override;

    bool sameDiscrete(const Entry* entry, const Probe& probe) const;
    /// Relation of the probe's zone to the entry's stored zone.
    dbm::relation_t relation(const Entry* entry, const Probe& probe) const {
        return zones->relation(probe.zone->getMatrix(), uint32_t(clockCount),
                               reinterpret_cast<storage::zone_handle_t>(entry->parts[3]));
    }

    Ref<base::DataAllocator> allocator;
    Ref<storage::DiscreteStorage> discrete;
    Ref<storage::ZoneStorage> zones;
    int64_t allocatedEntries = 0; // entries alive in the pool, stored or not
};

StateSet<void const*>* createStorageStateSet();

#endif
