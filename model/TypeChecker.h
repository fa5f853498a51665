#ifndef KELM_TYPECHECKER_H
#define KELM_TYPECHECKER_H

#include "model/CompileTimeComputableValues.h"
#include "model/PersistentVariables.h"
#include "model/TimedAutomataSystem.h"
#include "model/expression.h"
#include "model/statement.h"
#include "model/type.h"

#include <string>

namespace KELM {

// The last stage of reading a model. Walked over a system (accept), it
// checks every declared type, gives every checked expression its type,
// rebuilds list initialisers against their declared types, fills each
// function's sets of written and read symbols and moves the rate equation
// of a location invariant into the location's rate. Every fault becomes an
// error (one case a warning) of the system at its span; nothing is thrown.
//
// The constructor runs the persistence and computability analyses and
// checks the before- and after-update expressions; it does not walk the
// system. checkProperty and checkExpression may be used on a checker that
// was only constructed.
class TypeChecker : public SystemVisitor, public AbstractStatementVisitor {
public:
    explicit TypeChecker(TimedAutomataSystem* system); // system not null
    ~TypeChecker() override;

    TypeChecker(const TypeChecker&) = delete;
    TypeChecker& operator=(const TypeChecker&) = delete;

    // The walk.
    void endSystem(TimedAutomataSystem* system) override;
    void visitVariable(VariableRecord& variable) override;
    void visitLocation(LocationRecord& location) override;
    void visitEdge(EdgeRecord& edge) override;
    void visitInstance(InstanceRecord& instance) override;
    void visitProcess(InstanceRecord& process) override;
    void visitFunction(FunctionRecord& function) override;
    void visitProgressMeasure(ProgressRecord& progress) override;

    // A query: must be a well-typed formula with a single path quantifier
    // over state constraints that writes no persistent symbol.
    virtual void checkProperty(expression_t property);

    // Statements of function bodies.
    int32_t visitEmptyStatement(EmptyStatement* statement) override;
    int32_t visitExprStatement(ExprStatement* statement) override;
    int32_t visitForStatement(ForStatement* statement) override;
    int32_t visitIterationStatement(IterationStatement* statement) override;
    int32_t visitWhileStatement(WhileStatement* statement) override;
    int32_t visitDoWhileStatement(DoWhileStatement* statement) override;
    int32_t visitBlockStatement(BlockStatement* statement) override;
    int32_t visitIfStatement(IfStatement* statement) override;
    int32_t visitReturnStatement(ReturnStatement* statement) override;

    // Types the expression bottom-up, setting each operator node's type.
    // False when it or any sub-expression is ill-typed (reported); an empty
    // expression is well typed. May be called again on the same tree.
    bool checkExpression(expression_t expression);

    // Reports the faults of a declared type; constOrMeta tells that an
    // enclosing const or meta prefix (or record) applies.
    void checkType(type_t type, bool constOrMeta);

    // The initialiser to keep for a variable of the given type: the same
    // expression, or a LIST rebuilt with one element per array element or
    // record field. Reports what does not fit.
    expression_t checkInitialiser(type_t type, expression_t initialiser);

    // Whether the argument may be passed for a parameter (or returned from a
    // function) of the given type; reports at most one fault, at argument.
    bool checkParameterCompatible(type_t parameter, expression_t argument);

    // Whether the expression designates a modifiable place.
    bool isLeftValue(const expression_t& expression) const;

    // Whether the expression reads only compile-time computable symbols.
    bool isCompileTimeComputable(const expression_t& expression) const;

    void reportExpressionError(const expression_t& expression, const std::string& message);
    void reportTypeError(const type_t& type, const std::string& message);

    // Constancy and value tests on the type nodes themselves.
    static bool isConstantType(const type_t& type);
    static bool isNonConstantType(const type_t& type);
    static bool isValueType(const type_t& type);
    static bool isReturnableType(const type_t& type);

    // Relations between types.
    static bool isSameScalarSet(const type_t& a, const type_t& b);
    static bool isEquivalentType(const type_t& a, const type_t& b);
    static bool isComparable(const type_t& a, const type_t& b);
    static bool isBranchCompatible(const type_t& a, const type_t& b);
    static bool isAssignable(const type_t& target, const type_t& source);
    // Equal bounds (structurally) of two range types; false unless both
    // have a range, so sizes that were already reported as invalid are safe.
    static bool isSameRange(const type_t& a, const type_t& b);

    const PersistentVariables& getPersistentVariables() const { return persistent; }
    const CompileTimeComputableValues& getComputableValues() const { return computable; }

protected:
    // Reports "$Invalid_assignment_expression" unless the expression has a
    // value type or is void.
    void checkAssignmentExpression(const expression_t& expression);
    // Reports "$Boolean_expected" unless the expression is integral.
    void checkConditionalExpression(const expression_t& expression);
    // Whether an argument binds a template's reference parameter to one
    // fixed variable or element.
    bool isFixedReference(const expression_t& expression) const;

private:
    TimedAutomataSystem* system;
    PersistentVariables persistent;
    CompileTimeComputableValues computable;
    FunctionRecord* currentFunction;

    bool writesPersistent(const expression_t& expression) const;
    bool checkOperator(expression_t& expression);
    bool checkQuantifier(expression_t& expression);
    void reportWarning(const expression_t& expression, const std::string& message);
    void extractRates(LocationRecord& location);
};

} // namespace KELM

#endif
