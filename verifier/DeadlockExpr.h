#ifndef TEMPEX_VERIFIER_DEADLOCKEXPR_H
#define TEMPEX_VERIFIER_DEADLOCKEXPR_H

// The predicate "deadlock" and its negation. Evaluating either on a state
// restricts the state's zone, to the valuations from which no transition
// can be taken now or after letting time pass, respectively to the rest,
// and answers whether anything is left.

#include "base/Object.h"
#include "dbm/fed.h"
#include "runtime/Expression.h"
#include "verifier/ConnectableCollection.h"

class DeadlockHelper;
class FilterConfiguration;
class System;

class DeadlockExpr : public Expression {
public:
    /// Builds its pipeline from the configuration's filters, configured
    /// with the system and initialised once.
    DeadlockExpr(FilterConfiguration* configuration, System* system);
    ~DeadlockExpr() override;

    void accept(ExpressionVisitor* visitor) override;
    /// A new NotDeadlockExpr on the same configuration and system.
    Ref<Expression> negate() override;
    /// Replaces the zone of the view's symbolic state (Bug without one) by
    /// its deadlocked part; 1 when that is not empty.
    int evaluate(PublicState* state) override;
    /// Bug: a deadlock predicate has no disjunctive normal form.
    void normalise(ExpressionDnf& dnf) override;

private:
    bool removeEnabled(dbm::fed_t* enabled);

    /// Not owned: the model checker keeps its configuration as a member.
    FilterConfiguration* configuration;
    Ref<System> system;
    /// What is left of the zone; one-dimensional and empty between evaluations.
    dbm::fed_t remaining;
    DeadlockHelper* helper;
    /// Owns the helper and the collector; destroyed first.
    pipeline::ConnectableCollection parts;
};

class NotDeadlockExpr : public Expression {
public:
    NotDeadlockExpr(FilterConfiguration* configuration, System* system);
    ~NotDeadlockExpr() override;

    void accept(ExpressionVisitor* visitor) override;
    /// A new DeadlockExpr on the same configuration and system.
    Ref<Expression> negate() override;
    /// Replaces the zone of the view's symbolic state (Bug without one) by
    /// the part from which some transition can be taken; 1 when that is not
    /// empty.
    int evaluate(PublicState* state) override;
    /// Bug: a deadlock predicate has no disjunctive normal form.
    void normalise(ExpressionDnf& dnf) override;

private:
    bool addEnabled(dbm::fed_t* enabled);

    /// Not owned: the model checker keeps its configuration as a member.
    FilterConfiguration* configuration;
    Ref<System> system;
    /// The enabled part found so far; empty between evaluations.
    dbm::fed_t enabled;
    DeadlockHelper* helper;
    pipeline::ConnectableCollection parts;
};

#endif
