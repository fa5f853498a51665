#ifndef TEMPEX_STORAGE_MINDBMSTORAGE_H
#define TEMPEX_STORAGE_MINDBMSTORAGE_H

#include "storage/DBMStorage.h"

namespace storage {

/// Zone storage keeping the minimal-graph encoding of each zone.
class MinDBMStorage : public DBMStorage {
public:
    MinDBMStorage(base::DataAllocator *allocator, bool loadShift, bool int16)
        : DBMStorage(allocator, loadShift, int16) {}

    zone_handle_t save(const dbm::raw_t *dbm, uint32_t dim, uint32_t hash) override;
};

} // namespace storage

#endif
