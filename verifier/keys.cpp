/*
 * Defines one character array per property key. Elements compare a given key with these arrays by
 * address, so a caller must pass the array itself; an equal string from elsewhere does not match.
 */
#include "verifier/keys.h"

namespace verifier {

const char SYSTEM[] = "verifier:SYSTEM";
const char EXPRESSION[] = "verifier:EXPRESSION";
const char EXPRESSION_INFO[] = "verifier:EXPRESSION_INFO";
const char EXTRAPOLATE_LU[] = "verifier:EXTRAPOLATE_LU";
const char CLOCK_RANGE[] = "verifier:CLOCK_RANGE";
const char JOB[] = "verifier:JOB";
const char STOP[] = "verifier:STOP";
const char STATISTICS[] = "verifier:STATISTICS";
const char TRACESTORE[] = "verifier:TRACESTORE";
const char PWLISTFACTORY[] = "verifier:PWLISTFACTORY";
const char PASSEDLISTFACTORY[] = "verifier:PASSEDLISTFACTORY";
const char PASSEDLIST[] = "verifier:PASSEDLIST";
const char PASSEDSIZE[] = "verifier:PASSEDSIZE";
const char REDUCE[] = "verifier:REDUCE";
const char REUSE_KEYS[] = "verifier:REUSE_KEYS";
const char SPACEOPT[] = "verifier:SPACEOPT";
const char SCALARSET_INFO[] = "verifier:SCALARSET_INFO";
const char PRIORITYFUNCTION[] = "verifier:PRIORITYFUNCTION";
const char PRUNING[] = "verifier:PRUNING";
const char MINCOST[] = "verifier:MINCOST";
const char SILENT[] = "verifier:SILENT";
const char REUSE[] = "verifier:REUSE";
const char INFCOST[] = "verifier:INFCOST";
const char SUPCOST[] = "verifier:SUPCOST";

} // namespace verifier
