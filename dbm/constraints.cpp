/*
 * Returns the name of each zone relation code declared in the header, and "Error" for any other
 * code.
 */
#include "dbm/constraints.h"

namespace dbm {

const char* relationName(int relation) {
    switch (relation) {
    case Different: return "Different";
    case Superset: return "Superset";
    case Subset: return "Subset";
    case Equal: return "Equal";
    default: return "Error";
    }
}

} // namespace dbm
