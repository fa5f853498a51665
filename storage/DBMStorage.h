#ifndef TEMPEX_STORAGE_DBMSTORAGE_H
#define TEMPEX_STORAGE_DBMSTORAGE_H

#include "dbm/mingraph.h"
#include "storage/AbstractZoneStorage.h"

namespace storage {

/// Zone storage keeping encoded matrices: a copy without the diagonal, in
/// 16-bit bounds when int16 is set and every finite bound fits. Relation and
/// convex hull work on the encoding, with a private scratch matrix when the
/// encoding must be read.
class DBMStorage : public AbstractZoneStorage {
public:
    /// Scratch dimension at construction.
    static constexpr int32_t INITIAL_SCRATCH_DIM = 13;

    DBMStorage(base::DataAllocator *allocator, bool loadShift, bool int16);
    ~DBMStorage() override;

    void setProperty(const char *key, const void *value) override;
    uint32_t load(dbm::raw_t *out, zone_handle_t handle) const override;
    zone_handle_t save(const dbm::raw_t *dbm, uint32_t dim, uint32_t hash) override;
    /// save for a 16-bit storage, given the zone as 16-bit cells
    /// (dbm::writeHalfCells, dim >= 3): what save stores for the zone.
    zone_handle_t saveHalfCells(const uint32_t *cells, uint32_t dim, uint32_t hash);
    dbm::relation_t relation(const dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) override;
    dbm::relation_t relationSubsetFirst(const dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) override;
    bool includes(const dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) override;
    bool isExact() const override { return exact; }
    void convexHull(dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) override;
    uint32_t getDimension(zone_handle_t handle) const override;

    /// Dimension the scratch matrix holds.
    int32_t scratchDimension() const { return scratchDim; }

protected:
    size_t entryWords(zone_handle_t handle) const override;
    /// The scratch matrix, grown to (dim + 2) x (dim + 2) when it is smaller
    /// than dim x dim.
    dbm::raw_t *scratchFor(uint32_t dim);
    /// Context of the pool callbacks of the encoded-matrix writers: they
    /// remember the size of the writer's request, so that the size release
    /// will give back is checked against it.
    struct PoolRequest {
        base::DataAllocator *allocator;
        size_t words;
    };
    static uint32_t *allocateRecorded(size_t n, void *request);
    static void releaseRecorded(uint32_t *block, size_t n, void *request);
    /// Links a block a writer filled (through a PoolRequest, with
    /// ENTRY_WORDS words left free in front) after prepareInsert.
    zone_handle_t linkEncoded(uint32_t *block, uint32_t hash, const PoolRequest &request);

    bool int16;

private:
    bool exact = true;
    int32_t scratchDim;
    uint32_t *scratch;
};

} // namespace storage

#endif
