/*
 * Stores closed zones in the hash table of AbstractZoneStorage as dbm-library encodings, or, for a
 * 16-bit storage whose zone writeHalfCells accepts, as a header word followed by the 16-bit cells.
 * Both save paths first walk the chain, checking the hash's high half before the costly
 * comparison, and share any match. Otherwise they call prepareInsert, fill a block with
 * ENTRY_WORDS words free in front and link it. Dimension 1 is the null handle. relation and
 * convexHull may decode into one scratch matrix that every call shares and that grows on demand.
 */
#include "storage/DBMStorage.h"

#include "base/SmallBuffer.h"
#include "base/words.h"
#include "dbm/dbm.h"
#include "dbm/halfcells.h"

#include <cassert>

namespace storage {

uint32_t *DBMStorage::allocateRecorded(size_t n, void *request) {
    // Records the writer's request size so that linkEncoded can check it against entryWords.
    PoolRequest *r = static_cast<PoolRequest *>(request);
    r->words = n;
    return r->allocator->allocate(n);
}

void DBMStorage::releaseRecorded(uint32_t *block, size_t n, void *request) {
    static_cast<PoolRequest *>(request)->allocator->deallocate(block, n);
}

DBMStorage::DBMStorage(base::DataAllocator *allocator, bool loadShift, bool int16)
    : AbstractZoneStorage(allocator, loadShift), int16(int16), scratchDim(INITIAL_SCRATCH_DIM),
      scratch(base::newWords(size_t(INITIAL_SCRATCH_DIM) * INITIAL_SCRATCH_DIM)) {}

DBMStorage::~DBMStorage() {
    base::deleteWords(scratch);
}

void DBMStorage::setProperty(const char *key, const void *value) {
    // The key is matched by address with base::EXACT_RELATION, not by its text; a null value
    // leaves exact unchanged.
    if (key == base::EXACT_RELATION && value != nullptr)
        exact = *static_cast<const bool *>(value);
}

size_t DBMStorage::entryWords(zone_handle_t handle) const {
    return dbm::encodedSize(handle) + ENTRY_WORDS;
}

uint32_t DBMStorage::getDimension(zone_handle_t handle) const {
    return handle == nullptr ? 1 : dbm::encodedDimension(handle);
}

dbm::raw_t *DBMStorage::scratchFor(uint32_t dim) {
    if (uint32_t(scratchDim) < dim) {
        // Growth adds two spare rows and columns and discards the old contents: scratchDim 13 and
        // dim 14 give a 16 x 16 matrix, which dimensions up to 16 then reuse. A pointer returned
        // earlier must not be used after a later growth.
        const size_t side = size_t(dim) + 2;
        uint32_t *grown = base::newWords(side * side);
        base::deleteWords(scratch);
        scratch = grown;
        scratchDim = int32_t(side);
    }
    return reinterpret_cast<dbm::raw_t *>(scratch);
}

uint32_t DBMStorage::load(dbm::raw_t *out, zone_handle_t handle) const {
    if (handle == nullptr) {
        // The null handle is the dimension-1 zone, whose single cell is rawLeZero.
        out[0] = dbm::rawLeZero;
        return 1;
    }
    return dbm::readEncoded(out, handle);
}

zone_handle_t DBMStorage::linkEncoded(uint32_t *block, uint32_t hash, const PoolRequest &request) {
    assert(entryWords(block + ENTRY_WORDS) == request.words);
    (void)request;
    return link(block, hash);
}

zone_handle_t DBMStorage::save(const dbm::raw_t *dbm, uint32_t dim, uint32_t hash) {
    assert(dim >= 1 && dbm::isClosed(dbm, dim) && !dbm::isMarkedEmpty(dbm, dim));
    if (dim == 1)
        return nullptr;
    // A 16-bit copy is compared and written as its cells, made once.
    if (int16 && dim >= 3) {
        uint32_t *cells = reinterpret_cast<uint32_t *>(scratchFor(dim));
        // When writeHalfCells returns false, save falls through to the general encoding below,
        // still passing int16.
        if (dbm::writeHalfCells(dbm, dim, cells))
            return saveHalfCells(cells, dim, hash);
    }
    for (base::LinkedHashEntry *e = chain(hash); e != nullptr; e = e->next) {
        if ((e->hash & 0xffff0000u) == (hash & 0xffff0000u) &&
            dbm::isEqualToEncoded(dbm, dim, handleOf(e)))
            return share(e);
    }
    // prepareInsert comes before the allocation, as linkEncoded requires; request.words starts at
    // 0 and allocateRecorded sets it.
    prepareInsert();
    PoolRequest request{allocator.get(), 0};
    uint32_t *block = dbm::writeEncoded(dbm, dim, false, int16, &request, &allocateRecorded,
                                        &releaseRecorded, ENTRY_WORDS);
    return linkEncoded(block, hash, request);
}

zone_handle_t DBMStorage::saveHalfCells(const uint32_t *cells, uint32_t dim, uint32_t hash) {
    assert(int16 && dim >= 3);
    const size_t words = dbm::halfCellWords(dim);
    const uint32_t header = dbm::halfCellCopyHeader(dim);
    for (base::LinkedHashEntry *e = chain(hash); e != nullptr; e = e->next) {
        const zone_handle_t h = handleOf(e);
        if ((e->hash & 0xffff0000u) == (hash & 0xffff0000u) && h[0] == header &&
            base::equalWords(h + 1, cells, words))
            return share(e);
    }
    prepareInsert();
    uint32_t *block = allocator->allocate(ENTRY_WORDS + 1 + words);
    zone_handle_t h = block + ENTRY_WORDS;
    h[0] = header;
    base::copyWords(h + 1, cells, words);
    // The assert checks that encodedSize reads this header back as the size of the entry.
    assert(entryWords(h) == ENTRY_WORDS + 1 + words);
    return link(block, hash);
}

dbm::relation_t DBMStorage::relation(const dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) {
    if (handle == nullptr)
        return exact ? dbm::Equal : dbm::Subset;
    assert(dbm::encodedDimension(handle) == dim);
    // Only exact relations get the scratch matrix; the others pass null.
    return dbm::relationWithEncoded(dbm, dim, handle, exact ? scratchFor(dim) : nullptr);
}

dbm::relation_t DBMStorage::relationSubsetFirst(const dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) {
    // A null handle or a non-exact storage takes relation's path unchanged.
    if (handle == nullptr || !exact)
        return relation(dbm, dim, handle);
    assert(dbm::encodedDimension(handle) == dim);
    return dbm::relationWithEncodedSubsetFirst(dbm, dim, handle, scratchFor(dim));
}

bool DBMStorage::includes(const dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) {
    if (handle == nullptr)
        return true;
    assert(dbm::encodedDimension(handle) == dim);
    // True only when the encoded comparison, run without scratch, answers Subset.
    return dbm::relationWithEncoded(dbm, dim, handle, nullptr) == dbm::Subset;
}

void DBMStorage::convexHull(dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) {
    // With the null handle, dbm is left unchanged.
    if (handle == nullptr)
        return;
    assert(dbm::encodedDimension(handle) == dim);
    dbm::convexHullWithEncoded(dbm, dim, handle, scratchFor(dim));
}

} // namespace storage
