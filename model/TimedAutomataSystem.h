#ifndef KELM_TIMEDAUTOMATASYSTEM_H
#define KELM_TIMEDAUTOMATASYSTEM_H

#include "model/Positions.h"
#include "model/SystemVisitor.h"
#include "model/expression.h"
#include "model/statement.h"
#include "model/symbols.h"
#include "model/type.h"

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace KELM {

struct TemplateRecord;

// An instantiation of a template, possibly with free parameters left; the
// processes of the system line are copies of these. Its symbol's data
// points here.
struct InstanceRecord {
    symbol_t uid;       // in the global frame: INSTANCE, PROCESS or PARAMETRIC_PROCESS
    frame_t parameters; // the free parameters, then those of what it instantiates
    std::map<symbol_t, expression_t> mapping; // template parameter -> argument
    int32_t arguments = 0; // number of arguments given
    int32_t unbound = 0;   // number of free parameters left
    TemplateRecord* templ = nullptr; // the template ultimately instantiated
    std::set<symbol_t> restricted;   // parameters used in array sizes or select ranges
};

struct LocationRecord {
    symbol_t uid;           // of type LOCATION, maybe under URGENT or COMMITTED
    expression_t invariant;
    expression_t rate;      // empty unless the checker moves a rate here
    int32_t index = 0;      // position in the template's locations, from 0
};

struct EdgeRecord {
    int32_t index = 0;      // position in the template's edges, from 0
    bool control = false;   // controllable
    LocationRecord* src = nullptr;
    LocationRecord* dst = nullptr;
    frame_t select;         // scope of the select variables
    expression_t guard;
    expression_t assign;
    expression_t sync;
};

// A template is its own instance: templ points at itself, no arguments,
// every parameter unbound.
struct TemplateRecord : InstanceRecord {
    declarations_t declarations; // frame: parameters, locations, local declarations
    symbol_t init;               // the initial location
    frame_t frame;               // not used by the model library
    std::deque<LocationRecord> locations;
    std::deque<EdgeRecord> edges;
};

// One channel priority declaration: head, then (separator, channel) pairs
// where ',' keeps the level of the preceding channel and '<' starts the next.
struct ChanPriorityRecord {
    expression_t head;
    std::list<std::pair<char, expression_t>> tail;
};

// The parsed model. Records live in node-based containers and never move,
// since the symbols' data point at them. The system owns all of it.
class TimedAutomataSystem {
public:
    // Declares the clock "t(0)" as the first global.
    TimedAutomataSystem();
    TimedAutomataSystem(const TimedAutomataSystem&) = delete;
    TimedAutomataSystem& operator=(const TimedAutomataSystem&) = delete;
    virtual ~TimedAutomataSystem();

    declarations_t& getGlobals() { return globals; }
    const declarations_t& getGlobals() const { return globals; }
    std::list<TemplateRecord>& getTemplates() { return templates; }
    const std::list<TemplateRecord>& getTemplates() const { return templates; }
    std::list<InstanceRecord>& getProcesses() { return processes; }
    const std::list<InstanceRecord>& getProcesses() const { return processes; }
    std::list<ChanPriorityRecord>& getChanPriorities() { return chanPriorities; }
    const std::list<ChanPriorityRecord>& getChanPriorities() const { return chanPriorities; }
    bool hasPriorities() const { return priorities; }

    expression_t getBeforeUpdate() const { return beforeUpdate; }
    void setBeforeUpdate(expression_t update) { beforeUpdate = std::move(update); }
    expression_t getAfterUpdate() const { return afterUpdate; }
    void setAfterUpdate(expression_t update) { afterUpdate = std::move(update); }

    const std::vector<ErrorRecord>& getErrors() const { return errors; }
    const std::vector<ErrorRecord>& getWarnings() const { return warnings; }
    bool hasErrors() const { return !errors.empty(); }
    bool hasWarnings() const { return !warnings.empty(); }
    void clearErrors() { errors.clear(); }
    void clearWarnings() { warnings.clear(); }

    // Declares name in the declarations' frame. A name already in that frame
    // (not its parents) is declared all the same, then TypeException
    // "$Duplicate_definition_of <name>" is thrown.
    VariableRecord* addVariable(declarations_t* declarations, type_t type,
                                const std::string& name, expression_t initialiser);
    // The same, with the record in the function and the name in frame.
    VariableRecord* addVariableToFunction(FunctionRecord* function, frame_t frame, type_t type,
                                          const std::string& name, expression_t initialiser);
    // Adds a function record (handed out through out) and declares name;
    // false when name was already in the frame (it is added all the same).
    bool addFunction(declarations_t* declarations, type_t type, const std::string& name,
                     FunctionRecord*& out);
    ProgressRecord* addProgressMeasure(declarations_t* declarations, expression_t guard,
                                       expression_t measure);

    // A template over the parameter frame; its own frame is a child of the
    // globals holding the parameters first. No duplicate test.
    TemplateRecord* addTemplate(const std::string& name, frame_t parameters);
    // Numbers locations from 0. A duplicate name is added, then
    // TypeException "$Duplicate_definition_of <name>" is thrown.
    LocationRecord* addLocation(TemplateRecord* templ, const std::string& name,
                                expression_t invariant);
    // src and dst are location symbols of the template; edges number from 0.
    EdgeRecord* addEdge(TemplateRecord* templ, symbol_t src, symbol_t dst, bool control);
    // Instantiates source with the new free parameters and the arguments for
    // source's first parameters. The new frame gets source's parameters
    // appended after the new ones.
    InstanceRecord* addInstance(const std::string& name, InstanceRecord* source,
                                frame_t parameters, const std::vector<expression_t>& arguments);
    // Adds a process of the system line as a copy of instance.
    void addProcess(InstanceRecord* instance);

    void beginChanPriority(expression_t channel);
    // Needs a beginChanPriority before (else std::logic_error); separator
    // is ',' or '<'.
    void addChanPriority(char separator, expression_t channel);
    void setProcPriority(const std::string& name, int32_t priority);
    // 0 for a process that no priority declaration named.
    int32_t getProcPriority(const std::string& name) const;

    void addPosition(uint32_t position, int32_t offset, int32_t line, std::string path);
    // The position counter after the last text parsed into this system; a
    // later parse into it continues from there so its positions keep rising.
    int32_t getPositionEnd() const { return positionEnd; }
    void setPositionEnd(int32_t end) { positionEnd = end; }
    // A text parsed into the system for a while only (a query) gives its
    // line records and its range of the counter back: the table keeps its
    // first count records and the counter end becomes end. Errors and
    // warnings keep their own copies of the records they name.
    size_t getPositionCount() const { return positions.size(); }
    void rollBackPositions(size_t count, int32_t end);
    const PositionRecord& findPosition(uint32_t position) const;
    // Both look their positions up: std::logic_error "No positions have been
    // added" on an empty table.
    void addError(int32_t start, int32_t end, const std::string& message);
    void addWarning(int32_t start, int32_t end, const std::string& message);

    // Walks: beginSystem; the global frame; each template (its frame and
    // edges, when beginTemplate agrees, then endTemplate); the processes and
    // instances of the global frame; endSystem.
    void accept(SystemVisitor& visitor);

private:
    bool priorities = false;
    std::list<ChanPriorityRecord> chanPriorities;
    std::map<std::string, int32_t> procPriority;
    std::list<TemplateRecord> templates;
    std::list<InstanceRecord> instances;
    std::list<InstanceRecord> processes;
    declarations_t globals;
    expression_t beforeUpdate;
    expression_t afterUpdate;
    std::vector<ErrorRecord> errors;
    std::vector<ErrorRecord> warnings;
    Positions positions;
    int32_t positionEnd = 0;

    ErrorRecord makeError(int32_t start, int32_t end, const std::string& message) const;
    void visitFrame(const frame_t& frame, SystemVisitor& visitor);
};

} // namespace KELM

#endif
