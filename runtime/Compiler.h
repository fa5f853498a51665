#ifndef TEMPEX_RUNTIME_COMPILER_H
#define TEMPEX_RUNTIME_COMPILER_H

#include "base/Object.h"
#include "model/TimedAutomataSystem.h"
#include "model/expression.h"
#include "model/statement.h"
#include "runtime/Expression.h"
#include "runtime/ExpressionAnalyser.h"
#include "runtime/ScalarsetInfoBuilder.h"
#include "runtime/System.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

class Edge;
class Process;
class Program;
class Symbol;
class Variable;
class VariableTable;

/// The terms of a clock comparison once both sides are gathered: it reads
/// positive - negative < bound (or <=), each part possibly empty.
struct ClockTerms {
    KELM::expression_t positive;
    KELM::expression_t negative;
    KELM::expression_t bound;
};

/// Turns a parsed, type-checked model into the runtime model: the variable
/// table, the one shared byte-code program and the memory layout, and
/// compiles expressions, user functions and declarations into them.
///
/// Code generation recurses once per level of the expression, type or
/// statement tree (the loader caps trees at 2000 levels). The recursive
/// operations keep their frames small: texts and containers live in members
/// or in out-of-line helpers, never on the recursive path.
/// e with every identifier of s replaced by the constant v, as a new tree;
/// e itself is never changed. Symbols match by identity.
KELM::expression_t substituteConstant(const KELM::expression_t& e, const KELM::symbol_t& s, int v);

class Compiler : public base::Object, public KELM::StatementVisitor {
public:
    /// Process-wide settings, read once from the environment before the
    /// program's entry (present means set, the value is ignored).
    static bool debugVm;                // TEMPEX_DEBUG_VM
    static bool compileOnly;            // TEMPEX_COMPILE_ONLY
    static bool forceFullPriorityOrder; // TEMPEX_FORCE_FULL_PRIORITY_ORDER
    static void setDebugVm(bool on) { debugVm = on; }
    static void setCompileOnly(bool on) { compileOnly = on; }
    static void setForceFullPriorityOrder(bool on) { forceFullPriorityOrder = on; }

    /// Process-wide dump buffers of the compiled-layout dump.
    static std::ostringstream expressionsDump;
    static std::ostringstream edgesDump;
    static std::ostringstream locationsDump;
    static std::vector<int> initialLocationsDump;
    /// One Constant per value, shared by every compiler of the process.
    static std::map<int, Ref<Expression>> constantCache;

    /// A compiler for the system (not owned); nothing is built yet.
    explicit Compiler(KELM::TimedAutomataSystem* system);
    ~Compiler() override;
    Compiler(const Compiler&) = delete;
    Compiler& operator=(const Compiler&) = delete;

    /// Builds the variable table, the program and the layout of the global
    /// declarations, and allocates every global declaration (functions are
    /// compiled on the way). Evaluation errors come out as CompileError at
    /// their span. The runtime system is not built here: the answer is the
    /// compiler's system, still null.
    Ref<System> compile();

    // --- Constants and compile-time evaluation -------------------------------

    /// A runtime expression that always yields value.
    Ref<Expression> makeConstant(int value);
    /// The value of an expression that needs no state. Leaves no trace in the
    /// program, its optimiser window or the variable table, also on failure.
    int evaluate(const KELM::expression_t& e);
    /// All words of a compile-time value, put at the front of out. With
    /// asReference, an expression that denotes a variable is compiled as its
    /// address and the variables its code made are kept: then the answer is
    /// true. Otherwise it leaves no trace, as evaluate.
    bool evaluateInto(const KELM::expression_t& e, std::vector<int>& out, bool asReference);

    // --- Expression code -----------------------------------------------------

    /// Appends the code of e. The answer is the layout node of the variable
    /// whose address the code leaves, or null when it leaves a value (one
    /// word, or one per scalar for a list).
    Symbol* compileCode(const KELM::expression_t& e);
    /// compileCode of an expression that must denote a variable.
    Symbol* compileLValue(const KELM::expression_t& e);
    /// compileCode, then all words of a denoted variable are loaded.
    void compileRValue(const KELM::expression_t& e);
    /// Adds e, one side of a clock comparison, to the terms.
    void splitTerms(ClockTerms& terms, const KELM::expression_t& e, bool positive);
    /// One zone test: clock i - clock j below bound (or minus bound).
    void emitClockConstraint(const KELM::expression_t& i, const KELM::expression_t& j,
                             bool negate, const KELM::expression_t& bound, bool strict);

    // --- Statements and functions --------------------------------------------

    int visitEmptyStatement(KELM::EmptyStatement* statement) override;
    int visitExprStatement(KELM::ExprStatement* statement) override;
    int visitForStatement(KELM::ForStatement* statement) override;
    int visitIterationStatement(KELM::IterationStatement* statement) override;
    int visitWhileStatement(KELM::WhileStatement* statement) override;
    int visitDoWhileStatement(KELM::DoWhileStatement* statement) override;
    int visitBlockStatement(KELM::BlockStatement* statement) override;
    int visitSwitchStatement(KELM::SwitchStatement* statement) override;
    int visitCaseStatement(KELM::CaseStatement* statement) override;
    int visitDefaultStatement(KELM::DefaultStatement* statement) override;
    int visitIfStatement(KELM::IfStatement* statement) override;
    int visitBreakStatement(KELM::BreakStatement* statement) override;
    int visitContinueStatement(KELM::ContinueStatement* statement) override;
    int visitReturnStatement(KELM::ReturnStatement* statement) override;

    /// Stores the initial value e into the local variable of node n.
    void compileAssignment(Symbol* n, const KELM::expression_t& e);
    /// Allocates the storage of the function of node f (its address is the
    /// table's current size) and compiles its body.
    void compileFunction(Symbol* f);
    /// Allocates the static variables of node n, named prefix + n's name.
    void addVariable(const std::string& prefix, Symbol* n);

    // --- Storage sizes and initial values ------------------------------------

    /// Sizes, array bounds and field offsets of n's subtree. Sizes above
    /// 2147483647 words are refused with std::bad_alloc.
    void computeSize(Symbol* n);
    /// The initialiser of a declaration that has none.
    KELM::expression_t defaultInitialiser(Symbol* n);
    /// Fills values with n's initial words and rewinds nextValue.
    void initialValues(Symbol* n);
    /// Marks and appends the channel numbers that e names (the default
    /// level, 0, for an empty e).
    void collectChannels(const KELM::expression_t& e, std::vector<int>& out,
                         std::vector<bool>& marks);
    /// The channel numbers of type from k on; answers the next number.
    int enumerateChannels(int k, const KELM::type_t& type, std::vector<int>& out,
                          std::vector<bool>& marks);
    /// Allocates the variable-table entries of node and its subtree, the
    /// runtime variables named prefix + the node's name.
    void allocateVariables(const std::string& prefix, Symbol* node);

    // --- Clock assignments ---------------------------------------------------

    /// Whether some edge update of some process may give a clock a value
    /// above 0.
    bool hasClockAssignments();
    /// Whether e contains a clock assignment "=" whose value may be above 0,
    /// or calls a function that assigns a clock anything but a constant
    /// at most 0 (looked up through the functions it calls in turn).
    bool assignsClock(const KELM::expression_t& e);

    // --- Runtime expressions -------------------------------------------------

    /// The runtime expression of a guard, invariant, synchronisation,
    /// measure or formula part: the shared Constant of a constant, the
    /// Variable an identifier denotes, -c or +c for a receive or send on
    /// channel c; byte code otherwise, and always in compile-only mode,
    /// where a dump line is written.
    Ref<Expression> compileExpression(const KELM::expression_t& e);
    /// The byte code of an update (a variable it finally denotes is not
    /// loaded); in compile-only mode a dump line is written.
    Ref<Expression> compileUpdate(const KELM::expression_t& e);
    /// A comparison of clocks as clock constraints, with the clocks each
    /// side may name and the range of the bound. CompileError
    /// "$Out_of_range_clock_constraint" at the comparison's span when the
    /// bound may leave the zone's range.
    Ref<Expression> compileClockConstraint(const KELM::expression_t& e);
    /// The conjuncts of a guard that constrain clocks, in their order; empty
    /// when there is none.
    KELM::expression_t clockPart(const KELM::expression_t& g);
    /// Appends (guard or null, measure) to the system's progress measures.
    void compileProgressMeasures(const std::list<KELM::ProgressRecord>& records);
    /// The clock numbers of the clock variables among the targets.
    void collectClocks(const ExpressionAnalyser::Targets& targets, std::set<int>& out);

    // --- Clock magnitudes ----------------------------------------------------

    /// Counts a constant of magnitude compared with or assigned to each
    /// clock of the sets. The zone adds two closed bounds in its 32-bit
    /// encoding; a finite closed bound is a simple path, so the sum of the
    /// clocks' largest magnitudes bounds every one. CompileError
    /// "$Out_of_range_clock_constraint" at span, counting nothing, when that
    /// sum would reach 2^29.
    void noteClockMagnitude(const std::set<int>& first, const std::set<int>& second,
                            int64_t magnitude, KELM::position_t span);
    /// noteClockMagnitude of every clock assignment of an update, in called
    /// functions too.
    void noteClockAssignments(const KELM::expression_t& update);
    /// Per clock number the largest magnitude counted so far: the model's
    /// constants and those of the queries compiled since.
    const std::vector<int64_t>& getClockMagnitudes() const { return clockMagnitudes; }

    // --- The network ---------------------------------------------------------

    /// The first steps of compile: the variable table, the program, the
    /// analyser and the layout, and every global declaration allocated
    /// (functions are compiled on the way). No runtime system is built.
    /// Evaluation errors come out as CompileError at their span.
    void allocateGlobals();
    /// compile without its dumps: allocateGlobals, then the runtime system
    /// with its processes, progress measures, global updates and channel
    /// priorities, installed in the compiler and answered.
    Ref<System> buildSystem();
    /// The number of locations of the network, from the layout that
    /// allocateGlobals built; counted in 64 bits and saturated at
    /// System::maxLocations + 1 (the system then refuses it).
    uint32_t countLocations();

    /// The runtime form of a guard, invariant or query formula; deadlock
    /// stands for the predicate "deadlock" (null when there is none).
    Ref<Expression> compileFormula(const KELM::expression_t& e, const Ref<Expression>& deadlock);

    /// Compiles the process of layout node node: every instance of its
    /// free parameters from values.size() on, named name(values...).
    void compileProcess(const std::string& name, Symbol* node, std::vector<int>& values);
    /// The runtime location of node, in the process compiled last.
    void compileLocation(Symbol* node);
    /// The runtime edge of one (select-free) edge record of process.
    Ref<Edge> compileEdge(Process* process, const KELM::EdgeRecord& record);
    /// The channel-priority matrix of the system from the model's
    /// declarations.
    void compileChannelPriorities();

    /// The compiled-layout dump of the last compilation.
    void writeLayoutDump(std::ostream& out);
    /// The debug dump (layout tree, variable table, program) on standard
    /// output.
    void writeDebugDump();

    // --- Access --------------------------------------------------------------

    ScalarsetInfoBuilder* getScalarsetInfo() { return &scalarsetInfo; }
    bool hasScalarsets() const { return !scalarsetInfo.isEmpty(); }
    /// Moves the scope in which identifiers are looked up, for the code
    /// generators and the analyser alike.
    void setLayout(Symbol* node) {
        layout = node;
        if (analyser.get() != nullptr) analyser->setLayout(node);
    }
    /// Ranges, targets and read and write sets; null before compile.
    ExpressionAnalyser* getAnalyser() const { return analyser.get(); }
    Symbol* getLayout() const { return layout; }
    Variable* getVariable(int index) const;
    KELM::TimedAutomataSystem* getSystem() const { return parsedSystem; }
    Program* getProgram() const { return program.get(); }
    VariableTable* getVariables() const { return variables.get(); }

private:
    ScalarsetInfoBuilder scalarsetInfo;
    KELM::TimedAutomataSystem* parsedSystem;
    Ref<System> system;
    Ref<VariableTable> variables;
    Ref<Program> program;
    Ref<ExpressionAnalyser> analyser;
    Symbol* layout;
    std::vector<int> values;
    std::size_t nextValue;

    /// Owns the layout tree; layout points into it.
    Ref<Symbol> root;
    /// Names under construction, used as a stack by the recursive
    /// allocations: each level appends its part and cuts it off again.
    std::string names;
    /// Arguments of the calls being compiled (parameter node, whether the
    /// argument denoted a variable), used as a stack across nested calls.
    std::vector<std::pair<Symbol*, bool>> arguments;
    /// Jumps of the quantifiers being unrolled that wait for their target,
    /// used as a stack as well.
    std::vector<unsigned> pendingJumps;
    /// Per clock number the largest magnitude counted, and their sum.
    std::vector<int64_t> clockMagnitudes;
    int64_t clockMagnitudeSum;
    /// Function nodes whose clock assignments are counted.
    std::set<Symbol*> countedFunctions;
    /// Set while a clock comparison is compiled: its code carries no span.
    bool withoutSpan;

    KELM::position_t spanOf(const KELM::expression_t& e) const;
    /// The evaluated (lower, upper) bounds of a ranged type.
    std::pair<int, int> evaluateBounds(const KELM::type_t& ranged);
    unsigned here() const;
    int takeValue();

    Symbol* compileShortCircuit(const KELM::expression_t& e);
    Symbol* compileQuantifier(const KELM::expression_t& e);
    Symbol* compileClockComparison(const KELM::expression_t& e);
    Symbol* compileIdentifier(const KELM::expression_t& e);
    Symbol* compileDot(const KELM::expression_t& e);
    Symbol* compileArray(const KELM::expression_t& e);
    Symbol* compileAssignmentExpression(const KELM::expression_t& e);
    Symbol* compileCompoundAssignment(const KELM::expression_t& e);
    Symbol* compileIncrement(const KELM::expression_t& e);
    Symbol* compileList(const KELM::expression_t& e);
    Symbol* compileConditional(const KELM::expression_t& e);
    Symbol* compileCall(const KELM::expression_t& e);
    void compileArgument(const KELM::expression_t& call, uint32_t k, Symbol* parameter,
                         bool hasResult, int result);

    void addVariableAt(std::size_t base, Symbol* n, bool emptyRangeAllowed = false);
    void addStaticNamed(std::size_t base, int lower, int upper);
    static void checkArraySize(int offset, long long count, int elementSize);
    void allocateAt(std::size_t base, Symbol* node);
    void allocateScalar(std::size_t base, Symbol* node);
    void appendElementName(std::size_t base, std::size_t end, long long index);

    Ref<Expression> compileQuantifiedFormula(const KELM::expression_t& e,
                                             const Ref<Expression>& deadlock);
    void compileEdges(Process* process, const KELM::TemplateRecord& templ,
                      std::vector<Ref<Edge>>& edges);
    void compileSelectEdges(Process* process, const KELM::EdgeRecord& record, int index,
                            std::vector<Ref<Edge>>& edges);
};

#endif
