/*
 * Stores each zone as a full dim x dim copy of its matrix, with cell 0 overwritten by the
 * dimension so that the entry records its own size. Readers put rawLeZero back in cell 0: load
 * does it in its output, while relation and convexHull do it in the stored entry itself for the
 * length of the call and then restore the dimension. The chain lookup and includes skip cell 0 and
 * the last cell, the two corner diagonal cells.
 */
#include "storage/SimpleDBMStorage.h"

#include "base/words.h"
#include "dbm/dbm.h"

#include <cassert>

namespace storage {

void SimpleDBMStorage::setProperty(const char *key, const void *value) {
    // The key is matched by address, as in DBMStorage.
    if (key == base::EXACT_RELATION && value != nullptr)
        exact = *static_cast<const bool *>(value);
}

size_t SimpleDBMStorage::entryWords(zone_handle_t handle) const {
    // Dimension 4 gives 16 cells plus ENTRY_WORDS.
    return size_t(handle[0]) * handle[0] + ENTRY_WORDS;
}

uint32_t SimpleDBMStorage::getDimension(zone_handle_t handle) const {
    return handle == nullptr ? 1 : handle[0];
}

uint32_t SimpleDBMStorage::load(dbm::raw_t *out, zone_handle_t handle) const {
    if (handle == nullptr) {
        out[0] = dbm::rawLeZero;
        return 1;
    }
    const uint32_t dim = handle[0];
    base::copyWords(reinterpret_cast<uint32_t *>(out), handle, size_t(dim) * dim);
    // The copy carried the dimension along in cell 0; it is replaced here.
    out[0] = dbm::rawLeZero;
    return dim;
}

zone_handle_t SimpleDBMStorage::save(const dbm::raw_t *dbm, uint32_t dim, uint32_t hash) {
    assert(dim >= 1 && dbm::isClosed(dbm, dim) && !dbm::isMarkedEmpty(dbm, dim));
    if (dim == 1)
        return nullptr;
    const size_t cells = size_t(dim) * dim;
    const uint32_t *m = reinterpret_cast<const uint32_t *>(dbm);
    // The corner diagonal cells are <= 0 in every closed matrix; the first
    // holds the dimension, so it is compared in its place.
    for (base::LinkedHashEntry *e = chain(hash); e != nullptr; e = e->next) {
        zone_handle_t h = handleOf(e);
        if ((e->hash & 0xffff0000u) == (hash & 0xffff0000u) && h[0] == dim &&
            base::equalWords(h + 1, m + 1, cells - 2))
            return share(e);
    }
    prepareInsert();
    const size_t words = cells + ENTRY_WORDS;
    uint32_t *block = allocator->allocate(words);
    zone_handle_t h = block + ENTRY_WORDS;
    base::copyWords(h, m, cells);
    // Copying every cell first and then writing the dimension gives the layout that getDimension
    // and entryWords read.
    h[0] = dim;
    assert(entryWords(h) == words);
    return link(block, hash);
}

dbm::relation_t SimpleDBMStorage::relation(const dbm::raw_t *dbm, uint32_t dim,
                                           zone_handle_t handle) {
    if (handle == nullptr)
        return exact ? dbm::Equal : dbm::Subset;
    assert(handle[0] == dim);
    dbm::raw_t *stored = reinterpret_cast<dbm::raw_t *>(handle);
    if (exact) {
        // compareZones needs a real matrix, so cell 0 holds rawLeZero only during the call, and
        // the dimension is put back before returning.
        stored[0] = dbm::rawLeZero;
        const dbm::relation_t r = dbm::compareZones(dbm, stored, dim);
        stored[0] = dbm::raw_t(dim);
        return r;
    }
    // Without exact relations, only inclusion is tested, so the answer is Subset or Different and
    // never Equal.
    return includes(dbm, dim, handle) ? dbm::Subset : dbm::Different;
}

bool SimpleDBMStorage::includes(const dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) {
    if (handle == nullptr)
        return true;
    assert(handle[0] == dim);
    // Cell 0 of the stored copy holds the dimension; the diagonal is 0 in both.
    const dbm::raw_t *stored = reinterpret_cast<const dbm::raw_t *>(handle);
    // last is the index of the final diagonal cell; for dim 3, cells 1 to 7 are compared.
    const size_t last = size_t(dim) * dim - 1;
    for (size_t i = 1; i < last; ++i)
        if (dbm[i] > stored[i])
            return false;
    return true;
}

void SimpleDBMStorage::convexHull(dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) {
    if (handle == nullptr)
        return;
    assert(handle[0] == dim);
    dbm::raw_t *stored = reinterpret_cast<dbm::raw_t *>(handle);
    // The same temporary swap as in relation; dbm is changed in place.
    stored[0] = dbm::rawLeZero;
    dbm::convexHull(dbm, stored, dim);
    stored[0] = dbm::raw_t(dim);
}

} // namespace storage
