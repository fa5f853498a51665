#include "storage/MinDBMStorage.h"

#include "base/SmallBuffer.h"
#include "dbm/dbm.h"

#include <cassert>

namespace storage {

zone_handle_t MinDBMStorage::save(const dbm::raw_t *dbm, uint32_t dim, uint32_t hash) {
    assert(dim >= 1 && dbm::isClosed(dbm, dim) && !dbm::isMarkedEmpty(dbm, dim));
    if (dim == 1)
        return nullptr;
    // Most zones saved are stored already, many times over: a stored one
    // that may be the zone is decoded and compared, which costs less than
    // the minimal graph that only a new zone needs.
    dbm::raw_t *scratch = scratchFor(dim);
    for (base::LinkedHashEntry *e = chain(hash); e != nullptr; e = e->next) {
        if ((e->hash & 0xffff0000u) == (hash & 0xffff0000u) &&
            dbm::isEqualByDecoding(dbm, dim, handleOf(e), scratch))
            return share(e);
    }
    base::SmallBuffer<uint32_t, 64> bits(dbm::bitMatrixWords(dim));
    const uint32_t count = dbm::analyzeMinimalGraph(dbm, dim, bits.data());
    prepareInsert();
    PoolRequest request{allocator.get(), 0};
    uint32_t *block = dbm::writeEncodedGraph(dbm, dim, bits.data(), count, int16, &request,
                                             &allocateRecorded, &releaseRecorded, ENTRY_WORDS);
    return linkEncoded(block, hash, request);
}

} // namespace storage
