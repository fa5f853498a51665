/*
 * Stores an edge's runtime expressions with their source texts and its channel, clock-reset and
 * written-variable sets; the setters only store values. checkGuard and applyClockGuard evaluate
 * the stored expressions on a view and take any non-zero result as true, so setGuards must first
 * have stored non-null expressions.
 */
#include "runtime/Edge.h"

#include "runtime/Expression.h"
#include "runtime/Process.h"

Edge::Edge() : source(nullptr), target(nullptr), process(nullptr), index(0), control(false) {}

Edge::~Edge() = default;

void Edge::setGuards(Ref<Expression> g, Ref<Expression> cg, const std::string& text) {
    guard = g;
    clockGuard = cg;
    guardText = text;
}

void Edge::setSync(Ref<Expression> s, const std::set<int>& values, const std::string& text) {
    sync = s;
    channels = values;
    syncText = text;
}

void Edge::setUpdate(Ref<Expression> u, const std::string& text) {
    update = u;
    updateText = text;
}

void Edge::setClockResets(const std::set<int>&, const std::set<int>& writes) { clockResets = writes; }

void Edge::setIntegerWrites(const std::set<int>&, const std::set<int>& writes) {
    integerWrites = writes;
    integerWrites2 = writes;
}

bool Edge::checkGuard(PublicState* state) { return guard->evaluate(state) != 0; }

bool Edge::applyClockGuard(PublicState* state) { return clockGuard->evaluate(state) != 0; }

void Edge::accept(ModelVisitor* visitor) { visitor->visitEdge(this); }

// The index is printed from 1, so edge 0 of process 2 gives "2 1".
void Edge::writeProtocol(std::ostream& out) const { out << process->getIndex() << ' ' << index + 1 << '\n'; }
