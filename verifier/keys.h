#ifndef TEMPEX_VERIFIER_KEYS_H
#define TEMPEX_VERIFIER_KEYS_H

// Property keys of the pipeline elements. An element recognises a key by
// comparing the pointer it is given with one of these, never by its text.
// A value is an untyped pointer whose meaning depends on the key; scalars
// point to the setter's own variable and are copied at once.

namespace verifier {

extern const char SYSTEM[];            // System*: the compiled runtime system
extern const char EXPRESSION[];        // Expression*: the property's state formula
extern const char EXPRESSION_INFO[];   // ExtrapolationInfo*: extrapolation bounds, copied
extern const char EXTRAPOLATE_LU[];    // bool*: separate lower and upper bounds
extern const char CLOCK_RANGE[];       // const ClockRange*: zones the delay must admit, null for any
extern const char JOB[];               // AbstractJob*: receiver of progress reports
extern const char STOP[];              // pointer to a true bool, not read: end the search
extern const char STATISTICS[];        // StatisticsCollector*: register providers
extern const char TRACESTORE[];        // TraceStore*, null when no trace is stored
extern const char PWLISTFACTORY[];     // function answering a new PassedWaitingList
extern const char PASSEDLISTFACTORY[]; // function answering a new passed list
extern const char PASSEDLIST[];        // the shared passed list of a liveness search
extern const char PASSEDSIZE[];        // int*: size exponent of the bit table
extern const char REDUCE[];            // bool*: store states compactly
extern const char REUSE_KEYS[];        // bool*: keep the entries' keys for reuse
extern const char SPACEOPT[];          // int*: which successors are marked for storing
extern const char SCALARSET_INFO[];    // the compiler's scalar-set information
extern const char PRIORITYFUNCTION[];  // int (*)(SymbolicState*): waiting priority
extern const char PRUNING[];           // int (*)(SymbolicState*): cost of a state
extern const char MINCOST[];           // int*: least goal cost so far, 0x3fffffff for none
extern const char SILENT[];            // bool*: leave the progress filter out

// Sent with the model checker's settings; no element reacts to them.
extern const char REUSE[];
extern const char INFCOST[];
extern const char SUPCOST[];

} // namespace verifier

#endif
