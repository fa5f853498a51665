#ifndef TEMPEX_VERIFIER_ABSTRACTSTATESET_H
#define TEMPEX_VERIFIER_ABSTRACTSTATESET_H

#include "base/ChainedHashTable.h"
#include "base/Object.h"
#include "base/SmallBuffer.h"
#include "dbm/zone.h"
#include "verifier/StateSet.h"

#include <cstdint>

class System;

/// The hash-table part of the state sets: entries are intrusive nodes keyed
/// by the hash of the discrete part, so a zone is compared only with zones of
/// the same locations and integer values. Subclasses pack and compare.
///
/// With key reuse on, a state that covers a dropped, locked entry moves into
/// that entry: the key its holder keeps leads to the new state directly. A
/// forwarding link from the old entry to a new one would do as much once,
/// but after a second takeover the set could only report the middle entry,
/// which no holder knows.
class AbstractStateSet : public StateSet<void const*> {
public:
    /// Flag bits of an entry.
    static constexpr uint32_t LOCKED_FLAG = 1;    // a holder keeps the key
    static constexpr uint32_t STORED_FLAG = 4;    // in the table
    static constexpr uint32_t MARKED_FLAG = 8;    // survives removeUnmarked
    static constexpr uint32_t STATE_STORED_FLAG = 16; // the packed state's stored flag
    /// Bits from here up are the subclass's, about how it packed the parts;
    /// a state that takes over an entry brings its own.
    static constexpr uint32_t FIRST_PACKING_FLAG = 32;

    /// A stored state: the table's node header, the flags, then what the
    /// subclass packed. 64 bytes on 64-bit machines.
    struct Entry : ChainedHashTable::Node {
        uint32_t flags;
        int32_t measure;   // state measure of the packed state
        uintptr_t parts[4]; // locations, integers, metas, zone
        int64_t traceId;
    };
    static constexpr size_t ENTRY_WORDS = sizeof(Entry) / sizeof(uint32_t);

    AbstractStateSet(int processCount, int integerCount, int metaCount, int clockCount);
    ~AbstractStateSet() override;
    AbstractStateSet(const AbstractStateSet&) = delete;
    AbstractStateSet& operator=(const AbstractStateSet&) = delete;

    /// REUSE_KEYS; SYSTEM (the process count follows it) and REDUCE are kept
    /// for the subclasses.
    void setProperty(const char* key, void* value) override;

    int insert(SymbolicState* state, bool lock, void const*& out, bool mark) override;
    bool contains(SymbolicState* state) override;
    void remove(void const* key) override;
    void unlock(void const* key) override;
    bool isStored(void const* key) override;
    bool isMarked(void const* key) override;
    void removeUnmarked() override;
    Enumerator<void const*>* createEnumerator() override;
    int64_t size() const override { return count; }

    /// Bytes the set holds, by kind (for measurements).
    struct Footprint {
        size_t entries;  // entry blocks in use
        size_t buckets;  // the set's bucket array
        size_t parts;    // pool blocks of the packed parts in use
        size_t tables;   // bucket arrays of the storages or key tables
        size_t reserved; // pool memory taken from the heap
    };
    virtual Footprint footprint() const = 0;
    size_t bucketBytes() const { return size_t(table.bucketCount) * sizeof(void*); }

    class SetEnumerator;

protected:
    /// What one insertion or look-up computes once about the state.
    struct Probe {
        SymbolicState* state;
        const dbm::zone_t* zone; // the zone at stake (one of the state's)
        const int32_t* locations; // global location index per process
        uint32_t locationHash;    // hash of locations
        uint32_t hash;            // stateHash
        int32_t measure;          // stateMeasure
        // What the subclass learns during one walk, cleared by prepare.
        int32_t matches;           // entries of the probe's discrete part met
        bool discreteKnown;        // discreteParts hold the part's handles
        int8_t copyState;          // the probe's zone as a copy: 0 not yet made, 1 cells made,
                                   // 2 their block sums too, -1 cannot be
        uintptr_t discreteParts[2]; // locations and integers as the entries hold them
        void* partIndex;            // the subclass's index of the discrete part, if any
    };

    /// A new entry holding the probe's state with its zone; flags 0 but
    /// STATE_STORED_FLAG as the state's stored flag says.
    virtual Entry* pack(Probe& probe) = 0;
    /// Gives back what the entry's parts hold in the storages.
    virtual void releaseParts(Entry* entry) = 0;
    /// Gives back the entry's own memory.
    virtual void deallocate(Entry* entry) = 0;
    void freeEntry(Entry* entry) {
        releaseParts(entry);
        deallocate(entry);
    }
    /// 0: the entry was merged with the state and now stands for it; 1: the
    /// entry covers the state; 2: neither, look further.
    virtual int compare(Entry* entry, Probe& probe) = 0;
    /// The entry includes the state.
    virtual bool includes(Entry* entry, Probe& probe) = 0;

    /// What settle and settleIncluded answer.
    static constexpr int WALK = 0;                  // the chain must be walked
    static constexpr int COVERED_WITHOUT_WALK = 1;  // an entry covers the state
    static constexpr int NEW_WITHOUT_WALK = 2;      // no entry relates: store it
    static constexpr int INCLUDED_WITHOUT_WALK = 1; // an entry includes the zone
    static constexpr int MISSING_WITHOUT_WALK = 2;  // none does
    /// Decides an unmarked insertion without walking the chain where the
    /// subclass can: no entry is dropped then, and none is marked.
    virtual int settle(Probe&) { return WALK; }
    /// Decides whether some entry includes the probe's zone, where the
    /// subclass can without walking the chain.
    virtual int settleIncluded(Probe&) { return WALK; }
    /// The entry went into the table for the probe's state.
    virtual void entered(Entry*, Probe&) {}
    /// The entry left the table (before it is freed, if it is).
    virtual void left(Entry*) {}
    /// The entry, in the table, now follows before in its chain (null: it
    /// heads the chain); also for every entry while the table doubles.
    virtual void relinked(Entry* /*entry*/, Entry* /*before*/) {}
    /// Any chain may have changed its order.
    virtual void rechained() {}
    /// An entry that may precede the given one in its chain, or null: a
    /// right one spares the walk that unlinking would make.
    virtual Entry* predecessorHint(const Entry*) { return nullptr; }

    /// Frees every entry in the table and empties it.
    void clear();
    /// Takes an entry that the state being inserted covers out of the table,
    /// told an entry that may precede it in its chain.
    void dropCovered(Entry* entry, Entry* before);
    bool reusesKeys() const { return reuseKeys; }
    /// compare for a set that keeps every zone as it is, given an entry of
    /// the probe's discrete part and the relation of the probe's zone to the
    /// entry's: a smaller or equal zone of no lower measure is covered; an
    /// entry that the probe's zone and measure cover is dropped.
    int compareExact(Entry* entry, const Probe& probe, dbm::relation_t relation);
    /// Fills the probe's hashes, locations and measure for the state.
    void prepare(SymbolicState* state, Probe& probe);
    /// The entry of a key.
    static Entry* live(void const* key) { return static_cast<Entry*>(const_cast<void*>(key)); }
    /// The first entry of the chain that holds hash.
    Entry* chain(uint32_t hash) const { return static_cast<Entry*>(table.buckets[hash >> table.shift]); }
    /// The chains one by one.
    int32_t chainCount() const { return table.bucketCount; }
    Entry* chainAt(int32_t b) const { return static_cast<Entry*>(table.buckets[b]); }
    /// One zone's search for an including entry.
    bool includedZone(Probe& probe);

    /// Sets the number of processes (from the system).
    void setProcessCount(int n) {
        processCount = n;
        locationScratch.resize(size_t(n));
    }
    /// Writes the entry's own fields, the system's locations of the global
    /// indices and a share of zone into state; the integer and meta values
    /// are the caller's.
    void restore(const Entry* entry, const int32_t* locations, const dbm::zone_t& zone,
                 SymbolicState* state) const;

    /// Reduced representations of the parts (the default).
    bool reduce = true;
    Ref<System> system;
    int processCount;
    const int integerCount;
    const int metaCount;
    const int clockCount;

private:
    /// Takes the entry out of its chain and tells the hooks.
    void unlink(Entry* entry, Entry* before);
    /// Passes on what a doubling table tells to relinked.
    struct Relinker : ChainedHashTable::Observer {
        AbstractStateSet* set = nullptr;
        void relinked(ChainedHashTable::Node* node, ChainedHashTable::Node* before) override {
            set->relinked(static_cast<Entry*>(node), static_cast<Entry*>(before));
        }
    };
    Relinker relinker;

    ChainedHashTable table;
    bool reuseKeys = false;
    Entry* pendingKey = nullptr; // a dropped, locked entry for the new state to take over
    Entry* walkBefore = nullptr; // the insertion walk's entry before the one compared
    bool walkDropped = false;    // the entry compared was dropped
    bool currentMark = false;
    int64_t count = 0;
    base::SmallBuffer<int32_t, 64> locationScratch;
};

/// Walks the stored entries bucket by bucket; the entry just handed out may
/// be removed without disturbing the walk.
class AbstractStateSet::SetEnumerator : public Enumerator<void const*> {
public:
    explicit SetEnumerator(const ChainedHashTable& table);
    bool next(void const*& out) override;

private:
    void advance();

    const ChainedHashTable& table;
    int32_t bucket; // next bucket to look at
    int32_t bucketCount;
    ChainedHashTable::Node* current;
};

#endif
