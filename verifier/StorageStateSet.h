#ifndef TEMPEX_VERIFIER_STORAGESTATESET_H
#define TEMPEX_VERIFIER_STORAGESTATESET_H

#include "base/DataAllocator.h"
#include "storage/DiscreteStorage.h"
#include "storage/DBMStorage.h"
#include "storage/ZoneStorage.h"
#include "verifier/AbstractStateSet.h"

#include "dbm/halfcells.h"

#include <algorithm>
#include <memory>
#include <vector>

/// State set over the hash-consed storages: locations, integers and metas in
/// one discrete storage, zones in one zone storage, entries in the pool that
/// both share. With reduce on (the default) discrete parts are compressed
/// and zones kept as minimal graphs.
///
/// An insertion compares a new state with every stored one of its discrete
/// part, so that part is compared by value once a walk: equal vectors share
/// one handle in the discrete storage, and the handles of the first entry
/// that matches stand for the part afterwards. Zones kept as 16-bit copies
/// (every zone without reduce; with it, the zones of a discrete part that
/// holds many) are related to the new zone cell by cell in vector units,
/// without decoding; a minimal graph must be decoded and closed first.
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
    int settle(Probe& probe) override;
    int settleIncluded(Probe& probe) override;
    void entered(Entry* entry, Probe& probe) override;
    void left(Entry* entry) override;
    void relinked(Entry* entry, Entry* before) override;
    void rechained() override;
    Entry* predecessorHint(const Entry* entry) override;
    /// Whether discrete parts with many entries get an index; a subclass
    /// whose comparisons change the probe's zone keeps it off.
    bool indexParts = true;

    /// Entries of one discrete part from which on its zones are kept as
    /// copies under reduce: below it the minimal graphs save memory, above
    /// it the comparisons cost more than they do.
    static constexpr int32_t COPY_FROM_MATCHES = 8;
    /// Copies waiting to become minimal graphs are bounded, so that a wide
    /// search front costs a few bytes a stored state at most.
    int64_t freshCopyLimit() const { return std::max<int64_t>(4096, size() / 64); }
    /// The entry's zone is a copy in copies, not a minimal graph in zones.
    static constexpr uint32_t COPY_FLAG = FIRST_PACKING_FLAG;
    /// The copy waits to become a minimal graph when the state is first taken.
    static constexpr uint32_t FRESH_FLAG = FIRST_PACKING_FLAG << 1;
    /// The copy is the entry's own block in the pool, not one in copies.
    static constexpr uint32_t OWN_FLAG = FIRST_PACKING_FLAG << 2;
    /// Flag bits from here up hold 1 + the entry's slot in its part's index,
    /// 0 outside any.
    static constexpr uint32_t SLOT_SHIFT = 8;
    static constexpr uint32_t MAX_SLOTS = (uint32_t(1) << (32 - SLOT_SHIFT)) - 2;

    /// The entry is of the probe's discrete part; the first match teaches
    /// the probe the part's handles and index.
    bool sameDiscrete(const Entry* entry, Probe& probe) const;
    /// Relation of the probe's zone to the entry's stored zone.
    dbm::relation_t relation(const Entry* entry, const Probe& probe) const {
        return zones->relation(probe.zone->getMatrix(), uint32_t(clockCount),
                               reinterpret_cast<storage::zone_handle_t>(entry->parts[3]));
    }

    Ref<base::DataAllocator> allocator;
    Ref<storage::DiscreteStorage> discrete;
    Ref<storage::ZoneStorage> zones;
    int64_t allocatedEntries = 0; // entries alive in the pool, stored or not

private:
    /// The zones of a discrete part with many entries, met in one pass: the
    /// block sums of every member's zone lie together, and most members are
    /// told apart from a new zone by them; the chain would scatter the reads
    /// over the heap. Members keep their zones as 16-bit copies, read through
    /// cells where the sums leave the answer open. The index holds every
    /// stored entry of its part, in no particular order, or it is disabled (a
    /// zone that does not fit 16 bits, memory ran out) and the chain is
    /// walked for that part from then on. It knows what precedes each member
    /// in its chain, so that a member is unlinked without a walk.
    struct PartIndex {
        std::vector<const uint32_t*> cells; // each member's 16-bit cells, in its copy
        std::vector<int16_t> sums;          // the block sums of the members' cells in groups, when summed
        std::vector<int16_t> bounds;        // and the bounds of each group
        std::vector<Entry*> members;
        std::vector<Entry*> before;         // the entry before each member in its chain (null: none)
        int64_t measured = 0;               // members whose measure is not 0
        bool enabled = true;
        uint32_t number = 0;                // in indices
        bool listed = false;                // in emptied

        /// Adds a member with its zone's n cells and their block sums (made
        /// here when null), and what precedes it in its chain; out of
        /// memory, the index stays as it was (std::bad_alloc).
        void add(Entry* entry, const uint32_t* zone, const uint32_t* zoneSums, size_t n, bool summed,
                 Entry* previous);
        /// The member at a slot changes places with the first: a zone that
        /// covered one state tends to cover the next ones of its part, so
        /// the scans find it sooner.
        void moveToFront(size_t at, bool summed);
        /// Takes out the member at a slot; the last one moves there.
        void removeAt(size_t at, bool summed);
        /// Makes the bounds of the group of a slot again.
        void bound(size_t at) {
            dbm::writeHalfCellBounds(sums.data(), members.size(), at / dbm::halfCellSumGroup, bounds.data());
        }
    };
    static uint32_t slotOf(const Entry* entry) { return entry->flags >> SLOT_SHIFT; }
    /// The index of the part of a stored entry, or null: every stored entry
    /// of a part with an index holds 1 + its number in its tag, 0 otherwise.
    PartIndex* indexOfPart(const Entry* entry) const {
        return entry->tag != 0 ? indices[entry->tag - 1].get() : nullptr;
    }
    /// Finds the probe's part and its index without a full walk: the first
    /// entry of the part tells its handles. Null when it has no index.
    PartIndex* indexFor(Probe& probe);
    /// What the index of the probe's part tells: a stored zone includes the
    /// probe's (INSIDE); none relates to it, or the part has no entry (NONE);
    /// the probe's zone includes the members at coveredSlots, and no other
    /// relates to it (COVERS, only when wantCovers); the chain must be
    /// walked (OPEN), as when the part has no index.
    enum class Scan { INSIDE, NONE, COVERS, OPEN };
    Scan scanIndex(Probe& probe, bool wantCovers);
    /// The index of the part of an entry with a slot.
    PartIndex& indexOf(const Entry* entry);
    /// Makes the entry's zone a 16-bit copy for good, as an index member's
    /// is, and gives its cells; null when they do not fit.
    const uint32_t* makeMember(Entry* entry);
    /// Builds the index of the probe's part from the chain.
    void buildIndex(Probe& probe);
    /// An index with no member: an emptied one, or a new one (std::bad_alloc).
    PartIndex* takeIndex();
    void disable(PartIndex& index);
    size_t cellWords() const { return dbm::halfCellWords(uint32_t(clockCount)); }
    size_t cellCount() const { return size_t(clockCount) * size_t(clockCount - 1); }
    /// Indices keep block sums where zones have cells enough.
    bool summed() const { return cellCount() >= 2 * dbm::halfCellSumWords; }
    /// Sets the slot bits of an entry (0: none).
    static void setSlot(Entry* entry, size_t slot) {
        entry->flags = (entry->flags & ((uint32_t(1) << SLOT_SHIFT) - 1)) | uint32_t(slot) << SLOT_SHIFT;
    }

    /// The storage that holds the entry's zone.
    storage::ZoneStorage* zoneStorage(const Entry* entry) const {
        return (entry->flags & COPY_FLAG) != 0 ? copies.get() : zones.get();
    }
    /// The entry's zone is a 16-bit copy of the set's dimension.
    const uint32_t* halfCells(const Entry* entry) const;
    /// The probe's zone as 16-bit cells; null when it does not fit.
    const uint32_t* probeCells(Probe& probe);
    /// Their block sums, made once a probe (cells that fit, summed()).
    const uint32_t* probeSums(Probe& probe);
    /// The exact relation of the probe's zone to the entry's, by copy where
    /// both are copies; a minimal graph of a discrete part with many
    /// entries becomes a copy first.
    dbm::relation_t zoneRelation(Entry* entry, Probe& probe);
    /// The entry's minimal graph becomes a 16-bit copy.
    void makeCopy(Entry* entry);
    /// Gives the entry a copy of the zone, given also as cells where it fits
    /// (else null): its own block when asked and the cells fit, else one in
    /// copies. Copies in copies, and the minimal graphs made from own ones,
    /// are hashed by their cells where they fit: half the words of the
    /// matrix.
    void storeCopy(Entry* entry, const dbm::raw_t* matrix, const uint32_t* cells, bool own);
    /// Gives back the entry's zone.
    void releaseZone(Entry* entry);
    size_t ownCopyWords() const { return 1 + cellWords(); }
    uint32_t cellsHash(const dbm::raw_t* matrix, const uint32_t* cells) const;

    /// 16-bit copies of the zones of discrete parts with many entries, under
    /// reduce; without it zones holds copies already.
    Ref<storage::DBMStorage> copies;
    int64_t freshCopies = 0;           // copies waiting to become minimal graphs
    std::vector<uint32_t> probeHalves; // the probe's zone as 16-bit cells
    uint32_t probeBlockSums[dbm::halfCellSumWords]; // and their block sums
    std::vector<uint32_t> copyHalves;  // a stored zone's on its way to a copy
    std::vector<dbm::raw_t> scratch;   // a decoded zone on its way to a copy
    std::vector<uint32_t> coveredSlots; // the slots a scan found covered, rising
    size_t coveredCount = 0;            // and their number
    /// Indices by number. One whose part has no stored entry left waits in
    /// emptied, listed once, to serve another part.
    std::vector<std::unique_ptr<PartIndex>> indices;
    std::vector<uint32_t> emptied;
};

StateSet<void const*>* createStorageStateSet();

#endif
