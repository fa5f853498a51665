#include "storage/MinDBMStorage.h"

#include "base/SmallBuffer.h"
#include "dbm/dbm.h"

#include <cassert>

namespace storage {

zone_handle_t MinDBMStorage::save(const dbm::raw_t *dbm, uint32_t dim, uint32_t hash) {
    assert(dim >= 1 && dbm::isClosed(dbm, dim) && !dbm::isMarkedEmpty(dbm, dim));
    if (dim == 1)
        return nullptr;
    base::SmallBuffer<uint32_t, 64> bits(dbm::bitMatrixWords(dim));
    uint32_t count = dbm::analyzeMinimalGraph(dbm, dim, bits.data());
    for (base::LinkedHashEntry *e = chain(hash); e != nullptr; e = e->next) {
        if ((e->hash & 0xffff0000u) == (hash & 0xffff0000u) &&
            dbm::isEqualToEncodedGraph(dbm, dim, bits.data(), &count, handleOf(e)))
            return share(e);
    }
    prepareInsert();
    PoolRequest request{allocator.get(), 0};
    uint32_t *block = dbm::writeEncodedGraph(dbm, dim, bits.data(), count, int16, &request,
                                             &allocateRecorded, &releaseRecorded, ENTRY_WORDS);
    return linkEncoded(block, hash, request);
}

} // namespace storage
