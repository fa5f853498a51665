// getInitialState and getTransitions: the initial state, and the
// transitions, successors and deadlocks of a state the client sends.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "dbm/zone.h"
#include "runtime/ClockRange.h"
#include "runtime/ClockTable.h"
#include "runtime/Exceptions.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "server/Commands.h"
#include "server/Protocol.h"
#include "server/ProtocolError.h"
#include "server/ServerState.h"
#include "server/SourceFilter.h"
#include "verifier/DeadlockExpr.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/ModelChecker.h"
#include "verifier/keys.h"

namespace {

/// The reply to a bound, or a zone, that the server cannot take.
const char* const badConstraint = "Bad constraint";

/// Gives a state back to its pool when the scope is left, on every path.
class PooledState {
public:
    explicit PooledState(SymbolicState* state) : state(state) {}
    ~PooledState() { SymbolicState::recycle(state); }
    PooledState(const PooledState&) = delete;
    PooledState& operator=(const PooledState&) = delete;
    SymbolicState* operator->() const { return state; }
    SymbolicState& operator*() const { return *state; }
    SymbolicState* get() const { return state; }

private:
    SymbolicState* state;
};

/// The compiled system of the current model checker, built when needed.
System* compiledSystem()
{
    ensureModelChecker();
    System* system = currentModelChecker->getSystem().get();
    if (system == nullptr) {
        // A model that compiled when it was loaded compiles again.
        dropModelChecker();
        throw Bug("The current model has no compiled system");
    }
    return system;
}

bool isDotLine(const std::string& line) { return line == "."; }

/// Whether the client's raw bound on x_i - x_j is a constraint: false for
/// one above the finite range. A raw below the finite range, or one whose
/// paths through the zone would leave it when the zone library closes the
/// zone, is refused before the library computes them. That protects the
/// reading only; ClockRange judges the zone read.
bool checkedRaw(const dbm::zone_t& zone, uint32_t i, uint32_t j, int raw)
{
    if (raw > dbm::rawMaxFinite) {
        return false;
    }
    if (raw < dbm::rawMinFinite) {
        throw ProtocolError(badConstraint);
    }
    if (zone.isEmpty()) {
        return true;
    }
    const uint32_t dim = zone.getDimension();
    const dbm::raw_t* m = zone.getMatrix();
    if (raw >= m[i * dim + j] || 1 - int64_t(raw) >= m[j * dim + i]) {
        return true; // no change, or the zone becomes empty: nothing is summed
    }
    // The closure sums m[k][i] + raw + m[j][l] over the finite entries (k = i
    // and l = j give the shorter paths).
    auto sum = [](int64_t a, int64_t b) { return a + b - ((a | b) & 1); };
    for (uint32_t k = 0; k < dim; ++k) {
        if (dbm::isInfinite(m[k * dim + i])) {
            continue;
        }
        int64_t left = sum(m[k * dim + i], raw);
        if (!dbm::rawInRange(left)) {
            throw ProtocolError(badConstraint);
        }
        for (uint32_t l = 0; l < dim; ++l) {
            if (dbm::isFinite(m[j * dim + l]) && !dbm::rawInRange(sum(left, m[j * dim + l]))) {
                throw ProtocolError(badConstraint);
            }
        }
    }
    return true;
}

/// An integer or meta value within its declared range.
int checkedValue(const StateVariableInfo& variable, int value)
{
    if (value < variable.lower || value > variable.upper) {
        throw ProtocolError("State inconsistent with current system");
    }
    return value;
}

/// Reads the client's state into state (locations, zone, values).
void readState(std::FILE* in, System* system, SymbolicState* state)
{
    const uint32_t dim = uint32_t(clockTable().size());
    dbm::zone_t zone(dim);
    zone.setInit();

    for (int p = 0; p < system->getProcessCount(); ++p) {
        int v = parseInteger(readLine(in));
        Process* process = system->getProcess(p);
        if (v < 0) {
            throw ProtocolError("Bad control state");
        }
        if (v >= process->getLocationCount()) {
            throw ProtocolError("State inconsistent with current system");
        }
        state->locations[p] = process->getLocation(v);
    }
    if (!isDotLine(readLine(in))) {
        throw ProtocolError("No terminating . after control state");
    }

    for (;;) {
        std::string line = readLine(in);
        if (isDotLine(line)) {
            break;
        }
        // Each index is checked as it is read: the reading stops at the
        // faulty line.
        uint32_t clock[2];
        for (int k = 0; k < 2; ++k) {
            int c = parseInteger(k == 0 ? line : readLine(in));
            if (c < 0) {
                throw ProtocolError(badConstraint);
            }
            if (uint32_t(c) >= dim) {
                throw ProtocolError("State inconsistent with current system");
            }
            clock[k] = uint32_t(c);
        }
        // The text form writes raw bounds with their lowest bit inverted.
        int raw = parseInteger(readLine(in)) ^ 1;
        uint32_t i = clock[0], j = clock[1];
        if (checkedRaw(zone, i, j, raw) && !zone.isEmpty()) {
            zone.constrain(i, j, raw);
        }
        if (!isDotLine(readLine(in))) {
            throw ProtocolError("No terminating . after constraint");
        }
    }
    state->zone.assignZone(zone);
    state->stored = 0;
    state->traceId = -1;

    // Hidden meta variables keep their initial values.
    int* integers = state->getIntegers();
    int* metas = state->getMetas();
    for (const StateVariableInfo& variable : metaVariableTable()) {
        metas[variable.index] = variable.initial;
    }
    for (const StateVariableInfo& variable : integerVariableTable()) {
        integers[variable.index] = checkedValue(variable, parseInteger(readLine(in)));
    }
    for (const StateVariableInfo& variable : metaVariableTable()) {
        if (variable.name.empty() || variable.name[0] != '#') {
            metas[variable.index] = checkedValue(variable, parseInteger(readLine(in)));
        }
    }
    if (!isDotLine(readLine(in))) {
        throw ProtocolError("No terminating . after integer assignment");
    }
    // The zone as a whole, once the state is read: a bound that the zone's
    // other constraints make redundant is never refused for itself.
    // Counted as the compiler counts the model's constants, the zone is one
    // of a model the compiler accepts, so a step from it stays within the
    // encoding. The minimal graph is judged, not the constraints sent, so a
    // state the server wrote reads back alike in both zone formats. Refused
    // are only zones beyond what the model's constants make, such as those
    // that simulation, which does not extrapolate, grows by resets in a loop.
    if (!ClockRange(system->getClockMagnitudes()).admits(zone)) {
        throw ProtocolError(badConstraint);
    }
}

/// Records 0 and 2 for every enabled transition, then records 1 for the
/// deadlocked part of the state.
void printTransitions(std::ostream& out, System* system, FilterConfiguration* configuration, SymbolicState* state)
{
    pipeline::ConnectableCollection parts;
    auto make = [&](const char* name) {
        auto* element = configuration->createAs<pipeline::Filter<SuccessorPair, SuccessorPair>>(name);
        parts.add(element);
        return element;
    };
    auto* transitions = configuration->createAs<pipeline::Filter<SymbolicState, SuccessorPair>>(
        verifier::TRANSITION_FILTER);
    if (transitions == nullptr) {
        throw Bug("The filter configuration has no transition filter");
    }
    parts.add(transitions);
    auto* successors = make(verifier::SUCCESSOR_FILTER);
    auto* copies = make(verifier::COPY_FILTER);
    auto* source = new SourceFilter(out);
    parts.add(source);
    auto* sink = new PrintTransitionSink(out, source);
    parts.add(sink);
    auto* delays = make(verifier::DELAY_FILTER);

    // transition, copy, source, successor, delay, sink; absent ones skipped.
    pipeline::Generator<SuccessorPair>* last = transitions;
    for (pipeline::Filter<SuccessorPair, SuccessorPair>* filter :
         {copies, static_cast<pipeline::Filter<SuccessorPair, SuccessorPair>*>(source), successors, delays}) {
        if (filter != nullptr) {
            last->connect(filter);
            last = filter;
        }
    }
    last->connect(sink);

    parts.setProperty(verifier::SYSTEM, system);
    parts.init();
    transitions->tryPut(state->clone());
    parts.finish();

    Ref<Expression> deadlock(new DeadlockExpr(configuration, system));
    if (deadlock->evaluate(state) != 0) {
        dbm::fed_t zones = state->zone;
        for (const dbm::zone_t& zone : zones) {
            state->zone.assignZone(zone);
            out << "1\n";
            printState(out, *state);
        }
    }
}

} // namespace

void getInitialState(std::FILE*, std::ostream& out)
{
    System* system = compiledSystem();
    PooledState state(system->getInitialState());
    if (!state->hasUrgentOrCommittedLocation() && !state->hasEnabledUrgentSync()) {
        state->delay();
    }
    if (!state->satisfiesInvariants()) {
        throw std::runtime_error("Initial state is not defined");
    }
    out << "ok\n";
    printState(out, *state);
}

void getTransitions(std::FILE* in, std::ostream& out)
{
    System* system = compiledSystem();
    PooledState state(system->newState());
    readState(in, system, state.get());
    out << "ok\n";
    // No valuation exists in an empty zone: nothing is enabled or deadlocked.
    if (state->zone.size() != 0) {
        try {
            printTransitions(out, system, currentModelChecker->getFilterConfiguration(), state.get());
        } catch (const CannotEvaluateExpression&) {
            out << "3\n";
        }
    }
    out << ".\n";
}
