#ifndef TEMPEX_RUNTIME_SYMBOLICSTATE_H
#define TEMPEX_RUNTIME_SYMBOLICSTATE_H

// The symbolic state of the network: one location per process, a clock zone
// (a federation), the integer and meta values, and the bookkeeping of the
// search. States belong to their System's pool: taken with System::newState,
// given back with SymbolicState::recycle, never deleted by their users.

#include <cstdint>
#include <ostream>

#include "dbm/fed.h"
#include "runtime/ConstEdgeArray.h"
#include "runtime/PublicState.h"
#include "runtime/ValueVector.h"

class System;

class SymbolicState : public PublicState {
public:
    SymbolicState(const SymbolicState&) = delete;

    // ---- The view --------------------------------------------------------

    int* getIntegers() override { return integers.getValues(); }
    int* getMetas() override { return metas.getValues(); }
    /// Intersects every zone with all constraints at once; false when no zone is left.
    bool constrain(const dbm::constraint_t* constraints, unsigned n) override;
    void resetClock(unsigned clock, int value) override;
    Location* getLocation(int process) override { return locations[process]; }
    SymbolicState* getSymbolicState() override { return this; }
    std::int64_t getTraceId() override { return traceId; }

    // ---- Pool and copies -------------------------------------------------

    /// Puts the state back into its owner's pool; nothing is cleared.
    static void recycle(SymbolicState* state);
    /// Copies the location pointers, the values, traceId and stored, and
    /// shares the other's zone. Both states belong to one system shape.
    SymbolicState& operator=(const SymbolicState& other);
    /// A state from the owner's pool, assigned from this one.
    SymbolicState* clone() const;
    /// A state from the owner's pool with this one's locations, values,
    /// traceId and stored; its zone is what the taken state had.
    SymbolicState* cloneDiscrete() const;

    // ---- Queries ---------------------------------------------------------

    /// Same location pointers and equal integer values (metas and zones are
    /// not compared).
    bool equal(const SymbolicState& other) const;
    /// 0 different, 1 superset, 2 subset, 3 equal (dbm::relation_t values),
    /// weighed by the state measure when one is installed. The zone relation
    /// is the approximate one: a true answer, but inclusions that need
    /// several zones may be missed.
    int relation(const SymbolicState& other) const;
    /// Some current location is urgent or committed.
    bool hasUrgentOrCommittedLocation() const;
    bool hasCommittedLocation() const;
    /// False for a null or empty array, and when some edge's process is at a
    /// loop entry in this state.
    bool reachesNoLoopEntry(ConstEdgeArray edges) const;
    /// Some urgent synchronisation is enabled by the discrete guards of the
    /// current locations' urgent edges.
    bool hasEnabledUrgentSync();
    /// Some zone leaves every clock without upper bound.
    bool isUnbounded() const { return zone.isUnbounded(); }

    // ---- Changes ---------------------------------------------------------

    /// Lets time pass in every zone.
    void delay() { zone.delay(); }
    /// Evaluates the current locations' invariants in process order; false
    /// at the first that fails (the zone is then as far as it was taken).
    bool satisfiesInvariants();

    // ---- Text form -------------------------------------------------------

    /// Locations, the clock constraints of the first zone (all finite ones
    /// in format 0, the minimal graph in format 1; never the tau clock),
    /// the integer values and the non-internal meta values.
    void writeProtocol(std::ostream& out, bool minimalGraph) const;

    // ---- Fields ----------------------------------------------------------

    /// Number of processes of the owner, fixed at construction.
    const int processCount;
    /// processCount pointers into the owner's location table.
    Location** const locations;
    /// The clock zone, shared copy-on-write with other states.
    dbm::fed_t zone;
    ValueVector integers;
    ValueVector metas;
    /// 1 when the passed/waiting list keeps the state after exploring it.
    int stored;
    /// The state lies in its owner's pool (kept in the padding before traceId).
    bool pooled = false;
    /// Index of the state's trace record, -1 for none.
    std::int64_t traceId;
    /// The system whose pool the state belongs to.
    System* const owner;

private:
    friend class System;
    /// A state of the owner's shape: locations and values undefined, an
    /// empty federation of the clock dimension, stored 0, traceId -1.
    explicit SymbolicState(System* owner);
    ~SymbolicState() override;
};

/// The state measure: a smaller value is the better state. Null by default.
using StateMeasure = int (*)(const SymbolicState&);
/// Installs (or with null clears) the process-wide state measure.
void setStateMeasure(StateMeasure measure);
/// The installed measure's value, 0 when none is installed.
int stateMeasure(const SymbolicState& state);
/// The installed measure, null when none.
StateMeasure getStateMeasure();

#endif
