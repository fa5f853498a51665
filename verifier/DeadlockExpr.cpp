/*
 * Evaluates the predicate deadlock and its negation by passing the state to a DeadlockHelper,
 * whose results reach a member function through a sink. DeadlockExpr subtracts each enabled part
 * from a copy of the zone, and NotDeadlockExpr unites the parts. Each object builds, configures
 * and initialises its pipeline once in the constructor and finishes it in the destructor. The
 * member federation holds meaningful data only during one evaluate.
 */
#include "verifier/DeadlockExpr.h"

#include "runtime/ClockTable.h"
#include "runtime/Exceptions.h"
#include "runtime/ExpressionVisitor.h"
#include "runtime/PublicState.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "verifier/DeadlockHelper.h"
#include "verifier/FilterConfiguration.h"
#include "verifier/keys.h"

namespace {

// Wraps a member function as a federation sink; the object must outlive the sink, which parts
// owns.
template <typename C>
pipeline::Sink<dbm::fed_t>* federationSink(bool (C::*function)(dbm::fed_t*), C* object) {
    return new pipeline::FunctionToSinkAdapter<pipeline::MemberFunction<C, dbm::fed_t>, dbm::fed_t>(
        pipeline::MemberFunction<C, dbm::fed_t>(function, object));
}

/// Builds the helper and its collector into parts and configures them.
template <typename C>
DeadlockHelper* buildPipeline(pipeline::ConnectableCollection& parts, FilterConfiguration* configuration,
                              System* system, bool (C::*collect)(dbm::fed_t*), C* object) {
    DeadlockHelper* helper = new DeadlockHelper(configuration);
    parts.add(helper);
    pipeline::Sink<dbm::fed_t>* collector = federationSink(collect, object);
    parts.add(collector);
    helper->connect(collector);
    // SYSTEM reaches both elements before init, because init must follow configuration and wiring.
    parts.setProperty(verifier::SYSTEM, system);
    parts.init();
    return helper;
}

/// The dimension of the zones of the compiled model.
uint32_t clockDimension() { return clockTable().empty() ? 1 : uint32_t(clockTable().size()); }

SymbolicState* underlyingState(PublicState* view) {
    SymbolicState* state = view->getSymbolicState();
    if (state == nullptr) throw Bug("The deadlock predicate needs a symbolic state");
    return state;
}

} // namespace

DeadlockExpr::DeadlockExpr(FilterConfiguration* configuration, System* system)
    : Expression(false, false), configuration(configuration), system(system), remaining(1) {
    helper = buildPipeline(parts, configuration, system, &DeadlockExpr::removeEnabled, this);
}

DeadlockExpr::~DeadlockExpr() { parts.finish(); }

void DeadlockExpr::accept(ExpressionVisitor* visitor) { visitor->visitDeadlock(this); }

Ref<Expression> DeadlockExpr::negate() { return Ref<Expression>(new NotDeadlockExpr(configuration, system)); }

int DeadlockExpr::evaluate(PublicState* view) {
    SymbolicState* state = underlyingState(view);
    remaining = state->zone;
    try {
        // The helper gets the state itself, not a copy, and the state's zone is written only after
        // the helper returns.
        helper->tryPut(state);
    } catch (...) {
        // Resetting to an empty one-dimensional federation drops the copied zone on failure as
        // well as on success.
        remaining = dbm::fed_t(1);
        throw;
    }
    state->zone = remaining;
    remaining = dbm::fed_t(1);
    // For example, a zone that is enabled everywhere leaves nothing, so the state's zone becomes
    // empty and the answer is 0.
    return state->zone.isEmpty() ? 0 : 1;
}

void DeadlockExpr::normalise(ExpressionDnf&) { throw Bug("DeadlockExpr::normalise() is not implemented"); }

bool DeadlockExpr::removeEnabled(dbm::fed_t* enabled) {
    remaining.subtract(*enabled);
    return !remaining.isEmpty();
}

NotDeadlockExpr::NotDeadlockExpr(FilterConfiguration* configuration, System* system)
    : Expression(false, false), configuration(configuration), system(system), enabled(clockDimension()) {
    helper = buildPipeline(parts, configuration, system, &NotDeadlockExpr::addEnabled, this);
}

NotDeadlockExpr::~NotDeadlockExpr() { parts.finish(); }

void NotDeadlockExpr::accept(ExpressionVisitor* visitor) { visitor->visitNotDeadlock(this); }

Ref<Expression> NotDeadlockExpr::negate() { return Ref<Expression>(new DeadlockExpr(configuration, system)); }

int NotDeadlockExpr::evaluate(PublicState* view) {
    SymbolicState* state = underlyingState(view);
    // The state's own dimension, so that a table that changed since
    // construction cannot mix dimensions.
    enabled.setEmptyWithDimension(state->zone.getDimension());
    try {
        helper->tryPut(state);
    } catch (...) {
        enabled.setEmpty();
        throw;
    }
    // The intersection keeps only enabled points that lie in the state's zone, in case a reported
    // part reaches beyond it.
    state->zone.intersectWith(enabled);
    enabled.setEmpty();
    return state->zone.isEmpty() ? 0 : 1;
}

void NotDeadlockExpr::normalise(ExpressionDnf&) { throw Bug("NotDeadlockExpr::normalise() is not implemented"); }

bool NotDeadlockExpr::addEnabled(dbm::fed_t* zone) {
    enabled.unionWith(*zone);
    // The answer is always true, because the union needs every part.
    return true;
}
