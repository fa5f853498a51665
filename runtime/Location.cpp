/*
 * Builds and updates a process location. The constructor sets the flags; setInvariant stores an
 * invariant with its text and decides whether its evaluation can be skipped; resetChannelSets
 * resizes both channel sets to the channel table.
 */
#include "runtime/Location.h"

#include "runtime/ChannelTable.h"
#include "runtime/Edge.h"
#include "runtime/Expression.h"
#include "runtime/TrivialExpression.h"

namespace {

/// A true constant needs no evaluation: skipping it changes nothing.
bool alwaysTrue(const Ref<Expression>& e) {
    // Only a null invariant or a Constant with a nonzero value counts; any other expression, even
    // one that always holds, makes the invariant non-trivial.
    const Constant* c = dynamic_cast<const Constant*>(e.get());
    return e.get() == nullptr || (c != nullptr && c->getValue() != 0);
}

} // namespace

Location::Location(int globalIndex, int processIndex, int localIndex, const std::string& name, bool committed,
                   bool urgent)
    : globalIndex(globalIndex), localIndex(localIndex), committed(committed), urgent(urgent), loopEntry(false),
      trivialInvariant(true), name(name), processIndex(processIndex) {}

Location::~Location() = default;
Location::Location(const Location&) = default;
Location::Location(Location&&) noexcept = default;

void Location::setInvariant(Ref<Expression> e, const std::string& text) {
    invariant = e;
    invariantText = text;
    trivialInvariant = alwaysTrue(invariant);
}

void Location::setRate(Ref<Expression> e) { rate = e; }

void Location::resetChannelSets() {
    int n = int(channelTable().size());
    channels = ChannelSets(n);
    urgentChannels = ChannelSets(n);
}

void Location::accept(ModelVisitor* visitor) { visitor->visitLocation(this); }
