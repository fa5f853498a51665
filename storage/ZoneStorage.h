#ifndef TEMPEX_STORAGE_ZONESTORAGE_H
#define TEMPEX_STORAGE_ZONESTORAGE_H

// Hash-consed, shared storage of closed zones (the clock part of stored
// states) in the pools of a base::DataAllocator.

#include "base/DataAllocator.h"
#include "base/Object.h"
#include "dbm/constraints.h"

#include <cstdint>

namespace base {

/// Property keys of the storages, compared by address, never by text.
/// EXACT_RELATION takes a pointer to a bool: whether relation answers
/// exactly. The other two are accepted by no storage.
extern const char EXACT_RELATION[]; // "base:EXACT_RELATION"
extern const char SIZE[];           // "base:SIZE"
extern const char FLAG[];           // "base:FLAG"

} // namespace base

namespace storage {

/// Names a stored zone: the address of its stored form. Null is the 1-clock
/// zone, which is never stored. Within one storage, equal zones have equal
/// handles.
using zone_handle_t = uint32_t *;

/// Interface of the zone storages. Matrices passed in are closed and
/// non-empty; relation and convexHull need the stored zone's dimension.
class ZoneStorage : public base::Object {
public:
    /// A keyed setting; unknown keys and null values change nothing.
    virtual void setProperty(const char *key, const void *value);
    /// Writes the dim x dim matrix of the stored zone to out; returns dim.
    virtual uint32_t load(dbm::raw_t *out, zone_handle_t handle) const = 0;
    /// Stores the matrix (hash: the caller's hash of it) or counts one more
    /// sharer of the equal stored zone; returns its handle. dim = 1 gives null.
    virtual zone_handle_t save(const dbm::raw_t *dbm, uint32_t dim, uint32_t hash) = 0;
    /// One sharer fewer; the last one frees the entry. Null: nothing.
    virtual void release(zone_handle_t handle) = 0;
    /// Forgets every entry; their words stay in the allocator.
    virtual void clear() = 0;
    /// Relation of the matrix to the stored zone: exact, or only Subset and
    /// Different when the storage is set inexact.
    virtual dbm::relation_t relation(const dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) = 0;
    /// relation, except that Equal may come as Subset: a caller that treats
    /// both alike spares the decoding of a stored minimal graph that way.
    virtual dbm::relation_t relationSubsetFirst(const dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) {
        return relation(dbm, dim, handle);
    }
    /// Whether the matrix lies inside the stored zone (Subset or Equal),
    /// exact or not: a stored minimal graph is checked edge by edge, never
    /// decoded, as the membership tests of the passed lists need.
    virtual bool includes(const dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) = 0;
    virtual bool isExact() const = 0;
    /// dbm := the convex hull of dbm and the stored zone.
    virtual void convexHull(dbm::raw_t *dbm, uint32_t dim, zone_handle_t handle) = 0;
    /// Dimension of the stored zone (1 for null).
    virtual uint32_t getDimension(zone_handle_t handle) const = 0;
};

/// A new, empty storage by reduction: 0 SimpleDBMStorage; 1 DBMStorage with
/// 32-bit bounds; 2 DBMStorage with 16-bit bounds; 3 MinDBMStorage with
/// 32-bit bounds; 4 MinDBMStorage with 16-bit bounds; any other value as 1.
ZoneStorage *createZoneStorage(base::DataAllocator *allocator, bool loadShift, int reduction);
/// The name of a reduction's storage.
const char *zoneStorageName(int reduction);
/// The reductions in the order they are offered (0, 1, 4) for index 0 to 2.
int zoneStorageTypeAt(int index);

} // namespace storage

#endif
