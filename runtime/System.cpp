/*
 * Builds and runs the compiled network. The compiler fills in the location table, the processes,
 * the global updates and the channel priorities. The engine then takes initial states, applies
 * updates and steps back over transitions, drawing symbolic states from a last-in, first-out pool.
 * Channel priorities live in a square bit matrix of side channels + 1, resized whenever the
 * channel table has grown, then transitively closed and checked for cycles. A process-wide count
 * of live systems decides when the interned edge arrays are released.
 */
#include "runtime/System.h"

#include <cassert>
#include <limits>
#include <new>

#include "runtime/ChannelTable.h"
#include "runtime/Edge.h"
#include "runtime/Exceptions.h"
#include "runtime/Expression.h"
#include "runtime/Process.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/TrivialExpression.h"

namespace {

// Systems constructed minus systems destroyed; liveCount reads it.
size_t liveSystems = 0;

} // namespace

size_t System::liveCount() { return liveSystems; }

void System::checkLocationLimit(unsigned totalLocations) {
    if (totalLocations > maxLocations) throw RuntimeError("Cannot handle systems with more than 16777216 locations");
}

System::System(unsigned totalLocations)
    : hasChannelPriorities_(false), priorityOrderTotal_(false), priorityWidth_(0), priorityBits_(0),
      locationCapacity_(totalLocations), statesBuilt_(0) {
    checkLocationLimit(totalLocations);
    locations_.reserve(totalLocations);
    ++liveSystems;
}

System::~System() {
    for (SymbolicState* s : pool_) delete s;
    pool_.clear();
    // The interned arrays hold edges of the systems alive: with the last one
    // gone, none of them can be reached through a live model.
    if (--liveSystems == 0) ConstEdgeArray::releaseInterned();
}

// ---- Filling --------------------------------------------------------------

Location* System::addLocation(int processIndex, int localIndex, const std::string& name, bool committed,
                              bool urgent) {
    if (locations_.size() >= locationCapacity_) throw Bug("Location table of the system is full");
    locations_.emplace_back(int(locations_.size()), processIndex, localIndex, name, committed, urgent);
    // These counters let states skip the per-process scans in hasCommittedLocation and
    // hasUrgentOrCommittedLocation when no such location exists.
    committedLocations_ += committed ? 1 : 0;
    urgentOrCommittedLocations_ += committed || urgent ? 1 : 0;
    return &locations_.back();
}

void System::addProcess(Ref<Process> process) {
    process->setIndex(int(processes_.size()));
    processes_.push_back(process);
}

void System::addBeforeUpdate(Ref<Expression> e) {
    // Adding a, then b, then c gives Comma(Comma(a, b), c), so the expressions run in the order
    // they were added.
    beforeUpdate_ = beforeUpdate_ ? Ref<Expression>(new CommaExpression(beforeUpdate_, e)) : e;
}

void System::addAfterUpdate(Ref<Expression> e) {
    afterUpdate_ = afterUpdate_ ? Ref<Expression>(new CommaExpression(afterUpdate_, e)) : e;
}

void System::addProgressMeasure(Ref<Expression> guard, Ref<Expression> measure) {
    progressMeasures_.emplace_back(guard, measure);
}

// Returns early when the size is unchanged. The overflow test keeps width * width + 31 within
// size_t before the word count (bits + 31) / 32 is taken.
void System::sizePriorities() {
    const size_t width = channelTable().size() + 1;
    if (width == priorityWidth_) return;
    if (width > std::numeric_limits<size_t>::max() / width - 31) throw std::bad_alloc();
    const size_t bits = width * width;
    std::vector<uint32_t> matrix((bits + 31) / 32, 0);
    // Channels added since the matrix was last sized keep the relations of
    // the older ones.
    const size_t keep = priorityWidth_ < width ? priorityWidth_ : width;
    for (size_t a = 0; a < keep; ++a)
        for (size_t b = 0; b < keep; ++b)
            if (priority(a, b)) {
                size_t bit = a * width + b;
                matrix[bit >> 5] |= 1u << (bit & 31);
            }
    priorities_.swap(matrix);
    priorityWidth_ = width;
    priorityBits_ = bits;
}

void System::addChannelPriorities(const std::vector<int>& higher, const std::vector<int>& lower) {
    sizePriorities();
    for (int a : higher) {
        for (int b : lower) {
            // Identifiers are checked against the matrix just sized, so 0 and every channel of the
            // current table are accepted.
            if (a < 0 || b < 0 || size_t(a) >= priorityWidth_ || size_t(b) >= priorityWidth_)
                throw Bug("Channel priority of an unknown channel");
            setPriority(size_t(a), size_t(b));
        }
    }
}

void System::applyDefaultChannelPriority(const std::vector<bool>& declared) {
    sizePriorities();
    auto named = [&](size_t i) { return i < declared.size() && declared[i]; };
    auto assign = [&](size_t a, size_t b, bool value) {
        size_t bit = a * priorityWidth_ + b;
        if (value)
            priorities_[bit >> 5] |= 1u << (bit & 31);
        else
            priorities_[bit >> 5] &= ~(1u << (bit & 31));
    };
    // Identifier 0 is the default entry itself and is skipped. Example: if named channel 2 is
    // above the default (2 over 0), every unnamed j gets 2 over j. If the default is above 2, j
    // gets j over 2. Relations the default lacks are cleared.
    for (size_t i = 1; i < priorityWidth_; ++i) {
        if (!named(i)) continue;
        for (size_t j = 1; j < priorityWidth_; ++j) {
            if (named(j)) continue;
            assign(i, j, priority(i, 0));
            assign(j, i, priority(0, i));
        }
    }
}

bool System::checkChannelPriorities(std::string& message) {
    sizePriorities();
    const size_t n = priorityWidth_;

    // Transitive closure (Warshall).
    for (size_t j = 0; j < n; ++j)
        for (size_t k = 0; k < n; ++k)
            if (priority(k, j))
                for (size_t i = 0; i < n; ++i)
                    if (priority(j, i)) setPriority(k, i);

    // A cycle sets both directions of a pair; the closure puts every
    // identifier on a cycle in relation with itself.
    for (size_t k = 0; k < n; ++k) {
        // The check includes k == i, which catches a channel related to itself after the closure;
        // the first pair found is the one reported.
        for (size_t i = 0; i < n; ++i) {
            if (priority(k, i) && priority(i, k)) {
                message = (boost::format("$Inconsistent_priorities_for_channels %1% $and %2%") % k % i).str();
                return false;
            }
        }
    }

    // Priority classes: identifiers related to the class of t - 1 move on to class t.
    std::vector<size_t> cls(n, 0);
    // Example with identifiers 0, 1, 2, where 0 is over 1 and 2 is unrelated. At t = 1, identifier
    // 1 moves to class 1. At t = 2, identifier 2 (class 0) does not share class 1, so it stays.
    // The classes end as [0, 1, 0].
    for (size_t t = 1; t < n; ++t)
        for (size_t i = t; i < n; ++i)
            if (cls[i] == cls[t - 1] && (priority(t - 1, i) || priority(i, t - 1))) cls[i] = t;

    // Only pairs in different classes need a relation; pairs within one class are not checked.
    bool total = true;
    for (size_t a = 0; a < n && total; ++a)
        for (size_t b = a + 1; b < n && total; ++b)
            if (cls[a] != cls[b] && !priority(a, b) && !priority(b, a)) total = false;
    // Only a total order sets the flag; this method never clears it.
    if (total) priorityOrderTotal_ = true;
    return true;
}

// ---- Use --------------------------------------------------------------------

void System::finalize() {
    for (const Ref<Process>& p : processes_) p->finalize();
}

SymbolicState* System::getInitialState() {
    SymbolicState* s = newState();
    try {
        // Locations are set first because satisfiesInvariants reads them; the zone starts with all
        // clocks at zero.
        for (int i = 0; i < s->processCount; ++i) s->locations[i] = processes_[size_t(i)]->getInitial();
        s->zone.setZero();
        s->integers.setInitial(integerVariableTable());
        s->metas.setInitial(metaVariableTable());
        if (!s->satisfiesInvariants()) throw InitialStateUndefinedException();
    } catch (...) {
        recycle(s);
        throw;
    }
    return s;
}

void System::applyUpdates(PublicState* view, ConstEdgeArray edges) {
    if (beforeUpdate_) beforeUpdate_->evaluate(view);
    // A null array contributes no edge updates, and edges without an update are skipped.
    if (!edges.isNull())
        for (Edge* e : edges)
            if (e->getUpdate()) e->getUpdate()->evaluate(view);
    if (afterUpdate_) afterUpdate_->evaluate(view);
}

bool System::stepBack(const SymbolicState& source, ConstEdgeArray edges, dbm::fed_t& zone) {
    // The recorder only reads the source: its values are private copies and
    // its clock operations are recorded.
    StepBackRecorder& recorder = stepBackRecorder_;
    // The steps follow the order of a forward transition: the source invariants, then the clock
    // guards, then the updates with their resets.
    recorder.rebind(const_cast<SymbolicState*>(&source));
    for (int p = 0; p < source.processCount; ++p) {
        Location* l = source.locations[p];
        if (!l->hasTrivialInvariant()) l->getInvariant()->evaluate(&recorder);
    }
    if (!edges.isNull())
        for (Edge* e : edges) e->applyClockGuard(&recorder);
    applyUpdates(&recorder, edges);

    // Undo the resets, the last first: the clock had the value after the
    // transition, and any value before it.
    for (auto r = recorder.resets.rbegin(); r != recorder.resets.rend(); ++r) {
        // Example: for a reset x := 0 with x ≤ 5 after the step, x is first constrained to 0 and
        // then freed, so it may take any value, as before the transition.
        zone.constrainClockValue(uint32_t(r->first), r->second);
        zone.freeClock(uint32_t(r->first));
    }
    // The recorded invariant and guard constraints are applied only after the resets are undone,
    // since they speak of clock values before the transition.
    zone.constrain(recorder.constraints.data(), recorder.constraints.size());
    return true;
}

void System::addDepthCounter() {
    StateVariableTable& metas = metaVariableTable();
    if (metas.find("#depth") != -1) return;
    // States already built would have too short a meta vector.
    assert(statesBuilt_ == 0);
    // Range 0 to the largest 32-bit int, initial value 0; the '#' prefix keeps it out of the meta
    // values of the text form.
    int index = metas.add("#depth", 0, 2147483647, 0);
    addAfterUpdate(Ref<Expression>(new IncrementMeta(index)));
}

void System::accept(ModelVisitor* visitor) {
    for (const Ref<Process>& p : processes_) p->accept(visitor);
    visitor->visitSystem(this);
}

// ---- Pool -------------------------------------------------------------------

SymbolicState* System::newState() {
    if (!pool_.empty()) {
        SymbolicState* s = pool_.back();
        pool_.pop_back();
        s->pooled = false;
        return s;
    }
    // statesBuilt_ counts fresh allocations only, and addDepthCounter's assertion relies on that.
    ++statesBuilt_;
    return new SymbolicState(this);
}

void System::recycle(SymbolicState* state) {
    assert(state->owner == this);
    // A state given back twice would be handed out twice.
    assert(!state->pooled && "state recycled twice");
    // The flag is set here and cleared by newState; the twice-recycled assertion tests it.
    state->pooled = true;
    pool_.push_back(state);
}
