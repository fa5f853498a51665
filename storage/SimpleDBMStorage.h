#ifndef TEMPEX_STORAGE_SIMPLEDBMSTORAGE_H
#define TEMPEX_STORAGE_SIMPLEDBMSTORAGE_H

#include "storage/AbstractZoneStorage.h"

namespace storage {

/// Zone storage keeping whole matrices: dim x dim raw bounds row-major, the
/// first diagonal cell (always <= 0) replaced by the dimension.
class SimpleDBMStorage : public AbstractZoneStorage {
public:
    SimpleDBMStorage(base::DataAllocator *allocator, bool loadShift)
        : AbstractZoneStorage(allocator, loadShift) {}

    void setProperty(const char *key, const void *value) override;
    uint32_t load(dbm::raw_t *out, zone_handle_t handle) const override;
    zone_handle_t save(const dbm::raw_t *dbm, uint32_t dim, uint32_t hash) override;
    dbm::relation_t relation(const dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) override;
    bool includes(const dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) override;
    bool isExact() const override { return exact; }
    void convexHull(dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) override;
    uint32_t getDimension(zone_handle_t handle) const override;

protected:
    size_t entryWords(zone_handle_t handle) const override;

private:
    bool exact = true;
};

} // namespace storage

#endif
