// Whether the updates of a model may give a clock a value above 0: the
// model checker reports a verdict as exact only when they cannot.

#include "runtime/Compiler.h"

#include "runtime/Exceptions.h"
#include "runtime/ExpressionAnalyser.h"
#include "runtime/Symbol.h"

#include <set>

using KELM::expression_t;

namespace {

// Looks through the bodies of called functions, and of the functions they
// call in turn, for a clock assigned anything but a constant at most 0.
// Each function is visited once.
class ClockAssignmentFinder : public KELM::ExpressionVisitor {
public:
    bool found = false;

    void visitExpression(expression_t e) override { scan(e); }

    void scan(const expression_t& e) {
        if (e.empty() || found) return;
        if (e.getKind() == KELM::ASSIGNMENT && e[0].getType().is(KELM::CLOCK) &&
            !(e[1].getKind() == KELM::CONSTANT && e[1].getValue() <= 0)) {
            found = true;
            return;
        }
        if (e.getKind() == KELM::CALL) enter(e);
        for (uint32_t i = 0; i < e.getSize() && !found; ++i) scan(e[i]);
    }

    void enter(const expression_t& call) {
        const expression_t& callee = call[0];
        if (callee.getKind() != KELM::IDENTIFIER || !callee.getType().is(KELM::FUNCTION)) return;
        auto* function = static_cast<KELM::FunctionRecord*>(callee.getSymbol().getData());
        if (function == nullptr || function->body == nullptr || !visited.insert(function).second) return;
        function->body->accept(this);
    }

private:
    std::set<KELM::FunctionRecord*> visited;
};

} // namespace

bool Compiler::assignsClock(const expression_t& e) {
    if (e.empty()) return false;
    if (e.getKind() == KELM::ASSIGNMENT && e[0].getType().is(KELM::CLOCK)) {
        try {
            if (analyser->getRange(e[1]).upper > 0) return true;
        } catch (const UndefinedRangeException&) {
            return true; // no bound known: the value may be positive
        }
    } else if (e.getKind() == KELM::CALL) {
        ClockAssignmentFinder finder;
        finder.enter(e);
        if (finder.found) return true;
    }
    for (uint32_t i = 0; i < e.getSize(); ++i) {
        if (assignsClock(e[i])) return true;
    }
    return false;
}

bool Compiler::hasClockAssignments() {
    for (KELM::InstanceRecord& process : parsedSystem->getProcesses()) {
        if (process.templ == nullptr) continue;
        Symbol* const scope = layout;
        Symbol* node = scope == nullptr ? nullptr : scope->resolve(process.uid);
        if (node != nullptr) setLayout(node);
        bool found = false;
        try {
            for (const KELM::EdgeRecord& edge : process.templ->edges) {
                if (assignsClock(edge.assign)) {
                    found = true;
                    break;
                }
            }
        } catch (...) {
            setLayout(scope);
            throw;
        }
        setLayout(scope);
        if (found) return true;
    }
    return false;
}
