#ifndef TEMPEX_RUNTIME_SYSTEM_H
#define TEMPEX_RUNTIME_SYSTEM_H

// The compiled network as the verification engine sees it: processes, the
// table of all locations, the channel-priority order, the global updates
// around every transition, the progress measures and the pool of free
// symbolic states.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "base/Object.h"
#include "dbm/fed.h"
#include "runtime/ClockRange.h"
#include "runtime/ConstEdgeArray.h"
#include "runtime/Location.h"
#include "runtime/ModelVisitor.h"
#include "runtime/StepBackRecorder.h"

class Expression;
class Process;
class PublicState;
class SymbolicState;

class System : public base::Object, public ModelElement {
public:
    /// The largest number of locations a system can hold.
    static constexpr unsigned maxLocations = 16777216;
    /// The compiler refuses a model once the largest constants that meet
    /// each clock sum to this (Compiler::noteClockMagnitude).
    static constexpr int64_t clockMagnitudeLimit = ClockRange::limit;

    /// Reserves the location table; RuntimeError "Cannot handle systems with
    /// more than 16777216 locations" (before reserving) above the limit.
    explicit System(unsigned totalLocations);
    /// The constructor's limit test: RuntimeError above maxLocations.
    static void checkLocationLimit(unsigned totalLocations);
    /// Deletes the pooled states (states outside the pool are not the
    /// system's to delete) and, with the last live system, the interned
    /// edge arrays.
    ~System() override;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // ---- Filling (the compiler) -----------------------------------------

    /// Appends a location with the next global index and answers it; Bug
    /// when the table is full (the compiler sizes it exactly), so that no
    /// pointer into the table is ever invalidated.
    Location* addLocation(int processIndex, int localIndex, const std::string& name, bool committed, bool urgent);
    /// Sets the process's index to the number of processes and appends it.
    void addProcess(Ref<Process> process);
    /// The first becomes the expression, later ones run after it (a comma).
    void addBeforeUpdate(Ref<Expression> e);
    void addAfterUpdate(Ref<Expression> e);
    /// Appends a progress measure; guard may be null.
    void addProgressMeasure(Ref<Expression> guard, Ref<Expression> measure);
    void setHasChannelPriorities(bool value) { hasChannelPriorities_ = value; }
    /// Per clock number, the largest magnitude of the model's constants that
    /// meet the clock (the compiler's count, without the queries').
    void setClockMagnitudes(std::vector<int64_t> magnitudes) { clockMagnitudes_ = std::move(magnitudes); }

    /// Every channel of higher gets a higher priority than every channel of
    /// lower (identifier 0 is the default level). The matrix is sized to the
    /// channel table of the moment.
    void addChannelPriorities(const std::vector<int>& higher, const std::vector<int>& lower);
    /// Gives every channel that no declaration names (declared[i] false,
    /// over identifiers 0 .. C) the relations of the default entry.
    void applyDefaultChannelPriority(const std::vector<bool>& declared);
    /// Closes the order transitively; false with message
    /// "$Inconsistent_priorities_for_channels %1% $and %2%" filled in on a
    /// cycle; else sets priorityOrderTotal when every two priority classes
    /// are ordered, and answers true.
    bool checkChannelPriorities(std::string& message);

    // ---- Use -----------------------------------------------------------

    /// Process::finalize on every process in order.
    void finalize();
    /// Initial locations, the zero zone, the initial values, restricted to
    /// the invariants; InitialStateUndefinedException when they fail (the
    /// state is back in the pool, as on any other exception).
    SymbolicState* getInitialState();
    /// The before-update, every edge's update in array order, the
    /// after-update, evaluated on the view.
    void applyUpdates(PublicState* view, ConstEdgeArray edges);
    /// Restricts zone to the valuations of source's locations from which the
    /// transition leads into zone; always true.
    bool stepBack(const SymbolicState& source, ConstEdgeArray edges, dbm::fed_t& zone);
    /// Adds the meta variable "#depth" and its increment after every
    /// transition, once.
    void addDepthCounter();
    /// Processes in order, then visitSystem.
    void accept(ModelVisitor* visitor) override;

    // ---- Pool ------------------------------------------------------------

    /// The most recently recycled state (it keeps its old contents), or a
    /// new one of the current table sizes.
    SymbolicState* newState();
    /// Gives a state of this system back to the pool.
    void recycle(SymbolicState* state);
    size_t getPoolSize() const { return pool_.size(); }

    // ---- Reading -----------------------------------------------------------

    int getProcessCount() const { return int(processes_.size()); }
    Process* getProcess(int index) const { return processes_[size_t(index)].get(); }
    const std::vector<Ref<Process>>& getProcesses() const { return processes_; }
    int getLocationCount() const { return int(locations_.size()); }
    Location* getLocation(int globalIndex) { return &locations_[size_t(globalIndex)]; }
    const Location* getLocation(int globalIndex) const { return &locations_[size_t(globalIndex)]; }
    /// Some location of the table is committed; without, no state needs a scan.
    bool hasCommittedLocations() const { return committedLocations_ > 0; }
    /// Some location of the table is urgent or committed.
    bool hasUrgentOrCommittedLocations() const { return urgentOrCommittedLocations_ > 0; }
    const Ref<Expression>& getBeforeUpdate() const { return beforeUpdate_; }
    const Ref<Expression>& getAfterUpdate() const { return afterUpdate_; }
    const std::list<std::pair<Ref<Expression>, Ref<Expression>>>& getProgressMeasures() const {
        return progressMeasures_;
    }
    bool hasChannelPriorities() const { return hasChannelPriorities_; }
    bool isPriorityOrderTotal() const { return priorityOrderTotal_; }
    /// Channel a has a higher priority than channel b (0 the default level).
    bool hasHigherPriority(int a, int b) const {
        size_t bit = size_t(a) * priorityWidth_ + size_t(b);
        return bit < priorityBits_ && (priorities_[bit >> 5] >> (bit & 31) & 1u) != 0;
    }
    /// The side of the priority matrix: channels + 1.
    size_t getPriorityWidth() const { return priorityWidth_; }
    /// The largest magnitude of the model's constants that meet clock (0 for
    /// a clock that none meets, the reference clock and clocks added later).
    int64_t getClockMagnitude(uint32_t clock) const {
        return clock < clockMagnitudes_.size() ? clockMagnitudes_[clock] : 0;
    }
    /// The model's magnitudes per clock number.
    const std::vector<int64_t>& getClockMagnitudes() const { return clockMagnitudes_; }

    /// Number of System objects alive in the process.
    static size_t liveCount();

private:
    void sizePriorities();
    void setPriority(size_t a, size_t b) {
        size_t bit = a * priorityWidth_ + b;
        priorities_[bit >> 5] |= 1u << (bit & 31);
    }
    bool priority(size_t a, size_t b) const {
        size_t bit = a * priorityWidth_ + b;
        return (priorities_[bit >> 5] >> (bit & 31) & 1u) != 0;
    }

    std::vector<Ref<Process>> processes_;
    bool hasChannelPriorities_;
    bool priorityOrderTotal_;
    std::vector<uint32_t> priorities_;
    size_t priorityWidth_;
    size_t priorityBits_;
    Ref<Expression> beforeUpdate_;
    Ref<Expression> afterUpdate_;
    std::list<std::pair<Ref<Expression>, Ref<Expression>>> progressMeasures_;
    std::vector<int64_t> clockMagnitudes_;
    std::vector<Location> locations_;
    size_t locationCapacity_;
    size_t committedLocations_ = 0;
    size_t urgentOrCommittedLocations_ = 0;
    size_t statesBuilt_;
    /// Free states, used last in, first out.
    std::vector<SymbolicState*> pool_;
    /// Reused by every stepBack (which never runs inside another: invariants,
    /// guards and updates do not step back).
    StepBackRecorder stepBackRecorder_;
};

#endif
