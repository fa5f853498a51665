/*
 * Holds the storage property keys and maps a reduction number to a new storage object and to its
 * display name. createZoneStorage and zoneStorageName switch on the same numbers, so a case added
 * to one must be added to the other to keep names and storages matched. zoneStorageTypeAt lists
 * the reductions in the order they are offered.
 */
#include "storage/ZoneStorage.h"

#include "storage/DBMStorage.h"
#include "storage/MinDBMStorage.h"
#include "storage/SimpleDBMStorage.h"

#include <cassert>

namespace base {

const char EXACT_RELATION[] = "base:EXACT_RELATION";
const char SIZE[] = "base:SIZE";
const char FLAG[] = "base:FLAG";

} // namespace base

namespace storage {

void ZoneStorage::setProperty(const char *, const void *) {}

ZoneStorage *createZoneStorage(base::DataAllocator *allocator, bool loadShift, int reduction) {
    // The third constructor argument is true exactly for reductions 2 and 4, the two whose names
    // say int16.
    switch (reduction) {
    case 0:
        return new SimpleDBMStorage(allocator, loadShift);
    case 2:
        return new DBMStorage(allocator, loadShift, true);
    case 3:
        return new MinDBMStorage(allocator, loadShift, false);
    case 4:
        return new MinDBMStorage(allocator, loadShift, true);
    default:
        return new DBMStorage(allocator, loadShift, false);
    }
}

const char *zoneStorageName(int reduction) {
    switch (reduction) {
    case 0:
        return "Simple DBM copy";
    case 2:
        return "DBM copy on int16 without diagonal";
    case 3:
        return "DBM minimal graph reduction";
    case 4:
        return "DBM minimal graph reduction on int16";
    default:
        return "DBM copy without diagonal";
    }
}

int zoneStorageTypeAt(int index) {
    static const int reductions[3] = {0, 1, 4};
    assert(index >= 0 && index < 3);
    // With assertions off, an index out of range gives reduction 1 instead of a read past the
    // three-entry array.
    return index >= 0 && index < 3 ? reductions[index] : 1;
}

} // namespace storage
