#ifndef KELM_EXPRESSIONBUILDER_H
#define KELM_EXPRESSIONBUILDER_H

#include "model/TimedAutomataSystem.h"
#include "model/expression.h"
#include "model/symbols.h"
#include "model/type.h"
#include "parser/AbstractBuilder.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <stack>
#include <string>
#include <vector>

namespace KELM {

// The expression stack: the last entry is the top. Each entry also keeps
// the nesting depth of its tree (1 for a leaf), so that the builder can
// refuse a tree too deep for the recursive walks that later read it
// without measuring the tree again, and a flag telling that the entry is
// the placeholder of a tree already refused for its depth.
class ExpressionFragments {
public:
    using const_iterator = std::vector<expression_t>::const_iterator;

    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    // i < size(); replacing an entry in place keeps its recorded depth.
    expression_t& operator[](size_t i) { return items[i]; }
    const expression_t& operator[](size_t i) const { return items[i]; }
    expression_t& back() { return items.back(); } // not empty
    const expression_t& back() const { return items.back(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }

    // Pushes an expression whose depth is known.
    void push_back(expression_t expression, uint32_t depth, bool refused = false);
    // Pushes an expression and measures its depth (up to just past the
    // builder's limit, so the measure itself stays shallow).
    void push_back(expression_t expression);
    void pop_back(); // not empty
    void pop(size_t n); // n <= size()

    uint32_t getDepth(size_t i) const { return depths[i]; } // i < size()
    bool isRefused(size_t i) const { return refused[i]; }   // i < size()

    // The depth of a tree, counted up to cap at most.
    static uint32_t measure(const expression_t& expression, uint32_t cap);

private:
    std::vector<expression_t> items;
    std::vector<uint32_t> depths;
    std::vector<bool> refused;
};

// The type stack: the last entry is the top.
class TypeFragments : public std::vector<type_t> {
public:
    void pop(size_t n); // n <= size()
};

// Builds types and expressions from a reader's postfix announcements on
// two stacks, resolves names through a stack of scopes whose bottom is the
// system's global frame, and records the faults it meets as errors of the
// system at the current span. Declarations, statements, templates and
// properties keep the refusing defaults.
class ExpressionBuilder : public AbstractBuilder {
public:
    // Trees nest at most this deep; a deeper one is refused with an error.
    // Printing, substitution, the type checker and the compiler recurse
    // over trees, and left-associative chains ("1+1+...") nest as deep as
    // the text is long.
    static constexpr uint32_t maxNestingDepth = 2000;
    // A type name stands for a type tree of at most this many nodes when
    // unfolded (and at most maxNestingDepth deep); a larger one is refused.
    static constexpr uint32_t maxTypeSize = 65536;

    explicit ExpressionBuilder(TimedAutomataSystem* system); // system not null
    ~ExpressionBuilder() override;

    ExpressionBuilder(const ExpressionBuilder&) = delete;
    ExpressionBuilder& operator=(const ExpressionBuilder&) = delete;

    // The expression stack; after a read of a lone expression its only
    // entry is the result.
    ExpressionFragments& getFragments() { return expressions; }

    void addPosition(int position, int offset, int line, const std::string& path) override;
    void reportError(const std::string& message) override;
    void reportWarning(const std::string& message) override;
    bool isType(const char* name) override;

    void typeDuplicate() override;
    void typePop() override;
    void typeBool(int prefix) override;
    void typeInt(int prefix) override;
    void typeBoundedInt(int prefix) override;
    void typeChannel(int prefix) override;
    void typeClock() override;
    void typeVoid() override;
    void typeScalar(int prefix) override;
    void typeName(int prefix, const char* name) override;

    void exprFalse() override;
    void exprTrue() override;
    void exprId(const char* name) override;
    void exprNat(int value) override;
    void exprCallBegin() override;
    void exprCallEnd(int arguments) override;
    void exprArray() override;
    void exprPostIncrement() override;
    void exprPreIncrement() override;
    void exprPostDecrement() override;
    void exprPreDecrement() override;
    void exprAssignment(kind_t kind) override;
    void exprUnary(kind_t kind) override;
    void exprBinary(kind_t kind) override;
    void exprInlineIf() override;
    void exprComma() override;
    void exprDot(const char* name) override;
    void exprDeadlock() override;
    void exprForAllBegin(const char* name) override;
    void exprForAllEnd(const char* name) override;
    void exprExistsBegin(const char* name) override;
    void exprExistsEnd(const char* name) override;

    bool isLocation(const char* name) override;

    // True in builders that collect queries.
    virtual bool buildsProperties();

protected:
    ExpressionFragments expressions;
    TypeFragments types;
    std::stack<frame_t, std::deque<frame_t>> frames; // never empty
    TimedAutomataSystem* system;                      // not owned
    TemplateRecord* currentTemplate = nullptr; // set by the system builder only
    int scalarSetCounter = 0;                  // scalar sets made so far

    void pushFrame(frame_t frame);
    void popFrame(); // not the global frame
    // Looks name up in the top scope, then along its parents.
    bool resolve(const std::string& name, symbol_t& out);
    // The type wrapped by the prefix bits (1 const, 2 urgent, 4 broadcast,
    // 6 urgent broadcast, 8 meta; anything else leaves it unchanged).
    type_t applyPrefix(int prefix, type_t type);
    // An int constant at the current span.
    expression_t makeConstant(int value);

private:
    expression_t makeBool(bool value);
    void pushPlaceholder();
    bool refuseIfAnyRefused(size_t n, uint32_t& deepest);
    void pushNode(expression_t node, uint32_t depth);
    void replaceTop(expression_t node);
    void recordSizeDependencies(const expression_t& size);
    void quantifierBegin(const char* name);
    void quantifierEnd(kind_t kind);
    void callProcess(std::vector<expression_t>& list, std::vector<uint32_t>& depths);
};

} // namespace KELM

#endif
