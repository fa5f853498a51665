#ifndef TEMPEX_VERIFIER_SERVEROPTIONS_H
#define TEMPEX_VERIFIER_SERVEROPTIONS_H

// The client's verification options. The server keeps the record and sets
// it; a model checker copies it when it is built.
struct ServerOptions {
    /// 0 exact states, 1 compact, 2 bit-state hashing, 3 convex hull.
    int representation = 1;
    /// 0 breadth first, 1 depth first, 2 random depth first; the model
    /// checker also knows 3, by priority of the criterion, and 4, depth
    /// first sorted by cost.
    int order = 0;
    /// 0 no trace, 1 some trace, 2 an optimal trace.
    int traceKind = 0;
    /// Optimality criterion of an optimal trace: 0 none, 1 time, 3 length.
    int criterion = 0;
    /// 0 none, 1 conservative, 2 aggressive.
    int reduction = 1;
    /// Base-2 logarithm of the bit count of the bit-state hash table.
    int hashsize = 27;
    bool reportProgress = false;
    /// Keep the compiled model and the explored states between queries.
    bool reuse = false;
    /// 0 automatic, 1 none, 2 difference, 3 local, 4 lower/upper.
    int extrapolation = 0;
    /// Zone format of the states the server writes: 0 every finite entry,
    /// 1 the minimal constraint set. Not copied by the model checker.
    int zoneFormat = 1;
};

#endif
