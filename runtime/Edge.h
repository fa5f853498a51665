#ifndef TEMPEX_RUNTIME_EDGE_H
#define TEMPEX_RUNTIME_EDGE_H

// A runtime edge: its guards, synchronisation and update as runtime
// expressions, with their texts, and the edge text form.

#include <ostream>
#include <set>
#include <string>

#include "base/Object.h"
#include "runtime/ModelVisitor.h"

class Expression;
class Location;
class Process;
class PublicState;

class Edge : public base::Object, public ModelElement {
public:
    /// Empty texts, null pointers and expressions, empty sets.
    Edge();
    ~Edge() override;

    /// guard: the whole guard (only tests the zone); clockGuard: its clock
    /// constraints, which constrain the zone.
    void setGuards(Ref<Expression> guard, Ref<Expression> clockGuard, const std::string& text);
    /// sync evaluates to +id (send) or -id (receive), 0 without channel;
    /// channels holds every value it can take.
    void setSync(Ref<Expression> sync, const std::set<int>& channels, const std::string& text);
    void setUpdate(Ref<Expression> update, const std::string& text);
    /// clockResets := writes (reads is ignored).
    void setClockResets(const std::set<int>& reads, const std::set<int>& writes);
    /// integerWrites and integerWrites2 := writes (reads is ignored).
    void setIntegerWrites(const std::set<int>& reads, const std::set<int>& writes);

    /// The guard's evaluation is not 0.
    bool checkGuard(PublicState* state);
    /// Evaluates the clock guard on the view (constraining a symbolic
    /// state's zone); true when something is left.
    bool applyClockGuard(PublicState* state);
    void accept(ModelVisitor* visitor) override;
    /// "<process index> <index + 1>\n".
    void writeProtocol(std::ostream& out) const;

    const std::string& getGuardText() const { return guardText; }
    const std::string& getSyncText() const { return syncText; }
    const std::string& getUpdateText() const { return updateText; }
    Location* getSource() const { return source; }
    void setSource(Location* location) { source = location; }
    Location* getTarget() const { return target; }
    void setTarget(Location* location) { target = location; }
    /// The owning process (set by Process::finalize).
    Process* getProcess() const { return process; }
    void setProcess(Process* value) { process = value; }
    /// Position of the template edge it was made from (shared by select copies).
    int getIndex() const { return index; }
    void setIndex(int value) { index = value; }
    bool isControllable() const { return control; }
    void setControl(bool value) { control = value; }
    const Ref<Expression>& getSync() const { return sync; }
    const Ref<Expression>& getClockGuard() const { return clockGuard; }
    const Ref<Expression>& getGuard() const { return guard; }
    const Ref<Expression>& getUpdate() const { return update; }
    const std::set<int>& getChannels() const { return channels; }
    const std::set<int>& getClockResets() const { return clockResets; }
    const std::set<int>& getIntegerWrites() const { return integerWrites; }
    const std::set<int>& getIntegerWrites2() const { return integerWrites2; }

private:
    std::string guardText;
    std::string syncText;
    std::string updateText;
    Location* source;
    Location* target;
    Process* process;
    int index;
    bool control;
    Ref<Expression> sync;
    Ref<Expression> clockGuard;
    Ref<Expression> guard;
    Ref<Expression> update;
    std::set<int> channels;
    std::set<int> clockResets;
    std::set<int> integerWrites;
    std::set<int> integerWrites2;
};

#endif
